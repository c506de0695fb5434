// Pointer tracking: the angle raster, the confine box, the reported coordinates, snapping, the
// keyboard standing in for the mouse, and the crosshair.
#include "state_test_support.h"

namespace {

using namespace state_test;

// Drives the pointer state with synthetic moves, presses and keys and compares the tracked point,
// the logged reason codes and the pixels left on the window. The first two tests call the angle,
// confine and coordinate functions directly with hand-set state fields. The later ones start a
// line input first, so a move or key passes through snapping into the current point and on to the
// recorder. Several tests continue from the point the previous step left behind, so their steps
// cannot be reordered. Images taken before an interaction must match again afterwards, which
// proves that temporary drawing is removed.
TEST_F(StateTest, AngleRaster) {
    struct Case {
        int step;
        kv_point point;
        kv_point want;
    };
    // Snapping turns the point about the origin but keeps its distance, so (10, 9) and (9, 10)
    // both end at sqrt(181), about 13.45, from it.
    const double r = std::hypot(10.0, 9.0);
    // The nearest multiple of the step wins. (10, 9) lies at about 42 degrees and drops to 0,
    // while (9, 10) at about 48 rises to 90. With step 45, 330 is 15 from 315 but 30 from 360.
    // With step 30, 359 rounds up to 360, which must wrap to direction 0.
    const Case cases[] = {
        {90, {10, 9}, {r, 0}},
        {90, {9, 10}, {0, r}},
        {45,
         {10 * std::cos(330 * KV_PI / 180), 10 * std::sin(330 * KV_PI / 180)},
         {10 * std::cos(315 * KV_PI / 180), 10 * std::sin(315 * KV_PI / 180)}},
        {30, {10 * std::cos(359 * KV_PI / 180), 10 * std::sin(359 * KV_PI / 180)}, {10, 0}},
        {90, {10, 10}, {0, std::hypot(10.0, 10.0)}}, // halfway goes to the higher direction
        {0, {10, 9}, {10, 9}},                       // step 0: unchanged
    };
    for (const Case& c : cases) {
        state->angle_step = c.step;
        kv_point p = c.point;
        state_angle_snap(state, 0, 0, p);
        EXPECT_NEAR(p.x, c.want.x, 1e-9) << c.step << " " << c.point.x << "," << c.point.y;
        EXPECT_NEAR(p.y, c.want.y, 1e-9) << c.step << " " << c.point.x << "," << c.point.y;
    }
    // Snapping on the ray keeps a vertex only in the raster direction: the line's end (40, 10)
    // lies at 0 degrees from (10, 10), the polyline's top (25, 35) not at 45 from (10, 21).
    pick_set_type(d(), 1, KV_SNAP_VERTEX);
    state->coor_mode = KV_COOR_RASTER_SNAP;
    state->angle_step = 90;
    // From (10, 10) this point lies at about 2.8 degrees, which rounds to 0. The vertex is on that
    // ray, so x becomes exactly 40 instead of the 31.04 units of the turned pointer distance.
    kv_point p{41, 11.5};
    state_angle_snap(state, 10, 10, p);
    EXPECT_NEAR(p.x, 40, 1e-9);
    EXPECT_NEAR(p.y, 10, 1e-9);
    state->angle_step = 45;
    p = {26, 34};
    state_angle_snap(state, 10, 21, p);
    EXPECT_NEAR(geo_point_direction({10, 21}, p), KV_PI / 4, 1e-9);
    // The length tells which point was used: the pointer is sqrt(425), about 20.62, from the base,
    // the rejected vertex sqrt(421), about 20.52. The tolerance is far smaller than that gap.
    EXPECT_NEAR(std::hypot(p.x - 10, p.y - 21), std::hypot(16.0, 13.0), 1e-9);
}

TEST_F(StateTest, ConfineBoxAndReportedCoordinates) {
    state->coor_mode = KV_COOR_CONFINE;
    // The same box with its y corners in both orders: the limits must be sorted before clamping,
    // or the second box would confine to nothing sensible.
    for (const auto& box : {std::array<double, 4>{0, 0, 100, 50}, {0, 50, 100, 0}}) {
        state_confine_set_box(state, box[0], box[1], box[2], box[3]);
        kv_device_point device{};
        const kv_point outside{120, -5};
        dev_world_to_device(view, &outside, 1, &device);
        kv_point world{};
        // Both the device and the world point are updated in place. (120, -5) is clamped on each
        // axis separately to (100, 0), and the device point has to follow so that the two keep
        // naming one position.
        state_track_pointer(state, device, world, 0);
        EXPECT_EQ(world.x, 100);
        EXPECT_EQ(world.y, 0);
        EXPECT_EQ(device.x, dp({100, 0}).x);
    }
    struct Case {
        std::uint32_t mode;
        kv_point current;
        kv_point reference;
        kv_point want;
    };
    // Relative output subtracts the reference, (30, 40) - (10, 10) = (20, 30). Polar output gives
    // the length and the angle in degrees, so (3, 4) becomes 5 and 53.13. World units count as
    // millimetres: 254 / 25.4 = 10 inches.
    const Case cases[] = {
        {KV_COOR_CONVERT | KV_COOR_RELATIVE, {30, 40}, {10, 10}, {30, 40}}, // no reference bit
        {KV_COOR_CONVERT | KV_COOR_RELATIVE | KV_COOR_REFERENCE, {30, 40}, {10, 10}, {20, 30}},
        {KV_COOR_CONVERT | KV_COOR_POLAR, {3, 4}, {}, {5, 53.1301}},
        {KV_COOR_CONVERT | KV_COOR_INCHES, {254, 0}, {}, {10.0000001, 0}},
        {KV_COOR_POLAR, {3, 4}, {}, {3, 4}}, // without 0x01 nothing is converted
    };
    for (const Case& c : cases) {
        state->coor_mode = c.mode;
        state->current = c.current;
        state->reference = c.reference;
        kv_state_coor out{};
        ASSERT_EQ(state_coor_get(state, &out), 0);
        EXPECT_NEAR(out.x, c.want.x, 1e-4) << c.mode;
        EXPECT_NEAR(out.y, c.want.y, 1e-4) << c.mode;
        // The device coordinates stay those of the current point in each mode; conversion touches
        // the world pair alone.
        EXPECT_EQ(out.device_x, dp(c.current).x) << c.mode;
    }
}

TEST_F(StateTest, SnapsToVerticesButNotToDraggedElements) {
    pick_set_type(d(), 1, KV_SNAP_VERTEX);
    ASSERT_EQ(init(KV_KIND_LINE), 0);
    move({42, 12});
    EXPECT_EQ(state->current.x, 40);
    EXPECT_EQ(state->current.y, 10);
    EXPECT_EQ(state->current_dev.x, dp({40, 10}).x);
    // The press repeats the unsnapped position, so the recorded 40 shows that the application
    // receives the snapped point and not the raw one.
    press({42, 12});
    EXPECT_EQ(rec.last(KV_REASON_FIRST).world[0].x, 40);
    // Ends the line input before the kind and the running flag are set by hand below, so that its
    // handlers do not mix with the simulated drag.
    state_exit(state, d(), nullptr);

    // While a dragging kind runs, the picked elements are out of the search.
    pick({f.line});
    state->kind = KV_KIND_MOVE;
    state->flags[KV_SF_RUNNING] = 1;
    kv_device_point device{dp({42, 12}).x, dp({42, 12}).y};
    kv_point found{};
    state_snap_point(state, device, found, 1, 0);
    EXPECT_NE(found.x, 40);
    EXPECT_TRUE(elem_is_shown(f.line)); // visible again afterwards
    // The last argument 1 lets the picked elements take part again, so the same pointer position
    // finds the line's end at 40.
    state_snap_point(state, device, found, 1, 1);
    EXPECT_EQ(found.x, 40);
    // No real drag was started, so the two fields are put back by hand and not by state_exit.
    state->flags[KV_SF_RUNNING] = 0;
    state->kind = KV_KIND_IDLE;
}

TEST_F(StateTest, ArrowKeysStepWarpAndRound) {
    drawing_set_grid(d(), 0, 0, 10, 10);
    ASSERT_EQ(init(KV_KIND_LINE), 0);
    move({100, 100});
    struct Case {
        int vk;
        bool shift;
        bool ctrl;
        kv_point want;
    };
    // Each case starts where the one before it ended. A plain arrow steps by the grid width 10,
    // with Shift or Ctrl by 1: x runs 100, 110, 110, 109, 109 and y 100, 100, 110, 110, 109. Codes
    // 37 to 40 are left, up, right and down.
    const Case cases[] = {
        {39, false, false, {110, 100}},
        {38, false, false, {110, 110}},
        {37, true, false, {109, 110}},
        {40, false, true, {109, 109}},
    };
    for (const Case& c : cases) {
        state->flags[KV_SF_SHIFT] = c.shift;
        state->flags[KV_SF_CTRL] = c.ctrl;
        headless->warps.clear();
        rec.log.clear();
        key(c.vk);
        EXPECT_EQ(state->current.x, c.want.x) << c.vk;
        EXPECT_EQ(state->current.y, c.want.y) << c.vk;
        ASSERT_EQ(headless->warps.size(), 1u) << c.vk;
        const wnd::Point d = dp(c.want);
        // The recorded warp lies 100 pixels right and 50 down of the window pixel for the same
        // world point.
        EXPECT_EQ(headless->warps[0], (wnd::Point{d.x + 100, d.y + 50})) << c.vk;
        EXPECT_EQ(rec.reasons(true), "7") << c.vk;
    }
    state->flags[KV_SF_SHIFT] = state->flags[KV_SF_CTRL] = 0;
    // With the grid bit the point lands on the grid.
    pick_set_type(d(), 1, KV_SNAP_GRID);
    // The start is (109, 109). The step gives x = 119, which rounds to 120, and y rounds to 110
    // although the key moved along x alone.
    key(39);
    EXPECT_EQ(state->current.x, 120);
    EXPECT_EQ(state->current.y, 110);
    // Fine steps in inches (without the warp, whose motion lands on a pixel).
    pick_set_type(d(), 0, KV_SNAP_GRID);
    state_flag_set(state, KV_SF_ARROWS_WARP, 0);
    state->coor_mode |= KV_COOR_INCHES;
    state->flags[KV_SF_CTRL] = 1;
    key(39);
    // In inch mode the Ctrl step is 0.005 inch, and 0.005 * 25.4 = 0.127 is added to 120.
    EXPECT_NEAR(state->current.x, 120.127, 1e-9);
    state->flags[KV_SF_CTRL] = 0;
    state->coor_mode &= ~static_cast<std::uint32_t>(KV_COOR_INCHES);
    state_flag_set(state, KV_SF_ARROWS_WARP, 1);
    // No step past the visible rectangle, but the key still goes to the application.
    move({395, 100});
    rec.log.clear();
    headless->warps.clear();
    // The step would reach 405. It is dropped whole and not shortened to the border, so x keeps
    // 395 and no warp is sent.
    key(39);
    EXPECT_EQ(state->current.x, 395);
    EXPECT_TRUE(headless->warps.empty());
    EXPECT_EQ(rec.reasons(true), "7");
}

TEST_F(StateTest, ArrowsFollowTheScreenInADownwardDrawing) {
    // The y limits are given as 300 then 0, so world y grows down the screen and the up arrow has
    // to lower it.
    ASSERT_EQ(drawing_set_bounds(d(), KV_INIT_WINDOW, 0, 300, 400, 0), 0);
    drawing_set_grid(d(), 0, 0, 10, 10);
    repaint();
    ASSERT_EQ(init(KV_KIND_LINE), 0);
    move({100, 100});
    const wnd::Point before = dp({100, 100});
    key(38); // up on the screen
    EXPECT_EQ(state->current.y, 90);
    EXPECT_EQ(dp(state->current).y, before.y - 10);
    key(40);
    key(40);
    EXPECT_EQ(state->current.y, 110);
}

// A line by the keyboard alone: a held space presses, arrows move (the warp's motion moves the
// band), the release of the space finishes; escape cancels and restarts; typed characters
// neither press nor move.
TEST_F(StateTest, LineByKeyboard) {
    drawing_set_grid(d(), 0, 0, 10, 10);
    ASSERT_EQ(init(KV_KIND_LINE), 0);
    move({100, 100});
    const QImage clean = image();
    // As characters these codes are the space and % & ' (, yet as virtual keys 37 to 40 are the
    // arrows. Treating a character as a key would move the point or start a line.
    for (const int byte : {32, 37, 38, 39, 40}) {
        character(byte);
        EXPECT_EQ(state->current.x, 100) << byte;
        EXPECT_EQ(state->current.y, 100) << byte;
    }
    EXPECT_EQ(rec.reasons(), "7 7 7 7 7");
    EXPECT_EQ(state->flags[KV_SF_RUNNING], 0);

    rec.log.clear();
    key(32);
    headless->send({wnd::InputKind::KeyDown, {}, 0, 32, true});
    for (int i = 0; i < 3; ++i)
        key(39);
    EXPECT_TRUE(black_at({120, 100}));
    EXPECT_FALSE(black_at({140, 100}));
    headless->send({wnd::InputKind::KeyUp, {}, 0, 32, true}); // a repeat: dropped
    key_up(32);
    // The first space gives 0 and 7, its held repeat just another 7, and the three arrows one 7
    // each. The final 1 comes from the real release, as the repeated one leaves no entry.
    EXPECT_EQ(rec.reasons(), "0 7 7 7 7 7 1");
    const entry& done = rec.last(KV_REASON_FINISHED);
    ASSERT_EQ(done.points, 2);
    EXPECT_EQ(done.world[0].x, 100);
    EXPECT_EQ(done.world[1].x, 130);
    // The band is erased on finishing, and the finished line is reported to the application but
    // not painted here.
    EXPECT_EQ(image(), clean);

    rec.log.clear();
    key(32);
    key(38);
    key(27);
    EXPECT_EQ(rec.reasons(), "0 7 7 3 7");
    // After escape the left-button handler is still installed, so the next press can begin a new
    // line without another init.
    EXPECT_NE(state->handlers[KV_SLOT_LEFT_DOWN], nullptr);
    EXPECT_EQ(image(), clean);
}

TEST_F(StateTest, CrosshairFollowsAndLeavesClean) {
    const QImage clean = image();
    ASSERT_EQ(state_flag_set(state, KV_SF_CROSSHAIR, 1), 0);
    move({200, 150});
    const wnd::Point p = dp({200, 150});
    // The probes sit near the window's edges, far from the pointer, so they show that both hairs
    // span the window.
    EXPECT_TRUE(black_px(5, p.y));
    EXPECT_TRUE(black_px(p.x, 290));
    move({250, 100});
    EXPECT_FALSE(black_px(5, p.y));
    EXPECT_TRUE(black_px(5, dp({250, 100}).y));
    // A motion to x = 450, beyond the window, has to take the crosshair away without drawing a new
    // one.
    headless->send({wnd::InputKind::Motion, {450, 10}, 0, 0, false});
    EXPECT_EQ(image(), clean);
    move({210, 120});
    ASSERT_EQ(state_undraw(state, d()), 0);
    EXPECT_EQ(image(), clean);
    // Drawing again restores the crosshair at the last tracked point, with no further motion
    // needed.
    ASSERT_EQ(state_draw(state, d()), 0);
    EXPECT_TRUE(black_px(5, dp({210, 120}).y));
}

} // namespace
