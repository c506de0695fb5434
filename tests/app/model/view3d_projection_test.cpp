// The viewing matrix and the projections of walls, outlines and faces, without the engine.
#include <gtest/gtest.h>

#include "app/model/matrix3d.h"
#include "app/model/view3d_render.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using velmar::CMatrix3D;
using velmar::FaceKey;
using velmar::PictureFrame;
using velmar::WallPicture;

// Checks the 3-D picture arithmetic on plain values, with no workspace or drawing. View angles
// become a matrix, a frame built from the extents centres and shifts the points, and walls or
// outlines pass through both to picture coordinates with a depth. The depths then give the sort
// keys that put deeper faces first. The last test covers the gate that keeps one render from
// starting inside another.
constexpr double kTurnError = 2e-3; // the degree factor's error on coordinates of a few units

std::array<double, 4> transformed(const CMatrix3D& m, std::array<double, 4> p) {
    std::array<double, 4> out{};
    m.Transform(p, out);
    return out;
}

void expect_near(const std::array<double, 4>& got, const std::array<double, 4>& want,
                 double tolerance) {
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], want[i], tolerance) << "component " << i;
}

TEST(View3DMatrix, RotationsProductOrderAndTheDegreeFactor) {
    CMatrix3D rx;
    // kDegree is slightly short of pi / 180: 90 degrees become 1.57075 instead of 1.570796. The
    // error of about 0.00005 is why quarter turns are compared to 1e-4.
    rx.SetRotationX(90.0 * CMatrix3D::kDegree);
    CMatrix3D ry;
    ry.SetRotationY(90.0 * CMatrix3D::kDegree);
    // A quarter turn about x takes +y to +z and +z to -y; about y it takes +x to -z and +z to +x.
    // These signs fix the sense of rotation for everything below.
    expect_near(transformed(rx, {0, 1, 0, 0}), {0, 0, 1, 0}, 1e-4);
    expect_near(transformed(rx, {0, 0, 1, 0}), {0, -1, 0, 0}, 1e-4);
    expect_near(transformed(ry, {1, 0, 0, 0}), {0, 0, -1, 0}, 1e-4);
    expect_near(transformed(ry, {0, 0, 1, 0}), {1, 0, 0, 0}, 1e-4);

    // p * (T * R) translates first, p * (R * T) rotates first.
    CMatrix3D t;
    t.SetTranslation(1.0, 0.0, 0.0);
    CMatrix3D tr;
    CMatrix3D::Multiply(t, ry, tr);
    CMatrix3D rt;
    CMatrix3D::Multiply(ry, t, rt);
    // The origin moves to (1, 0, 0) and is then turned to (0, 0, -1). In the other order the turn
    // leaves the origin where it is, so no angle error enters and 1e-12 holds.
    expect_near(transformed(tr, {0, 0, 0, 1}), {0, 0, -1, 1}, 1e-4);
    expect_near(transformed(rt, {0, 0, 0, 1}), {1, 0, 0, 1}, 1e-12);

    // w = 0: the translation row does not act.
    t.SetTranslation(5.0, 6.0, 7.0);
    expect_near(transformed(t, {1, 2, 3, 0}), {1, 2, 3, 0}, 0.0);

    // 360 degrees turn 6.2830 radians: "Oben" (360) and "Unten" (0) differ by 0.000185.
    EXPECT_DOUBLE_EQ(360.0 * CMatrix3D::kDegree, 6.2830);
    CMatrix3D top;
    top.SetViewAngles(360.0, 360.0, 0.0, 0.0);
    EXPECT_NEAR(top.At(1, 2), std::sin(6.2830), 1e-9);
    EXPECT_NEAR(top.At(1, 2), -0.000185, 1e-6);

    // The eye is taken off before the turns: (eye, 0) lands on the origin.
    CMatrix3D view;
    view.SetViewAngles(315.0, 315.0, 3.0, 4.0);
    expect_near(transformed(view, {3, 4, 0, 1}), {0, 0, 0, 1}, 1e-12);
}

TEST(View3DProjection, WallsAtTopAndFront) {
    // Extents (0, 0) - (10, 10): centre (5, 5), offset (7, 7), picture bounds up to (14, 14).
    const PictureFrame frame = velmar::FrameOfExtents(0.0, 0.0, 10.0, 10.0);
    EXPECT_EQ(frame.bounds, (std::array<double, 4>{0.0, 0.0, 14.0, 14.0}));
    struct Case {
        std::string name;
        double vertical;
        double height;
        int lines;
        std::array<std::array<double, 3>, 4> corners; // x, y, depth
    };
    // Centring and shifting take x = 0 to 0 - 5 + 7 = 2 and x = 10 to 12. From the top the height
    // becomes depth; from the front it becomes picture y, 7 + 2.5 = 9.5, and the wall's distance
    // from the centre becomes depth 5. Without height the upper and lower edges coincide, so one
    // line is enough.
    const Case cases[] = {
        {"top, height 0", 360, 0.0, 1, {{{2, 2, 0}, {12, 2, 0}, {12, 2, 0}, {2, 2, 0}}}},
        {"top, height 2.5", 360, 2.5, 4, {{{2, 2, 0}, {12, 2, 0}, {12, 2, 2.5}, {2, 2, 2.5}}}},
        {"front, height 2.5", 270, 2.5, 4, {{{2, 7, 5}, {12, 7, 5}, {12, 9.5, 5}, {2, 9.5, 5}}}},
        {"front, height -2.5", 270, -2.5, 4, {{{2, 7, 5}, {12, 7, 5}, {12, 4.5, 5}, {2, 4.5, 5}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMatrix3D m;
        m.SetViewAngles(c.vertical, 360.0, 0.0, 0.0);
        WallPicture wall;
        ASSERT_TRUE(velmar::ProjectWall(m, frame, {0, 0}, {10, 0}, 0.0, c.height, wall));
        EXPECT_EQ(wall.lines, c.lines);
        for (std::size_t i = 0; i < 4; ++i) {
            // A full turn misses by 0.000185, which moves a coordinate 5 units from the centre by
            // about 0.0009. The two turns together stay below kTurnError.
            EXPECT_NEAR(wall.corners[i].x, c.corners[i][0], kTurnError) << i;
            EXPECT_NEAR(wall.corners[i].y, c.corners[i][1], kTurnError) << i;
            EXPECT_NEAR(wall.corners[i].depth, c.corners[i][2], kTurnError) << i;
        }
    }
}

TEST(View3DProjection, OutlinesWholeAndNonFiniteSkipped) {
    const PictureFrame frame = velmar::FrameOfExtents(0.0, 0.0, 10.0, 10.0);
    CMatrix3D m;
    m.SetViewAngles(315.0, 315.0, 0.0, 0.0);
    std::vector<kelvo_point> outline(300);
    for (std::size_t i = 0; i < outline.size(); ++i)
        outline[i] = {std::cos(0.02 * double(i)), std::sin(0.02 * double(i))};
    std::vector<kelvo_point> projected;
    ASSERT_TRUE(velmar::ProjectOutline(m, frame, outline, 0.5, projected));
    // The number of points must come through unchanged, since a shortened list would give another
    // outline.
    EXPECT_EQ(projected.size(), 300u);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::string name;
        kelvo_point end;
        double base;
        double height;
    };
    // In the third row base and height are both finite, but their sum overflows to infinity, so
    // testing the two inputs alone would not catch it.
    const Case cases[] = {{"NaN height", {10, 0}, 0.0, nan},
                          {"infinite base", {10, 0}, inf, 2.5},
                          {"1e308 base and height", {10, 0}, 1e308, 1e308},
                          {"NaN point", {nan, 0}, 0.0, 2.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WallPicture wall;
        EXPECT_FALSE(velmar::ProjectWall(m, frame, {0, 0}, c.end, c.base, c.height, wall));
        const kelvo_point area[3] = {{0, 0}, c.end, {0, 5}};
        // An outline takes a base but no height. The rows with a NaN height and with 1e308
        // therefore still project, while the infinite base and the NaN point are refused.
        EXPECT_EQ(velmar::ProjectOutline(m, frame, area, c.base, projected),
                  std::isfinite(c.base) && std::isfinite(c.end.x));
    }
}

TEST(View3DProjection, FacesDeeperFirstEqualRoundedDepthsKeepTheirOrder) {
    // All four corners get the same depth, so the key does not depend on how the corner depths are
    // combined.
    const auto wall_at = [](double depth) {
        WallPicture wall;
        for (auto& corner : wall.corners)
            corner.depth = depth;
        return wall;
    };
    std::vector<FaceKey> keys;
    const double depths[] = {1.0, 2.501, 3.0, 2.504, -4.0};
    for (int i = 0; i < 5; ++i)
        keys.push_back(velmar::MakeFaceKey(wall_at(depths[i]), i));
    EXPECT_DOUBLE_EQ(keys[1].depth, 2.5);
    // 2.501 and 2.504 both round to 2.5, and neither key may come before the other.
    EXPECT_FALSE(velmar::CompareFaceKeys(keys[1], keys[3]));
    EXPECT_FALSE(velmar::CompareFaceKeys(keys[3], keys[1]));
    velmar::SortFaceKeys(keys);
    std::vector<int> order;
    for (const FaceKey& key : keys)
        order.push_back(key.index);
    // The index shows where each face came from. Faces 1 and 3 tie at 2.5 and the comparison does
    // not separate them, so the sort itself must keep 1 ahead of 3.
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3, 0, 4}));
}

TEST(View3DProjection, RendersNeverNestTheLastWaitingRequestRunsOnceAfter) {
    velmar::RenderGate gate;
    std::vector<std::string> runs;
    // The first request runs at once. The two made inside it have to wait, and the third replaces
    // the second in the single waiting place, so it runs when the first returns, still within this
    // outer call.
    gate.Request([&] {
        runs.push_back("first");
        gate.Request([&] { runs.push_back("second"); });
        gate.Request([&] {
            runs.push_back("third");
            EXPECT_TRUE(gate.Running());
        });
    });
    EXPECT_FALSE(gate.Running());
    EXPECT_EQ(runs, (std::vector<std::string>{"first", "third"}));
}

} // namespace
