// KV_SCALE on a headless view: ticks, grid lines, the arc, culling, the highlight types and the
// box, probed by pixels.
#include "scale_support.h"

#include "hex_fixture.h"
#include "paint_view.h"
#include "temp_dir.h"

#include "engine/core/drawing.h"
#include "engine/core/klv_file.h"

namespace {

using namespace scale_test;
using namespace paint_view;

class ScalePaint : public paint_view::PaintView {
protected:
    // The colour at world (x, y).
    gdi::Color world(int x, int y) const { return at(x, height - y); }
};

// From (20, 50) to (120, 50), 0..100 in steps of 50 with 2 subdivisions: major ticks at x 20,
// 70 and 120, minor ticks at 45 and 95; h = 10, so minor ticks are 5 long and major ones 10.
scale_spec straight(int side) {
    scale_spec s;
    s.p0 = {20, 50};
    s.p1 = {120, 50};
    s.side = side;
    s.step = 50;
    s.subdivisions = 2;
    s.text_size = 100;
    return s;
}

TEST_F(ScalePaint, TicksOnEitherSideAndGridLines) {
    scale_spec left = straight(1);
    left.grid = 1;
    left.p2 = {0, -40}; // grid lines downwards, away from the labels
    element_ptr e = make_scale(left);
    ASSERT_NE(e, nullptr);
    paint(e.get());
    const gdi::Color red = color(RED);
    EXPECT_EQ(world(45, 53), red) << "minor tick, left of the axis direction";
    EXPECT_EQ(world(45, 57), color(BG)) << "a minor tick is half as long";
    EXPECT_EQ(world(20, 58), red) << "major tick";
    EXPECT_EQ(world(45, 47), color(BG));
    EXPECT_EQ(world(70, 35), red) << "grid line";
    EXPECT_EQ(world(45, 35), color(BG));
    EXPECT_EQ(world(100, 50), red) << "the axis";

    clear();
    element_ptr right = make_scale(straight(0));
    paint(right.get());
    EXPECT_EQ(world(45, 47), red);
    EXPECT_EQ(world(45, 53), color(BG));
    EXPECT_EQ(world(70, 35), color(BG)) << "no grid";
}

TEST_F(ScalePaint, ArcLightsTheArcPixelsOfAnArcElement) {
    scale_spec s;
    s.type = 1;
    s.p0 = {100, 75};
    s.p1 = {140, 75};
    s.p2 = {100, 115};
    s.text_size = 0; // ticks of no length and no labels: the arc alone
    s.width = 0;
    element_ptr scale = make_scale(s);
    ASSERT_NE(scale, nullptr);
    paint(scale.get());
    const auto scale_pixels = painted();
    clear();
    const kv_attribs a =
        attribs_with({{KV_LINE_TYPE, 1}, {KV_LINE_COLOR, RED}, {KV_LINE_WIDTH, 1}});
    element_ptr arc = make(KV_ARC, {{100, 75}, {140, 75}, {100, 115}}, -1, 0, a);
    paint(arc.get());
    EXPECT_FALSE(scale_pixels.empty());
    EXPECT_EQ(scale_pixels, painted());

    // With ticks: they run from the end point back, the major ones twice as long.
    clear();
    s.text_size = 100;
    s.last = 90;
    s.step = 90; // two major ticks, at the ends, nine minor steps of 10 degrees
    s.subdivisions = 9;
    element_ptr ticks = make_scale(s);
    ASSERT_NE(ticks, nullptr);
    paint(ticks.get());
    EXPECT_EQ(world(100, 115 + 8), color(RED)) << "major tick at the end point";
    EXPECT_EQ(world(148, 75), color(RED)) << "major tick at the start point";
}

TEST_F(ScalePaint, OutsideTheViewIsNotComputable) {
    scale_spec s = straight(1);
    s.p0 = {1000, 1000};
    s.p1 = {1100, 1000};
    element_ptr e = make_scale(s);
    paint(e.get());
    EXPECT_NE(e->flags & KV_FLAG_NOT_COMPUTABLE, 0);
    EXPECT_TRUE(painted().empty());
}

TEST_F(ScalePaint, HighlightTypes) {
    element_ptr e = make_scale(straight(1));
    const std::pair<int, gdi::Color> cases[] = {
        {1, color(RED)}, {2, color(HILITE)}, {4, color(BG)}, {8, color(RED)}};
    for (auto [type, want] : cases) {
        clear();
        if (type == 4)
            paint(e.get());
        dev_highlight_type_select(view, type);
        paint(e.get());
        EXPECT_EQ(world(100, 50), want) << type;
        dev_highlight_type_select(view, 1);
    }
    // Bit 16: the highlight width.
    std::int16_t hw = 5;
    ASSERT_EQ(dev_hl_width_set(view, hw), 0);
    clear();
    dev_highlight_type_select(view, 2 | 16);
    paint(e.get());
    EXPECT_EQ(world(100, 48), color(HILITE));
    dev_highlight_type_select(view, 1);
    clear();
    paint(e.get());
    EXPECT_EQ(world(100, 48), color(BG));
}

TEST_F(ScalePaint, BoxCoversLabelsArcAndTitle) {
    scale_spec s = straight(1);
    s.title = "ABC";
    element_ptr e = make_scale(s);
    paint(e.get());
    kv_rect box{};
    ASSERT_EQ(elem_bounds(e.get(), view, &box), 1);
    // Every pixel the scale painted lies in its box.
    for (auto [x, y] : painted()) {
        EXPECT_GE(x, box.xmin - 1);
        EXPECT_LE(x, box.xmax + 1);
        EXPECT_GE(height - y, box.ymin - 1);
        EXPECT_LE(height - y, box.ymax + 1);
    }
    // A one-line title right of the axis end begins at its anchor, centred on the axis.
    const kv_scale_prim& r = record(e.get());
    const kv_point title = scale_title_position(r, 10.0F);
    EXPECT_DOUBLE_EQ(title.x, r.anchor.x);
    EXPECT_DOUBLE_EQ(title.y, r.anchor.y - 5.0);

    scale_spec a;
    a.type = 1;
    a.p0 = {100, 75};
    a.p1 = {130, 75};
    a.p2 = {70, 75};
    a.text_size = 50;
    a.title = "Bogen";
    element_ptr arc = make_scale(a);
    clear();
    paint(arc.get());
    ASSERT_EQ(elem_bounds(arc.get(), view, &box), 1);
    for (auto [x, y] : painted()) {
        EXPECT_GE(x, box.xmin - 1);
        EXPECT_LE(x, box.xmax + 1);
        EXPECT_GE(height - y, box.ymin - 1);
        EXPECT_LE(height - y, box.ymax + 1);
    }
}

// A drawing with a straight scale (grid, a title beginning with blanks) and an arc time scale,
// saved in each encoding and loaded, paints the same pixels and saves the same bytes.
TEST_F(ScalePaint, DrawingsInEveryEncoding) {
    scale_spec s = straight(1);
    s.grid = 1;
    s.p2 = {0, -40};
    s.title = "  Titel";
    scale_spec a;
    a.type = 3;
    a.p0 = {100, 75};
    a.p1 = {140, 75};
    a.p2 = {60, 75};
    a.width = 5;
    a.last = 7200;
    a.step = 1800;
    a.subdivisions = 3;
    a.factor = 0.5;
    a.text_size = 100;
    a.title = "Zeit";
    kv_drawing* original = drawing_new();
    for (const scale_spec& spec : {s, a}) {
        element_ptr e = make_scale(spec);
        ASSERT_NE(e, nullptr);
        original->elements = list_append(
            original->elements, list_push(nullptr, reinterpret_cast<std::uintptr_t>(e.release())));
    }
    auto paint_all = [&](kv_drawing* d) {
        clear();
        for (kv_list n = d->elements; n != nullptr; n = n->next)
            paint(reinterpret_cast<kv_element*>(list_value(n)));
        return painted();
    };
    const auto want = paint_all(original);
    EXPECT_GT(want.size(), 100u);
    velmar_test::TempDir dir;
    for (int format : {KV_FORMAT_ASCII, KV_FORMAT_BINARY, KV_FORMAT_COMPACT}) {
        SCOPED_TRACE(format);
        ASSERT_EQ(drawing_write(original, dir.path().c_str(), "scales.klv", format), 0);
        const std::string first = velmar_test::file_bytes(dir / "scales.klv");
        kv_drawing* loaded = drawing_new();
        ASSERT_EQ(drawing_read(loaded, dir.path().c_str(), "scales.klv"), 1);
        ASSERT_EQ(list_length(loaded->elements), 2u);
        EXPECT_EQ(paint_all(loaded), want);
        ASSERT_EQ(drawing_write(loaded, dir.path().c_str(), "scales.klv", format), 0);
        EXPECT_EQ(velmar_test::file_bytes(dir / "scales.klv"), first);
        drawing_free(loaded);
    }
    drawing_free(original);

    // The drawing made of the payload fixtures (also a seed of the drawing reader's fuzzing).
    kv_drawing* fixture = drawing_new();
    const auto path = velmar_test::fixture("types/scales.klv");
    ASSERT_EQ(drawing_read(fixture, path.parent_path().c_str(), "scales.klv"), 1);
    ASSERT_EQ(list_length(fixture->elements), 2u);
    for (kv_list n = fixture->elements; n != nullptr; n = n->next)
        EXPECT_EQ(reinterpret_cast<const kv_element*>(list_value(n))->type, KV_SCALE);
    drawing_free(fixture);
}

} // namespace
