// POLYLINE conversion: pieces of at most 128 points, closed polylines, bulges as arcs in a
// container, spline frame points, and the point approximation of arcs.
#include "conversion_fixture.h"

#include "converter/polylines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using converter_test::Conversion;
using converter_test::Drawing;
using converter_test::Element;
using converter_test::entitiesOnly;

std::string g(int code, const std::string& value) {
    return std::to_string(code) + "\n" + value + "\n";
}

std::string num(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

struct Vertex {
    double x, y;
    double bulge = 0.0;
    int flags = 0;
};

std::string polyline(const std::vector<Vertex>& vertices, int flags) {
    std::string s = g(0, "POLYLINE") + g(8, "0") + g(66, "1") + g(70, std::to_string(flags)) +
                    g(10, "0") + g(20, "0") + g(30, "0");
    for (const Vertex& v : vertices) {
        s += g(0, "VERTEX") + g(8, "0") + g(10, num(v.x)) + g(20, num(v.y));
        if (v.bulge != 0.0)
            s += g(42, num(v.bulge));
        if (v.flags != 0)
            s += g(70, std::to_string(v.flags));
    }
    return s + g(0, "SEQEND") + g(8, "0");
}

std::vector<Vertex> numbered(int n) {
    std::vector<Vertex> v;
    for (int i = 0; i < n; ++i)
        v.push_back({static_cast<double>(i), 0.0});
    return v;
}

// The x coordinates of a POLYLINE element's points (its geometry starts with 0 and the count).
std::vector<double> xs(const Element& e) {
    std::vector<double> out;
    for (std::size_t i = 2; i + 1 < e.geometry.size(); i += 2)
        out.push_back(e.geometry[i]);
    return out;
}

TEST(Polylines, LongPolylinesAreSplitIntoPiecesSharingTheirJoints) {
    struct Case {
        int vertices;
        std::vector<std::size_t> sizes;
        bool warned;
    };
    const Case cases[] = {{127, {127}, false}, {128, {127, 2}, true}, {300, {127, 128, 47}, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.vertices);
        Conversion c;
        c.run(entitiesOnly(polyline(numbered(k.vertices), 0)));
        const Drawing d = c.drawing();
        ASSERT_TRUE(d.well_formed);
        ASSERT_EQ(d.elements.size(), k.sizes.size());
        double next = 0; // every vertex once, the joints twice
        for (std::size_t i = 0; i < k.sizes.size(); ++i) {
            const Element& e = d.elements[i];
            EXPECT_EQ(e.type, 3);
            EXPECT_EQ(e.geometry[1], static_cast<double>(k.sizes[i]));
            const std::vector<double> x = xs(e);
            ASSERT_EQ(x.size(), k.sizes[i]);
            if (i > 0)
                --next;
            for (double v : x)
                EXPECT_EQ(v, next++);
        }
        EXPECT_EQ(next, k.vertices);
        const std::vector<int> m = c.messages();
        EXPECT_EQ(std::count(m.begin(), m.end(), 604), k.warned ? 1 : 0);
    }
}

TEST(Polylines, AClosedRectangleRepeatsItsFirstPoint) {
    Conversion c;
    c.run(entitiesOnly(polyline({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, 1)));
    const Drawing d = c.drawing();
    ASSERT_EQ(d.elements.size(), 1u);
    EXPECT_EQ(d.elements[0].geometry, (std::vector<double>{0, 5, 0, 0, 4, 0, 4, 3, 0, 3, 0, 0}));
    // A converted polyline counts as a curve.
    EXPECT_NE(c.report().find("POLYLINE (Curve)           :       1"), std::string::npos);
}

TEST(Polylines, SplineFrameControlPointsAreLeftOut) {
    Conversion c;
    c.run(entitiesOnly(
        polyline({{0, 0, 0, 16}, {1, 0, 0, 16}, {2, 0, 0, 8}, {3, 0, 0, 16}, {4, 0, 0, 8}}, 4)));
    const Drawing d = c.drawing();
    ASSERT_EQ(d.elements.size(), 1u);
    EXPECT_EQ(xs(d.elements[0]), (std::vector<double>{2, 4}));
}

TEST(Polylines, BulgesBecomeArcsBetweenStraightRuns) {
    Conversion c;
    // A half circle (bulge 1) between the second and the third vertex.
    c.run(entitiesOnly(polyline({{0, 0}, {2, 0, 1.0}, {4, 0}, {6, 0}}, 0)));
    const Drawing d = c.drawing();
    ASSERT_TRUE(d.well_formed);
    ASSERT_EQ(d.elements.size(), 4u);
    EXPECT_EQ(d.elements[0].type, 15);
    EXPECT_EQ(d.elements[1].type, 3);
    EXPECT_EQ(xs(d.elements[1]), (std::vector<double>{0, 2}));
    const Element& arc = d.elements[2];
    EXPECT_EQ(arc.type, 4);
    // Centre (3, 0), from (2, 0) to (4, 0) through (3, -1), counter-clockwise: pi to 2 pi.
    EXPECT_NEAR(arc.geometry[0], 3, 1e-9);
    EXPECT_NEAR(arc.geometry[1], 0, 1e-9);
    EXPECT_NEAR(arc.geometry[2], 2, 1e-9);
    EXPECT_NEAR(arc.geometry[4], 4, 1e-9);
    EXPECT_NEAR(arc.geometry[6], 1, 1e-9);
    EXPECT_NEAR(arc.geometry[7], std::acos(-1.0), 1e-9);
    EXPECT_NEAR(arc.geometry[8], 2 * std::acos(-1.0), 1e-9);
    EXPECT_EQ(xs(d.elements[3]), (std::vector<double>{4, 6}));
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_EQ(d.elements[i].depth, 1);
}

TEST(Polylines, ClosingSegmentsAreArcsOrStraight) {
    struct Case {
        const char* name;
        std::vector<Vertex> vertices;
        std::vector<int> types; // inside the container
    };
    const Case cases[] = {
        // The last vertex's bulge closes with an arc back to the first; the run before it is
        // written after that arc.
        {"closing bulge", {{0, 0, 0}, {2, 0, 1.0}, {2, 2}, {0, 2, -0.5}}, {3, 4, 4, 3}},
        // A straight closing after an arc: the last and the first vertex.
        {"straight closing", {{0, 0, 1.0}, {2, 0}, {2, 2}}, {4, 3}},
        // Two vertices in the same place: no arc for that segment.
        {"zero chord", {{0, 0}, {1, 0, 1.0}, {1, 0}, {2, 0}}, {3}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Conversion c;
        c.run(entitiesOnly(polyline(k.vertices, 1)));
        const Drawing d = c.drawing();
        ASSERT_TRUE(d.well_formed);
        std::vector<int> types;
        for (const Element& e : d.elements)
            if (e.depth == 1)
                types.push_back(e.type);
        EXPECT_EQ(types, k.types);
    }
}

TEST(Polylines, ArcApproximationSegments) {
    EXPECT_EQ(mtl::convArcSegments(1.0, 100.0), 3);
    EXPECT_EQ(mtl::convArcSegments(100.0, 360.0), 126);
    EXPECT_EQ(mtl::convArcSegments(0.1, 360.0), 11);
    EXPECT_EQ(mtl::convArcSegments(std::nan(""), 360.0), 11);
    EXPECT_EQ(mtl::convArcSegments(1e300, 360.0), 126);
    EXPECT_EQ(mtl::convArcSegments(-5.0, 90.0), 2);
}

TEST(Polylines, CirclesInScaledInsertsBecomePoints) {
    Conversion c;
    const std::string circle = g(0, "CIRCLE") + g(8, "0") + g(10, "0") + g(20, "0") + g(40, "1");
    const std::string dxf = g(0, "SECTION") + g(2, "BLOCKS") + g(0, "BLOCK") + g(8, "0") +
                            g(2, "C") + g(70, "0") + g(10, "0") + g(20, "0") + circle +
                            g(0, "ENDBLK") + g(8, "0") + g(0, "ENDSEC") +
                            entitiesOnly(g(0, "INSERT") + g(8, "0") + g(2, "C") + g(10, "0") +
                                         g(20, "0") + g(41, "2") + circle);
    c.run(dxf);
    const Drawing d = c.drawing();
    ASSERT_EQ(d.elements.size(), 3u);
    // Inside the scaled insert: 12 segments of radius 2 (scaled by the matrix); outside it the
    // circle stays a circle.
    EXPECT_EQ(d.elements[1].type, 3);
    EXPECT_EQ(d.elements[1].geometry[1], 13);
    EXPECT_NEAR(d.elements[1].geometry[2], 2.0, 1e-9);
    EXPECT_EQ(d.elements[2].type, 5);
}

} // namespace
