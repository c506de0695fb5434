// Kind 12, the edit mode: the choice of sub-mode, buttons and cursor, the hover with shift, and
// the actions (taking points, the rubber rectangle, the text position, the vertex drag, and the
// move of the selection it starts).
#include "state_test_support.h"

#include "engine/view/pick_points.h"
#include "engine/view/state_internal.h"

#include <string>

namespace {

using namespace state_test;

// Feeds simulated pointer and key input to the edit mode and checks the sub-mode, the cursor, the
// reasons and points reported to the callback, and the window's pixels. The tests arm the mode
// with init, then adjust its flags and the selection. A motion makes the hover choose the
// sub-mode, and the press after it starts the matching action. The recorder's log and its hook
// stand for the application, so a hook can pick, kill or transform elements in the middle of the
// input. Images are compared with one taken earlier or with a full redraw, which shows up band
// pixels or handles left behind.
class EditTest : public StateTest {
protected:
    // A failed ASSERT in the base SetUp leaves that function alone, so the check here stops this
    // one from using a drawing that was not built.
    void SetUp() override {
        StateTest::SetUp();
        if (HasFatalFailure())
            return;
        // In front of the others: a line across the rectangle's upper edge, and an open spline
        // from (60, 50) to (95, 50).
        cross = view_test::line({55, 5}, {55, 40});
        arc = spline({{60, 50}, {78, 95}, {95, 50}, {1, 0}, {0, 0}, {0.9, 0}}, 1, -4);
        // list_push returns the list to keep, so the result goes back into elements. The cross is
        // pushed after the spline, and both are in place before the repaint, so an image a test
        // takes as its clean state already contains them.
        d()->elements = list_push(d()->elements, v(arc));
        d()->elements = list_push(d()->elements, v(cross));
        elem_update(cross, view);
        elem_update(arc, view);
        repaint();
    }
    // Replaces the whole selection and draws nothing. A test that compares handles has to draw
    // them itself, as the session test does around this call.
    void pick_only(std::initializer_list<kv_element*> elements) {
        pick_clear(d());
        pick_add_list(d(), list_of(elements), 0);
    }
    // Sends one event at a world point converted by dp. It serves the input that needs a position
    // together with a key, and the middle button.
    void send_at(wnd::InputKind kind, kv_point p, int key = 0) {
        headless->send({kind, dp(p), 0, key, false});
    }
    // Starts from -1, so a query that stores nothing does not pass for a real cursor.
    int cursor() const {
        int c = -1;
        state_cursor_get(state, &c);
        return c;
    }
    // The window as a fresh redraw shows it, with the handles the application shows for a
    // selection.
    QImage fresh() {
        // This draws over the window. To compare what the input left there, take image() into a
        // variable first and call fresh() afterwards. The handles go on after the repaint.
        repaint();
        if (d()->pick_set != nullptr)
            pick_draw_handles(d());
        return image();
    }
    // Counts i from the head of the list elem_points returns, and i must be below the number of
    // points. The point is copied out before list_free releases the list. The cast is there
    // because elem_points takes a non-const element.
    kv_point vertex(const kv_element* e, int i) const {
        kv_list points = elem_points(const_cast<kv_element*>(e), nullptr);
        kv_list node = points;
        for (int k = 0; k < i && node != nullptr; ++k)
            node = list_next(node);
        const kv_point p = *reinterpret_cast<const kv_point*>(list_value(node));
        list_free(points);
        return p;
    }

    // Meets the rectangle's upper edge, y = 30, at (55, 30). There the hover has two candidates,
    // which the shift test needs.
    kv_element* cross = nullptr;
    kv_element* arc = nullptr;
};

// Calls state_edit_choose directly with a cursor, flags, a selection and a hit type set by hand,
// so no row depends on what a hover would find. The outcome is read from the sub-mode, the two
// button slots and the cursor handed back.
TEST_F(EditTest, ChoiceOfSubModeButtonsAndCursor) {
    // Flags as bits: 1 << (id - 102); 'M' move, 'R' resize, 'B' rubber rectangle, 'x' another
    // action, '-' none.
    constexpr int RUBBER = 1, MOVE = 2, RESIZE = 4, TEXT = 8, VERTEX = 16, SECOND = 64,
                  INSERT = 128;
    struct Case {
        int cursor;
        int flags;
        bool single;
        // Goes into state->hit.type and need not match what is picked: the rows pick the polyline,
        // alone or with the line, even where this says KV_TEXT.
        int type;
        bool swapped;
        int sub_mode;
        char left;
        char middle;
        int cursor_out;
    };
    // A row's cursor counts only together with its flag. Cursor 10 with INSERT gives sub-mode 8
    // for one picked element and a polyline, polygon or cspline hit; with KV_LINE, or with two
    // elements picked, it falls back to sub-mode 1 and cursor 17. Swapping exchanges the buttons:
    // the row with MOVE alone has 'M' on the middle button and nothing on the left.
    const Case cases[] = {
        {15, VERTEX | SECOND, true, KV_POLYLINE, false, 6, 'x', 'x', 15},
        {15, VERTEX | SECOND, false, KV_POLYLINE, false, 6, 'x', '-', 15},
        {15, SECOND, true, KV_POLYLINE, false, 7, '-', 'x', 15},
        {15, VERTEX, true, KV_POLYLINE, true, 6, '-', 'x', 15},
        {15, RUBBER, true, KV_POLYLINE, false, 2, 'B', '-', 16},
        {10, MOVE | INSERT, true, KV_POLYLINE, false, 3, 'M', 'x', 10},
        {10, INSERT, true, KV_POLYLINE, false, 8, '-', 'x', 10},
        {10, INSERT, true, KV_POLYGON, false, 8, '-', 'x', 10},
        {10, INSERT, true, KV_CSPLINE, false, 8, '-', 'x', 10},
        {10, INSERT, true, KV_LINE, false, 1, 'x', '-', 17},
        {10, INSERT, false, KV_POLYLINE, false, 1, 'x', '-', 17},
        {10, MOVE, false, KV_LINE, true, 3, '-', 'M', 10},
        {10, MOVE | INSERT, true, KV_CSPLINE, true, 3, 'x', 'M', 10},
        {4, RESIZE, false, KV_RECTANGLE, false, 4, 'R', '-', 4},
        {9, RESIZE, false, KV_RECTANGLE, true, 4, '-', 'R', 9},
        {2, MOVE | TEXT | VERTEX, false, KV_RECTANGLE, false, 1, 'x', '-', 17},
        {13, TEXT, false, KV_TEXT, false, 5, 'x', '-', 13},
        {13, RUBBER, false, KV_TEXT, false, 2, 'B', '-', 16},
        {16, RUBBER, false, 0, false, 2, 'B', '-', 16},
        {16, 0, false, 0, false, 1, 'x', '-', 17},
        {17, 0xFF, false, KV_LINE, false, 1, 'x', '-', 17},
        {17, 0xFF, false, KV_LINE, true, 1, 'x', '-', 17},
    };
    // Handlers are told apart by address. The three drag starters get their own letters, and
    // another non-null handler counts as 'x', so the table cannot tell one 'x' action from
    // another.
    const auto code = [](kv_state_handler h) {
        if (h == nullptr)
            return '-';
        if (h == &state_drag_start)
            return 'M';
        if (h == &state_resize_start)
            return 'R';
        if (h == &state_edit_rectangle_start)
            return 'B';
        return 'x';
    };
    ASSERT_EQ(init(KV_KIND_EDIT), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cursor " << c.cursor << " flags " << c.flags
                                        << " single " << c.single << " type " << c.type);
        // The mode is armed once for the whole table, so all eight flags are written for every
        // row, zeros included, and nothing carries over. VERTEX | SECOND is 16 + 64 = 80, which
        // sets ids 106 and 108 and clears the other six.
        for (int id = 102; id <= 109; ++id)
            state_flag_set(state, id, (c.flags >> (id - 102)) & 1);
        state_flag_set(state, KV_SF_MIDDLE, c.swapped ? 1 : 0);
        if (c.single)
            pick_only({f.polyline});
        else
            pick_only({f.polyline, f.line});
        state->hit.type = c.type;
        // A copy, because state_edit_choose can replace the cursor through the pointer: 15 goes in
        // and 16 comes out for the row with RUBBER alone.
        int cursor = c.cursor;
        state_edit_choose(state, &cursor);
        EXPECT_EQ(state->sub_mode, c.sub_mode);
        EXPECT_EQ(code(state_handler_of(state, KV_SLOT_LEFT_DOWN)), c.left);
        EXPECT_EQ(code(state_handler_of(state, KV_SLOT_MIDDLE_DOWN)), c.middle);
        EXPECT_EQ(cursor, c.cursor_out);
    }
}

TEST_F(EditTest, HoverLooksPastThePickedElementsWhileShiftIsHeld) {
    ASSERT_EQ(init(KV_KIND_EDIT), 0);
    // These flags read 1 straight after init, without being set. The tests below rely on that when
    // they drag rectangles, selections, handles and vertices without switching them on.
    for (const int id : {102, 103, 104, 106}) {
        int value = 0;
        state_flag_get(state, id, &value);
        EXPECT_EQ(value, 1) << id;
    }
    EXPECT_EQ(state->snap_on, 0);
    move({200, 200});
    EXPECT_EQ(cursor(), KV_CURSOR_ARROW3) << "empty space: rubber rectangle";
    EXPECT_EQ(state->sub_mode, 2);
    move({25, 10});
    EXPECT_EQ(cursor(), KV_CURSOR_ELEMENT) << "an element that is not picked";
    EXPECT_EQ(state->sub_mode, 1);

    const kv_point edge{60, 32}; // above the middle of the rectangle's upper edge
    pick_only({f.rectangle});
    move(edge);
    int type = -1;
    int in_pick_set = -1;
    int hit = -1;
    // Null is passed for the results this test has no use for. The outputs start at -1, so a value
    // that was not filled in fails the checks below.
    EXPECT_EQ(state_inquire_element(state, &type, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    &in_pick_set, &hit),
              KV_INPUT_OK);
    EXPECT_EQ(type, KV_RECTANGLE);
    EXPECT_EQ(in_pick_set, 1);
    EXPECT_EQ(cursor(), KV_CURSOR_UPPER);
    EXPECT_EQ(state->sub_mode, 4);

    // Shift: the hover looks again, past the picked rectangle.
    const kv_point cross_point{55, 30};
    // The point lies on the picked rectangle and on the unpicked cross. Without shift the picked
    // element wins, hence the move cursor.
    move(cross_point);
    EXPECT_EQ(cursor(), KV_CURSOR_MOVE);
    // No motion follows the key, so the new hit and cursor must come from the key event itself.
    // The release of the key has to bring the move cursor back in the same way.
    send_at(wnd::InputKind::KeyDown, cross_point, 16);
    state_inquire_element(state, &type, nullptr, nullptr, nullptr, nullptr, nullptr, &in_pick_set,
                          &hit);
    EXPECT_EQ(type, KV_LINE);
    EXPECT_EQ(in_pick_set, 0);
    EXPECT_EQ(cursor(), KV_CURSOR_ELEMENT);
    EXPECT_EQ(rec.last(KV_REASON_KEY).key, 16) << "the key still reaches the application";
    send_at(wnd::InputKind::KeyUp, cross_point, 16);
    EXPECT_EQ(cursor(), KV_CURSOR_MOVE);
    EXPECT_EQ(state->sub_mode, 3);
}

TEST_F(EditTest, PointsAndTheRubberRectangle) {
    ASSERT_EQ(init(KV_KIND_EDIT), 0);
    const QImage clean = image();
    // An element that is not picked: a point.
    click({25, 10});
    // In these strings 0 is the first point, 1 the finish, 3 a cancel and 7 a key. A point action
    // is complete with its 0, so no 1 follows the release.
    EXPECT_EQ(rec.reasons(), "0");
    EXPECT_EQ(rec.last(0).points, 1);
    // Empty space: a rubber rectangle, even a degenerate one.
    rec.log.clear();
    move({200, 200});
    press({200, 200});
    move({250, 150});
    EXPECT_NE(image(), clean);
    release({250, 150});
    EXPECT_EQ(rec.reasons(), "0 1");
    ASSERT_EQ(rec.last(1).points, 2);
    EXPECT_EQ(rec.last(1).world[1].x, 250.0);
    EXPECT_EQ(image(), clean);
    rec.log.clear();
    // Press and release fall on one point, yet the action finishes with 1. The rectangle kind
    // differs: there a flat figure is cancelled with 3.
    click({200, 200});
    EXPECT_EQ(rec.reasons(), "0 1");
    // Escape cancels a running rectangle and leaves the window clean.
    rec.log.clear();
    press({200, 200});
    move({220, 180});
    key(27);
    // The cancel is reported before the key, so the action is already over when the callback hears
    // of the escape.
    EXPECT_EQ(rec.reasons(), "0 3 7");
    EXPECT_EQ(image(), clean);
}

TEST_F(EditTest, VertexPointsFromTheMiddleButton) {
    struct Case {
        const char* what;
        kv_element* picked;
        kv_point at;
        int sub_mode;
    };
    const Case cases[] = {
        {"a polyline's vertex", f.polyline, {25, 35}, 7},
        {"a polyline's segment", f.polyline, {17, 27}, 8},
        {"a spline's curve", arc, {78, 54}, 8},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(init(KV_KIND_EDIT), 0);
        state_flag_set(state, KV_SF_EDIT_VERTEX_SECONDARY, 1);
        state_flag_set(state, KV_SF_EDIT_INSERT, 1);
        pick_only({c.picked});
        int sub_mode = -1;
        // The sub-mode is read inside the reason-0 callback, the moment at which an application
        // must tell a vertex (7) from an insertion (8). The hook captures a local of this loop
        // pass, so it is cleared before the pass ends.
        rec.hook = [&](int reason) {
            if (reason == KV_REASON_FIRST)
                state_data_get(state, &sub_mode, nullptr, nullptr);
        };
        rec.log.clear();
        move(c.at);
        send_at(wnd::InputKind::MiddleDown, c.at);
        rec.hook = nullptr;
        EXPECT_EQ(rec.reasons(), "0") << c.what;
        EXPECT_EQ(sub_mode, c.sub_mode) << c.what;
        EXPECT_EQ(rec.last(0).points, 1) << c.what;
        EXPECT_EQ(rec.last(0).world[0].x, c.at.x) << c.what;
    }
}

TEST_F(EditTest, TextPositionLeavesTheKeysToTheApplication) {
    struct Case {
        const char* what;
        int answer;
        int key;
        const char* reasons;
    };
    // After the first point, a letter key goes to the application, whose answer decides: 1
    // finishes, 0 changes nothing, and 2 together with the press after it adds 3 and 1. The space
    // key finishes by itself, so there the 1 comes before the 7.
    const Case cases[] = {
        {"answer 1", 1, 'A', "0 7 1"},
        {"answer 2, then a press", 2, 'A', "0 7 3 1"},
        {"another answer", 0, 'A', "0 7"},
        {"the space key", 0, 32, "0 1 7"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(init(KV_KIND_EDIT), 0);
        state_flag_set(state, KV_SF_EDIT_TEXT, 1);
        int answer = c.answer;
        // The application shows the I-beam over the text: a text position.
        rec.hook = [&](int reason) {
            // The cursor set during the motion callback is what leads to sub-mode 5. It is set
            // only while nothing runs, so the later motion to (305, 250) leaves the running
            // action's cursor alone.
            if (reason == KV_REASON_MOTION && state_running(state) == 0)
                state_cursor_set(state, KV_CURSOR_IBEAM);
            if (reason == KV_REASON_KEY)
                state_key_return_set(state, answer, 0xFFFFFFFFu);
        };
        move({300, 250});
        EXPECT_EQ(state->sub_mode, 5) << c.what;
        rec.log.clear();
        click({300, 250});
        // The release of the click does not end a text position; it keeps running until a key or
        // another press.
        EXPECT_EQ(state_running(state), 1) << c.what;
        move({305, 250}); // raises 2 only
        send_at(wnd::InputKind::KeyDown, {305, 250}, c.key);
        if (c.answer == 2)
            press({300, 250});
        EXPECT_EQ(rec.reasons(), c.reasons) << c.what;
        rec.hook = nullptr;
        // The hook refers to this pass's answer, so it is removed first; going idle then ends
        // whatever the case left running.
        state_init(state, KV_KIND_IDLE, 0, nullptr, 0);
    }
}

TEST_F(EditTest, VertexDrag) {
    for (const bool live : {false, true}) {
        for (const bool cancel : {false, true}) {
            SCOPED_TRACE(testing::Message() << "live " << live << " cancel " << cancel);
            pick_only({f.polyline});
            // Taken with the handles drawn, since the polyline is picked. It is the picture that
            // must return unless a live drag is finished.
            const QImage clean = fresh();
            ASSERT_EQ(init(KV_KIND_EDIT), 0);
            state_flag_set(state, KV_SF_LIVE_VERTEX, live ? 1 : 0);
            ASSERT_EQ(pick_point(d(), 25, 35, 0), 0);
            // Pressed a pixel beside the vertex: the drag starts on the vertex itself.
            move({26, 35});
            EXPECT_EQ(state->sub_mode, 6);
            // Holds the points of the latest motion. With the press at (26, 35) taken as the
            // vertex (25, 35), the motion to (31, 37) reports (6, 2) since the press and (3, 2)
            // since the motion to (28, 35).
            std::vector<kv_point> seen;
            rec.hook = [&](int reason) {
                if (reason == KV_REASON_MOTION)
                    seen = rec.log.back().world;
            };
            rec.log.clear();
            press({26, 35});
            move({28, 35});
            move({31, 37});
            rec.hook = nullptr;
            ASSERT_EQ(seen.size(), 2u);
            EXPECT_EQ(seen[0].x, 6.0) << "displacement since the press";
            EXPECT_EQ(seen[0].y, 2.0);
            EXPECT_EQ(seen[1].x, 3.0) << "step since the last motion";
            EXPECT_EQ(seen[1].y, 2.0);
            EXPECT_EQ(world[0].x, 25.0) << "the values are put back after the callback";
            // A live drag moves the vertex during the motions. Without the live flag the element
            // stays at 25 even after the release, and the reported displacement is left for the
            // application to apply.
            EXPECT_EQ(vertex(f.polyline, 1).x, live ? 31.0 : 25.0);
            if (cancel)
                key(27);
            else
                release({31, 37});
            EXPECT_EQ(rec.reasons(), cancel ? "0 3 7" : "0 1");
            const entry& last = rec.last(cancel ? KV_REASON_CANCELLED : KV_REASON_FINISHED);
            ASSERT_EQ(last.points, 1);
            EXPECT_EQ(last.world[0].x, 6.0) << "the displacement, also when cancelled";
            const kv_point moved = vertex(f.polyline, 1);
            EXPECT_EQ(moved.x, live && !cancel ? 31.0 : 25.0);
            EXPECT_EQ(moved.y, live && !cancel ? 37.0 : 35.0);
            // The window shows what a fresh redraw shows.
            const QImage shown = image();
            EXPECT_EQ(shown, fresh());
            if (!live || cancel) {
                EXPECT_EQ(shown, clean);
            }
            state_init(state, KV_KIND_IDLE, 0, nullptr, 0);
            // The fixture's polyline is shared by the four passes, so a finished live drag is
            // undone to bring the vertex back to (25, 35). This must come before
            // pick_points_clear, which drops the points being moved.
            if (live && !cancel)
                pick_points_move(d(), -6, -2);
            pick_points_clear(d());
            pick_clear(d());
        }
    }
}

TEST_F(EditTest, LiveMoveOfTheSelection) {
    ASSERT_EQ(init(KV_KIND_EDIT), 0);
    state_flag_set(state, KV_SF_LIVE_MOVE, 1);
    // The callback picks what is pressed, as an application does.
    rec.hook = [this](int reason) {
        if (reason == KV_REASON_MOTION && d()->pick_set == nullptr && state->hit.found != 0)
            pick_only({state->hit.element});
    };
    move({50, 20}); // on the rectangle's left edge: picked by the callback
    // The first motion finds the rectangle unpicked and the hook picks it. The second one hovers
    // over a picked element, which is what sub-mode 3 needs.
    move({50, 21});
    EXPECT_EQ(state->sub_mode, 3);
    rec.log.clear();
    press({50, 21});
    move({60, 26});
    release({60, 26});
    EXPECT_EQ(rec.reasons(), "0 1");
    EXPECT_EQ(rec.last(1).world[0].x, 10.0);
    // The corner went from 50 to 60 with no transform in the hook: the live flag makes the mode
    // move the element itself.
    EXPECT_EQ(vertex(f.rectangle, 0).x, 60.0);
    rec.hook = nullptr;
    state_init(state, KV_KIND_IDLE, 0, nullptr, 0);
    EXPECT_EQ(image(), fresh());
}

} // namespace

namespace {

using namespace state_test;

// The application kills the element under the pointer in its reason-2 callback: the hit results
// let go of it, and a press afterwards works on what is left.
TEST_F(EditTest, HitElementKilledByTheCallback) {
    ASSERT_EQ(init(KV_KIND_EDIT), 0);
    bool killed = false;
    rec.hook = [&](int reason) {
        if (reason == KV_REASON_MOTION && !killed && state->hit.found != 0) {
            // pick_kill works on the selection, so the hit element is made the whole selection
            // first. The killed flag keeps later motions from removing another element.
            pick_only({state->hit.element});
            pick_kill(d());
            killed = true;
        }
    };
    move({25, 10});
    EXPECT_TRUE(killed);
    EXPECT_EQ(state_inquire_element(state, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr),
              KV_INPUT_NO_INFO);
    rec.log.clear();
    press({25, 10});
    EXPECT_EQ(rec.reasons(), "0");
    move({30, 10});
    // This motion searches again after the kill, so it would catch a line that is still reachable
    // by the hover.
    EXPECT_NE(state_inquire_element(state, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr),
              KV_INPUT_OK)
        << "the line is gone";
}

} // namespace

namespace {

using namespace state_test;

// One session of the edit mode as an application runs it: a press on an element picks it, a live
// move, a resize by a corner in frame mode applied by the callback, and a live vertex drag. The
// elements end where the reported values put them and the window shows a fresh redraw.
TEST_F(EditTest, SessionOfMovesResizesAndVertexDrags) {
    ASSERT_EQ(init(KV_KIND_EDIT), 0);
    state_flag_set(state, KV_SF_LIVE_MOVE, 1);
    state_flag_set(state, KV_SF_LIVE_VERTEX, 1);
    bool resizing = false;
    rec.hook = [&](int reason) {
        const kv_state_hit& h = state->hit;
        // The selection may change only while no action runs; otherwise a drag passing over
        // another element would pick that one halfway. The in_pick_set test leaves an element that
        // is already picked alone.
        if (reason == KV_REASON_MOTION && state_running(state) == 0 && h.found != 0 &&
            h.in_pick_set == 0) {
            // The element under the pointer becomes the selection, with its handles.
            if (d()->pick_set != nullptr)
                pick_draw_handles(d());
            pick_only({h.element});
            pick_draw_handles(d());
        }
        // Noted at the first point for use at the finish. The moves and vertex drags here are live
        // and have already changed the element, so transforming on every finish would apply a
        // second change.
        if (reason == KV_REASON_FIRST)
            resizing = state->sub_mode == 4;
        if (reason == KV_REASON_FINISHED && resizing) {
            const kv_point* w = state->world;
            kv_matrix m;
            // A finished resize reports the fixed point in world[0] and the two scale factors in
            // world[1]. About (60, 15) with factors 2 and 2, the corner (80, 35) goes to 60 + 20 *
            // 2 = 100 and 15 + 20 * 2 = 55.
            geo_matrix_scaling_about(m, w[0].x, w[0].y, w[1].x, w[1].y);
            pick_transform(d(), m);
            repaint();
            pick_draw_handles(d());
        }
    };
    // The rectangle: picked, then moved live by (10, 5).
    move({50, 20});
    move({50, 21});
    press({50, 21});
    move({55, 24});
    move({60, 26});
    release({60, 26});
    const auto box = [this] {
        kv_rect b{};
        elem_bounds(f.rectangle, view, &b);
        return b;
    };
    EXPECT_EQ(box().xmin, 60.0);
    EXPECT_EQ(box().ymin, 15.0);
    // Its upper-right handle dragged to (100, 55): twice the size about (60, 15).
    move({83, 38});
    EXPECT_EQ(state->sub_mode, 4);
    // Pressed 3 units outside the corner (80, 35) in both directions, yet the factors come out as
    // exactly 2: (100 - 60) / (80 - 60). The offset of the press does not enter the result.
    press({83, 38});
    move({90, 45});
    move({100, 55});
    release({100, 55});
    const entry& resized = rec.last(KV_REASON_FINISHED);
    ASSERT_EQ(resized.points, 2);
    EXPECT_EQ(resized.world[0].x, 60.0);
    EXPECT_EQ(resized.world[1].x, 2.0);
    EXPECT_EQ(resized.world[1].y, 2.0);
    EXPECT_EQ(box().xmax, 100.0);
    EXPECT_EQ(box().ymax, 55.0);
    // The polyline: picked, its middle vertex dragged live by (5, 5).
    move({17, 27});
    move({17, 28});
    // Done after the motions have made the polyline the selection. Its picked vertex is what turns
    // the next hover into a vertex drag, sub-mode 6.
    ASSERT_EQ(pick_point(d(), 25, 35, 0), 0);
    move({25, 35});
    EXPECT_EQ(state->sub_mode, 6);
    press({25, 35});
    move({28, 37});
    move({30, 40});
    release({30, 40});
    EXPECT_EQ(vertex(f.polyline, 1).x, 30.0);
    EXPECT_EQ(vertex(f.polyline, 1).y, 40.0);
    rec.hook = nullptr;
    state_init(state, KV_KIND_IDLE, 0, nullptr, 0);
    const QImage shown = image();
    EXPECT_EQ(shown, fresh());
}

} // namespace
