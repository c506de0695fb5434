// The view record: life cycle, buffers and draw targets, clearing, area copies and fitting.
#include "device_test.h"

#include "engine/core/element.h"

namespace {

using namespace device_test;

// Drives a view record through the device calls and checks return codes, fields and pixels. Most
// tests bind a window with form, then let dev_view_resize make the base and display buffers, and
// set the matrices where coordinates matter. This helper paints a whole context in one colour, so
// that a later copy between base buffer, display buffer and window shows up pixel by pixel. Draw
// mode and target are state that a drawing call leaves behind in the record, so several tests
// check them after the call.
void fill(gdi::Dc* dc, int w, int h, gdi::Color c) {
    gdi::Brush* brush = gdi::brush_create_solid(c);
    gdi::fill_rect(dc, {0, 0, w, h}, brush);
    gdi::object_delete(brush);
}

TEST_F(ViewTest, NewViewStartsClean) {
    EXPECT_EQ(view->window, nullptr);
    EXPECT_EQ(view->draw_mode, 1);
    EXPECT_EQ(view->hl_current, 1);
    EXPECT_EQ(view->hl_default, 1);
    EXPECT_EQ(view->hl_style, 1);
    EXPECT_EQ(view->hl_width, 0);
    EXPECT_EQ(view->thin_pen.color, 1u);
    EXPECT_EQ(view->geometric_pen_style, 70151);
    // The current matrix is a pointer, and in a new view it points at the record's own matrix.
    EXPECT_EQ(view->current, &view->matrix);
    // Until a window is bound, the screen size stands in for the client size.
    EXPECT_EQ(view->client_width, wnd::screen_size().cx);
    EXPECT_EQ(view->client_height, wnd::screen_size().cy);
    kv_font_slots* slots = nullptr;
    engine_font_table_get(slots);
    // The view refers to the engine's font table by pointer and has no table of its own.
    EXPECT_EQ(view->fonts, slots);
    EXPECT_EQ(dev_init(view), -1);
    EXPECT_EQ(dev_init(nullptr), 6);
    EXPECT_EQ(dev_font_set_new(3), -1);
    kv_view* none = nullptr;
    EXPECT_EQ(view_ctx_free(none), 0);
}

TEST_F(ViewTest, FormAndAssignBindTheWindow) {
    // With no window there is nothing to aim at, so the reset reports 0.
    EXPECT_EQ(dev_target_reset(view), 0);
    form();
    EXPECT_EQ(view->window, window);
    EXPECT_EQ(view->window_dc, window->dc());
    EXPECT_EQ(view->feedback_dc, window->dc());
    // Without buffers, drawing and feedback both go straight to the window's context.
    EXPECT_EQ(view->target, window->dc());
    EXPECT_EQ(view->client_width, width);
    EXPECT_EQ(view->client_height, height);
    EXPECT_NE(view->saved_palette, nullptr);
    EXPECT_NE(dev_pattern_brush_get(view, 25), nullptr);
    wnd::Window* w = nullptr;
    EXPECT_EQ(dev_dc_get(view, w), window->dc());
    EXPECT_EQ(w, window);
    EXPECT_EQ(dev_view_release(view), 1);
    EXPECT_EQ(dev_view_release(nullptr), 0);
}

TEST_F(ViewTest, ResizeMakesKeepsAndDeletesBuffers) {
    form();
    // The flags name the full set of buffers wanted: those named are made or kept, and those left
    // out are deleted.
    EXPECT_EQ(dev_view_resize(view, KV_BUFFER_BASE | KV_BUFFER_DISPLAY), 1);
    ASSERT_NE(view->base_buffer, nullptr);
    ASSERT_NE(view->display_buffer, nullptr);
    EXPECT_EQ(gdi::dc_image(view->base_buffer)->size(), QSize(width, height));
    gdi::Dc* base = view->base_buffer;
    // The marked pixel catches a buffer that keeps its address but loses its picture.
    gdi::set_pixel(base, 3, 3, gdi::rgb(9, 9, 9));
    // The same size keeps the buffer and its picture.
    EXPECT_EQ(dev_view_resize(view, KV_BUFFER_BASE | KV_BUFFER_DISPLAY), 1);
    EXPECT_EQ(view->base_buffer, base);
    EXPECT_EQ(pixel(base, 3, 3), gdi::rgb(9, 9, 9));
    // A new size makes it again.
    wnd::HeadlessWindow::of(window)->resize({30, 20});
    // After this call the client size in the record and the buffers follow the window's new size.
    EXPECT_EQ(dev_view_resize(view, KV_BUFFER_BASE | KV_BUFFER_DISPLAY), 1);
    EXPECT_EQ(gdi::dc_image(view->base_buffer)->size(), QSize(30, 20));
    EXPECT_EQ(view->client_width, 30);

    // Deleting the buffer the target points at sends the target back to the window.
    ASSERT_EQ(dev_target_reset(view), 1);
    // The reset prefers the display buffer over the window when there is one.
    EXPECT_EQ(view->target, view->display_buffer);
    // No flags delete both buffers, the current target among them; left alone, the target would
    // point at a deleted context.
    EXPECT_EQ(dev_view_resize(view, 0), 1);
    EXPECT_EQ(view->base_buffer, nullptr);
    EXPECT_EQ(view->display_buffer, nullptr);
    EXPECT_EQ(view->target, window->dc());
    EXPECT_EQ(dev_view_resize(nullptr, 0), 0);
}

// Uneven sizes would show a row or column lost to rounding, so every pixel is counted: 63 * 47 =
// 2961 in each context.
TEST_F(ViewTest, ClearFillsAnOddClientAreaExactly) {
    width = 63;
    height = 47;
    window = wnd::HeadlessWindow::create({width, height});
    form();
    int bg = 2;
    ASSERT_EQ(dev_background_index_set(view, bg), 0);
    ASSERT_EQ(dev_view_resize(view, KV_BUFFER_BASE), 1);
    // Blue in the window beforehand proves that the red found there later comes from the clear and
    // not from an earlier fill.
    fill(window->dc(), width, height, gdi::rgb(0, 0, 255));
    EXPECT_EQ(dev_view_clear(view), 1);
    const gdi::Color red = gdi::rgb(255, 0, 0);
    for (const gdi::Dc* dc : {view->base_buffer, window->dc()}) {
        int red_pixels = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                red_pixels += pixel(dc, x, y) == red ? 1 : 0;
        EXPECT_EQ(red_pixels, width * height);
    }
    EXPECT_EQ(gdi::get_bk_color(window->dc()), red);
    // The window's pen and brush are given back.
    EXPECT_EQ(gdi::get_rop2(window->dc()), gdi::RopCopy);
    EXPECT_EQ(dev_base_buffer_clear(view), 1);
    view_ctx_free(view);
    // A fresh view has no window, so both clears must return 0. The new record also takes the
    // place of the freed one in the fixture.
    ASSERT_EQ(view_ctx_new(view), 1);
    EXPECT_EQ(dev_view_clear(view), 0);
    EXPECT_EQ(dev_base_buffer_clear(view), 0);
}

TEST_F(ViewTest, AreaRedrawCopiesTheBoxAndAMarginFromTheBaseBuffer) {
    form();
    ASSERT_EQ(dev_view_resize(view, KV_BUFFER_BASE), 1);
    fill(view->base_buffer, width, height, gdi::rgb(255, 0, 0));
    fill(window->dc(), width, height, gdi::rgb(255, 255, 255));
    // Identity matrices: the world box (10, 5)-(20, 15) is that device box.
    const kv_rect box{10, 5, 20, 15};
    ASSERT_EQ(dev_area_redraw(view, nullptr, &box, 0), 1);
    const gdi::Color red = gdi::rgb(255, 0, 0);
    // The margin is 8 pixels: 10 - 8 = 2 and 20 + 8 = 28 across, 15 + 8 = 23 down. The top would
    // be 5 - 8 = -3 and is cut off at the edge, hence no lower bound for y.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(at(x, y) == red, x >= 2 && x < 28 && y < 23) << x << ',' << y;
    // The call leaves its own draw mode and the window as target in the record; it does not put
    // back what was set before.
    EXPECT_EQ(view->draw_mode, 4);
    EXPECT_EQ(view->target, window->dc());

    // Without a box the whole client area.
    fill(window->dc(), width, height, gdi::rgb(255, 255, 255));
    ASSERT_EQ(dev_area_redraw(view, nullptr, nullptr, 0), 1);
    EXPECT_EQ(at(width - 1, height - 1), red);
}

TEST_F(ViewTest, AreaRestoreCopiesEighteenPixelsMore) {
    form();
    ASSERT_EQ(dev_area_restore(view, nullptr, {0, 0, 1, 1}), 0); // no base buffer
    ASSERT_EQ(dev_view_resize(view, KV_BUFFER_BASE | KV_BUFFER_DISPLAY), 1);
    fill(view->base_buffer, width, height, gdi::rgb(255, 0, 0));
    fill(view->display_buffer, width, height, gdi::rgb(255, 255, 255));
    ASSERT_EQ(dev_area_restore(view, nullptr, {30, 20, 32, 21}), 1);
    const gdi::Color red = gdi::rgb(255, 0, 0);
    // 18 pixels on each side turn 30 to 32 into 12 to 50, and 20 to 21 into 2 to 39, with the far
    // ends excluded.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(pixel(view->display_buffer, x, y) == red,
                      x >= 12 && x < 50 && y >= 2 && y < 39)
                << x << ',' << y;
    EXPECT_EQ(view->draw_mode, 1);
    EXPECT_EQ(view->target, view->display_buffer);
    // The restore writes to the display buffer, so the buffer has to be shown before the window
    // can be checked. Column 12 is the first one copied and 11 the last one left white.
    ASSERT_EQ(dev_display_buffer_show(view), 1);
    EXPECT_EQ(at(12, 2), red);
    EXPECT_EQ(at(11, 2), gdi::rgb(255, 255, 255));
}

TEST_F(ViewTest, ElementsDrawChoosesTheTarget) {
    form();
    EXPECT_EQ(dev_elements_draw(view, nullptr, KV_DRAW_STATIC), 1);
    EXPECT_EQ(view->target, window->dc()); // mode 2 without base buffer: the window
    // Mode 8 always takes the base buffer: without one nothing is drawn.
    EXPECT_EQ(dev_elements_draw(view, nullptr, KV_DRAW_ALL_BASE), 1);
    // The call still returns 1, so only the null target tells that there was nothing to draw into.
    EXPECT_EQ(view->target, nullptr);
    EXPECT_EQ(view->draw_mode, 8);
    EXPECT_EQ(dev_view_resize(view, KV_BUFFER_BASE), 0); // no target
    // A null target makes dev_view_resize refuse, so the target must be reset before the missing
    // buffers can be made.
    ASSERT_EQ(dev_target_reset(view), 1);
    ASSERT_EQ(dev_view_resize(view, KV_BUFFER_BASE | KV_BUFFER_DISPLAY), 1);
    // With both buffers present, static elements go to the base buffer and dynamic ones to the
    // display buffer.
    EXPECT_EQ(dev_elements_draw(view, nullptr, KV_DRAW_STATIC), 1);
    EXPECT_EQ(view->target, view->base_buffer);
    EXPECT_EQ(dev_elements_draw(view, nullptr, KV_DRAW_DYNAMIC), 1);
    EXPECT_EQ(view->target, view->display_buffer);
    kv_view* unbound = nullptr;
    view_ctx_new(unbound);
    EXPECT_EQ(dev_elements_draw(unbound, nullptr, 1), 0);
    EXPECT_EQ(dev_area_redraw(unbound, nullptr, nullptr, 0), 0);
    view_ctx_free(unbound);
}

TEST_F(ViewTest, FittingGrowsTheShortAxisAndFlipsY) {
    EXPECT_EQ(dev_view_matrices_set(view, {0, 0, 100, 50}), 0); // no window
    form();
    // 100 x 50 is wider than 64 x 48: the world height grows to 75, downwards.
    ASSERT_EQ(dev_view_matrices_set(view, {0, 0, 100, 50}), 1);
    // 64 pixels for 100 units give 0.64 per unit, and 48 / 0.64 = 75 units of height. The top
    // stays at 50 and the bottom drops to -25; y 12.5 lands on (50 - 12.5) * 0.64 = 24.
    const kv_point world[3] = {{0, 50}, {100, -25}, {50, 12.5}};
    kv_device_point device[3];
    dev_world_to_device(view, world, 3, device);
    EXPECT_EQ(device[0].x, 0);
    EXPECT_EQ(device[0].y, 0);
    EXPECT_EQ(device[1].x, 64);
    EXPECT_EQ(device[1].y, 48);
    EXPECT_EQ(device[2].y, 24);
    kv_point back[1];
    dev_device_to_world(view, &device[1], 1, back);
    EXPECT_NEAR(back[0].y, -25.0, 1e-9);

    // A taller world grows in width.
    ASSERT_EQ(dev_view_matrices_set(view, {0, 0, 10, 30}), 1);
    // Now the height decides: 48 / 30 = 1.6 pixels per unit, so the width grows from 10 to 64 /
    // 1.6 = 40 units and x 40 meets the right edge.
    const kv_point corner{40, 0};
    dev_world_to_device(view, &corner, 1, device);
    EXPECT_EQ(device[0].x, 64);
    EXPECT_EQ(device[0].y, 48);

    // An empty world or client area keeps the matrices.
    const kv_matrix before = view->matrix;
    EXPECT_EQ(dev_view_matrices_set(view, {5, 5, 5, 9}), 0);
    EXPECT_EQ(dev_view_matrices_set(view, {5, 5, 9, 5}), 0);
    // A client area of zero width is accepted by the resize, but fitting to it would have no
    // usable scale, so the matrices must stay as they were.
    wnd::HeadlessWindow::of(window)->resize({0, 10});
    ASSERT_EQ(dev_view_resize(view, 0), 1);
    EXPECT_EQ(dev_view_matrices_set(view, {0, 0, 1, 1}), 0);
    EXPECT_EQ(view->matrix.a, before.a);
    EXPECT_EQ(view->matrix.f, before.f);
}

TEST_F(ViewTest, CurrentMatrixBoxesAndBounds) {
    form();
    ASSERT_EQ(dev_view_matrices_set(view, {0, 0, 64, 48}), 1);
    kv_matrix chart{2, 0, 1, 0, 2, 1};
    // The view keeps the address and not a copy, so the matrix must outlive its use here. Null
    // goes back to the view's own matrix.
    dev_matrix_set(view, &chart);
    EXPECT_EQ(dev_matrix_get(view), &chart);
    dev_matrix_set(view, nullptr);
    EXPECT_EQ(dev_matrix_get(view), &view->matrix);

    int left = 0;
    int top = 0;
    kv_device_point corners[5];
    // The box is centred on the point. World y 38 is device y 48 - 38 = 10; half of 7 and 5 in
    // whole pixels is 3 and 2, so left is 7 and top is 8. Corner 0 is the lower left at 8 + 5 =
    // 13, corner 2 the upper right at 7 + 7 = 14.
    ASSERT_EQ(dev_image_box_at(view, {10, 38}, 7, 5, left, top, corners), 1);
    EXPECT_EQ(left, 7);
    EXPECT_EQ(top, 8);
    EXPECT_EQ(corners[0].x, 7);
    EXPECT_EQ(corners[0].y, 13);
    EXPECT_EQ(corners[2].x, 14);
    EXPECT_EQ(corners[2].y, 8);

    kv_point world[4];
    ASSERT_EQ(dev_device_rect_to_world(view, 0, 0, 10, 4, world), 1);
    // Device y 4 is counted from the top, which makes it 48 - 4 = 44 in the world.
    EXPECT_DOUBLE_EQ(world[1].y, 44.0);
    EXPECT_DOUBLE_EQ(world[2].x, 10.0);

    kv_point first{};
    kv_point second{};
    ASSERT_EQ(dev_view_world_bounds(view, first, second), 0);
    // The bounds reach 20 pixels past the client area on each side, which at one unit per pixel
    // gives -20 to 84 and -20 to 68. Success is 0 here, unlike the calls around it that return 1.
    EXPECT_DOUBLE_EQ(first.x, -20.0);
    EXPECT_DOUBLE_EQ(first.y, -20.0);
    EXPECT_DOUBLE_EQ(second.x, 84.0);
    EXPECT_DOUBLE_EQ(second.y, 68.0);
    EXPECT_EQ(dev_view_world_bounds(nullptr, first, second), 106);

    kv_point origin{};
    kv_point size{};
    ASSERT_EQ(dev_client_area_get(view, origin, size), 1);
    EXPECT_EQ(size.x, 64.0);
    int w = 0;
    int h = 0;
    ASSERT_EQ(dev_client_size_get(view, w, h), 1);
    EXPECT_EQ(h, 48);
}

// An update pass works the world box out once, but a change of the mapping inside the pass and
// a change of the client area after it are seen.
TEST_F(ViewTest, WorldBoxIsKeptOnlyForOnePassAndOneMapping) {
    form();
    ASSERT_EQ(dev_view_matrices_set(view, {0, 0, 64, 48}), 1);
    const auto box_now = [this] {
        kv_rect box{};
        EXPECT_EQ(dev_view_world_box(view, box), 0);
        return box;
    };
    kv_rect inside_pass{};
    {
        // The pass lasts as long as this object, so the braces decide how long a box that was
        // worked out may be used again.
        const kv_update_pass pass(view);
        const kv_rect first = box_now();
        EXPECT_DOUBLE_EQ(first.xmin, -20.0);
        EXPECT_DOUBLE_EQ(first.ymin, -20.0);
        EXPECT_DOUBLE_EQ(first.xmax, 84.0);
        EXPECT_DOUBLE_EQ(first.ymax, 68.0);
        { const kv_update_pass nested(view); }
        // The outer pass is still open after the nested one ends, so the next box tests that new
        // matrices override the one kept from before.
        ASSERT_EQ(dev_view_matrices_set(view, {0, 0, 128, 96}), 1);
        inside_pass = box_now();
    }
    const kv_rect after_pass = box_now();
    // One pixel is now two units, so the 20 pixel margin is 40 units wide: -40 on the left and 128
    // + 40 = 168 on the right.
    EXPECT_DOUBLE_EQ(inside_pass.xmin, -40.0);
    EXPECT_DOUBLE_EQ(inside_pass.xmax, 168.0);
    EXPECT_DOUBLE_EQ(after_pass.xmax, inside_pass.xmax);
    EXPECT_DOUBLE_EQ(after_pass.ymax, inside_pass.ymax);
    // The record changed by hand between passes.
    view->client_width = 32;
    // The matrix is unchanged and only the width shrinks, so the right side is (32 + 20) * 2 =
    // 104. A box kept from the pass would still say 168.
    EXPECT_DOUBLE_EQ(box_now().xmax, 104.0);
    kv_rect none{};
    EXPECT_EQ(dev_view_world_box(nullptr, none), 106);
}

TEST_F(ViewTest, LinksOfTheRecord) {
    // There is no drawing at this address, so the test holds only while the link calls treat it as
    // a plain value and do not read through it.
    auto* drawing = reinterpret_cast<kv_drawing*>(0x1000);
    EXPECT_EQ(view_ctx_drawing_attach(view, drawing), 1);
    // Attaching the same drawing again raises the count, so each attach needs its own detach.
    EXPECT_EQ(view_ctx_drawing_attach(view, drawing), 1);
    EXPECT_EQ(view_ctx_drawing_count(view), 2);
    EXPECT_EQ(view_ctx_drawing_detach(view, drawing), 1);
    EXPECT_EQ(view_ctx_drawing_count(view), 1);
    // One attach is still outstanding, so the link must survive the first detach.
    EXPECT_EQ(view->drawing, drawing);
    EXPECT_EQ(view_ctx_drawing_count(nullptr), 0);
    auto* state = reinterpret_cast<kv_state*>(0x2000);
    EXPECT_EQ(view_ctx_state_set(view, state), 1);
    EXPECT_EQ(view_ctx_state_get(view), state);
    EXPECT_EQ(view_ctx_state_set(nullptr, state), 0);
    EXPECT_EQ(view_ctx_kisp_get(nullptr), nullptr);
    EXPECT_EQ(dev_draw_mode_set(view, 4), 1);
    EXPECT_EQ(dev_draw_mode_get(view), 4);
}

} // namespace
