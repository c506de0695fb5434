// Splines from end to end on a headless view: a closed and an open spline made from every
// construction kind, edited through pick points, moved and transformed, measured, painted, saved
// in each encoding and read back with the same data and the same pixels.
#include "view_test_support.h"

#include "temp_dir.h"

#include "engine/core/klv_file.h"
#include "engine/types/spline_math.h"
#include "engine/view/pick_points.h"
#include "engine/view/pick_props.h"

#include <cmath>

namespace {

using namespace view_test;

// About 0.5858, the weight of a quarter circle. Between (45, 60) and (30, 75) with corner (45, 75)
// it puts the middle of the curve near (40.6, 70.6), 15 away from the centre (30, 60).
const double QUARTER = 1.0 / (1.0 + std::cos(KV_PI / 4.0));

// Makes an element that is in no list yet, so the caller has to free it or put it into a drawing.
// A positive kind makes a closed spline and a negative one an open spline, cast to the unsigned
// 16-bit parameter. The fill attributes make the ring's inside differ from the white background.
kv_element* spline(const std::vector<kv_point>& data, int n, int kind) {
    kv_attribs a = attribs(9);
    a.bytes[KV_FILL_STYLE] = 1;
    a.bytes[KV_FILL_COLOR] = 12;
    kv_element* e = nullptr;
    EXPECT_EQ(elem_new(&e, KV_CSPLINE, 1, 0, 0, static_cast<std::uint16_t>(n),
                       static_cast<std::uint16_t>(kind), data.data(), nullptr, &a),
              1)
        << kind;
    return e;
}

// Returns representation r of the data, cut to the points it really has, so the result can be
// passed back to spline or compared by size.
std::vector<kv_point> data_of(const kv_element* e, int r, std::uint16_t* mode = nullptr) {
    std::uint16_t n = 0;
    auto second = static_cast<std::uint16_t>(r);
    elem_get(e, nullptr, nullptr, nullptr, &n, &second, nullptr, nullptr);
    std::vector<kv_point> out(3u * n + 3u);
    second = static_cast<std::uint16_t>(r);
    elem_get(e, nullptr, nullptr, nullptr, &n, &second, out.data(), nullptr);
    // In representation 5 n already counts points. In the others it counts segments, and second,
    // which the call has overwritten with the closing mode, decides between 3n and 3n + 3.
    if (r == 5)
        out.resize(n);
    else
        out.resize(second == 1 ? 3u * n : 3u * n + 3u);
    if (mode != nullptr)
        *mode = second;
    return out;
}

// The tolerance is relative for values above 1 and absolute below: 1e-6 allows 4.5e-5 at 45. A
// tolerance of 0 demands equal numbers.
void expect_near(const std::vector<kv_point>& a, const std::vector<kv_point>& b, double tolerance,
                 const std::string& what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].x, b[i].x, tolerance * std::max(1.0, std::fabs(b[i].x))) << what << i;
        EXPECT_NEAR(a[i].y, b[i].y, tolerance * std::max(1.0, std::fabs(b[i].y))) << what << i;
    }
}

// The view shows a drawing of splines alone (the fixture drawing's test levels are not stored).
class SplineWorkflow : public ViewTest {
protected:
    // The view can be moved between drawings, so the base fixture's view is attached to the
    // drawing made here.
    void SetUp() override {
        ViewTest::SetUp();
        drawing = drawing_new();
        ASSERT_EQ(drawing_attach_view(drawing, view), 1);
        ASSERT_EQ(drawing_set_bounds(drawing, KV_INIT_WINDOW, 0, 0, 100, 100), 0);
    }
    // The view goes back to the fixture's drawing before the base class tears down, and the
    // pointer is cleared so that the drawing being freed no longer refers to it.
    void TearDown() override {
        drawing_attach_view(f.drawing, view);
        drawing->view = nullptr;
        drawing_free(drawing);
        ViewTest::TearDown();
    }
    // Replaces the selection of this class's own drawing, not that of f.drawing.
    void pick(std::initializer_list<kv_element*> elements) {
        pick_clear(drawing);
        pick_add_list(drawing, list_of(elements), 0);
    }

    kv_drawing* drawing = nullptr;
    velmar_test::TempDir dir;
};

// Runs one long sequence in which each step works on the result of the last: the edited, moved
// curves are measured and painted first, and those measurements and pixels are the reference for
// every file read back.
TEST_F(SplineWorkflow, MadeEditedMovedMeasuredPaintedSavedAndReadBack) {
    // The bases: a circle of radius 15 around (30, 60) and an open arc below it.
    const std::vector<kv_point> ring4 = {{45, 45},     {45, 75},     {15, 75},     {15, 45},
                                         {0.5, 0},     {0.5, 0},     {0.5, 0},     {0.5, 0},
                                         {QUARTER, 0}, {QUARTER, 0}, {QUARTER, 0}, {QUARTER, 0}};
    // Two open segments: four control points, three joint numbers and two weights, 3 * 2 + 3 = 9
    // entries.
    const std::vector<kv_point> arc4 = {{55, 20}, {65, 45}, {80, 20}, {95, 40}, {1, 0},
                                        {0.5, 0}, {0, 0},   {0.6, 0}, {0.3, 0}};
    kv_element* ring = spline(ring4, 4, 4);
    kv_element* arc = spline(arc4, 2, -4);
    // Every kind builds the same curves from the representation of its kind.
    for (int k = 1; k <= 3; ++k) {
        // The sign keeps the ring closed and the arc open while k runs through the kinds.
        for (const auto& [base, n, sign] : {std::tuple{ring, 4, 1}, std::tuple{arc, 2, -1}}) {
            kv_element* again = spline(data_of(base, k), n, sign * k);
            // Compared as polylines, because different kinds describe the same curve with
            // different numbers.
            expect_near(data_of(again, 5), data_of(base, 5), 1e-9, "kind " + std::to_string(k));
            elem_free(again);
        }
    }
    drawing->elements = list_of({ring, arc});

    // Edited through a pick point: the ring's control point (45, 75) pulled out.
    pick({ring, arc});
    ASSERT_EQ(pick_point(drawing, 45, 75, 0), 0);
    ASSERT_EQ(pick_points_move(drawing, 5, 5), 0);
    // Entry 1 is the control point picked at (45, 75), now at x = 50.
    EXPECT_EQ(data_of(ring, 4)[1].x, 50.0);
    // The arc's weight of its first segment through its control point c1.
    pick({arc});
    ASSERT_EQ(pick_point(drawing, 65, 45, 0), 0);
    ASSERT_EQ(pick_points_set_ex(drawing, 0.8, 0, 4, 2), 0);
    // Entry 7 is the first weight, behind four control points and three joint numbers.
    EXPECT_EQ(data_of(arc, 4)[7].x, 0.8);
    // Moved and transformed.
    elem_translate_geometry(ring, 2.0, -3.0);
    kv_matrix turn{};
    geo_matrix_rotation_about(turn, 0.3, 70.0, 30.0);
    elem_transform_geometry(arc, turn);
    drawing_update(drawing);

    const double ring_length = elem_measure(ring, 1, nullptr, nullptr);
    const double ring_area = elem_measure(ring, 2, nullptr, nullptr);
    // Pulling a control point outwards enlarges the circle of radius 15; the translation before it
    // leaves the area unchanged.
    EXPECT_GT(ring_area, KV_PI * 15 * 15);
    const std::vector<kv_point> ring_data = data_of(ring, 4);
    const std::vector<kv_point> arc_data = data_of(arc, 4);
    // The selection and the old picture are cleared first, so that the reference image shows the
    // two splines alone.
    pick_clear(drawing);
    drawing_clear_view(drawing);
    drawing_redraw(drawing);
    const QImage painted = window->surface().copy();
    // The translation by (2, -3) moved the centre from (30, 60) to (32, 57), so this point is
    // still well inside.
    EXPECT_NE(at({32, 60}), white); // inside the filled ring

    for (int format : {KV_FORMAT_ASCII, KV_FORMAT_BINARY, KV_FORMAT_COMPACT}) {
        SCOPED_TRACE(format);
        const std::string name = "splines" + std::to_string(format) + ".klv";
        ASSERT_EQ(drawing_write(drawing, dir.path().c_str(), name.c_str(), format), 0);
        kv_drawing* back = drawing_new();
        ASSERT_EQ(drawing_read(back, dir.path().c_str(), name.c_str()), 1);
        std::vector<kv_element*> splines;
        for (kv_element* e : elements_of(back->elements))
            if (e->type == KV_CSPLINE)
                splines.push_back(e);
        ASSERT_EQ(splines.size(), 2u);
        // Text and binary have to return exactly the same numbers; compact stores floats, so its
        // values may differ by the rounding.
        const double tolerance = format == KV_FORMAT_COMPACT ? 1e-6 : 0.0;
        expect_near(data_of(splines[0], 4), ring_data, tolerance, "ring ");
        expect_near(data_of(splines[1], 4), arc_data, tolerance, "arc ");
        EXPECT_NEAR(elem_measure(splines[0], 1, nullptr, nullptr), ring_length, 1e-4);
        // The same view paints the drawing read back, so size and scale match the reference image.
        ASSERT_EQ(drawing_attach_view(back, view), 1);
        drawing_update(back);
        drawing_clear_view(back);
        drawing_redraw(back);
        int differing = 0;
        const QImage again = window->surface().copy();
        for (int y = 0; y < again.height(); ++y)
            for (int x = 0; x < again.width(); ++x)
                differing += again.pixel(x, y) != painted.pixel(x, y) ? 1 : 0;
        // Float rounding may tip a few edge pixels in the compact form; the other two have to
        // match completely.
        EXPECT_LE(differing, format == KV_FORMAT_COMPACT ? 4 : 0);
        // The view is returned and back's pointer to it cleared before back is freed, because the
        // next format and TearDown still use the view.
        ASSERT_EQ(drawing_attach_view(drawing, view), 1);
        back->view = nullptr;
        drawing_free(back);
    }
    EXPECT_EQ(spline_error_get(), 0);
}

} // namespace
