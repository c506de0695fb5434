// Drawing and view operations on a headless view.
#include "view_test_support.h"

#include <cstring>

namespace {

using namespace view_test;

using DrawingView = ViewTest;

// Calls the drawing-level functions for zoom, snap, info text, bounds, background, conversion and
// printing, and checks the return code together with the state or pixels left behind. Each test
// gets a fresh fixture drawing with a view attached, but the steps inside a test build on each
// other, so their order matters. A return of 0 is not the only good answer: some getters and
// setters use 1 for a result. Drawings made without a view show which calls depend on one.
kv_rect window_of(const kv_drawing* d) {
    return d->view_window;
}

TEST_F(DrawingView, ZoomTable) {
    struct row {
        kv_rect bounds;
        double factor;
        kv_rect expected;
    };
    // A factor of zero, of either sign, ignores the centre and shows the whole bounds. Otherwise
    // each side is the bounds' side divided by the factor, laid round (60, 70): at factor 2, 100 /
    // 2 = 50, so x runs from 60 - 25 = 35 to 85 and y from 45 to 95.
    const std::vector<row> rows = {
        {{0, 0, 100, 100}, 0.0, {0, 0, 100, 100}},   {{0, 0, 100, 100}, -0.0, {0, 0, 100, 100}},
        {{0, 0, 100, 100}, 1.0, {10, 20, 110, 120}}, {{0, 0, 100, 100}, 2.0, {35, 45, 85, 95}},
        {{0, 100, 100, 0}, 2.0, {35, 95, 85, 45}}, // downward y keeps its direction
    };
    for (const row& r : rows) {
        f.drawing->head.bounds = r.bounds;
        EXPECT_EQ(drawing_zoom(f.drawing, 60, 70, r.factor), 0);
        const kv_rect w = window_of(f.drawing);
        EXPECT_DOUBLE_EQ(w.xmin, r.expected.xmin) << r.factor;
        EXPECT_DOUBLE_EQ(w.ymin, r.expected.ymin) << r.factor;
        EXPECT_DOUBLE_EQ(w.xmax, r.expected.xmax) << r.factor;
        EXPECT_DOUBLE_EQ(w.ymax, r.expected.ymax) << r.factor;
    }
    EXPECT_EQ(drawing_zoom(nullptr, 0, 0, 1), 1);
}

TEST_F(DrawingView, ZoomToThePickedElements) {
    EXPECT_EQ(drawing_zoom_pick(f.drawing), 52);
    kv_element* point = make(KV_POINT, {{50, 50}});
    f.drawing->elements = list_append(f.drawing->elements, list_of({point}));
    pick_toggle_element(f.drawing, point, 0);
    // A single point has no extent to zoom to, so the call answers 35 and keeps the window.
    EXPECT_EQ(drawing_zoom_pick(f.drawing), 35);
    EXPECT_DOUBLE_EQ(window_of(f.drawing).xmax, 100); // unchanged
    // The point must leave the pick set first; its y of 50 would otherwise stretch the box beyond
    // the rectangle's top at 30.
    pick_clear(f.drawing);
    pick_toggle_element(f.drawing, f.rectangle, 0);
    EXPECT_EQ(drawing_zoom_pick(f.drawing), 0);
    EXPECT_DOUBLE_EQ(window_of(f.drawing).xmin, 50);
    EXPECT_DOUBLE_EQ(window_of(f.drawing).ymax, 30);
}

TEST_F(DrawingView, SnapDistance) {
    EXPECT_EQ(drawing_set_snap(f.drawing, 50), 36); // half the width
    // The sign is dropped: -7.5 is stored as 7.5, and the snap box then starts at -7.5.
    EXPECT_EQ(drawing_set_snap(f.drawing, -7.5), 0);
    double d = 0;
    EXPECT_EQ(drawing_get_snap(f.drawing, &d), 0);
    EXPECT_DOUBLE_EQ(d, 7.5);
    EXPECT_DOUBLE_EQ(f.drawing->snap_box.xmin, -7.5);
    // The shorter side sets the limit: with a height of 20, a distance of 10 is refused although
    // half the width is 100.
    f.drawing->head.bounds = {0, 0, 200, 20};
    EXPECT_EQ(drawing_set_snap(f.drawing, 10), 36); // half the height
    f.drawing->head.bounds = {0, 20, 200, 0};       // downward y
    // Accepted because the height counts by its size, 20, and not as 0 - 20; 9 is below half of
    // it.
    EXPECT_EQ(drawing_set_snap(f.drawing, 9), 0);
}

TEST_F(DrawingView, InfoText) {
    EXPECT_EQ(drawing_get_info(f.drawing, nullptr, 0, nullptr), 46);
    ASSERT_EQ(drawing_set_info(f.drawing, "0123456789", 10), 0);
    struct row {
        int size;
        int answer;
        const char* text;
    };
    // The size includes the closing zero, so ten characters need 11. With 5, four characters fit
    // and the answer is 90; with 0, nothing is written. The reported length stays the full 10 in
    // each row, which tells a caller how much room to provide.
    for (const row& r : {row{5, 90, "0123"}, row{11, 0, "0123456789"}, row{10, 90, "012345678"},
                         row{0, 90, "untouched"}}) {
        char buffer[16] = "untouched";
        int length = -1;
        EXPECT_EQ(drawing_get_info(f.drawing, buffer, r.size, &length), r.answer) << r.size;
        EXPECT_EQ(length, 10);
        EXPECT_STREQ(buffer, r.text) << r.size;
    }
    const std::string big(32768, 'i');
    EXPECT_EQ(drawing_set_info(f.drawing, big.data(), 32768), 10);
    EXPECT_EQ(f.drawing->head.info_length, 10); // kept
    // The length is passed explicitly, so a zero byte inside the text is stored like any other
    // character.
    ASSERT_EQ(drawing_set_info(f.drawing, "ab\0cd", 5), 0);
    char buffer[8]{};
    int length = 0;
    EXPECT_EQ(drawing_get_info(f.drawing, buffer, 8, &length), 0);
    EXPECT_EQ(length, 5);
    // Compared as raw bytes, since a string comparison would stop at the inner zero; the sixth
    // byte is the terminator added after the five stored.
    EXPECT_EQ(std::memcmp(buffer, "ab\0cd\0", 6), 0);
    std::int32_t code = -1;
    const char* ref = nullptr;
    EXPECT_EQ(drawing_get_info_ref(f.drawing, &code, &length, &ref), 1);
    // The reference points into the drawing's own storage and is not a copy; the text is removed
    // just below, so it must not be used after that.
    EXPECT_EQ(ref, f.drawing->info);
    EXPECT_EQ(drawing_set_info(f.drawing, nullptr, 0), 0);
    EXPECT_EQ(drawing_get_info(f.drawing, buffer, 8, &length), 46);
    EXPECT_EQ(f.drawing->head.info_length, 0);
}

TEST_F(DrawingView, StatusNamesDatesUnitsAndEnvironment) {
    f.drawing->unchanged = 1;
    EXPECT_EQ(drawing_status_get(f.drawing), 0);
    EXPECT_EQ(drawing_set_bounds(f.drawing, 0, 0, 0, 100, 100), 0);
    // Setting the bounds counts as a change, which the status reports as 13 until it is set again.
    EXPECT_EQ(drawing_status_get(f.drawing), 13);
    EXPECT_EQ(drawing_status_set(f.drawing, 5), 0);
    EXPECT_EQ(drawing_status_get(f.drawing), 0);

    // Filled beforehand so that the null folder below proves the call wrote to it.
    const char* dir = "x";
    const char* file = "y";
    EXPECT_EQ(drawing_get_name(f.drawing, &dir, &file), 0);
    EXPECT_EQ(dir, nullptr);
    ASSERT_EQ(drawing_set_name(f.drawing, nullptr, "a.vlm"), 0);
    EXPECT_EQ(drawing_get_name(f.drawing, &dir, &file), 1);
    EXPECT_STREQ(file, "a.vlm");

    std::string created = "old";
    std::string modified = "old";
    EXPECT_EQ(drawing_get_date(f.drawing, created, modified), 0);
    EXPECT_EQ(created.size(), 11u); // "dd/mm/yyyy\n"
    EXPECT_EQ(drawing_get_date(nullptr, created, modified), 1);
    EXPECT_TRUE(created.empty());

    // Here 1 switches the units to 2.54 and 0 switches them to 1.0, both answering 1; the call
    // with 2 answers 0 and leaves 2.54 in place.
    EXPECT_EQ(drawing_set_unit_factor(f.drawing, 1), 1);
    EXPECT_DOUBLE_EQ(f.drawing->head.unit_y, 2.54);
    EXPECT_EQ(drawing_set_unit_factor(f.drawing, 2), 0);
    EXPECT_DOUBLE_EQ(f.drawing->head.unit_x, 2.54);
    EXPECT_EQ(drawing_set_unit_factor(f.drawing, 0), 1);
    EXPECT_DOUBLE_EQ(f.drawing->head.unit_x, 1.0);

    wnd::Window* w = nullptr;
    gdi::Dc* dc = nullptr;
    gdi::LogPalette* palette = nullptr;
    EXPECT_EQ(drawing_get_environment(f.drawing, &w, &dc, &palette), 0);
    EXPECT_EQ(w, window);
    EXPECT_NE(dc, nullptr);
    EXPECT_EQ(palette, view_ctx_palette_get(view));
    kv_drawing* bare = drawing_new();
    EXPECT_EQ(drawing_get_environment(bare, &w, &dc, &palette), 6);
    drawing_free(bare);

    int format = -1;
    EXPECT_EQ(drawing_get_store_format(f.drawing, &format), 0);
    EXPECT_EQ(format, KV_FORMAT_ASCII);
    EXPECT_EQ(drawing_flush_view(f.drawing, 0), 11);
    EXPECT_EQ(drawing_flush_view(f.drawing, KV_INIT_WINDOW), 105); // no display buffer
}

TEST_F(DrawingView, BoundsInquiries) {
    kv_point p1{};
    kv_point p2{};
    // The view shows exactly the bounds: touching is not inside.
    EXPECT_EQ(drawing_get_view_bounds(f.drawing, &p1, &p2), 47);
    EXPECT_NEAR(p1.x, 0, 1.01);
    EXPECT_NEAR(p2.y, 100, 1.01);
    // Factor 2 narrows the window to 25 to 75 on both axes, strictly inside the bounds.
    drawing_zoom(f.drawing, 50, 50, 2);
    EXPECT_EQ(drawing_get_view_bounds(f.drawing, &p1, &p2), 0);
    EXPECT_EQ(drawing_get_element_bounds(f.drawing, &p1, &p2), 0);
    EXPECT_DOUBLE_EQ(p1.x, 10);
    EXPECT_DOUBLE_EQ(p1.y, 10);
    EXPECT_DOUBLE_EQ(p2.y, 80);

    // Downward y: the same view window turned round is inside, the element box is turned.
    drawing_set_bounds(f.drawing, 0, 0, 100, 100, 0);
    drawing_zoom(f.drawing, 50, 50, 2);
    EXPECT_EQ(drawing_get_view_bounds(f.drawing, &p1, &p2), 0);
    EXPECT_EQ(drawing_get_element_bounds(f.drawing, &p1, &p2), 0);
    // The first corner follows the direction of the bounds, so with y running from 100 down to 0
    // it takes the larger y.
    EXPECT_DOUBLE_EQ(p1.y, 80);
    EXPECT_DOUBLE_EQ(p2.y, 10);

    kv_drawing* bare = drawing_new();
    EXPECT_EQ(drawing_get_view_bounds(bare, &p1, &p2), 106);
    EXPECT_EQ(drawing_get_element_bounds(bare, &p1, &p2), 53);
    // KV_INIT_WINDOW needs a view and is refused with 106 without one; the same call with 0 only
    // concerns the drawing and succeeds.
    EXPECT_EQ(drawing_set_bounds(bare, KV_INIT_WINDOW, 0, 0, 1, 1), 106);
    EXPECT_EQ(drawing_set_bounds(bare, 0, 0, 0, 1, 1), 0);
    drawing_free(bare);
}

TEST_F(DrawingView, BackgroundRedrawAndDrawBounds) {
    redraw();
    EXPECT_EQ(at({25, 10}), black);
    EXPECT_EQ(at({60, 30}), black);
    EXPECT_EQ(at({90, 90}), white);
    EXPECT_EQ(drawing_set_bg(f.drawing, 128, 1), 30);
    f.drawing->unchanged = 1;
    EXPECT_EQ(drawing_set_bg(f.drawing, 2, 2), 0);
    int index = -1;
    EXPECT_EQ(drawing_get_bg(f.drawing, &index), 0);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(drawing_status_get(f.drawing), 13);
    EXPECT_EQ(at({90, 90}), white); // stored, not redrawn
    // Puts index 0 back before the repaints below, so they do not run with 2 as the stored
    // background.
    EXPECT_EQ(drawing_set_bg(f.drawing, 0, 1), 0);

    // Both the line and the rectangle turn red; only the box round the line is repainted.
    elem_attr_change(f.line, 2, 2);
    elem_attr_change(f.rectangle, 2, 2);
    pick_restyle(f.drawing, f.drawing->elements, 1);
    EXPECT_EQ(drawing_draw_bounds(f.drawing, {5, 5}, {45, 15}), 0);
    EXPECT_EQ(at({25, 10}), red);
    EXPECT_EQ(at({60, 30}), black);
    // The rectangle was restyled along with the line; it stayed black only because the box (5, 5)
    // to (45, 15) does not reach (60, 30), and a full redraw brings its new colour out.
    drawing_redraw(f.drawing);
    EXPECT_EQ(at({60, 30}), red);
}

TEST_F(DrawingView, ConversionsAndAdapting) {
    const kv_point world[2] = {{10, 10}, {70, 30}};
    kv_device_point device[2]{};
    EXPECT_EQ(drawing_world_to_view(f.drawing, world, 2, device), 0);
    kv_point back[2]{};
    EXPECT_EQ(drawing_view_to_world(f.drawing, device, 2, back), 0);
    // The way through view coordinates and back may be off by up to 1 in the world, while the
    // subworld conversion below must match exactly.
    EXPECT_NEAR(back[1].x, 70, 1.0);
    EXPECT_NEAR(back[1].y, 30, 1.0);
    kv_point copy[2]{};
    EXPECT_EQ(drawing_convert_subworld(f.drawing, world, 2, copy, 5), 0);
    EXPECT_DOUBLE_EQ(copy[1].x, 70);

    // A wider window: the buffers follow, the view window fits again.
    wnd::HeadlessWindow::of(window)->resize({200, 100});
    EXPECT_EQ(drawing_adapt_view(f.drawing, KV_BUFFER_BASE | KV_BUFFER_DISPLAY), 0);
    EXPECT_EQ(view->client_width, 200);
    EXPECT_NE(view->display_buffer, nullptr);
    // Succeeds now that the display buffer exists; without one the same flush answers 105.
    EXPECT_EQ(drawing_flush_view(f.drawing, KV_INIT_WINDOW), 0);
}

TEST_F(DrawingView, PrintShowsTheElements) {
    gdi::Dc* printer = gdi::dc_create_image_printer({300, 300}, 100, 100);
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(drawing_print(f.drawing, printer), 0);
    const QImage* page = gdi::dc_image(printer);
    ASSERT_NE(page, nullptr);
    int dark = 0;
    for (int y = 0; y < page->height(); ++y)
        for (int x = 0; x < page->width(); ++x)
            dark += pixel(*page, x, y) == black ? 1 : 0;
    // Only a lower limit is checked, so the test does not depend on the exact pixels drawn. The
    // page is read before its printer context is deleted.
    EXPECT_GT(dark, 100);
    gdi::dc_delete(printer);
    EXPECT_EQ(drawing_print(nullptr, nullptr), 1);
}

} // namespace
