// The dynamics kinds on a headless view: the fill level painted through its record, blinking by
// the kinds' own phases, values sent to element lists, the picked elements' dynamics workers and
// the value attribute (values appended to a diagram: diagram_view_test.cpp).
#include "view_test_support.h"

#include "engine/core/attr_names.h"
#include "engine/core/dyna.h"
#include "engine/view/pick_dyna.h"
#include "engine/view/util_attr.h"

#include <algorithm>
#include <vector>

namespace {

using namespace view_test;

class DynaView : public ViewTest {
protected:
    // Adds the element to the drawing and gives it a record of the kind.
    kv_element* with(kv_element* e, int kind, std::vector<kv_point> parameters,
                     std::int32_t count = 1) {
        f.drawing->elements = list_append(f.drawing->elements, list_of({e}));
        EXPECT_EQ(elem_dyna_add(e, kind, count, parameters.data()), 1);
        return e;
    }
    // The element drawn on its own into the view's target.
    void paint(kv_element* e) {
        elem_update(e, view);
        elem_style(e, view);
        elem_draw(e, view);
    }
    gdi::Color target_at(kv_point p) const {
        kv_device_point d{};
        dev_world_to_device(view, &p, 1, &d);
        return pixel(*gdi::dc_image(view->target), d.x, d.y);
    }
};

// A solid red rectangle with a black outline.
kv_element* filled_box(kv_point a, kv_point b) {
    kv_attribs at = attribs(1);
    at.bytes[KV_FILL_STYLE] = 1;
    at.bytes[KV_FILL_COLOR] = 2;
    kv_element* e = nullptr;
    const kv_point points[2] = {a, b};
    EXPECT_EQ(elem_new(&e, KV_RECTANGLE, 1, 0, 0, 2, 0, points, nullptr, &at), 1);
    return e;
}

TEST_F(DynaView, FillLevelFillsUpToTheLevelAndOutlinesEverywhere) {
    const struct {
        const char* name;
        std::vector<kv_point> parameters;
        kv_point filled;
        kv_point empty;
    } cases[] = {
        // Marks at 20 % and 80 % of a vertical box, value 50: filled up to the middle.
        {"vertical", {{10, 10}, {90, 90}, {10, 26}, {10, 74}, {1, 0}}, {50, 40}, {50, 60}},
        // Swapped marks fill from the top down to the middle.
        {"swapped", {{10, 10}, {90, 90}, {10, 74}, {10, 26}, {1, 0}}, {50, 60}, {50, 40}},
        {"horizontal", {{10, 10}, {90, 90}, {26, 10}, {74, 10}, {0, 0}}, {40, 50}, {60, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kv_element* e = with(filled_box({10, 10}, {90, 90}), KV_DYNA_FILL, c.parameters);
        double value = 50;
        EXPECT_EQ(elem_dyna_set_value(e, &value, 1, 0, 0), KV_DYNA_CHANGED);
        redraw();
        EXPECT_EQ(at(c.filled), red);
        EXPECT_EQ(at(c.empty), white);
        EXPECT_EQ(at({10, 30}), black); // the outline on both sides of the level
        EXPECT_EQ(at({10, 70}), black);
        kv_attribs a{};
        elem_attr_get(e, &a);
        EXPECT_EQ(a.bytes[KV_FILL_STYLE], 1); // the attributes are back
        elem_set_visible(e, 0);
    }
}

TEST_F(DynaView, FillLevelUnderAClipWithAViewportOriginStaysInsideIt) {
    // As a print at true size: drawing shifted by a viewport origin and clipped to a box.
    kv_element* e = with(filled_box({10, 10}, {90, 90}), KV_DYNA_FILL,
                         {{10, 10}, {90, 90}, {10, 10}, {10, 90}, {1, 0}});
    gdi::Dc* dc = view->target;
    ASSERT_NE(gdi::dc_image(dc), nullptr);
    gdi::set_viewport_origin(dc, 5, 0);
    gdi::Region* box = gdi::region_create_rect(0, 0, 40, 100);
    gdi::select_clip_region(dc, box);
    gdi::object_delete(box);
    gdi::Brush* white_brush = gdi::brush_create_solid(white);
    gdi::select_clip_region(dc, nullptr);
    gdi::fill_rect(dc, {-10, -10, 110, 110}, white_brush);
    box = gdi::region_create_rect(0, 0, 40, 100);
    gdi::select_clip_region(dc, box);
    gdi::object_delete(box);
    paint(e);
    const QImage& image = *gdi::dc_image(dc);
    int filled = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const gdi::Color c = pixel(image, x, y);
            if (x >= 40)
                ASSERT_EQ(c, white) << x << "," << y;
            else if (c == red)
                ++filled;
        }
    EXPECT_GT(filled, 0);
    // The clip in force is back, and the next element is clipped as before.
    gdi::Rect in_force{};
    ASSERT_TRUE(gdi::get_clip_rect(dc, &in_force));
    EXPECT_EQ(in_force.right, 40);
    kv_element* across = line({0, 5}, {100, 5}, 2);
    paint(across);
    elem_free(across);
    for (int x = 40; x < image.width(); ++x)
        ASSERT_EQ(pixel(image, x, 95), white) << x;
    gdi::select_clip_region(dc, nullptr);
    gdi::set_viewport_origin(dc, 0, 0);
    gdi::object_delete(white_brush);
}

TEST_F(DynaView, BlinkListElementsBlinkByTheirOwnPhases) {
    // Rate 1 at tick 0: the first step waits, then every step switches.
    pick({f.line});
    const kv_point range[2] = {{0, 10}, {1, 0}};
    ASSERT_EQ(pick_dyna_add(f.drawing, KV_DYNA_BLINK, 1, range, 2), 0);
    ASSERT_EQ(elements_of(f.drawing->blink_list), std::vector<kv_element*>{f.line});
    double value = 5;
    ASSERT_EQ(pick_dyna_set_value(f.drawing, &value, 1, 0), 0);
    // The rectangle blinks by the drawing's phase.
    f.drawing->blink_list = list_push(f.drawing->blink_list, v(f.rectangle));
    redraw();
    EXPECT_EQ(at({25, 10}), black);
    std::vector<std::pair<bool, bool>> shown; // line, rectangle
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(drawing_dyna_blink(f.drawing), 0);
        shown.push_back({at({25, 10}) != white, at({50, 20}) != white});
    }
    EXPECT_EQ(shown, (std::vector<std::pair<bool, bool>>{
                         {true, false}, {false, true}, {true, false}, {false, true}}));
    // Leaving its record, the element leaves the blink list.
    EXPECT_EQ(pick_dyna_remove(f.drawing, KV_DYNA_BLINK), 0);
    EXPECT_EQ(elements_of(f.drawing->blink_list), std::vector<kv_element*>{f.rectangle});
    f.drawing->blink_list = list_free(f.drawing->blink_list);
}

TEST_F(DynaView, BlinkInitFindsBlinkingElementsInsideLevels) {
    const kv_point range[2] = {{0, 10}, {2, 0}};
    ASSERT_EQ(elem_dyna_add(f.b, KV_DYNA_BLINK, 1, range), 1);
    ASSERT_EQ(elem_dyna_add(f.polyline, KV_DYNA_BLINK, 1, range), 1);
    EXPECT_EQ(drawing_dyna_blink_init(f.drawing), 0);
    auto found = elements_of(f.drawing->blink_list);
    std::sort(found.begin(), found.end());
    std::vector<kv_element*> expected{f.b, f.polyline};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
    EXPECT_EQ(drawing_dyna_blink_init(f.drawing), 0);
    EXPECT_EQ(elements_of(f.drawing->blink_list).size(), 2u); // no duplicates
    f.drawing->blink_list = list_free(f.drawing->blink_list);
}

TEST_F(DynaView, UpdateRepaintsOnlyWhatChangedAndSetValuePaintsNothing) {
    kv_element* moving = with(line({10, 50}, {30, 50}), KV_DYNA_MOVE, {{0, 0}, {100, 0}, {0, 0}});
    kv_element* still = with(line({10, 70}, {30, 70}), KV_DYNA_VISIBLE, {{0, 100}});
    redraw();
    // A mark over the element whose value changes nothing stays.
    kv_device_point mark{};
    const kv_point on_still{20, 70};
    dev_world_to_device(view, &on_still, 1, &mark);
    gdi::set_pixel(view->window_dc, mark.x, mark.y, red);
    pick({moving, still});
    double value = 20; // moves the one by 20
    EXPECT_EQ(pick_dyna_update(f.drawing, &value, 1, 0), 0);
    EXPECT_EQ(at(on_still), red);
    EXPECT_EQ(at({12, 50}), white);
    EXPECT_EQ(at({45, 50}), black);
    // Set value re-projects without painting: the picture stays until the next redraw.
    value = 40;
    EXPECT_EQ(pick_dyna_set_value(f.drawing, &value, 1, 0), 0);
    EXPECT_EQ(at({45, 50}), black);
    EXPECT_EQ(at({65, 50}), white);
    redraw();
    EXPECT_EQ(at({65, 50}), black);
    EXPECT_EQ(at({45, 50}), white);
    // With the base buffer asked to be refreshed, update renders it again first.
    f.drawing->needs_redraw = 1;
    value = 30;
    EXPECT_EQ(pick_dyna_update(f.drawing, &value, 1, 0), 0);
    EXPECT_EQ(f.drawing->needs_redraw, 0);
    EXPECT_EQ(at({45, 50}), black);
    EXPECT_EQ(at({65, 50}), white);
    EXPECT_EQ(at({25, 10}), black); // the static picture
    // Update base: the base buffer without the picked elements, then the update.
    value = 10;
    EXPECT_EQ(pick_dyna_update_base(f.drawing, &value, 1, 0), 0);
    EXPECT_EQ(at({25, 50}), black);
    EXPECT_EQ(at({55, 50}), white);
}

TEST_F(DynaView, VisibilityHidesAfterTheNextRedraw) {
    kv_element* e = with(line({10, 50}, {30, 50}), KV_DYNA_VISIBLE, {{0, 10}});
    redraw();
    pick({e});
    double value = 50;
    EXPECT_EQ(pick_dyna_update(f.drawing, &value, 1, 0), 0);
    EXPECT_EQ(e->flags & KV_FLAG_HIDE_DEFERRED, KV_FLAG_HIDE_DEFERRED);
    redraw(); // drawn once more, then hidden
    EXPECT_EQ(elem_is_shown(e), 0);
    redraw();
    EXPECT_EQ(at({20, 50}), white);
    value = 5;
    EXPECT_EQ(pick_dyna_update(f.drawing, &value, 1, 0), 0);
    EXPECT_EQ(elem_is_shown(e), 1);
    EXPECT_EQ(at({20, 50}), black);
}

TEST_F(DynaView, ValueAttributeSetsAndReports) {
    kv_element* e = with(line({10, 50}, {30, 50}), KV_DYNA_MOVE, {{0, 0}, {100, 0}, {0, 0}});
    pick({e});
    double value = 25;
    EXPECT_EQ(util_attr_set(f.drawing, KV_ELEM_VALUE, nullptr, 0, &value, 0), 0);
    double out = 0;
    int count = 0;
    EXPECT_EQ(util_attr_get(f.drawing, KV_ELEM_VALUE, nullptr, &count, &out, 0), 0);
    EXPECT_EQ(out, 25.0);
    redraw();
    EXPECT_EQ(at({50, 50}), black);
    // Of a two-value move, the first value.
    kv_element* xy =
        with(line({0, 0}, {1, 0}), KV_DYNA_MOVE_XY, {{0, 0}, {10, 0}, {0, 10}, {0, 0}});
    double pair[2] = {7, 9};
    EXPECT_EQ(elem_dyna_set_value(xy, pair, 2, 0, 0), KV_DYNA_CHANGED);
    pick({xy});
    EXPECT_EQ(util_attr_get(f.drawing, KV_ELEM_VALUE, nullptr, &count, &out, 0), 0);
    EXPECT_EQ(out, 7.0);
    double both[2] = {0, 0};
    EXPECT_EQ(pick_dyna_inquire_value(f.drawing, both), 0);
    EXPECT_EQ(both[1], 9.0);
    // Parameters through the pick set: 90 when they do not fit.
    std::int32_t n = 0;
    kv_point points[6] = {};
    EXPECT_EQ(pick_dyna_inquire(f.drawing, KV_DYNA_MOVE_XY, 3, &n, points), 90);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(pick_dyna_inquire(f.drawing, KV_DYNA_MOVE_XY, 6, &n, points), 0);
    EXPECT_EQ(points[1].x, 10.0);
    EXPECT_EQ(pick_dyna_inquire(f.drawing, KV_DYNA_FILL, 6, &n, points), 16);
}

} // namespace
