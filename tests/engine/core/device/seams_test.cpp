// The device layer's links into the element model and the drawing object.
#include "tests/engine/core/elem_test_types.h"

#include "device_test.h"
#include "engine/core/drawing.h"

namespace {

using namespace elem_test;

// Checks two places where a view meets other parts of the engine: painting element lists and being
// attached to a drawing. The test element types log the ids they paint in the shared state, which
// is cleared before each draw so that the log shows one call alone. SetUp needs the application
// and the engine globals before it makes the view, and TearDown frees the view before the base
// fixture goes. The view starts without a window, so a test that uses dev_elements_draw must bind
// one first.
class ViewSeams : public TestTypes {
protected:
    void SetUp() override {
        TestTypes::SetUp();
        device_test::ensure_app();
        ASSERT_EQ(engine_globals_init(), 0);
        ASSERT_EQ(view_ctx_new(view), 1);
    }
    void TearDown() override {
        view_ctx_free(view);
        TestTypes::TearDown();
    }
    kv_view* view = nullptr;
};

TEST_F(ViewSeams, ListDrawingPaintsInTheViewsDrawMode) {
    const kv_point parameter{0, 0};
    kv_element* plain = make(1);
    kv_element* moving = make(2);
    // The move entry is what makes this element dynamic; the plain one has none and counts as
    // static.
    elem_dyna_add(moving, KV_DYNA_MOVE, 1, &parameter);
    kv_list list = list_of({plain, moving});
    // Mode 3 stands for a value that selects neither kind and must paint nothing, rather than fall
    // back to painting all.
    const std::pair<int, std::vector<std::uint32_t>> cases[] = {
        {KV_DRAW_ALL, {1, 2}}, {KV_DRAW_STATIC, {1}}, {KV_DRAW_DYNAMIC, {2}}, {3, {}}};
    for (const auto& [mode, expected] : cases) {
        state().painted.clear();
        dev_draw_mode_set(view, mode);
        elem_list_draw(list, view);
        EXPECT_EQ(state().painted, expected) << "mode " << mode;
    }
    state().painted.clear();
    elem_list_draw(list, nullptr);
    EXPECT_TRUE(state().painted.empty());

    // The draw entry points start the progress count afresh and paint in their mode.
    wnd::Window* window = wnd::HeadlessWindow::create({20, 20});
    // dev_elements_draw returns 0 for a view without a window, so the view is bound first. Binding
    // succeeds even though the path does not exist.
    ASSERT_EQ(dev_view_form(view, window, "/nonexistent"), 1);
    kv_progress_callback* progress = cb_slot_get(0);
    // Values other than zero make the reset visible; both must read 0 after the draw.
    progress->depth = 3;
    progress->counter = 7;
    state().painted.clear();
    ASSERT_EQ(dev_elements_draw(view, list, KV_DRAW_STATIC), 1);
    EXPECT_EQ(state().painted, (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(progress->depth, 0);
    EXPECT_EQ(progress->counter, 0);
    elem_list_free(list);
}

TEST_F(ViewSeams, RenewingADrawingKeepsTheViewsAttachCount) {
    kv_drawing* drawing = drawing_new();
    ASSERT_NE(drawing, nullptr);
    drawing->view = view;
    // The link runs both ways: the drawing's view field is set by hand, and the attach sets the
    // view's side and brings its count to 1.
    view_ctx_drawing_attach(view, drawing);
    // Renewing may hand back another pointer, so the variable is replaced each time. Two rounds
    // expose a count that drifts: an attach without its detach would give 2, then 3.
    for (int round = 0; round < 2; ++round) {
        drawing = drawing_renew(drawing);
        ASSERT_NE(drawing, nullptr);
        EXPECT_EQ(drawing->view, view);
        EXPECT_EQ(view->drawing, drawing);
        EXPECT_EQ(view_ctx_drawing_count(view), 1);
    }
    // The drawing still points at the view, so it is freed before TearDown frees the view.
    drawing_free(drawing);
}

} // namespace
