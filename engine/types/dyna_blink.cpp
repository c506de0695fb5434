// Dynamics kind KV_DYNA_BLINK: the element blinks at the rate of the range its value lies in.
//
// The state byte holds the rate in ticks in bits 0-6 (0: not blinking) and bit 7 in the off
// phase; the phase counter counts the ticks left in the phase. A new rate starts in step with
// the drawing's tick, so all elements of one rate blink together.
#include "engine/types/dyna_columns.h"
#include "engine/types/dyna_ranges.h"

#include <algorithm>
#include <cmath>

namespace kelvo {

namespace {

// Picks a blink rate from the range a value falls in and counts ticks to switch the element
// between its on and off phases. dyna3_apply sets rate, phase and counter when the rate changes;
// dyna3_blink_step, called once per tick, counts down and reports the moment of a switch. Both
// share the head's state byte and counter, so the rate must stay within 7 bits to keep clear of
// the phase bit. The rest builds the record from points, hands them back and stores it.
constexpr std::uint8_t OFF_PHASE = 0x80;
constexpr std::uint8_t RATE_BITS = 0x7F;

struct blink_head {
    std::uint8_t count = 0;
    std::int32_t reserved = 0;
    std::uint8_t state = 0;
    std::uint8_t counter = 0;
    double value = 0.0;
};

struct blink_range {
    std::uint8_t rate = 1;
    double min = 0.0;
    double max = 0.0;
};

// Rates keep 7 bits: 1..127.
std::uint8_t rate_clamped(double rate) {
    return static_cast<std::uint8_t>(std::clamp(rate, 1.0, 127.0));
}

// The rate of a parameter: the absolute value truncated and kept in 8 bits, then 1..127.
std::uint8_t rate_of(double x) {
    // Traced: -3.7 gives 3, 200 gives 127 after the clamp, 300 wraps to 44, and 256 wraps to 0,
    // which the clamp lifts to 1.
    const double t = std::fmod(std::trunc(std::fabs(x)), 256.0);
    return rate_clamped(t);
}

struct blink_traits {
    using Head = blink_head;
    using Range = blink_range;
    static constexpr std::size_t HEAD_SIZE = 32;
    static constexpr std::size_t RANGE_SIZE = 24;

    template <class Io, class H>
    static void head_image(Io& io, H& h) {
        io.u8(0, h.count);
        io.i32(4, h.reserved);
        io.u8(8, h.state);
        io.u8(9, h.counter);
        io.f64(16, h.value);
    }
    template <class Io, class G>
    static void range_image(Io& io, G& g) {
        io.u8(0, g.rate);
        io.f64(8, g.min);
        io.f64(16, g.max);
    }
    template <class Io, class H>
    static void head_lines(Io& io, H& h) {
        // The text form puts reserved before count, the reverse of the binary image; reordering
        // either would misread stored records.
        io.i(h.reserved).i(h.count).i(h.state).i(h.counter).d(h.value);
    }
    template <class Io, class G>
    static void range_lines(Io& io, G& g) {
        io.i(g.rate).d(g.min).d(g.max);
    }
    // Stored without the phase: loaded elements start on, and blink in step with each other.
    static blink_head stored(const blink_head& h) {
        // The cleared counter makes the first dyna3_blink_step load a full phase without
        // switching, and the rate bits that stay keep dyna3_apply from restarting the same rate.
        blink_head s = h;
        s.state = static_cast<std::uint8_t>(h.state & RATE_BITS);
        s.counter = 0;
        return s;
    }
    static void settle(dyna_ranged<blink_head, blink_range>& r) {
        // Brings rates back into 1..127. A rate of 0 would make the remainders in dyna3_apply
        // divide by zero, and one above 127 would spill into the phase bit.
        for (std::int32_t k = 0; k < r.ranges.count; ++k)
            r.ranges.items[k].rate = rate_clamped(r.ranges.items[k].rate);
    }
};

using rows = dyna_ranged_rows<blink_traits>;
using blink_record = rows::record;

constexpr auto dyna3_alloc = &rows::alloc;
constexpr auto dyna3_free = &rows::free;
constexpr auto dyna3_copy = &rows::copy;
constexpr auto dyna3_get_value = &rows::get_value;
constexpr auto dyna3_read_bin = &rows::read_bin;
constexpr auto dyna3_write_bin = &rows::write_bin;
constexpr auto dyna3_read_asc = &rows::read_asc;
constexpr auto dyna3_write_asc = &rows::write_asc;

void dyna3_new(void** slot, std::int32_t count, const kv_point* parameters) {
    *slot = nullptr;
    if (!dyna_ranges_acceptable(count, parameters, 2))
        return;
    blink_record r;
    if (!r.ranges.resize(count))
        return;
    for (std::int32_t k = 0; k < count; ++k) {
        blink_range& g = r.ranges.items[k];
        // Two points describe a range: (min, max), then the rate in x. So (0, 50), (5, 0) blinks
        // at 5 ticks between 0 and 50.
        g.min = parameters[2 * k].x;
        g.max = dyna_upper_bound(parameters[2 * k].y);
        g.rate = rate_of(parameters[2 * k + 1].x);
    }
    r.head.count = static_cast<std::uint8_t>(count);
    dyna_record_place(slot, std::move(r));
}

int dyna3_get(const void* record, std::int32_t capacity, std::int32_t* count,
              kv_point* parameters) {
    const auto* r = static_cast<const blink_record*>(record);
    *count = r->ranges.count;
    // The count is in ranges but the capacity in points: 3 ranges need room for 6. The count is
    // set even when 0 is returned.
    if (capacity < 2 * r->ranges.count)
        return 0;
    for (std::int32_t k = 0; k < r->ranges.count; ++k) {
        const blink_range& g = r->ranges.items[k];
        parameters[2 * k] = {g.min, g.max};
        parameters[2 * k + 1].x = g.rate;
    }
    return 1;
}

int dyna3_apply(void* record, const double* value, std::int32_t, kv_element*, std::int32_t tick) {
    auto* r = static_cast<blink_record*>(record);
    const double v = *value;
    if (!dyna_finite(v))
        return KV_DYNA_UNCHANGED;
    const int old_rate = r->head.state & RATE_BITS;
    const blink_range* hit = dyna_first_hit(r->ranges, v);
    if (hit == nullptr) {
        r->head.state = 0;
        r->head.counter = 0;
    } else if (hit->rate != old_rate) {
        // Unsigned, so that a negative tick still gives remainders from 0 to rate - 1.
        const std::uint32_t t = static_cast<std::uint32_t>(tick);
        const std::uint32_t rate = hit->rate;
        // Rate 5 at tick 13: 13 % 5 is 3, so the counter is 3, and 13 % 10 is 3, below 5, so the
        // phase is on. The third step from here switches it. On a multiple of the rate the counter
        // is rate + 1, at most 128, which still fits the byte.
        r->head.counter = static_cast<std::uint8_t>(rate - t % rate + 1);
        r->head.state = static_cast<std::uint8_t>(rate | (t % (2 * rate) >= rate ? OFF_PHASE : 0));
    }
    r->head.value = v;
    const bool blinking = (r->head.state & RATE_BITS) != 0;
    // An element that stops blinking may be hidden in its off phase, so this one case asks for a
    // redraw; other changes show through the blink steps.
    return old_rate != 0 && !blinking ? KV_DYNA_CHANGED : KV_DYNA_UNCHANGED;
}

} // namespace

int dyna3_blink_step(void* record) {
    auto* r = static_cast<blink_record*>(record);
    const std::uint8_t rate = r->head.state & RATE_BITS;
    // Either not blinking, where the rate is 0 and the counter stays 0, or freshly loaded, where a
    // whole phase starts now.
    if (r->head.counter == 0) {
        r->head.counter = rate;
        return 0;
    }
    // Switching at 1 and reloading the rate makes a phase last exactly rate steps.
    if (r->head.counter == 1) {
        r->head.state ^= OFF_PHASE;
        r->head.counter = rate;
        return (r->head.state & OFF_PHASE) != 0 ? 1 : 2;
    }
    --r->head.counter;
    return 0;
}

constexpr kv_dyna_column kv_dyna_blink_column =
    dyna_column_build(KV_DYNA_BLINK, {
                                         .dynop_alloc = dyna3_alloc,
                                         .dynop_new = &dyna3_new,
                                         .dynop_get = &dyna3_get,
                                         .dynop_get_value = dyna3_get_value,
                                         .dynop_free = dyna3_free,
                                         .dynop_copy = dyna3_copy,
                                         .dynop_apply = &dyna3_apply,
                                         .dynop_read_bin = dyna3_read_bin,
                                         .dynop_write_bin = dyna3_write_bin,
                                         .dynop_read_asc = dyna3_read_asc,
                                         .dynop_write_asc = dyna3_write_asc,
                                     });

} // namespace kelvo
