// Dynamics kind KV_DYNA_APPEND: the value goes to a growing element. A KV_DIAGRAM appends it as a
// new point (the caller runs elem_draw_append); any other element is only redrawn.
#include "engine/core/element.h"
#include "engine/types/dyna_columns.h"
#include "engine/types/dyna_kit.h"

namespace kelvo {

namespace {

// Answers a new value with a result code that depends on the element's type, and keeps next to no
// state of its own. The record exists so that this kind can be allocated, copied and stored
// through the same flat-record rows as others; applying a value neither reads nor changes it.
struct append_record : kv_pooled {
    std::int32_t reserved = 0;
    double value = 0.0; // stays 0: the value is not stored
};

struct append_traits {
    using Record = append_record;
    // A 4-byte integer at 0 and a double at 8; the four bytes between them are padding that
    // belongs to the stored layout.
    static constexpr std::size_t SIZE = 16;

    template <class Io, class R>
    static void image(Io& io, R& r) {
        io.i32(0, r.reserved);
        io.f64(8, r.value);
    }
    template <class Io, class R>
    static void lines(Io& io, R& r) {
        io.i(r.reserved).d(r.value).end();
    }
};

using rows = dyna_flat_rows<append_traits>;

constexpr auto dyna7_alloc = &rows::alloc;
constexpr auto dyna7_free = &rows::free;
constexpr auto dyna7_copy = &rows::copy;
constexpr auto dyna7_read_bin = &rows::read_bin;
constexpr auto dyna7_write_bin = &rows::write_bin;
constexpr auto dyna7_read_asc = &rows::read_asc;
constexpr auto dyna7_write_asc = &rows::write_asc;

// No parameters; the count is ignored.
void dyna7_new(void** slot, std::int32_t, const kv_point*) {
    dyna_record_alloc<append_record>(slot);
}

// Reports one parameter and success whatever the capacity, and leaves the point array untouched,
// so there is nothing in it to read afterwards.
int dyna7_get(const void*, std::int32_t, std::int32_t* count, kv_point*) {
    *count = 1;
    return 1;
}

void dyna7_get_value(const void* record, double* value) {
    *value = static_cast<const append_record*>(record)->value;
}

// The value is not looked at, so even a non-finite one gives the same answer; what the caller does
// next hangs on the code returned.
int dyna7_apply(void*, const double*, std::int32_t, kv_element* element, std::int32_t) {
    return elem_get_type(element) == KV_DIAGRAM ? KV_DYNA_GREW : KV_DYNA_CHANGED;
}

} // namespace

// No translate or transform row is named, as the record holds no coordinates.
constexpr kv_dyna_column kv_dyna_append_column =
    dyna_column_build(KV_DYNA_APPEND, {
                                          .dynop_alloc = dyna7_alloc,
                                          .dynop_new = &dyna7_new,
                                          .dynop_get = &dyna7_get,
                                          .dynop_get_value = &dyna7_get_value,
                                          .dynop_free = dyna7_free,
                                          .dynop_copy = dyna7_copy,
                                          .dynop_apply = &dyna7_apply,
                                          .dynop_read_bin = dyna7_read_bin,
                                          .dynop_write_bin = dyna7_write_bin,
                                          .dynop_read_asc = dyna7_read_asc,
                                          .dynop_write_asc = dyna7_write_asc,
                                      });

} // namespace kelvo
