// Dynamics kind KV_DYNA_COLOR: the element takes the colour of the range its value lies in,
// through the type's colour change (selector 16 of elem_attr_change).
#include "engine/core/element.h"
#include "engine/types/dyna_columns.h"
#include "engine/types/dyna_ranges.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvo {

namespace {

// Recolours an element when its value moves into another range. dyna4_new builds the ranges from
// pairs of points, and dyna4_apply finds the first range hit and compares it with the value stored
// last time, so a value wandering inside one range does not touch the element. The head's value
// and its fresh flag are the memory between calls; range colours are passed on as plain indexes.
constexpr int COLOR_SELECTOR = 16;

struct color_head {
    std::uint8_t count = 0;
    std::int32_t reserved = 0;
    double value = -1.0;
    // Made by dynop_new and not applied yet: the first value in a range recolours whatever the
    // stored value. Kept in memory and copied, never stored (a record read from a file has
    // applied its value).
    bool fresh = false;
};

struct color_range {
    std::int32_t color = 0;
    double min = 0.0;
    double max = 0.0;
};

// The head's binary and text forms come from the base; a change to color_head has to be matched
// there, while the range layout is set here.
struct color_traits : dyna_plain_head_traits<color_head> {
    using Head = color_head;
    using Range = color_range;
    static constexpr std::size_t RANGE_SIZE = 24;

    template <class Io, class G>
    static void range_image(Io& io, G& g) {
        io.i32(0, g.color);
        io.f64(8, g.min);
        io.f64(16, g.max);
    }
    template <class Io, class G>
    static void range_lines(Io& io, G& g) {
        io.i(g.color).d(g.min).d(g.max);
    }
};

using rows = dyna_ranged_rows<color_traits>;
using color_record = rows::record;

constexpr auto dyna4_alloc = &rows::alloc;
constexpr auto dyna4_free = &rows::free;
constexpr auto dyna4_copy = &rows::copy;
constexpr auto dyna4_get_value = &rows::get_value;
constexpr auto dyna4_read_bin = &rows::read_bin;
constexpr auto dyna4_write_bin = &rows::write_bin;
constexpr auto dyna4_read_asc = &rows::read_asc;
constexpr auto dyna4_write_asc = &rows::write_asc;

// The colour index of a parameter: truncated toward zero (within 32 bits).
std::int32_t color_of(double x) {
    // Clamped while still a double, because converting an out-of-range double to an integer is
    // undefined in C++. So -2.9 gives -2 and 1e12 gives 2147483647.
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(std::trunc(x), lo, hi));
}

void dyna4_new(void** slot, std::int32_t count, const kv_point* parameters) {
    *slot = nullptr;
    if (!dyna_ranges_acceptable(count, parameters, 2))
        return;
    color_record r;
    if (!r.ranges.resize(count))
        return;
    for (std::int32_t k = 0; k < count; ++k) {
        color_range& g = r.ranges.items[k];
        // Points come in pairs: (0, 50), (3, 0) gives colour 3 between 0 and 50. The second
        // point's y is not used.
        g.min = parameters[2 * k].x;
        g.max = dyna_upper_bound(parameters[2 * k].y);
        g.color = color_of(parameters[2 * k + 1].x);
    }
    r.head.count = static_cast<std::uint8_t>(count);
    r.head.fresh = true;
    dyna_record_place(slot, std::move(r));
}

int dyna4_get(const void* record, std::int32_t capacity, std::int32_t* count,
              kv_point* parameters) {
    const auto* r = static_cast<const color_record*>(record);
    *count = r->ranges.count;
    // Capacity counts points, two to a range, while the count reported counts ranges; it is filled
    // in even when the array is too small.
    if (capacity < 2 * r->ranges.count)
        return 0;
    for (std::int32_t k = 0; k < r->ranges.count; ++k) {
        const color_range& g = r->ranges.items[k];
        parameters[2 * k] = {g.min, g.max};
        parameters[2 * k + 1].x = g.color;
    }
    return 1;
}

int dyna4_apply(void* record, const double* value, std::int32_t, kv_element* element,
                std::int32_t) {
    auto* r = static_cast<color_record*>(record);
    const double v = *value;
    if (!dyna_finite(v))
        return KV_DYNA_UNCHANGED;
    const color_range* hit = dyna_first_hit(r->ranges, v);
    // Compares ranges, not colours. With 0 to 50 as colour 3 and 60 to 100 as colour 5, going from
    // 20 to 30 changes nothing, while 30 to 80 recolours even if both colours were equal.
    const bool same =
        hit != nullptr && !r->head.fresh && dyna_hit(r->head.value, hit->min, hit->max);
    // Stored after the comparison, which needs the old value, and also when no range is hit. The
    // element then keeps its colour, but coming back from 200 to 80 recolours it, since 200 lies
    // outside the range.
    r->head.value = v;
    if (hit == nullptr || same)
        return KV_DYNA_UNCHANGED;
    // Cleared on a hit and not before, so values outside the ranges do not use up the first
    // recolouring.
    r->head.fresh = false;
    elem_attr_change(element, COLOR_SELECTOR, hit->color);
    return KV_DYNA_CHANGED;
}

} // namespace

constexpr kv_dyna_column kv_dyna_color_column =
    dyna_column_build(KV_DYNA_COLOR, {
                                         .dynop_alloc = dyna4_alloc,
                                         .dynop_new = &dyna4_new,
                                         .dynop_get = &dyna4_get,
                                         .dynop_get_value = dyna4_get_value,
                                         .dynop_free = dyna4_free,
                                         .dynop_copy = dyna4_copy,
                                         .dynop_apply = &dyna4_apply,
                                         .dynop_read_bin = dyna4_read_bin,
                                         .dynop_write_bin = dyna4_write_bin,
                                         .dynop_read_asc = dyna4_read_asc,
                                         .dynop_write_asc = dyna4_write_asc,
                                     });

} // namespace kelvo
