// The exported functions in process: the session's start and end, argument checks, the trace
// lines, injected failures, and what the drawing, view and selection exports add to their
// workers.
#include "../../types/diagram_support.h"
#include "engine/api/session.h"
#include "engine/core/drawing.h"
#include "engine/core/element.h"
#include "engine/core/engine_globals.h"
#include "engine/core/error_report.h"
#include "engine/core/list.h"
#include "engine/view/drawing_view.h"
#include "engine/view/pick.h"
#include "engine/view/pick_internal.h"
#include "kelvo.h"
#include "platform/window/window.h"
#include "temp_dir.h"
#include "trace_lines.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace kelvo;
namespace wnd = platform::wnd;

// Used for the sessions that should start with status 0. Tests of a missing or special
// configuration pass their own path.
const std::string kConfig = std::string(VELMAR_FIXTURES) + "/api/config";
// Keeps its trailing slash, because folder and file name go to the load export as two separate
// arguments.
const std::string kKlv = std::string(VELMAR_FIXTURES) + "/klv/";
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using api_trace::g_lines;
using api_trace::g_recorder;

// GoogleTest sets this up before the first test and tears it down after the last, so one Qt
// application object serves the whole process.
class Env : public ::testing::Environment {
public:
    void SetUp() override { app_ = new QGuiApplication(argc_, argv_); }
    void TearDown() override { delete app_; }

private:
    // QGuiApplication keeps references to argc and argv for as long as it lives, so they are
    // members and not locals of SetUp.
    int argc_ = 1;
    // A writable buffer, because argv is an array of char* and a string literal is const.
    char name_[16] = "api_internal";
    char* argv_[2] = {name_, nullptr};
    QGuiApplication* app_ = nullptr;
};
// Registered while statics are initialised, which is before the tests run. GoogleTest owns the
// environment and deletes it. The variable just gives the call a place at namespace scope.
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new Env);

// Turns the headless window's address into the handle type that the view exports take.
kelvo_window handle(wnd::Window* w) {
    return reinterpret_cast<kelvo_window>(w);
}

// A started session with drawing 1 (empty, bounds 0..100) on a view of a headless window.
class ApiTest : public ::testing::Test {
protected:
    // Builds the session from the bottom up: reset, start, window, empty drawing, view, bounds.
    // The load answers 2 for the missing file but leaves an empty drawing 1 as the current one.
    void SetUp() override {
        session_reset();
        engine_globals_reset();
        ASSERT_EQ(Kelvo_init(kConfig.c_str(), KELVO_INIT_WINDOW, nullptr), 0);
        window = wnd::HeadlessWindow::create({100, 100});
        EXPECT_EQ(Kelvo_drawing_load("", "missing.klv", 1, nullptr), 2);
        EXPECT_EQ(Kelvo_view_form(handle(window), nullptr), 0);
        // Has to follow the form call: assigning a window that has no view answers 106.
        EXPECT_EQ(Kelvo_view_assign(handle(window), nullptr), 0);
        EXPECT_EQ(Kelvo_view_adapt(nullptr), 0);
        EXPECT_EQ(Kelvo_drawing_set_bounds(0, 0, 100, 100, nullptr), 0);
    }
    // Also detaches the recorder, so a test that called trace_on does not affect the next one.
    void TearDown() override {
        session_reset();
        debug_window_hook_set(nullptr);
        engine_globals_reset();
    }
    // Adds a line to the current drawing and leaves it as the selection, which many tests rely on.
    // The assert ends this helper alone, so a test goes on after a failure here.
    static void line(double x1, double y1, double x2, double y2) {
        const kelvo_point p[2] = {{x1, y1}, {x2, y2}};
        ASSERT_EQ(Kelvo_element_new(KELVO_LINE, 2, p, 0, nullptr, nullptr, nullptr), 0);
    }
    static int count() {
        // A call that writes nothing shows up as -1 instead of looking like an empty selection.
        int32_t n = -1;
        Kelvo_pick_get_count(&n, nullptr);
        return n;
    }
    // Walks the list of the current drawing itself, without an export. A level counts as one
    // element whatever it contains. Needs a current drawing.
    static int elements() {
        int n = 0;
        for (kv_list_node* node = session().drawing->elements; node != nullptr;
             node = list_next(node))
            ++n;
        return n;
    }
    // Level bit 4 turns tracing on and the hook sends the lines to g_lines. The list is emptied
    // last, so a test starts with no lines from the switching itself.
    static void trace_on() {
        Kelvo_warn_level_set(1 | 4, nullptr);
        debug_window_hook_set(&g_recorder);
        int s = 0;
        debug_window_init(nullptr, nullptr, "t", s);
        g_lines.clear();
    }

    wnd::Window* window = nullptr;
};

// ---- Session ----------------------------------------------------------------------------------

TEST(ApiSession, StartEndAndRestart) {
    // A plain TEST without the fixture, so it resets the globals itself before and after.
    session_reset();
    engine_globals_reset();
    int32_t s = -7;
    // Ending a session that was not started answers 11, and a second exit further down must do the
    // same.
    EXPECT_EQ(Kelvo_exit(&s), 11);
    EXPECT_EQ(s, 11);
    // Without window mode the start stops and undoes itself: the next start is not "already".
    EXPECT_EQ(Kelvo_init(kConfig.c_str(), 0, &s), -1);
    // The failed start must not count as a running session, or the next init would answer 5.
    EXPECT_FALSE(session().started);
    EXPECT_EQ(Kelvo_init(kConfig.c_str(), KELVO_INIT_WINDOW, &s), 0);
    EXPECT_EQ(Kelvo_drawing_load(kKlv.c_str(), "plan_a.klv", 1, &s), 0);
    // A second start is refused, and the select that follows shows that the running session and
    // its drawing are untouched.
    EXPECT_EQ(Kelvo_init(kConfig.c_str(), KELVO_INIT_WINDOW, &s), 5);
    EXPECT_EQ(Kelvo_drawing_select(1, &s), 0);
    EXPECT_EQ(Kelvo_exit(&s), 0);
    // The same select that gave 0 before the exit now finds no drawing.
    EXPECT_EQ(Kelvo_drawing_select(1, &s), 1);
    EXPECT_EQ(Kelvo_exit(&s), 11);
    // A missing configuration starts with the defaults; drawings still load.
    EXPECT_EQ(Kelvo_init("/nonexistent/config", KELVO_INIT_WINDOW, &s), 88);
    // 88 is a warning and not a refusal: the load works and the exit answers 0, as for any running
    // session.
    EXPECT_EQ(Kelvo_drawing_load(kKlv.c_str(), "plan_a.klv", 1, &s), 0);
    EXPECT_EQ(Kelvo_exit(&s), 0);
    // "none" gives 88 without an internal error.
    EXPECT_EQ(Kelvo_init("none", KELVO_INIT_WINDOW, &s), 88);
    int32_t code = -1;
    // 46 means that no error is held, which is how "none" is told apart from a failed read of the
    // configuration.
    EXPECT_EQ(Kelvo_error_get(&code, nullptr, nullptr, nullptr, &s), 46);
    EXPECT_EQ(Kelvo_exit(&s), 0);
    engine_globals_reset();
}

TEST(ApiSession, ProgressCallbackIdsAndIntervals) {
    session_reset();
    engine_globals_reset();
    ASSERT_EQ(Kelvo_init(kConfig.c_str(), KELVO_INIT_WINDOW, nullptr), 0);
    // Without captures the lambda converts to the plain function pointer the export takes.
    const kelvo_progress_fn f = [](int, int, uintptr_t) { return 1; };
    EXPECT_EQ(Kelvo_cb_set(0, f, 50, 0, 9, nullptr), 0);
    // Just the callback id is wrong here, and just the interval in the next call. Both are refused
    // with 10.
    EXPECT_EQ(Kelvo_cb_set(1, f, 50, 0, 0, nullptr), 10);
    EXPECT_EQ(Kelvo_cb_set(0, f, 0, 0, 0, nullptr), 10);
    // Still the 50 of the accepted call, so neither refused call overwrote the stored setting.
    EXPECT_EQ(engine_globals().progress.interval, 50);
    EXPECT_EQ(Kelvo_cb_enable(1, 1, nullptr), 10);
    // A null function is a valid argument and removes the callback.
    EXPECT_EQ(Kelvo_cb_set(0, nullptr, 1, 0, 0, nullptr), 0);
    EXPECT_EQ(engine_globals().progress.function, nullptr);
    session_reset();
    engine_globals_reset();
}

// Two calls per redraw of 120 top-level elements at interval 50; elements inside a level do not
// count; an answer 0 stops the redraw early.
TEST_F(ApiTest, ProgressCallbackCountsTopLevelElements) {
    // Static, since a lambda that is passed as a function pointer cannot capture locals.
    static int calls = 0;
    static int answer = 1;
    const kelvo_progress_fn f = [](int, int, uintptr_t) {
        ++calls;
        return answer;
    };
    // The lines lie at y 0 to 59.5, within the bounds of the drawing.
    for (int i = 0; i < 120; ++i)
        line(1, i * 0.5, 50, i * 0.5);
    ASSERT_EQ(Kelvo_cb_set(0, f, 50, 0, 0, nullptr), 0);
    // Zeroed right before the redraw, so that calls made earlier are not counted.
    calls = 0;
    EXPECT_EQ(Kelvo_view_draw(nullptr), 0);
    // The callback comes after 50 and after 100 elements. The remaining 20 do not fill another
    // interval.
    EXPECT_EQ(calls, 2);
    answer = 0;
    calls = 0;
    EXPECT_EQ(Kelvo_view_draw(nullptr), 0);
    // The answer 0 at element 50 ends the redraw, so the call due at element 100 does not come.
    EXPECT_EQ(calls, 1);
}

// The element count is the redraw's total: every top-level element, without a selection.
TEST_F(ApiTest, ElementCountOfTheCurrentDrawing) {
    int32_t n = -1;
    int32_t s = -7;
    EXPECT_EQ(Kelvo_drawing_get_element_count(&n, &s), 0);
    EXPECT_EQ(n, 0);
    for (int i = 0; i < 120; ++i)
        line(1, i * 0.5, 50, i * 0.5);
    // The last new line is still picked. Clearing the selection shows that the count covers the
    // drawing and not the selection.
    ASSERT_EQ(Kelvo_pick_clear(nullptr), 0);
    EXPECT_EQ(Kelvo_drawing_get_element_count(&n, &s), 0);
    EXPECT_EQ(n, 120);
    // Compares the export with a direct walk through the element list.
    EXPECT_EQ(n, elements());
    EXPECT_EQ(count(), 0);
    // Both addresses may be null.
    EXPECT_EQ(Kelvo_drawing_get_element_count(nullptr, nullptr), 0);
    // Without a current drawing: 1 and no elements.
    ASSERT_EQ(Kelvo_drawing_unload(nullptr), 0);
    EXPECT_EQ(Kelvo_drawing_get_element_count(&n, &s), 1);
    EXPECT_EQ(s, 1);
    // The failed call still writes its result, so a caller does not keep the 120 from before.
    EXPECT_EQ(n, 0);
}

// ---- Arguments --------------------------------------------------------------------------------

struct ArgRow {
    // Shown by SCOPED_TRACE when a check of this row fails.
    const char* name;
    // The form of the call that is tried once the session is gone.
    std::function<int32_t(int32_t*)> call;
    int32_t without_session; // the status before Kelvo_init
    int32_t bad;             // the status with the row's bad argument in a session
    // The form that is tried inside a session. It has to be refused without side effects, because
    // the rows run one after another on the same drawing.
    std::function<int32_t(int32_t*)> bad_call;
};

// Runs each row twice: first the bad call in a live session, comparing drawing and selection
// before and after, then the ordinary call after a reset.
TEST_F(ApiTest, ArgumentTable) {
    // Gives the pick rows an element to work on, so their refusals come from the argument and not
    // from an empty selection.
    line(10, 10, 20, 20);
    const kelvo_point box[2] = {{0, 0}, {100, 100}};
    // One NaN among four good coordinates must be enough for a refusal.
    const kelvo_point nan_box[2] = {{kNaN, 0}, {100, 100}};
    // In some rows, such as drawing_print and view_init, both calls are the same: their arguments
    // are refused in a session too, with the status in the second number.
    const std::vector<ArgRow> rows = {
        {"drawing_select", [](int32_t* s) { return Kelvo_drawing_select(1, s); }, 1, 32,
         [](int32_t* s) { return Kelvo_drawing_select(-1, s); }},
        {"drawing_set_bounds", [](int32_t* s) { return Kelvo_drawing_set_bounds(0, 0, 1, 1, s); },
         1, 10, [](int32_t* s) { return Kelvo_drawing_set_bounds(kNaN, 0, 1, 1, s); }},
        {"drawing_set_snap", [](int32_t* s) { return Kelvo_drawing_set_snap(1, s); }, 1, 36,
         [](int32_t* s) { return Kelvo_drawing_set_snap(kNaN, s); }},
        {"drawing_set_grid", [](int32_t* s) { return Kelvo_drawing_set_grid(0, 0, 5, 5, s); }, 1,
         33, [](int32_t* s) { return Kelvo_drawing_set_grid(0, 0, kNaN, 5, s); }},
        {"drawing_set_info", [](int32_t* s) { return Kelvo_drawing_set_info("x", 1, s); }, 1, 10,
         [](int32_t* s) { return Kelvo_drawing_set_info(nullptr, 3, s); }},
        {"drawing_get_info",
         [](int32_t* s) {
             char b[8];
             return Kelvo_drawing_get_info(b, 8, nullptr, s);
         },
         1, 10, [](int32_t* s) { return Kelvo_drawing_get_info(nullptr, -1, nullptr, s); }},
        {"drawing_set_filter",
         [](int32_t* s) { return Kelvo_drawing_set_filter(1, 64, -1, -1, -1, -1, 0xffffffffu, s); },
         1, 10,
         [](int32_t* s) { return Kelvo_drawing_set_filter(1, 64, 40000, -1, -1, -1, 1, s); }},
        {"drawing_print", [](int32_t* s) { return Kelvo_drawing_print(nullptr, s); }, 1, 101,
         [](int32_t* s) { return Kelvo_drawing_print(nullptr, s); }},
        {"drawing_pick_copy",
         [](int32_t* s) { return Kelvo_drawing_pick_copy(1, 0, 0, 0, 0, 0, s); }, 1, 32,
         [](int32_t* s) { return Kelvo_drawing_pick_copy(-1, 0, 0, 0, 0, 0, s); }},
        {"view_form", [this](int32_t* s) { return Kelvo_view_form(handle(window), s); }, 11, 102,
         [](int32_t* s) { return Kelvo_view_form(nullptr, s); }},
        {"view_init",
         [this](int32_t* s) {
             return Kelvo_view_init(handle(window), nullptr, nullptr, nullptr, 0, s);
         },
         11, 101,
         [this](int32_t* s) {
             return Kelvo_view_init(handle(window), nullptr, nullptr, nullptr, 0, s);
         }},
        {"view_assign", [this](int32_t* s) { return Kelvo_view_assign(handle(window), s); }, 1, 102,
         [](int32_t* s) { return Kelvo_view_assign(nullptr, s); }},
        {"view_draw_bounds", [&](int32_t* s) { return Kelvo_view_draw_bounds(box, s); }, 1, 10,
         [&](int32_t* s) { return Kelvo_view_draw_bounds(nan_box, s); }},
        {"view_zoom", [](int32_t* s) { return Kelvo_view_zoom(0, 0, 0, s); }, 1, 10,
         [](int32_t* s) { return Kelvo_view_zoom(0, 0, kNaN, s); }},
        {"view_to_world_array",
         [](int32_t* s) { return Kelvo_view_to_world_array(nullptr, 0, nullptr, s); }, 1, 10,
         [](int32_t* s) { return Kelvo_view_to_world_array(nullptr, -1, nullptr, s); }},
        {"hl_width_set", [](int32_t* s) { return Kelvo_hl_width_set(3, s); }, 10, 10,
         [](int32_t* s) { return Kelvo_hl_width_set(10, s); }},
        {"element_new",
         [](int32_t* s) {
             return Kelvo_element_new(KELVO_LINE, 0, nullptr, 0, nullptr, nullptr, s);
         },
         1, 10,
         [](int32_t* s) { return Kelvo_element_new(21, 0, nullptr, 0, nullptr, nullptr, s); }},
        {"element_new count",
         [](int32_t* s) {
             return Kelvo_element_new(KELVO_LINE, 0, nullptr, 0, nullptr, nullptr, s);
         },
         1, 10,
         [](int32_t* s) {
             // A count of -2 is refused, while the 0 used in the ordinary call is an allowed
             // count.
             return Kelvo_element_new(KELVO_LINE, -2, nullptr, 0, nullptr, nullptr, s);
         }},
        {"pick", [&](int32_t* s) { return Kelvo_pick(box, s); }, 1, 10,
         [](int32_t* s) { return Kelvo_pick(nullptr, s); }},
        {"pick_translate", [](int32_t* s) { return Kelvo_pick_translate(1, 1, s); }, 1, 10,
         [](int32_t* s) { return Kelvo_pick_translate(kNaN, 1, s); }},
        {"pick_transform", [](int32_t* s) { return Kelvo_pick_transform(nullptr, s); }, 1, 10,
         [](int32_t* s) { return Kelvo_pick_transform(nullptr, s); }},
        {"pick_rotate", [](int32_t* s) { return Kelvo_pick_rotate(0, 0, 1, s); }, 1, 10,
         [](int32_t* s) { return Kelvo_pick_rotate(0, 0, 7.0, s); }},
        {"pick_copy_rotate", [](int32_t* s) { return Kelvo_pick_copy_rotate(0, 0, 1, s); }, 1, 10,
         [](int32_t* s) { return Kelvo_pick_copy_rotate(0, 0, -7.0, s); }},
        {"pick_scale", [](int32_t* s) { return Kelvo_pick_scale(0, 0, 1, 1, s); }, 1, 10,
         [](int32_t* s) { return Kelvo_pick_scale(0, 0, 0, 1, s); }},
        {"pick_mirror", [](int32_t* s) { return Kelvo_pick_mirror(0, 0, 1, 1, s); }, 1, 10,
         [](int32_t* s) { return Kelvo_pick_mirror(0, kNaN, 1, 1, s); }},
        {"pick_set_assoz", [](int32_t* s) { return Kelvo_pick_set_assoz(1, 0, "ab", 2, s); }, 1, 10,
         [](int32_t* s) { return Kelvo_pick_set_assoz(4096, 0, "ab", 2, s); }},
        {"pick_inquire_intersects",
         [](int32_t* s) { return Kelvo_pick_inquire_intersects(0, nullptr, nullptr, s); }, 1, 10,
         [](int32_t* s) { return Kelvo_pick_inquire_intersects(-1, nullptr, nullptr, s); }},
        {"pick_inquire_distance",
         [](int32_t* s) { return Kelvo_pick_inquire_distance(1, 1, nullptr, s); }, 1, 10,
         [](int32_t* s) { return Kelvo_pick_inquire_distance(kNaN, 1, nullptr, s); }},
        {"pick_change_element",
         [](int32_t* s) { return Kelvo_pick_change_element(0, nullptr, 0, nullptr, 0, 0, s); }, 1,
         10, [](int32_t* s) { return Kelvo_pick_change_element(2, nullptr, 0, nullptr, 0, 0, s); }},
    };
    // In a session, with everything picked: the bad argument answers its status and changes
    // nothing; a null status address is allowed.
    ASSERT_EQ(Kelvo_pick_all(0, nullptr), 0);
    // Order matters: this loop needs the session, and the one further down runs after it has been
    // reset.
    for (const ArgRow& row : rows) {
        SCOPED_TRACE(row.name);
        const int before = elements();
        const int picked = count();
        // Also compared afterwards, so a refused call may not mark an unchanged drawing as
        // modified.
        const int unchanged = drawing_status_get(session().drawing);
        int32_t s = -7;
        EXPECT_EQ(row.bad_call(&s), row.bad);
        EXPECT_EQ(s, row.bad);
        EXPECT_EQ(row.bad_call(nullptr), row.bad);
        EXPECT_EQ(elements(), before);
        EXPECT_EQ(count(), picked);
        EXPECT_EQ(drawing_status_get(session().drawing), unchanged);
    }
    // Before a start (and after the end) each row answers as without a session.
    session_reset();
    // A check for the session has to come before or agree with the other checks. Rows that need a
    // drawing mostly answer 1 here, while the form and init rows answer 11.
    for (const ArgRow& row : rows) {
        SCOPED_TRACE(row.name);
        int32_t s = -7;
        EXPECT_EQ(row.call(&s), row.without_session);
        EXPECT_EQ(s, row.without_session);
    }
}

// What a refused call must leave alone: the saved drawing (elements, bounds, grid, snap points;
// without the line of dates), the element and selection counts, the view window and the
// printer's page.
std::string snapshot(const std::filesystem::path& folder) {
    const std::string dir = folder.string() + "/";
    // Writes to the same file name each time, so a later call overwrites the earlier file. Two
    // snapshots are compared as returned strings.
    EXPECT_EQ(Kelvo_drawing_save(dir.c_str(), "snapshot.klv", 0, nullptr), 0);
    std::ifstream in(folder / "snapshot.klv", std::ios::binary);
    std::string text;
    // Lines that begin with "dd " are left out because they can differ between two saves of the
    // same drawing. Searching from the end with position 0 matches just at the start of the line.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("dd ", 0) != 0)
            text += line + '\n';
    int32_t picked = -1;
    Kelvo_pick_get_count(&picked, nullptr);
    // The view window and the printer's page are not part of what the file check covers, so they
    // are read through exports and added as text.
    kelvo_point a{}, b{}, c{}, d{};
    int16_t fit = -1;
    Kelvo_view_inquire_bounds(&a, &b, nullptr);
    Kelvo_printer_get_info(&fit, &c, &d, nullptr);
    char numbers[256];
    // %g prints six significant digits, so a change smaller than that in the view or the page
    // would not be seen.
    std::snprintf(numbers, sizeof numbers, "picked %d view %g %g %g %g page %d %g %g %g %g", picked,
                  a.x, a.y, b.x, b.y, fit, c.x, c.y, d.x, d.y);
    return text + numbers;
}

// Every export that takes a coordinate, size, factor, angle or distance from the caller, with
// NaN and both infinities in one of them: the row's status, and nothing changed.
TEST_F(ApiTest, NonFiniteNumbersAreRefusedAndChangeNothing) {
    velmar_test::TempDir folder;
    const std::string dir = folder.path().string() + "/";
    // The line stays picked and is the target of the pick rows.
    line(10, 10, 20, 20);
    std::array<kelvo_point, 8> world{};
    // Without a state the state rows would answer 98 and the number would not be looked at.
    ASSERT_EQ(Kelvo_state_create(nullptr, world.data(), 8, nullptr), 0);
    ASSERT_EQ(Kelvo_pick_all(0, nullptr), 0);
    // The value is an argument of the call, so one row serves for NaN and both infinities.
    struct Row {
        const char* name;
        int32_t status;
        std::function<int32_t(double, int32_t*)> call;
    };
    using P = kelvo_point;
    // Each row puts the value in one place and fills the others with ordinary numbers. The
    // statuses are not uniform: a grid step is refused with 33 but a grid origin with 10, and a
    // snap distance with 36.
    const std::vector<Row> rows = {
        {"drawing_set_bounds", 10,
         [](double v, int32_t* s) { return Kelvo_drawing_set_bounds(0, 0, v, 100, s); }},
        {"drawing_set_snap", 36, [](double v, int32_t* s) { return Kelvo_drawing_set_snap(v, s); }},
        {"drawing_set_grid step", 33,
         [](double v, int32_t* s) { return Kelvo_drawing_set_grid(0, 0, 5, v, s); }},
        {"drawing_set_grid origin", 10,
         [](double v, int32_t* s) { return Kelvo_drawing_set_grid(v, 0, 5, 5, s); }},
        {"drawing_part_load", 10,
         [&](double v, int32_t* s) {
             // The file exists and loads in other tests, so the offset is the sole reason for the
             // refusal.
             return Kelvo_drawing_part_load(kKlv.c_str(), "plan_a.klv", v, 0, 0, s);
         }},
        {"drawing_part_save", 10,
         [&](double v, int32_t* s) {
             // Aims at the temporary folder, so even a call that wrongly went through would not
             // write among the fixtures.
             return Kelvo_drawing_part_save(dir.c_str(), "part.klv", 0, v, 0, s);
         }},
        {"drawing_pick_copy", 10,
         [](double v, int32_t* s) { return Kelvo_drawing_pick_copy(1, 0, 0, v, 0, 0, s); }},
        {"printer_set_info", 10,
         [](double v, int32_t* s) {
             return Kelvo_printer_set_info(1, P{0, 0}, P{v, 1}, s);
         }},
        {"view_draw_bounds", 10,
         [](double v, int32_t* s) {
             const P c[2] = {{0, 0}, {v, 1}};
             return Kelvo_view_draw_bounds(c, s);
         }},
        {"view_zoom centre", 10, [](double v, int32_t* s) { return Kelvo_view_zoom(v, 0, 1, s); }},
        {"view_zoom factor", 10, [](double v, int32_t* s) { return Kelvo_view_zoom(0, 0, v, s); }},
        {"world_to_view", 10,
         [](double v, int32_t* s) {
             kelvo_device_point d{};
             return Kelvo_world_to_view(0, v, &d, s);
         }},
        {"pick_world_to_subworld", 10,
         [](double v, int32_t* s) {
             const P in[2] = {{0, 0}, {v, 0}};
             P out[2];
             return Kelvo_pick_world_to_subworld(in, out, 2, s);
         }},
        {"pick_subworld_to_world", 10,
         [](double v, int32_t* s) {
             const P in[2] = {{0, 0}, {0, v}};
             P out[2];
             return Kelvo_pick_subworld_to_world(in, out, 2, s);
         }},
        {"element_new line", 10,
         [](double v, int32_t* s) {
             // The bad coordinate is in the second point, which a check of the first point alone
             // would miss.
             const P p[2] = {{0, 0}, {v, 1}};
             return Kelvo_element_new(KELVO_LINE, 2, p, 0, nullptr, nullptr, s);
         }},
        {"element_new line, no count", 10,
         [](double v, int32_t* s) {
             // Same line with a count of 0: the points have to be checked although the caller
             // gives no number of them.
             const P p[2] = {{0, 0}, {1, v}};
             return Kelvo_element_new(KELVO_LINE, 0, p, 0, nullptr, nullptr, s);
         }},
        {"element_new polyline", 10,
         [](double v, int32_t* s) {
             const P p[3] = {{0, 0}, {1, 1}, {v, 2}};
             return Kelvo_element_new(KELVO_POLYLINE, 3, p, 0, nullptr, nullptr, s);
         }},
        {"element_new rectangle", 10,
         [](double v, int32_t* s) {
             const P p[2] = {{0, v}, {1, 1}};
             return Kelvo_element_new(KELVO_RECTANGLE, 2, p, 0, nullptr, nullptr, s);
         }},
        {"element_new circle radius point", 10,
         [](double v, int32_t* s) {
             // The centre is good and the point that fixes the radius is not.
             const P p[2] = {{5, 5}, {v, 5}};
             return Kelvo_element_new(KELVO_CIRCLE, 2, p, 0, nullptr, nullptr, s);
         }},
        {"element_new arc", 10,
         [](double v, int32_t* s) {
             const P p[3] = {{0, 0}, {1, 1}, {2, v}};
             return Kelvo_element_new(KELVO_ARC, 3, p, 0, nullptr, nullptr, s);
         }},
        {"element_new text size", 10,
         [](double v, int32_t* s) {
             const double t[5] = {5, 5, 0, v, 11};
             return Kelvo_element_new(KELVO_TEXT, 0, t, 2, "AB", nullptr, s);
         }},
        {"element_new graf", 10,
         [](double v, int32_t* s) {
             const double g[10] = {0, 0, 50, 50, 1, 10, 10, v, 0, 100};
             return Kelvo_element_new(KELVO_GRAF, 0, g, 1, "g", nullptr, s);
         }},
        {"element_new open spline", 10,
         [](double v, int32_t* s) {
             // Three control points, then the two joints' parameters and the weight.
             const P p[6] = {{0, 0}, {10, 0}, {v, 10}, {0, 0}, {1, 0}, {0.5, 0}};
             // The -4 is the spline's kind and not a byte count, which is why a negative value is
             // accepted in this place.
             return Kelvo_element_new(KELVO_CSPLINE, 1, p, -4, nullptr, nullptr, s);
         }},
        {"pick", 10,
         [](double v, int32_t* s) {
             const P c[2] = {{v, 0}, {100, 100}};
             return Kelvo_pick(c, s);
         }},
        {"pick_bounds", 10,
         [](double v, int32_t* s) {
             const P c[2] = {{0, 0}, {100, v}};
             return Kelvo_pick_bounds(c, 1, s);
         }},
        {"pick_translate", 10, [](double v, int32_t* s) { return Kelvo_pick_translate(v, 0, s); }},
        {"pick_copy_translate", 10,
         [](double v, int32_t* s) { return Kelvo_pick_copy_translate(0, v, s); }},
        {"pick_rotate", 10, [](double v, int32_t* s) { return Kelvo_pick_rotate(v, 0, 1, s); }},
        {"pick_copy_rotate", 10,
         [](double v, int32_t* s) { return Kelvo_pick_copy_rotate(0, 0, v, s); }},
        {"pick_scale", 10, [](double v, int32_t* s) { return Kelvo_pick_scale(0, 0, 2, v, s); }},
        {"pick_mirror", 10, [](double v, int32_t* s) { return Kelvo_pick_mirror(0, 0, v, 1, s); }},
        {"pick_copy_mirror", 10,
         [](double v, int32_t* s) { return Kelvo_pick_copy_mirror(v, 0, 1, 1, s); }},
        {"pick_transform", 10,
         [](double v, int32_t* s) {
             // The value stands in the fifth matrix entry here and in the first one in the copying
             // row below, so two different places of a matrix are covered.
             const kelvo_matrix m{1, 0, 0, 1, v, 0};
             return Kelvo_pick_transform(&m, s);
         }},
        {"pick_copy_transform", 10,
         [](double v, int32_t* s) {
             const kelvo_matrix m{v, 0, 0, 1, 0, 0};
             return Kelvo_pick_copy_transform(&m, s);
         }},
        {"pick_change_element", 10,
         [](double v, int32_t* s) {
             const P p[2] = {{0, 0}, {v, 1}};
             return Kelvo_pick_change_element(2, p, 0, nullptr, 0, 0, s);
         }},
        {"pick_inquire_distance", 10,
         [](double v, int32_t* s) {
             double d = 0;
             return Kelvo_pick_inquire_distance(1, v, &d, s);
         }},
        {"pick_inquire_point", 10,
         [](double v, int32_t* s) {
             P p{};
             return Kelvo_pick_inquire_point(v, &p, s);
         }},
        {"pick_dyna_add (the kinds' own refusal)", 16,
         [](double v, int32_t* s) {
             const P move[3] = {{0, 0}, {v, 0}, {0, 0}};
             return Kelvo_pick_dyna_add(2, 1, move, s);
         }},
        {"pick_dyna_update", 10,
         [](double v, int32_t* s) { return Kelvo_pick_dyna_update(&v, 0, s); }},
        {"pick_dyna_set_val", 10,
         [](double v, int32_t* s) { return Kelvo_pick_dyna_set_val(&v, 0, s); }},
        {"util_attr_set text size", 10,
         [](double v, int32_t* s) {
             return Kelvo_util_attr_set(KELVO_TEXT_SIZE, nullptr, 0, &v, 0, s);
         }},
        {"pick_create_level", 10,
         [](double v, int32_t* s) {
             const P r[1] = {{v, 0}};
             return Kelvo_pick_create_level(nullptr, 1, r, s);
         }},
        {"pick_point", 10, [](double v, int32_t* s) { return Kelvo_pick_point(v, 0, s); }},
        {"pick_points", 10,
         [](double v, int32_t* s) {
             const P c[2] = {{0, 0}, {v, 100}};
             return Kelvo_pick_points(c, s);
         }},
        {"pick_points_move", 10,
         [](double v, int32_t* s) { return Kelvo_pick_points_move(0, v, s); }},
        {"pick_points_set", 10,
         [](double v, int32_t* s) { return Kelvo_pick_points_set(v, 0, s); }},
        {"pick_points_set_ex", 10,
         [](double v, int32_t* s) { return Kelvo_pick_points_set_ex(0, v, 0, 1, s); }},
        {"pick_point_insert", 10,
         [](double v, int32_t* s) { return Kelvo_pick_point_insert(v, 0, nullptr, s); }},
        {"pick_point_remove", 10,
         [](double v, int32_t* s) {
             const P p{v, 0};
             return Kelvo_pick_point_remove(&p, nullptr, s);
         }},
        {"pick_get_point_index", 10,
         [](double v, int32_t* s) {
             // Not const, unlike in the row above, because the export takes the point through a
             // plain pointer.
             P p{0, v};
             return Kelvo_pick_get_point_index(&p, nullptr, nullptr, s);
         }},
        {"snappoints_set", 10,
         [](double v, int32_t* s) {
             const P p[2] = {{0, 0}, {v, 0}};
             return Kelvo_snappoints_set(2, p, s);
         }},
        {"state_reference_set", 10,
         [](double v, int32_t* s) { return Kelvo_state_reference_set(v, 0, s); }},
        {"state_sizer_set_box", 10,
         [](double v, int32_t* s) { return Kelvo_state_sizer_set_box(1, 1, v, 0, s); }},
        {"state_confine_set_box", 10,
         [](double v, int32_t* s) { return Kelvo_state_confine_set_box(0, 0, 1, v, s); }},
        {"calc_scale_params", 10,
         [](double v, int32_t* s) {
             // The result addresses are null, so the call has nothing to do but judge its numbers.
             return Kelvo_calc_scale_params(0, 0, v, nullptr, nullptr, nullptr, nullptr, s);
         }},
        {"calc_scale_format", 10,
         [](double v, int32_t* s) {
             return Kelvo_calc_scale_format(0, 0, 10, v, nullptr, nullptr, s);
         }},
    };
    snapshot(folder.path()); // the drawing takes the file's name
    // Taken after one save whose result is thrown away. Otherwise the name given by that save
    // would make the first comparison fail.
    const std::string before = snapshot(folder.path());
    const double inf = std::numeric_limits<double>::infinity();
    for (const Row& row : rows) {
        // The three values need separate runs: a test such as v != v catches NaN but lets the
        // infinities through.
        for (const double v : {kNaN, inf, -inf}) {
            SCOPED_TRACE(std::string(row.name) + " with " + std::to_string(v));
            int32_t s = -7;
            EXPECT_EQ(row.call(v, &s), row.status);
            EXPECT_EQ(s, row.status);
            // Compared after each call and not once at the end, so a failure names the row and the
            // value that caused the change.
            EXPECT_EQ(snapshot(folder.path()), before);
        }
    }
}

// ---- Trace ------------------------------------------------------------------------------------

TEST_F(ApiTest, TraceLinesByteForByte) {
    // From here on g_lines holds one line per traced call, in call order, so the calls below and
    // the expected list have to stay in step.
    trace_on();
    int32_t mask = 0;
    EXPECT_EQ(Kelvo_warn_level_get(&mask, nullptr), 0);
    // Reads the trace bit back. This query leaves no line of its own.
    EXPECT_EQ(mask & 4, 4);
    velmar_test::TempDir folder;
    // The path is known at run time only, so the expected line below is put together from the same
    // string.
    const std::string names = (folder.path() / "names.txt").string();
    const kelvo_point box[2] = {{0, 0}, {100, 100}};
    // Refused calls are mixed with successful ones on purpose. The last field of a line is the
    // status, whichever it is.
    Kelvo_drawing_select(-1, nullptr);
    Kelvo_drawing_set_snap(2.5, nullptr);
    Kelvo_view_form(handle(window), nullptr);
    Kelvo_view_assign(handle(window), nullptr);
    Kelvo_inquire_elemente_bounds(nullptr, nullptr, nullptr);
    Kelvo_write_names_elements(names.c_str(), nullptr);
    Kelvo_pick_name(nullptr, nullptr);
    Kelvo_pick(box, nullptr);
    Kelvo_drawing_print(nullptr, nullptr);
    Kelvo_pick_rotate(1, 2, 7, nullptr);
    Kelvo_drawing_load(nullptr, "x.klv", 4, nullptr);
    // Eleven calls, eleven lines. Some end without a newline, null strings print as "(null)" and
    // coordinates have six decimals. The name in the line can differ from the export's, as in
    // _pick_write_names_elements. The text must match to the byte.
    const std::vector<std::string> expected = {
        "_drawing_select(-1,32)\n",
        "_drawing_set_snap(2.500000,0)\n",
        "_view_form(0)",
        "_view_assign(0)",
        "_inquire_elemente_bounds((0.000000,0.000000), (0.000000,0.000000), 53)\n",
        "_pick_write_names_elements(" + names + ",0)\n",
        "_pick_name((null),41)\n",
        "_pick((0.000000,0.000000),(100.000000,100.000000),52)\n",
        "_drawing_print(0,101)",
        "_pick_rotate((1.000000,2.000000),7.000000,10)\n",
        "_drawing_load((null),x.klv,4,2)\n",
    };
    EXPECT_EQ(g_lines, expected);
    // The trace window keeps 255 characters of a line; the answer tells that it was cut.
    g_lines.clear();
    const std::string long_text(300, 'x');
    // A negative answer reports the cut, and what arrives is the first 255 of the 300 characters.
    EXPECT_LT(Kelvo_debug_printf("%s", long_text.c_str()), 0);
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_EQ(g_lines[0], std::string(255, 'x'));
    // Off again: nothing is traced.
    g_lines.clear();
    // Drops bit 4 and keeps bit 1. The hook is still set, so an empty list shows that the level
    // alone stops the trace.
    Kelvo_warn_level_set(1, nullptr);
    Kelvo_drawing_select(1, nullptr);
    EXPECT_TRUE(g_lines.empty());
}

// ---- Drawings ---------------------------------------------------------------------------------

TEST_F(ApiTest, SelectStatusAndSave) {
    int32_t id = 0;
    // A negative id is refused with 32, while an id that is well formed but unknown gives 1.
    EXPECT_EQ(Kelvo_drawing_select(-1, nullptr), 32);
    EXPECT_EQ(Kelvo_drawing_select(7, nullptr), 1);
    EXPECT_EQ(Kelvo_drawing_id_get(&id, nullptr), 0);
    // Drawing 1 is still current after both failed selects.
    EXPECT_EQ(id, 1);
    EXPECT_EQ(Kelvo_drawing_select_name(nullptr, nullptr, nullptr), 1);
    // A null folder is allowed when the file name matches. With both names null nothing is found.
    EXPECT_EQ(Kelvo_drawing_select_name(nullptr, "missing.klv", nullptr), 0);

    velmar_test::TempDir folder;
    const std::string dir = folder.path().string() + "/";
    // The load makes drawing 2 current, so the status calls below are about this one.
    EXPECT_EQ(Kelvo_drawing_load(kKlv.c_str(), "plan_a.klv", 2, nullptr), 0);
    EXPECT_EQ(Kelvo_drawing_status_get(nullptr), 0);
    line(1, 1, 2, 2);
    // 13 stands for unsaved changes here: the new line raises it and the save below brings it back
    // to 0.
    EXPECT_EQ(Kelvo_drawing_status_get(nullptr), 13);
    EXPECT_EQ(Kelvo_drawing_save(dir.c_str(), "a.klv", 0, nullptr), 0);
    EXPECT_EQ(Kelvo_drawing_status_get(nullptr), 0);
    // Format 3 leaves the old file as it was.
    std::ifstream before(dir + "a.klv", std::ios::binary);
    // The content is read before the refused save. The same bytes afterwards show that the format
    // is checked before the file is opened for writing.
    const std::string old_text((std::istreambuf_iterator<char>(before)), {});
    EXPECT_EQ(Kelvo_drawing_save(dir.c_str(), "a.klv", 3, nullptr), 37);
    std::ifstream after(dir + "a.klv", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), old_text);
    EXPECT_EQ(Kelvo_drawing_set_bg(128, nullptr), 30);
    EXPECT_EQ(Kelvo_drawing_set_format(0, 0, 0, nullptr), 98);
    char path[256];
    char file[256];
    EXPECT_EQ(Kelvo_drawing_inquire_name(path, file, nullptr), 0);
    // The drawing was loaded as plan_a.klv. Saving it under another name renamed it, and the
    // refused save did not disturb that.
    EXPECT_EQ(std::string(file), "a.klv");
}

// A failed read into an existing id: 2, empty, the settings and the view kept.
TEST_F(ApiTest, FailedLoadIntoExistingId) {
    // Gives the drawing content, so that the count of 0 below proves it was emptied.
    line(1, 1, 2, 2);
    ASSERT_EQ(Kelvo_drawing_set_snap(3, nullptr), 0);
    // Kept to show that the failed load goes on using the same view object and does not make a new
    // one.
    kv_view* view = session().view;
    EXPECT_EQ(Kelvo_drawing_load("", "missing_too.klv", 1, nullptr), 2);
    EXPECT_EQ(elements(), 0);
    double snap = 0;
    EXPECT_EQ(Kelvo_drawing_get_snap(&snap, nullptr), 0);
    // The snap distance set before the load is still there, although the elements are gone.
    EXPECT_EQ(snap, 3);
    EXPECT_EQ(session().view, view);
    // A renew that cannot make its object keeps the old drawing under its id; nothing is current.
    line(1, 1, 2, 2);
    // Compared by address below: id 1 must still lead to this very object, not to a fresh one.
    kv_drawing* old = session().drawing;
    // Makes the next creation of a drawing fail, which here is the one that should replace drawing
    // 1.
    drawing_test_fail_next_new();
    EXPECT_EQ(Kelvo_drawing_load("", "missing.klv", 1, nullptr), 91);
    EXPECT_EQ(session().drawing, nullptr);
    EXPECT_EQ(session_find(1), old);
    // The old drawing was left out of use but can be selected again and still has its line.
    EXPECT_EQ(Kelvo_drawing_select(1, nullptr), 0);
    EXPECT_EQ(elements(), 1);
    // The same for a clear; with the cache kept the renew is the only drawing made.
    session_reset();
    // The symbol cache is a drawing as well. If it were renewed here, it could use up the injected
    // failure before the renew that is being tested.
    ASSERT_EQ(Kelvo_init(kConfig.c_str(), KELVO_INIT_WINDOW | KELVO_INIT_KEEP_CACHE, nullptr), 0);
    EXPECT_EQ(Kelvo_drawing_load("", "missing.klv", 1, nullptr), 2);
    line(1, 1, 2, 2);
    drawing_test_fail_next_new();
    EXPECT_EQ(Kelvo_drawing_clear(nullptr), 91);
    // Unlike after the failed load, the drawing is still current, since elements() reads it
    // without a new select.
    EXPECT_EQ(elements(), 1);
}

// Pick-copy from a drawing whose y axis runs down into one whose y axis runs up mirrors the
// copies about the target point; a copy that is not changeable moves too.
TEST_F(ApiTest, PickCopyMirrorsBetweenYDirections) {
    ASSERT_EQ(Kelvo_drawing_load("", "source.klv", 2, nullptr), 2);
    // The y bounds are swapped compared with drawing 1, which makes the two y axes run in opposite
    // directions.
    ASSERT_EQ(Kelvo_drawing_set_bounds(0, 100, 100, 0, nullptr), 0);
    line(10, 10, 20, 30);
    ASSERT_EQ(Kelvo_pick_set_changable(64, nullptr), 0);
    ASSERT_EQ(Kelvo_drawing_select(1, nullptr), 0);
    // Moves source point (10, 10) to (50, 50). The line's other end (20, 30) goes to x 60 and,
    // mirrored, to y 50 - (30 - 10) = 30.
    EXPECT_EQ(Kelvo_drawing_pick_copy(2, 10, 10, 50, 50, 0, nullptr), 0);
    // The copy is now the selection of drawing 1, so the bounds below are those of the copy.
    EXPECT_EQ(count(), 1);
    kelvo_point a{};
    kelvo_point b{};
    ASSERT_EQ(Kelvo_pick_inquire_bounds(&a, &b, nullptr), 0);
    // Taken as minimum and maximum, because the order in which the two corners come back is not
    // part of the test.
    EXPECT_NEAR(std::min(a.y, b.y), 30, 1e-9);
    EXPECT_NEAR(std::max(a.y, b.y), 50, 1e-9);
    EXPECT_NEAR(std::min(a.x, b.x), 50, 1e-9);
    // Drawing 3 does not exist, so the copy answers 1, like a select of an unknown id.
    EXPECT_EQ(Kelvo_drawing_pick_copy(3, 0, 0, 0, 0, 0, nullptr), 1);
}

// ---- Views ------------------------------------------------------------------------------------

TEST_F(ApiTest, FormAssignAndUnload) {
    // The fixture has already formed this window. Forming it again must not add a second view.
    EXPECT_EQ(Kelvo_view_form(handle(window), nullptr), 0);
    EXPECT_EQ(session().views.size(), 1u);
    wnd::Window* b = wnd::HeadlessWindow::create({50, 50});
    // This window is not formed, which is what the refusal with 106 below depends on.
    wnd::Window* c = wnd::HeadlessWindow::create({50, 50});
    kv_view* view_a = session().views.front();
    ASSERT_EQ(Kelvo_view_form(handle(b), nullptr), 0);
    // A newly formed view goes to the front of the list, so front() is the view of b here and was
    // the view of the first window before.
    kv_view* view_b = session().views.front();
    EXPECT_NE(view_a, view_b);
    // Assigning A binds A's own view, brought to the front.
    EXPECT_EQ(Kelvo_view_assign(handle(window), nullptr), 0);
    EXPECT_EQ(session().views.front(), view_a);
    EXPECT_EQ(session().drawing->view, view_a);
    // Assign does not make a view by itself. A window without one is refused.
    EXPECT_EQ(Kelvo_view_assign(handle(c), nullptr), 106);
    // Zoom by 0 shows the bounds, by 2 half of them around the centre.
    kelvo_point p{};
    kelvo_point q{};
    EXPECT_EQ(Kelvo_view_zoom(50, 50, 2, nullptr), 0);
    Kelvo_view_inquire_bounds(&p, &q, nullptr);
    // 100 units divided by 2 gives 50. The absolute value leaves the order of the corners open and
    // the tolerance of 1 allows for rounding to pixels.
    EXPECT_NEAR(std::fabs(q.x - p.x), 50, 1);
    EXPECT_EQ(Kelvo_view_zoom(50, 50, 0, nullptr), 0);
    Kelvo_view_inquire_bounds(&p, &q, nullptr);
    EXPECT_NEAR(std::fabs(q.x - p.x), 100, 1);
    // Nothing has been picked in this test, so there are no bounds to zoom to.
    EXPECT_EQ(Kelvo_view_zoom_pick(nullptr), 52);
    // The coordinate exports need no window mode, only a drawing.
    kelvo_device_point d{};
    EXPECT_EQ(Kelvo_world_to_view(50, 50, &d, nullptr), 0);
    EXPECT_EQ(Kelvo_view_to_world(d.x, d.y, &p, nullptr), 0);
    // Going to the device and back may lose up to a pixel, which is about one unit with 100 units
    // on 100 pixels.
    EXPECT_NEAR(p.x, 50, 1);
    // Unloading the last drawing of a view frees the view.
    EXPECT_EQ(Kelvo_drawing_unload(nullptr), 0);
    EXPECT_EQ(session().views.size(), 1u);
    // The view of b stays although no drawing is bound to it. What was freed is the view that lost
    // its last drawing.
    EXPECT_EQ(session().views.front(), view_b);
    EXPECT_EQ(Kelvo_drawing_unload(nullptr), 1);
}

// ---- Elements and selection -------------------------------------------------------------------

TEST_F(ApiTest, NewElementGoesAfterThePickedOneOrAtTheEnd) {
    const uint32_t ids[3] = {1, 2, 3};
    const kelvo_point p[2] = {{1, 1}, {2, 2}};
    // The loop variable is a reference, so &id is the address of the array element that the export
    // reads the id from.
    for (const uint32_t& id : ids)
        ASSERT_EQ(Kelvo_element_new(KELVO_LINE, 2, p, 0, nullptr, &id, nullptr), 0);
    // Each new line becomes the whole selection, so the next one is put behind it and the three
    // stand in the order 1, 2, 3.
    EXPECT_EQ(count(), 1);
    ASSERT_EQ(Kelvo_pick_clear(nullptr), 0);
    // Picks the element with id 1, which makes the next one go behind it: 1, 9, 2, 3.
    ASSERT_EQ(Kelvo_pick_id(1, 1, nullptr), 0);
    const uint32_t between = 9;
    ASSERT_EQ(Kelvo_element_new(KELVO_LINE, 2, p, 0, nullptr, &between, nullptr), 0);
    ASSERT_EQ(Kelvo_pick_clear(nullptr), 0);
    const uint32_t last = 10;
    // With nothing picked the element goes to the end, behind 3.
    ASSERT_EQ(Kelvo_element_new(KELVO_LINE, 2, p, 0, nullptr, &last, nullptr), 0);
    std::vector<std::uint32_t> order;
    // Reads the order from the drawing's own list, since the selection would not show it.
    for (kv_list_node* node = session().drawing->elements; node != nullptr; node = list_next(node))
        order.push_back(reinterpret_cast<kv_element*>(node->value)->id);
    EXPECT_EQ(order, (std::vector<std::uint32_t>{1, 9, 2, 3, 10}));
}

// A spline's second count is its kind: the open kinds are negative and still make a spline; a
// negative second count of any other type is refused.
TEST_F(ApiTest, NewOpenSplineTakesItsNegativeKind) {
    // Two segments: control points, then joint and segment entries, all within the 64 given.
    std::vector<kelvo_point> p(64);
    // A zigzag of distinct points, so neighbouring points do not coincide.
    for (std::size_t i = 0; i < p.size(); ++i)
        p[i] = {10.0 * static_cast<double>(i), i % 2 == 0 ? 0.0 : 10.0};
    // Two open and two closed kinds, among them the outermost accepted open kind, -4. The -5 after
    // the loop is one step too far.
    for (const int16_t kind : {-4, -1, 1, 4}) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(Kelvo_element_new(KELVO_CSPLINE, 2, p.data(), kind, nullptr, nullptr, nullptr),
                  0);
        int32_t type = -1;
        // Goes in as the number of points there is room for and would come back as the number
        // used, so it is set again in each round.
        int32_t room = 512;
        int32_t second = 0;
        std::vector<kelvo_point> points(512);
        char bytes[512] = {};
        ASSERT_EQ(Kelvo_pick_inquire_element(&type, &room, points.data(), &second, bytes, nullptr,
                                             nullptr, nullptr),
                  0);
        EXPECT_EQ(type, KELVO_CSPLINE);
        // The inquiry reports open or closed and not the exact kind: -4 and -1 both give -1, 1 and
        // 4 both give 1. The cast keeps the low 16 bits, where the sign of the short value is.
        EXPECT_EQ(static_cast<int16_t>(second), kind < 0 ? -1 : 1);
    }
    // An unknown kind gives 8, but a negative second count on a line gives 10, so the two refusals
    // can be told apart.
    EXPECT_EQ(Kelvo_element_new(KELVO_CSPLINE, 2, p.data(), -5, nullptr, nullptr, nullptr), 8);
    EXPECT_EQ(Kelvo_element_new(KELVO_LINE, 2, p.data(), -1, nullptr, nullptr, nullptr), 10);
}

TEST_F(ApiTest, MatricesOfRotateScaleAndMirror) {
    // first holds the smallest and second the largest x and y of the bounds expected after the
    // operation.
    struct Case {
        const char* name;
        std::function<int32_t()> op;
        kelvo_point first;
        kelvo_point second;
    };
    // Each case starts from the line (10, 10) to (20, 10). The quarter turn maps (x, y) to (-y,
    // x), giving x -10 and y 10 to 20. The scaling moves x 20 to 10 + 10 * 2 = 30, while y stays
    // at 10 because the whole line lies at the centre's height. The last case has points 0.0005
    // apart, which count as one, so x and y both change sign.
    const std::vector<Case> cases = {
        {"rotate a quarter about the origin",
         [] { return Kelvo_pick_rotate(0, 0, M_PI / 2, nullptr); },
         {-10, 10},
         {-10, 20}},
        {"scale by 2 about (10, 10)",
         [] { return Kelvo_pick_scale(10, 10, 2, 3, nullptr); },
         {10, 10},
         {30, 10}},
        {"mirror in the y axis",
         [] { return Kelvo_pick_mirror(0, 0, 0, 5, nullptr); },
         {-20, 10},
         {-10, 10}},
        {"equal points reflect through the point",
         [] { return Kelvo_pick_mirror(0, 0, 0.0005, 0, nullptr); },
         {-20, -10},
         {-10, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Picks and deletes the line of the previous case, so that its transformed remains do not
        // join the next one.
        Kelvo_pick_all(0, nullptr);
        Kelvo_pick_kill(nullptr);
        // The new line is the selection, which is what the operation and the bounds inquiry work
        // on.
        line(10, 10, 20, 10);
        ASSERT_EQ(c.op(), 0);
        kelvo_point a{};
        kelvo_point b{};
        ASSERT_EQ(Kelvo_pick_inquire_bounds(&a, &b, nullptr), 0);
        // Sorting the corners here keeps the test free of the order they are returned in, which a
        // rotation or mirror may turn round.
        EXPECT_NEAR(std::min(a.x, b.x), c.first.x, 1e-9);
        EXPECT_NEAR(std::min(a.y, b.y), c.first.y, 1e-9);
        EXPECT_NEAR(std::max(a.x, b.x), c.second.x, 1e-9);
        EXPECT_NEAR(std::max(a.y, b.y), c.second.y, 1e-9);
    }
}

TEST_F(ApiTest, InquireElementRoomAndEmptySelection) {
    int32_t type = 0;
    // The room in points on the way in and the number of points on the way out.
    int32_t first = 8;
    int32_t second = 0;
    kelvo_point points[8];
    char bytes[512];
    EXPECT_EQ(Kelvo_pick_inquire_element(&type, &first, points, &second, bytes, nullptr, nullptr,
                                         nullptr),
              52);
    // With nothing picked the type is set to -1 and does not keep the 0 from above.
    EXPECT_EQ(type, -1);
    line(1, 2, 3, 4);
    // Set again, because the call before may have written to it.
    first = 8;
    EXPECT_EQ(Kelvo_pick_inquire_element(&type, &first, points, &second, bytes, nullptr, nullptr,
                                         nullptr),
              0);
    EXPECT_EQ(type, KELVO_LINE);
    // The line uses two of the eight places, and the variable now tells how many were filled.
    EXPECT_EQ(first, 2);
    EXPECT_EQ(points[1].x, 3);
    // Too little room: nothing copied, the room needed reported.
    first = 1;
    // A marker that would be overwritten if the refused call copied even one point.
    points[0].x = -5;
    EXPECT_EQ(Kelvo_pick_inquire_element(&type, &first, points, &second, bytes, nullptr, nullptr,
                                         nullptr),
              90);
    // A caller can use this number to make a larger array and ask again.
    EXPECT_GT(first, 1);
    EXPECT_EQ(points[0].x, -5);
}

// An empty level that is current takes the new element inside; the top level keeps one element.
TEST_F(ApiTest, NewElementGoesIntoTheCurrentEmptyLevel) {
    ASSERT_EQ(Kelvo_element_new(KELVO_SYMBOL, 0, nullptr, 0, nullptr, nullptr, nullptr), 0);
    // The symbol is the first and only element of the drawing, so the head of the list is the
    // level itself.
    kv_element* frame = reinterpret_cast<kv_element*>(session().drawing->elements->value);
    line(1, 1, 5, 5);
    // Still one at the top, so the line did not land beside the level.
    EXPECT_EQ(elements(), 1);
    kv_list inside = nullptr;
    elem_get_sublist(frame, &inside, 0, 0);
    ASSERT_NE(inside, nullptr);
    // The level holds exactly one element, whose type is checked next.
    EXPECT_EQ(list_next(inside), nullptr);
    EXPECT_EQ(reinterpret_cast<kv_element*>(inside->value)->type, KV_LINE);
}

// The diagram data exports on real diagrams: gantt bars with their labels, trend values back,
// 52 with nothing picked, 0 and count 0 for another element or a gantt diagram.
TEST_F(ApiTest, DiagramDataThroughTheExports) {
    using namespace diagram_test;
    // Room for four entries of three values, matching the 4 passed to the get calls.
    double out[12] = {};
    int32_t read = -1;
    const double one[3] = {1, 2, 0};
    ASSERT_EQ(Kelvo_pick_clear(nullptr), 0);
    EXPECT_EQ(Kelvo_pick_update_data(0, 1, one, 0, nullptr), 52);
    EXPECT_EQ(Kelvo_pick_get_data(0, 4, out, &read, 0, nullptr), 52);
    EXPECT_EQ(read, 0);
    line(1, 1, 5, 5);
    // Set back to -1, so the 0 checked below must have been written by this call on the line.
    read = -1;
    EXPECT_EQ(Kelvo_pick_get_data(0, 4, out, &read, 0, nullptr), 0);
    EXPECT_EQ(read, 0);

    *session().attribs = entry_record(0);
    // The new diagram is selected on creation, so the data exports that follow work on it.
    const parameters trend = trend_block({0, 0, 100, 50}, 1, 4);
    ASSERT_EQ(Kelvo_element_new(KELVO_DIAGRAM, 1, trend.data(), 0, nullptr, nullptr, nullptr), 0);
    // Two entries of three values. Reading them back gives the same six numbers.
    const double values[6] = {1, 2, 0, 3, 4, 0};
    EXPECT_EQ(Kelvo_pick_update_data(0, 2, values, 0, nullptr), 0);
    EXPECT_EQ(Kelvo_pick_get_data(0, 4, out, &read, 0, nullptr), 0);
    // Fatal, because the loop compares the six values of two entries.
    ASSERT_EQ(read, 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(out[i], values[i], 1e-9) << i;

    const parameters gantt = gantt_block({0, 0, 100, 20}, 1, 0, 100, 1, 2);
    ASSERT_EQ(Kelvo_element_new(KELVO_DIAGRAM, 1, gantt.data(), 0, nullptr, nullptr, nullptr), 0);
    // Held for the comparison with the twin, which needs the element itself and not the selection.
    kv_element* diagram = pick_first_element(session().drawing);
    // Two entries of four values each, one more per entry than for the trend above.
    const double bars[8] = {1, 5, 95, 1, 2, 5, 95, 1};
    const char* const labels[2] = {"nord", "sued"};
    // The labels travel as the address of an array of strings in the integer argument, so a wrong
    // cast on either side would show up as wrong texts.
    EXPECT_EQ(Kelvo_pick_update_data(0, 2, bars, reinterpret_cast<uintptr_t>(labels), nullptr), 0);
    // The same values and labels handed to the worker on a twin give the same bars and labels.
    kv_element* twin = nullptr;
    // Made from the same block but not inserted in the drawing, so the export cannot reach it. The
    // worker reports success with 1, whereas the exports use 0.
    ASSERT_EQ(elem_new(&twin, KV_DIAGRAM, 0, 0, 0, 1, 0, gantt.data(), nullptr, session().attribs),
              1);
    ASSERT_EQ(elem_diagram_update_data(twin, session().drawing->view, 0, 2, bars, labels), 0);
    // Collects one text per bar on the diagram's first plane. The label is the second part of a
    // bar.
    const auto labels_of = [](const kv_element* d) {
        std::vector<std::string> seen;
        for (kv_element* bar : contents_of(plane_of(d, 0))) {
            const std::vector<kv_element*> parts = contents_of(bar);
            char text[64] = {};
            std::uint16_t length = 0;
            double numbers[6];
            // A bar without a label yields an empty string, which still counts in the comparison.
            if (parts.size() > 1)
                elem_get(parts[1], nullptr, nullptr, nullptr, nullptr, &length, numbers, text);
            // Built with the reported length, so the text does not rely on a terminating zero.
            seen.emplace_back(text, length);
        }
        // Sorted, because the order of the bars in the plane is not what is being compared.
        std::sort(seen.begin(), seen.end());
        return seen;
    };
    EXPECT_EQ(labels_of(diagram), (std::vector<std::string>{"nord", "sued"}));
    EXPECT_EQ(labels_of(diagram), labels_of(twin));
    // The twin was not put in a drawing, so this test has to free it.
    elem_free(twin);
    read = -1;
    // The gantt diagram has just been filled, yet reading gives status 0 and no entries.
    EXPECT_EQ(Kelvo_pick_get_data(0, 4, out, &read, 0, nullptr), 0);
    EXPECT_EQ(read, 0);
}

// Loads: a negative id 32; a missing file 2 with its names stored; a drawing whose picture file
// is missing 19. A file pictured twice is read into the symbol cache once; the cache is renewed by
// each load unless the init flags keep it.
TEST_F(ApiTest, LoadStatusesAndTheSymbolCache) {
    EXPECT_EQ(Kelvo_drawing_load("", "a.klv", -1, nullptr), 32);
    EXPECT_EQ(Kelvo_drawing_load("/nowhere/", "gone.klv", 2, nullptr), 2);
    char path[256] = {};
    char file[256] = {};
    // The names of the missing file were stored with the new drawing, although nothing could be
    // read.
    EXPECT_EQ(Kelvo_drawing_inquire_name(path, file, nullptr), 0);
    EXPECT_EQ(std::string(path), "/nowhere/");
    EXPECT_EQ(std::string(file), "gone.klv");

    velmar_test::TempDir folder;
    const std::string dir = folder.path().string() + "/";
    // Puts an element that refers to another drawing file into the current drawing. It uses the
    // workers directly, which answer 1 on success.
    const auto picture = [&](const std::string& name) {
        const kv_point at{10, 10};
        // The full path is stored in the element, so the picture is found without regard to the
        // folder of the drawing that shows it.
        const std::string target = dir + name;
        kv_element* e = nullptr;
        ASSERT_EQ(elem_new(&e, KV_PICTURE, 0, 0, 0, 1, static_cast<std::uint16_t>(target.size()),
                           &at, target.c_str(), session().attribs),
                  1);
        ASSERT_EQ(Kelvo_pick_clear(nullptr), 0);
        ASSERT_EQ(drawing_insert_element(session().drawing, e), 1);
    };
    // Drawing 1 becomes the small file that the pictures refer to.
    line(0, 0, 4, 0);
    ASSERT_EQ(Kelvo_drawing_save(dir.c_str(), "p.klv", 0, nullptr), 0);
    ASSERT_EQ(Kelvo_drawing_load("", "missing.klv", 3, nullptr), 2);
    picture("p.klv");
    // The second reference to the same file is what the cache count of 1 further down depends on.
    picture("p.klv");
    ASSERT_EQ(Kelvo_drawing_save(dir.c_str(), "twice.klv", 0, nullptr), 0);
    ASSERT_EQ(Kelvo_drawing_load("", "missing.klv", 4, nullptr), 2);
    // The copy exists while dangling.klv is built and saved, and is removed before the load, so
    // the missing picture is met at that load.
    std::filesystem::copy_file(dir + "p.klv", dir + "q.klv");
    picture("q.klv");
    ASSERT_EQ(Kelvo_drawing_save(dir.c_str(), "dangling.klv", 0, nullptr), 0);
    std::filesystem::remove(dir + "q.klv");
    // 19 is about the picture. A missing drawing file itself gives 2, as above.
    EXPECT_EQ(Kelvo_drawing_load(dir.c_str(), "dangling.klv", 4, nullptr), 19);

    for (const int32_t flags :
         {int32_t{KELVO_INIT_WINDOW}, int32_t{KELVO_INIT_WINDOW | KELVO_INIT_KEEP_CACHE}}) {
        SCOPED_TRACE(flags);
        // The files are written by now, so the session can be started afresh with the flags under
        // test.
        session_reset();
        engine_globals_reset();
        ASSERT_EQ(Kelvo_init(kConfig.c_str(), flags, nullptr), 0);
        ASSERT_EQ(Kelvo_drawing_load(dir.c_str(), "twice.klv", 1, nullptr), 0);
        // Two picture elements in the drawing, but one entry in the cache, because both name the
        // same file.
        EXPECT_EQ(elements(), 2);
        ASSERT_NE(engine_globals().symbol_cache, nullptr);
        EXPECT_EQ(list_length(engine_globals().symbol_cache->elements), 1u);
        // Even a load that finds no file renews the cache, which empties it unless it is kept.
        ASSERT_EQ(Kelvo_drawing_load("", "missing.klv", 2, nullptr), 2);
        // 1 with the flag that keeps the cache, since the entry for p.klv survives, and 0 without
        // it.
        const std::size_t kept = (flags & KELVO_INIT_KEEP_CACHE) != 0 ? 1 : 0;
        EXPECT_EQ(list_length(engine_globals().symbol_cache->elements), kept);
    }
}

// The pixels of a view of drawing 1 after a full redraw.
QImage drawn(wnd::Window* w) {
    // Always a full redraw first, so the picture shows the present state of the drawing and not
    // what was left on the window.
    EXPECT_EQ(Kelvo_view_draw(nullptr), 0);
    // A copy of its own, so that later drawing on the window does not alter it.
    return w->surface().copy();
}

// Zoom-pick with nothing picked answers 52 and still redraws the view.
TEST_F(ApiTest, ZoomPickRedrawsEvenWithNothingPicked) {
    line(10, 10, 90, 90);
    const QImage full = drawn(window);
    ASSERT_EQ(Kelvo_view_clear(nullptr), 0);
    // Makes sure that the clear really changed the pixels. Without this the final comparison would
    // prove nothing.
    ASSERT_NE(window->surface(), full);
    // The new line is still picked, so the selection is emptied to reach the 52.
    ASSERT_EQ(Kelvo_pick_clear(nullptr), 0);
    EXPECT_EQ(Kelvo_view_zoom_pick(nullptr), 52);
    // Equal pixels mean that the redraw took place and that the visible part did not move.
    EXPECT_EQ(window->surface(), full);
}

// Grid 1 shows the grid; 2 records it as not shown but leaves its element visible; 0 hides it
// from the next drawing on.
TEST_F(ApiTest, GridOnOffAndTwo) {
    ASSERT_EQ(Kelvo_drawing_set_grid(0, 0, 25, 25, nullptr), 0);
    ASSERT_EQ(Kelvo_drawing_set_grid_color(1, nullptr), 0);
    // The reference picture without a grid, taken before it is first switched on.
    const QImage none = drawn(window);
    // The order matters, since the rows share one view. Mode 2 follows a 0, so its visible grid is
    // its own doing and not left over from mode 1, and the last 0 shows that it can be hidden
    // again.
    const struct {
        int32_t on;
        int shown;
        bool pixels;
    } rows[] = {{1, 1, true}, {0, 0, false}, {2, 0, true}, {0, 0, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.on);
        EXPECT_EQ(Kelvo_view_grid(row.on, nullptr), 0);
        // The recorded setting and the pixels are checked apart, because they disagree for mode 2:
        // recorded as 0, yet visible.
        EXPECT_EQ(session().drawing->grid.shown, row.shown);
        EXPECT_EQ(drawn(window) != none, row.pixels);
    }
}

// Reset-colours reads "colors.txt" from KV_COL_PTH; a configuration with only KV_FNT_PTH reads
// it from there.
TEST(ApiView, ResetColorsReadsTheColourFolder) {
    velmar_test::TempDir folder;
    // The configuration gets the folders with a trailing slash, as do the load and save exports.
    const std::string col = (folder.path() / "col").string() + "/";
    const std::string fnt = (folder.path() / "fnt").string() + "/";
    std::filesystem::create_directories(col);
    std::filesystem::create_directories(fnt);
    // Both files define colour 16, one as red and one as blue, so the colour on screen tells which
    // file was read. The temporary stream closes at the end of the statement, so the file is
    // complete.
    std::ofstream(col + "colors.txt") << "16 rot 255 0 0\n";
    std::ofstream(fnt + "colors.txt") << "16 blau 0 0 255\n";
    const struct {
        const char* what;
        std::string config;
        QRgb colour;
    } rows[] = {
        {"both", "KV_COL_PTH " + col + "\nKV_FNT_PTH " + fnt + "\n", qRgb(255, 0, 0)},
        {"fonts only", "KV_FNT_PTH " + fnt + "\n", qRgb(0, 0, 255)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string config = (folder.path() / "config").string();
        // Rewritten for each row, before the start that reads it.
        std::ofstream(config) << row.config;
        session_reset();
        engine_globals_reset();
        ASSERT_EQ(Kelvo_init(config.c_str(), KELVO_INIT_WINDOW, nullptr), 0);
        wnd::Window* w = wnd::HeadlessWindow::create({40, 40});
        Kelvo_drawing_load("", "missing.klv", 1, nullptr);
        ASSERT_EQ(Kelvo_view_form(handle(w), nullptr), 0);
        ASSERT_EQ(Kelvo_view_assign(handle(w), nullptr), 0);
        ASSERT_EQ(Kelvo_view_adapt(nullptr), 0);
        // Makes colour 16 the background, so its value can be read from any empty spot of the
        // window.
        ASSERT_EQ(Kelvo_drawing_set_bg(16, nullptr), 0);
        EXPECT_EQ(Kelvo_view_reset_colors(0, nullptr), 0);
        // The mask drops the alpha byte and compares red, green and blue alone.
        EXPECT_EQ(drawn(w).pixel(2, 2) & 0xffffffu, row.colour & 0xffffffu);
        session_reset();
        engine_globals_reset();
    }
}

} // namespace

namespace {

// set-bg redraws only with init flags exactly 1.
TEST(ApiDrawing, SetBackgroundRedrawsOnlyWithFlagsOne) {
    // The second value adds the blink flag, so the flags are no longer exactly KELVO_INIT_WINDOW.
    for (const int32_t flags :
         {int32_t{KELVO_INIT_WINDOW}, int32_t{KELVO_INIT_WINDOW | KELVO_INIT_BLINK}}) {
        SCOPED_TRACE(flags);
        session_reset();
        engine_globals_reset();
        ASSERT_EQ(Kelvo_init(kConfig.c_str(), flags, nullptr), 0);
        wnd::Window* w = wnd::HeadlessWindow::create({40, 40});
        Kelvo_drawing_load("", "missing.klv", 1, nullptr);
        Kelvo_view_form(handle(w), nullptr);
        Kelvo_view_assign(handle(w), nullptr);
        Kelvo_view_adapt(nullptr);
        // Brings the old background onto the window before the reference pixel is read.
        Kelvo_view_draw(nullptr);
        // The drawing is empty, so this pixel shows the background.
        const QRgb before = w->surface().pixel(2, 2);
        EXPECT_EQ(Kelvo_drawing_set_bg(4, nullptr), 0);
        // Read without a redraw in between, so a different pixel can only come from set-bg itself.
        const bool redrawn = w->surface().pixel(2, 2) != before;
        EXPECT_EQ(redrawn, flags == KELVO_INIT_WINDOW);
        int32_t bg = 0;
        EXPECT_EQ(Kelvo_drawing_get_bg(&bg, nullptr), 0);
        // The new colour is stored in both cases. The flags decide just whether the window shows
        // it at once.
        EXPECT_EQ(bg, 4);
        // There is no fixture here, so each round cleans up for the next one and the last for the
        // tests that follow.
        session_reset();
        engine_globals_reset();
    }
}

} // namespace
