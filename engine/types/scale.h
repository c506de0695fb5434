// KV_SCALE's parts, shared by its record rows (scale.cpp) and its display rows
// (scale_display.cpp): the seven-byte attribute part, the scale record and the checks every
// record passes before the engine keeps it.
#pragma once

#include "engine/core/geometry.h"
#include "engine/core/part_pool.h"
#include "engine/types/counted_text.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace kelvo {

struct kv_view;

// One byte per attribute id: line width, line colour, grid colour, text colour, text size
// (tenths), text font, text type. The line colour sits where the line attribute part keeps its
// own, so the line kind's colour change serves this part too.
struct kv_scale_attr : kv_pooled {
    std::uint8_t line_width = 0;
    std::uint8_t line_color = 0;
    std::uint8_t grid_color = 0;
    std::uint8_t text_color = 0;
    std::uint8_t text_size = 0;
    std::uint8_t text_font = 0;
    std::uint8_t text_type = 0;
};

// The scale record. Straight form: P0 axis start, P1 axis end, P2 the step between ticks, `g`
// the grid line vector. Arc form (type bit 0): P0 centre, P1 start point, P2 end point, `g` the
// start and end angles.
struct kv_scale_prim : kv_pooled {
    std::uint8_t type = 0;
    std::uint8_t tick_side = 0; // 1: ticks left of the axis direction
    std::uint8_t grid = 0;      // 1: a grid line at every major tick
    std::int16_t label_width = 3;
    std::int16_t decimals = 0;
    std::int16_t ticks = 0;
    std::int16_t majors = 0;
    std::int16_t subdivisions = 10;
    double first = 0.0;
    double last = 100.0;
    double step = 10.0;
    double reserved = 0.0;
    kv_vector g{0.0, 0.0};
    double radius = 0.0;
    double tick_angle = 0.0;
    float text_factor = 1.0F;
    kv_point anchor{0.0, 0.0};
    kv_point p[3]{};
    kv_vector minor{0.0, 0.0};
    kv_vector label{0.0, 0.0};
    kv_counted_text title;
};

// Largest label width and decimals a scale keeps.
inline constexpr int KV_SCALE_WIDTH_MAX = 255;
// A straight axis shorter than this has no direction.
inline constexpr double KV_SCALE_AXIS_MIN = 0.0001;

inline bool scale_is_arc(const kv_scale_prim& s) {
    return (s.type & 1) != 0;
}

// The text height of the scale: size byte x text scale factor x 0.1, in single precision.
inline float scale_text_height(const kv_scale_prim& s, const kv_scale_attr& a) {
    return static_cast<float>(a.text_size) * s.text_factor * 0.1F;
}

// Whether a record may be kept: finite values, first < last, a positive step with first + step
// not beyond last, at least one subdivision, label width and decimals in 0..255, at least two
// major ticks and a tick count that agrees with them, a straight axis of some length or an arc
// of some radius.
bool scale_record_ok(const kv_scale_prim& s);

// Where the title stands: the anchor moved so that the title block lies beside it (straight:
// away from the axis end; arc: centred).
kv_point scale_title_position(const kv_scale_prim& s, float h);

// The box of the scale (axis or arc, grid lines, label band, title).
kv_rect scale_box(const kv_scale_prim& s, const kv_scale_attr& a, kv_view* view);

// The display rows (scale_display.cpp).
void scale_drawable_new(void** out, const void* p);
void scale_drawable_free(void* d);
int scale_drawable_update(void* d, const void* p, const void* a, kv_view* view);
void scale_drawable_style(void* d, const void* a, kv_view* view);
void scale_draw(void* d, kv_view* view);
// The texts of a display part: one per major tick, then the title.
std::span<const std::string_view> scale_drawable_texts(const void* d);

} // namespace kelvo
