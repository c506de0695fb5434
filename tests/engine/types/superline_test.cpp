// KV_SUPERLINE: band and trend records, creation checks, band outlines with round ends, and a
// trend list growing by appends.
#include "element_io.h"
#include "text_view.h"

#include "engine/core/attribs.h"
#include "engine/core/elem_ops.h"
#include "engine/types/superline.h"

#include <vector>

namespace {

using namespace kelvo;
using namespace element_io;
using namespace text_view;

// The mode bit of a band; 1 is the mode bit of a trend list, to which 2 adds a marker value per
// point.
constexpr int BAND = 4;

// Data as prim_new takes it: the points, (size, 0), then with flag 2 the marker values.
element_ptr make_superline(int flags, const std::vector<kv_point>& points, double size,
                           const std::vector<double>& markers = {}, int marker_type = 0) {
    std::vector<kv_point> data = points;
    // size means the full width of a band but the capacity of a trend list. Like the markers it
    // travels in the x of a point, with y set to 0.
    data.push_back({size, 0.0});
    for (double m : markers)
        data.push_back({m, 0.0});
    kv_attribs a{};
    a.bytes[KV_MARKER_TYPE] = static_cast<std::uint8_t>(marker_type);
    a.bytes[KV_MARKER_COLOR] = 2;
    a.bytes[KV_LINE_TYPE] = 1;
    a.bytes[KV_LINE_COLOR] = 1;
    kv_element* e = nullptr;
    // The count covers the points alone, not the size and marker entries behind them. A refused
    // element leaves e null, which is what the creation checks look for.
    elem_new(&e, KV_SUPERLINE, 0, 0, 0, static_cast<std::uint16_t>(points.size()),
             static_cast<std::uint16_t>(flags), data.data(), nullptr, &a);
    return element_ptr(e);
}

TEST(SuperlineElement, CreationChecks) {
    EXPECT_NE(make_superline(BAND, {{0, 0}, {10, 0}}, 2.0), nullptr);
    EXPECT_EQ(make_superline(BAND, {{0, 0}}, 2.0), nullptr);
    EXPECT_EQ(make_superline(8, {{0, 0}, {1, 1}}, 5.0), nullptr);  // no mode bit
    EXPECT_EQ(make_superline(1, {{0, 0}, {1, 1}}, 1.9), nullptr);  // capacity 1 < 2
    EXPECT_EQ(make_superline(1, {{0, 0}}, 65536.0), nullptr);      // capacity limit
    EXPECT_EQ(make_superline(1, {{0, 0}}, std::nan("")), nullptr); // not finite
    // The fraction is dropped before the limit is applied: 65535.9 counts as 65535, the largest
    // unsigned 16-bit number, where 65536 is refused.
    EXPECT_NE(make_superline(1, {{0, 0}}, 65535.9), nullptr);
}

TEST(SuperlineElement, RecordsRoundTrip) {
    // ASCII writes the attribute bytes as signed numbers, so the marker colour 200 appears as 200
    // - 256 = -56; the binary form holds the byte itself.
    const std::string ap = "ap 3 -56 1 2 1 0 0 0 0 0\r\n";
    const std::string attr = bytes{}.u8(3).u8(200).u8(1).u8(2).u8(1).zeros(5).out;
    const std::string band_asc = asc_head(KV_SUPERLINE) + ap +
                                 "gp 4 2\r\n   2.0000000000000000e+00\r\n"
                                 "   0.0000000000000000e+00 0.0000000000000000e+00\r\n"
                                 "   1.0000000000000000e+01 0.0000000000000000e+00\r\n";
    // Three zero bytes follow the flags byte, so that the count starts four bytes after it. The
    // size comes next, then x and y of the points.
    const std::string band_bin = bytes{}
                                     .head(KV_SUPERLINE)
                                     .raw(attr)
                                     .u8(4)
                                     .zeros(3)
                                     .i32(2)
                                     .f64(2)
                                     .f64(0)
                                     .f64(0)
                                     .f64(10)
                                     .f64(0)
                                     .out;
    const std::string trend_asc = asc_head(KV_SUPERLINE) + ap +
                                  "gp 3 2\r\n   5.0000000000000000e+00\r\n"
                                  "   0.0000000000000000e+00 1.0000000000000000e+00 "
                                  "3.0000000000000000e+00\r\n"
                                  "   2.0000000000000000e+00 1.0000000000000000e+00 "
                                  "-1.0000000000000000e+00\r\n";
    // Binary keeps the markers 3 and -1 together behind the points, while the ASCII lines above
    // put each marker after its own x and y.
    const std::string trend_bin = bytes{}
                                      .head(KV_SUPERLINE)
                                      .raw(attr)
                                      .u8(3)
                                      .zeros(3)
                                      .i32(2)
                                      .f64(5)
                                      .f64(0)
                                      .f64(1)
                                      .f64(2)
                                      .f64(1)
                                      .f64(3)
                                      .f64(-1)
                                      .out;
    const std::string plain_asc = asc_head(KV_SUPERLINE) + ap +
                                  "gp 1 1\r\n   5.0000000000000000e+00\r\n"
                                  "   0.0000000000000000e+00 1.0000000000000000e+00\r\n";
    struct Case {
        Encoding enc;
        std::string record;
        int flags, count;
    } cases[] = {{Encoding::asc, band_asc, 4, 2},  {Encoding::bin, band_bin, 4, 2},
                 {Encoding::cmp, band_bin, 4, 2},  {Encoding::asc, trend_asc, 3, 2},
                 {Encoding::bin, trend_bin, 3, 2}, {Encoding::asc, plain_asc, 1, 1}};
    for (const Case& c : cases) {
        element_ptr e = read_element(c.record, c.enc);
        ASSERT_NE(e, nullptr) << c.record;
        std::uint16_t count = 0;
        std::uint16_t flags = 0;
        elem_get(e.get(), nullptr, nullptr, nullptr, &count, &flags, nullptr, nullptr);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(flags, c.flags);
        kv_attribs a{};
        elem_attr_get(e.get(), &a);
        EXPECT_EQ(a.bytes[KV_MARKER_COLOR], 200);
        // The writer has to give back the record byte for byte, so the texts above must use its
        // exact spacing and number form.
        EXPECT_EQ(write_element(e.get(), c.enc), c.record);
    }
    // Flags 0 read as a band.
    std::string zero = band_bin;
    // The flags byte follows the 21 bytes of the head and the 10 attribute bytes.
    zero[21 + 10] = '\0';
    element_ptr band = read_element(zero, Encoding::bin);
    ASSERT_NE(band, nullptr);
    std::uint16_t flags = 0;
    elem_get(band.get(), nullptr, nullptr, nullptr, nullptr, &flags, nullptr, nullptr);
    EXPECT_EQ(flags, 4);
    // Refused: more points than the capacity, no mode bit, a capacity beyond the limit, a count
    // the file does not hold.
    std::string over = trend_asc;
    // The first match is the size, which precedes the points; 25 is the width of a number with its
    // three leading spaces. Capacity 1 now faces two points.
    over.replace(over.find("   5.0000000000000000e+00"), 25, "   1.0000000000000000e+00");
    EXPECT_EQ(read_element(over, Encoding::asc), nullptr);
    std::string no_mode = band_bin;
    no_mode[21 + 10] = '\x08';
    EXPECT_EQ(read_element(no_mode, Encoding::bin), nullptr);
    std::string limit = plain_asc;
    limit.replace(limit.find("   5.0000000000000000e+00"), 25, "   7.0000000000000000e+04");
    EXPECT_EQ(read_element(limit, Encoding::asc), nullptr);
    std::string many = band_bin;
    // Four bytes past the flags lies the first byte of the count, which now claims far more points
    // than the two stored.
    many[21 + 10 + 4] = '\x7F';
    EXPECT_EQ(read_element(many, Encoding::bin), nullptr);
}

TEST(SuperlineElement, FewPointsStayInTheirArrays) {
    // An empty trend list is valid, so the queries must answer without a first point to read: 0
    // for none found, KV_FAR for the distance.
    element_ptr none = make_superline(1, {}, 4.0);
    ASSERT_NE(none, nullptr);
    kv_point out{};
    EXPECT_EQ(elem_nearest_point(none.get(), {1, 1}, &out), 0);
    EXPECT_EQ(elem_distance(none.get(), nullptr, {1, 1}, 0), KV_FAR);
    EXPECT_EQ(elem_measure(none.get(), 1, nullptr, nullptr), 0.0);
    kv_rect box{};
    EXPECT_EQ(elem_bounds(none.get(), nullptr, &box), 0);
    element_ptr one = make_superline(1, {{2, 3}}, 4.0);
    EXPECT_EQ(elem_nearest_point(one.get(), {1, 1}, &out), 1);
    EXPECT_EQ(out.x, 2.0);
    EXPECT_DOUBLE_EQ(elem_distance(one.get(), nullptr, {2, 4}, 0), 1.0);
    double at = 5.0;
    EXPECT_EQ(elem_measure(one.get(), 3, &at, &out), 0.0);
    EXPECT_EQ(out.y, 3.0);
}

class SuperlinePaint : public TypeView {
protected:
    void paint(kv_element* e) {
        clear();
        elem_update(e, view);
        elem_style(e, view);
        elem_draw(e, view);
    }
    // Inspects a square of 2r + 1 pixels a side around the point, so r = 0 tests its own pixel;
    // the right and bottom bounds are passed one past the last pixel.
    int ink_near(double x, double y, int r = 2) {
        const kv_device_point p = geo_point_to_device({x, y}, view->matrix);
        return inked(p.x - r, p.y - r, p.x + r + 1, p.y + r + 1);
    }
};

TEST_F(SuperlinePaint, BandWithRoundEnds) {
    map(10.0, 100, 150);
    element_ptr e = make_superline(BAND, {{0, 0}, {10, 0}}, 2.0);
    paint(e.get());
    // Width 2 puts the outline at y = 1 and -1 and the caps, of radius 1, out to x = -1 and 11.
    // The axis between stays clear, as the band is not filled.
    EXPECT_GT(ink_near(5.0, 1.0, 0), 0);
    EXPECT_GT(ink_near(5.0, -1.0, 0), 0);
    EXPECT_EQ(ink_near(5.0, 0.0), 0);
    EXPECT_GT(ink_near(-1.0, 0.0), 0); // the caps face outward
    EXPECT_GT(ink_near(11.0, 0.0), 0);
    // A cap turned inward would cross the axis here, at 0 + 1 and 10 - 1.
    EXPECT_EQ(ink_near(1.0, 0.0), 0);
    EXPECT_EQ(ink_near(9.0, 0.0), 0);

    // Two equal points give no direction, yet the outline must still close to a full circle of
    // radius 1 with an empty middle.
    element_ptr dot = make_superline(BAND, {{0, 0}, {0, 0}}, 2.0);
    paint(dot.get());
    for (kv_point p : {kv_point{1, 0}, kv_point{-1, 0}, kv_point{0, 1}, kv_point{0, -1}})
        EXPECT_GT(ink_near(p.x, p.y, 1), 0) << p.x << " " << p.y;
    EXPECT_EQ(ink_near(0.0, 0.0, 3), 0);
}

TEST_F(SuperlinePaint, TrendListGrowsByAppends) {
    map(10.0, 100, 150);
    element_ptr e = make_superline(1 | 2, {{0, 0}}, 5.0, {1.0}, 0);
    paint(e.get());
    const kv_superline_value values[] = {
        {{2, 0}, 1.0}, {{4, 0}, 1.0}, {{4.2, 0.2}, 1.0}, {{8, 0}, 9.0}};
    // The call names just the point, but the marker is read from the value stored behind it in the
    // struct, so a bare point would not do here.
    for (const kv_superline_value& v : values)
        EXPECT_EQ(elem_draw_append(e.get(), view, v.point, 0, 1), 0);
    const kv_superline_value full = {{9, 0}, 1.0};
    EXPECT_EQ(elem_draw_append(e.get(), view, full.point, 0, 1), 2);
    std::uint16_t count = 0;
    elem_get(e.get(), nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr);
    EXPECT_EQ(count, 5);
    // Every append painted its segment, the first one included.
    EXPECT_GT(ink_near(1.0, 0.0, 0), 0);
    EXPECT_GT(ink_near(3.0, 0.0, 0), 0);
    EXPECT_GT(ink_near(6.0, 0.1, 1), 0);
    // Marker 1 at (2, 0) and (4, 0); none at (4.2, 0.2), less than 5 pixels from (4, 0); none
    // for type 9 at (8, 0).
    const gdi::Color marker = dev_color_get(view, 2);
    // Counts pixels of the marker colour, 2, in a 7 by 7 window; the line uses colour 1, so its
    // ink does not count.
    auto marker_pixels = [&](double x, double y) {
        const kv_device_point p = geo_point_to_device({x, y}, view->matrix);
        int n = 0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                n += at(p.x + dx, p.y + dy) == marker ? 1 : 0;
        return n;
    };
    EXPECT_GT(marker_pixels(2, 0), 0);
    EXPECT_EQ(marker_pixels(8, 0), 0);
    // A full redraw paints the same picture, but for the points themselves, where the live
    // picture's next segment starts over the marker.
    std::vector<gdi::Color> live;
    // Kept row by row; the comparison below walks i in the same order, so both loops must change
    // together.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            live.push_back(at(x, y));
    // Draws from the stored list, so it has to repeat the marker choice the appends made,
    // including the one left out at (4.2, 0.2).
    paint(e.get());
    auto is_point = [&](int x, int y) {
        for (kv_point p :
             {kv_point{0, 0}, kv_point{2, 0}, kv_point{4, 0}, kv_point{4.2, 0.2}, kv_point{8, 0}}) {
            const kv_device_point d = geo_point_to_device(p, view->matrix);
            if (d.x == x && d.y == y)
                return true;
        }
        return false;
    };
    std::size_t i = 0;
    int differ = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, ++i)
            differ += live[i] != at(x, y) && !is_point(x, y) ? 1 : 0;
    EXPECT_EQ(differ, 0);
}

} // namespace
