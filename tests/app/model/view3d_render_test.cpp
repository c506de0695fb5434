// The 3-D pictures rendered from a drawing of walls, an area and elements that give nothing,
// into the dialog's drawing 4 and the view's drawing 2.
#include "view3d_support.h"

#include "app/model/matrix3d.h"
#include "app/model/view3d_render.h"
#include "platform/appkit/sound.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace {

using velmar::CMatrix3D;
using velmar::View3DRenderer;

// Kind, line type, line colour, line width and fill colour of one element.
using Attributes = std::tuple<int, int, int, int, int>;

class View3DRenderTest : public model_test::WallsTest {
protected:
    void SetUp() override {
        WallsTest::SetUp();
        Kelvo_drawing_load(folder().c_str(), "dummy", 4, &ws->last_status);
        ASSERT_EQ(ws->SelectDrawing(1), 1);
    }
    // The elements of the current drawing with their attributes, sorted; the selection is lost.
    std::vector<Attributes> elements() {
        std::vector<Attributes> found;
        int32_t s = 0;
        Kelvo_pick_clear(&s);
        Kelvo_pick_all(1, &s);
        Kelvo_buffer_clear(&s);
        Kelvo_buffer_copy(&s);
        for (;;) {
            Kelvo_pick_clear(&s);
            if (Kelvo_buffer_pop(&s) != 0)
                break;
            ws->InquirePicked(1);
            const velmar::CElementInfo& e = ws->element;
            found.emplace_back(e.kind, e.line_type, e.line_color, e.line_width, e.fill_color);
        }
        Kelvo_pick_clear(&s);
        std::sort(found.begin(), found.end());
        return found;
    }
    std::vector<kelvo_point> points_of(uint32_t id) {
        read_element(id);
        return {ws->element.points.begin(), ws->element.points.begin() + ws->element.point_count};
    }
    View3DRenderer::Outcome render(int target, bool faces) {
        CMatrix3D matrix;
        matrix.SetViewAngles(315.0, 315.0, 0.0, 0.0);
        View3DRenderer renderer(*ws);
        return renderer.Render(target, matrix, velmar::FrameOfExtents(0.0, 0.0, 10.0, 10.0), faces);
    }
};

TEST_F(View3DRenderTest, LinesBecomeWallsAreasOutlinesInTheSourcesAttributes) {
    // The user's selection and current attributes, and the drawing as loaded.
    int32_t s = 0;
    Kelvo_pick_id(2, 0, &s);
    const std::vector<kelvo_point> wall = points_of(2);
    const std::vector<kelvo_point> area = points_of(3);
    Kelvo_pick_clear(&s);
    Kelvo_pick_id(2, 0, &s);

    // Each projection in its source's attributes: the low wall once, the high one four times.
    const auto attributes_of = [this](uint32_t id) {
        read_element(id);
        const velmar::CElementInfo& e = ws->element;
        return Attributes{e.kind, e.line_type, e.line_color, e.line_width,
                          e.kind == KELVO_LINE ? 0 : e.fill_color};
    };
    std::vector<Attributes> expected = {attributes_of(1), attributes_of(2), attributes_of(2),
                                        attributes_of(2), attributes_of(2), attributes_of(3)};
    std::sort(expected.begin(), expected.end());
    EXPECT_NE(expected.front(), expected.back());
    Kelvo_pick_clear(&s);
    Kelvo_pick_id(2, 0, &s);
    Kelvo_line_type_set(3, &s);
    Kelvo_line_color_set(9, &s);
    Kelvo_line_width_set(4, &s);
    for (const int target : {4, 2}) {
        SCOPED_TRACE(target);
        const View3DRenderer::Outcome outcome = render(target, false);
        EXPECT_EQ(outcome.lines, 5);
        EXPECT_EQ(outcome.areas, 1);
        EXPECT_EQ(ws->GetDrawingId(), target);
        // The current attributes kept.
        int32_t type = 0, colour = 0, width = 0;
        Kelvo_line_attribs_get(&type, &colour, &width, &s);
        EXPECT_EQ(std::tie(type, colour, width), std::make_tuple(3, 9, 4));
        std::vector<Attributes> projected = elements();
        for (Attributes& a : projected)
            if (std::get<0>(a) == KELVO_LINE)
                std::get<4>(a) = 0; // a line's fill colour means nothing
        EXPECT_EQ(projected, expected);

        // Drawing 1: unchanged, unmodified, its selection kept.
        ASSERT_EQ(ws->SelectDrawing(1), 1);
        EXPECT_EQ(Kelvo_drawing_status_get(&s), 0);
        EXPECT_EQ(selected_count(), 1);
        ws->InquirePicked(0);
        EXPECT_EQ(ws->element.id, 2);
        EXPECT_EQ(model_test::elements_in(ws->edited_drawing_id), 6);
        const auto same = [](const std::vector<kelvo_point>& a, const std::vector<kelvo_point>& b) {
            return std::equal(
                a.begin(), a.end(), b.begin(), b.end(),
                [](kelvo_point p, kelvo_point q) { return p.x == q.x && p.y == q.y; });
        };
        EXPECT_TRUE(same(points_of(2), wall));
        EXPECT_TRUE(same(points_of(3), area));
        Kelvo_pick_clear(&s);
        Kelvo_pick_id(2, 0, &s);
        Kelvo_line_type_set(3, &s);
        Kelvo_line_color_set(9, &s);
        Kelvo_line_width_set(4, &s);
    }
}

TEST_F(View3DRenderTest, FacePictureStopsAt499WallsWithOneBeep) {
    int beeps = 0;
    const platform::appkit::BeepHook previous =
        platform::appkit::set_beep_hook([&beeps] { ++beeps; });

    // The fixture: its two walls as white faces, the area left out.
    View3DRenderer::Outcome outcome = render(4, true);
    EXPECT_EQ(outcome.lines, 0);
    EXPECT_EQ(outcome.areas, 2);
    EXPECT_FALSE(outcome.face_limit);
    std::vector<Attributes> faces = elements();
    ASSERT_EQ(faces.size(), 2u);
    for (const Attributes& a : faces)
        EXPECT_EQ(a, (Attributes{KELVO_POLYGON, 1, 1, 0, 0}));

    // 500 walls more.
    ASSERT_EQ(ws->SelectDrawing(1), 1);
    ws->no_definition = 1;
    for (int i = 0; i < 500; ++i)
        ws->CreateLine(0.02 * i, 0.0, 0.02 * i, 5.0, 1);
    ws->no_definition = 0;
    outcome = render(4, true);
    EXPECT_TRUE(outcome.face_limit);
    EXPECT_EQ(outcome.areas, 499);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(model_test::elements_in(4), 499);
    platform::appkit::set_beep_hook(previous);
}

} // namespace
