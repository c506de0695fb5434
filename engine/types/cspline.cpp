// KV_CSPLINE: a smooth curve of weighted quadratic segments (spline_math.h) around a control
// polygon, closed (mode 1) or open (mode -1). For n segments it keeps n + 2 control points, the
// n + 1 joints where segments meet (joint i on the leg c(i)-c(i+1) at its parameter t(i)), one
// weight, shoulder point and conic per segment, and the drawing polyline the display, bounds,
// distances and the inside test use. A closed spline repeats c0, c1 as c(n), c(n+1) and joint 0
// as joint n.
//
// Construction kinds ±1 to ±4 (the sign closed or open) choose the data given after the control
// points: joints or joint parameters, then shoulder points or weights; files store kind ±4.
// Weights stay in [0, 1]: a weight given outside is clamped (the curve a weight there is drawn
// as), and a shoulder from which no weight can be derived is put on its median first.
#include "engine/types/cspline.h"
#include "engine/core/geo_intersect.h"
#include "engine/core/geo_measure.h"
#include "engine/core/klv_points.h"
#include "engine/types/spline_math.h"
#include "engine/types/type_columns.h"
#include "engine/types/type_io.h"
#include "engine/types/type_paint.h"
#include "platform/base/binary_file.h"
#include "platform/base/text_file.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <utility>
#include <vector>

namespace kelvo {

namespace {

constexpr int CSPLINE_BAD_ARGUMENTS = 203;
constexpr int CSPLINE_NO_MEMORY = 91;
constexpr int CSPLINE_NOT_OURS = 108;
constexpr std::int32_t CSPLINE_CLOSED = 1;
constexpr std::int32_t CSPLINE_OPEN = -1;
// Element counts travel through the new, set and get rows as 16-bit numbers, so 65535 is the
// largest count those rows can express. The record code refuses larger segment counts on reading
// and on writing.
constexpr std::int32_t CSPLINE_MAX_COUNT = std::numeric_limits<std::uint16_t>::max();
// Flag bit of cspline_points_set_ex: the value is given in x alone.
constexpr int CSPLINE_FLAG_VALUE = 2;

// Control points, joint parameters and weights are the master data: files store exactly these, and
// a full update derives joints, shoulders, conics and polyline from them. Code that changes a
// master value must bring the derived arrays back into step before the part is used again, the
// polyline last because it reads the joints, shoulders and weights.
struct cspline_prim : kv_pooled {
    std::int32_t count = 0;       // n segments
    // The default 0 belongs to a part that has not been built yet. The helper closed() counts it
    // as closed, while the record code accepts exactly 1 and -1.
    std::int32_t mode = 0;        // 1 closed, -1 open
    kv_array<kv_point> controls;  // n + 2
    kv_array<kv_point> joints;    // n + 1
    kv_array<kv_point> shoulders; // n
    kv_array<double> params;      // n + 1
    kv_array<double> weights;     // n
    // Six coefficients per segment, in the order x², xy, x, y², y, constant, as the arithmetic in
    // the translate and transform rows shows. The y² term stands at index 3, after the x term,
    // which is easy to mix up. Segment i starts at index 6 * i.
    kv_array<double> conics;      // 6 n
    kv_array<kv_point> polyline;  // the drawing polyline
};

struct cspline_disp : kv_pooled {
    std::uint8_t mode = 1;
    std::uint8_t line_type = 0;
    std::uint8_t fill_index = 0;
    std::uint8_t fill_style = 0;
    // Set from the spline's mode when the drawable is updated, and read when drawing to choose
    // between a filled polygon and a stroked line. It is separate from the fill style, which comes
    // from the attributes.
    std::uint8_t filled = 0;
    std::int32_t line_width = 0;
    gdi::Color line_color = 0;
    gdi::Color fill_color = 0;
    kv_array<gdi::Point> points; // projected, closed outlines with their first point repeated
};

cspline_prim* prim(void* p) {
    return static_cast<cspline_prim*>(p);
}
const cspline_prim* prim(const void* p) {
    return static_cast<const cspline_prim*>(p);
}

bool closed(const cspline_prim* s) {
    return s->mode >= 0;
}

// The shape lends pointers into the part's own arrays and copies nothing, so it must not outlive a
// resize or replacement of those arrays. It is made fresh for each measuring call.
kv_spline_shape shape(const cspline_prim* s) {
    return {s->mode, s->controls.data(), s->joints.data(), s->weights.data()};
}

// Resets the module's error flag around a row's work.
struct error_flag_reset {
    error_flag_reset() { spline_error_set(0); }
    ~error_flag_reset() { spline_error_set(0); }
    // A copy would clear the flag a second time when destroyed, possibly in the middle of a row's
    // work, so copying is ruled out.
    error_flag_reset(const error_flag_reset&) = delete;
    error_flag_reset& operator=(const error_flag_reset&) = delete;
};

kv_point chord_midpoint(const cspline_prim* s, std::int32_t i) {
    return geo_point_midpoint(s->joints.items[i], s->joints.items[i + 1]);
}

// Where the curve of segment i runs: 0 nowhere (its joints coincide), 2 straight, 3 the corner
// path, else the 33 points of its subdivision.
std::int32_t segment_points(const cspline_prim* s, std::int32_t i) {
    // The order of the tests decides the degenerate cases. Coinciding joints win over everything,
    // so such a segment adds no points even when its control point lies elsewhere. If the control
    // point itself sits on the chord midpoint, the next two tests would both hold, and the
    // straight form with 2 points is taken before the corner form with 3.
    if (geo_point_near(s->joints.items[i], s->joints.items[i + 1], KV_SPLINE_TINY) != 0)
        return 0;
    if (geo_point_near(s->shoulders.items[i], chord_midpoint(s, i), KV_SPLINE_TINY) != 0)
        return 2;
    if (geo_point_near(s->shoulders.items[i], s->controls.items[i + 1], KV_SPLINE_TINY) != 0)
        return 3;
    return KV_SPLINE_SEGMENT_POINTS;
}

// This must agree with what polyline_build writes, since that function sizes its array from this
// sum and then writes without bounds checks. The sum can be 0 when the joints of each segment
// coincide. With 65535 curved segments it is 65535 * 33 = 2162655, which still fits 32 bits.
std::int32_t cspline_polyline_count(const cspline_prim* s) {
    std::int32_t total = 0;
    for (std::int32_t i = 0; i < s->count; ++i)
        total += segment_points(s, i);
    return total;
}

// The drawing polyline, written straight into its array: the same points as the segment
// polylines of spline_math in the same order. False when memory is short (the old one stays).
bool polyline_build(cspline_prim* s) {
    if (!s->polyline.resize(cspline_polyline_count(s)))
        return false;
    kv_point* out = s->polyline.data();
    // Each segment with points writes both of its end joints, so the joint between two such
    // neighbours appears twice in a row. A straight segment followed by a corner gives 2 + 3 = 5
    // points: p0, p1, p1, c, p2.
    for (std::int32_t i = 0; i < s->count; ++i) {
        const kv_point p = s->joints.items[i];
        const kv_point q = s->joints.items[i + 1];
        const kv_point c = s->controls.items[i + 1];
        switch (segment_points(s, i)) {
        case 0:
            break;
        case 2:
            *out++ = p;
            *out++ = q;
            break;
        case 3:
            *out++ = p;
            *out++ = c;
            *out++ = q;
            break;
        default: {
            double weights[KV_SPLINE_POLYLINE_DEPTH + 1];
            // The recursion reads one weight per subdivision level, so the sequence is made once
            // per segment, starting from the segment's own weight. The two ends p and q are
            // written here and the recursion supplies the 31 points between them, which makes up
            // the 33 that were counted.
            spline_weights_sequence(s->weights.items[i], KV_SPLINE_POLYLINE_DEPTH + 1, weights);
            *out++ = p;
            out = spline_segment_polyline_rec(c, p, q, 0, KV_SPLINE_POLYLINE_DEPTH, weights, out);
            *out++ = q;
        }
        }
    }
    return true;
}

// The count is passed in because a closed spline computes its first n joints only. Its joint n is
// a copy of joint 0 that the caller must make afterwards, whereas an open spline passes n + 1.
void cspline_joints_from_params(cspline_prim* s, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i)
        spline_point_between(&s->joints.items[i], s->controls.items[i], s->controls.items[i + 1],
                             s->params.items[i]);
}

// The inverse of cspline_joints_from_params, with the same meaning of count. A joint that is not
// on its leg yields the parameter -1.0, which cspline_build handles after the call.
void cspline_params_from_joints(cspline_prim* s, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i)
        s->params.items[i] = spline_segment_param(s->controls.items[i], s->controls.items[i + 1],
                                                  s->joints.items[i]);
}

// Segment i has control point c(i+1) and runs from joint i to joint i+1. The joints, including the
// closing copy joint n, must therefore be current before this is called.
void cspline_shoulders_from_weights(cspline_prim* s, std::int32_t first, std::int32_t count) {
    for (std::int32_t i = first; i < first + count; ++i)
        spline_shoulder_from_weight(&s->shoulders.items[i], s->controls.items[i + 1],
                                    s->joints.items[i], s->joints.items[i + 1],
                                    s->weights.items[i]);
}

// The conic is derived from the shoulder as well as the control point and joints, so this must run
// after the shoulder of the segment has been settled.
void cspline_conics_update(cspline_prim* s, std::int32_t first, std::int32_t count) {
    for (std::int32_t i = first; i < first + count; ++i)
        spline_segment_conic(s->controls.items[i + 1], s->joints.items[i], s->joints.items[i + 1],
                             s->shoulders.items[i], &s->conics.items[6 * i]);
}

// Puts the shoulder of segment i on its nearest point of the median (control point to chord
// midpoint) and answers that point's fraction of the way, the segment's weight.
double shoulder_onto_median(cspline_prim* s, std::int32_t i) {
    // With the control point at (0, 0), the chord midpoint at (0, 4) and a shoulder given at (3,
    // 1), the nearest median point is (0, 1). The shoulder moves there and the weight becomes 1 /
    // 4 = 0.25. Weight 0 is the control point itself and weight 1 the chord.
    const kv_point c = s->controls.items[i + 1];
    const kv_point m = chord_midpoint(s, i);
    kv_point& shoulder = s->shoulders.items[i];
    shoulder = geo_segment_nearest_point(shoulder, c, m);
    const double median = geo_point_distance(c, m);
    // A control point lying on the chord midpoint leaves a median of length 0, and the test avoids
    // dividing by it. The clamp takes care of rounding that would push the fraction slightly past
    // 1.
    return median > 0.0 ? std::clamp(geo_point_distance(c, shoulder) / median, 0.0, 1.0) : 0.0;
}

// Reads the stored conics, so cspline_conics_update must have run for the same segments first. The
// two limits are settled before the conic is consulted: a shoulder on the control point is weight
// 0 and a shoulder on the chord is weight 1.
void cspline_weights_from_shoulders(cspline_prim* s, std::int32_t first, std::int32_t count) {
    for (std::int32_t i = first; i < first + count; ++i) {
        const kv_point c = s->controls.items[i + 1];
        const kv_point shoulder = s->shoulders.items[i];
        double& w = s->weights.items[i];
        if (geo_point_near(shoulder, c, KV_SPLINE_TINY) != 0) {
            w = 0.0;
        } else if (spline_point_on_segment(shoulder, s->joints.items[i], s->joints.items[i + 1])) {
            w = 1.0;
        } else {
            w = spline_weight_from_conic(s->joints.items[i], s->joints.items[i + 1], c,
                                         &s->conics.items[6 * i]);
            // The condition is written as a negation so that NaN, for which both comparisons are
            // false, also takes this branch. A plain test for less than 0 or greater than 1 would
            // let NaN through as a weight.
            if (!(w >= 0.0 && w <= 1.0)) {
                // No weight from this shoulder (outside its triangle, no conic): the shoulder
                // goes onto the median, as a moved one does, and the conic follows it.
                w = shoulder_onto_median(s, i);
                cspline_conics_update(s, i, 1);
            }
        }
    }
}

// A weight given from outside: clamped into [0, 1]; false for NaN.
bool weight_accept(double value, double& w) {
    // The test must come before the clamp, because std::clamp hands NaN back unchanged. Infinities
    // are accepted and end at 0 or 1, and a value of 1.7 becomes 1.0. On refusal w keeps its
    // former value, so a caller can return without having altered the part.
    if (std::isnan(value))
        return false;
    w = std::clamp(value, 0.0, 1.0);
    return true;
}

// Builds the part from n segments of data of the kind (16-byte entries: control points, joint
// entries, segment entries). False with the error flag set when memory is short or a weight is
// NaN; numerical failures on the way do not fail the build.
bool cspline_build(cspline_prim* s, std::int32_t n, int kind, const kv_point* data) {
    const bool is_closed = kind > 0;
    // A closed spline is given without its repeated entries. For n = 3 the data holds 3 control
    // points, 3 joint entries and 3 segment entries, 9 in all; an open spline of 3 segments has 5
    // + 4 + 3 = 12. The data carries no length of its own, so the caller must supply that many.
    const std::int32_t given_controls = is_closed ? n : n + 2;
    const std::int32_t given_joints = is_closed ? n : n + 1;
    if (!s->controls.resize(n + 2) || !s->joints.resize(n + 1) || !s->shoulders.resize(n) ||
        !s->params.resize(n + 1) || !s->weights.resize(n) || !s->conics.resize(6 * n)) {
        spline_error_set(1);
        return false;
    }
    s->count = n;
    s->mode = is_closed ? CSPLINE_CLOSED : CSPLINE_OPEN;
    std::fill(s->conics.data(), s->conics.data() + 6 * n, 0.0);
    std::copy(data, data + given_controls, s->controls.data());
    // The copies c(n) and c(n+1) let later loops use controls i and i+1 without wrapping. They
    // must exist before the joints are computed, because joint n-1 lies on the leg from c(n-1) to
    // c(n). For n = 1 the remainder is 0, so the three control points are the same.
    if (is_closed) {
        s->controls.items[n] = s->controls.items[0];
        s->controls.items[n + 1] = s->controls.items[1 % n];
    }
    const kv_point* joint_data = data + given_controls;
    const kv_point* segment_data = joint_data + given_joints;
    // The sign has already been used for closed or open. Of the magnitude, 1 and 2 give joints
    // while 3 and 4 give joint parameters in x; odd kinds give shoulders and even kinds give
    // weights in x. Kind -3 is thus an open spline from parameters and shoulders.
    const int magnitude = kind < 0 ? -kind : kind;
    if (magnitude <= 2) {
        std::copy(joint_data, joint_data + given_joints, s->joints.data());
        cspline_params_from_joints(s, given_joints);
        // A joint off its leg has the parameter -1.0 and stands on c(i), where it is read back.
        for (std::int32_t i = 0; i < given_joints; ++i)
            if (s->params.items[i] == -1.0)
                s->joints.items[i] = s->controls.items[i];
    } else {
        for (std::int32_t i = 0; i < given_joints; ++i)
            s->params.items[i] = joint_data[i].x;
        cspline_joints_from_params(s, given_joints);
    }
    // Joint n closes the loop and is read as the end of segment n-1. It has to be copied before
    // the shoulders and conics below are computed.
    if (is_closed) {
        s->joints.items[n] = s->joints.items[0];
        s->params.items[n] = s->params.items[0];
    }
    if (magnitude % 2 == 0) {
        for (std::int32_t i = 0; i < n; ++i)
            if (!weight_accept(segment_data[i].x, s->weights.items[i])) {
                spline_error_set(1);
                return false;
            }
        cspline_shoulders_from_weights(s, 0, n);
        cspline_conics_update(s, 0, n);
    } else {
        // Given shoulders are turned into conics first and weights second, since the weights are
        // read off the conics. In the other branch the weights are known, so the shoulders come
        // first and the conics follow them.
        std::copy(segment_data, segment_data + n, s->shoulders.data());
        cspline_conics_update(s, 0, n);
        cspline_weights_from_shoulders(s, 0, n);
    }
    if (!polyline_build(s)) {
        spline_error_set(1);
        return false;
    }
    // The numerical helpers may have raised the flag on a degenerate segment. It is cleared here
    // because such a segment does not make the build fail, and a caller reading the flag should
    // see the result of the build alone.
    spline_error_set(0);
    return true;
}

bool kind_valid(int kind) {
    return kind != 0 && kind >= -4 && kind <= 4;
}

// A new part built from the data, or null (the error flag reset).
cspline_prim* cspline_make(std::int32_t n, int kind, const kv_point* data) {
    if (n < 1 || !kind_valid(kind) || data == nullptr)
        return nullptr;
    auto* s = new (std::nothrow) cspline_prim{};
    if (s == nullptr)
        return nullptr;
    if (!cspline_build(s, n, kind, data)) {
        // The false result has already told this function about the failure, so the flag is
        // cleared again and callers have just the null pointer to test.
        spline_error_set(0);
        delete s;
        return nullptr;
    }
    return s;
}

// ---- Rows ----------------------------------------------------------------------------------

void cspline_new(void** out, void*, std::uint16_t first, std::uint16_t second,
                 const void* first_data, const void*) {
    // The second number arrives unsigned although the kind is signed, so it is reinterpreted as
    // 16-bit signed: 65532 stands for kind -4, open from parameters and weights.
    error_flag_reset reset;
    *out = cspline_make(first, static_cast<std::int16_t>(second),
                        static_cast<const kv_point*>(first_data));
}

// The data array of a representation: control points, joint entries, segment entries.
void representation_write(const cspline_prim* s, int representation, kv_point* out) {
    const std::int32_t n = s->count;
    const std::int32_t controls = closed(s) ? n : n + 2;
    const std::int32_t joints = closed(s) ? n : n + 1;
    out = std::copy(s->controls.data(), s->controls.data() + controls, out);
    if (representation < 1 || representation > 4)
        return;
    if (representation <= 2) {
        out = std::copy(s->joints.data(), s->joints.data() + joints, out);
    } else {
        for (std::int32_t i = 0; i < joints; ++i)
            *out++ = {s->params.items[i], 0.0};
    }
    if (representation % 2 == 1) {
        std::copy(s->shoulders.data(), s->shoulders.data() + n, out);
    } else {
        for (std::int32_t i = 0; i < n; ++i)
            *out++ = {s->weights.items[i], 0.0};
    }
}

void cspline_get(const void* p, std::uint16_t* first, std::uint16_t* second, void* first_buffer,
                 void*) {
    const cspline_prim* s = prim(p);
    // The second argument carries the wanted representation in and the mode out, so it must be
    // read before it is overwritten. An open spline's mode -1 reaches the caller as 65535.
    const int representation = second != nullptr ? *second : 0;
    if (second != nullptr)
        *second = static_cast<std::uint16_t>(static_cast<std::int16_t>(s->mode));
    // Representation 5 asks for the drawing polyline, and the first argument then receives a
    // number of points instead of segments. With 33 points per curved segment the 16-bit limit is
    // passed at 1986 such segments, as 1986 * 33 = 65538. A caller can ask for the count with a
    // null buffer before providing room.
    if (representation == 5) {
        // A polyline the 16-bit count cannot say writes nothing.
        const bool fits = s->polyline.count <= CSPLINE_MAX_COUNT;
        if (first != nullptr)
            *first = fits ? static_cast<std::uint16_t>(s->polyline.count) : 0;
        if (first_buffer != nullptr && fits)
            std::copy(s->polyline.data(), s->polyline.data() + s->polyline.count,
                      static_cast<kv_point*>(first_buffer));
        return;
    }
    if (first != nullptr)
        *first = static_cast<std::uint16_t>(s->count);
    if (first_buffer != nullptr && s->count > 0)
        representation_write(s, representation, static_cast<kv_point*>(first_buffer));
}

int cspline_set(void** p_address, std::uint16_t first, std::uint16_t second, const void* first_data,
                const void*) {
    error_flag_reset reset;
    const int kind = static_cast<std::int16_t>(second);
    if (first < 1 || !kind_valid(kind) || first_data == nullptr)
        return CSPLINE_BAD_ARGUMENTS;
    // The new part is built completely beside the old one, so a failure leaves the caller's spline
    // as it was. As the old part is deleted after the data has been read, the data may even lie
    // inside the old part's arrays.
    auto* fresh = new (std::nothrow) cspline_prim{};
    if (fresh == nullptr)
        return CSPLINE_NO_MEMORY;
    if (!cspline_build(fresh, first, kind, static_cast<const kv_point*>(first_data))) {
        delete fresh;
        return CSPLINE_BAD_ARGUMENTS;
    }
    // The part gets a new address here, and the old one is gone together with its arrays. Point
    // addresses handed out earlier by cspline_points must not be used after this.
    delete prim(*p_address);
    *p_address = fresh;
    return 0;
}

void cspline_free(void* p) {
    delete prim(p);
}

int cspline_copy(void* destination, const void* source) {
    cspline_prim* d = prim(destination);
    const cspline_prim* s = prim(source);
    d->count = s->count;
    d->mode = s->mode;
    if (s->count < 1)
        return 1;
    const bool ok = d->controls.assign(s->controls.data(), s->controls.count) &&
                    d->joints.assign(s->joints.data(), s->joints.count) &&
                    d->shoulders.assign(s->shoulders.data(), s->shoulders.count) &&
                    d->params.assign(s->params.data(), s->params.count) &&
                    d->weights.assign(s->weights.data(), s->weights.count) &&
                    d->conics.assign(s->conics.data(), s->conics.count) &&
                    d->polyline.assign(s->polyline.data(), s->polyline.count);
    return ok ? 1 : 0;
}

// The box is that of the drawing polyline, not of the control polygon, which can reach well
// outside the curve. The result is 0 when the polyline is empty, for instance because the joints
// of every segment coincide.
int cspline_bounds(const void* p, const void*, kv_view*, kv_rect* out) {
    const auto& line = prim(p)->polyline;
    *out = geo_points_bounds(line.data(), line.count);
    return line.count > 0 ? 1 : 0;
}

kv_point cspline_nearest_point(const void* p, const kv_point& query) {
    const cspline_prim* s = prim(p);
    const auto& line = s->polyline;
    if (line.count < 1)
        return {KV_FAR, KV_FAR};
    // The polygon form includes the edge from the last point back to the first, which an open
    // spline does not have. cspline_distance makes the same choice, so the nearest point and the
    // distance refer to the same line.
    return closed(s) ? geo_polygon_nearest_point(query, line.count, line.data())
                     : geo_polyline_nearest_point(query, line.count, line.data());
}

double cspline_distance(const void* p, const void*, kv_view*, const kv_point& query, int) {
    const cspline_prim* s = prim(p);
    const auto& line = s->polyline;
    if (line.count < 1)
        return KV_FAR;
    return closed(s) ? geo_polygon_distance(query, line.count, line.data())
                     : geo_polyline_distance(query, line.count, line.data());
}

double cspline_measure(const void* p, std::int16_t selector, void* in_out, kv_point* out) {
    const cspline_prim* s = prim(p);
    if (s->count < 1)
        return 0.0;
    // Lengths and areas are computed from the spline's shape by the numerical helpers, not from
    // the drawing polyline, and may raise the error flag. The guard keeps that from reaching the
    // caller. Selector 3 reads a length through in_out and puts the point there into out,
    // answering 0.0 itself.
    error_flag_reset reset;
    switch (selector) {
    case 1:
        return spline_length(s->count, shape(s));
    case 2:
        return spline_area(s->count, shape(s));
    case 3:
        if (in_out != nullptr && out != nullptr)
            spline_point_at_length(out, s->count, shape(s), *static_cast<const double*>(in_out));
        return 0.0;
    default:
        return 0.0;
    }
}

// An open spline has no inside, so the answer is 0 for it. For a closed one the test is made
// against the drawing polyline, and so follows its straight pieces, not the exact curve.
int cspline_contains(const void* p, const void*, kv_view*, const kv_point& query) {
    const cspline_prim* s = prim(p);
    if (!closed(s) || s->polyline.count < 1)
        return 0;
    return geo_polygon_contains(query, s->polyline.data(), s->polyline.count);
}

void cspline_translate(void* p, double dx, double dy) {
    cspline_prim* s = prim(p);
    geo_points_translate(s->controls.data(), s->controls.count, dx, dy);
    geo_points_translate(s->joints.data(), s->joints.count, dx, dy);
    geo_points_translate(s->shoulders.data(), s->shoulders.count, dx, dy);
    geo_points_translate(s->polyline.data(), s->polyline.count, dx, dy);
    // Parameters and weights are fractions and do not change under a shift. The conics do: x - dx
    // and y - dy are put in for x and y. The unit circle {1, 0, 0, 1, 0, -1} moved by (2, 0)
    // becomes {1, 0, -4, 1, 0, 3}. The old coefficients are saved first because the constant term
    // needs the old linear ones.
    for (std::int32_t i = 0; i < s->count; ++i) {
        double* k = &s->conics.items[6 * i];
        const double a = k[0], b = k[1], cx = k[2], d = k[3], e = k[4];
        k[2] = cx - 2.0 * a * dx - b * dy;
        k[4] = e - 2.0 * d * dy - b * dx;
        k[5] += a * dx * dx + b * dx * dy + d * dy * dy - cx * dx - e * dy;
    }
}

void cspline_transform(void* p, const kv_matrix& m) {
    error_flag_reset reset;
    cspline_prim* s = prim(p);
    geo_points_transform(s->controls.data(), s->controls.count, m);
    geo_points_transform(s->joints.data(), s->joints.count, m);
    geo_points_transform(s->shoulders.data(), s->shoulders.count, m);
    // The polyline points are mapped directly instead of being subdivided again. Parameters and
    // weights are ratios along straight lines, which such a mapping preserves, so they stay as
    // they are.
    geo_points_transform(s->polyline.data(), s->polyline.count, m);
    const double det = m.a * m.e - m.b * m.d;
    if (det == 0.0 || !std::isfinite(det)) {
        // No inverse to carry the conics through: made again from the mapped points.
        cspline_conics_update(s, 0, s->count);
        return;
    }
    // The conic is rewritten by substituting the inverse mapping, with x' = a x + b y + c and y' =
    // d x + e y + f. Scaling by 2 has a = e = 2 and det = 4, so the unit circle's x² coefficient
    // becomes 4 * 1 / 16 = 0.25. With the constant still -1, that is the circle of radius 2.
    const double det2 = det * det;
    for (std::int32_t i = 0; i < s->count; ++i) {
        double* k = &s->conics.items[6 * i];
        const double A = k[0], B = k[1], Cx = k[2], D = k[3], E = k[4], F = k[5];
        const double P = (m.e * Cx - m.d * E) / det;
        const double R = (m.a * E - m.b * Cx) / det;
        const double A2 = (m.e * m.e * A - m.d * m.e * B + m.d * m.d * D) / det2;
        const double D2 = (m.b * m.b * A - m.a * m.b * B + m.a * m.a * D) / det2;
        const double B2 =
            ((m.a * m.e + m.b * m.d) * B - 2.0 * (m.b * m.e * A + m.a * m.d * D)) / det2;
        k[0] = A2;
        k[1] = B2;
        k[2] = P - 2.0 * m.c * A2 - m.f * B2;
        k[3] = D2;
        k[4] = R - 2.0 * m.f * D2 - m.c * B2;
        k[5] = F + m.c * (m.c * A2 + m.f * B2 - P) + m.f * (m.f * D2 - R);
    }
}

// Pushes the control points first to last, so the list holds them last to first.
kv_list cspline_points(void* p, kv_list list) {
    cspline_prim* s = prim(p);
    const std::int32_t n = closed(s) ? s->count : s->count + 2;
    for (std::int32_t i = 0; i < n && i < s->controls.count; ++i)
        list = list_push(list, reinterpret_cast<std::uintptr_t>(&s->controls.items[i]));
    return list;
}

// The index of the pointer among the first count entries of the array, -1 when it is none.
template <class T>
std::int32_t cspline_point_index(const kv_array<T>& array, std::int32_t count, const void* point) {
    // The addresses are compared as integers because ordering unrelated pointers has no defined
    // result in C++. The remainder test refuses an address inside an entry, such as that of a
    // point's y. Addresses past the end fail the index check, and an empty array matches nothing.
    const auto at = reinterpret_cast<std::uintptr_t>(point);
    const auto base = reinterpret_cast<std::uintptr_t>(array.data());
    if (array.data() == nullptr || at < base || (at - base) % sizeof(T) != 0)
        return -1;
    const std::uintptr_t index = (at - base) / sizeof(T);
    return index < static_cast<std::uintptr_t>(std::min(count, array.count))
               ? static_cast<std::int32_t>(index)
               : -1;
}

// Joints, shoulders, conics and polyline follow the control points, joint parameters and
// weights.
void cspline_update_all(cspline_prim* s) {
    const std::int32_t n = s->count;
    if (n < 1)
        return;
    // The control copies are refreshed first because the last leg ends on c(n), then the joints,
    // then the copy of joint 0. The later steps read joint n as the end of segment n-1, so the
    // order cannot be changed.
    if (closed(s)) {
        s->controls.items[n] = s->controls.items[0];
        s->controls.items[n + 1] = s->controls.items[1 % n];
        cspline_joints_from_params(s, n);
        s->joints.items[n] = s->joints.items[0];
        s->params.items[n] = s->params.items[0];
    } else {
        cspline_joints_from_params(s, n + 1);
    }
    cspline_shoulders_from_weights(s, 0, n);
    cspline_conics_update(s, 0, n);
    polyline_build(s);
}

// The joint k again from its parameter on its leg; joint 0 of a closed spline with its copy.
void joint_from_param(cspline_prim* s, std::int32_t k) {
    spline_point_between(&s->joints.items[k], s->controls.items[k], s->controls.items[k + 1],
                         s->params.items[k]);
    // Segment n-1 ends on joint n, so a stale copy would leave a gap between the end of the closed
    // curve and its start.
    if (closed(s) && k == 0) {
        s->joints.items[s->count] = s->joints.items[0];
        s->params.items[s->count] = s->params.items[0];
    }
}

void segment_from_weight(cspline_prim* s, std::int32_t i) {
    cspline_shoulders_from_weights(s, i, 1);
    cspline_conics_update(s, i, 1);
}

// Updates just the part of the spline that depends on the moved point. The address decides what
// was moved: a control point, a joint or a shoulder, looked up in that order. The index k found by
// the first two lookups carries on to the shared steps at the end, while a shoulder returns on its
// own.
int cspline_point_moved_one(cspline_prim* s, const void* point) {
    const std::int32_t n = s->count;
    const bool is_closed = closed(s);
    const std::int32_t m = is_closed ? n : n + 1;
    std::int32_t k = cspline_point_index(s->controls, n + 2, point);
    if (k >= 0) {
        // A closed spline's copies c(n), c(n+1) stand for c0, c1.
        if (is_closed && k >= n) {
            s->controls.items[k - n] = s->controls.items[k];
            k -= n;
        }
        if (is_closed && k <= 1)
            s->controls.items[n + k] = s->controls.items[k];
        // Control point k ends leg k-1 and starts leg k, so joints k-1 and k move with it, and
        // these bound segments k-2, k-1 and k. In a closed spline of 5 segments, moving c0 renews
        // joints 4 and 0 and segments 3, 4 and 0. The open case leaves out indices that would fall
        // off the ends.
        if (is_closed || k >= 1)
            joint_from_param(s, (m + k - 1) % m);
        if (is_closed || k < m)
            joint_from_param(s, k);
        if (is_closed || k >= 2)
            segment_from_weight(s, (n + k - 2) % n);
    } else if (k = cspline_point_index(s->joints, n + 1, point); k >= 0) {
        if (is_closed && k == n) {
            s->joints.items[0] = s->joints.items[n];
            k = 0;
        }
        kv_point& joint = s->joints.items[k];
        // The point may have been dragged anywhere, so it is brought back onto its leg before its
        // parameter is read. Otherwise joint and parameter would disagree, and the next full
        // update would shift the joint again.
        joint = geo_segment_nearest_point(joint, s->controls.items[k], s->controls.items[k + 1]);
        s->params.items[k] =
            spline_segment_param(s->controls.items[k], s->controls.items[k + 1], joint);
        if (is_closed && k == 0) {
            s->joints.items[n] = s->joints.items[0];
            s->params.items[n] = s->params.items[0];
        }
    } else if (k = cspline_point_index(s->shoulders, n, point); k >= 0) {
        // A moved shoulder slides along the median only, and its new weight affects no other
        // segment. The conic is renewed before the weight is derived once more from it, the same
        // order as in cspline_build.
        s->weights.items[k] = shoulder_onto_median(s, k);
        cspline_conics_update(s, k, 1);
        cspline_weights_from_shoulders(s, k, 1);
        polyline_build(s);
        return 0;
    } else {
        return CSPLINE_NOT_OURS;
    }
    // Joint k is the end of segment k-1 and the start of segment k, so both are renewed while
    // their weights stay fixed. A moved control point arrives here too, with segment k-2 already
    // done.
    if (is_closed || k >= 1)
        segment_from_weight(s, (n + k - 1) % n);
    if (is_closed || k < n)
        segment_from_weight(s, k);
    polyline_build(s);
    return 0;
}

int cspline_points_moved(void** p_address, kv_list moved) {
    error_flag_reset reset;
    cspline_prim* s = prim(*p_address);
    if (s == nullptr || s->count < 1)
        return 0;
    // A list with a single entry takes the short way. A null list or one with several entries
    // leads to a full update, which recomputes joints and shoulders from the parameters and
    // weights.
    if (moved != nullptr && list_next(moved) == nullptr)
        return cspline_point_moved_one(s, reinterpret_cast<const void*>(list_value(moved)));
    cspline_update_all(s);
    return 0;
}

int cspline_points_set_ex(void* p, kv_point* control, double x, double y, int selector, int flags) {
    error_flag_reset reset;
    cspline_prim* s = prim(p);
    const std::int32_t n = s->count;
    // For a closed spline the search covers the first n control points, so an address of one of
    // the repeated copies is refused here, unlike in cspline_point_moved_one.
    const std::int32_t k = cspline_point_index(s->controls, closed(s) ? n : n + 2, control);
    if (n < 1 || k < 0)
        return CSPLINE_NOT_OURS;
    const bool value_only = (flags & CSPLINE_FLAG_VALUE) != 0;
    switch (selector) {
    case 1:
        if (value_only)
            return CSPLINE_BAD_ARGUMENTS;
        s->controls.items[k] = {x, y};
        break;
    case 2:
        // Joint k belongs to the leg starting at control point k. The last control point of an
        // open spline starts no leg and so has no joint to set.
        if (!closed(s) && k == n + 1)
            return CSPLINE_BAD_ARGUMENTS;
        if (value_only) {
            s->params.items[k] = x;
        } else {
            s->joints.items[k] = {x, y};
            s->params.items[k] = spline_segment_param(s->controls.items[k],
                                                      s->controls.items[k + 1], s->joints.items[k]);
        }
        break;
    case 4: {
        // Control point k shapes segment k-1. In a closed spline of 5 segments c0 is also c5, so k
        // = 0 gives (5 + 0 - 1) % 5 = 4, the last segment.
        const std::int32_t g = (n + k - 1) % n;
        if (value_only) {
            if (!weight_accept(x, s->weights.items[g]))
                return CSPLINE_BAD_ARGUMENTS;
        } else {
            // The given shoulder serves to find the weight, for which its conic is needed first.
            // The full update below then places the shoulder again from that weight, so the stored
            // point can differ from the given one.
            s->shoulders.items[g] = {x, y};
            cspline_conics_update(s, g, 1);
            cspline_weights_from_shoulders(s, g, 1);
        }
        break;
    }
    default:
        return CSPLINE_BAD_ARGUMENTS;
    }
    cspline_update_all(s);
    return 0;
}

// ---- Drawing-file records --------------------------------------------------------------------
// All three encodings store kind ±4: control points, joint parameters, weights.

// The numbers of control points and of joint parameters a record of the mode holds.
std::int32_t stored_controls(std::int32_t n, std::int32_t mode) {
    return mode == CSPLINE_CLOSED ? n : n + 2;
}
std::int32_t stored_joints(std::int32_t n, std::int32_t mode) {
    return mode == CSPLINE_CLOSED ? n : n + 1;
}

// Guards the arithmetic on counts as well as the format: with n between 1 and 65535, sums such as
// 2n + 1 stay far inside 32 bits.
bool header_valid(std::int32_t n, std::int32_t mode) {
    return n >= 1 && n <= CSPLINE_MAX_COUNT && (mode == CSPLINE_CLOSED || mode == CSPLINE_OPEN);
}

bool finite(const kv_point& point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

// Builds the part read from a record: the control points and the values as kind ±4 data. 1, or
// 0 for a number that is not finite or a failed build (the part unchanged).
int record_build(void* p, std::int32_t n, std::int32_t mode, const kv_array<kv_point>& controls,
                 const std::vector<double>& values) {
    // cspline_build refuses NaN weights but does not check control points or parameters, and it
    // would clamp an infinite weight. Damaged numbers from a record are therefore stopped here.
    if (!std::all_of(controls.data(), controls.data() + controls.count, finite) ||
        !std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); }))
        return 0;
    std::vector<kv_point> data;
    try {
        data.reserve(static_cast<std::size_t>(controls.count) + values.size());
    } catch (const std::bad_alloc&) {
        return 0;
    }
    data.insert(data.end(), controls.data(), controls.data() + controls.count);
    for (double v : values)
        data.push_back({v, 0.0});
    // The new part is built apart and then moved into the existing one, so a failure leaves p
    // untouched. Unlike in cspline_set, the address of the part stays the same, because a reader
    // receives the part and not the address of its pointer.
    cspline_prim* fresh = cspline_make(n, mode == CSPLINE_CLOSED ? 4 : -4, data.data());
    if (fresh == nullptr)
        return 0;
    *prim(p) = std::move(*fresh);
    delete fresh;
    return 1;
}

int record_read(void* p, platform::BinaryFile& file, bool compact) {
    error_flag_reset reset;
    std::int32_t n = 0;
    std::int32_t mode = 0;
    if (!file.read_i32(n) || !file.read_i32(mode) || !header_valid(n, mode))
        return 0;
    const std::int32_t controls = stored_controls(n, mode);
    // A record holds one parameter per stored joint followed by one weight per segment, read in
    // one go as a single run of values. For an open spline with n = 3 that is 4 + 3 = 7.
    const std::int32_t values = stored_joints(n, mode) + n;
    // Everything the header announces must be in the file before anything is allocated.
    const std::size_t value_size = compact ? 4 : 8;
    // A control point counts as two numbers. An open spline with n = 3 needs 2 * 5 + 7 = 17
    // numbers, which is 136 bytes, or 68 in the compact form. The check keeps a damaged header
    // from causing a large allocation for a short file.
    if (!type_count_fits(file, 2 * std::int64_t{controls} + values, value_size))
        return 0;
    kv_array<kv_point> points;
    std::vector<double> numbers;
    try {
        numbers.resize(static_cast<std::size_t>(values));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (type_points_read_counted(file, controls, compact ? 8 : 16, points) == 0 ||
        type_doubles_read(file, numbers.data(), values, compact) == 0)
        return 0;
    return record_build(p, n, mode, points, numbers);
}

int record_write(const void* p, platform::BinaryFile& file, bool compact) {
    const cspline_prim* s = prim(p);
    // A record its reader would refuse is not written.
    if (!header_valid(s->count, s->mode))
        return 0;
    const std::int32_t controls = stored_controls(s->count, s->mode);
    const std::int32_t joints = stored_joints(s->count, s->mode);
    // The segment count comes before the mode here, whereas the text record has the mode first.
    // The order of the fields must match record_read, since nothing in the record names them.
    if (!file.write_i32(s->count) || !file.write_i32(s->mode))
        return 0;
    const int points_ok = compact ? geo_points_write_cmp(s->controls.data(), controls, file)
                                  : geo_points_write_bin(s->controls.data(), controls, file);
    return points_ok != 0 && type_doubles_write(file, s->params.data(), joints, compact) != 0 &&
                   type_doubles_write(file, s->weights.data(), s->count, compact) != 0
               ? 1
               : 0;
}

int cspline_write_bin(const void* p, platform::BinaryFile& file) {
    return record_write(p, file, false);
}
int cspline_read_bin(void* p, platform::BinaryFile& file, int) {
    return record_read(p, file, false);
}
int cspline_write_cmp(const void* p, platform::BinaryFile& file) {
    return record_write(p, file, true);
}
int cspline_read_cmp(void* p, platform::BinaryFile& file, int) {
    return record_read(p, file, true);
}

int cspline_read_asc(void* p, platform::TextFile& file, int) {
    error_flag_reset reset;
    std::int32_t mode = 0;
    std::int32_t n = 0;
    // The text record starts with its tag, then the mode and then the segment count, the reverse
    // of the binary order.
    if (!type_record_open(file, "gp") || !type_read_i32(file, mode) || !type_read_i32(file, n) ||
        !header_valid(n, mode))
        return 0;
    kv_array<kv_point> points;
    if (type_points_read_asc_counted(file, stored_controls(n, mode), points) == 0)
        return 0;
    // The values arrive one by one, so the vector grows with the input, never with the count.
    const std::int32_t values = stored_joints(n, mode) + n;
    std::vector<double> numbers;
    try {
        for (std::int32_t i = 0; i < values; ++i) {
            double v = 0.0;
            if (!type_read_doubles(file, &v, 1))
                return 0;
            numbers.push_back(v);
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return record_build(p, n, mode, points, numbers);
}

int cspline_write_asc(const void* p, platform::TextFile& file) {
    const cspline_prim* s = prim(p);
    if (!header_valid(s->count, s->mode))
        return 0;
    if (file.printf("gp %d %d\n", s->mode, s->count) < 0 ||
        geo_points_write_asc(s->controls.data(), stored_controls(s->count, s->mode), file, 0) == 0)
        return 0;
    // Parameters come before weights with one number per line, and the reader tells them apart by
    // position alone. A closed spline leaves out parameter n, which is rebuilt from parameter 0 on
    // reading.
    for (std::int32_t i = 0; i < stored_joints(s->count, s->mode); ++i)
        if (!type_write_double_line(file, &s->params.items[i], 1))
            return 0;
    for (std::int32_t i = 0; i < s->count; ++i)
        if (!type_write_double_line(file, &s->weights.items[i], 1))
            return 0;
    return 1;
}

// ---- Display -------------------------------------------------------------------------------

void cspline_drawable_new(void** out, const void* p) {
    auto* d = new (std::nothrow) cspline_disp{};
    // The extra place is for the first point that a closed outline repeats at its end. If the
    // points cannot be allocated the display part is dropped as well, and the caller receives
    // null.
    if (d != nullptr && !d->points.resize(cspline_polyline_count(prim(p)) + 1)) {
        delete d;
        d = nullptr;
    }
    *out = d;
}

void cspline_drawable_free(void* d) {
    delete static_cast<cspline_disp*>(d);
}

cspline_disp* disp(void* d) {
    return static_cast<cspline_disp*>(d);
}

using shown = kv_filled_display<cspline_disp>;

// The visible part of the drawing polyline, clipped to the view's box (as an outline for a
// closed spline) and projected. An open spline is never filled: its fill style becomes 0, in the
// attribute part too.
int cspline_drawable_update(void* d, const void* p, const void* a, kv_view* view) {
    const cspline_prim* s = prim(p);
    cspline_disp* dd = disp(d);
    dd->filled = closed(s) ? 1 : 0;
    // The fourth argument is true for an open line. A closed spline is clipped as an outline, so
    // that what remains in the view can still be filled.
    const int visible =
        type_clip_project(view, s->polyline.data(), s->polyline.count, !closed(s), dd->points);
    // With nothing visible the function returns before the colours and widths are refreshed, and
    // the attribute part is left alone too.
    if (visible == 0)
        return 0;
    if (!closed(s))
        const_cast<kv_fill_attr*>(static_cast<const kv_fill_attr*>(a))->fill_style = 0;
    shown::refresh(dd, a, view);
    return visible;
}

void cspline_polygon_figure(gdi::Dc* dc, const void* d) {
    const auto* dd = static_cast<const cspline_disp*>(d);
    gdi::polygon(dc, {dd->points.data(), static_cast<std::size_t>(dd->points.count)});
}

void cspline_polyline_figure(gdi::Dc* dc, const void* d) {
    const auto* dd = static_cast<const cspline_disp*>(d);
    gdi::polyline(dc, {dd->points.data(), static_cast<std::size_t>(dd->points.count)});
}

void cspline_draw(void* d, kv_view* view) {
    const cspline_disp* dd = disp(d);
    if (dd->points.count <= 0)
        return;
    // The filled path hands the painter a polygon figure, the other a polyline figure with the
    // line colour, width and type. The figure callbacks get the display part as an untyped pointer
    // and cast it back, so the two must be passed together.
    if (dd->filled != 0)
        type_paint_filled(view, shown::paint(dd), &cspline_polygon_figure, dd);
    else
        type_paint_stroked(view, dd->line_color, dd->line_width, dd->line_type,
                           &cspline_polyline_figure, dd);
}

} // namespace

int cspline_polyline_build(void* p) {
    return polyline_build(prim(p)) ? 1 : 0;
}

// The pointers are borrowed from the part and become stale when its arrays are resized or the part
// is replaced. The arrays hold n + 1 joints, n shoulders and 6 n coefficients, but the counts are
// not returned with them.
kv_cspline_arrays cspline_arrays(void* p) {
    cspline_prim* s = prim(p);
    return {s->joints.data(), s->shoulders.data(), s->conics.data()};
}

// Connects the rows above to the type KV_CSPLINE. C++ requires designated initialisers to follow
// the order in which the members are declared, so a new row has to be inserted at its declared
// place.
constexpr kv_prim_column kv_cspline_prim_column =
    prim_column_build(KV_CSPLINE, {
                                      .prim_alloc = &type_part_alloc<cspline_prim>,
                                      .prim_new = &cspline_new,
                                      .prim_get = &cspline_get,
                                      .prim_set = &cspline_set,
                                      .prim_free = &cspline_free,
                                      .prim_copy = &cspline_copy,
                                      .prim_bounds = &cspline_bounds,
                                      .prim_nearest_point = &cspline_nearest_point,
                                      .prim_distance = &cspline_distance,
                                      .prim_measure = &cspline_measure,
                                      .prim_contains = &cspline_contains,
                                      .prim_translate = &cspline_translate,
                                      .prim_transform = &cspline_transform,
                                      .prim_points = &cspline_points,
                                      .prim_points_set_ex = &cspline_points_set_ex,
                                      .prim_points_moved = &cspline_points_moved,
                                      .prim_write_bin = &cspline_write_bin,
                                      .prim_read_bin = &cspline_read_bin,
                                      .prim_read_asc = &cspline_read_asc,
                                      .prim_write_asc = &cspline_write_asc,
                                      .prim_read_cmp = &cspline_read_cmp,
                                      .prim_write_cmp = &cspline_write_cmp,
                                      .prim_drawable_new = &cspline_drawable_new,
                                      .prim_drawable_free = &cspline_drawable_free,
                                      .prim_drawable_update = &cspline_drawable_update,
                                      .prim_drawable_style = &shown::style,
                                      .prim_draw = &cspline_draw,
                                  });

} // namespace kelvo
