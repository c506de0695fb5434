// Which buffer the redraw of an area puts each element into: a static line goes into the base
// buffer and from there onto the display, a line with dynamics only onto the display. The built-in
// types paint; a test dynamics kind gives the line its dynamics container.
#include "type_test_support.h"

#include "../core/device/device_test.h"
#include "../core/elem_test_types.h"

namespace {

using namespace types_test;
using device_test::pixel;

constexpr int BG = 0;
constexpr int RED = 9;   // the static line
constexpr int BLUE = 12; // the line with dynamics

// Device rows of the two lines (world y up, scale 1, height 150) and a column on both.
constexpr int HEIGHT = 150;
constexpr int STATIC_ROW = 100;
constexpr int DYNAMIC_ROW = 50;
constexpr double STATIC_Y = HEIGHT - STATIC_ROW;
constexpr double DYNAMIC_Y = HEIGHT - DYNAMIC_ROW;
constexpr int PROBE_X = 35;

class DrawModeRouting : public device_test::ViewTest {
protected:
    void SetUp() override {
        width = 200;
        height = HEIGHT;
        ViewTest::SetUp();
        elem_test::state() = elem_test::test_state{};
        tables_ = kv_builtin_op_tables;
        tables_.dyna[KV_DYNA_MOVE] = &elem_test::kind_column;
        before_ = op_tables_replace_for_test(&tables_);
        form();
        int bg = BG;
        ASSERT_EQ(dev_background_index_set(view, bg), 0);
        view->matrix = {1, 0, 0, 0, -1, static_cast<double>(height)};
        geo_matrix_invert(view->matrix, view->inverse);
        view->current = &view->matrix;

        const kv_attribs red =
            attribs_with({{KV_LINE_TYPE, 1}, {KV_LINE_WIDTH, 1}, {KV_LINE_COLOR, RED}});
        const kv_attribs blue =
            attribs_with({{KV_LINE_TYPE, 1}, {KV_LINE_WIDTH, 1}, {KV_LINE_COLOR, BLUE}});
        still = make(KV_LINE, {{10, STATIC_Y}, {60, STATIC_Y}}, -1, 0, red);
        moving = make(KV_LINE, {{10, DYNAMIC_Y}, {60, DYNAMIC_Y}}, -1, 0, blue);
        const kv_point parameter{0.0, 0.0};
        ASSERT_EQ(elem_dyna_add(moving.get(), KV_DYNA_MOVE, 1, &parameter), 1);
        ASSERT_NE(moving->flags & KV_FLAG_HAS_DYNA, 0);
        list = list_push(list, reinterpret_cast<std::uintptr_t>(moving.get()));
        list = list_push(list, reinterpret_cast<std::uintptr_t>(still.get()));
    }
    void TearDown() override {
        list_free(list);
        still.reset();
        moving.reset();
        EXPECT_EQ(elem_test::state().parts_alive, 0) << "dynamics records left behind";
        op_tables_replace_for_test(before_);
        ViewTest::TearDown();
    }
    // Buffers as asked, cleared to the background, the lines brought up to date.
    void prepare(int buffers) {
        ASSERT_EQ(dev_view_resize(view, buffers), 1);
        ASSERT_EQ(dev_view_clear(view), 1);
        elem_list_update(list, view);
        elem_list_style(list, view);
    }
    gdi::Color color(int index) const { return dev_color_get(view, index); }
    // The surface the full picture is composed on: the display buffer, else the window.
    gdi::Color shown(int x, int y) const {
        return view->display_buffer != nullptr ? pixel(view->display_buffer, x, y) : at(x, y);
    }
    gdi::Color base(int x, int y) const { return pixel(dev_base_buffer_get(view), x, y); }

    element_ptr still;
    element_ptr moving;
    kv_list list = nullptr;

private:
    kv_op_tables tables_{};
    const kv_op_tables* before_ = nullptr;
};

TEST_F(DrawModeRouting, StaticLineInTheBaseBufferLineWithDynamicsOnlyOnTheDisplay) {
    struct routing_case {
        const char* name;
        int buffers;
    };
    const routing_case cases[] = {
        {"base and display buffer", KV_BUFFER_BASE | KV_BUFFER_DISPLAY},
        {"base buffer, window", KV_BUFFER_BASE},
        {"display buffer alone", KV_BUFFER_DISPLAY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prepare(c.buffers);
        ASSERT_EQ(dev_area_redraw(view, list, nullptr, 1), 1);
        EXPECT_EQ(shown(PROBE_X, STATIC_ROW), color(RED));
        EXPECT_EQ(shown(PROBE_X, DYNAMIC_ROW), color(BLUE));
        EXPECT_EQ(shown(PROBE_X, (STATIC_ROW + DYNAMIC_ROW) / 2), color(BG));
        if (dev_base_buffer_get(view) != nullptr) {
            EXPECT_EQ(base(PROBE_X, STATIC_ROW), color(RED));
            EXPECT_EQ(base(PROBE_X, DYNAMIC_ROW), color(BG)) << "dynamics stay out of the base";
        }
        if (view->display_buffer != nullptr) {
            ASSERT_EQ(dev_display_buffer_show(view), 1);
            EXPECT_EQ(at(PROBE_X, STATIC_ROW), color(RED));
            EXPECT_EQ(at(PROBE_X, DYNAMIC_ROW), color(BLUE));
        }
    }
}

TEST_F(DrawModeRouting, MovedDynamicLineLeavesNoTraceAfterTheAreaIsRedrawn) {
    prepare(KV_BUFFER_BASE | KV_BUFFER_DISPLAY);
    ASSERT_EQ(dev_area_redraw(view, list, nullptr, 1), 1);
    ASSERT_EQ(shown(PROBE_X, DYNAMIC_ROW), color(BLUE));

    // Down by 20 pixels; the box covers the old and the new place.
    kv_rect box{};
    ASSERT_EQ(elem_bounds(moving.get(), view, &box), 1);
    elem_translate(moving.get(), kv_vector{0, -20});
    box.ymin -= 20;
    elem_update(moving.get(), view);
    ASSERT_EQ(dev_area_redraw(view, list, &box, 0), 1);
    EXPECT_EQ(shown(PROBE_X, DYNAMIC_ROW), color(BG)) << "the old place comes from the base";
    EXPECT_EQ(shown(PROBE_X, DYNAMIC_ROW + 20), color(BLUE));
    EXPECT_EQ(shown(PROBE_X, STATIC_ROW), color(RED));
    EXPECT_EQ(base(PROBE_X, DYNAMIC_ROW + 20), color(BG));

    // All into the base buffer: the line with dynamics too.
    ASSERT_EQ(dev_elements_draw(view, list, KV_DRAW_ALL_BASE), 1);
    EXPECT_EQ(base(PROBE_X, DYNAMIC_ROW + 20), color(BLUE));
    EXPECT_EQ(base(PROBE_X, STATIC_ROW), color(RED));
}

} // namespace
