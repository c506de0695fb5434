// The exports out of memory: Kelvo_init with each of its allocations refused in turn, a view's
// record, an element's list node. This executable replaces the global allocation functions to
// count the blocks the test thread holds and to refuse one on demand.
#include "engine/api/session.h"
#include "engine/core/drawing.h"
#include "engine/core/engine_globals.h"
#include "engine/core/list.h"
#include "kelvo.h"
#include "platform/window/window.h"
#include "qt_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

namespace {

// Only the test thread is counted and refused; Qt's own threads allocate as usual.
thread_local bool t_counted = false;
thread_local long t_live = 0;
thread_local long t_refuse_after = -1; // allocations still granted before one is refused
thread_local bool t_refused = false;

void* take(std::size_t n) {
    if (t_counted) {
        if (t_refuse_after == 0) {
            t_refuse_after = -1;
            t_refused = true;
            return nullptr;
        }
        if (t_refuse_after > 0)
            --t_refuse_after;
    }
    void* p = std::malloc(n == 0 ? 1 : n);
    if (p != nullptr && t_counted)
        ++t_live;
    return p;
}

void give(void* p) noexcept {
    if (p == nullptr)
        return;
    if (t_counted)
        --t_live;
    std::free(p);
}

void* take_or_throw(std::size_t n) {
    void* p = take(n);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

} // namespace

void* operator new(std::size_t n) {
    return take_or_throw(n);
}
void* operator new[](std::size_t n) {
    return take_or_throw(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return take(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return take(n);
}
void operator delete(void* p) noexcept {
    give(p);
}
void operator delete[](void* p) noexcept {
    give(p);
}
void operator delete(void* p, std::size_t) noexcept {
    give(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    give(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    give(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    give(p);
}

namespace {

using namespace kelvo;
namespace wnd = platform::wnd;

const std::string kConfig = std::string(VELMAR_FIXTURES) + "/api/config";

const auto* const g_env =
    ::testing::AddGlobalTestEnvironment(new velmar_test::QtAppEnvironment("api_alloc"));

// Calls `call` with its first allocation refused, then its second, and so on until it runs
// without a refusal (answering 0). Each refused call answers one of `statuses`; `after` checks
// what it left, given the status; then (with `no_leak`) the test thread holds no block more than
// before. Answers the number of refusals.
int refuse_each(const std::function<int32_t()>& call, const std::vector<int32_t>& statuses,
                const std::function<void(int32_t)>& after) {
    t_counted = true;
    int refused = 0;
    for (long k = 0; k < 100000; ++k) {
        SCOPED_TRACE(k);
        const long live = t_live;
        t_refused = false;
        t_refuse_after = k;
        const int32_t s = call();
        t_refuse_after = -1;
        if (!t_refused) {
            EXPECT_EQ(s, 0);
            break;
        }
        ++refused;
        EXPECT_NE(std::find(statuses.begin(), statuses.end(), s), statuses.end()) << s;
        after(s);
        EXPECT_EQ(t_live, live);
    }
    t_counted = false;
    return refused;
}

class ApiAllocation : public ::testing::Test {
protected:
    void SetUp() override {
        session_reset();
        engine_globals_reset();
    }
    void TearDown() override {
        session_reset();
        engine_globals_reset();
    }
};

// A refused start stops and undoes itself, the configuration reader's refusals included; the
// next start succeeds and its end frees it all. The configuration named in another case is found
// by listing its folder, which then runs out of memory too.
TEST_F(ApiAllocation, InitAnswers90AndLeavesNothing) {
    const std::string other_case = std::string(VELMAR_FIXTURES) + "/API/Config";
    for (const std::string& config : {kConfig, other_case}) {
        SCOPED_TRACE(config);
        // A first start and end makes what lives for the whole process (fonts, statics).
        ASSERT_EQ(Kelvo_init(config.c_str(), KELVO_INIT_WINDOW, nullptr), 0);
        ASSERT_EQ(Kelvo_exit(nullptr), 0);
        const auto after = [&config](int32_t) {
            EXPECT_FALSE(session().started);
            ASSERT_EQ(Kelvo_init(config.c_str(), KELVO_INIT_WINDOW, nullptr), 0);
            ASSERT_EQ(Kelvo_exit(nullptr), 0);
        };
        EXPECT_GT(refuse_each(
                      [&config] { return Kelvo_init(config.c_str(), KELVO_INIT_WINDOW, nullptr); },
                      {90}, after),
                  3);
        EXPECT_EQ(Kelvo_exit(nullptr), 0);
    }
}

// Forming a view whose record cannot be had answers 106 and adds no view; an element whose list
// node cannot be had answers 8 and is not added. Neither leaves anything held.
TEST_F(ApiAllocation, ViewFormAnswers106AndElementNew8) {
    ASSERT_EQ(Kelvo_init(kConfig.c_str(), KELVO_INIT_WINDOW, nullptr), 0);
    wnd::Window* window = wnd::HeadlessWindow::create({60, 60});
    const auto w = reinterpret_cast<kelvo_window>(window);
    ASSERT_EQ(Kelvo_drawing_load("", "missing.klv", 1, nullptr), 2);
    t_counted = true;
    const long live = t_live;
    t_refuse_after = 0;
    EXPECT_EQ(Kelvo_view_form(w, nullptr), 106);
    EXPECT_EQ(t_live, live);
    t_counted = false;
    EXPECT_TRUE(session().views.empty());
    ASSERT_EQ(Kelvo_view_form(w, nullptr), 0);
    ASSERT_EQ(Kelvo_view_assign(w, nullptr), 0);
    const auto elements = [] {
        long n = 0;
        for (kv_list_node* node = session().drawing->elements; node != nullptr;
             node = list_next(node))
            ++n;
        return n;
    };
    const kelvo_point p[2] = {{1, 1}, {5, 5}};
    // Elements and their list nodes come from the engine's pools: the node is refused there.
    t_counted = true;
    const long held = t_live;
    list_test_fail_next_alloc();
    EXPECT_EQ(Kelvo_element_new(KELVO_LINE, 2, p, 0, nullptr, nullptr, nullptr), 8);
    EXPECT_EQ(t_live, held);
    t_counted = false;
    EXPECT_EQ(elements(), 0);
    ASSERT_EQ(Kelvo_element_new(KELVO_LINE, 2, p, 0, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(elements(), 1);
    EXPECT_EQ(Kelvo_exit(nullptr), 0);
}

} // namespace
