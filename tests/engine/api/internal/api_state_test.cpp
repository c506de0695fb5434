// The input-state exports in process: which state they reach, their statuses before, during and
// after a state's life, the trace lines, and a rubber line driven through the event exports on a
// headless window.
#include "engine/api/session.h"
#include "engine/core/element.h"
#include "engine/core/engine_globals.h"
#include "engine/core/error_report.h"
#include "engine/core/list.h"
#include "engine/view/state.h"
#include "kelvo.h"
#include "platform/window/window.h"
#include "trace_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace kelvo;
namespace wnd = platform::wnd;

// Handed to Kelvo_init in SetUp, where the start has to answer 0. The folder comes from the
// VELMAR_FIXTURES macro, so the macro must expand to a string without a trailing slash.
const std::string kConfig = std::string(VELMAR_FIXTURES) + "/api/config";

using api_trace::g_lines;

// What the callbacks saw, behind the user value: the reasons, and when the figure was finished,
// its points and the event that finished it, read through the exports inside the callback.
struct Seen {
    // One entry per callback, in call order. An entry of -1 marks a call whose two outer arguments
    // were not both zero.
    std::vector<int> reasons;
    // Stays -1 until reason 1 arrives, so a figure that was not finished cannot pass for one with
    // no points.
    int32_t points = -1;
    // Copied out during the callback, so the later checks do not depend on what the state does
    // with its array afterwards.
    std::vector<kelvo_point> world;
    uint32_t message = 0;
};
// The callback's arguments carry no reason, so the template argument supplies it: each instance is
// a separate function that knows its own number.
template <int R>
int note(std::uintptr_t zero, std::uintptr_t user, std::uintptr_t reserved) {
    // The user value is the address of a Seen turned into an integer, so that object has to be
    // alive whenever an event export can call back.
    auto* seen = reinterpret_cast<Seen*>(user);
    // A wrong outer argument is recorded instead of asserted here. The comparison of the reasons
    // in the test then fails and shows at which call it happened.
    seen->reasons.push_back(zero == 0 && reserved == 0 ? R : -1);
    // Reason 1 is the moment the figure is finished. Querying the state here also shows that the
    // exports can be used from inside a callback.
    if (R == 1) {
        kelvo_point* data = nullptr;
        Kelvo_state_data_get(nullptr, &seen->points, &data, nullptr);
        // A refused query leaves data null and the loop copies nothing, so the test fails on its
        // point count and not on a null read.
        for (int i = 0; data != nullptr && i < seen->points; ++i)
            seen->world.push_back(data[i]);
        kelvo_state_event last{};
        // The event is read while the callback runs, so message tells which event finished the
        // figure.
        Kelvo_state_event_get(&last, nullptr);
        seen->message = last.message;
    }
    return 0;
}
// Entry i is note<i>, so the position in the table is the reason that gets recorded. Reordering
// the entries would change the meaning of the numbers in Seen::reasons.
constexpr kelvo_state_callback kNoted[9] = {&note<0>, &note<1>, &note<2>, &note<3>, &note<4>,
                                            &note<5>, &note<6>, &note<7>, &note<8>};

// A started session whose drawing 1 (bounds 0..200 by 0..100) shows on a 200 x 100 headless
// window's view, with an input state made through the export.
class StateApiTest : public ::testing::Test {
protected:
    // Clears whatever an earlier test in this process left behind, then builds up session, window,
    // drawing, view and state in that order, since each step uses the one before.
    void SetUp() override {
        session_reset();
        engine_globals_reset();
        // A fatal failure here makes GoogleTest skip the test body, while TearDown still runs and
        // cleans up.
        ASSERT_EQ(Kelvo_init(kConfig.c_str(), KELVO_INIT_WINDOW, nullptr), 0);
        window = wnd::HeadlessWindow::create({200, 100});
        // Status 2 reports the missing file, yet drawing 1 now exists, is empty and is current.
        // This is the short way to an empty drawing.
        EXPECT_EQ(Kelvo_drawing_load("", "missing.klv", 1, nullptr), 2);
        // Still on the root view: no window view to hold a state.
        EXPECT_EQ(Kelvo_state_create(nullptr, world.data(), kMaximum, nullptr), 106);
        // Form makes the view for the window and assign binds the current drawing to it. Assign
        // needs the view to be there already.
        EXPECT_EQ(Kelvo_view_form(win(), nullptr), 0);
        EXPECT_EQ(Kelvo_view_assign(win(), nullptr), 0);
        EXPECT_EQ(Kelvo_view_adapt(nullptr), 0);
        // 200 by 100 units have the same 2:1 shape as the 200 x 100 window.
        EXPECT_EQ(Kelvo_drawing_set_bounds(0, 0, 200, 100, nullptr), 0);
        // The same arguments were refused with 106 a few lines up. The difference is the window
        // view that now exists.
        ASSERT_EQ(Kelvo_state_create(nullptr, world.data(), kMaximum, nullptr), 0);
    }
    // Runs after failed tests too. Removing the hook keeps the recorder of the trace test from
    // collecting lines in later tests.
    void TearDown() override {
        session_reset();
        debug_window_hook_set(nullptr);
        engine_globals_reset();
    }
    // The public handle is the window's address under another type, so no lookup is involved.
    kelvo_window win() const { return reinterpret_cast<kelvo_window>(window); }
    // Builds an event at a device position given twice: packed into one 32-bit value, with x in
    // the low and y in the high half, and as plain numbers. For (120, 70) the packed value is 70 *
    // 65536 + 120 = 4587640.
    kelvo_state_event event(std::uint32_t message, int x, int y) const {
        // Going through 16 bits first keeps a negative x out of the upper half. An x of -1 becomes
        // 0xFFFF and leaves the bits of y alone.
        const auto packed = static_cast<std::uint32_t>(static_cast<std::uint16_t>(x)) |
                            static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16;
        return {win(), message, 0, static_cast<std::int32_t>(packed), 0, x, y};
    }

    // The number of points announced to create. It also appears as the 8 in the expected trace
    // lines, so both must change together.
    static constexpr int kMaximum = 8;
    // The state works directly in this array, so it must not be resized while a state exists. As a
    // fixture member it is destroyed after TearDown and so outlives the session. It has one point
    // more than is announced.
    std::vector<kelvo_point> world = std::vector<kelvo_point>(kMaximum + 1);
    wnd::Window* window = nullptr;
};

// The call takes the status address, so a test can compare the returned status with the written
// one. The name labels a failing row.
struct StateRow {
    const char* name;
    std::function<int32_t(int32_t*)> call;
};

// Every export but create, each with arguments that succeed while a state exists.
std::vector<StateRow> every_export() {
    // Static because the rows are called after this function has returned. It also lets the
    // lambdas use the event without capturing it.
    static const kelvo_state_event plain{};
    return {
        {"destroy", [](int32_t* s) { return Kelvo_state_destroy(s); }},
        {"init", [](int32_t* s) { return Kelvo_state_init(0, 0, nullptr, 0, s); }},
        {"btn_down", [](int32_t* s) { return Kelvo_state_btn_down(&plain, s); }},
        {"btn_up", [](int32_t* s) { return Kelvo_state_btn_up(&plain, s); }},
        {"motion", [](int32_t* s) { return Kelvo_state_motion(&plain, s); }},
        {"key_down", [](int32_t* s) { return Kelvo_state_key_down(&plain, s); }},
        {"key_up", [](int32_t* s) { return Kelvo_state_key_up(&plain, s); }},
        {"enter", [](int32_t* s) { return Kelvo_state_enter(&plain, s); }},
        {"leave", [](int32_t* s) { return Kelvo_state_leave(&plain, s); }},
        {"expose", [](int32_t* s) { return Kelvo_state_expose(&plain, s); }},
        {"configure", [](int32_t* s) { return Kelvo_state_configure(nullptr, s); }},
        {"next", [](int32_t* s) { return Kelvo_state_next(&plain, s); }},
        {"end", [](int32_t* s) { return Kelvo_state_end(nullptr, s); }},
        {"exit", [](int32_t* s) { return Kelvo_state_exit(nullptr, s); }},
        {"draw", [](int32_t* s) { return Kelvo_state_draw(s); }},
        {"undraw", [](int32_t* s) { return Kelvo_state_undraw(s); }},
        {"data_get", [](int32_t* s) { return Kelvo_state_data_get(nullptr, nullptr, nullptr, s); }},
        {"key_get", [](int32_t* s) { return Kelvo_state_key_get(nullptr, nullptr, s); }},
        {"key_return_set", [](int32_t* s) { return Kelvo_state_key_return_set(0, 0, s); }},
        {"coor_get", [](int32_t* s) { return Kelvo_state_coor_get(nullptr, s); }},
        {"last_coor_get", [](int32_t* s) { return Kelvo_state_last_coor_get(nullptr, s); }},
        {"reference_set", [](int32_t* s) { return Kelvo_state_reference_set(1, 2, s); }},
        {"coor_mode_get", [](int32_t* s) { return Kelvo_state_coor_mode_get(nullptr, s); }},
        {"coor_mode_set", [](int32_t* s) { return Kelvo_state_coor_mode_set(0, s); }},
        {"type_get", [](int32_t* s) { return Kelvo_state_type_get(nullptr, s); }},
        {"flag_get", [](int32_t* s) { return Kelvo_state_flag_get(51, nullptr, s); }},
        {"flag_set", [](int32_t* s) { return Kelvo_state_flag_set(51, 0, s); }},
        {"cursor_get", [](int32_t* s) { return Kelvo_state_cursor_get(nullptr, s); }},
        {"cursor_set", [](int32_t* s) { return Kelvo_state_cursor_set(1, s); }},
        {"angle_set", [](int32_t* s) { return Kelvo_state_angle_set(45, s); }},
        {"sizer_set_box", [](int32_t* s) { return Kelvo_state_sizer_set_box(5, 5, 0, 0, s); }},
        {"confine_set_box",
         [](int32_t* s) { return Kelvo_state_confine_set_box(0, 0, 10, 10, s); }},
        {"inquire_element",
         [](int32_t* s) {
             return Kelvo_state_inquire_element(nullptr, nullptr, nullptr, nullptr, nullptr,
                                                nullptr, nullptr, nullptr, s);
         }},
        {"event_get", [](int32_t* s) { return Kelvo_state_event_get(nullptr, s); }},
        {"pick_copy", [](int32_t* s) { return Kelvo_state_pick_copy(1, s); }},
        {"clean_up", [](int32_t* s) { return Kelvo_state_clean_up(s); }},
    };
}

// Works on the state from SetUp first, then destroys it and runs the whole table against the
// missing state, then makes a new one and follows it through drawing changes.
TEST_F(StateApiTest, StatusesBeforeDuringAndAfterTheState) {
    // Guards the table against a lost row. An added export needs a row there and a new number
    // here.
    EXPECT_EQ(every_export().size(), 36u);
    ASSERT_NE(session().state, nullptr);
    // A second state for the view is refused; the first stays.
    kv_state* first = session().state;
    // A second, equally large array, so that the refusal with 5 comes from the state already there
    // and not from the arguments.
    std::vector<kelvo_point> other(kMaximum + 1);
    EXPECT_EQ(Kelvo_state_create(nullptr, other.data(), kMaximum, nullptr), 5);
    EXPECT_EQ(session().state, first);

    // Like StateRow, with the status that the row's bad argument must give.
    struct Bad {
        const char* name;
        std::function<int32_t(int32_t*)> call;
        int32_t status;
    };
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Bad> bad = {
        {"init kind 16", [](int32_t* s) { return Kelvo_state_init(16, 0, nullptr, 0, s); }, 12},
        {"init kind -1", [](int32_t* s) { return Kelvo_state_init(-1, 0, nullptr, 0, s); }, 12},
        {"flag_set ctrl", [](int32_t* s) { return Kelvo_state_flag_set(3, 1, s); }, 200},
        {"flag_get unknown", [](int32_t* s) { return Kelvo_state_flag_get(99, nullptr, s); }, 12},
        {"cursor_set 18", [](int32_t* s) { return Kelvo_state_cursor_set(18, s); }, 12},
        {"angle_set 0", [](int32_t* s) { return Kelvo_state_angle_set(0, s); }, 10},
        {"btn_down null", [](int32_t* s) { return Kelvo_state_btn_down(nullptr, s); }, 203},
        {"motion null", [](int32_t* s) { return Kelvo_state_motion(nullptr, s); }, 203},
        {"reference NaN", [&](int32_t* s) { return Kelvo_state_reference_set(kNaN, 0, s); }, 10},
        {"sizer NaN", [&](int32_t* s) { return Kelvo_state_sizer_set_box(1, kNaN, 0, 0, s); }, 10},
        {"confine NaN", [&](int32_t* s) { return Kelvo_state_confine_set_box(0, 0, 1, kNaN, s); },
         10},
        {"event_get before an event",
         [](int32_t* s) {
             // Relies on no event having reached the state yet. The null events in the rows above
             // are refused with 203 and so do not count as one.
             kelvo_state_event e{};
             return Kelvo_state_event_get(&e, s);
         },
         46},
        {"inquire_element without a search",
         [](int32_t* s) {
             int32_t type = 0;
             return Kelvo_state_inquire_element(&type, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                nullptr, nullptr, s);
         },
         46},
        {"pick_copy unknown drawing", [](int32_t* s) { return Kelvo_state_pick_copy(7, s); }, 1},
    };
    for (const Bad& row : bad) {
        // -7 is none of the expected statuses, so a call that returns its status but forgets to
        // write it is noticed.
        int32_t s = -7;
        EXPECT_EQ(row.call(&s), row.status) << row.name;
        EXPECT_EQ(s, row.status) << row.name;
    }

    // The angle raster: |angle| modulo 360, 360 leaves no raster.
    for (const auto& [angle, step] : {std::pair{450, 90}, {-30, 30}, {360, 0}}) {
        // 450 becomes 450 - 360 = 90 and -30 becomes 30. 360 is accepted and leaves 0, although an
        // angle of 0 was refused with 10 in the table above.
        EXPECT_EQ(Kelvo_state_angle_set(angle, nullptr), 0) << angle;
        EXPECT_EQ(session().state->angle_step, step) << angle;
    }
    int32_t kind = -1;
    ASSERT_EQ(Kelvo_state_init(KELVO_LINE, 0, nullptr, 0, nullptr), 0);
    EXPECT_EQ(Kelvo_state_type_get(&kind, nullptr), 0);
    // The literal pins the value behind KELVO_LINE, which the rubber line test also passes as a
    // plain 2.
    EXPECT_EQ(kind, 2);
    uint32_t mode = 0;
    // Unknown mode bits are dropped, not refused: 0xFFFF comes back as 0x1FF, its lowest nine
    // bits.
    EXPECT_EQ(Kelvo_state_coor_mode_set(0xFFFFu, nullptr), 0);
    EXPECT_EQ(Kelvo_state_coor_mode_get(&mode, nullptr), 0);
    EXPECT_EQ(mode, 0x1FFu);

    // After destroy every export answers 98 and the view holds no state; a new one can be made.
    EXPECT_EQ(Kelvo_state_destroy(nullptr), 0);
    EXPECT_EQ(session().state, nullptr);
    // The table is built anew and includes destroy itself, so a second destroy answers 98 like the
    // rest.
    for (const StateRow& row : every_export()) {
        int32_t s = -7;
        EXPECT_EQ(row.call(&s), 98) << row.name;
        EXPECT_EQ(s, 98) << row.name;
    }
    // The array of the destroyed state is used again. Destroy gives it back to the caller.
    ASSERT_EQ(Kelvo_state_create(nullptr, world.data(), kMaximum, nullptr), 0);
    // The state survives a switch to another drawing and back, and goes with its view.
    ASSERT_EQ(Kelvo_drawing_load("", "other.klv", 2, nullptr), 2);
    // Drawing 2 was not assigned to a view, so no state can be reached while it is current.
    EXPECT_EQ(Kelvo_state_draw(nullptr), 98);
    ASSERT_EQ(Kelvo_drawing_select(1, nullptr), 0);
    EXPECT_EQ(Kelvo_state_draw(nullptr), 0);
    // Drawing 1 is the one drawing on this view, so unloading it frees the view and its state too.
    EXPECT_EQ(Kelvo_drawing_unload(nullptr), 0);
    EXPECT_EQ(Kelvo_state_draw(nullptr), 98);
}

TEST_F(StateApiTest, CreateChecksItsArray) {
    // Removes the state from SetUp, so the 10s below can come from the arguments and not from a
    // state already present.
    ASSERT_EQ(Kelvo_state_destroy(nullptr), 0);
    EXPECT_EQ(Kelvo_state_create(nullptr, nullptr, kMaximum, nullptr), 10);
    // Room for a single point is too little even with a usable array.
    EXPECT_EQ(Kelvo_state_create(nullptr, world.data(), 1, nullptr), 10);
    // A refused create must leave nothing half made behind. The draw below confirms this through
    // an export.
    EXPECT_EQ(session().state, nullptr);
    EXPECT_EQ(Kelvo_state_draw(nullptr), 98);
}

TEST_F(StateApiTest, OnlyCreateDestroyAndInitTrace) {
    ASSERT_EQ(Kelvo_state_destroy(nullptr), 0);
    // Bit 4 switches the trace on. With level 1 alone nothing would be recorded.
    Kelvo_warn_level_set(1 | 4, nullptr);
    debug_window_hook_set(&api_trace::g_recorder);
    int s = 0;
    debug_window_init(nullptr, nullptr, "t", s);
    // Cleared after the trace window is set up, so lines from switching on do not count.
    g_lines.clear();
    Kelvo_state_create(nullptr, world.data(), kMaximum, nullptr);
    // Repeated on purpose: a refused create leaves a line too, with status 5 at its end.
    Kelvo_state_create(nullptr, world.data(), kMaximum, nullptr);
    Kelvo_state_init(16, 3, nullptr, 0, nullptr);
    // This call is refused with 200 and the draw after it succeeds. Neither may add a line, so the
    // silence does not hinge on the status.
    Kelvo_state_flag_set(3, 1, nullptr);
    Kelvo_state_draw(nullptr);
    Kelvo_state_destroy(nullptr);
    Kelvo_state_destroy(nullptr);
    // The last field is the status. Addresses appear as fixed text such as "..." or "fun", which
    // lets the lines be compared exactly.
    const std::vector<std::string> expected = {
        "_state_create(...,8,0)\n", "_state_create(...,8,5)\n", "_state_init(16,3,fun,str,12)\n",
        "_state_destroy(...,0)\n",  "_state_destroy(...,98)\n",
    };
    EXPECT_EQ(g_lines, expected);
}

// A rubber line: down at one point, motion, up at another; the callbacks run inside the event
// exports in the machine's order and read the figure's two world points through the exports.
TEST_F(StateApiTest, RubberLineThroughTheEventExports) {
    Seen seen;
    // kNoted passes one function per reason and the address of seen travels as the user value.
    ASSERT_EQ(Kelvo_state_init(2, 0, kNoted, reinterpret_cast<uintptr_t>(&seen), nullptr), 0);
    const kelvo_state_event start = event(KELVO_MSG_MOTION, 20, 30);
    ASSERT_EQ(Kelvo_state_enter(&start, nullptr), 0);
    ASSERT_EQ(Kelvo_state_motion(&start, nullptr), 0);
    const kelvo_state_event down = event(KELVO_MSG_LEFT_DOWN, 20, 30);
    ASSERT_EQ(Kelvo_state_btn_down(&down, nullptr), 0);
    const kelvo_state_event drag = event(KELVO_MSG_MOTION, 120, 70);
    ASSERT_EQ(Kelvo_state_motion(&drag, nullptr), 0);
    const kelvo_state_event up = event(KELVO_MSG_LEFT_UP, 120, 70);
    ASSERT_EQ(Kelvo_state_btn_up(&up, nullptr), 0);

    // Five events give four callbacks. Reason 1 comes last, while the button-up is being handled,
    // as the recorded message confirms.
    EXPECT_EQ(seen.reasons, (std::vector<int>{4, 0, 2, 1}));
    EXPECT_EQ(seen.message, static_cast<uint32_t>(KELVO_MSG_LEFT_UP));
    // Fatal, because the checks below index seen.world[0] and seen.world[1].
    ASSERT_EQ(seen.points, 2);
    kelvo_point a{};
    kelvo_point b{};
    // The expected points come from the view's own conversion, so the test holds for whatever
    // scale and y direction the view uses.
    ASSERT_EQ(Kelvo_view_to_world(20, 30, &a, nullptr), 0);
    ASSERT_EQ(Kelvo_view_to_world(120, 70, &b, nullptr), 0);
    EXPECT_NEAR(seen.world[0].x, a.x, 1e-9);
    EXPECT_NEAR(seen.world[0].y, a.y, 1e-9);
    EXPECT_NEAR(seen.world[1].x, b.x, 1e-9);
    EXPECT_NEAR(seen.world[1].y, b.y, 1e-9);
    // The data export hands back the caller's own array.
    kelvo_point* data = nullptr;
    ASSERT_EQ(Kelvo_state_data_get(nullptr, nullptr, &data, nullptr), 0);
    EXPECT_EQ(data, world.data());

    kelvo_state_coor reference{};
    // The reference is set in world coordinates. The call below returns it with device coordinates
    // as well, which must agree with the view's conversion of (50, 40).
    ASSERT_EQ(Kelvo_state_reference_set(50, 40, nullptr), 0);
    ASSERT_EQ(Kelvo_state_last_coor_get(&reference, nullptr), 0);
    kelvo_device_point d{};
    ASSERT_EQ(Kelvo_world_to_view(50, 40, &d, nullptr), 0);
    EXPECT_EQ(reference.x, 50);
    EXPECT_EQ(reference.device_x, d.x);
    EXPECT_EQ(reference.device_y, d.y);
}

// The defining points of the first element of the list, in order.
std::vector<kelvo_point> points_of(kv_list elements) {
    // The caller checks the element list for null first, since its first node is read here without
    // a test.
    std::vector<kelvo_point> out;
    kv_list points = elem_points(reinterpret_cast<kv_element*>(list_value(elements)), nullptr);
    for (kv_list_node* node = points; node != nullptr; node = list_next(node)) {
        const auto* p = reinterpret_cast<const kv_point*>(list_value(node));
        // Inserting at the front turns the order round, because elem_points delivers the last
        // point first.
        out.insert(out.begin(), {p->x, p->y});
    }
    // The list made by elem_points belongs to this function. The coordinates have been copied out
    // before it goes.
    list_free(points);
    return out;
}

// Pick-copy takes its source by id from the session's drawings: from a drawing whose y axis
// runs the other way the copy is mirrored about its first point, from one running the same way
// it is not.
TEST_F(StateApiTest, PickCopyMirrorsBetweenOppositeYAxes) {
    const kelvo_point line[2] = {{10, 10}, {30, 50}};
    // Drawing 1 has y bounds 0 to 100. Source 2 has them swapped, source 3 has them the same way,
    // and both get the same line.
    for (const auto& [id, y1, y2] : {std::tuple{2, 100.0, 0.0}, {3, 0.0, 100.0}}) {
        ASSERT_EQ(Kelvo_drawing_load("", "source.klv", id, nullptr), 2);
        ASSERT_EQ(Kelvo_drawing_set_bounds(0, y1, 200, y2, nullptr), 0);
        ASSERT_EQ(Kelvo_element_new(KELVO_LINE, 2, line, 0, nullptr, nullptr, nullptr), 0);
        // Pick-copy takes the picked elements of its source, so the line is selected before the
        // drawing is left.
        ASSERT_EQ(Kelvo_pick_all(0, nullptr), 0);
    }
    // Back to the drawing whose view holds the state. Pick-copy is asked there and names the
    // source by id.
    ASSERT_EQ(Kelvo_drawing_select(1, nullptr), 0);

    ASSERT_EQ(Kelvo_state_pick_copy(2, nullptr), 0);
    ASSERT_NE(session().state->copy, nullptr);
    std::vector<kelvo_point> copy = points_of(session().state->copy);
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_DOUBLE_EQ(copy[0].x, 10);
    EXPECT_DOUBLE_EQ(copy[0].y, 10);
    EXPECT_DOUBLE_EQ(copy[1].x, 30);
    // The first point stays at y 10. The second lay 50 - 10 = 40 above it and now lies 40 below,
    // at -30.
    EXPECT_DOUBLE_EQ(copy[1].y, -30);

    ASSERT_EQ(Kelvo_state_pick_copy(3, nullptr), 0);
    ASSERT_NE(session().state->copy, nullptr);
    // Read again from the state, since the second pick-copy puts a new list in its place.
    copy = points_of(session().state->copy);
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_DOUBLE_EQ(copy[1].x, 30);
    EXPECT_DOUBLE_EQ(copy[1].y, 50);
    // The sources keep their own elements.
    ASSERT_EQ(Kelvo_drawing_select(2, nullptr), 0);
    int32_t count = 0;
    ASSERT_EQ(Kelvo_pick_get_count(&count, nullptr), 0);
    // The copy is taken out of the source, not moved: its one line is still there and still
    // picked.
    EXPECT_EQ(count, 1);
}

} // namespace
