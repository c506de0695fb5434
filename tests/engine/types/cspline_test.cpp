// The spline element through its rows: shapes, the construction kinds and representations,
// editing through control points, moving and transforming.
#include "type_test_support.h"

#include "engine/types/cspline.h"
#include "engine/types/spline_math.h"

#include <cmath>
#include <cstdint>

namespace {

using namespace types_test;

const double QUARTER = 1.0 / (1.0 + std::cos(KV_PI / 4.0));

// Kind-4 data of a closed spline: n control points, n joint parameters, n weights.
std::vector<kv_point> closed_data(const std::vector<kv_point>& controls, double t, double w) {
    std::vector<kv_point> data = controls;
    for (std::size_t i = 0; i < controls.size(); ++i)
        data.push_back({t, 0.0});
    for (std::size_t i = 0; i < controls.size(); ++i)
        data.push_back({w, 0.0});
    return data;
}

// The circle of radius 1 around the origin: control square (±1, ±1) counter-clockwise (or
// clockwise), joints halfway along the legs, quarter-circle weights.
element_ptr circle(bool clockwise = false, double w = QUARTER) {
    std::vector<kv_point> square = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
    if (clockwise)
        std::reverse(square.begin(), square.end());
    return make(KV_CSPLINE, closed_data(square, 0.5, w), 4, 4);
}

// An open spline of two segments, kind -4: c0..c3, parameters 1, 0.5, 0, weights 0.5.
element_ptr open_two() {
    return make(KV_CSPLINE,
                {{0, 0}, {10, 10}, {20, 0}, {30, 10}, {1, 0}, {0.5, 0}, {0, 0}, {0.5, 0}, {0.5, 0}},
                2, -4);
}

// The data of representation r (count and mode out as prim_get gives them).
std::vector<kv_point> get(const kv_element* e, int r, std::uint16_t* count = nullptr,
                          std::uint16_t* mode = nullptr) {
    std::uint16_t n = 0;
    auto second = static_cast<std::uint16_t>(r);
    elem_get(e, nullptr, nullptr, nullptr, &n, &second, nullptr, nullptr);
    std::vector<kv_point> out(static_cast<std::size_t>(3 * n + 3));
    second = static_cast<std::uint16_t>(r);
    elem_get(e, nullptr, nullptr, nullptr, &n, &second, out.data(), nullptr);
    if (r == 5)
        out.resize(n);
    if (count != nullptr)
        *count = n;
    if (mode != nullptr)
        *mode = second;
    return out;
}

void expect_near(const std::vector<kv_point>& a, const std::vector<kv_point>& b, double tolerance,
                 const char* what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].x, b[i].x, tolerance) << what << " " << i;
        EXPECT_NEAR(a[i].y, b[i].y, tolerance) << what << " " << i;
    }
}

bool finite(const std::vector<kv_point>& points) {
    for (const kv_point& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    return true;
}

// Column 20 is complete: every cell the type's own or its shared default, none pending.
TEST(Cspline, ColumnIsComplete) {
    for (int r = 0; r < KV_NROWS; ++r) {
        const auto row = kv_op_row(r);
        const kv_any_fn cell = op_cell(attr_ops(KV_CSPLINE), prim_ops(KV_CSPLINE), row);
        const kv_default shared = op_shared_default(KV_CSPLINE, row);
        if (shared != kv_default::none)
            EXPECT_EQ(cell, op_default_cell(shared, row)) << r;
        else
            EXPECT_NE(cell, op_default_cell(op_pending_default(row), row)) << r;
    }
}

TEST(Cspline, CircleSquaresAndTheOpenSegment) {
    for (bool clockwise : {false, true}) {
        element_ptr c = circle(clockwise);
        ASSERT_NE(c, nullptr);
        EXPECT_NEAR(measure(c.get(), 1), 2.0 * KV_PI, 1e-6) << clockwise;
        EXPECT_NEAR(measure(c.get(), 2), KV_PI, 1e-6) << clockwise;
        const std::vector<kv_point> line = get(c.get(), 5);
        EXPECT_EQ(line.size(), 132u);
        for (const kv_point& p : line)
            EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-12);
        kv_point at{};
        measure(c.get(), 3, KV_PI, &at);
        EXPECT_NEAR(at.x, clockwise ? 1.0 : -1.0, 1e-6);
        EXPECT_NEAR(at.y, 0.0, 1e-6);
        EXPECT_EQ(contains_row(c.get(), {0, 0}), -2);
        EXPECT_EQ(contains_row(c.get(), {0.9, 0.9}), 0);
    }
    // Weights 1: the square through the joints; weights 0: the control square.
    element_ptr diamond = circle(false, 1.0);
    EXPECT_EQ(get(diamond.get(), 5).size(), 8u);
    EXPECT_NEAR(measure(diamond.get(), 2), 2.0, 1e-12);
    element_ptr square = circle(false, 0.0);
    EXPECT_EQ(get(square.get(), 5).size(), 12u);
    EXPECT_NEAR(measure(square.get(), 2), 4.0, 1e-12);
    EXPECT_NEAR(measure(square.get(), 1), 8.0, 1e-12);
    kv_rect r{};
    EXPECT_EQ(elem_bounds(square.get(), nullptr, &r), 1);
    EXPECT_EQ(r.xmin, -1.0);
    EXPECT_EQ(r.ymax, 1.0);

    // One open segment with parameters 1 and 0 runs from c0 to c2 about c1.
    element_ptr arc = make(KV_CSPLINE, {{0, 0}, {5, 5}, {10, 0}, {1, 0}, {0, 0}, {0.5, 0}}, 1, -4);
    ASSERT_NE(arc, nullptr);
    const std::vector<kv_point> line = get(arc.get(), 5);
    ASSERT_EQ(line.size(), 33u);
    EXPECT_EQ(line.front().x, 0.0);
    EXPECT_EQ(line.back().x, 10.0);
    EXPECT_NEAR(line[16].y, 2.5, 1e-12); // the parabola's shoulder halfway up the median
    EXPECT_EQ(measure(arc.get(), 2), 0.0);
    EXPECT_EQ(contains_row(arc.get(), {5, 1}), 0);
}

TEST(Cspline, CreationRefusesBadKindsAndCounts) {
    const std::vector<kv_point> data = closed_data({{1, -1}, {1, 1}, {-1, 1}}, 0.5, 0.5);
    for (int kind : {0, 5, -5, 100})
        EXPECT_EQ(make(KV_CSPLINE, data, 3, kind), nullptr) << kind;
    EXPECT_EQ(make(KV_CSPLINE, data, 0, 4), nullptr);
    EXPECT_EQ(make(KV_CSPLINE, {}, 3, 4), nullptr);
    // A NaN weight is refused; weights outside [0, 1] are clamped.
    std::vector<kv_point> nan = data;
    nan[6].x = std::nan("");
    EXPECT_EQ(make(KV_CSPLINE, nan, 3, 4), nullptr);
    std::vector<kv_point> wide = data;
    wide[6].x = -1.0;
    wide[7].x = 7.0;
    element_ptr clamped = make(KV_CSPLINE, wide, 3, 4);
    ASSERT_NE(clamped, nullptr);
    const std::vector<kv_point> back = get(clamped.get(), 4);
    EXPECT_EQ(back[6].x, 0.0);
    EXPECT_EQ(back[7].x, 1.0);
    EXPECT_EQ(spline_error_get(), 0);
}

// Every kind builds the same curve from the data another representation hands out.
TEST(Cspline, RepresentationsReadBackAndRebuildTheSameCurve) {
    element_ptr bases[] = {circle(), open_two()};
    for (const element_ptr& base : bases) {
        std::uint16_t n = 0, mode = 0;
        get(base.get(), 4, &n, &mode);
        const bool is_closed = mode == 1;
        const std::vector<kv_point> line = get(base.get(), 5);
        for (int r = 1; r <= 4; ++r) {
            SCOPED_TRACE(r);
            std::uint16_t count = 0;
            std::vector<kv_point> data = get(base.get(), r, &count);
            EXPECT_EQ(count, n);
            data.resize(is_closed ? 3u * n : 3u * n + 3u);
            const int kind = is_closed ? r : -r;
            element_ptr rebuilt = make(KV_CSPLINE, data, n, kind);
            ASSERT_NE(rebuilt, nullptr);
            expect_near(get(rebuilt.get(), 5), line, 1e-9, "polyline");
            expect_near(get(rebuilt.get(), 4), get(base.get(), 4), 1e-9, "kind 4 data");
        }
        std::uint16_t mode_out = 0;
        get(base.get(), 5, nullptr, &mode_out);
        EXPECT_EQ(mode_out, is_closed ? 1 : 0xFFFF);
    }
    // Representation 1 of the circle: the joints and the shoulders on the circle.
    element_ptr c = circle();
    const std::vector<kv_point> r1 = get(c.get(), 1);
    EXPECT_NEAR(r1[4].x, 1.0, 1e-15);
    EXPECT_NEAR(r1[4].y, 0.0, 1e-15);
    EXPECT_NEAR(r1[8].x, KV_SQRT_HALF, 1e-12);
    EXPECT_NEAR(r1[8].y, KV_SQRT_HALF, 1e-12);
}

TEST(Cspline, SetReplacesOrKeepsTheGeometry) {
    element_ptr c = circle();
    const std::vector<kv_point> before = get(c.get(), 5);
    const std::vector<kv_point> data = closed_data({{2, -2}, {2, 2}, {-2, 2}, {-2, -2}}, 0.5, 0.5);
    EXPECT_EQ(prim_ops(KV_CSPLINE).prim_set(&c->prim, 4, 0, data.data(), nullptr), 203);
    EXPECT_EQ(prim_ops(KV_CSPLINE).prim_set(&c->prim, 0, 4, data.data(), nullptr), 203);
    std::vector<kv_point> nan = data;
    nan[8].x = std::nan("");
    EXPECT_EQ(prim_ops(KV_CSPLINE).prim_set(&c->prim, 4, 4, nan.data(), nullptr), 203);
    expect_near(get(c.get(), 5), before, 0.0, "kept");
    EXPECT_EQ(elem_change(c.get(), 1, 2, 4, 4, data.data(), nullptr), 1);
    EXPECT_NEAR(get(c.get(), 5)[0].x, 2.0, 1e-12);
}

// Editing through a control point: one row per selector and flag.
TEST(Cspline, PointsSetExThroughAControlPoint) {
    struct row {
        const char* what;
        int k; // the control point
        double x, y;
        int selector, flags;
        int answer;
    };
    const row rows[] = {
        {"move the control point", 1, 10, 20, 1, 0, 0},
        {"control point with the value flag", 1, 10, 20, 1, 2, 203},
        {"joint parameter", 1, 0.25, 0, 2, 2, 0},
        {"joint on its leg", 1, 15, 5, 2, 0, 0},
        {"joint off its leg", 1, 100, 100, 2, 0, 0},
        {"the open spline's last control point has no joint", 3, 30, 10, 2, 0, 203},
        {"weight clamped", 1, 1.5, 0, 4, 2, 0},
        {"NaN weight", 1, std::nan(""), 0, 4, 2, 203},
        {"shoulder on its median", 2, 21, 3, 4, 0, 0},
        {"shoulder outside its triangle", 1, 50, -40, 4, 0, 0},
        {"selector 3", 1, 0, 0, 3, 0, 203},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        element_ptr e = open_two();
        // The list holds the control points last to first.
        kv_point* control = nullptr;
        kv_list list = elem_points(e.get(), nullptr);
        for (kv_list n = list; n != nullptr; n = n->next)
            if (reinterpret_cast<kv_point*>(list_value(n))->x == 10.0 * r.k)
                control = reinterpret_cast<kv_point*>(list_value(n));
        list_free(list);
        ASSERT_NE(control, nullptr);
        const std::vector<kv_point> before = get(e.get(), 4);
        EXPECT_EQ(elem_points_set_ex(e.get(), control, r.x, r.y, r.selector, r.flags), r.answer);
        EXPECT_EQ(spline_error_get(), 0);
        const std::vector<kv_point> after4 = get(e.get(), 4);
        const std::vector<kv_point> after1 = get(e.get(), 1);
        if (r.answer != 0) {
            expect_near(after4, before, 0.0, "unchanged");
            continue;
        }
        EXPECT_TRUE(finite(after1));
        const std::string what = r.what;
        if (what == "move the control point") {
            EXPECT_EQ(after4[1].y, 20.0);
            // Joint 1 keeps its parameter on the moved leg: halfway from c2 to c1.
            EXPECT_NEAR(after1[5].x, 15.0, 1e-12);
            EXPECT_NEAR(after1[5].y, 10.0, 1e-12);
        } else if (what == "joint parameter") {
            EXPECT_EQ(after4[5].x, 0.25);
            EXPECT_NEAR(after1[5].x, 17.5, 1e-12);
            EXPECT_NEAR(after1[5].y, 2.5, 1e-12);
        } else if (what == "joint on its leg") {
            EXPECT_NEAR(after4[5].x, 0.5, 1e-12);
        } else if (what == "joint off its leg") {
            EXPECT_EQ(after4[5].x, -1.0);
            EXPECT_EQ(after1[5].x, 10.0); // on c1
            EXPECT_EQ(after1[5].y, 10.0);
        } else if (what == "weight clamped") {
            EXPECT_EQ(after4[7].x, 1.0); // segment 0
        } else if (what == "shoulder on its median" || what == "shoulder outside its triangle") {
            const int g = (2 + r.k - 1) % 2;
            const kv_point c = after1[static_cast<std::size_t>(g + 1)];
            const kv_point m{(after1[4 + g].x + after1[5 + g].x) / 2,
                             (after1[4 + g].y + after1[5 + g].y) / 2};
            const double w = after4[7 + g].x;
            EXPECT_TRUE(w >= 0.0 && w <= 1.0) << w;
            // The shoulder stands on the median at its weight's fraction.
            EXPECT_NEAR(after1[7 + g].x, c.x + w * (m.x - c.x), 1e-9);
            EXPECT_NEAR(after1[7 + g].y, c.y + w * (m.y - c.y), 1e-9);
            if (what == "shoulder on its median") {
                EXPECT_NEAR(w, 0.4, 1e-9);
            }
        }
    }
    // A pointer that is none of the control points.
    element_ptr e = open_two();
    kv_point stranger{10, 10};
    EXPECT_EQ(elem_points_set_ex(e.get(), &stranger, 0, 0, 1, 0), 108);
}

// Moving one control point of a closed spline changes at most three segments; parameters and
// weights stay. Several moved points: everything follows the control points.
TEST(Cspline, MovedControlPoints) {
    std::vector<kv_point> hexagon;
    for (int i = 0; i < 6; ++i)
        hexagon.push_back({10 * std::cos(i * KV_PI / 3), 10 * std::sin(i * KV_PI / 3)});
    element_ptr e = make(KV_CSPLINE, closed_data(hexagon, 0.4, 0.6), 6, 4);
    ASSERT_NE(e, nullptr);
    const std::vector<kv_point> shoulders_before = get(e.get(), 1);
    const std::vector<kv_point> values_before = get(e.get(), 4);
    kv_list list = elem_points(e.get(), nullptr);
    kv_point* c3 = nullptr;
    for (kv_list n = list; n != nullptr; n = n->next) {
        auto* p = reinterpret_cast<kv_point*>(list_value(n));
        if (std::fabs(p->x + 10.0) < 1e-9)
            c3 = p;
    }
    list_free(list);
    ASSERT_NE(c3, nullptr);
    c3->x = -14.0;
    kv_list moved = list_push(nullptr, reinterpret_cast<std::uintptr_t>(c3));
    elem_points_moved(e.get(), moved);
    list_free(moved);
    const std::vector<kv_point> after = get(e.get(), 1);
    int changed = 0;
    for (int i = 0; i < 6; ++i)
        if (after[12 + i].x != shoulders_before[12 + i].x ||
            after[12 + i].y != shoulders_before[12 + i].y)
            ++changed;
    EXPECT_EQ(changed, 3);
    expect_near(
        get(e.get(), 4),
        [&] {
            std::vector<kv_point> v = values_before;
            v[3].x = -14.0;
            return v;
        }(),
        0.0, "parameters and weights kept");
    // The same through the full update gives the same curve.
    element_ptr twin = make(KV_CSPLINE, get(e.get(), 4), 6, 4);
    expect_near(get(twin.get(), 5), get(e.get(), 5), 1e-12, "one moved point");

    // Two points moved at once.
    list = elem_points(e.get(), nullptr);
    auto* a = reinterpret_cast<kv_point*>(list_value(list));
    auto* b = reinterpret_cast<kv_point*>(list_value(list->next));
    a->y += 3.0;
    b->x -= 2.0;
    elem_points_moved(e.get(), list);
    list_free(list);
    element_ptr full = make(KV_CSPLINE, get(e.get(), 4), 6, 4);
    expect_near(get(full.get(), 5), get(e.get(), 5), 1e-12, "several moved points");
    EXPECT_EQ(spline_error_get(), 0);
}

// A moved joint goes onto its leg and takes its parameter there; a moved shoulder goes onto its
// median and gives its segment the weight of its place there.
TEST(Cspline, MovedJointsAndShouldersAreProjected) {
    element_ptr e = open_two();
    const kv_cspline_arrays arrays = cspline_arrays(e->prim);
    kv_point* joint = &arrays.joints[1];
    *joint = {16, 9};
    kv_list moved = list_push(nullptr, reinterpret_cast<std::uintptr_t>(joint));
    EXPECT_EQ(prim_ops(KV_CSPLINE).prim_points_moved(&e->prim, moved), 0);
    list_free(moved);
    EXPECT_NEAR(joint->x, 13.5, 1e-12);
    EXPECT_NEAR(joint->y, 6.5, 1e-12);
    EXPECT_NEAR(get(e.get(), 4)[5].x, 0.65, 1e-12);

    kv_point* shoulder = &arrays.shoulders[0];
    const kv_point c = get(e.get(), 1)[1];
    const kv_point m{(0 + joint->x) / 2, (0 + joint->y) / 2};
    *shoulder = {c.x + 0.3 * (m.x - c.x) + 2.0, c.y + 0.3 * (m.y - c.y) - 1.0};
    moved = list_push(nullptr, reinterpret_cast<std::uintptr_t>(shoulder));
    EXPECT_EQ(prim_ops(KV_CSPLINE).prim_points_moved(&e->prim, moved), 0);
    list_free(moved);
    const double w = get(e.get(), 4)[7].x;
    EXPECT_NEAR(shoulder->x, c.x + w * (m.x - c.x), 1e-9);
    EXPECT_NEAR(shoulder->y, c.y + w * (m.y - c.y), 1e-9);
    // A pointer into none of the arrays.
    kv_point stranger{};
    moved = list_push(nullptr, reinterpret_cast<std::uintptr_t>(&stranger));
    EXPECT_EQ(prim_ops(KV_CSPLINE).prim_points_moved(&e->prim, moved), 108);
    list_free(moved);
    EXPECT_EQ(spline_error_get(), 0);
}

// Whether the conic vanishes at the point, relative to the size of its terms.
bool on_conic(const double* k, kv_point p) {
    const double terms[6] = {k[0] * p.x * p.x, k[1] * p.x * p.y, k[2] * p.x,
                             k[3] * p.y * p.y, k[4] * p.y,       k[5]};
    double sum = 0.0;
    double size = 0.0;
    for (double t : terms) {
        sum += t;
        size += std::fabs(t);
    }
    return size > 0.0 && std::fabs(sum) <= 1e-9 * size;
}

// Moved and transformed (rotation with shear), the curve is the one its data builds anew and
// every conic still vanishes at its joints and shoulder; a singular matrix leaves every number
// finite.
TEST(Cspline, TranslateAndTransform) {
    element_ptr splines[] = {circle(), open_two()};
    for (element_ptr& e : splines) {
        elem_translate_geometry(e.get(), 5.0, -3.0);
        kv_matrix m{};
        geo_matrix_rotation_about(m, 0.7, 1.0, 2.0);
        kv_matrix shear = {1.0, 0.4, 0.0, 0.0, 1.0, 0.0};
        kv_matrix both{};
        geo_matrix_multiply(m, shear, both);
        elem_transform_geometry(e.get(), both);
        std::uint16_t n = 0, mode = 0;
        const std::vector<kv_point> data = get(e.get(), 4, &n, &mode);
        element_ptr rebuilt = make(KV_CSPLINE, data, n, mode == 1 ? 4 : -4);
        // Affine maps keep parameters and weights: the same curve.
        expect_near(get(rebuilt.get(), 5), get(e.get(), 5), 1e-9, "transformed");
        expect_near(get(rebuilt.get(), 1), get(e.get(), 1), 1e-9, "joints and shoulders");
        const std::vector<kv_point> r1 = get(e.get(), 1);
        const std::size_t controls = mode == 1 ? n : n + 2u;
        const std::size_t joints = mode == 1 ? n : n + 1u;
        const double* conics = cspline_arrays(e->prim).conics;
        for (std::size_t i = 0; i < n; ++i) {
            const double* k = conics + 6 * i;
            EXPECT_TRUE(on_conic(k, r1[controls + i])) << i;
            EXPECT_TRUE(on_conic(k, r1[controls + (i + 1) % (mode == 1 ? n : n + 1u)])) << i;
            EXPECT_TRUE(on_conic(k, r1[controls + joints + i])) << i;
        }
        const kv_matrix flat = {0, 0, 1, 0, 0, 2};
        elem_transform_geometry(e.get(), flat);
        EXPECT_TRUE(finite(get(e.get(), 1)));
        EXPECT_TRUE(finite(get(e.get(), 5)));
        kv_rect r{};
        elem_bounds(e.get(), nullptr, &r);
        EXPECT_TRUE(std::isfinite(measure(e.get(), 1)));
    }
}

} // namespace
