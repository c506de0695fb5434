// The figure kinds: event scripts with their reasons, points and band pixels, the ways a figure
// ends, kind 1 and its frame, and one session that draws elements from the reported points.
#include "state_test_support.h"

#include "engine/core/geo_intersect.h"

#include <algorithm>

namespace {

using namespace state_test;

// A script step: m move, p press, r release, c click (move, press, release), e the enter key,
// x escape, o a motion outside the window.
struct step {
    char op;
    // Not read for 'e', 'x' and 'o', which is why scripts give those steps an empty point.
    kv_point at;
};

// Turns compact scripts into input for the figure kinds and looks at the pixels they leave. The
// tests arm a kind, run a script and compare the recorder's log; the window must end as it was
// before the figure.
class KindTest : public StateTest {
protected:
    // A black pixel at the point or next to it (curves and the edges a box leaves out).
    bool near_black(kv_point p) const {
        // Searches the 3 by 3 pixels round the converted point, so a curve rounded to a
        // neighbouring pixel still counts.
        const wnd::Point q = dp(p);
        for (int y = q.y - 1; y <= q.y + 1; ++y)
            for (int x = q.x - 1; x <= q.x + 1; ++x)
                if (black_px(x, y))
                    return true;
        return false;
    }
    void run(const std::vector<step>& script) {
        for (const step& s : script) {
            switch (s.op) {
            case 'm':
                move(s.at);
                break;
            case 'p':
                press(s.at);
                break;
            case 'r':
                release(s.at);
                break;
            case 'c':
                click(s.at);
                break;
            case 'e':
                key(13);
                break;
            case 'x':
                key(27);
                break;
            case 'o':
                // Given in window pixels, not through dp: x = -20 lies left of the window whatever
                // the drawing's bounds are.
                headless->send({wnd::InputKind::Motion, {-20, 100}, 0, 0, false});
                break;
            default:
                break;
            }
        }
    }
};

// Every case starts from a cleared log and ends in the idle kind, after which the window must
// match the first image and no window may hold the pointer capture.
TEST_F(KindTest, ScriptsReasonsAndPoints) {
    struct Case {
        const char* what;
        int kind;
        // Handed to init. For kinds 10 and 11 it is the number of points that completes the
        // figure; for kind 9 a larger number does not prevent an earlier end, as the case with 5
        // finishes with three.
        int count;
        std::vector<step> script;
        const char* reasons; // motion, enter and leave left out; 7 is every key
        std::vector<kv_point> points;
    };
    // In a reason string 6 marks a point taken between the first and the last. The polyline of two
    // shows the snap distance at work: (112, 100) is 2 units from (110, 100), so it ends the
    // figure and is not stored. The enter key adds the pointer's position to a polyline, but with
    // kind 10 it is merely reported as 7.
    const Case cases[] = {
        {"line",
         2,
         0,
         {{'m', {100, 100}}, {'p', {100, 100}}, {'m', {150, 120}}, {'r', {150, 120}}},
         "0 1",
         {{100, 100}, {150, 120}}},
        {"line on one point", 2, 0, {{'c', {100, 100}}}, "0 3", {}},
        {"rectangle",
         3,
         0,
         {{'p', {100, 100}}, {'m', {150, 130}}, {'r', {150, 130}}},
         "0 1",
         {{100, 100}, {150, 130}}},
        {"flat rectangle",
         3,
         0,
         {{'p', {100, 100}}, {'m', {150, 100}}, {'r', {150, 100}}},
         "0 3",
         {}},
        {"ellipse",
         4,
         0,
         {{'p', {100, 100}}, {'m', {150, 130}}, {'e', {}}},
         "0 1 7",
         {{100, 100}, {150, 130}}},
        {"circle",
         5,
         0,
         {{'p', {200, 150}}, {'m', {230, 150}}, {'r', {230, 150}}},
         "0 1",
         {{200, 150}, {230, 150}}},
        {"circle by diameter",
         6,
         0,
         {{'p', {100, 150}}, {'m', {160, 150}}, {'r', {160, 150}}},
         "0 1",
         {{100, 150}, {160, 150}}},
        {"arc",
         7,
         0,
         {{'p', {200, 150}},
          {'m', {240, 150}},
          {'r', {240, 150}},
          {'m', {200, 190}},
          {'p', {200, 190}}},
         "0 6 1",
         {{200, 150}, {240, 150}, {200, 190}}},
        {"arc with the centre as second point", 7, 0, {{'c', {200, 150}}}, "0 3", {}},
        {"arc whose end lies on the start ray",
         7,
         0,
         {{'p', {200, 150}},
          {'m', {240, 150}},
          {'r', {240, 150}},
          {'m', {260, 150}},
          {'p', {260, 150}}},
         "0 6 3",
         {}},
        {"polyline ended by a click on its last point",
         9,
         2,
         {{'c', {100, 100}}, {'c', {150, 100}}, {'c', {150, 150}}, {'c', {150, 150}}},
         "0 6 6 1",
         {{100, 100}, {150, 100}, {150, 150}}},
        {"polyline of two: a click within the snap distance ends it",
         9,
         2,
         {{'c', {100, 100}}, {'c', {110, 100}}, {'c', {112, 100}}},
         "0 6 1",
         {{100, 100}, {110, 100}}},
        {"polyline of count 0 counts as 2: a click on the start point is ignored",
         9,
         0,
         {{'c', {100, 100}}, {'c', {100, 100}}, {'x', {}}},
         "0 3 7",
         {}},
        {"polyline ended by the enter key",
         9,
         5,
         {{'c', {100, 100}}, {'c', {150, 100}}, {'m', {150, 160}}, {'e', {}}},
         "0 6 1 7",
         {{100, 100}, {150, 100}, {150, 160}}},
        {"four points from the first; the enter key does nothing",
         10,
         4,
         {{'c', {100, 100}}, {'c', {150, 100}}, {'c', {150, 150}}, {'e', {}}, {'c', {100, 150}}},
         "0 6 6 7 1",
         {{100, 100}, {150, 100}, {150, 150}, {100, 150}}},
        {"two points from the first",
         10,
         2,
         {{'c', {100, 100}}, {'c', {150, 100}}},
         "0 1",
         {{100, 100}, {150, 100}}},
        {"three points from the previous; a repeated point is ignored",
         11,
         3,
         {{'c', {100, 100}}, {'c', {150, 100}}, {'c', {150, 100}}, {'c', {150, 150}}},
         "0 6 1",
         {{100, 100}, {150, 100}, {150, 150}}},
        {"two points from the previous",
         11,
         2,
         {{'c', {100, 100}}, {'c', {150, 100}}},
         "0 1",
         {{100, 100}, {150, 100}}},
        {"points of count 0", 1, 0, {{'c', {100, 100}}, {'c', {120, 130}}}, "0 0", {{120, 130}}},
    };
    const QImage clean = image();
    for (const Case& c : cases) {
        ASSERT_EQ(init(c.kind, c.count), 0) << c.what;
        // Cleared after init, so whatever arming the kind reports stays out of the comparison.
        rec.log.clear();
        run(c.script);
        EXPECT_EQ(rec.reasons(), c.reasons) << c.what;
        // Kind 1 does not report a finish, so its points are looked up under the first-point
        // reason. last() returns the newest entry, which is why the case with two clicks expects
        // only (120, 130).
        const entry& done = rec.last(c.kind == 1 ? KV_REASON_FIRST : KV_REASON_FINISHED);
        // An empty list stands for a figure that was cancelled; there is no finished entry to
        // compare.
        if (!c.points.empty()) {
            ASSERT_EQ(done.world.size(), c.points.size()) << c.what;
            for (std::size_t i = 0; i < c.points.size(); ++i) {
                EXPECT_EQ(done.world[i].x, c.points[i].x) << c.what << " " << i;
                EXPECT_EQ(done.world[i].y, c.points[i].y) << c.what << " " << i;
            }
        }
        state_init(state, KV_KIND_IDLE, 0, nullptr, 0);
        EXPECT_EQ(image(), clean) << c.what;
        EXPECT_EQ(wnd::capture_window(), nullptr) << c.what;
    }
}

// The rubber bands as they show.
TEST_F(KindTest, BandPixels) {
    struct Probe {
        kv_point at;
        bool black;
    };
    struct Case {
        const char* what;
        int kind;
        std::vector<step> script;
        std::vector<Probe> probes;
    };
    // The offset of the 45 degree point on a circle of radius 40, about 28.28. The arc from (240,
    // 150) to (200, 190) round (200, 150) covers the upper right quarter, so (228.28, 178.28) is
    // black and its mirror images to the left and below are not.
    const double c45 = 40 * std::cos(KV_PI / 4);
    const Case cases[] = {
        {"line",
         2,
         {{'m', {100, 100}}, {'p', {100, 100}}, {'m', {160, 100}}},
         {{{130, 100}, true}, {{170, 100}, false}}},
        {"rectangle outline",
         3,
         {{'m', {100, 100}}, {'p', {100, 100}}, {'m', {160, 140}}},
         {{{130, 100}, true}, {{100, 120}, true}, {{130, 120}, false}}},
        {"circle round its centre",
         5,
         {{'m', {200, 150}}, {'p', {200, 150}}, {'m', {230, 150}}},
         {{{200, 180}, true}, {{170, 150}, true}, {{200, 150}, false}, {{200, 190}, false}}},
        {"circle on its diameter",
         6,
         {{'m', {100, 150}}, {'p', {100, 150}}, {'m', {160, 150}}},
         {{{130, 180}, true}, {{130, 120}, true}, {{130, 150}, false}}},
        {"arc counter-clockwise from the start point",
         7,
         {{'m', {200, 150}},
          {'p', {200, 150}},
          {'m', {240, 150}},
          {'r', {240, 150}},
          {'m', {200, 190}}},
         {{{200 + c45, 150 + c45}, true},
          {{200 - c45, 150 + c45}, false},
          {{200 + c45, 150 - c45}, false}}},
        {"polyline through its vertices",
         9,
         {{'c', {100, 100}}, {'c', {150, 100}}, {'m', {150, 160}}},
         {{{125, 100}, true}, {{150, 130}, true}, {{125, 130}, false}}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(init(c.kind, 2), 0) << c.what;
        run(c.script);
        // The two expectations use different tests: a black probe accepts a neighbouring pixel,
        // while a white probe looks at its own point, where a band passing close by does no harm.
        for (const Probe& p : c.probes)
            EXPECT_EQ(p.black ? near_black(p.at) : black_at(p.at), p.black)
                << c.what << " at " << p.at.x << "," << p.at.y;
        // The scripts stop while the band is still up, because that is what the probes look at.
        // Leaving the kind here clears it away for the next case.
        state_exit(state, d(), nullptr);
    }
}

// Every band kind ends clean when cancelled, left and re-entered, or released outside.
TEST_F(KindTest, EveryKindEndsClean) {
    const QImage clean = image();
    for (const int kind : {2, 3, 4, 5, 6, 7, 9, 10, 11}) {
        for (const char* how : {"escape", "left and re-entered", "released outside"}) {
            // The count of 4 matters to the kinds from 9 up: it keeps the figure open through the
            // clicks below, so there is still a band to cancel.
            ASSERT_EQ(init(kind, 4), 0) << kind;
            rec.log.clear();
            run({{'m', {100, 100}}, {'p', {100, 100}}, {'m', {150, 140}}});
            // Follows the pointer through the longer scripts. The re-entry below must come back to
            // this very point, or the band would differ from the saved picture for a good reason.
            kv_point last{150, 140};
            // An arc has no arc band until its start point is taken, so the release fixes that
            // point and another motion opens the arc. The kinds from 9 up get a further click, so
            // that their band has more than one segment.
            if (kind == 7) {
                run({{'r', last}, {'m', {200, 160}}});
                last = {200, 160};
            } else if (kind >= 9) {
                run({{'r', last}, {'c', {180, 120}}, {'m', {200, 160}}});
                last = {200, 160};
            }
            const std::string h = how;
            if (h == "escape") {
                key(27);
            } else if (h == "left and re-entered") {
                const QImage shown = image();
                EXPECT_NE(shown, clean) << kind;
                // While the pointer is outside the band is hidden but the figure stays alive:
                // coming back to the same point must restore the same pixels, and the escape after
                // that must still find something to cancel.
                run({{'o', {}}});
                EXPECT_EQ(image(), clean) << kind << " " << how;
                run({{'m', last}});
                EXPECT_EQ(image(), shown) << kind << " " << how;
                key(27);
            } else {
                // Row 310 is below the 300 rows of the window. The release there must cancel the
                // figure, not take a point outside.
                headless->send({wnd::InputKind::Motion, {200, 310}, 0, 0, false});
                headless->send({wnd::InputKind::LeftUp, {200, 310}, 0, 0, false});
            }
            EXPECT_NE(rec.reasons().find('3'), std::string::npos) << kind << " " << how;
            EXPECT_EQ(image(), clean) << kind << " " << how;
            state_init(state, KV_KIND_IDLE, 0, nullptr, 0);
        }
    }
}

TEST_F(KindTest, RectangleNarrowerThanTheToleranceCancels) {
    // One pixel is a millionth of a unit: 50 pixels wide is 0.00005.
    ASSERT_EQ(drawing_set_bounds(d(), KV_INIT_WINDOW, 0, 0, 0.0004, 0.0003), 0);
    ASSERT_EQ(init(KV_KIND_RECTANGLE), 0);
    // Positions are in pixels. The figure is 150 pixels high, three times its width, so the width
    // is the smaller side and the one that falls below the tolerance.
    headless->send({wnd::InputKind::LeftDown, {100, 200}, 0, 0, false});
    headless->send({wnd::InputKind::Motion, {150, 50}, 0, 0, false});
    headless->send({wnd::InputKind::LeftUp, {150, 50}, 0, 0, false});
    EXPECT_EQ(rec.reasons(), "0 3");
}

TEST_F(KindTest, EllipseReportsNoReferenceWhileFinishing) {
    for (const int kind : {3, 4}) {
        rec.log.clear();
        ASSERT_EQ(init(kind), 0);
        run({{'p', {100, 100}}, {'m', {150, 130}}, {'r', {150, 130}}});
        // For kind 3 the finished entry carries the reference bit in its mode, for kind 4 the bit
        // must be absent. The mask leaves the other mode bits out of the check.
        EXPECT_EQ(rec.last(KV_REASON_FINISHED).mode & KV_COOR_REFERENCE,
                  kind == 4 ? 0u : static_cast<std::uint32_t>(KV_COOR_REFERENCE));
    }
}

TEST_F(KindTest, ArcInADownwardDrawing) {
    // The bottom of the window is y = 300 and the top is y = 0, so y grows downward on the screen.
    ASSERT_EQ(drawing_set_bounds(d(), KV_INIT_WINDOW, 0, 300, 400, 0), 0);
    repaint();
    ASSERT_EQ(init(KV_KIND_ARC), 0);
    run({{'p', {200, 150}},
         {'m', {240, 150}},
         {'r', {240, 150}},
         {'m', {200, 130}},
         {'p', {200, 130}}});
    // The radius is 240 - 200 = 40. The pointer at (200, 130) gives only a direction, and the end
    // goes on the circle at (200, 150 - 40) = (200, 110). End and start change places compared
    // with an upright drawing: from (200, 110) to (240, 150) the arc runs counter-clockwise in
    // world coordinates.
    const entry& done = rec.last(KV_REASON_FINISHED);
    ASSERT_EQ(done.points, 3);
    EXPECT_EQ(done.world[0].x, 200);
    EXPECT_NEAR(done.world[1].x, 200, 1e-9); // the end, put on the circle
    EXPECT_NEAR(done.world[1].y, 110, 1e-9);
    EXPECT_EQ(done.world[2].x, 240); // the start as taken
    EXPECT_EQ(done.world[2].y, 150);
}

TEST_F(KindTest, FullPolylineEndsOnTheNextClick) {
    state_destroy(state);
    world.assign(4, kv_point{});
    // The last argument limits the state to 3 points. The fourth click, at (200, 150), therefore
    // ends the figure instead of adding to it, and the last stored point stays (150, 150).
    ASSERT_EQ(state_create(state, nullptr, window, 0, world.data(), 3), 0);
    // The recorder still points to the destroyed state and has to be given the new one before any
    // event is sent.
    rec.state = state;
    ASSERT_EQ(init(KV_KIND_POLYLINE, 2), 0);
    run({{'c', {100, 100}}, {'c', {150, 100}}, {'c', {150, 150}}, {'c', {200, 150}}});
    EXPECT_EQ(rec.reasons(), "0 6 6 1");
    EXPECT_EQ(rec.last(KV_REASON_FINISHED).points, 3);
    EXPECT_EQ(rec.last(KV_REASON_FINISHED).world[2].y, 150);
}

TEST_F(KindTest, PointsWithAFrameFromTheSizer) {
    // Without a drawing the call is refused with its own code, and the next line sets the frame
    // the rest of the test works with.
    ASSERT_EQ(state_sizer_set_box(state, nullptr, 20, 10, 0, 0), KV_INPUT_NO_DRAWING);
    ASSERT_EQ(state_sizer_set_box(state, d(), 20, 10, 0, 0), 0);
    const QImage clean = image();
    ASSERT_EQ(init(KV_KIND_POINTS, 1), 0);
    move({100, 100});
    // With the 20 by 10 frame, columns p.x to p.x + 19 and rows p.y - 10 to p.y - 1 are covered.
    // The pointer's own row and column p.x + 20 stay free, which pins the size to the pixel.
    const wnd::Point p = dp({100, 100});
    // The lower-left corner follows the pointer.
    EXPECT_TRUE(black_px(p.x, p.y - 1));
    EXPECT_TRUE(black_px(p.x + 19, p.y - 10));
    EXPECT_FALSE(black_px(p.x, p.y));
    EXPECT_FALSE(black_px(p.x + 20, p.y - 10));
    // A new sizer moves the shown frame.
    ASSERT_EQ(state_sizer_set_box(state, d(), 40, 10, 0, 0), 0);
    EXPECT_TRUE(black_px(p.x + 39, p.y - 10));
    // The old right edge must be gone. The probe sits halfway up, at p.y - 5, because the wider
    // frame's top and bottom edges also cross this column.
    EXPECT_FALSE(black_px(p.x + 19, p.y - 5));
    click({120, 130});
    EXPECT_EQ(rec.reasons(), "0");
    EXPECT_EQ(rec.last(KV_REASON_FIRST).world[0].y, 130);
    EXPECT_TRUE(black_px(dp({120, 130}).x + 39, dp({120, 130}).y - 10)); // shown again
    // Leaving the window takes the frame away although the kind is still armed.
    send(wnd::InputKind::Leave, {});
    EXPECT_EQ(image(), clean);
}

// Kind 1 with the copy flag: the selection step leaves nothing picked and no handles, and only
// tracks until the dragged copy exists.
TEST_F(KindTest, PointsDraggingTheCopyPreparesTheSelection) {
    pick({f.line});
    // Set before init, unlike the edit flags, because it is init that clears the selection and
    // suppresses the handles, as the checks right below show.
    ASSERT_EQ(state_flag_set(state, KV_SF_DRAG_COPY, 1), 0);
    ASSERT_EQ(init(KV_KIND_POINTS, 1), 0);
    EXPECT_EQ(f.drawing->pick_set, nullptr);
    EXPECT_EQ(state->handles_suppressed, 1);
    EXPECT_EQ(state->frame_shown, 0);
    const QImage before = image();
    // With no frame and no copy to drag yet, a motion has nothing to draw, so the image must not
    // change at all.
    move({200, 200});
    EXPECT_EQ(image(), before);
    click({210, 200});
    EXPECT_EQ(rec.reasons(), "0");
    EXPECT_EQ(state->temp_pick_id, -1);
}

// A host session: its callbacks make the elements from the reported points and draw them; the
// window then shows what a fresh redraw in a second view shows.
TEST_F(KindTest, SessionDrawsElementsFromReportedPoints) {
    // Vertex snapping is on for the polyline and is switched off again before the keyboard line,
    // which is meant to land on the grid.
    pick_set_type(d(), 1, KV_SNAP_VERTEX);
    std::vector<kv_element*> made;
    rec.hook = [&](int reason) {
        if (reason != KV_REASON_FINISHED)
            return;
        // Maps a kind to the element it makes: 2 to a line, 7 to an arc, 9 to a polyline, the rest
        // to 0. The circle and the rectangle below are cancelled, so if either finished, the check
        // on type would fail.
        const int types[KV_NKINDS] = {0, 0, KV_LINE, 0, 0, 0, 0, KV_ARC, 0, KV_POLYLINE};
        const int type = state->kind < 10 ? types[state->kind] : 0;
        ASSERT_NE(type, 0) << state->kind;
        // Points are taken from the log entry just written, which holds its own copies, so the
        // element does not depend on the state's buffer.
        const entry& e = rec.log.back();
        kv_element* el = make(type, e.world);
        ASSERT_NE(el, nullptr);
        // Earlier picks are dropped first, because pick_draw works on the selection. The flush
        // then brings the drawing to the window.
        pick_clear(d());
        ASSERT_EQ(drawing_insert_element(d(), el), 1);
        pick_draw(d());
        drawing_flush_view(d(), KV_INIT_WINDOW);
        made.push_back(el);
    };
    // A polyline by clicks that snap to vertices, ended on its last point.
    ASSERT_EQ(init(KV_KIND_POLYLINE, 2), 0);
    // (42, 12) snaps to the line's end (40, 10) and (68, 32) to the rectangle's corner (70, 30),
    // while (150, 80) has no vertex near it and stays. The last click, one unit off in x and y, is
    // close enough to the last point to end the figure.
    run({{'c', {42, 12}}, {'c', {68, 32}}, {'c', {150, 80}}, {'c', {151, 81}}});
    // A line by the keyboard alone.
    ASSERT_EQ(init(KV_KIND_LINE), 0);
    pick_set_type(d(), 0, KV_SNAP_VERTEX);
    drawing_set_grid(d(), 0, 0, 10, 10);
    move({200, 100});
    // Space pressed acts as the button: it sets the first point at (200, 100). Two steps right and
    // one up on the grid of 10 lead to (220, 110), and letting go of space finishes the line. The
    // log shows this as 0, four times 7 and then 1.
    key(32);
    key(39);
    key(39);
    key(38);
    key_up(32);
    // An arc.
    ASSERT_EQ(init(KV_KIND_ARC), 0);
    run({{'p', {300, 150}},
         {'m', {340, 150}},
         {'r', {340, 150}},
         {'m', {300, 200}},
         {'p', {300, 200}}});
    // A circle cancelled by escape, a rectangle by a release outside.
    ASSERT_EQ(init(KV_KIND_CIRCLE), 0);
    run({{'p', {250, 250}}, {'m', {270, 250}}, {'x', {}}});
    ASSERT_EQ(init(KV_KIND_RECTANGLE), 0);
    run({{'p', {250, 250}}, {'m', {270, 270}}, {'o', {}}});
    // The pointer is already outside, so this release cancels the rectangle with 3 and no element
    // is made.
    headless->send({wnd::InputKind::LeftUp, {-20, 100}, 0, 0, false});
    // 8: each start while the kind before still runs.
    EXPECT_EQ(rec.reasons(), "0 6 6 1 8 0 7 7 7 7 1 8 0 6 1 8 0 3 7 8 0 3");

    ASSERT_EQ(made.size(), 3u);
    // Copies the points before freeing the list, then reverses them into drawing order, so that
    // index 0 is the first point clicked.
    const auto points_of = [](kv_element* e) {
        std::vector<kv_point> out;
        kv_list list = elem_points(e, nullptr);
        for (kv_list_node* n = list; n != nullptr; n = list_next(n))
            out.push_back(*reinterpret_cast<const kv_point*>(list_value(n)));
        list_free(list);
        std::reverse(out.begin(), out.end()); // the list is built front first
        return out;
    };
    const std::vector<kv_point> polyline = points_of(made[0]);
    ASSERT_EQ(polyline.size(), 3u);
    EXPECT_EQ(polyline[0].x, 40); // snapped to the line's end
    EXPECT_EQ(polyline[0].y, 10);
    EXPECT_EQ(polyline[1].x, 70); // to the rectangle's corner
    EXPECT_EQ(polyline[1].y, 30);
    EXPECT_EQ(polyline[2].x, 150);
    const std::vector<kv_point> line = points_of(made[1]);
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(line[0].x, 200);
    EXPECT_EQ(line[1].x, 220);
    EXPECT_EQ(line[1].y, 110);
    EXPECT_EQ(made[2]->type, KV_ARC);

    pick_clear(d());
    // The same size as the fixture's window, so the two surfaces can be compared pixel by pixel.
    wnd::Window* second = wnd::HeadlessWindow::create({400, 300});
    kv_view* fresh = nullptr;
    ASSERT_EQ(view_ctx_new(fresh), 1);
    ASSERT_EQ(dev_view_form(fresh, second, "/nonexistent"), 1);
    ASSERT_EQ(dev_view_assign(fresh, second), 1);
    ASSERT_EQ(dev_view_resize(fresh, KV_BUFFER_BASE | KV_BUFFER_DISPLAY), 1);
    // From here on clearing, redrawing and flushing go to the second view, and the first window
    // keeps what the session drew. The selection was cleared above, so picks play no part in the
    // redraw.
    ASSERT_EQ(drawing_attach_view(d(), fresh), 1);
    drawing_clear_view(d());
    drawing_redraw(d());
    drawing_flush_view(d(), KV_INIT_WINDOW);
    const QImage& shown = window->surface();
    const QImage& fresh_image = second->surface();
    int differ = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            if (shown.pixel(x, y) != fresh_image.pixel(x, y)) {
                // Reports the first ten differing pixels in detail and merely counts the rest, so
                // a wholly different picture does not flood the output.
                if (differ < 10)
                    ADD_FAILURE() << x << "," << y << " " << std::hex << shown.pixel(x, y) << " "
                                  << fresh_image.pixel(x, y);
                ++differ;
            }
    EXPECT_EQ(differ, 0);
    // The fixture's view goes back before the temporary one is freed, otherwise the drawing would
    // be left attached to a freed view.
    drawing_attach_view(d(), view);
    view_ctx_free(fresh);
}

} // namespace
