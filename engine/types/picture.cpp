// KV_PICTURE: the contents of another drawing file placed by an affine placement. The drawing
// file holds the reference (directory and file name) and the placement; the contents are taken
// through the symbol cache whenever the picture is made or read, copied without names and kept
// in world coordinates. A picture without a file is a frame: a container whose list is handed in
// from outside and whose placement maps a source rectangle onto its destination corners.
//
// A sub-drawing that cannot be had when a drawing is read leaves the picture with its names and
// placement and no contents: the read goes on, and the reference is written back as it was.
#include "engine/core/error_report.h"
#include "engine/core/geo_measure.h"
#include "engine/core/klv_points.h"
#include "engine/core/symbol_cache.h"
#include "engine/types/container.h"
#include "engine/types/file_ref.h"
#include "engine/types/symbol_attr.h"
#include "engine/types/type_columns.h"
#include "engine/types/type_io.h"
#include "platform/base/binary_file.h"
#include "platform/base/text_file.h"

#include <cmath>
#include <cstring>
#include <new>

namespace kelvo {

namespace {

constexpr double PICTURE_FIT_THRESHOLD = 5.0;
constexpr double FRAME_MIN_EXTENT = 0.0001;
constexpr int PICTURE_SET_REFUSED = 203;

struct picture_prim : kv_pooled {
    kv_matrix placement = KV_MATRIX_IDENTITY;
    kv_file_ref ref;
    kv_array<kv_point> points;
    kv_list elements = nullptr;
};

picture_prim* prim(void* p) {
    return static_cast<picture_prim*>(p);
}
const picture_prim* prim(const void* p) {
    return static_cast<const picture_prim*>(p);
}

void picture_free(void* p) {
    if (p == nullptr)
        return;
    elem_list_free(prim(p)->elements);
    delete prim(p);
}

// The cache entry of the reference; null when it cannot be had.
const kv_element* sub_drawing(const kv_file_ref& ref) {
    kv_element* entry = nullptr;
    const int status = symbol_cache_load(ref.directory(), ref.file());
    if (status == 0 && symbol_cache_found_element(&entry) && entry->type == KV_SYMBOL)
        return entry;
    // A file the cache could not read was reported there; other refusals are reported here.
    if (status != KV_CACHE_NOT_FOUND)
        error_report(KV_ERR_UNRESOLVED, file_ref_join(ref), KV_DRAWING);
    return nullptr;
}

// The entry's contents without names and its points, into the record; false when memory runs
// out.
bool contents_take(picture_prim* p, const kv_element* entry) {
    kv_list contents = nullptr;
    elem_get_sublist(entry, &contents, 0, 0);
    kv_list copy = elem_list_copy(contents, 0);
    if (container_copy_failed(contents, copy))
        return false;
    std::uint16_t count = 0;
    elem_get(entry, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr);
    kv_array<kv_point> points;
    const auto n = static_cast<std::int16_t>(count);
    if (n > 0 && (!points.resize(n) || elem_get(entry, nullptr, nullptr, nullptr, &count, nullptr,
                                                points.data(), nullptr) == 0)) {
        elem_list_free(copy);
        return false;
    }
    elem_list_free(p->elements);
    p->elements = copy;
    p->points = std::move(points);
    return true;
}

void contents_place(picture_prim* p) {
    elem_list_transform(p->elements, p->placement);
    geo_points_transform(p->points.data(), p->points.count, p->placement);
}

// A frame from its four points: the destination corners of points 0 and 1 and the placement
// from the box of points 2 and 3 onto them (x and y scaled independently); false when that box
// is under 0.0001 wide or high, or memory runs out.
bool frame_build(picture_prim* p, const kv_point* points) {
    const kv_rect source = geo_points_bounds(points + 2, 2);
    if (source.xmax - source.xmin < FRAME_MIN_EXTENT ||
        source.ymax - source.ymin < FRAME_MIN_EXTENT)
        return false;
    kv_array<kv_point> corners;
    if (!corners.resize(4))
        return false;
    geo_box_corners(std::fmin(points[0].x, points[1].x), std::fmin(points[0].y, points[1].y),
                    std::fmax(points[0].x, points[1].x), std::fmax(points[0].y, points[1].y),
                    corners.data());
    p->points = std::move(corners);
    p->placement = container_fit(points[0], points[1], source, PICTURE_FIT_THRESHOLD, false);
    return true;
}

// first: the placement mode; second: the name length (positive for a file picture).
void picture_new(void** out, void* a, std::uint16_t first, std::uint16_t second,
                 const void* first_data, const void* second_data) {
    *out = nullptr;
    const auto* points = static_cast<const kv_point*>(first_data);
    const auto name_length = static_cast<std::int16_t>(second);
    auto* p = new (std::nothrow) picture_prim{};
    if (p == nullptr || points == nullptr) {
        delete p;
        return;
    }
    if (name_length <= 0) {
        if (first != 4 || !frame_build(p, points)) {
            delete p;
            return;
        }
        *out = p;
        return;
    }
    const kv_element* entry = nullptr;
    if (second_data == nullptr ||
        !file_ref_split(
            {static_cast<const char*>(second_data), static_cast<std::size_t>(name_length)},
            p->ref) ||
        p->ref.empty() || (entry = sub_drawing(p->ref)) == nullptr || !contents_take(p, entry) ||
        symattr_copy(a, entry->attr) == 0) {
        picture_free(p);
        return;
    }
    p->placement = container_place(first, points, p->points, p->elements, PICTURE_FIT_THRESHOLD);
    contents_place(p);
    *out = p;
}

void picture_get(const void* p, std::uint16_t* first, std::uint16_t* second, void* first_buffer,
                 void* second_buffer) {
    const picture_prim* x = prim(p);
    auto* out = static_cast<kv_point*>(first_buffer);
    std::uint16_t count = 0;
    if (x->ref.empty()) {
        if (out != nullptr && x->points.count == 4) {
            kv_matrix inverse;
            geo_matrix_invert(x->placement, inverse);
            out[0] = x->points.items[0];
            out[1] = x->points.items[2];
            out[2] = geo_point_transformed(out[0], inverse);
            out[3] = geo_point_transformed(out[1], inverse);
            count = 4;
        }
        if (second_buffer != nullptr)
            *static_cast<char*>(second_buffer) = '\0';
        if (second != nullptr)
            *second = 0;
    } else {
        count = static_cast<std::uint16_t>(x->points.count);
        if (out != nullptr && x->points.count > 0) {
            geo_points_copy(x->points.data(), x->points.count, out);
            kv_vector translation{};
            kv_vector scales{};
            kv_vector angles{};
            geo_matrix_decompose(x->placement, x->points.items[0], translation, scales, angles);
            out[x->points.count] = {translation.dx, translation.dy};
            out[x->points.count + 1] = {scales.dx, scales.dy};
            out[x->points.count + 2] = {angles.dx, angles.dy};
        }
        const std::string path = file_ref_join(x->ref);
        if (second_buffer != nullptr)
            std::memcpy(second_buffer, path.c_str(), path.size() + 1);
        if (second != nullptr)
            *second = static_cast<std::uint16_t>(path.size());
    }
    if (first != nullptr)
        *first = count;
}

// Only a frame given mode 4 and no name changes (new corners and placement; its list is kept and
// not moved). Anything else answers 203 and changes nothing.
int picture_set(void** p_address, std::uint16_t first, std::uint16_t second, const void* first_data,
                const void*) {
    picture_prim* p = prim(*p_address);
    const auto* points = static_cast<const kv_point*>(first_data);
    if (p == nullptr || points == nullptr || !p->ref.empty() ||
        static_cast<std::int16_t>(second) > 0 || first != 4)
        return PICTURE_SET_REFUSED;
    picture_prim rebuilt;
    if (!frame_build(&rebuilt, points))
        return PICTURE_SET_REFUSED;
    p->points = std::move(rebuilt.points);
    p->placement = rebuilt.placement;
    return 0;
}

int picture_copy(void* destination, const void* source) {
    picture_prim* d = prim(destination);
    const picture_prim* s = prim(source);
    if (!d->points.assign(s->points.data(), s->points.count))
        return 0;
    d->placement = s->placement;
    d->ref = s->ref;
    d->elements = elem_list_copy(s->elements, 1);
    return container_copy_failed(s->elements, d->elements) ? 0 : 1;
}

// Selector 5: the inverse placement, 6: the placement, into the matrix argument; others: the
// contents' measure.
double picture_measure(const void* p, std::int16_t selector, void* in_out, kv_point* out) {
    const picture_prim* x = prim(p);
    if (selector == 5 || selector == 6) {
        if (in_out != nullptr) {
            auto* m = static_cast<kv_matrix*>(in_out);
            if (selector == 5)
                geo_matrix_invert(x->placement, *m);
            else
                *m = x->placement;
        }
        return 0.0;
    }
    return elem_list_measure(x->elements, selector, in_out, out);
}

void picture_translate(void* p, double dx, double dy) {
    picture_prim* x = prim(p);
    kv_matrix move;
    geo_matrix_translation(move, dx, dy);
    geo_matrix_append(x->placement, move);
    elem_list_translate(x->elements, dx, dy);
    geo_points_translate(x->points.data(), x->points.count, dx, dy);
}

void picture_transform(void* p, const kv_matrix& m) {
    picture_prim* x = prim(p);
    geo_matrix_append(x->placement, m);
    elem_list_transform(x->elements, m);
    geo_points_transform(x->points.data(), x->points.count, m);
}

// ---- Payloads ----------------------------------------------------------------------------

// After a record with a reference was read: the contents as the file is now, placed.
int after_read(picture_prim* p) {
    if (p->ref.empty())
        return 1;
    const kv_element* entry = sub_drawing(p->ref);
    if (entry == nullptr) {
        p->points.resize(0);
        return 1;
    }
    if (!contents_take(p, entry))
        return 0;
    contents_place(p);
    return 1;
}

// The six placement values a, b, c, d, e, f in a row, as the payloads store them.
struct placement_row {
    double v[6];
};

placement_row placement_values(const picture_prim* p) {
    const kv_matrix& m = p->placement;
    return {{m.a, m.b, m.c, m.d, m.e, m.f}};
}

void placement_take(picture_prim* p, const placement_row& r) {
    p->placement = {r.v[0], r.v[1], r.v[2], r.v[3], r.v[4], r.v[5]};
}

int write_binary(const void* p, platform::BinaryFile& file, bool compact) {
    const picture_prim* x = prim(p);
    const auto count = static_cast<std::int16_t>(x->points.count);
    const placement_row row = placement_values(x);
    if (type_doubles_write(file, row.v, 6, compact) == 0 || !file.write_u8(x->ref.dir_length) ||
        !file.write_u8(x->ref.name_length) ||
        (!compact && (!file.write_i16(count) || type_padding_write(file, 2) == 0)) ||
        !file_ref_write_bin(file, x->ref))
        return 0;
    if (!x->ref.empty())
        return 1;
    return file.write_i16(count) &&
                   (compact ? geo_points_write_cmp(x->points.data(), count, file)
                            : geo_points_write_bin(x->points.data(), count, file)) != 0
               ? 1
               : 0;
}

int read_binary(void* p, platform::BinaryFile& file, bool compact) {
    picture_prim* x = prim(p);
    std::uint8_t dir_length = 0;
    std::uint8_t name_length = 0;
    std::int16_t count = 0;
    placement_row row{};
    if (type_doubles_read(file, row.v, 6, compact) == 0 || !file.read_u8(dir_length) ||
        !file.read_u8(name_length) ||
        (!compact && (!file.read_i16(count) || type_padding_skip(file, 2) == 0)) ||
        !file_ref_read_bin(file, dir_length, name_length, x->ref))
        return 0;
    placement_take(x, row);
    if (x->ref.empty()) {
        if (!file.read_i16(count) ||
            type_points_read_counted(file, count < 1 ? 0 : count, compact ? 8 : 16, x->points) == 0)
            return 0;
    }
    return after_read(x);
}

int picture_write_bin(const void* p, platform::BinaryFile& file) {
    return write_binary(p, file, false);
}
int picture_read_bin(void* p, platform::BinaryFile& file, int) {
    return read_binary(p, file, false);
}
int picture_write_cmp(const void* p, platform::BinaryFile& file) {
    return write_binary(p, file, true);
}
int picture_read_cmp(void* p, platform::BinaryFile& file, int) {
    return read_binary(p, file, true);
}

int picture_write_asc(const void* p, platform::TextFile& file) {
    const picture_prim* x = prim(p);
    // The six values as three pairs: "gp a b", "   c d", "   e f".
    const placement_row row = placement_values(x);
    const kv_point pairs[3] = {{row.v[0], row.v[1]}, {row.v[2], row.v[3]}, {row.v[4], row.v[5]}};
    if (geo_points_write_asc(pairs, 3, file, 1) == 0 ||
        !file_ref_write_asc(file, "  ", x->ref.directory()) ||
        !file_ref_write_asc(file, "  ", x->ref.file()))
        return 0;
    if (!x->ref.empty())
        return 1;
    return file.printf("   %d\n", x->points.count) >= 0 &&
                   geo_points_write_asc(x->points.data(), x->points.count, file, 0) != 0
               ? 1
               : 0;
}

int picture_read_asc(void* p, platform::TextFile& file, int) {
    picture_prim* x = prim(p);
    x->ref = kv_file_ref{};
    placement_row row{};
    if (!type_record_open(file, "gp") || !type_read_doubles(file, row.v, 6) ||
        !file_ref_read_asc(file, x->ref.dir, x->ref.dir_length) ||
        !file_ref_read_asc(file, x->ref.name, x->ref.name_length))
        return 0;
    placement_take(x, row);
    if (x->ref.empty()) {
        std::int32_t count = 0;
        if (!type_read_i32(file, count) ||
            type_points_read_asc_counted(file, count < 1 ? 0 : count, x->points) == 0)
            return 0;
    }
    return after_read(x);
}

} // namespace

constexpr kv_attr_column kv_picture_attr_column = attr_column_build(KV_PICTURE, kv_symattr_entries);

constexpr kv_prim_column kv_picture_prim_column =
    prim_column_build(KV_PICTURE, container_column_entries<picture_prim>({
                                      .prim_alloc = &type_part_alloc<picture_prim>,
                                      .prim_new = &picture_new,
                                      .prim_get = &picture_get,
                                      .prim_set = &picture_set,
                                      .prim_free = &picture_free,
                                      .prim_copy = &picture_copy,
                                      .prim_measure = &picture_measure,
                                      .prim_translate = &picture_translate,
                                      .prim_transform = &picture_transform,
                                      .prim_write_bin = &picture_write_bin,
                                      .prim_read_bin = &picture_read_bin,
                                      .prim_read_asc = &picture_read_asc,
                                      .prim_write_asc = &picture_write_asc,
                                      .prim_read_cmp = &picture_read_cmp,
                                      .prim_write_cmp = &picture_write_cmp,
                                  }));

} // namespace kelvo
