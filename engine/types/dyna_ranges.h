// The rows the kinds by value range (blink, colour, visibility) share: a record of a head and an
// array of ranges, each range holding at least min and max. The head holds the 8-bit range count,
// the reserved word and the current value. A kind describes itself by a traits class K:
//   Head, Range               the head and range records
//   HEAD_SIZE, RANGE_SIZE     their binary image sizes
//   head_image(io, head)      the head's image fields; range_image(io, range) likewise
//   head_lines(io, head)      the head's ASCII line; range_lines(io, range) one range's line
//   stored(head)              the head as written (the blink kind clears its phase)
//   settle(record)            brings a record read from a file into range (rates)
// The count field of the head stays equal to the number of ranges.
#pragma once

#include "engine/types/dyna_kit.h"

namespace kelvo {

template <class Head, class Range>
struct dyna_ranged : kv_pooled {
    Head head{};
    kv_array<Range> ranges;
};

// The first range the value hits; null when none.
template <class Range>
const Range* dyna_first_hit(const kv_array<Range>& ranges, double v) {
    for (std::int32_t k = 0; k < ranges.count; ++k) {
        if (dyna_hit(v, ranges.items[k].min, ranges.items[k].max))
            return &ranges.items[k];
    }
    return nullptr;
}

// Checks the parameters of a new ranged record: a count of 0..255, an array when it is positive,
// `per_range` finite points for each range. Answers whether they are good.
inline bool dyna_ranges_acceptable(std::int32_t count, const kv_point* parameters, int per_range) {
    if (count < 0 || count > 255 || (count > 0 && parameters == nullptr))
        return false;
    return dyna_finite(parameters, count * per_range);
}

// The traits of a head holding only the count (offset 0), the reserved word (4) and the value
// (8), written as "count reserved value" on its ASCII line (the colour and visibility kinds).
template <class Head>
struct dyna_plain_head_traits {
    static constexpr std::size_t HEAD_SIZE = 24;

    template <class Io, class H>
    static void head_image(Io& io, H& h) {
        io.u8(0, h.count);
        io.i32(4, h.reserved);
        io.f64(8, h.value);
    }
    template <class Io, class H>
    static void head_lines(Io& io, H& h) {
        io.i(h.reserved).i(h.count).d(h.value);
    }
    static Head stored(const Head& h) { return h; }
    template <class R>
    static void settle(R&) {}
};

template <class K>
struct dyna_ranged_rows {
    using record = dyna_ranged<typename K::Head, typename K::Range>;

    static void alloc(void** slot) { dyna_record_alloc<record>(slot); }
    static void free(void** slot) { dyna_record_free<record>(slot); }

    static void get_value(const void* r, double* value) {
        *value = static_cast<const record*>(r)->head.value;
    }

    static int copy(void* destination, const void* source) {
        auto* d = static_cast<record*>(destination);
        const auto* s = static_cast<const record*>(source);
        if (dyna_items_copy(d->ranges, s->ranges) == 0)
            return 0;
        d->head = s->head;
        return 1;
    }

    static int write_bin(const void* r, platform::BinaryFile& file) {
        const auto* rec = static_cast<const record*>(r);
        const typename K::Head head = K::stored(rec->head);
        return dyna_image_write<K::HEAD_SIZE>(
                   file, head, [](auto& io, auto& h) { K::head_image(io, h); }) != 0 &&
                       dyna_items_write<K::RANGE_SIZE>(
                           file, rec->ranges, [](auto& io, auto& g) { K::range_image(io, g); }) != 0
                   ? 1
                   : 0;
    }

    static int read_bin(void* r, platform::BinaryFile& file) {
        auto* rec = static_cast<record*>(r);
        typename K::Head head{};
        kv_array<typename K::Range> ranges;
        if (dyna_image_read<K::HEAD_SIZE>(file, head,
                                          [](auto& io, auto& h) { K::head_image(io, h); }) == 0 ||
            dyna_items_read<K::RANGE_SIZE>(file, head.count, ranges,
                                           [](auto& io, auto& g) { K::range_image(io, g); }) == 0)
            return 0;
        rec->head = head;
        rec->ranges = std::move(ranges);
        K::settle(*rec);
        return 1;
    }

    static int write_asc(const void* r, platform::TextFile& file) {
        const auto* rec = static_cast<const record*>(r);
        dyna_lines_out out;
        const typename K::Head head = K::stored(rec->head);
        K::head_lines(out, head);
        out.end();
        dyna_items_lines(out, rec->ranges, [](auto& io, auto& g) { K::range_lines(io, g); });
        return out.write(file);
    }

    static int read_asc(void* r, platform::TextFile& file) {
        auto* rec = static_cast<record*>(r);
        typename K::Head head{};
        dyna_lines_in in(file);
        K::head_lines(in, head);
        kv_array<typename K::Range> ranges;
        if (!in.ok() || dyna_items_lines_read(file, head.count, ranges, [](auto& io, auto& g) {
                            K::range_lines(io, g);
                        }) == 0)
            return 0;
        rec->head = head;
        rec->ranges = std::move(ranges);
        K::settle(*rec);
        return 1;
    }
};

} // namespace kelvo
