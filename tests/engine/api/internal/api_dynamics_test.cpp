// The dynamics exports in process on the real kinds: blinking through the blink list, records
// added, read and removed, process values moving and turning lines on a headless view, a growing
// trend diagram's answers, the argument checks and the trace lines.
#include "../../types/diagram_support.h"
#include "engine/api/session.h"
#include "engine/core/drawing.h"
#include "engine/core/elem_ops.h"
#include "engine/core/element.h"
#include "engine/core/engine_globals.h"
#include "engine/core/error_report.h"
#include "engine/core/list.h"
#include "engine/view/pick_dyna.h"
#include "engine/view/pick_internal.h"
#include "headless_session.h"
#include "kelvo.h"
#include "platform/window/window.h"
#include "trace_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace kelvo;
namespace wnd = platform::wnd;

using api_test::kConfig;
using api_test::kNaN;

using api_trace::g_lines;

// A started session (window mode, plus the flags given) with drawing 1 (bounds 0..100) shown on
// a 100 x 100 headless window's view.
class DynaApiTest : public api_test::HeadlessSessionTest {
protected:
    // A new line, picked alone.
    static void line(double x1, double y1, double x2, double y2) {
        const kelvo_point p[2] = {{x1, y1}, {x2, y2}};
        ASSERT_EQ(Kelvo_pick_clear(nullptr), 0);
        ASSERT_EQ(Kelvo_element_new(KELVO_LINE, 2, p, 0, nullptr, nullptr, nullptr), 0);
        int32_t n = 0;
        ASSERT_EQ(Kelvo_pick_get_count(&n, nullptr), 0);
        ASSERT_EQ(n, 1);
    }
    static kv_element* picked() { return pick_first_element(session().drawing); }
    // Whether the window shows ink at the world point (its pixel differs from a corner's).
    bool ink(double x, double y) const {
        kelvo_device_point d{};
        EXPECT_EQ(Kelvo_world_to_view(x, y, &d, nullptr), 0);
        return window->surface().pixel(d.x, d.y) != window->surface().pixel(1, 1);
    }
    static void trace_on() {
        Kelvo_warn_level_set(1 | 4, nullptr);
        debug_window_hook_set(&api_trace::g_recorder);
        int s = 0;
        debug_window_init(nullptr, nullptr, "t", s);
        g_lines.clear();
    }
};

// Blink range 0..100 at rate 1, and the move by 100 units along x at 100 %.
const kelvo_point kBlink[2] = {{0, 100}, {1, 0}};
const kelvo_point kMove[3] = {{0, 0}, {100, 0}, {0, 0}};

TEST_F(DynaApiTest, BlinkFlagPutsTheKindIntoTheBlinkListAndBlinkAlternates) {
    start(KELVO_INIT_BLINK);
    line(10, 50, 90, 50);
    EXPECT_EQ(Kelvo_view_draw(nullptr), 0);
    ASSERT_EQ(Kelvo_pick_dyna_add(3, 1, kBlink, nullptr), 0);
    EXPECT_TRUE(list_contains(session().drawing->blink_list, pick_value_of(picked())));
    const double value = 50;
    ASSERT_EQ(Kelvo_pick_dyna_set_val(&value, 0, nullptr), 0);
    std::vector<bool> shown;
    for (int k = 0; k < 4; ++k) {
        int32_t s = -1;
        EXPECT_EQ(Kelvo_dyna_blink(&s), 0);
        EXPECT_EQ(s, 0);
        shown.push_back(ink(50, 50));
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false}));
    // Removing the kind takes the element off the list: blinking stops.
    EXPECT_EQ(Kelvo_pick_dyna_remove(3, nullptr), 0);
    EXPECT_EQ(session().drawing->blink_list, nullptr);
    EXPECT_EQ(Kelvo_dyna_blink_init(nullptr), 16);
}

TEST_F(DynaApiTest, WithoutTheBlinkFlagBlinkInitCollects) {
    line(10, 50, 90, 50);
    EXPECT_EQ(Kelvo_dyna_blink_init(nullptr), 16); // nothing blinks
    ASSERT_EQ(Kelvo_pick_dyna_add(3, 1, kBlink, nullptr), 0);
    EXPECT_EQ(session().drawing->blink_list, nullptr);
    int32_t s = -1;
    EXPECT_EQ(Kelvo_dyna_blink_init(&s), 0);
    EXPECT_EQ(s, 0);
    EXPECT_TRUE(list_contains(session().drawing->blink_list, pick_value_of(picked())));
    // Delete takes every record and the blink list's entry.
    EXPECT_EQ(Kelvo_pick_dyna_delete(nullptr), 0);
    EXPECT_EQ(session().drawing->blink_list, nullptr);
    EXPECT_EQ(elem_dyna_of(picked()), nullptr);
}

TEST_F(DynaApiTest, RemovingTheLastKindRemovesTheContainer) {
    line(10, 50, 30, 50);
    const kelvo_point visible[1] = {{0, 100}};
    ASSERT_EQ(Kelvo_pick_dyna_add(2, 1, kMove, nullptr), 0);
    ASSERT_EQ(Kelvo_pick_dyna_add(6, 1, visible, nullptr), 0);
    EXPECT_EQ(Kelvo_pick_dyna_remove(2, nullptr), 0);
    kelvo_point out[6] = {};
    int32_t n = 6;
    EXPECT_EQ(Kelvo_pick_dyna_inquire(2, &n, out, nullptr), 16);
    n = 6;
    EXPECT_EQ(Kelvo_pick_dyna_inquire(6, &n, out, nullptr), 0);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(out[0].y, 100.001); // the upper bound takes in the value 100
    EXPECT_NE(picked()->flags & KV_FLAG_HAS_DYNA, 0);
    EXPECT_EQ(Kelvo_pick_dyna_remove(6, nullptr), 0);
    EXPECT_EQ(elem_dyna_of(picked()), nullptr);
    EXPECT_EQ(picked()->flags & KV_FLAG_HAS_DYNA, 0);
    n = 6;
    EXPECT_EQ(Kelvo_pick_dyna_inquire(6, &n, out, nullptr), 16);
    double value = -1;
    EXPECT_EQ(Kelvo_pick_dyna_inquire_value(&value, nullptr), 16);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(Kelvo_pick_dyna_remove(6, nullptr), 16);
}

// Kinds outside 0..11 and records the kind cannot make are refused (16); the drawing counts as
// modified all the same.
TEST_F(DynaApiTest, RefusedAddsAnswer16AndMarkModified) {
    line(10, 50, 30, 50);
    const kelvo_point still[3] = {{0, 0}, {0, 0}, {0, 0}}; // a move by nothing
    const struct {
        int32_t kind;
        int32_t count;
        const kelvo_point* parameters;
    } rows[] = {{12, 1, kMove}, {-1, 1, kMove}, {2, 1, still}, {3, 256, kBlink}, {2, 0, nullptr}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        session().drawing->unchanged = 1;
        int32_t s = -1;
        EXPECT_EQ(Kelvo_pick_dyna_add(row.kind, row.count, row.parameters, &s), 16);
        EXPECT_EQ(s, 16);
        EXPECT_EQ(session().drawing->unchanged, 0);
        EXPECT_EQ(elem_dyna_of(picked()), nullptr);
    }
    // The append kind needs no parameters.
    EXPECT_EQ(Kelvo_pick_dyna_add(7, 0, nullptr, nullptr), 0);
}

TEST_F(DynaApiTest, UpdateMovesAndTurnsAndSetValPaintsOnlyAtTheNextDraw) {
    line(10, 20, 30, 20);
    ASSERT_EQ(Kelvo_pick_dyna_add(2, 1, kMove, nullptr), 0);
    EXPECT_EQ(Kelvo_view_draw(nullptr), 0);
    EXPECT_TRUE(ink(20, 20));
    double value = 40;
    EXPECT_EQ(Kelvo_pick_dyna_update(&value, 0, nullptr), 0);
    EXPECT_FALSE(ink(20, 20));
    EXPECT_TRUE(ink(60, 20));
    double back = 0;
    EXPECT_EQ(Kelvo_pick_dyna_inquire_value(&back, nullptr), 0);
    EXPECT_EQ(back, 40.0);
    // Set-val stores the value and re-projects; the window keeps the old picture until drawn.
    value = 10;
    EXPECT_EQ(Kelvo_pick_dyna_set_val(&value, 0, nullptr), 0);
    EXPECT_TRUE(ink(60, 20));
    EXPECT_FALSE(ink(25, 20));
    EXPECT_EQ(Kelvo_view_clear(nullptr), 0);
    EXPECT_EQ(Kelvo_view_draw(nullptr), 0);
    EXPECT_FALSE(ink(60, 20));
    EXPECT_TRUE(ink(25, 20));

    // A quarter turn counter-clockwise about (50, 50) from 0 % to 100 %.
    line(50, 50, 90, 50);
    const kelvo_point turn[3] = {{50, 50}, {0, std::acos(0.0)}, {0, 1}};
    ASSERT_EQ(Kelvo_pick_dyna_add(0, 1, turn, nullptr), 0);
    EXPECT_EQ(Kelvo_view_draw(nullptr), 0);
    EXPECT_TRUE(ink(80, 50));
    value = 100;
    EXPECT_EQ(Kelvo_pick_dyna_update(&value, 0, nullptr), 0);
    EXPECT_FALSE(ink(80, 50));
    EXPECT_TRUE(ink(50, 80));
}

// The two-value move takes one value from the host and keeps its second; inquire-value hands
// back the first. Parameters come out only into enough room.
TEST_F(DynaApiTest, TwoValueMoveKeepsItsSecondAndInquireNeedsRoom) {
    line(0, 0, 1, 0);
    const kelvo_point xy[4] = {{0, 0}, {10, 0}, {0, 10}, {0, 0}};
    ASSERT_EQ(Kelvo_pick_dyna_add(9, 1, xy, nullptr), 0);
    double pair[2] = {7, 9};
    ASSERT_EQ(pick_dyna_set_value(session().drawing, pair, 2, 0), 0);
    const double one = 3; // a single double: nothing past it is read
    EXPECT_EQ(Kelvo_pick_dyna_update(&one, 0, nullptr), 0);
    double both[2] = {};
    ASSERT_EQ(pick_dyna_inquire_value(session().drawing, both), 0);
    EXPECT_EQ(both[0], 3.0);
    EXPECT_EQ(both[1], 9.0);
    double first[2] = {-1, -1};
    EXPECT_EQ(Kelvo_pick_dyna_inquire_value(first, nullptr), 0);
    EXPECT_EQ(first[0], 3.0);
    EXPECT_EQ(first[1], -1.0); // one double written

    kelvo_point out[9];
    for (kelvo_point& p : out)
        p = {-5, -5};
    int32_t n = 3;
    int32_t s = -1;
    EXPECT_EQ(Kelvo_pick_dyna_inquire(9, &n, out, &s), 90);
    EXPECT_EQ(s, 90);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(out[0].x, -5.0); // nothing copied
    // The room the header promises for the count suffices.
    n = std::max(2 * n + 1, 6);
    EXPECT_EQ(Kelvo_pick_dyna_inquire(9, &n, out, nullptr), 0);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(out[1].x, 10.0);
    EXPECT_EQ(out[2].y, 10.0);
    // Kind 3 with two ranges: the promised room holds them.
    const kelvo_point ranges[4] = {{0, 10}, {2, 0}, {20, 30}, {3, 0}};
    ASSERT_EQ(Kelvo_pick_dyna_add(3, 2, ranges, nullptr), 0);
    n = 2 * 2 + 1;
    EXPECT_EQ(Kelvo_pick_dyna_inquire(3, &n, out, nullptr), 0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(out[2].x, 20.0);
}

// A growing trend diagram fed through update: full (23), scrolled (24), and any other failure of
// its drawing step (77).
class GrowingDynaTest : public DynaApiTest {
protected:
    // A one-plane trend of the capacity, fed through the append kind, picked alone.
    void trend(int capacity, int dirs) {
        ASSERT_EQ(Kelvo_pick_clear(nullptr), 0);
        *session().attribs = diagram_test::entry_record(1, 0, 1);
        const diagram_test::parameters p =
            diagram_test::trend_block({10, 10, 90, 90}, 1, capacity, dirs);
        ASSERT_EQ(Kelvo_element_new(KELVO_DIAGRAM, 1, p.data(), 0, nullptr, nullptr, nullptr), 0);
        ASSERT_EQ(elem_diagram_update_data(picked(), session().view, 0, 0, nullptr, nullptr), 0);
        ASSERT_EQ(Kelvo_pick_dyna_add(7, 0, nullptr, nullptr), 0);
        ASSERT_EQ(Kelvo_view_draw(nullptr), 0);
    }
    static int32_t feed(double value, bool paint = true) {
        int32_t s = -1;
        const int32_t answer =
            paint ? Kelvo_pick_dyna_update(&value, 0, &s) : Kelvo_pick_dyna_set_val(&value, 0, &s);
        EXPECT_EQ(answer, s);
        return answer;
    }
};

TEST_F(GrowingDynaTest, FullScrolledAndFailedAppends) {
    trend(3, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(feed(40), 0);
    EXPECT_EQ(feed(40), 23);
    EXPECT_EQ(feed(40, false), 23);

    trend(2, 1);
    EXPECT_EQ(feed(20), 0);
    EXPECT_FALSE(ink(30, 20));
    EXPECT_EQ(feed(20), 0);
    EXPECT_TRUE(ink(30, 20)); // the new segment painted
    EXPECT_EQ(feed(20), 24);
    EXPECT_EQ(feed(20, false), 24);

    // A diagram whose drawing step answers something else.
    trend(3, 0);
    static kv_prim_column failing = *kv_builtin_op_tables.prim[KV_DIAGRAM];
    failing.prim_draw_append = [](void*, void*, kv_view*, const kv_point&, int, int) { return 1; };
    kv_op_tables tables = kv_builtin_op_tables;
    tables.prim[KV_DIAGRAM] = &failing;
    const kv_op_tables* before = op_tables_replace_for_test(&tables);
    EXPECT_EQ(feed(40), 77);
    EXPECT_EQ(feed(40, false), 77);
    op_tables_replace_for_test(before);
}

// ---- Arguments and trace ----------------------------------------------------------------------

struct Row {
    const char* name;
    std::function<int32_t(int32_t*)> call; // succeeds on a picked element with a move record
    int32_t bad;                           // the status of the bad call
    std::function<int32_t(int32_t*)> bad_call;
};

TEST_F(DynaApiTest, ArgumentTable) {
    static const double value = 5;
    static const double nan = kNaN;
    static kelvo_point room[8];
    static int32_t n = 0;
    static double out = 0;
    const std::vector<Row> rows = {
        {"add", [](int32_t* s) { return Kelvo_pick_dyna_add(2, 1, kMove, s); }, 10,
         [](int32_t* s) { return Kelvo_pick_dyna_add(2, -1, kMove, s); }},
        {"add_null", [](int32_t* s) { return Kelvo_pick_dyna_add(2, 1, kMove, s); }, 10,
         [](int32_t* s) { return Kelvo_pick_dyna_add(2, 1, nullptr, s); }},
        {"inquire",
         [](int32_t* s) {
             n = 8;
             return Kelvo_pick_dyna_inquire(2, &n, room, s);
         },
         10, [](int32_t* s) { return Kelvo_pick_dyna_inquire(2, nullptr, room, s); }},
        {"inquire_room",
         [](int32_t* s) {
             n = 8;
             return Kelvo_pick_dyna_inquire(2, &n, room, s);
         },
         10,
         [](int32_t* s) {
             n = -1;
             return Kelvo_pick_dyna_inquire(2, &n, room, s);
         }},
        {"inquire_array",
         [](int32_t* s) {
             n = 8;
             return Kelvo_pick_dyna_inquire(2, &n, room, s);
         },
         10,
         [](int32_t* s) {
             n = 8;
             return Kelvo_pick_dyna_inquire(2, &n, nullptr, s);
         }},
        {"inquire_value", [](int32_t* s) { return Kelvo_pick_dyna_inquire_value(&out, s); }, 10,
         [](int32_t* s) { return Kelvo_pick_dyna_inquire_value(nullptr, s); }},
        {"update", [](int32_t* s) { return Kelvo_pick_dyna_update(&value, 0, s); }, 10,
         [](int32_t* s) { return Kelvo_pick_dyna_update(&nan, 0, s); }},
        {"update_null", [](int32_t* s) { return Kelvo_pick_dyna_update(&value, 0, s); }, 10,
         [](int32_t* s) { return Kelvo_pick_dyna_update(nullptr, 0, s); }},
        {"set_val", [](int32_t* s) { return Kelvo_pick_dyna_set_val(&value, 0, s); }, 10,
         [](int32_t* s) { return Kelvo_pick_dyna_set_val(&nan, 0, s); }},
        {"set_val_null", [](int32_t* s) { return Kelvo_pick_dyna_set_val(&value, 0, s); }, 10,
         [](int32_t* s) { return Kelvo_pick_dyna_set_val(nullptr, 0, s); }},
        {"remove", [](int32_t* s) { return Kelvo_pick_dyna_remove(2, s); }, 0, nullptr},
        {"delete", [](int32_t* s) { return Kelvo_pick_dyna_delete(s); }, 0, nullptr},
        {"blink", [](int32_t* s) { return Kelvo_dyna_blink(s); }, 0, nullptr},
        {"blink_init", [](int32_t* s) { return Kelvo_dyna_blink_init(s); }, 16, nullptr},
    };
    line(10, 20, 30, 20);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int32_t good = row.bad_call ? 0 : row.bad;
        ASSERT_EQ(Kelvo_pick_dyna_add(2, 1, kMove, nullptr), 0);
        int32_t s = -1;
        EXPECT_EQ(row.call(&s), good);
        EXPECT_EQ(s, good);
        ASSERT_EQ(Kelvo_pick_dyna_add(2, 1, kMove, nullptr), 0);
        EXPECT_EQ(row.call(nullptr), good); // a null status word
        if (row.bad_call) {
            ASSERT_EQ(Kelvo_pick_dyna_add(2, 1, kMove, nullptr), 0);
            s = -1;
            EXPECT_EQ(row.bad_call(&s), row.bad);
            EXPECT_EQ(s, row.bad);
        }
    }
    // Nothing picked: 52, but the blink steps act on the drawing.
    ASSERT_EQ(Kelvo_pick_clear(nullptr), 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int32_t s = -1;
        const int32_t expected = std::string(row.name).starts_with("blink") ? row.bad : 52;
        EXPECT_EQ(row.call(&s), expected);
        EXPECT_EQ(s, expected);
    }
    // Without a current drawing 1; before the start as well.
    ASSERT_EQ(Kelvo_drawing_unload(nullptr), 0);
    for (int started = 1; started >= 0; --started) {
        if (started == 0)
            session_reset();
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            int32_t s = -1;
            EXPECT_EQ(row.call(&s), 1);
            EXPECT_EQ(s, 1);
        }
    }
}

TEST_F(DynaApiTest, TraceLinesByteForByte) {
    line(10, 20, 30, 20);
    trace_on();
    const kelvo_point xy[4] = {{1.5, 2}, {10, 0}, {0, 10}, {0, 0}};
    kelvo_point out[6] = {};
    int32_t n = 6;
    int32_t small = 2;
    double value = 25;
    Kelvo_pick_dyna_add(9, 1, xy, nullptr);
    Kelvo_pick_dyna_add(12, 0, nullptr, nullptr);
    Kelvo_pick_dyna_inquire(9, &n, out, nullptr);
    Kelvo_pick_dyna_inquire(9, &small, out, nullptr);
    Kelvo_pick_dyna_inquire(9, nullptr, out, nullptr);
    Kelvo_pick_dyna_update(&value, 3, nullptr);
    Kelvo_pick_dyna_update(nullptr, 0, nullptr);
    Kelvo_pick_dyna_set_val(&value, 0, nullptr);
    Kelvo_pick_dyna_inquire_value(&value, nullptr);
    Kelvo_pick_dyna_remove(9, nullptr);
    Kelvo_pick_dyna_delete(nullptr);
    Kelvo_dyna_blink(nullptr);
    Kelvo_dyna_blink_init(nullptr);
    const std::vector<std::string> expected = {
        "_pick_dyna_add(9,1,(1.500000,2.000000),0)\n",
        "_pick_dyna_add(12,0,(0.000000,0.000000),16)\n",
        "_pick_dyna_inquire(9,4,(1.500000,2.000000),0)\n",
        "_pick_dyna_inquire(9,4,(0.000000,0.000000),90)\n",
        "_pick_dyna_inquire(9,0,(0.000000,0.000000),10)\n",
        "_pick_dyna_update(25.000000,3,0)\n",
        "_pick_dyna_update(0.000000,0,10)\n",
        "_pick_dyna_set_val(25.000000,0,0)\n",
        "_pick_dyna_inquire_value(25.000000,0)\n",
        "_pick_dyna_remove(9,0)\n",
        "_pick_dyna_delete(0)\n",
        "_dyna_blink(0)\n",
        "_dyna_blink_init(16)\n",
    };
    EXPECT_EQ(g_lines, expected);
}

} // namespace
