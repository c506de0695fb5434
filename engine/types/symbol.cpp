// KV_SYMBOL: a container owning a list of elements and reference points, drawn, measured, moved
// and transformed as one. Made without a name it is an empty container (a level, a symbol cache
// entry) whose elements arrive through prim_sublist_set; made with a name it copies the contents
// of that drawing file from the symbol cache and places them once, by one point or fitted into
// two. The drawing file holds the contents inline: the points, then the contained element
// records up to the byte 0xDF (binary and compact) or the tag "ee" (ASCII).
#include "engine/core/klv_element.h"
#include "engine/core/klv_points.h"
#include "engine/core/symbol_cache.h"
#include "engine/core/text_helpers.h"
#include "engine/types/container.h"
#include "engine/types/symbol_attr.h"
#include "engine/types/type_columns.h"
#include "engine/types/type_io.h"
#include "platform/base/binary_file.h"
#include "platform/base/text_file.h"

#include <new>

namespace kelvo {

namespace {

// Both binary writers end the element list with this byte and both readers look for it. The symbol
// record stores a point count but no element count, so with another value the end of lists already
// stored would not be found.
constexpr std::uint8_t SYMBOL_LIST_END = 0xDF;
constexpr double SYMBOL_FIT_THRESHOLD = 10.0;
// The limit holds for the directory part and the file part separately: a name of 300 characters
// passes when it splits into 200 and 100.
constexpr std::size_t NAME_PART_MAX = 255;

// The part owns its element list through a bare handle. Deleting the part does not free the
// elements, so a part that may hold some must go through symbol_free.
struct symbol_prim : kv_pooled {
    kv_array<kv_point> points;
    kv_list elements = nullptr;
};

symbol_prim* prim(void* p) {
    return static_cast<symbol_prim*>(p);
}
const symbol_prim* prim(const void* p) {
    return static_cast<const symbol_prim*>(p);
}

void symbol_free(void* p) {
    if (p == nullptr)
        return;
    // The list goes first, because its handle lives in the part that is deleted next.
    elem_list_free(prim(p)->elements);
    delete prim(p);
}

// The destination must be a part without elements: its list handle is overwritten, not freed.
// After a 0 the destination may already hold the points, so the caller still has to release it, as
// symbol_named does.
int symbol_copy(void* destination, const void* source) {
    symbol_prim* d = prim(destination);
    const symbol_prim* s = prim(source);
    if (!d->points.assign(s->points.data(), s->points.count))
        return 0;
    d->elements = elem_list_copy(s->elements, 1);
    // The check takes both lists, since an empty copy is a failure when the source had elements
    // and correct when it had none.
    return container_copy_failed(s->elements, d->elements) ? 0 : 1;
}

// A named symbol: the cache entry of the file, copied and placed.
symbol_prim* symbol_named(void* a, int mode, std::string_view name, const kv_point* points) {
    std::size_t dir_length = 0;
    std::size_t file_length = 0;
    path_split(name, dir_length, file_length);
    // One of the two name parts may be empty but not both, and placing needs points. All of this
    // is settled before the cache is asked to load a file.
    if ((dir_length == 0 && file_length == 0) || dir_length > NAME_PART_MAX ||
        file_length > NAME_PART_MAX || points == nullptr)
        return nullptr;
    kv_element* entry = nullptr;
    // The load has to come first and answer 0; the second call then hands out the element. An
    // entry of another type is refused because its prim would be read below as a symbol_prim.
    if (symbol_cache_load(name.substr(0, dir_length), name.substr(dir_length, file_length)) != 0 ||
        !symbol_cache_found_element(&entry) || entry->type != KV_SYMBOL)
        return nullptr;
    auto* p = new (std::nothrow) symbol_prim{};
    if (p == nullptr)
        return nullptr;
    // The new symbol gets its own elements and points, and the code and info text of the stored
    // symbol replace what `a` held. The cache entry is not changed, so it can be placed again with
    // other points.
    if (symbol_copy(p, entry->prim) == 0 || symattr_copy(a, entry->attr) == 0) {
        symbol_free(p);
        return nullptr;
    }
    // The matrix is worked out from the contents before either is moved, then applied to both,
    // which keeps the reference points in step with the elements.
    const kv_matrix m = container_place(mode, points, p->points, p->elements, SYMBOL_FIT_THRESHOLD);
    elem_list_transform(p->elements, m);
    geo_points_transform(p->points.data(), p->points.count, m);
    return p;
}

// first: the point count (a container) or the placement mode (a named symbol); second: the name
// length.
void symbol_new(void** out, void* a, std::uint16_t first, std::uint16_t second,
                const void* first_data, const void* second_data) {
    *out = nullptr;
    const auto* points = static_cast<const kv_point*>(first_data);
    // The name length picks the meaning of the other arguments: above 0 the points say where to
    // place the file's contents, otherwise they become the container's own points.
    if (second > 0) {
        if (second_data == nullptr)
            return;
        *out = symbol_named(a, static_cast<std::int16_t>(first),
                            {static_cast<const char*>(second_data), second}, points);
        return;
    }
    // The count arrives unsigned but is taken as signed: 0xFFFF becomes -1 and gives a container
    // without points.
    const auto count = static_cast<std::int16_t>(first);
    auto* p = new (std::nothrow) symbol_prim{};
    if (p == nullptr)
        return;
    // The element list is still empty here, so a plain delete releases everything.
    if (count > 0 && (points == nullptr || !p->points.assign(points, count))) {
        delete p;
        return;
    }
    *out = p;
}

void symbol_get(const void* p, std::uint16_t* first, std::uint16_t* second, void* first_buffer,
                void*) {
    const auto& pts = prim(p)->points;
    // The count is stored even without a buffer, so a caller can ask for the size first and fetch
    // the points in a second call.
    if (first != nullptr) {
        *first = static_cast<std::uint16_t>(pts.count);
        if (pts.count > 0 && first_buffer != nullptr)
            geo_points_copy(pts.data(), pts.count, static_cast<kv_point*>(first_buffer));
    }
    // The part keeps no name, so a symbol made from a file reads back like a container, with name
    // length 0.
    if (second != nullptr)
        *second = 0;
}

// Replaces the points (none for a count below 1); the elements are never touched.
int symbol_set(void** p_address, std::uint16_t first, std::uint16_t, const void* first_data,
               const void*) {
    // Missing data returns before the count is looked at, so removing the points takes a non-null
    // pointer together with a count below 1.
    if (first_data == nullptr || *p_address == nullptr)
        return 0;
    auto& pts = prim(*p_address)->points;
    const auto count = static_cast<std::int16_t>(first);
    if (count < 1)
        pts.resize(0);
    else if (count == pts.count)
        geo_points_copy(static_cast<const kv_point*>(first_data), count, pts.data());
    else
        pts.assign(static_cast<const kv_point*>(first_data), count);
    return 0;
}

double symbol_measure(const void* p, std::int16_t selector, void* in_out, kv_point* out) {
    // The elements alone are measured; the reference points do not enter the result.
    return elem_list_measure(prim(p)->elements, selector, in_out, out);
}

void symbol_translate(void* p, double dx, double dy) {
    // Elements and reference points move by the same offset, so their relative position stays.
    elem_list_translate(prim(p)->elements, dx, dy);
    geo_points_translate(prim(p)->points.data(), prim(p)->points.count, dx, dy);
}

void symbol_transform(void* p, const kv_matrix& m) {
    elem_list_transform(prim(p)->elements, m);
    geo_points_transform(prim(p)->points.data(), prim(p)->points.count, m);
}

// ---- Payloads ----------------------------------------------------------------------------

int points_write(platform::BinaryFile& file, const kv_array<kv_point>& pts, bool compact) {
    return compact ? geo_points_write_cmp(pts.data(), pts.count, file)
                   : geo_points_write_bin(pts.data(), pts.count, file);
}

int symbol_write_bin(const void* p, platform::BinaryFile& file) {
    const symbol_prim* s = prim(p);
    // Two padding bytes follow the 16-bit count, and the reader skips them. The chain stops at the
    // first failed write.
    return file.write_i16(static_cast<std::int16_t>(s->points.count)) &&
                   type_padding_write(file, 2) && points_write(file, s->points, false) &&
                   elem_list_write_bin(s->elements, file, SYMBOL_LIST_END)
               ? 1
               : 0;
}

int symbol_write_cmp(const void* p, platform::BinaryFile& file) {
    // Same order as the binary form, but without padding and with the points in their compact
    // form.
    const symbol_prim* s = prim(p);
    return file.write_i16(static_cast<std::int16_t>(s->points.count)) &&
                   points_write(file, s->points, true) &&
                   elem_list_write_cmp(s->elements, file, SYMBOL_LIST_END)
               ? 1
               : 0;
}

int symbol_read_binary(void* p, platform::BinaryFile& file, int version, bool compact) {
    symbol_prim* s = prim(p);
    std::int16_t count = 0;
    if (!file.read_i16(count) || (!compact && type_padding_skip(file, 2) == 0))
        return 0;
    // A negative stored count is read as 0. A point takes two 4-byte or two 8-byte numbers, so 3
    // points fill 24 bytes in compact form and 48 in binary form.
    if (type_points_read_counted(file, count < 0 ? 0 : count, compact ? 8 : 16, s->points) == 0)
        return 0;
    // The list is read straight into the part, which must therefore hold no elements yet.
    return compact ? elem_list_read_cmp(file, version, SYMBOL_LIST_END, &s->elements)
                   : elem_list_read_bin(file, version, SYMBOL_LIST_END, &s->elements);
}

int symbol_read_bin(void* p, platform::BinaryFile& file, int version) {
    return symbol_read_binary(p, file, version, false);
}

int symbol_read_cmp(void* p, platform::BinaryFile& file, int version) {
    return symbol_read_binary(p, file, version, true);
}

int symbol_write_asc(const void* p, platform::TextFile& file) {
    const symbol_prim* s = prim(p);
    return file.printf("gp %d\n", s->points.count) >= 0 &&
                   geo_points_write_asc(s->points.data(), s->points.count, file, 0) != 0 &&
                   elem_list_write_asc(s->elements, file) != 0
               ? 1
               : 0;
}

int symbol_read_asc(void* p, platform::TextFile& file, int version) {
    symbol_prim* s = prim(p);
    std::int32_t count = 0;
    // The reads follow the order symbol_write_asc uses: tag, count, points, then the elements. A
    // negative count is taken as 0 here too.
    if (!type_record_open(file, "gp") || !type_read_i32(file, count) ||
        type_points_read_asc_counted(file, count < 0 ? 0 : count, s->points) == 0)
        return 0;
    return elem_list_read_asc(file, version, &s->elements);
}

} // namespace

constexpr kv_attr_column kv_symbol_attr_column = attr_column_build(KV_SYMBOL, kv_symattr_entries);

// The readers fill a part made by prim_alloc, which starts without points and elements, while
// prim_new builds one from the caller's data.
constexpr kv_prim_column kv_symbol_prim_column =
    prim_column_build(KV_SYMBOL, container_column_entries<symbol_prim>({
                                     .prim_alloc = &type_part_alloc<symbol_prim>,
                                     .prim_new = &symbol_new,
                                     .prim_get = &symbol_get,
                                     .prim_set = &symbol_set,
                                     .prim_free = &symbol_free,
                                     .prim_copy = &symbol_copy,
                                     .prim_measure = &symbol_measure,
                                     .prim_translate = &symbol_translate,
                                     .prim_transform = &symbol_transform,
                                     .prim_write_bin = &symbol_write_bin,
                                     .prim_read_bin = &symbol_read_bin,
                                     .prim_read_asc = &symbol_read_asc,
                                     .prim_write_asc = &symbol_write_asc,
                                     .prim_read_cmp = &symbol_read_cmp,
                                     .prim_write_cmp = &symbol_write_cmp,
                                 }));

} // namespace kelvo
