// Showing the picked elements on a headless view: colours, handles, blinking, restacking, the
// drag steps, and the whole road from drawing to editing.
#include "view_test_support.h"

#include "engine/core/elem_search.h"

namespace {

using namespace view_test;

class Show : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        int color = 2; // red
        ASSERT_EQ(dev_hl_color_set(view, color), 0);
        pick_set_highlight(f.drawing, KV_HL_COLOR);
        redraw();
    }
    QImage shown() const { return window->surface().copy(); }
};

TEST_F(Show, DrawUndrawAndHighlight) {
    EXPECT_EQ(at({25, 10}), black);
    EXPECT_EQ(pick_highlight(f.drawing), 52);
    pick({f.line});
    EXPECT_EQ(pick_highlight(f.drawing), 0);
    EXPECT_EQ(at({25, 10}), red);
    EXPECT_EQ(at({60, 30}), black); // the rectangle is not picked
    EXPECT_EQ(pick_draw(f.drawing), 0);
    EXPECT_EQ(at({25, 10}), black);
    EXPECT_EQ(pick_undraw(f.drawing), 0);
    EXPECT_EQ(at({25, 10}), white);
    EXPECT_EQ(pick_draw(f.drawing), 0);
    EXPECT_EQ(at({25, 10}), black);
    // Hidden and shown again without a redraw of their own.
    EXPECT_EQ(pick_set_visible(f.drawing, 0), 0);
    EXPECT_EQ(elem_is_shown(f.line), 0);
    EXPECT_EQ(pick_set_visible(f.drawing, 1), 0);
    EXPECT_EQ(elem_is_shown(f.line), 1);
    EXPECT_EQ(pick_update(f.drawing), 0);
}

TEST_F(Show, HandlesTwiceLeaveTheSurfaceAsItWas) {
    pick({f.line, f.rectangle, f.outer});
    const QImage before = shown();
    EXPECT_EQ(pick_draw_handles(f.drawing), 0);
    const QImage with = shown();
    EXPECT_NE(with, before);
    // A vertex handle at the line's end (a modifiable line), box handles round the rectangle.
    kv_point end{40, 10};
    kv_device_point d{};
    dev_world_to_device(view, &end, 1, &d);
    EXPECT_NE(pixel(with, d.x + 2, d.y + 2), pixel(before, d.x + 2, d.y + 2));
    EXPECT_EQ(pick_draw_handles(f.drawing), 0);
    EXPECT_EQ(shown(), before);
}

TEST_F(Show, HandlesOfElementsReachingFarOutOfTheWindow) {
    // Device coordinates of these saturate at the ends of the int range; their handles stay
    // there (and off the surface) instead of wrapping round into the window.
    kv_element* far_line = line({10, 10}, {1e15, -1e15});
    kv_element* far_box = rect({-1e15, -1e15}, {1e15, 1e15});
    kv_element* far_level = level({line({-1e15, 5}, {1e15, 95})});
    f.drawing->elements = list_append(f.drawing->elements, list_of({far_line, far_box, far_level}));
    pick({far_line, far_box, far_level});
    const QImage before = shown();
    EXPECT_EQ(pick_draw_handles(f.drawing), 0);
    EXPECT_EQ(pick_draw_handles(f.drawing), 0);
    EXPECT_EQ(shown(), before);
}

TEST_F(Show, BlinkListAndBlinkSteps) {
    EXPECT_EQ(drawing_dyna_blink_init(f.drawing), 16);
    pick({f.line});
    EXPECT_EQ(pick_set_blinking(f.drawing, 1), 0);
    EXPECT_EQ(pick_set_blinking(f.drawing, 1), 0);
    EXPECT_EQ(elements_of(f.drawing->blink_list), (std::vector<kv_element*>{f.line}));
    pick_clear(f.drawing);
    EXPECT_EQ(f.drawing->blink_phase, 1);
    EXPECT_EQ(drawing_dyna_blink(f.drawing), 0); // phase 1 hides
    EXPECT_EQ(at({25, 10}), white);
    EXPECT_EQ(f.drawing->blink_phase, 2);
    EXPECT_EQ(drawing_dyna_blink(f.drawing), 0); // phase 2 shows
    EXPECT_NE(at({25, 10}), white);
    EXPECT_EQ(f.drawing->blink_phase, 1);
    EXPECT_EQ(f.drawing->blink_counter, 2);

    // Bit 64: the picked elements blink with the list.
    pick({f.rectangle});
    pick_set_highlight(f.drawing, KV_HL_COLOR | 64);
    EXPECT_EQ(drawing_dyna_blink(f.drawing), 0);
    EXPECT_EQ(at({60, 30}), white);
    EXPECT_EQ(drawing_dyna_blink(f.drawing), 0);
    EXPECT_NE(at({60, 30}), white);

    // Taken out of the list, the element is shown and stays.
    pick({f.line});
    drawing_dyna_blink(f.drawing); // hides it
    EXPECT_EQ(pick_set_blinking(f.drawing, 0), 0);
    EXPECT_EQ(f.drawing->blink_list, nullptr);
    EXPECT_NE(at({25, 10}), white);
}

TEST_F(Show, BlinkEndsShownAndNeedsNoSelection) {
    EXPECT_EQ(pick_blink(f.drawing), 0);
    pick({f.line});
    const int repaints = wnd::HeadlessWindow::of(window)->repaints;
    EXPECT_EQ(pick_blink(f.drawing), 0);
    EXPECT_NE(at({25, 10}), white);
    EXPECT_EQ(wnd::HeadlessWindow::of(window)->repaints, repaints + 2);
}

TEST_F(Show, RestackDecidesTheOverlap) {
    kv_element* under = line({80, 50}, {80, 90}, 2);
    kv_element* over = line({70, 70}, {90, 70}, 4);
    f.drawing->elements = list_append(f.drawing->elements, list_of({under, over}));
    elem_list_update(f.drawing->elements, view);
    redraw();
    EXPECT_EQ(at({80, 70}), blue);
    pick({under});
    EXPECT_EQ(pick_restack(f.drawing, 1), 0);
    pick_clear(f.drawing);
    redraw();
    EXPECT_EQ(at({80, 70}), red);
    pick({under});
    EXPECT_EQ(pick_restack(f.drawing, 0), 0);
    pick_clear(f.drawing);
    redraw();
    EXPECT_EQ(at({80, 70}), blue);
}

TEST_F(Show, RenderBaseAndRestoreArea) {
    pick({f.line});
    pick_restyle(f.drawing, f.drawing->pick_set, 1);
    gdi::Dc* target = view->target;
    EXPECT_EQ(drawing_render_base(f.drawing, 0), 0);
    EXPECT_EQ(view->target, target);
    EXPECT_EQ(f.drawing->needs_redraw, 1);
    EXPECT_EQ(elem_is_shown(f.line), 1);
    const QImage* base = gdi::dc_image(view->base_buffer);
    ASSERT_NE(base, nullptr);
    auto base_at = [&](kv_point p) {
        kv_device_point d{};
        dev_world_to_device(view, &p, 1, &d);
        return pixel(*base, d.x, d.y);
    };
    EXPECT_EQ(base_at({25, 10}), white); // without the picked line
    EXPECT_EQ(base_at({60, 30}), black);
    // The line moves away: the area is restored from the base buffer and the line painted anew.
    pick_translate(f.drawing, 0, 50);
    EXPECT_EQ(pick_restore_area(f.drawing, {5, 5}, {45, 65}), 0);
    EXPECT_EQ(at({25, 10}), white);
    EXPECT_EQ(at({25, 60}), black);
    EXPECT_EQ(drawing_render_base(f.drawing, 1), 0);
    EXPECT_EQ(base_at({25, 60}), black);
}

TEST_F(Show, EndToEnd) {
    // Zoomed in on the lower left quarter: the line from (10, 10) to (40, 10) doubles.
    EXPECT_EQ(drawing_zoom(f.drawing, 25, 25, 2), 0);
    EXPECT_EQ(drawing_redraw(f.drawing), 0);
    EXPECT_EQ(at({30, 10}), black);
    EXPECT_EQ(pixel(window->surface(), 99, 99), white);
    drawing_zoom(f.drawing, 0, 0, 0);
    redraw();

    // Pick by rectangle, delete: gone from the view and from the searches.
    pick_add_list(f.drawing, elem_list_select_in_rect(f.drawing->elements, view, {5, 5, 45, 15}, 0),
                  0);
    EXPECT_EQ(elements_of(f.drawing->pick_set), (std::vector<kv_element*>{f.line}));
    EXPECT_EQ(pick_delete(f.drawing), 0);
    redraw();
    EXPECT_EQ(at({25, 10}), white);
    kv_rect box{20, 5, 30, 15};
    double best = 1e30;
    EXPECT_EQ(elem_list_find_nearest(f.drawing->elements, view, &box, {25, 10}, &best, 20, 1),
              nullptr);
    kv_list in = elem_list_select_in_rect(f.drawing->elements, view, {5, 5, 45, 15}, 0);
    EXPECT_EQ(in, nullptr);
    EXPECT_EQ(pick_undelete(f.drawing), 0);
    redraw();
    EXPECT_EQ(at({25, 10}), red); // back and picked (highlighted)

    // Move it up and copy it to the right.
    EXPECT_EQ(pick_translate(f.drawing, 0, 40), 0);
    EXPECT_EQ(pick_copy_translate(f.drawing, 50, 0), 0);
    pick_clear(f.drawing);
    redraw();
    EXPECT_EQ(at({25, 10}), white);
    EXPECT_EQ(at({25, 50}), black);
    EXPECT_EQ(at({75, 50}), black);
}

} // namespace
