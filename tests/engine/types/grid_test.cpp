// KV_GRID: creation checks, records, nearest node, and the dots and lines it paints.
#include "element_io.h"
#include "text_view.h"

#include "engine/core/attribs.h"
#include "engine/core/elem_ops.h"

namespace {

using namespace kelvo;
using namespace element_io;
using namespace text_view;

element_ptr make_grid(int style, kv_point origin, kv_point x_axis, kv_point y_axis, double sx,
                      double sy) {
    // Zero-initialised, so attributes not set below are 0; the records in the round-trip test show
    // the same line values as "ap 1 1 0".
    kv_attribs a{};
    a.bytes[KV_LINE_TYPE] = 1;
    a.bytes[KV_LINE_COLOR] = 1;
    // The fourth entry is not a position: its x is the step along the x axis and its y the step
    // along the y axis.
    const kv_point frame[4] = {origin, x_axis, y_axis, {sx, sy}};
    // Starts as null, so a refused creation comes back as an empty element_ptr, which is what the
    // refusal tests compare with.
    kv_element* e = nullptr;
    elem_new(&e, KV_GRID, 0, 0, 0, 0, static_cast<std::uint16_t>(style), frame, nullptr, &a);
    return element_ptr(e);
}

// A frame of 10 by 5 with steps 2 and 1 has 10/2 + 1 = 6 columns and 5/1 + 1 = 6 rows. Style 2
// paints lines, style 1 dots.
element_ptr example(int style = 2) {
    return make_grid(style, {0, 0}, {10, 0}, {0, 5}, 2.0, 1.0);
}

TEST(GridElement, CreationChecks) {
    // The plain example must be accepted first, since the refused cases differ from it in one or
    // two values.
    EXPECT_NE(example(), nullptr);
    struct Case {
        const char* what;
        kv_point x_axis, y_axis;
        // An axis point counts as the origin when it is less than 0.01 away in both x and y:
        // (0.005, 0.005) and (0.009, 0) are refused. "Same ray" fails because two parallel axes
        // span no area.
        double sx, sy;
    } refused[] = {
        {"same ray", {10, 0}, {5, 0}, 2, 1},
        {"x-axis point at the origin", {0.005, 0.005}, {0, 5}, 2, 1},
        {"y-axis point at the origin", {10, 0}, {0.009, 0}, 2, 1},
        {"step 0", {10, 0}, {0, 5}, 0, 1},
        {"not finite", {10, 0}, {0, 5}, 2, std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : refused)
        EXPECT_EQ(make_grid(2, {0, 0}, c.x_axis, c.y_axis, c.sx, c.sy), nullptr) << c.what;
    // 0.01 away on one axis is no longer the origin.
    EXPECT_NE(make_grid(2, {0, 0}, {0.01, 0.0}, {0, 5}, 2, 1), nullptr);
}

TEST(GridElement, RecordsRoundTripAndStyleThreeIsKept) {
    // The last pair of numbers holds the steps, here 2 and -1, so the record covers a negative
    // step along with style 3.
    const std::string asc = asc_head(KV_GRID) +
                            "ap 1 1 0\r\n"
                            "gp 3\r\n"
                            "   0.0000000000000000e+00 0.0000000000000000e+00\r\n"
                            "   1.0000000000000000e+01 0.0000000000000000e+00\r\n"
                            "   0.0000000000000000e+00 5.0000000000000000e+00\r\n"
                            "   2.0000000000000000e+00 -1.0000000000000000e+00\r\n";
    const std::string attr = bytes{}.u8(1).u8(1).u8(0).out;
    // The style byte and seven zero bytes fill 8 bytes before the eight doubles, so the part after
    // the attributes takes 8 + 64 = 72 bytes.
    const std::string bin = bytes{}
                                .head(KV_GRID)
                                .raw(attr)
                                .u8(3)
                                .zeros(7)
                                .f64(0)
                                .f64(0)
                                .f64(10)
                                .f64(0)
                                .f64(0)
                                .f64(5)
                                .f64(2)
                                .f64(-1)
                                .out;
    // The compact form has no filler after the style byte and stores floats: 1 + 8 * 4 = 33 bytes.
    const std::string cmp = bytes{}
                                .head(KV_GRID)
                                .raw(attr)
                                .u8(3)
                                .f32(0)
                                .f32(0)
                                .f32(10)
                                .f32(0)
                                .f32(0)
                                .f32(5)
                                .f32(2)
                                .f32(-1)
                                .out;
    EXPECT_EQ(bin.size(), 21u + 3u + 72u);
    EXPECT_EQ(cmp.size(), 21u + 3u + 33u);
    // One set of expectations serves the three encodings, so they must yield the same element; the
    // number in the failure text tells which one broke.
    for (auto [enc, record] : {std::pair{Encoding::asc, asc}, std::pair{Encoding::bin, bin},
                               std::pair{Encoding::cmp, cmp}}) {
        element_ptr e = read_element(record, enc);
        ASSERT_NE(e, nullptr) << static_cast<int>(enc);
        std::uint16_t first = 0;
        std::uint16_t style = 0;
        kv_point frame[4];
        elem_get(e.get(), nullptr, nullptr, nullptr, &first, &style, frame, nullptr);
        // Four, as many as the points of the frame, with the pair of steps counted as a point.
        EXPECT_EQ(first, 4);
        EXPECT_EQ(style, 3);
        EXPECT_EQ(frame[3].y, -1.0); // a negative step is kept
        // Writing must give back the input byte for byte, so a change in padding, number format or
        // line ends fails here even if reading still works.
        EXPECT_EQ(write_element(e.get(), enc), record);
    }
    // A step of 0 from a file would divide by zero: refused.
    std::string zero = asc;
    // 23 is the length of "-1.0000000000000000e+00". The new number is one character shorter,
    // which a text record can bear.
    zero.replace(zero.find("-1.0000000000000000e+00"), 23, "0.0000000000000000e+00");
    EXPECT_EQ(read_element(zero, Encoding::asc), nullptr);
}

// Frames that are sound as doubles but that floats no longer carry: the compact writer refuses
// them instead of writing a record its reader refuses; the binary form keeps them.
TEST(GridElement, CompactWriterRefusesFramesItsFloatsLose) {
    // Far above the largest float, about 3.4e38, so huge and 2 * huge both end at the same limit
    // and the axis points fall onto the origin. Near 1e8 neighbouring floats lie 8 apart, so 1e8 +
    // 1 rounds back to 1e8. A step of 1.3e-51 becomes 0.
    constexpr double huge = 1e300;
    struct Case {
        const char* what;
        kv_point origin, x_axis, y_axis;
        double sx, sy;
    } lost[] = {
        {"step below the float range", {0, 100}, {0, 1e-300}, {2e272, 5e150}, 1.3e-51, 2.6e185},
        {"x-axis point rounded onto the origin", {1e8, 0}, {1e8 + 1, 0}, {1e8, 5}, 2, 1},
        {"axis points clamped onto the origin",
         {huge, huge},
         {2 * huge, huge},
         {huge, 2 * huge},
         2,
         1},
    };
    for (const Case& c : lost) {
        element_ptr e = make_grid(2, c.origin, c.x_axis, c.y_axis, c.sx, c.sy);
        // The frame must be accepted as doubles first; only then does the 0 from elem_write_cmp
        // say something about the float form.
        ASSERT_NE(e, nullptr) << c.what;
        // Made anew in each round, so a record is not written over that of the previous case.
        velmar_test::TempDir dir;
        auto file = platform::BinaryFile::open(dir / "record", platform::BinaryMode::write);
        ASSERT_TRUE(file);
        EXPECT_EQ(elem_write_cmp(e.get(), *file), 0) << c.what;
        EXPECT_NE(read_element(write_element(e.get(), Encoding::bin), Encoding::bin), nullptr)
            << c.what;
    }
}

TEST(GridElement, NearestNodeRoundsOnTheWorldAxes) {
    element_ptr e = example();
    kv_matrix turn;
    // The frame is turned by 45 degrees, yet the nodes expected below still lie at multiples of 2
    // and 1 on the unturned axes.
    elem_transform(e.get(), geo_matrix_rotation_about(turn, KV_PI / 4, 0.0, 0.0));
    kv_point node{};
    // 1.2 / 2 = 0.6 rounds to 1 step, giving x 2; 0.6 / 1 rounds to 1 step, giving y 1.
    EXPECT_EQ(elem_nearest_point(e.get(), {1.2, 0.6}, &node), 1);
    EXPECT_DOUBLE_EQ(node.x, 2.0);
    EXPECT_DOUBLE_EQ(node.y, 1.0);
    // The distance goes to that same node: 2.0 - 1.2 = 0.8 across and 1.0 - 0.6 = 0.4 up.
    EXPECT_NEAR(elem_distance(e.get(), nullptr, {1.2, 0.6}, 0), std::hypot(0.8, 0.4), 1e-12);
    // Both quotients are -1.5. Rounding away from zero gives -2 steps, hence -4 and -2; rounding
    // halves up would give -2 and -1.
    EXPECT_EQ(elem_nearest_point(e.get(), {-3.0, -1.5}, &node), 1);
    EXPECT_DOUBLE_EQ(node.x, -4.0); // halves away from zero
    EXPECT_DOUBLE_EQ(node.y, -2.0);
}

class GridPaint : public TypeView {
protected:
    // Update and style come before the flag is tested, and drawing is skipped when it is set. The
    // view is cleared first, so ink counts belong to this paint alone.
    void paint(kv_element* e) {
        clear();
        elem_update(e, view);
        elem_style(e, view);
        if ((e->flags & KV_FLAG_NOT_COMPUTABLE) == 0)
            elem_draw(e, view);
    }
    // Takes world coordinates and goes through the matrix of the view, so the same call works
    // after the map has changed.
    bool ink(double x, double y) {
        const kv_device_point p = geo_point_to_device({x, y}, view->matrix);
        return at(p.x, p.y) != WHITE;
    }
};

TEST_F(GridPaint, LinesOfTheExamples) {
    // 10 pixels per unit with the world origin at pixel (50, 250) and y running upwards, so (2, 1)
    // lies at (70, 240).
    map(10.0, 50, 250);
    element_ptr e = example();
    paint(e.get());
    // 6 rows at y 0..5 from x 0 to 10, 6 columns at x 0, 2, .., 10 from y 0 to 5.
    EXPECT_TRUE(ink(1.0, 0.0));
    EXPECT_TRUE(ink(1.0, 4.0));
    // Between two rows and between two columns, so this point stays white, while (8.0, 4.5) below
    // lies on a column.
    EXPECT_FALSE(ink(1.0, 4.5));
    EXPECT_TRUE(ink(8.0, 4.5));
    EXPECT_TRUE(ink(10.0, 2.0));
    EXPECT_FALSE(ink(11.0, 2.0));
    EXPECT_FALSE(ink(3.0, 4.5));

    // 9 is no multiple of the step 2, so the columns end at 8 and none is added at the frame's
    // edge.
    element_ptr nine = make_grid(2, {0, 0}, {9, 0}, {0, 5}, 2.0, 1.0);
    paint(nine.get());
    EXPECT_TRUE(ink(8.0, 4.5)); // the last column
    EXPECT_FALSE(ink(9.0, 4.5));

    kv_matrix twice;
    // Scaling doubles the frame to 20 by 10 but leaves the steps alone: 20/2 + 1 and 10/1 + 1 both
    // give 11.
    elem_transform(e.get(), geo_matrix_scaling(twice, 2.0, 2.0));
    paint(e.get());
    EXPECT_TRUE(ink(20.0, 9.5));  // 11 columns up to x 20
    EXPECT_TRUE(ink(19.5, 10.0)); // 11 rows up to y 10
    EXPECT_FALSE(ink(1.0, 0.5));  // the steps stay 2 and 1
    // Row y 1 exists only with the old step; a step doubled to 2 would leave this point white.
    EXPECT_TRUE(ink(0.5, 1.0));
}

TEST_F(GridPaint, RotatedGridPaintsAlongItsAxes) {
    map(10.0, 200, 200);
    element_ptr e = example();
    kv_matrix turn;
    // A quarter turn takes the x axis to (0, 10) and the y axis to (-5, 0), so the grid lies left
    // of x 0 and nothing is painted at x 7.
    elem_transform(e.get(), geo_matrix_rotation_about(turn, KV_PI / 2, 0.0, 0.0));
    paint(e.get());
    // The x axis now runs along world y: the first row from (0, 0) to (0, 10).
    EXPECT_TRUE(ink(0.0, 7.0));
    EXPECT_FALSE(ink(7.0, 0.3));
}

TEST_F(GridPaint, StyleThreePaintsNothingAndOversizeIsNotDrawn) {
    element_ptr three = example(3);
    paint(three.get());
    EXPECT_EQ(inked(0, 0, width, height), 0);
    // 100 / 0.001 gives about 100,000 steps per axis, some ten thousand million nodes. Creation
    // accepts this; the limit applies when the grid is prepared for painting.
    element_ptr huge = make_grid(1, {0, 0}, {100, 0}, {0, 100}, 0.001, 0.001);
    ASSERT_NE(huge, nullptr);
    paint(huge.get());
    // The flag is what makes paint skip elem_draw, so the element still exists and only its
    // drawing is left out.
    EXPECT_NE(huge->flags & KV_FLAG_NOT_COMPUTABLE, 0);
    EXPECT_EQ(inked(0, 0, width, height), 0);
}

TEST_F(GridPaint, DotsFollowTheView) {
    map(10.0, 50, 250);
    element_ptr e = example(1);
    paint(e.get());
    EXPECT_TRUE(ink(2.0, 1.0));
    EXPECT_FALSE(ink(1.0, 1.0));
    // 6 columns by 6 rows of one pixel each. The count also shows that no dot is painted twice as
    // large or outside the frame.
    EXPECT_EQ(inked(0, 0, width, height), 36);
    // Scrolled by 7 pixels: every dot moves.
    map(10.0, 57, 250);
    paint(e.get());
    EXPECT_TRUE(ink(2.0, 1.0));
    EXPECT_EQ(inked(0, 0, width, height), 36);
    // After the scroll the dots stand at x 57, 77, 97 and so on, so an old dot left at 70 would
    // show up here.
    EXPECT_EQ(at(70, 240), WHITE); // where (2, 1) was before
}

} // namespace
