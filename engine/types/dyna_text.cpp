// Dynamics kind KV_DYNA_TEXT: the value, mapped from percent onto a number range, becomes the
// text of a KV_TEXT element in a chosen number format.
#include "engine/core/element.h"
#include "engine/types/dyna_columns.h"
#include "engine/types/dyna_kit.h"
#include "engine/types/elem_text.h"
#include "platform/base/c_format.h"

namespace kelvo {

namespace {

// The longest text the kind writes.
constexpr std::size_t TEXT_ROOM = 255;

struct text_record : kv_pooled {
    std::uint8_t width = 0;
    std::uint8_t decimals = 0;
    std::uint8_t exponent = 0; // nonzero: exponent notation, else fixed-point
    std::int32_t reserved = 0;
    double low = 0.0;  // the number shown at 0 %
    double high = 0.0; // the number shown at 100 %
    double value = 0.0;
};

struct text_traits {
    using Record = text_record;
    static constexpr std::size_t SIZE = 32;

    template <class Io, class R>
    static void image(Io& io, R& r) {
        io.u8(0, r.width);
        io.u8(1, r.decimals);
        io.u8(2, r.exponent);
        io.i32(4, r.reserved);
        io.f64(8, r.low);
        io.f64(16, r.high);
        io.f64(24, r.value);
    }
    template <class Io, class R>
    static void lines(Io& io, R& r) {
        io.i(r.reserved).i(r.width).i(r.decimals).i(r.exponent).d(r.value).end();
        io.d(r.low).d(r.high).end();
    }
};

using rows = dyna_flat_rows<text_traits>;

constexpr auto dyna5_alloc = &rows::alloc;
constexpr auto dyna5_free = &rows::free;
constexpr auto dyna5_copy = &rows::copy;
constexpr auto dyna5_read_bin = &rows::read_bin;
constexpr auto dyna5_write_bin = &rows::write_bin;
constexpr auto dyna5_read_asc = &rows::read_asc;
constexpr auto dyna5_write_asc = &rows::write_asc;

// p0 the numbers at 0 % and 100 %; p1 the field width and decimals; p2.x the exponent flag. The
// count is ignored.
void dyna5_new(void** slot, std::int32_t, const kv_point* parameters) {
    *slot = nullptr;
    if (parameters == nullptr || !dyna_finite(parameters, 3))
        return;
    text_record r;
    r.low = parameters[0].x;
    r.high = parameters[0].y;
    r.width = dyna_low8(parameters[1].x);
    r.decimals = dyna_low8(parameters[1].y);
    r.exponent = dyna_low8(parameters[2].x);
    dyna_record_place(slot, std::move(r));
}

int dyna5_get(const void* record, std::int32_t capacity, std::int32_t* count,
              kv_point* parameters) {
    const auto* r = static_cast<const text_record*>(record);
    *count = 1;
    if (capacity < 3)
        return 0;
    parameters[0] = {r->low, r->high};
    parameters[1] = {static_cast<double>(r->width), static_cast<double>(r->decimals)};
    parameters[2].x = r->exponent;
    return 1;
}

void dyna5_get_value(const void* record, double* value) {
    *value = static_cast<const text_record*>(record)->value;
}

// The number formatted with the record's width, decimals and notation ("%8.2f" for width 8, two
// decimals, fixed-point), cut to TEXT_ROOM characters.
void format_number(const text_record& r, double number, char (&text)[TEXT_ROOM + 1]) {
    if (r.exponent != 0)
        platform::format_to_buffer(text, sizeof text, "%*.*e", r.width, r.decimals, number);
    else
        platform::format_to_buffer(text, sizeof text, "%*.*f", r.width, r.decimals, number);
}

// Answers 1 for every element; only a text element takes the text.
int dyna5_apply(void* record, const double* value, std::int32_t, kv_element* element,
                std::int32_t) {
    auto* r = static_cast<text_record*>(record);
    const double v = *value;
    if (!dyna_finite(v) || !dyna_changed(r->value, v))
        return KV_DYNA_UNCHANGED;
    char text[TEXT_ROOM + 1];
    format_number(*r, r->low + (r->high - r->low) * v * 0.01, text);
    elem_set_text(element, text);
    r->value = v;
    return KV_DYNA_CHANGED;
}

} // namespace

constexpr kv_dyna_column kv_dyna_text_column =
    dyna_column_build(KV_DYNA_TEXT, {
                                        .dynop_alloc = dyna5_alloc,
                                        .dynop_new = &dyna5_new,
                                        .dynop_get = &dyna5_get,
                                        .dynop_get_value = &dyna5_get_value,
                                        .dynop_free = dyna5_free,
                                        .dynop_copy = dyna5_copy,
                                        .dynop_apply = &dyna5_apply,
                                        .dynop_read_bin = dyna5_read_bin,
                                        .dynop_write_bin = dyna5_write_bin,
                                        .dynop_read_asc = dyna5_read_asc,
                                        .dynop_write_asc = dyna5_write_asc,
                                    });

} // namespace kelvo
