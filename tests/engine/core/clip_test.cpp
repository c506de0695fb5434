// Arrowheads, region codes and clipping against the view rectangle.
#include "engine/core/clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace kelvo;

constexpr kv_rect kRect{0, 0, 10, 10};

void expect_point(kv_point p, double x, double y, double eps = 1e-9) {
    EXPECT_NEAR(p.x, x, eps);
    EXPECT_NEAR(p.y, y, eps);
}

void expect_outline(const std::vector<kv_point>& got, const std::vector<kv_point>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        expect_point(got[i], want[i].x, want[i].y);
    }
}

TEST(Arrowhead, AtEitherEnd) {
    kv_point out[3];
    geo_arrowhead({0, 0}, {10, 0}, 2, 0.5, 0, out);
    expect_point(out[0], 8, -1);
    expect_point(out[1], 10, 0);
    expect_point(out[2], 8, 1);
    geo_arrowhead({0, 0}, {10, 0}, 2, 0.5, 0xFF, out); // only bit 0 counts
    expect_point(out[0], 2, 1);
    expect_point(out[1], 0, 0);
    expect_point(out[2], 2, -1);
}

TEST(ClipCodes, OutcodeClampAndTables) {
    struct Case {
        double x, y;
        int code;
    };
    const Case cases[] = {
        {0, 5, 5},   {5, 0, 5},  {10, 10, 5},  {10.1, 5, 7}, {-1, -1, 0},  {5, -1, 1},
        {11, -1, 3}, {-1, 5, 4}, {-1, 11, 12}, {5, 11, 13},  {11, 11, 15},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clip_outcode(kRect, c.x, c.y), c.code) << c.x << ", " << c.y;
    // The region numbers of the nine codes, row by row from the lower left.
    const int codes[] = {0, 1, 3, 4, 5, 7, 12, 13, 15};
    for (int region = 0; region < 9; ++region)
        EXPECT_EQ(KV_CLIP_REGION[codes[region]], region);

    kv_point p{-3, 20};
    EXPECT_EQ(clip_point_clamp(kRect, p, clip_outcode(kRect, p.x, p.y)), 1);
    expect_point(p, 0, 10, 0);
    p = {15, 4};
    clip_point_clamp(kRect, p, clip_outcode(kRect, p.x, p.y));
    expect_point(p, 10, 4, 0);
}

TEST(ClipCodes, CornerTable) {
    struct Case {
        kv_point a, b;
        kv_point corner;
    };
    const Case cases[] = {
        {{-5, 2}, {2, -5}, {0, 0}},     // left, below
        {{15, -1}, {-1, 5}, {0, 0}},    // right-below, left
        {{-5, -5}, {15, 5}, {10, 0}},   // left-below, right
        {{15, 5}, {-5, 15}, {10, 10}},  // right, left-above
        {{-5, 5}, {5, 15}, {0, 10}},    // left, above
        {{-20, 11}, {11, -20}, {0, 0}}, // right-below / left-above passing below
        {{-1, 30}, {30, -1}, {10, 10}}, // ... passing above
        {{-5, -30}, {40, 15}, {10, 0}}, // left-below / right-above passing below
        {{-30, -5}, {15, 40}, {0, 10}}, // ... passing above
    };
    for (const Case& c : cases) {
        kv_point out[1];
        int count = 0;
        const int ca = clip_outcode(kRect, c.a.x, c.a.y);
        const int cb = clip_outcode(kRect, c.b.x, c.b.y);
        EXPECT_EQ(clip_corner_add(kRect, c.a, c.b, ca, cb, out, count), 1);
        ASSERT_EQ(count, 1);
        expect_point(out[0], c.corner.x, c.corner.y, 0);
    }
    // A pair the table does not list adds nothing.
    kv_point out[1];
    int count = 0;
    EXPECT_EQ(clip_corner_add(kRect, {-5, 5}, {15, 5}, 4, 7, out, count), 0);
    EXPECT_EQ(count, 0);

    EXPECT_EQ(clip_corner_side({-20, 11}, {11, -20}, 0, 0), 1);
    EXPECT_EQ(clip_corner_side({11, -20}, {-20, 11}, 0, 0), 1); // ends in either order
    EXPECT_EQ(clip_corner_side({0, 5}, {5, -5}, 0, 0), 0);      // no run from A to the corner
    EXPECT_EQ(clip_corner_side({3, 5}, {3, -5}, 0, 0), 0);      // a vertical segment

    kv_point i1{8, 4}, i2{2, 1};
    clip_order_pair({0, 0}, {10, 5}, i1, i2);
    expect_point(i1, 2, 1, 0);
    i1 = {5, 2};
    i2 = {5, 8};
    clip_order_pair({5, 10}, {5, 0}, i1, i2); // vertical: by y, downwards here
    expect_point(i1, 5, 8, 0);
}

TEST(ClipPolyline, Results) {
    std::vector<kv_point> out{{99, 99}};
    const kv_point inside[] = {{1, 1}, {9, 1}, {0, 10}};
    EXPECT_EQ(clip_polyline(inside, 3, out, kRect, 1), 1);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(clip_polyline(inside, 3, out, kRect, 0), 1);

    // An open polyline winding round the rectangle outside: nothing visible.
    const kv_point around[] = {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}, {-1, 0}};
    EXPECT_EQ(clip_polyline(around, 5, out, kRect, 1), 0);
    EXPECT_TRUE(out.empty());
    // The same points as a closed polygon cover the rectangle.
    EXPECT_EQ(clip_polyline(around, 5, out, kRect, 0), 2);
    expect_outline(out, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});

    // An enclosing square centred on the rectangle: the corner (xmin, ymin) lies on the
    // square's diagonal, through its vertex.
    const kv_point centred[] = {{-5, -5}, {15, -5}, {15, 15}, {-5, 15}};
    EXPECT_EQ(clip_polyline(centred, 4, out, kRect, 0), 2);
    expect_outline(out, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});

    // A closed shape entirely outside, not covering the rectangle.
    const kv_point away[] = {{20, 20}, {30, 20}, {30, 30}};
    EXPECT_EQ(clip_polyline(away, 3, out, kRect, 0), 0);
    EXPECT_EQ(clip_polyline(away, 0, out, kRect, 0), 0);
}

TEST(ClipPolyline, Outlines) {
    std::vector<kv_point> out;
    // A triangle with one far vertex: the vertex is clamped, the two border points added.
    const kv_point tri[] = {{-100, -100}, {5, 8}, {8, 5}};
    EXPECT_EQ(clip_polyline(tri, 3, out, kRect, 0), -1);
    const double e1 = -100 + 108 * 100.0 / 105.0; // where the edge to (5, 8) crosses x = 0
    expect_outline(out, {{0, 0}, {0, e1}, {5, 8}, {8, 5}, {e1, 0}});

    // From the left region to the below region past the corner: (xmin, ymin) is added.
    const kv_point past[] = {{5, 5}, {-5, 2}, {2, -5}, {5, 5}};
    EXPECT_EQ(clip_polyline(past, 4, out, kRect, 1), -1);
    expect_outline(out,
                   {{5, 5}, {0, 3.5}, {0, 2}, {0, 0}, {2, 0}, {2 + 3 * 5.0 / 10.0, 0}, {5, 5}});

    // A segment through a corner meets the outline three times within the tolerance (twice at
    // the corner); the first two found are kept, in order along the segment.
    const kv_point corner[] = {{-2, -1}, {20, 10}};
    EXPECT_EQ(clip_polyline(corner, 2, out, kRect, 1), -1);
    expect_outline(out, {{0, 0}, {0, 0}, {10, 5}, {10, 10}});

    // A segment crossing the rectangle: both intersections, ordered along it.
    const kv_point across[] = {{15, 5}, {-5, 5}};
    EXPECT_EQ(clip_polyline(across, 2, out, kRect, 1), -1);
    expect_outline(out, {{10, 5}, {10, 5}, {0, 5}, {0, 5}});
}

TEST(ClipSegment, CohenSutherland) {
    kv_point out[2];
    EXPECT_EQ(clip_segment({-5, 5}, {15, 5}, out, kRect), -2);
    expect_point(out[0], 10, 5);
    expect_point(out[1], 0, 5);
    EXPECT_EQ(clip_segment({-1, 9}, {1, 12}, out, kRect), 0);
    expect_point(out[0], 0, 10.5);
    EXPECT_EQ(clip_segment({0, 0}, {10, 10}, out, kRect), -2); // on the border counts inside
    expect_point(out[0], 0, 0, 0);
    expect_point(out[1], 10, 10, 0);
    EXPECT_EQ(clip_segment({5, -5}, {5, 20}, out, kRect), -2); // vertical
    expect_point(out[0], 5, 10, 0);
    expect_point(out[1], 5, 0, 0);
    EXPECT_EQ(clip_segment({-5, -5}, {-1, 20}, out, kRect), 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(clip_segment({nan, 5}, {5, 5}, out, kRect), 0);
    EXPECT_EQ(clip_segment({-inf, 5}, {5, 5}, out, kRect), 0);
    EXPECT_EQ(clip_segment({-1e308, -1e308}, {1e308, 1e308}, out, kRect), 0);
}

} // namespace
