// Dynamics kind KV_DYNA_VISIBLE: the element is shown while its value lies in one of the ranges.
// Leaving them only marks the element; the paint loop hides it after its next redraw.
#include "engine/core/element.h"
#include "engine/types/dyna_columns.h"
#include "engine/types/dyna_ranges.h"

namespace kelvo {

namespace {

// The count is what read_bin and read_asc use to know how many ranges follow the head, so it must
// match the array.
struct visible_head {
    std::uint8_t count = 0;
    std::int32_t reserved = 0;
    double value = 0.0;
};

struct visible_range {
    double min = 0.0;
    double max = 0.0;
};

// The inherited head traits write the head unchanged and leave a record read from a file as it is.
struct visible_traits : dyna_plain_head_traits<visible_head> {
    using Head = visible_head;
    using Range = visible_range;
    static constexpr std::size_t RANGE_SIZE = 16;

    template <class Io, class G>
    static void range_image(Io& io, G& g) {
        io.f64(0, g.min);
        io.f64(8, g.max);
    }
    template <class Io, class G>
    static void range_lines(Io& io, G& g) {
        io.d(g.min).d(g.max);
    }
};

using rows = dyna_ranged_rows<visible_traits>;
using visible_record = rows::record;

constexpr auto dyna6_alloc = &rows::alloc;
constexpr auto dyna6_free = &rows::free;
constexpr auto dyna6_copy = &rows::copy;
constexpr auto dyna6_get_value = &rows::get_value;
constexpr auto dyna6_read_bin = &rows::read_bin;
constexpr auto dyna6_write_bin = &rows::write_bin;
constexpr auto dyna6_read_asc = &rows::read_asc;
constexpr auto dyna6_write_asc = &rows::write_asc;

// Takes one point per range, x the lower and y the upper bound. A count of 0 gives a record
// without ranges, which no value hits, so dyna6_apply never changes its element.
void dyna6_new(void** slot, std::int32_t count, const kv_point* parameters) {
    *slot = nullptr;
    if (!dyna_ranges_acceptable(count, parameters, 1))
        return;
    visible_record r;
    if (!r.ranges.resize(count))
        return;
    // The upper bound is stored as dyna_upper_bound returns it, and dyna6_get reports that stored
    // bound.
    for (std::int32_t k = 0; k < count; ++k)
        r.ranges.items[k] = {parameters[k].x, dyna_upper_bound(parameters[k].y)};
    // The cast keeps the count whole because dyna_ranges_acceptable has refused anything above
    // 255.
    r.head.count = static_cast<std::uint8_t>(count);
    // The first call of dyna6_apply compares its value with this start, the lower bound of the
    // first range.
    r.head.value = count > 0 ? parameters[0].x : 0.0;
    dyna_record_place(slot, std::move(r));
}

int dyna6_get(const void* record, std::int32_t capacity, std::int32_t* count,
              kv_point* parameters) {
    const auto* r = static_cast<const visible_record*>(record);
    *count = r->ranges.count;
    // The count is already set, so a caller with too little room learns how much is needed; no
    // point is written.
    if (capacity < r->ranges.count)
        return 0;
    for (std::int32_t k = 0; k < r->ranges.count; ++k)
        parameters[k] = {r->ranges.items[k].min, r->ranges.items[k].max};
    return 1;
}

// Acts only when the value enters or leaves the ranges as a whole. With ranges 10..20 and 30..40,
// going from 15 to 35 changes nothing, 35 to 25 hides the element and 25 to 12 shows it again.
int dyna6_apply(void* record, const double* value, std::int32_t, kv_element* element,
                std::int32_t) {
    auto* r = static_cast<visible_record*>(record);
    const double v = *value;
    if (!dyna_finite(v))
        return KV_DYNA_UNCHANGED;
    // The former state is worked out from the stored value rather than kept as a flag, so this
    // must come before the new value is stored.
    const bool was_inside = dyna_first_hit(r->ranges, r->head.value) != nullptr;
    const bool inside = dyna_first_hit(r->ranges, v) != nullptr;
    // Stored even when the visibility stays the same, so that get_value reports the latest finite
    // value.
    r->head.value = v;
    if (inside && !was_inside) {
        elem_set_visible(element, 1);
        return KV_DYNA_CHANGED;
    }
    if (was_inside && !inside) {
        elem_hide_deferred(element);
        return KV_DYNA_CHANGED;
    }
    return KV_DYNA_UNCHANGED;
}

} // namespace

// There are no translate or transform entries: the record holds only values and bounds, nothing
// that depends on the element's position.
constexpr kv_dyna_column kv_dyna_visible_column =
    dyna_column_build(KV_DYNA_VISIBLE, {
                                           .dynop_alloc = dyna6_alloc,
                                           .dynop_new = &dyna6_new,
                                           .dynop_get = &dyna6_get,
                                           .dynop_get_value = dyna6_get_value,
                                           .dynop_free = dyna6_free,
                                           .dynop_copy = dyna6_copy,
                                           .dynop_apply = &dyna6_apply,
                                           .dynop_read_bin = dyna6_read_bin,
                                           .dynop_write_bin = dyna6_write_bin,
                                           .dynop_read_asc = dyna6_read_asc,
                                           .dynop_write_asc = dyna6_write_asc,
                                       });

} // namespace kelvo
