// The input state object: refusals, flags, raising and restarting, re-entrant callbacks,
// cursors, capture, configure and the draw/undraw pair.
#include "state_test_support.h"

#include "engine/core/device/view.h"

#include <QCursor>

namespace {

using namespace state_test;

// Drives one input state through the fixture's headless window and checks return codes, recorded
// reasons, the state's own fields and the window's pixels. The pointer helpers turn world points
// into window events, the window's handler passes each to state_dispatch, and the callbacks given
// to init log what they saw in rec. A hook set on rec runs inside a callback, which is how the
// tests call back into the state while it is raising a reason. Flags, the log and the running
// figure carry over from step to step within a test, so the order of the calls matters.
TEST_F(StateTest, RefusalsLeaveTheStateInactiveWithoutCallbacks) {
    struct Case {
        int kind;
        int count;
        int status;
    };
    // kMaximum is 20, so for kinds 10 and 11 a count equal to the maximum is refused as well as
    // one that is too small. CallbackStartingAnotherKindLeavesNothing starts kind 10 with 4 and
    // kind 11 with 3, which are accepted.
    const Case cases[] = {
        {-1, 0, KV_INPUT_UNKNOWN},          {16, 0, KV_INPUT_UNKNOWN},
        {10, 3, KV_INPUT_BAD_COUNT},        {10, 0, KV_INPUT_BAD_COUNT},
        {10, kMaximum, KV_INPUT_BAD_COUNT}, {11, 1, KV_INPUT_BAD_COUNT},
        {11, kMaximum, KV_INPUT_BAD_COUNT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(init(c.kind, c.count), c.status) << c.kind << " " << c.count;
        // Starts at 1 so that the 0 expected below has to be written by state_flag_get.
        int active = 1;
        state_flag_get(state, KV_SF_ACTIVE, &active);
        EXPECT_EQ(active, 0) << c.kind;
        for (const kv_state_callback cb : state->callbacks)
            EXPECT_EQ(cb, nullptr) << c.kind;
        for (const kv_state_handler h : state->handlers)
            EXPECT_EQ(h, nullptr) << c.kind;
    }
    // A press after a refusal only tracks.
    click({200, 150});
    // Passing true counts motion, enter and leave too, so the empty string means that no callback
    // ran at all.
    EXPECT_EQ(rec.reasons(true), "");

    kv_state* other = nullptr;
    // A maximum of 1 is refused even with an array, and a null array is refused even with a
    // maximum of 5. Both leave the caller's pointer null, so there is nothing to destroy.
    EXPECT_EQ(state_create(other, nullptr, window, 0, world.data(), 1), KV_INPUT_BAD_COUNT);
    EXPECT_EQ(state_create(other, nullptr, window, 0, nullptr, 5), KV_INPUT_BAD_COUNT);
    EXPECT_EQ(other, nullptr);
    // Null objects.
    kv_state* none = nullptr;
    EXPECT_EQ(state_init(none, 2, 0, nullptr, 0), KV_INPUT_NO_STATE);
    EXPECT_EQ(state_destroy(none), KV_INPUT_NO_STATE);
    // Unlike the calls around it, setting the drawing of a null state returns 0.
    EXPECT_EQ(state_set_drawing(none, d()), 0);
    EXPECT_EQ(state_btn_down(state, d(), nullptr), KV_INPUT_NO_EVENT);
    EXPECT_EQ(state_end(state, nullptr, nullptr), KV_INPUT_NO_DRAWING);
    EXPECT_EQ(state_dispatch(state, d(), nullptr), KV_INPUT_NO_EVENT);
}

TEST_F(StateTest, FlagsAnglesAndInquiries) {
    EXPECT_EQ(state_flag_set(state, KV_SF_SHIFT, 1), KV_INPUT_READ_ONLY);
    EXPECT_EQ(state_flag_set(state, 75, 1), KV_INPUT_UNKNOWN);
    EXPECT_EQ(state_flag_set(state, 110, 1), KV_INPUT_UNKNOWN);
    // Starts at 5 because a refused read still writes its output: asking for 75 returns
    // KV_INPUT_UNKNOWN and sets the value to 0.
    int value = 5;
    EXPECT_EQ(state_flag_get(state, 75, &value), KV_INPUT_UNKNOWN);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(state_flag_get(state, KV_SF_REPEAT_FINISHED, &value), 0);
    EXPECT_EQ(value, 1);
    // Modifiers come from the window on every get.
    headless->modifiers = {true, false, true};
    for (const auto& [id, want] : {std::pair{KV_SF_SHIFT, 1}, {KV_SF_CTRL, 0}, {KV_SF_ALT, 1}}) {
        EXPECT_EQ(state_flag_get(state, id, &value), 0);
        EXPECT_EQ(value, want) << id;
    }
    // Locked while a figure runs.
    ASSERT_EQ(init(KV_KIND_LINE), 0);
    move({100, 100});
    press({100, 100});
    EXPECT_EQ(state_flag_set(state, KV_SF_FEEDBACK, 0), KV_INPUT_LOCKED);
    // The lock is per flag here: with the line in progress the crosshair can still be switched
    // although KV_SF_FEEDBACK cannot.
    EXPECT_EQ(state_flag_set(state, KV_SF_CROSSHAIR, 1), 0);
    state_exit(state, d(), nullptr);

    // Everything is locked while kind 1 drags the copy.
    ASSERT_EQ(state_flag_set(state, KV_SF_DRAG_COPY, 1), 0);
    ASSERT_EQ(init(KV_KIND_POINTS, 0), 0);
    for (const int id :
         {int{KV_SF_DRAG_COPY}, int{KV_SF_CROSSHAIR}, int{KV_SF_REPEAT_FINISHED}, 75})
        EXPECT_EQ(state_flag_set(state, id, 0), KV_INPUT_LOCKED) << id;

    // The rows run in order and build on each other. -450 is reduced to a step of 90, the refused
    // 0 leaves that 90 in place, 360 is accepted and reduces to 0, and 45 is kept as it is.
    for (const auto& [angle, status, step] :
         {std::tuple{-450, 0, 90}, {0, KV_INPUT_BAD_COUNT, 90}, {360, 0, 0}, {45, 0, 45}}) {
        EXPECT_EQ(state_angle_set(state, angle), status) << angle;
        EXPECT_EQ(state->angle_step, step) << angle;
    }
    kv_state* fresh = nullptr;
    std::vector<kv_point> points(3);
    ASSERT_EQ(state_create(fresh, nullptr, window, 0, points.data(), 2), 0);
    kv_state_event event{};
    EXPECT_EQ(state_event_get(fresh, &event), KV_INPUT_NO_INFO);
    EXPECT_EQ(state_inquire_element(fresh, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr),
              KV_INPUT_NO_INFO);
    EXPECT_EQ(state_key_return_set(fresh, 3, 17), 0);
    // An all-ones value leaves the stored one alone, so the 17 from the call before is still read
    // back although the action has changed.
    EXPECT_EQ(state_key_return_set(fresh, 2, 0xFFFFFFFFu), 0);
    std::uint32_t key_value = 0;
    EXPECT_EQ(state_key_get(fresh, nullptr, &key_value), 0);
    EXPECT_EQ(key_value, 17u);
    EXPECT_EQ(state_destroy(fresh), 0);
    EXPECT_EQ(fresh, nullptr);
}

// A release outside the window cancels and restarts; state_exit without an event goes back to
// the reference point first; a reason-8 callback that starts a kind makes the outer start 202.
TEST_F(StateTest, CancelPathsAndReinit) {
    ASSERT_EQ(init(KV_KIND_LINE), 0);
    move({100, 100});
    press({100, 100});
    move({150, 120});
    // x 500 lies beyond the right edge of the 400 pixel window, so this release cancels the line
    // instead of finishing it.
    headless->send({wnd::InputKind::LeftUp, {500, 120}, 0, 0, false});
    EXPECT_EQ(rec.reasons(), "0 3");
    EXPECT_NE(state->handlers[KV_SLOT_LEFT_DOWN], nullptr); // restarted
    EXPECT_EQ(wnd::capture_window(), nullptr);

    // No new init is needed: the restart left the line kind armed, and the next press begins a
    // second figure.
    rec.log.clear();
    move({100, 100});
    press({100, 100});
    move({180, 100});
    ASSERT_EQ(state_exit(state, d(), nullptr), 0);
    EXPECT_EQ(rec.reasons(), "0 3");
    // The pointer was last at x 180. Reading 100 in the cancelled entry shows that the current
    // point was put back to the press before reason 3 was raised.
    EXPECT_EQ(rec.last(KV_REASON_CANCELLED).current.x, 100);

    int inner = -1;
    bool once = false;
    rec.hook = [&](int reason) {
        // The once flag allows a single nested start; without it, a further reason 8 would enter
        // this branch again.
        if (reason == KV_REASON_REINIT && !once) {
            once = true;
            inner = init(KV_KIND_RECTANGLE);
        }
    };
    // The circle is the outer start. Its reason 8 lets the hook start the rectangle, so the outer
    // call gives up and the rectangle stays in place.
    EXPECT_EQ(init(KV_KIND_CIRCLE), KV_INPUT_REFUSED);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(state->kind, KV_KIND_RECTANGLE);
}

// A callback that starts another kind at reason 0, 2 or 6 leaves no band, capture or handler of
// the old figure, for every kind.
TEST_F(StateTest, CallbackStartingAnotherKindLeavesNothing) {
    const QImage clean = image();
    for (const int kind : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11}) {
        for (const int at : {KV_REASON_FIRST, KV_REASON_MOTION, KV_REASON_ADDED}) {
            // Reason 6 is tried only for kinds 7, 9, 10 and 11. A kind that never raised it would
            // fail the check on started below.
            if (at == KV_REASON_ADDED && (kind < 7 || kind == 1))
                continue;
            rec.log.clear();
            bool started = false;
            rec.hook = [&](int reason) {
                if (reason == at && !started) {
                    started = true;
                    state_init(state, KV_KIND_IDLE, 0, nullptr, 0);
                }
            };
            ASSERT_EQ(init(kind, kind == 10 ? 4 : 3), 0) << kind;
            // One script serves all the kinds: a drag for figures made of two points, then two
            // more presses for those that collect points. Whatever follows the hook's switch to
            // idle reaches the idle kind and must not bring back a handler, the capture or a band.
            move({100, 100});
            press({100, 100});
            move({160, 140});
            release({160, 140});
            press({200, 100});
            move({220, 180});
            press({220, 180});
            EXPECT_TRUE(started) << kind << " at " << at;
            EXPECT_EQ(state->kind, KV_KIND_IDLE);
            for (const kv_state_handler h : state->handlers)
                EXPECT_EQ(h, nullptr) << kind << " at " << at;
            EXPECT_EQ(wnd::capture_window(), nullptr) << kind << " at " << at;
            EXPECT_EQ(image(), clean) << kind << " at " << at;
            // The hook refers to locals of this round, so it is removed before they go out of
            // scope and before the Leave event can raise anything.
            rec.hook = nullptr;
            send(wnd::InputKind::Leave, {0, 0});
        }
    }
}

TEST_F(StateTest, RestartFollowsTheRepeatFlags) {
    ASSERT_EQ(init(KV_KIND_LINE), 0);
    state->coor_mode |= KV_COOR_CONFINE;
    state_confine_set_box(state, 0, 0, 400, 300);
    // Press and release at the same point give a line without length, which is cancelled: 0 then
    // 3.
    click({100, 100});
    EXPECT_EQ(rec.reasons(), "0 3");
    EXPECT_NE(state->coor_mode & KV_COOR_CONFINE, 0u); // kept by the restart
    move({100, 100});
    press({100, 100});
    move({150, 100});
    release({150, 100});
    // The log was not cleared, so the string holds both figures: the cancelled click, then the
    // finished drag of 50 units.
    EXPECT_EQ(rec.reasons(), "0 3 0 1");
    EXPECT_NE(state->handlers[KV_SLOT_LEFT_DOWN], nullptr);
    ASSERT_EQ(init(KV_KIND_LINE), 0);
    EXPECT_EQ(state->coor_mode & KV_COOR_CONFINE, 0u); // not kept by a new start

    // Repeat flags clear: a finished figure ends the kind; later events only track.
    for (const int flag : {KV_SF_REPEAT_FINISHED, KV_SF_REPEAT_CANCELLED}) {
        ASSERT_EQ(init(KV_KIND_LINE), 0);
        ASSERT_EQ(state_flag_set(state, flag, 0), 0);
        // Cleared after init because starting over a kind that is still active raises reason 8,
        // which would otherwise head the string.
        rec.log.clear();
        move({100, 100});
        press({100, 100});
        // The end point chooses the outcome: 50 units away finishes the line, the press point
        // itself cancels it.
        const kv_point end =
            flag == KV_SF_REPEAT_FINISHED ? kv_point{150, 100} : kv_point{100, 100};
        move(end);
        release(end);
        EXPECT_EQ(rec.reasons(), flag == KV_SF_REPEAT_FINISHED ? "0 1" : "0 3");
        for (const kv_state_callback cb : state->callbacks)
            EXPECT_EQ(cb, nullptr);
        for (const kv_state_handler h : state->handlers)
            EXPECT_EQ(h, nullptr);
        // Ending drops the callbacks and handlers but keeps the kind number, so the kind alone
        // does not tell whether a figure can be drawn.
        EXPECT_EQ(state->kind, KV_KIND_LINE);
        click({200, 200});
        EXPECT_EQ(state->current.x, 200);
    }
}

TEST_F(StateTest, CursorsHotSpotsDefaultsAndOwnership) {
    struct Case {
        int id;
        int x;
        int y;
    };
    const Case hot[] = {{1, 15, 15},  {2, 14, 17},  {3, 17, 17},  {4, 14, 14}, {5, 17, 15},
                        {6, 13, 15},  {7, 18, 16},  {8, 16, 13},  {9, 16, 18}, {10, 15, 15},
                        {11, 16, 16}, {12, 15, 15}, {15, 20, 10}, {17, 21, 10}};
    for (const Case& c : hot) {
        const wnd::Cursor* cursor = state->cursors[static_cast<std::size_t>(c.id)];
        ASSERT_NE(cursor, nullptr);
        EXPECT_FALSE(cursor->standard) << c.id;
        EXPECT_EQ(cursor->shape.hotSpot(), QPoint(c.x, c.y)) << c.id;
        // Qt returns a null bitmap for its standard shapes, so this proves that the cursor was
        // built from an image.
        EXPECT_FALSE(cursor->shape.bitmap().isNull()) << c.id;
    }
    for (const int id : {0, 13, 14, 16})
        EXPECT_TRUE(state->cursors[static_cast<std::size_t>(id)]->standard) << id;
    EXPECT_EQ(state->cursors[13]->shape.shape(), Qt::IBeamCursor);

    for (const auto& [kind, cursor] : {std::pair{KV_KIND_LINE, 12},
                                       {KV_KIND_POINTS, 12},
                                       {KV_KIND_POLYLINE, 12},
                                       {KV_KIND_IDLE, 0}}) {
        ASSERT_EQ(init(kind, 0), 0);
        int id = -1;
        state_cursor_get(state, &id);
        EXPECT_EQ(id, cursor) << kind;
        // Compares pointers: the window uses the very object in the state's table, which is why
        // destroying the state has to set another cursor first.
        EXPECT_EQ(headless->cursor, state->cursors[static_cast<std::size_t>(cursor)]);
    }
    EXPECT_EQ(state_cursor_set(state, 18), KV_INPUT_UNKNOWN);
    EXPECT_EQ(state_cursor_set(state, 17), 0);
    EXPECT_EQ(headless->cursor, state->cursors[17]);
    // Destroying sets the arrow; the made cursors are freed (the leak check sees the rest).
    kv_state* gone = state;
    EXPECT_EQ(state_destroy(gone), 0);
    EXPECT_EQ(headless->cursor, wnd::cursor_standard(wnd::StandardCursor::Arrow));
    EXPECT_EQ(view_ctx_state_get(view), nullptr);
    // Only gone was set to null by the call. This member still holds the freed address, which
    // TearDown would destroy a second time.
    state = nullptr;
}

// Only the window that holds the capture gives it up.
TEST_F(StateTest, CaptureIsReleasedOnlyByItsHolder) {
    ASSERT_EQ(init(KV_KIND_LINE), 0);
    move({100, 100});
    press({100, 100});
    EXPECT_EQ(wnd::capture_window(), window);
    EXPECT_TRUE(headless->captured);
    move({150, 100});
    release({150, 100});
    EXPECT_EQ(wnd::capture_window(), nullptr);

    wnd::Window* other = wnd::HeadlessWindow::create({10, 10});
    other->set_capture();
    ASSERT_EQ(init(KV_KIND_RECTANGLE), 0);
    // No figure was begun here and the capture belongs to the other window, so cleaning up must
    // leave it there.
    state_clean_up(state);
    EXPECT_EQ(wnd::capture_window(), other);
    wnd::release_capture();
}

TEST_F(StateTest, ConfigureAndDrawPairs) {
    ASSERT_EQ(init(KV_KIND_POLYLINE, 2), 0);
    click({100, 100});
    click({200, 100});
    move({200, 200});
    const QImage during = image();
    ASSERT_EQ(state_undraw(state, d()), 0);
    ASSERT_EQ(state_draw(state, d()), 0);
    EXPECT_EQ(image(), during);

    // The band is taken off before the zoom, while the stored device points still match what is on
    // the window.
    ASSERT_EQ(state_undraw(state, d()), 0);
    ASSERT_EQ(drawing_zoom(d(), 200, 150, 2), 0);
    EXPECT_EQ(state_configure(state, nullptr, nullptr), KV_INPUT_NO_DRAWING);
    kv_drawing* unviewed = drawing_new();
    EXPECT_EQ(state_configure(state, unviewed, nullptr), KV_INPUT_NO_VIEW);
    drawing_free(unviewed);
    ASSERT_EQ(state_configure(state, d(), nullptr), 0);
    for (int i = 0; i < 2; ++i) {
        // dp goes through the zoomed view, so the points match only if state_configure computed
        // them again from the world points.
        const wnd::Point p = dp(world[static_cast<std::size_t>(i)]);
        EXPECT_EQ(state->dev[static_cast<std::size_t>(i)].x, p.x) << i;
        EXPECT_EQ(state->dev[static_cast<std::size_t>(i)].y, p.y) << i;
    }
    // The size is that of the window in pixels, so the zoom by 2 does not change it.
    EXPECT_EQ(state->width, 400);
    EXPECT_EQ(state->height, 300);
}

} // namespace
