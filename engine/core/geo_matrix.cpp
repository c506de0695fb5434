// The affine transform kv_matrix: builders, composition, inversion and decomposition.
//
// Composite builders are made from the simple ones and combined with geo_matrix_multiply from
// the innermost part outward, so they round exactly like a caller's own composition.
#include "engine/core/geometry.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace kelvo {

namespace {

// Combines the parts in the order they are applied: parts[0] first.
kv_matrix& compose(kv_matrix& out, std::initializer_list<kv_matrix> parts) {
    // A single part is copied instead of multiplied with the identity, so it comes out bit for bit
    // unchanged. An empty list leaves the identity.
    kv_matrix acc = KV_MATRIX_IDENTITY;
    bool first = true;
    for (const kv_matrix& part : parts) {
        if (first) {
            acc = part;
            first = false;
        } else {
            kv_matrix next;
            geo_matrix_multiply(acc, part, next);
            acc = next;
        }
    }
    out = acc;
    return out;
}

// Returned by value: the reference from the builder is copied out before the local m ends, so the
// result can stand directly in a compose list.
kv_matrix translation(double dx, double dy) {
    kv_matrix m;
    return geo_matrix_translation(m, dx, dy);
}

kv_matrix translation_inverse(double dx, double dy) {
    kv_matrix m;
    return geo_matrix_translation_inverse(m, dx, dy);
}

kv_matrix scaling(double sx, double sy) {
    kv_matrix m;
    return geo_matrix_scaling(m, sx, sy);
}

kv_matrix rotation(double angle) {
    kv_matrix m;
    return geo_matrix_rotation(m, angle);
}

} // namespace

kv_matrix& geo_matrix_identity(kv_matrix& m) {
    m = KV_MATRIX_IDENTITY;
    return m;
}

kv_matrix& geo_matrix_translation(kv_matrix& m, double dx, double dy) {
    m = {1.0, 0.0, dx, 0.0, 1.0, dy};
    return m;
}

kv_matrix& geo_matrix_translation_inverse(kv_matrix& m, double dx, double dy) {
    m = {1.0, 0.0, -dx, 0.0, 1.0, -dy};
    return m;
}

kv_matrix& geo_matrix_scaling(kv_matrix& m, double sx, double sy) {
    m = {sx, 0.0, 0.0, 0.0, sy, 0.0};
    return m;
}

kv_matrix& geo_matrix_scaling_about(kv_matrix& m, double px, double py, double sx, double sy) {
    // Brings (px, py) to the origin, scales there and moves back, so that point stays fixed. With
    // px = 10 and sx = 2, x = 12 goes to 2, then 4, then 14.
    return compose(m, {translation_inverse(px, py), scaling(sx, sy), translation(px, py)});
}

// The first rotation lays the direction at angle onto the x axis, so sx stretches along that
// direction and sy across it. The second rotation must undo the first before the move back.
kv_matrix& geo_matrix_scaling_rotated_about(kv_matrix& m, double px, double py, double angle,
                                            double sx, double sy) {
    // Rot(+angle) is geo_matrix_rotation(-angle).
    return compose(m, {translation_inverse(px, py), rotation(angle), scaling(sx, sy),
                       rotation(-angle), translation(px, py)});
}

// Positive angles turn against the sense of geo_matrix_rotation_about: a quarter turn here takes
// (1, 0) to (0, -1), while that builder, about the origin, takes it to (0, 1). The composite
// builders rely on this sign.
kv_matrix& geo_matrix_rotation(kv_matrix& m, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    m = {c, s, 0.0, -s, c, 0.0};
    return m;
}

// The third column is the pivot minus its rotated image, which keeps the pivot in place. A quarter
// turn about (1, 0) gives the offsets 1 and -1, so (2, 0) lands on (1, 1).
kv_matrix& geo_matrix_rotation_about(kv_matrix& m, double angle, double px, double py) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    m = {c, -s, py * s - px * (c - 1.0), s, c, -((c - 1.0) * py + s * px)};
    return m;
}

// The flags name the coordinate that changes sign, and the y flag comes first in the parameters.
// With both set the result is a half turn about the origin.
kv_matrix& geo_matrix_mirroring(kv_matrix& m, int mirror_y, int mirror_x) {
    m = {mirror_x != 0 ? -1.0 : 1.0, 0.0, 0.0, 0.0, mirror_y != 0 ? -1.0 : 1.0, 0.0};
    return m;
}

// Lays the line through (px, py) at the given angle onto the x axis, negates y and takes
// everything back, so points on the line do not move.
kv_matrix& geo_matrix_mirror_line(kv_matrix& m, double px, double py, double angle) {
    return compose(m, {translation_inverse(px, py), rotation(angle), scaling(1.0, -1.0),
                       rotation(-angle), translation(px, py)});
}

// Equal to a half turn about (px, py): x becomes 2 * px - x, and y likewise.
kv_matrix& geo_matrix_mirror_point(kv_matrix& m, double px, double py) {
    return compose(m, {translation_inverse(px, py), scaling(-1.0, -1.0), translation(px, py)});
}

kv_matrix& geo_matrix_rect_to_rect(kv_matrix& m, double x1, double y1, double x2, double y2,
                                   double X1, double Y1, double X2, double Y2) {
    // An axis without source extent keeps its scale and maps its first value onto the target's.
    double a = 1.0;
    double c = X1 - x1;
    // Mapping 2..4 onto 10..20 gives a = 5 and c = 10 - 5 * 2 = 0. Ranges running in opposite
    // directions give a negative factor, which mirrors the axis.
    if (x2 - x1 != 0.0) {
        a = (X2 - X1) / (x2 - x1);
        c = X1 - a * x1;
    }
    double e = 1.0;
    double f = Y1 - y1;
    if (y1 - y2 != 0.0) {
        e = (Y1 - Y2) / (y1 - y2);
        f = Y2 - e * y2;
    }
    m = {a, 0.0, c, 0.0, e, f};
    return m;
}

// Maps x0 to 0 and x1 to a full turn, and y likewise: for 10..20 the value 15 becomes pi. A range
// without extent keeps the factor 1 and is only shifted to start at 0.
kv_matrix& geo_matrix_range_to_turn(kv_matrix& m, double x0, double x1, double y0, double y1) {
    const double a = x1 - x0 != 0.0 ? KV_2PI / (x1 - x0) : 1.0;
    const double e = y1 - y0 != 0.0 ? KV_2PI / (y1 - y0) : 1.0;
    m = {a, 0.0, -a * x0, 0.0, e, -e * y0};
    return m;
}

kv_matrix& geo_matrix_glyph(kv_matrix& m, double x, double y, float angle, float slant,
                            float height, float width, std::int16_t cell_height,
                            std::int16_t cell_width) {
    // Both cell sizes are divisors and must not be zero. The cast comes before the division, so
    // the ratio is not formed in float.
    const kv_matrix scale =
        scaling(static_cast<double>(width) / cell_width, static_cast<double>(height) / cell_height);
    // The shear follows the scaling, so the sideways shift depends on the final height: a slant of
    // pi/6 moves a point at height 10 by 5.
    const kv_matrix shear{1.0, std::sin(static_cast<double>(slant)), 0.0, 0.0, 1.0, 0.0};
    const double c = std::cos(static_cast<double>(angle));
    const double s = std::sin(static_cast<double>(angle));
    const kv_matrix place{c, -s, x, s, c, y};
    return compose(m, {scale, shear, place});
}

// The result applies first and then second, with an implied last row of 0 0 1. Moving by 1 and
// then scaling by 2 gives the offset 2 * 1 + 0 = 2, that is 2x + 2; the other order would give 2x
// + 1.
kv_matrix& geo_matrix_multiply(const kv_matrix& first, const kv_matrix& second, kv_matrix& out) {
    // Computed into a temporary, so out may also be one of the operands.
    const kv_matrix r{
        second.a * first.a + second.b * first.d,
        second.a * first.b + second.b * first.e,
        second.a * first.c + second.b * first.f + second.c,
        second.d * first.a + second.e * first.d,
        second.d * first.b + second.e * first.e,
        second.d * first.c + second.e * first.f + second.f,
    };
    out = r;
    return out;
}

kv_matrix& geo_matrix_append(kv_matrix& m, const kv_matrix& second) {
    kv_matrix tmp;
    geo_matrix_multiply(m, second, tmp);
    m = tmp;
    return m;
}

void geo_matrix_copy(const kv_matrix& source, kv_matrix& destination) {
    destination = source;
}

// A singular matrix yields the identity without any signal, so callers that care must test for it
// themselves. The result is built in r, which lets out be m itself.
kv_matrix& geo_matrix_invert(const kv_matrix& m, kv_matrix& out) {
    kv_matrix r = KV_MATRIX_IDENTITY;
    if (m.b == 0.0 && m.d == 0.0) {
        // Scale and translate only.
        if (m.a != 0.0 && m.e != 0.0) {
            r.a = 1.0 / m.a;
            r.e = 1.0 / m.e;
            r.c = -m.c * r.a;
            r.f = -m.f * r.e;
        }
    } else {
        const double det = m.a * m.e - m.d * m.b;
        if (det != 0.0) {
            r.a = m.e / det;
            r.b = -m.b / det;
            r.d = -m.d / det;
            r.e = m.a / det;
            // The offsets are the negated original offsets passed through the inverted linear
            // part, so the four entries above must be set first.
            r.c = -(r.b * m.f + m.c * r.a);
            r.f = -(r.d * m.c + r.e * m.f);
        }
    }
    out = r;
    return out;
}

// The answer tells which axis alone was scaled: 1 for x, 2 for y, 0 when m is copied unchanged.
// Determinants of magnitude 1 are copied first, which covers rotations and mirrors but also a
// scaling by 2 and 0.5.
int geo_matrix_uniform_scaling(const kv_matrix& m, kv_point reference, kv_matrix& out) {
    constexpr double eps = 1e-15;
    if (std::fabs(std::fabs(m.a * m.e - m.d * m.b) - 1.0) < eps) {
        out = m;
        return 0;
    }
    const bool x_unit = std::fabs(1.0 - m.a) < eps;
    const bool y_unit = std::fabs(m.e - 1.0) < eps;
    if (y_unit && !x_unit) {
        // A scaling along x only: its fixed point lies at x = c / (1 - a).
        const double a = m.a;
        // The factor found on x is used on both axes. With a = 3 and c = -20 the fixed point lies
        // at x = -20 / -2 = 10, while the reference supplies the y that stays put.
        geo_matrix_scaling_about(out, m.c / (1.0 - a), reference.y, a, a);
        return 1;
    }
    if (x_unit && !y_unit) {
        const double e = m.e;
        geo_matrix_scaling_about(out, reference.x, m.f / (1.0 - e), e, e);
        return 2;
    }
    out = m;
    return 0;
}

void geo_matrix_decompose(const kv_matrix& m, kv_point reference, kv_vector& translation,
                          kv_vector& scales, kv_vector& angles) {
    kv_matrix inv;
    geo_matrix_invert(m, inv);
    // q is the point that m carries onto the reference, so a unit step from q, transformed and
    // taken relative to the reference, is the image of a unit axis. This needs an invertible m.
    const kv_point q = geo_point_transformed(reference, inv);
    const kv_vector u = geo_vector_sub(geo_point_transformed({q.x + 1.0, q.y}, m), reference);
    const kv_vector v = geo_vector_sub(geo_point_transformed({q.x, q.y + 1.0}, m), reference);
    translation = geo_vector_sub(reference, q);
    scales = {geo_vector_length(u), geo_vector_length(v)};
    // The image of the y axis starts a quarter turn ahead; taking that off makes both angles agree
    // for a plain rotation, and a difference between them shows shear or mirroring.
    angles = {geo_vector_angle(u), geo_vector_angle(v) - KV_PI_2};
}

} // namespace kelvo
