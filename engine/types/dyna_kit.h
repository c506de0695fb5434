// What the dynamics kind modules share: value ranges and the step below which a value counts as
// unchanged, the records' lifetime in the block pool, and the codecs of the stored forms.
//
// How a kind module is built (dyna_rotate.cpp, dyna_blink.cpp, ...): one source per kind whose
// rows have internal linkage and are named dyna<k>_<row>; it defines its column under the name
// dyna_columns.h declares. Its record derives from kv_pooled; owned arrays are kv_array members.
// Its payloads are described once per form by a function template over the codec: the binary
// image (field offsets; fillers and pointer fields are zero when written and skipped when read)
// and the ASCII lines (fields in order, one call of end() per line). The same description
// writes (dyna_image_out, dyna_lines_out) and reads (dyna_image_in, dyna_lines_in), so the two
// cannot drift. The readers refuse numbers that are not finite and fail on a short read.
#pragma once

#include "engine/core/geometry.h"
#include "engine/core/part_pool.h"
#include "engine/types/type_io.h"
#include "platform/base/binary_file.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

namespace platform {
class TextFile;
} // namespace platform

namespace kelvo {

// Value changes smaller than this are no change.
inline constexpr double KV_DYNA_STEP = 0.001;

// Whether the value lies in the range: min <= v < max.
constexpr bool dyna_hit(double v, double min, double max) {
    return min <= v && v < max;
}

// The upper bound a new record stores: 100 becomes 100.001, so that the value 100 lies inside a
// range ending at 100.
constexpr double dyna_upper_bound(double max) {
    return max == 100.0 ? 100.001 : max;
}

// Whether a value differs from the old one by KV_DYNA_STEP or more.
inline bool dyna_changed(double old_value, double value) {
    return std::fabs(old_value - value) >= KV_DYNA_STEP;
}

inline bool dyna_finite(double v) {
    return std::isfinite(v);
}
inline bool dyna_finite(kv_point p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}
inline bool dyna_finite(kv_vector v) {
    return std::isfinite(v.dx) && std::isfinite(v.dy);
}
// Whether all n points are finite (n <= 0: true).
bool dyna_finite(const kv_point* points, int n);

// A finite parameter truncated toward zero and kept in 8 bits (-1 gives 255).
std::uint8_t dyna_low8(double x);

// A record's place in the container's slot, from the block pool.
template <class R>
void dyna_record_alloc(void** slot) {
    *slot = new (std::nothrow) R{};
}
template <class R>
void dyna_record_free(void** slot) {
    delete static_cast<R*>(*slot);
    *slot = nullptr;
}
// Puts a finished record into the slot (the creating rows build on the stack first).
template <class R>
void dyna_record_place(void** slot, R&& record) {
    R* r = new (std::nothrow) R{};
    if (r != nullptr)
        *r = std::move(record);
    *slot = r;
}

// ---- Binary images ---------------------------------------------------------------------------

// The record image being written: fields stored little-endian at their offsets, every other
// byte zero.
template <std::size_t N>
class dyna_image_out {
public:
    void u8(std::size_t at, std::uint8_t v) { platform::le_store(bytes_ + at, v); }
    void i32(std::size_t at, std::int32_t v) { platform::le_store(bytes_ + at, v); }
    void f64(std::size_t at, double v) { platform::le_store(bytes_ + at, v); }
    void point(std::size_t at, kv_point p) {
        f64(at, p.x);
        f64(at + 8, p.y);
    }
    void vector(std::size_t at, kv_vector v) {
        f64(at, v.dx);
        f64(at + 8, v.dy);
    }
    bool write(platform::BinaryFile& file) const { return file.write_bytes(bytes_, N); }

private:
    unsigned char bytes_[N] = {};
};

// The record image being read: the whole image first, then the fields from their offsets.
template <std::size_t N>
class dyna_image_in {
public:
    bool read(platform::BinaryFile& file) { return file.read_bytes(bytes_, N); }
    void u8(std::size_t at, std::uint8_t& v) { v = bytes_[at]; }
    void i32(std::size_t at, std::int32_t& v) { v = platform::le_load<std::int32_t>(bytes_ + at); }
    void f64(std::size_t at, double& v) {
        v = platform::le_load<double>(bytes_ + at);
        ok_ = ok_ && dyna_finite(v);
    }
    void point(std::size_t at, kv_point& p) {
        f64(at, p.x);
        f64(at + 8, p.y);
    }
    void vector(std::size_t at, kv_vector& v) {
        f64(at, v.dx);
        f64(at + 8, v.dy);
    }
    // False when a number was not finite.
    bool ok() const { return ok_; }

private:
    unsigned char bytes_[N] = {};
    bool ok_ = true;
};

// Writes the record through its image description; 1 or 0.
template <std::size_t N, class R, class Fields>
int dyna_image_write(platform::BinaryFile& file, const R& record, Fields fields) {
    dyna_image_out<N> image;
    fields(image, record);
    return image.write(file) ? 1 : 0;
}

// Reads the record through its image description; 1, or 0 on a short read or a refused field
// (the record is then unchanged).
template <std::size_t N, class R, class Fields>
int dyna_image_read(platform::BinaryFile& file, R& record, Fields fields) {
    dyna_image_in<N> image;
    if (!image.read(file))
        return 0;
    R fresh{};
    fields(image, fresh);
    if (!image.ok())
        return 0;
    record = std::move(fresh);
    return 1;
}

// ---- ASCII lines -----------------------------------------------------------------------------

// The payload lines being written: "   %d" or "   %1.16e" for the first field of a line, " "
// before each further one, a line end after each end().
class dyna_lines_out {
public:
    dyna_lines_out& i(std::int64_t v);
    dyna_lines_out& d(double v);
    dyna_lines_out& point(kv_point p) { return d(p.x).d(p.y); }
    dyna_lines_out& vector(kv_vector v) { return d(v.dx).d(v.dy); }
    void end();
    // 1, or 0 on a write failure.
    int write(platform::TextFile& file) const;

private:
    void gap();
    std::string text_;
    bool line_open_ = false;
};

// The payload lines being read: each field after white space, integers as "%d" reads them,
// doubles as "%lf" and refused when not finite. Line ends count as white space.
class dyna_lines_in {
public:
    explicit dyna_lines_in(platform::TextFile& file) : file_(file) {}
    dyna_lines_in& i(std::int32_t& v);
    // An 8-bit field: the low 8 bits of the integer read.
    dyna_lines_in& i(std::uint8_t& v);
    dyna_lines_in& d(double& v);
    dyna_lines_in& point(kv_point& p) { return d(p.x).d(p.y); }
    dyna_lines_in& vector(kv_vector& v) { return d(v.dx).d(v.dy); }
    void end() {}
    bool ok() const { return ok_; }

private:
    platform::TextFile& file_;
    bool ok_ = true;
};

// Writes the record through its line description; 1 or 0.
template <class R, class Lines>
int dyna_lines_write(platform::TextFile& file, const R& record, Lines lines) {
    dyna_lines_out out;
    lines(out, record);
    return out.write(file);
}

// ---- Arrays after the image --------------------------------------------------------------------

// Writes the items, each through its image description of N bytes.
template <std::size_t N, class T, class Fields>
int dyna_items_write(platform::BinaryFile& file, const kv_array<T>& items, Fields fields) {
    for (std::int32_t k = 0; k < items.count; ++k) {
        if (dyna_image_write<N>(file, items.items[k], fields) == 0)
            return 0;
    }
    return 1;
}

// Reads `count` items of N bytes each into `out`, after checking that the file still holds
// them; 1, or 0 (out unchanged).
template <std::size_t N, class T, class Fields>
int dyna_items_read(platform::BinaryFile& file, std::int32_t count, kv_array<T>& out,
                    Fields fields) {
    if (count < 0 || !type_count_fits(file, count, N))
        return 0;
    kv_array<T> fresh;
    if (!fresh.resize(count))
        return 0;
    for (std::int32_t k = 0; k < count; ++k) {
        if (dyna_image_read<N>(file, fresh.items[k], fields) == 0)
            return 0;
    }
    out = std::move(fresh);
    return 1;
}

// The ASCII form of the same: one line per item.
template <class T, class Lines>
void dyna_items_lines(dyna_lines_out& out, const kv_array<T>& items, Lines lines) {
    for (std::int32_t k = 0; k < items.count; ++k) {
        lines(out, items.items[k]);
        out.end();
    }
}
template <class T, class Lines>
int dyna_items_lines_read(platform::TextFile& file, std::int32_t count, kv_array<T>& out,
                          Lines lines) {
    kv_array<T> fresh;
    if (count < 0 || !fresh.resize(count))
        return 0;
    dyna_lines_in in(file);
    for (std::int32_t k = 0; k < count && in.ok(); ++k)
        lines(in, fresh.items[k]);
    if (!in.ok())
        return 0;
    out = std::move(fresh);
    return 1;
}

// Copies a point array; 1, or 0 when memory is short (destination unchanged).
template <class T>
int dyna_items_copy(kv_array<T>& destination, const kv_array<T>& source) {
    return destination.assign(source.data(), source.count) ? 1 : 0;
}

// ---- Flat records ------------------------------------------------------------------------------

// The rows of a kind whose record is one flat image without arrays. The traits class K gives
//   Record                 the record (derived from kv_pooled, copyable)
//   SIZE                   its binary image size
//   image(io, record)      the image fields
//   lines(io, record)      the ASCII lines
template <class K>
struct dyna_flat_rows {
    using record = typename K::Record;

    static void alloc(void** slot) { dyna_record_alloc<record>(slot); }
    static void free(void** slot) { dyna_record_free<record>(slot); }
    static int copy(void* destination, const void* source) {
        *static_cast<record*>(destination) = *static_cast<const record*>(source);
        return 1;
    }
    static int write_bin(const void* r, platform::BinaryFile& file) {
        return dyna_image_write<K::SIZE>(file, *static_cast<const record*>(r),
                                         [](auto& io, auto& x) { K::image(io, x); });
    }
    static int read_bin(void* r, platform::BinaryFile& file) {
        return dyna_image_read<K::SIZE>(file, *static_cast<record*>(r),
                                        [](auto& io, auto& x) { K::image(io, x); });
    }
    static int write_asc(const void* r, platform::TextFile& file) {
        return dyna_lines_write(file, *static_cast<const record*>(r),
                                [](auto& io, auto& x) { K::lines(io, x); });
    }
    static int read_asc(void* r, platform::TextFile& file) {
        record fresh{};
        dyna_lines_in in(file);
        K::lines(in, fresh);
        if (!in.ok())
            return 0;
        *static_cast<record*>(r) = fresh;
        return 1;
    }
};

} // namespace kelvo
