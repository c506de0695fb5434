// Dragging the selection: moving, resizing and rotating the picked elements by a frame or live,
// the confine box of a move, snapping while dragging, the copy that kind 1 drags, and the
// references the state keeps to elements.
#include "state_test_support.h"

#include "engine/core/klv_file.h"
#include "engine/view/pick_props.h"
#include "engine/view/pick_select.h"
#include "hex_fixture.h"
#include "temp_dir.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace state_test;

class DragTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        ASSERT_EQ(drawing_set_snap(d(), 4), 0);
        // Handles are window feedback a fresh redraw does not show.
        state_flag_set(state, KV_SF_HANDLES, 0);
    }
    // The elements become the pick set and the window shows them so.
    void show(std::initializer_list<kv_element*> elements) {
        pick(elements);
        repaint();
    }
    // The element's box as two corners.
    std::vector<kv_point> box_of(kv_element* e) const {
        kv_rect r{};
        elem_bounds(e, view, &r);
        return {{r.xmin, r.ymin}, {r.xmax, r.ymax}};
    }
    static std::vector<kv_point> points_of(kv_element* e) {
        std::vector<kv_point> out;
        kv_list list = elem_points(e, nullptr);
        for (kv_list_node* n = list; n != nullptr; n = list_next(n))
            out.push_back(*reinterpret_cast<const kv_point*>(list_value(n)));
        list_free(list);
        std::reverse(out.begin(), out.end());
        return out;
    }
    // What a full redraw of the drawing shows in a second view of the same size.
    QImage fresh() {
        wnd::Window* second = wnd::HeadlessWindow::create({400, 300});
        kv_view* other = nullptr;
        EXPECT_EQ(view_ctx_new(other), 1);
        dev_view_form(other, second, "/nonexistent");
        dev_view_assign(other, second);
        dev_view_resize(other, KV_BUFFER_BASE | KV_BUFFER_DISPLAY);
        drawing_attach_view(d(), other);
        drawing_clear_view(d());
        drawing_redraw(d());
        drawing_flush_view(d(), KV_INIT_WINDOW);
        QImage out = second->surface().copy();
        drawing_attach_view(d(), view);
        view_ctx_free(other);
        return out;
    }
    std::vector<kv_element*> picked() const { return elements_of(d()->pick_set); }
    std::vector<kv_element*> top() const { return elements_of(d()->elements); }
    // Starts a kind, then sets the flags (id, value) pairs.
    void start(int kind, std::initializer_list<std::pair<int, int>> flags = {}) {
        for (const auto& [id, value] : flags)
            ASSERT_EQ(state_flag_set(state, id, value), 0) << id;
        ASSERT_EQ(init(kind), 0);
    }
    void drag(kv_point from, std::initializer_list<kv_point> through) {
        move(from);
        press(from);
        for (const kv_point p : through)
            move(p);
    }
};

// The pixels where two images differ, the first few named.
std::string differences(const QImage& a, const QImage& b) {
    std::string out;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && n++ < 8)
                out += std::to_string(x) + "," + std::to_string(y) + " ";
    return n == 0 ? "" : std::to_string(n) + ": " + out;
}

void expect_points(const std::vector<kv_point>& got, const std::vector<kv_point>& want,
                   double tolerance = 0.0) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, tolerance) << i;
        EXPECT_NEAR(got[i].y, want[i].y, tolerance) << i;
    }
}

// ---- Move -------------------------------------------------------------------------------------

TEST_F(DragTest, MoveByFrameLeavesTheElementsAndEndsClean) {
    show({f.line});
    const QImage clean = image();
    start(KV_KIND_MOVE);
    EXPECT_EQ(state->cursor, KV_CURSOR_MOVE);
    drag({25, 10}, {{145, 130}});
    EXPECT_EQ(state->frame_shown, 1);
    // The frame round the line's box, moved by the device delta.
    EXPECT_EQ(state->frame_left, state->frame_start_left + 120);
    EXPECT_EQ(state->frame_top, state->frame_start_top - 120);
    EXPECT_TRUE(black_px(state->frame_left, state->frame_top));
    EXPECT_EQ(state->frame_left, dp({10, 10}).x - 1 + 120);
    // An expose that repainted the window gets the frame back.
    repaint();
    state_expose(state, d(), &state->event);
    EXPECT_TRUE(black_px(state->frame_left, state->frame_top));
    release({145, 130});
    EXPECT_EQ(rec.reasons(), "0 1");
    const entry& done = rec.last(KV_REASON_FINISHED);
    ASSERT_EQ(done.points, 1);
    EXPECT_EQ(done.world[0].x, 120);
    EXPECT_EQ(done.world[0].y, 120);
    expect_points(points_of(f.line), {{10, 10}, {40, 10}});
    EXPECT_EQ(image(), clean);
    // Released where it was pressed: no displacement, still finished.
    drag({25, 10}, {});
    release({25, 10});
    EXPECT_EQ(rec.reasons(), "0 1 0 1");
    EXPECT_EQ(rec.last(KV_REASON_FINISHED).world[0].x, 0);
    EXPECT_EQ(rec.last(KV_REASON_FINISHED).world[0].y, 0);
    EXPECT_EQ(image(), clean);
}

TEST_F(DragTest, LiveMoveRepaintsOnlyWhatChanged) {
    show({f.line, f.polyline});
    start(KV_KIND_MOVE, {{KV_SF_LIVE_MOVE, 1}});
    drag({25, 10}, {{35, 15}});
    expect_points(points_of(f.line), {{20, 15}, {50, 15}});
    EXPECT_EQ(state->frame_shown, 0);
    // A motion to the same point changes nothing and draws nothing.
    headless->damaged = {};
    move({35, 15});
    EXPECT_EQ(headless->damaged, wnd::Rect{});
    // A step draws only the union of the boxes before and after, with the repair margin.
    move({55, 40});
    // Before: (20, 15)-(50, 40); after: (40, 40)-(70, 65); 18 pixels of margin.
    const wnd::Point upper_left = dp({20, 65});
    const wnd::Point lower_right = dp({70, 15});
    EXPECT_EQ(headless->damaged,
              (wnd::Rect{upper_left.x - 18, upper_left.y - 18, lower_right.x + 18, 300}));
    const QImage shown = image();
    release({55, 40});
    EXPECT_EQ(rec.reasons(), "0 1");
    EXPECT_EQ(rec.last(KV_REASON_FINISHED).world[0].x, 30);
    EXPECT_EQ(rec.last(KV_REASON_FINISHED).world[0].y, 30);
    expect_points(points_of(f.line), {{40, 40}, {70, 40}});
    expect_points(points_of(f.polyline), {{40, 50}, {55, 65}, {70, 50}});
    EXPECT_EQ(image(), shown);
    EXPECT_EQ(differences(fresh(), shown), "");
}

TEST_F(DragTest, LiveMoveCancelledPutsEverythingBack) {
    for (const int keep : {0, 1}) {
        show({f.polyline});
        rec.log.clear();
        const QImage before = image();
        start(KV_KIND_MOVE, {{KV_SF_LIVE_MOVE, 1}, {KV_SF_LIVE_KEEP, keep}});
        drag({25, 35}, {{100, 100}, {125, 140}});
        // The background image keeps the picked elements only with flag 71.
        EXPECT_EQ(black_at({25, 35}) || black_at({24, 34}), keep == 1) << keep;
        key(27);
        EXPECT_EQ(rec.reasons(), "0 3 7");
        expect_points(points_of(f.polyline), {{10, 20}, {25, 35}, {40, 20}});
        EXPECT_EQ(image(), before) << keep;
        state_init(state, KV_KIND_IDLE, 0, nullptr, 0);
    }
}

TEST_F(DragTest, ConfinedMoveKeepsTheSelectionInTheBox) {
    struct Case {
        kv_point box1, box2;
        kv_point to;
        kv_point moved; // the displacement reported
    };
    const Case cases[] = {
        {{0, 0}, {100, 50}, {200, 200}, {60, 40}}, // stops at the box's upper right
        {{0, 50}, {100, 0}, {200, 200}, {60, 40}}, // the box given top first
        {{0, 50}, {100, 0}, {1, 1}, {-10, -9}},
        {{10, 10}, {40, 10}, {200, 200}, {0, 0}}, // the box of the selection itself
    };
    show({f.line});
    for (const Case& c : cases) {
        for (const bool finish : {true, false}) {
            start(KV_KIND_MOVE, {{KV_SF_CONFINE_MOVE, 1}});
            state_coor_mode_set(state, KV_COOR_CONFINE);
            state_confine_set_box(state, c.box1.x, c.box1.y, c.box2.x, c.box2.y);
            drag({25, 10}, {{c.to.x, c.to.y}});
            EXPECT_EQ(state->world[1].x - state->world[0].x, c.moved.x) << c.to.x;
            EXPECT_EQ(state->world[1].y - state->world[0].y, c.moved.y) << c.to.x;
            if (finish) {
                release(c.to);
                EXPECT_EQ(rec.last(KV_REASON_FINISHED).world[0].x, c.moved.x);
            } else {
                key(27);
            }
            // The application's box is back.
            EXPECT_EQ(state->confine[0].y, c.box1.y);
            EXPECT_EQ(state->confine[1].x, c.box2.x);
            EXPECT_EQ(state->confine[1].y, c.box2.y);
        }
    }
}

TEST_F(DragTest, MoveNeverSnapsToTheDraggedSelection) {
    pick_set_type(d(), 1, KV_SNAP_VERTEX);
    for (const int live : {0, 1}) {
        show({f.polyline});
        start(KV_KIND_MOVE, {{KV_SF_LIVE_MOVE, live}});
        // The press snaps to the polyline's own vertex: the selection is not dragged yet.
        drag({26, 34}, {});
        EXPECT_EQ(state->world[0].x, 25);
        EXPECT_EQ(state->world[0].y, 35);
        // Over the polyline's first vertex (where it lay before a live step): not snapped.
        move({11, 21});
        EXPECT_EQ(state->current.x, 11) << live;
        EXPECT_EQ(state->current.y, 21) << live;
        // Over the line's end: snapped.
        move({41, 11});
        EXPECT_EQ(state->current.x, 40) << live;
        EXPECT_EQ(state->current.y, 10) << live;
        key(27);
        state_init(state, KV_KIND_IDLE, 0, nullptr, 0);
    }
}

// ---- Resize -----------------------------------------------------------------------------------

TEST_F(DragTest, ResizeFactorsByHandle) {
    struct Case {
        const char* what;
        kv_point hover;
        int cursor;
        kv_point to;
        kv_point fixed;
        kv_point factors;
    };
    // The rectangle (50, 10)-(70, 30); handles are hit just outside its box.
    const Case cases[] = {
        {"right edge", {72, 20}, KV_CURSOR_RIGHT, {80, 25}, {50, 20}, {1.5, 1}},
        {"upper edge", {60, 32}, KV_CURSOR_UPPER, {66, 40}, {60, 10}, {1, 1.5}},
        {"upper right", {72, 32}, KV_CURSOR_UPPER_RIGHT, {90, 35}, {50, 10}, {2, 2}},
        {"factors 2 and 3", {72, 32}, KV_CURSOR_UPPER_RIGHT, {90, 70}, {50, 10}, {3, 3}},
        {"beyond the fixed corner",
         {48, 8},
         KV_CURSOR_LOWER_LEFT,
         {80, 40},
         {70, 30},
         {0.05, 0.05}},
        {"other", {72, 20}, KV_CURSOR_MOVE, {90, 35}, {60, 20}, {1, 1}},
    };
    show({f.rectangle});
    for (const Case& c : cases) {
        start(KV_KIND_RESIZE);
        move(c.hover);
        const int cursor = std::string(c.what) == "other" ? KV_CURSOR_RIGHT : c.cursor;
        EXPECT_EQ(state->cursor, cursor) << c.what;
        EXPECT_EQ(state->sub_mode, 1) << c.what;
        if (c.cursor == KV_CURSOR_MOVE)
            state_cursor_set(state, KV_CURSOR_MOVE); // no handle: scaled about the middle
        press(c.hover);
        move(c.to);
        release(c.to);
        const entry& e = rec.last(KV_REASON_FINISHED);
        ASSERT_EQ(e.points, 2) << c.what;
        EXPECT_NEAR(e.world[0].x, c.fixed.x, 1e-12) << c.what;
        EXPECT_NEAR(e.world[0].y, c.fixed.y, 1e-12) << c.what;
        EXPECT_NEAR(e.world[1].x, c.factors.x, 1e-12) << c.what << " " << e.world[1].x;
        EXPECT_NEAR(e.world[1].y, c.factors.y, 1e-12) << c.what;
        // Frame mode: the application applies the factors.
        expect_points(box_of(f.rectangle), {{50, 10}, {70, 30}});
        rec.log.clear();
    }
}

TEST_F(DragTest, ResizeFramePixelsAndZeroWidth) {
    show({f.rectangle});
    const QImage clean = image();
    start(KV_KIND_RESIZE);
    drag({72, 20}, {{90, 20}});
    // The frame: the box scaled about the fixed left edge, one pixel larger.
    EXPECT_EQ(state->frame_left, dp({50, 30}).x - 1);
    EXPECT_EQ(state->frame_left + state->frame_width, dp({90, 10}).x + 1);
    EXPECT_TRUE(black_px(state->frame_left + state->frame_width - 1, dp({90, 20}).y));
    key(27);
    EXPECT_EQ(image(), clean);
    EXPECT_EQ(rec.reasons(), "0 3 7");
    rec.log.clear();

    // A vertical line has no width: a side handle the application chose resizes nothing.
    kv_element* bar = line({200, 100}, {200, 140});
    ASSERT_EQ(drawing_insert_element(d(), bar), 1);
    show({bar});
    rec.hook = [&](int reason) {
        if (reason == KV_REASON_MOTION && state->flags[KV_SF_RUNNING] == 0)
            state_cursor_set(state, KV_CURSOR_RIGHT);
    };
    rec.log.clear();
    start(KV_KIND_RESIZE);
    move({200, 120});
    EXPECT_EQ(state->sub_mode, 1);
    press({200, 120});
    move({230, 150});
    EXPECT_EQ(state->resize_x, 1.0);
    EXPECT_EQ(state->resize_y, 1.0);
    EXPECT_GT(state->frame_width, 0);
    EXPECT_LT(state->frame_width, 10);
    release({230, 150});
    // The fixed and the dragged point coincide: the drag is refused.
    EXPECT_EQ(rec.reasons(), "8 0 3");
    expect_points(points_of(bar), {{200, 100}, {200, 140}});
}

TEST_F(DragTest, ResizeHover) {
    struct Case {
        const char* what;
        kv_point at;
        int app_cursor; // -1: none chosen
        int flag104;
        int middle;
        int sub_mode;
        int cursor;
    };
    const Case cases[] = {
        {"handle", {72, 20}, -1, 1, 0, 1, KV_CURSOR_RIGHT},
        {"handle, middle button", {72, 20}, -1, 1, 1, 1, KV_CURSOR_RIGHT},
        {"body", {60, 20}, -1, 1, 0, 0, KV_CURSOR_ARROW},
        {"nothing", {200, 200}, -1, 1, 0, 0, KV_CURSOR_ARROW},
        {"other element's box", {42, 10}, -1, 1, 0, 0, KV_CURSOR_ARROW},
        {"chosen handle", {60, 20}, KV_CURSOR_LOWER_LEFT, 1, 0, 1, KV_CURSOR_LOWER_LEFT},
        {"chosen handle, 104 clear", {72, 20}, KV_CURSOR_LOWER_LEFT, 0, 0, 0, KV_CURSOR_ARROW},
        {"chosen non-handle", {72, 20}, KV_CURSOR_ROTATE, 1, 0, 0, KV_CURSOR_ARROW},
    };
    show({f.rectangle});
    for (const Case& c : cases) {
        rec.hook = [&](int reason) {
            if (reason == KV_REASON_MOTION && c.app_cursor >= 0)
                state_cursor_set(state, c.app_cursor);
        };
        start(KV_KIND_RESIZE, {{KV_SF_MIDDLE, c.middle}});
        state_flag_set(state, KV_SF_EDIT_RESIZE, c.flag104);
        move(c.at);
        EXPECT_EQ(state->sub_mode, c.sub_mode) << c.what;
        EXPECT_EQ(state->cursor, c.cursor) << c.what;
        const bool armed = c.sub_mode == 1;
        EXPECT_EQ(state->handlers[KV_SLOT_LEFT_DOWN] != nullptr, armed && c.middle == 0) << c.what;
        EXPECT_EQ(state->handlers[KV_SLOT_MIDDLE_DOWN] != nullptr, armed && c.middle == 1)
            << c.what;
        int type = 0;
        EXPECT_EQ(state_inquire_element(state, &type, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, nullptr),
                  std::string(c.what) == "nothing" ? KV_INPUT_NO_INFO : KV_INPUT_OK)
            << c.what;
        state_flag_set(state, KV_SF_MIDDLE, 0);
    }
}

TEST_F(DragTest, LiveResizeAndCancel) {
    show({f.rectangle, f.line});
    const QImage before = image();
    start(KV_KIND_RESIZE, {{KV_SF_LIVE_RESIZE, 1}});
    drag({72, 20}, {{80, 20}, {90, 20}});
    // Every picked element is scaled about the fixed edge of the hit element's box.
    expect_points(box_of(f.rectangle), {{50, 10}, {90, 30}});
    expect_points(points_of(f.line), {{-30, 10}, {30, 10}}, 1e-9);
    EXPECT_EQ(differences(fresh(), image()), "");
    key(27);
    expect_points(box_of(f.rectangle), {{50, 10}, {70, 30}}, 1e-9);
    expect_points(points_of(f.line), {{10, 10}, {40, 10}}, 1e-9);
    EXPECT_EQ(image(), before);

    start(KV_KIND_RESIZE, {{KV_SF_LIVE_RESIZE, 1}});
    drag({72, 20}, {{90, 20}});
    release({90, 20});
    EXPECT_EQ(rec.last(KV_REASON_FINISHED).world[1].x, 2);
    expect_points(box_of(f.rectangle), {{50, 10}, {90, 30}});
    EXPECT_EQ(differences(fresh(), image()), "");
}

// ---- Rotate -----------------------------------------------------------------------------------

TEST_F(DragTest, RotationCentres) {
    struct Case {
        const char* what;
        kv_element* fixture::*element;
        int flag72;
        int flag73;
        kv_point press;
        bool application; // the application sets the centre at reason 0
        kv_point centre;
    };
    const Case cases[] = {
        {"line near its first end", &fixture::line, 1, 0, {12, 10}, false, {40, 10}},
        {"line near its second end", &fixture::line, 1, 0, {38, 10}, false, {10, 10}},
        {"line, flag 72 clear", &fixture::line, 0, 0, {12, 10}, false, {25, 10}},
        {"line in its middle", &fixture::line, 1, 0, {25, 10}, false, {25, 10}},
        {"polyline near a vertex", &fixture::polyline, 0, 1, {37, 23}, false, {40, 20}},
        {"polyline, flag 73 clear", &fixture::polyline, 0, 0, {37, 23}, false, {25, 27.5}},
        {"application", &fixture::line, 1, 0, {12, 10}, true, {100, 100}},
        {"handle", &fixture::rectangle, 0, 0, {72, 20}, false, {50, 20}},
    };
    for (const Case& c : cases) {
        show({f.*c.element});
        rec.hook = [&](int reason) {
            if (reason == KV_REASON_FIRST && c.application)
                state_reference_set(state, 100, 100);
        };
        start(KV_KIND_ROTATE, {{KV_SF_ROTATE_LINE_END, c.flag72}, {KV_SF_ROTATE_VERTEX, c.flag73}});
        move(c.press);
        EXPECT_EQ(state->cursor, KV_CURSOR_ROTATE) << c.what;
        press(c.press);
        EXPECT_NEAR(state->world[0].x, c.centre.x, 1e-12) << c.what;
        EXPECT_NEAR(state->world[0].y, c.centre.y, 1e-12) << c.what;
        key(27);
        rec.log.clear();
    }
}

TEST_F(DragTest, RotationAngleOutlineAndLiveCancel) {
    show({f.line});
    const QImage clean = image();
    start(KV_KIND_ROTATE, {{KV_SF_ROTATE_LINE_END, 1}});
    // Grabbed at the first end, turned about the second: a full turn and a quarter more.
    drag({12, 10}, {{40, 40}, {10, 10}, {40, -20}, {70, 10}, {40, 40}});
    EXPECT_EQ(state->outline, 1);
    EXPECT_TRUE(black_px(state->frame_outline[0].x, state->frame_outline[0].y));
    release({40, 40});
    const entry& e = rec.last(KV_REASON_FINISHED);
    ASSERT_EQ(e.points, 2);
    EXPECT_EQ(e.world[0].x, 40);
    EXPECT_EQ(e.world[0].y, 10);
    // The direction now minus that at the start, not normalised.
    EXPECT_NEAR(e.world[1].x, 1.5 * KV_PI, 1e-12);
    EXPECT_EQ(image(), clean);
    expect_points(points_of(f.line), {{10, 10}, {40, 10}});

    // Live: the line turns; escape turns it back.
    start(KV_KIND_ROTATE, {{KV_SF_LIVE_ROTATE, 1}, {KV_SF_ROTATE_LINE_END, 1}});
    drag({12, 10}, {{40, 40}});
    expect_points(points_of(f.line), {{40, 40}, {40, 10}}, 1e-9);
    EXPECT_EQ(differences(fresh(), image()), "");
    key(27);
    expect_points(points_of(f.line), {{10, 10}, {40, 10}}, 1e-9);
    EXPECT_EQ(differences(image(), clean), "");
}

// Mode bit 0x08 set at the start puts the grabbed point on the angle raster about the centre, so
// the reported angle counts from the rastered direction.
TEST_F(DragTest, RotationStartsOnTheAngleRaster) {
    show({f.line});
    ASSERT_EQ(state_angle_set(state, 45), 0);
    rec.hook = [&](int reason) {
        if (reason != KV_REASON_FIRST)
            return;
        state_reference_set(state, 100, 100);
        std::uint32_t mode = 0;
        state_coor_mode_get(state, &mode);
        state_coor_mode_set(state, mode | KV_COOR_RASTER);
    };
    start(KV_KIND_ROTATE);
    move({12, 10});
    press({12, 10});
    // From the centre the press lies at about 225.65 degrees: rastered to 225.
    const double r = std::hypot(88.0, 90.0);
    EXPECT_NEAR(state->current.x, 100 - r * std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(state->current.y, 100 - r * std::sqrt(0.5), 1e-9);
    move({100, 10});
    release({100, 10});
    EXPECT_NEAR(rec.last(KV_REASON_FINISHED).world[1].x, KV_PI / 4, 1e-12);
}

TEST_F(DragTest, RotationNotAllowed) {
    show({f.line});
    start(KV_KIND_ROTATE);
    move({25, 10});
    EXPECT_EQ(state->cursor, KV_CURSOR_ROTATE);
    ASSERT_EQ(state_flag_set(state, KV_SF_ROTATE_ALLOWED, 0), 0);
    move({26, 10});
    EXPECT_EQ(state->cursor, KV_CURSOR_ARROW);
    EXPECT_EQ(state->handlers[KV_SLOT_LEFT_DOWN], nullptr);
    press({26, 10});
    EXPECT_EQ(rec.reasons(), "");
}

// ---- The dragged copy ------------------------------------------------------------------------

class CopyTest : public DragTest {
protected:
    void SetUp() override {
        DragTest::SetUp();
        source = drawing_new();
        drawing_set_bounds(source, 0, 0, 0, 400, 300);
        copied = line({0, 0}, {20, 10});
        source->elements = list_of({copied, line({5, 5}, {6, 6})});
        pick_add_list(source, list_of({copied}), 0);
    }
    void TearDown() override {
        drawing_free(source);
        DragTest::TearDown();
    }
    kv_drawing* source = nullptr;
    kv_element* copied = nullptr;
};

TEST_F(CopyTest, FollowsThePointerAndLeavesTheDrawingAlone) {
    pick({f.line});
    int stored = -1;
    ASSERT_EQ(pick_store(d(), &stored), 0);
    pick({f.rectangle});
    pick_delete(d());
    pick({f.polyline});
    repaint();
    const kv_list undelete = d()->undelete;
    const std::vector<kv_element*> elements = top();
    d()->unchanged = 1;

    ASSERT_EQ(state_flag_set(state, KV_SF_DRAG_COPY, 1), 0);
    ASSERT_EQ(init(KV_KIND_POINTS, 1), 0);
    const QImage clean = image();
    ASSERT_EQ(state_pick_copy(state, source), 0);
    EXPECT_NE(state->temp_pick_id, -1);
    move({200, 200});
    EXPECT_TRUE(black_at({210, 205}));
    move({250, 100});
    EXPECT_TRUE(black_at({260, 105}));
    EXPECT_FALSE(black_at({210, 205}));
    click({250, 100});
    EXPECT_EQ(rec.reasons(), "0");
    EXPECT_EQ(rec.last(KV_REASON_FIRST).world[0].x, 250);
    EXPECT_TRUE(black_at({260, 105})); // still dragged after the click
    // Leaving takes it off the window.
    headless->send({wnd::InputKind::Motion, {-20, 100}, 0, 0, false});
    EXPECT_EQ(image(), clean);
    move({300, 50});
    EXPECT_TRUE(black_at({310, 55}));
    // A second copy replaces the first.
    ASSERT_EQ(state_pick_copy(state, source), 0);
    EXPECT_EQ(image(), clean);

    // Another kind drops it: nothing of the drawing saw it.
    move({100, 250});
    ASSERT_EQ(init(KV_KIND_LINE), 0);
    EXPECT_EQ(state->temp_pick_id, -1);
    EXPECT_EQ(state->copy, nullptr);
    EXPECT_EQ(image(), clean);
    EXPECT_EQ(top(), elements);
    EXPECT_EQ(d()->undelete, undelete);
    EXPECT_EQ(d()->unchanged, 1);
    EXPECT_TRUE(picked().empty()); // kind 1 cleared the pick set
    ASSERT_EQ(pick_restore(d(), stored), 0);
    EXPECT_EQ(picked(), std::vector<kv_element*>{f.line});
}

TEST_F(CopyTest, DropsOnCleanUpNewDrawingAndRefusals) {
    EXPECT_EQ(state_pick_copy(state, nullptr), KV_INPUT_NO_DRAWING);
    EXPECT_EQ(state_pick_copy(nullptr, source), KV_INPUT_NO_STATE);
    ASSERT_EQ(state_flag_set(state, KV_SF_DRAG_COPY, 1), 0);
    for (const int how : {0, 1}) {
        ASSERT_EQ(init(KV_KIND_POINTS, 1), 0);
        const QImage clean = image();
        ASSERT_EQ(state_pick_copy(state, source), 0);
        move({200, 200});
        EXPECT_NE(image(), clean);
        if (how == 0)
            state_clean_up(state);
        else
            state_set_drawing(state, d());
        EXPECT_EQ(state->copy, nullptr);
        EXPECT_EQ(image(), clean) << how;
    }
    kv_state* bare = nullptr;
    ASSERT_EQ(state_create(bare, nullptr, window, 0, world.data(), kMaximum), 0);
    EXPECT_EQ(state_pick_copy(bare, source), KV_INPUT_NO_DRAWING);
    state_destroy(bare);
}

// The bytes of an ASCII save without its "dd" line (the modification date).
std::string saved_without_date(kv_drawing* d, const velmar_test::TempDir& dir) {
    EXPECT_EQ(drawing_write(d, dir.path().c_str(), "saved.klv", KV_FORMAT_ASCII), 0);
    std::string s = velmar_test::file_bytes(dir / "saved.klv");
    const std::size_t at = s.find("\r\ndd ");
    if (at != std::string::npos)
        s.erase(at, s.find("\r\n", at + 2) - at);
    return s;
}

TEST_F(CopyTest, DroppedCopyLeavesTheSavedBytes) {
    // Only types a file holds: the fixture's levels go, a two-line text joins.
    pick({f.empty, f.outer});
    ASSERT_EQ(pick_kill(d()), 0);
    ASSERT_EQ(drawing_insert_element(d(), text_element("AB\rCD", {200, 200})), 1);
    repaint();
    velmar_test::TempDir dir;
    const std::string before = saved_without_date(d(), dir);
    ASSERT_NE(before.find("AB"), std::string::npos);

    ASSERT_EQ(state_flag_set(state, KV_SF_DRAG_COPY, 1), 0);
    ASSERT_EQ(init(KV_KIND_POINTS, 1), 0);
    ASSERT_EQ(state_pick_copy(state, source), 0);
    click({250, 100});
    move({300, 150});
    ASSERT_NE(state->copy, nullptr);
    ASSERT_EQ(init(KV_KIND_LINE), 0);
    ASSERT_EQ(state->copy, nullptr);
    EXPECT_EQ(saved_without_date(d(), dir), before);
}

TEST_F(CopyTest, MirroredBetweenOppositeYAxes) {
    drawing_set_bounds(source, 0, 0, 300, 400, 0);
    ASSERT_EQ(state_flag_set(state, KV_SF_DRAG_COPY, 1), 0);
    ASSERT_EQ(init(KV_KIND_POINTS, 1), 0);
    ASSERT_EQ(state_pick_copy(state, source), 0);
    move({200, 200});
    ASSERT_NE(state->copy, nullptr);
    expect_points(points_of(reinterpret_cast<kv_element*>(list_value(state->copy))),
                  {{200, 200}, {220, 190}});
}

// ---- References -------------------------------------------------------------------------------

TEST_F(CopyTest, ReferencesToFreedElements) {
    // A motion callback kills the hit element; the rotation then takes the handle table.
    show({f.line});
    rec.hook = [&](int reason) {
        if (reason == KV_REASON_MOTION && state->flags[KV_SF_RUNNING] == 0 && !picked().empty())
            pick_kill(d());
    };
    start(KV_KIND_ROTATE, {{KV_SF_ROTATE_LINE_END, 1}});
    move({12, 10});
    EXPECT_EQ(state->hit.element, nullptr);
    press({12, 10});
    move({30, 30});
    key(27);
    rec.hook = nullptr;

    // The source's picked elements killed after the copy was made.
    ASSERT_EQ(state_flag_set(state, KV_SF_DRAG_COPY, 1), 0);
    ASSERT_EQ(init(KV_KIND_POINTS, 1), 0);
    ASSERT_EQ(state_pick_copy(state, source), 0);
    pick_kill(source);
    move({200, 200});
    EXPECT_TRUE(black_at({210, 205}));
    // The state is destroyed with the copy in TearDown.
}

} // namespace

namespace {

// A host session over lines, a polyline and a text: a live move, a resize by a corner that the
// callback applies, a live rotation cancelled, and two copies of another drawing's selection
// placed where kind 1 reports. The window then shows what a fresh redraw shows.
TEST_F(CopyTest, SessionMovesResizesRotatesAndPlacesCopies) {
    kv_element* text = text_element("AB", {200, 200});
    ASSERT_EQ(drawing_insert_element(d(), text), 1);
    repaint();
    rec.hook = [&](int reason) {
        if (reason == KV_REASON_FINISHED && state->kind == KV_KIND_RESIZE) {
            kv_matrix m{};
            geo_matrix_scaling_about(m, state->world[0].x, state->world[0].y, state->world[1].x,
                                     state->world[1].y);
            pick_transform(d(), m);
            repaint();
        } else if (reason == KV_REASON_FIRST && state->kind == KV_KIND_POINTS) {
            // The copied line's first point lands on the reported point.
            kv_list copy = elem_list_copy(source->pick_set, 0);
            elem_list_translate(copy, state->world[0].x, state->world[0].y);
            pick_insert_list(d(), copy);
            pick_clear(d());
            repaint();
        }
    };
    show({f.line, f.rectangle});
    start(KV_KIND_MOVE, {{KV_SF_LIVE_MOVE, 1}});
    drag({25, 10}, {{60, 60}, {125, 110}});
    release({125, 110});
    expect_points(points_of(f.line), {{110, 110}, {140, 110}});
    expect_points(box_of(f.rectangle), {{150, 110}, {170, 130}});

    start(KV_KIND_RESIZE);
    drag({172, 132}, {{180, 140}, {190, 150}});
    release({190, 150});
    // Proportional: the larger factor, 2, about the lower left corner.
    expect_points(box_of(f.rectangle), {{150, 110}, {190, 150}});
    expect_points(points_of(f.line), {{70, 110}, {130, 110}});

    show({f.polyline});
    start(KV_KIND_ROTATE, {{KV_SF_LIVE_ROTATE, 1}, {KV_SF_ROTATE_VERTEX, 1}});
    drag({39, 21}, {{60, 40}, {40, 60}});
    EXPECT_NE(points_of(f.polyline)[0].x, 10);
    key(27);
    expect_points(points_of(f.polyline), {{10, 20}, {25, 35}, {40, 20}}, 1e-9);

    ASSERT_EQ(state_flag_set(state, KV_SF_DRAG_COPY, 1), 0);
    ASSERT_EQ(init(KV_KIND_POINTS, 1), 0);
    ASSERT_EQ(state_pick_copy(state, source), 0);
    click({300, 250});
    move({320, 260});
    click({330, 50});
    move({350, 80});
    ASSERT_EQ(state_init(state, KV_KIND_IDLE, 0, nullptr, 0), 0);
    const std::vector<kv_element*> all = top();
    EXPECT_EQ(all.size(), 8u);
    const auto placed = [&](kv_point a, kv_point b) {
        return std::count_if(all.begin(), all.end(), [&](kv_element* e) {
            const std::vector<kv_point> p = points_of(e);
            return p.size() == 2 && p[0].x == a.x && p[0].y == a.y && p[1].x == b.x &&
                   p[1].y == b.y;
        });
    };
    EXPECT_EQ(placed({300, 250}, {320, 260}), 1);
    EXPECT_EQ(placed({330, 50}, {350, 60}), 1);
    EXPECT_EQ(differences(fresh(), image()), "");
}

} // namespace
