/*
 * Measures and samples splines made of conic segments, each given by a control point, two joints
 * and a weight from 0 (the control polygon) to 1 (the straight chord). Lengths, points at a length
 * and polylines rest on one step: split a segment at its shoulder into halves that share a new
 * weight, and repeat. Another group turns a segment into an implicit conic and recovers a weight
 * by intersecting a line with it. Failures set an engine-wide error value that no function here
 * clears by itself, so callers reset it before they rely on it.
 */
#include "engine/types/spline_math.h"

#include "engine/core/engine_globals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <vector>

namespace kelvo {

namespace {

kv_point lerp(kv_point from, kv_point to, double t) {
    return {from.x * (1.0 - t) + to.x * t, from.y * (1.0 - t) + to.y * t};
}

double distance(kv_point a, kv_point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

kv_point midpoint(kv_point a, kv_point b) {
    return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
}

// The weight both halves get after a split. 0.5, the parabola, maps to itself: 1 / (1 / 1 + 1) =
// 0.5. Other weights between 0 and 1 move toward it, such as 0.125 to 1/3, so deep pieces are
// nearly parabolic.
double next_weight(double w) {
    return 1.0 / (1.0 / std::sqrt(2.0 * w) + 1.0);
}

// The two halves of a segment split at its shoulder with weight w.
struct halves {
    kv_point c1;
    kv_point s;
    kv_point c2;
};

// With c (0, 2), p (-2, 0), q (2, 0) and w = 0.5 the new controls are (-1, 1) and (1, 1) and the
// shoulder is (0, 1). The shoulder is the midpoint of the new controls, so the halves meet with a
// common tangent.
halves split(kv_point c, kv_point p, kv_point q, double w) {
    return {lerp(c, p, w), lerp(c, midpoint(p, q), w), lerp(c, q, w)};
}

void fail() {
    spline_error_set(1);
}

// The point at a length on a segment, L below the segment's length; `level` halvings so far.
kv_point point_at_length(kv_point c, kv_point p, kv_point q, double w, double length, int level) {
    if (w == 1.0) {
        const double chord = distance(p, q);
        return chord > 0.0 ? lerp(p, q, length / chord) : p;
    }
    // Weight 0 runs along p, c, q as two straight legs. With legs of 3 and 4, length 5 lies (5 -
    // 3) / 4 = 0.5 of the way from c to q.
    if (w == 0.0) {
        const double first = distance(c, p);
        if (first < length) {
            const double second = distance(q, c);
            return second > 0.0 ? lerp(c, q, (length - first) / second) : c;
        }
        return first > 0.0 ? lerp(p, c, length / first) : p;
    }
    // Gives up at the start of the current piece, so the result falls short by at most the length
    // still left to walk.
    if (length < KV_SPLINE_LENGTH_MIN || level >= KV_SPLINE_POINT_DEPTH)
        return p;
    const halves h = split(c, p, q, w);
    const double half_weight = next_weight(w);
    // The first half is measured to choose a side. A length that ends exactly at the shoulder
    // stays in the first half; beyond it, the first half's length is taken off before going on.
    const double a = spline_segment_length(h.c1, p, h.s, half_weight);
    if (a >= length)
        return point_at_length(h.c1, p, h.s, half_weight, length, level + 1);
    return point_at_length(h.c2, h.s, q, half_weight, length - a, level + 1);
}

} // namespace

int spline_error_get() {
    return engine_globals().spline_error;
}

void spline_error_set(int value) {
    engine_globals().spline_error = value;
}

// ---- Whole splines -----------------------------------------------------------------------------

double spline_length(int n, const kv_spline_shape& s) {
    // Segment i runs from joint i to joint i + 1 with control i + 1 and weight i, so n segments
    // need n + 1 joints. The other whole-spline functions use the same indexing.
    double total = 0.0;
    for (int i = 0; i < n; ++i)
        total +=
            spline_segment_length(s.controls[i + 1], s.joints[i], s.joints[i + 1], s.weights[i]);
    return total;
}

double spline_area(int n, const kv_spline_shape& s) {
    if (s.mode < 0 || n < 1)
        return 0.0;
    // Signed area of the polygon through the joints, with the last one joined back to joint 0.
    double area = 0.0;
    for (int i = 0; i < n; ++i) {
        const kv_point a = s.joints[i];
        const kv_point b = s.joints[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    area /= 2.0;
    // Segment areas carry a sign: on a counterclockwise outline a bulge outward is negative, so
    // subtracting adds it, and a dent is taken away. The final `fabs` makes the direction of the
    // outline irrelevant.
    for (int i = 0; i < n; ++i)
        area -= spline_segment_area(s.controls[i + 1], s.joints[i], s.joints[i + 1], s.weights[i]);
    return std::fabs(area);
}

void spline_point_at_length(kv_point* out, int n, const kv_spline_shape& s, double length) {
    if (n < 1) {
        *out = s.joints[0];
        return;
    }
    std::vector<double> lengths(static_cast<std::size_t>(n));
    double total = 0.0;
    for (int i = 0; i < n; ++i) {
        lengths[static_cast<std::size_t>(i)] =
            spline_segment_length(s.controls[i + 1], s.joints[i], s.joints[i + 1], s.weights[i]);
        total += lengths[static_cast<std::size_t>(i)];
    }
    // The negated comparison also catches a NaN total, which would otherwise reach `fmod`.
    if (!(total > 0.0) || !std::isfinite(total) || !std::isfinite(length)) {
        *out = s.joints[0];
        return;
    }
    // A positive length ends in (0, T], any other in [0, T), as repeated steps of T would.
    double l = std::fmod(length, total);
    // With a total of 10, length 25 gives 5, length 10 gives 10 (the last joint) and length -3
    // gives 7. A tiny negative remainder can round up to the total when added, and is then put
    // back to 0.
    if (length > 0.0) {
        if (l <= 0.0)
            l = total;
    } else if (l < 0.0) {
        l += total;
        if (l >= total)
            l = 0.0;
    }
    if (l == 0.0) {
        *out = s.joints[0];
        return;
    }
    if (l == total) {
        *out = s.joints[n];
        return;
    }
    double before = 0.0;
    for (int i = 0; i < n; ++i) {
        const double here = lengths[static_cast<std::size_t>(i)];
        // The strict comparison skips segments of length 0 and puts a length that ends on an inner
        // joint at the start of the next segment.
        if (before + here > l) {
            spline_segment_point_at_length(out, s.controls[i + 1], s.joints[i], s.joints[i + 1],
                                           s.weights[i], l - before);
            return;
        }
        before += here;
    }
    *out = s.joints[n];
}

// ---- Segments ----------------------------------------------------------------------------------

void spline_weights_sequence(double w, int count, double* out) {
    // `out[k]` is the weight for halving level k, shared by all pieces of that level, so
    // recursions need one array, not a weight per piece. 0.125 gives 0.125, 0.333, 0.449 and so
    // on.
    count = std::min(count, KV_SPLINE_MAX_WEIGHTS);
    for (int k = 0; k < count; ++k) {
        out[k] = w;
        w = next_weight(w);
    }
}

double spline_segment_length(kv_point c, kv_point p, kv_point q, double w) {
    // Joints this close count as length 0 wherever the control lies.
    if (geo_point_near(p, q, KV_SPLINE_EPS) != 0)
        return 0.0;
    if (w == 1.0)
        return distance(q, p);
    if (w == 0.0)
        return distance(c, p) + distance(c, q);
    double weights[KV_SPLINE_LENGTH_DEPTH];
    spline_weights_sequence(w, KV_SPLINE_LENGTH_DEPTH, weights);
    return spline_segment_length_rec(c, p, q, weights, 0);
}

double spline_segment_length_rec(kv_point c, kv_point p, kv_point q, const double* weights,
                                 int level) {
    const double chord = distance(p, q);
    // The curve is never shorter than its chord nor longer than its two control legs, so once
    // these differ by less than the tolerance the chord is close enough. The depth test also keeps
    // `weights[level]` inside the array.
    if (level >= KV_SPLINE_LENGTH_DEPTH || distance(c, p) + distance(c, q) - chord < KV_SPLINE_EPS)
        return chord;
    const halves h = split(c, p, q, weights[level]);
    return spline_segment_length_rec(h.c1, p, h.s, weights, level + 1) +
           spline_segment_length_rec(h.c2, h.s, q, weights, level + 1);
}

void spline_segment_point_at_length(kv_point* out, kv_point c, kv_point p, kv_point q, double w,
                                    double length) {
    // At or beyond the end (the halving would never get there) the answer is the end joint.
    if (!(length < spline_segment_length(c, p, q, w))) {
        *out = q;
        return;
    }
    *out = point_at_length(c, p, q, w, length, 0);
}

// The sign follows the order c, p, q, positive when counterclockwise; `spline_area` depends on it.
double spline_segment_area(kv_point c, kv_point p, kv_point q, double w) {
    const double t0 = spline_triangle_area(c, p, q);
    if (w == 0.0)
        return t0;
    if (w == 1.0)
        return 0.0;
    double weights[KV_SPLINE_AREA_DEPTH];
    spline_weights_sequence(w, KV_SPLINE_AREA_DEPTH, weights);
    double area = 0.0;
    double t = t0;
    // The triangle p, q, shoulder covers 1 - w of the control triangle, and the two halves'
    // control triangles together cover w (1 - w) of it. For a parabola this adds 1/2, 1/8, 1/32
    // and so on, 2/3 in the end; the closing 4/3 sums the remaining quarters.
    for (int k = 0; k < KV_SPLINE_AREA_DEPTH - 1; ++k) {
        area += (1.0 - weights[k]) * t;
        t *= weights[k] * (1.0 - weights[k]);
    }
    // The remainder of the series, as for a parabola.
    return area + 4.0 / 3.0 * (1.0 - weights[KV_SPLINE_AREA_DEPTH - 1]) * t;
}

double spline_triangle_area(kv_point a, kv_point b, kv_point d) {
    return (a.x * (b.y - d.y) + b.x * (d.y - a.y) + d.x * (a.y - b.y)) / 2.0;
}

// Returns the points in a list the caller frees with `spline_point_list_free`, or null with the
// error set when memory runs out. Depth is clamped so that depth + 1 weights fit the array.
kv_list spline_segment_polyline(kv_point c, kv_point p, kv_point q, double w, int depth) {
    depth = std::clamp(depth, 0, KV_SPLINE_MAX_WEIGHTS - 1);
    double weights[KV_SPLINE_MAX_WEIGHTS];
    spline_weights_sequence(w, depth + 1, weights);
    std::vector<kv_point> points;
    try {
        // Depth 2 gives three inner points plus p and q, 5 of 6 slots. Depth 0 still gives one
        // inner point and fills all 3.
        points.resize((std::size_t{1} << depth) + 2);
    } catch (const std::bad_alloc&) {
        fail();
        return nullptr;
    }
    points[0] = p;
    kv_point* end = spline_segment_polyline_rec(c, p, q, 0, depth, weights, points.data() + 1);
    *end++ = q;
    // Pushed last to first, so that the list runs P .. Q.
    kv_list list = nullptr;
    for (kv_point* it = end; it != points.data();) {
        --it;
        const kv_list longer = spline_point_list_push(list, *it);
        // An unchanged head is how a failed push shows; the part built so far is then freed.
        if (longer == list) {
            spline_point_list_free(list);
            return nullptr;
        }
        list = longer;
    }
    return list;
}

// Writes first half, shoulder, second half, so the points come out in curve order, and returns the
// next free slot. The end joints are left to the caller.
kv_point* spline_segment_polyline_rec(kv_point c, kv_point p, kv_point q, int level, int depth,
                                      const double* weights, kv_point* out) {
    if (level > depth)
        return out;
    const halves h = split(c, p, q, weights[level]);
    if (depth - level == 1) {
        *out++ = h.s;
        return out;
    }
    out = spline_segment_polyline_rec(h.c1, p, h.s, level + 1, depth, weights, out);
    *out++ = h.s;
    return spline_segment_polyline_rec(h.c2, h.s, q, level + 1, depth, weights, out);
}

void spline_shoulder_from_weight(kv_point* out, kv_point c, kv_point p, kv_point q, double w) {
    // A weight out of range sets the error but still yields a point: the control below 0, the
    // chord's midpoint above 1.
    if (!(w >= 0.0 && w <= 1.0))
        fail();
    if (w <= 0.0)
        *out = c;
    else if (w >= 1.0)
        *out = midpoint(p, q);
    else
        *out = lerp(c, midpoint(p, q), w);
}

// Builds l1 l2 - k l3² = 0 from the two tangents and the chord, which touches the tangents at p
// and q for any k. The coefficients stand in the order x², xy, x, y², y, 1. A point d outside the
// triangle leaves `out` untouched; a degenerate line leaves it zeroed.
void spline_segment_conic(kv_point c, kv_point p, kv_point q, kv_point d, double out[6]) {
    if (spline_point_in_triangle(c, p, q, d) != 1) {
        fail();
        return;
    }
    std::fill(out, out + 6, 0.0);
    double l1[3];
    double l2[3];
    double l3[3];
    if (spline_line_through(p, c, l1) != 1 || spline_line_through(q, c, l2) != 1 ||
        spline_line_through(p, q, l3) != 1) {
        fail();
        return;
    }
    const double chord = spline_line_eval(l3[0], l3[1], l3[2], d.x, d.y);
    // k makes the conic pass through d. For p (-2, 0), q (2, 0), c (0, 2), d (0, 1) it is 1, and
    // the result is -x² - 4y + 4 = 0. A d on the chord takes k = 0, leaving just the two tangents.
    const double k = chord * chord == 0.0
                         ? 0.0
                         : spline_line_eval(l1[0], l1[1], l1[2], d.x, d.y) *
                               spline_line_eval(l2[0], l2[1], l2[2], d.x, d.y) / (chord * chord);
    const auto [a1, b1, c1] = l1;
    const auto [a2, b2, c2] = l2;
    const auto [a3, b3, c3] = l3;
    out[0] = a1 * a2 - k * a3 * a3;
    out[1] = a1 * b2 + a2 * b1 - 2.0 * k * a3 * b3;
    out[2] = a1 * c2 + a2 * c1 - 2.0 * k * a3 * c3;
    out[3] = b1 * b2 - k * b3 * b3;
    out[4] = b1 * c2 + b2 * c1 - 2.0 * k * b3 * c3;
    out[5] = c1 * c2 - k * c3 * c3;
}

// The control comes last here, unlike in the segment functions. The weight is how far from c
// toward the chord's midpoint the conic crosses that line; -1 with the error set means there was
// no such crossing.
double spline_weight_from_conic(kv_point p, kv_point q, kv_point c, const double conic[6]) {
    const kv_point m = midpoint(p, q);
    double line[3];
    if (geo_point_near(c, m, KV_SPLINE_TINY) != 0 || spline_line_through(c, m, line) != 1) {
        fail();
        return -1.0;
    }
    const kv_list crossings = spline_line_conic_intersect(line, conic);
    double w = -1.0;
    for (kv_list_node* node = crossings; node != nullptr; node = list_next(node)) {
        const kv_point x = *reinterpret_cast<const kv_point*>(list_value(node));
        if (spline_point_on_segment(x, c, m)) {
            // Measured along the longer axis, so the divisor is not the tiny one. With c (0, 2),
            // midpoint (0, 0) and a crossing at (0, 1) this gives 1 / 2 = 0.5.
            w = std::fabs(c.y - m.y) > std::fabs(c.x - m.x)
                    ? std::fabs(x.y - c.y) / std::fabs(c.y - m.y)
                    : std::fabs(x.x - c.x) / std::fabs(c.x - m.x);
            break;
        }
    }
    spline_point_list_free(crossings);
    if (w < 0.0)
        fail();
    return w;
}

// ---- Geometry ----------------------------------------------------------------------------------

void spline_point_between(kv_point* out, kv_point a, kv_point b, double t) {
    // Here t is the share of `a`: 1 gives a and 0 gives b, the reverse of `lerp`.
    if (t >= 0.0 && t <= 1.0) {
        *out = {b.x * (1.0 - t) + a.x * t, b.y * (1.0 - t) + a.y * t};
        return;
    }
    fail();
    *out = a;
}

// Inverse of `spline_point_between`: for a (0, 0), b (4, 0) and x (1, 0) it returns 3 / 4. Returns
// -1 with the error set when x is off the segment or the segment has no length.
double spline_segment_param(kv_point a, kv_point b, kv_point x) {
    const double dx = std::fabs(a.x - b.x);
    const double dy = std::fabs(a.y - b.y);
    if ((dx < KV_SPLINE_TINY && dy <= KV_SPLINE_TINY) || !spline_point_on_segment(x, a, b)) {
        fail();
        return -1.0;
    }
    return dy > dx ? std::fabs(b.y - x.y) / dy : std::fabs(b.x - x.x) / dx;
}

bool spline_point_on_segment(kv_point x, kv_point a, kv_point b) {
    double line[3];
    if (spline_line_through(a, b, line) != 1)
        return false;
    if (!(std::fabs(spline_line_eval(line[0], line[1], line[2], x.x, x.y)) < KV_SPLINE_EPS))
        return false;
    // The box test has no tolerance, unlike the line test before it.
    return x.x >= std::min(a.x, b.x) && x.x <= std::max(a.x, b.x) && x.y >= std::min(a.y, b.y) &&
           x.y <= std::max(a.y, b.y);
}

int spline_line_through(kv_point a, kv_point b, double out[3]) {
    const double la = a.y - b.y;
    const double lb = b.x - a.x;
    if (std::fabs(la) < KV_SPLINE_TINY && std::fabs(lb) < KV_SPLINE_TINY)
        return -1;
    return spline_line_normalize(la, lb, b.y * a.x - b.x * a.y, out);
}

// Scales the line so that its larger coefficient is exactly 1, a value
// `spline_line_conic_intersect` compares against. Dividing may flip the signs, so the sign of
// `spline_line_eval` does not tell a fixed side.
int spline_line_normalize(double a, double b, double c, double out[3]) {
    if (a == 0.0 && b == 0.0)
        return -1;
    if (std::fabs(a) > std::fabs(b)) {
        out[0] = 1.0;
        out[1] = b / a;
        out[2] = c / a;
    } else {
        out[0] = a / b;
        out[1] = 1.0;
        out[2] = c / b;
    }
    return 1;
}

double spline_line_eval(double a, double b, double c, double x, double y) {
    return a * x + b * y + c;
}

// Positive when x lies to the right of the direction from a to b, negative to the left, 0 on the
// line.
double spline_orient(kv_point x, kv_point a, kv_point b) {
    return (b.y - a.y) * (x.x - a.x) - (b.x - a.x) * (x.y - a.y);
}

// Both tests are strict, so segments that merely touch or lie on one line do not cross.
bool spline_segments_cross(kv_point x, kv_point y, kv_point a, kv_point b) {
    return spline_orient(x, a, b) * spline_orient(y, a, b) < 0.0 &&
           spline_orient(a, x, y) * spline_orient(b, x, y) < 0.0;
}

// Outside means that the way from x to the centroid crosses an edge. A point on an edge thus
// counts as inside, as does one close to a corner. The answer is 1 or -1, never 0, so compare it
// with 1.
int spline_point_in_triangle(kv_point a, kv_point b, kv_point d, kv_point x) {
    for (const kv_point& v : {a, b, d})
        if (geo_point_near(x, v, KV_SPLINE_EPS) != 0)
            return 1;
    const kv_point centre{(a.x + b.x + d.x) / 3.0, (a.y + b.y + d.y) / 3.0};
    if (spline_segments_cross(x, centre, a, b) || spline_segments_cross(x, centre, b, d) ||
        spline_segments_cross(x, centre, d, a))
        return -1;
    return 1;
}

// Returns the number of roots, with a double root stored twice, or -1 when both a and b are 0.
// With 0 or -1 `out` is not written.
int spline_quadratic_roots(double a, double b, double c, double out[2]) {
    if (a == 0.0) {
        if (b == 0.0)
            return -1;
        out[0] = out[1] = -c / b;
        return 1;
    }
    const double d = b * b - 4.0 * a * c;
    if (d > 0.0) {
        const double s = std::sqrt(d);
        // Otherwise s and |b| nearly cancel or s is the smaller. For x² - 5x + 6, s = 1, so 3
        // comes from (1 + 5) / 2 and 2 from 6 / 3; the roots are not sorted.
        if (s - std::fabs(b) > KV_SPLINE_EPS) {
            out[0] = (s - b) / (2.0 * a);
            out[1] = -(b + s) / (2.0 * a);
            return 2;
        }
        // The root that does not cancel, the other through their product c / a.
        out[1] = b > 0.0 ? -(b + s) / (2.0 * a) : (s - b) / (2.0 * a);
        out[0] = c / (out[1] * a);
        return 2;
    }
    if (b != 0.0 && std::fabs(d) / (b * b) < KV_SPLINE_EPS) {
        out[0] = out[1] = -b / (2.0 * a);
        return 1;
    }
    if (d == 0.0) {
        // b = 0 and c = 0: the double root 0, where a curve touches the line.
        out[0] = out[1] = 0.0;
        return 1;
    }
    return 0;
}

// Puts the line into the conic and solves for one coordinate: y when the x coefficient is 1, else
// x. Null means either no crossing or a failure; only a failure sets the error.
kv_list spline_line_conic_intersect(const double line[3], const double conic[6]) {
    double l[3];
    if (spline_line_normalize(line[0], line[1], line[2], l) != 1) {
        fail();
        return nullptr;
    }
    const auto [ca, cb, cx, cd, ce, cf] =
        std::array<double, 6>{conic[0], conic[1], conic[2], conic[3], conic[4], conic[5]};
    double roots[2];
    int count = 0;
    bool solve_y = false;
    if (l[0] == 1.0) {
        const double b = l[1];
        const double c = l[2];
        count = spline_quadratic_roots(ca * b * b - cb * b + cd,
                                       2.0 * ca * b * c - cb * c - cx * b + ce,
                                       ca * c * c - cx * c + cf, roots);
        solve_y = true;
    } else if (l[1] == 1.0) {
        const double a = l[0];
        const double c = l[2];
        count = spline_quadratic_roots(cd * a * a - cb * a + ca,
                                       2.0 * cd * a * c - cb * c - ce * a + cx,
                                       cd * c * c - ce * c + cf, roots);
    } else {
        fail();
        return nullptr;
    }
    if (count < 1)
        return nullptr;
    auto point_of = [&](double r) -> kv_point {
        return solve_y ? kv_point{-(l[1] * r + l[2]), r} : kv_point{r, -(l[0] * r + l[2])};
    };
    kv_list list = spline_point_list_push(nullptr, point_of(roots[0]));
    if (count == 2 && list != nullptr) {
        const kv_list longer = spline_point_list_push(list, point_of(roots[1]));
        if (longer == list) {
            spline_point_list_free(list);
            return nullptr;
        }
        list = longer;
    }
    return list;
}

// Stores a heap copy of the point that the list then owns. On failure the old list comes back
// unchanged with the error set, so callers compare heads.
kv_list spline_point_list_push(kv_list list, kv_point point) {
    auto* copy = new (std::nothrow) kv_point(point);
    if (copy == nullptr) {
        fail();
        return list;
    }
    const kv_list head = list_push(list, reinterpret_cast<std::uintptr_t>(copy));
    if (head == list) {
        delete copy;
        fail();
    }
    return head;
}

// The points go first, since their addresses are read from the nodes that `list_free` releases.
void spline_point_list_free(kv_list list) {
    for (kv_list_node* node = list; node != nullptr; node = list_next(node))
        delete reinterpret_cast<kv_point*>(list_value(node));
    list_free(list);
}

} // namespace kelvo
