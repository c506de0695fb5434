// KV_PIXIMAGE: a raster image read from a BMP or GIF file (1 or 8 bits per pixel), shown either
// unscaled and centred on one world point (one-point form) or mapped onto four world corners
// (four-point form), resampled nearest-neighbour for each projection and kept while the view only
// scrolls. The drawing file holds the image file's directory and name and the points; the pixels
// are read from the image file whenever the element is made or read.
//
// An image file that is missing when a drawing is read does not end the drawing: the element
// keeps its names and points without pixels (reported with the path), is not drawn, and is
// written back as it was read.
#include "engine/core/config_file.h"
#include "engine/core/device/view.h"
#include "engine/core/element_types.h"
#include "engine/core/error_report.h"
#include "engine/core/fillattr.h"
#include "engine/core/geo_intersect.h"
#include "engine/core/geo_measure.h"
#include "engine/core/klv_points.h"
#include "engine/core/text_helpers.h"
#include "engine/types/file_ref.h"
#include "engine/types/image_readers.h"
#include "engine/types/pixel_routines.h"
#include "engine/types/type_columns.h"
#include "engine/types/type_io.h"
#include "engine/types/type_paint.h"
#include "platform/base/binary_file.h"
#include "platform/base/numeric.h"
#include "platform/base/path_resolver.h"
#include "platform/base/text_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <new>

namespace kelvo {

namespace {

struct piximage_prim : kv_pooled {
    kv_file_ref ref;
    kv_array<kv_point> points; // 1, or 4 corners
    std::int32_t header_size = 0;
    std::uint16_t stored_word = 0; // the header-size word as read, written back without image
    kv_image image;                // empty when the image file was missing at reading
};

struct piximage_disp : kv_pooled {
    // Pen and fill as the filled types keep them.
    std::uint8_t mode = 1;
    std::uint8_t line_type = 1;
    std::uint8_t fill_index = 0;
    std::uint8_t fill_style = 0;
    std::int32_t line_width = 1;
    gdi::Color line_color = 0;
    gdi::Color fill_color = 0;
    // The bitmap painted: width, height and bit depth, its full colour table (2 or 256 entries,
    // those the image lacks black) and its rows; the one-point form paints the image's own rows.
    std::int32_t width = 0;
    std::int32_t height = 0;
    int bit_count = 8;
    std::uint8_t table[256 * 4] = {};
    std::unique_ptr<std::uint8_t[]> owned; // resampled rows
    std::size_t owned_size = 0;
    std::span<const std::uint8_t> pixels; // what is painted (none: only the frame)
    gdi::Point frame[5] = {};
    kv_device_point cached[4] = {}; // the corners the owned rows were resampled for
    bool cache_valid = false;
    bool cache_clipped = false; // the target box was cut to the client area
    std::int32_t left = 0;
    std::int32_t top = 0;
};

using shown = kv_filled_display<piximage_disp>;

piximage_prim* prim(void* p) {
    return static_cast<piximage_prim*>(p);
}
const piximage_prim* prim(const void* p) {
    return static_cast<const piximage_prim*>(p);
}
piximage_disp* disp(void* d) {
    return static_cast<piximage_disp*>(d);
}

bool four_point(const piximage_prim* p) {
    return p->points.count == 4;
}

// ---- Loading -----------------------------------------------------------------------------

// Only regular files count: a path from a drawing file never opens a device or a pipe.
bool opens(const std::string& path) {
    const auto resolved = platform::resolve_existing(path);
    std::error_code ec;
    return resolved && std::filesystem::is_regular_file(*resolved, ec) &&
           platform::BinaryFile::open(*resolved, platform::BinaryMode::read) != nullptr;
}

// The path the image is read from: as given, else its file name in KV_PIX_PTH; empty when
// neither opens.
std::string image_path(const kv_file_ref& ref) {
    try {
        std::string path = file_ref_join(ref);
        if (!path.empty() && opens(path))
            return path;
        const char* value = nullptr;
        int type = 0;
        int index = 0;
        if (log_id_get(KV_PIX_PTH, value, type, index) != 0 || value == nullptr || *value == '\0')
            return {};
        std::size_t dir_length = 0;
        std::size_t name_length = 0;
        path_split(path, dir_length, name_length);
        std::string other =
            path_join(value, std::string_view(path).substr(dir_length, name_length));
        return opens(other) ? other : std::string();
    } catch (const std::bad_alloc&) {
        return {};
    }
}

// Reads the image of the reference into the part: BMP, else GIF; 1 or 8 bits only.
bool image_load(piximage_prim* p) {
    const std::string path = image_path(p->ref);
    if (path.empty())
        return false;
    std::int32_t header_size = 0;
    kv_image image = bmp_read(path, &header_size);
    if (!image)
        image = gif_read(path, &header_size);
    kv_bitmap_info info;
    if (!image || !image_info_get(image.span(), info) ||
        (info.bit_count != 1 && info.bit_count != 8))
        return false;
    p->image = std::move(image);
    p->header_size = header_size;
    p->stored_word = static_cast<std::uint16_t>(header_size);
    return true;
}

kv_bitmap_info image_info(const piximage_prim* p) {
    kv_bitmap_info info;
    if (!p->image || !image_info_get(p->image.span(), info))
        info = kv_bitmap_info{};
    return info;
}

// ---- Rows --------------------------------------------------------------------------------

void piximage_free(void* p) {
    delete prim(p);
}

void piximage_new(void** out, void*, std::uint16_t form, std::uint16_t, const void* first_data,
                  const void* second_data) {
    *out = nullptr;
    const auto* points = static_cast<const kv_point*>(first_data);
    auto* p = new (std::nothrow) piximage_prim{};
    const char* path = static_cast<const char*>(second_data);
    bool made = p != nullptr && path != nullptr && points != nullptr &&
                file_ref_split(path, p->ref) && !p->ref.empty() && (form == 1 || form == 2);
    if (made && form == 1) {
        made = p->points.assign(points, 1);
    } else if (made) {
        made = p->points.resize(4);
        if (made)
            geo_box_corners(std::fmin(points[0].x, points[1].x),
                            std::fmin(points[0].y, points[1].y),
                            std::fmax(points[0].x, points[1].x),
                            std::fmax(points[0].y, points[1].y), p->points.data());
    }
    if (!made || !image_load(p)) {
        delete p;
        error_report(KV_ERR_UNRESOLVED, "new pixbild", KV_PIXIMAGE);
        return;
    }
    *out = p;
}

void piximage_get(const void* p, std::uint16_t* first, std::uint16_t* second, void* first_buffer,
                  void* second_buffer) {
    const piximage_prim* x = prim(p);
    if (first != nullptr)
        *first = static_cast<std::uint16_t>(x->points.count);
    if (first_buffer != nullptr)
        geo_points_copy(x->points.data(), x->points.count, static_cast<kv_point*>(first_buffer));
    const std::string path = file_ref_join(x->ref);
    if (second_buffer != nullptr) {
        std::memcpy(second_buffer, path.c_str(), path.size() + 1);
    }
    if (second != nullptr)
        *second = static_cast<std::uint16_t>(path.size());
}

int piximage_set(void**, std::uint16_t, std::uint16_t, const void*, const void*) {
    return 999;
}

int piximage_copy(void* destination, const void* source) {
    piximage_prim* d = prim(destination);
    const piximage_prim* s = prim(source);
    if (!d->points.assign(s->points.data(), s->points.count))
        return 0;
    d->ref = s->ref;
    d->header_size = s->header_size;
    d->stored_word = s->stored_word;
    if (s->image) {
        d->image.bytes.reset(new (std::nothrow) std::uint8_t[s->image.size]);
        if (d->image.bytes == nullptr)
            return 0;
        std::memcpy(d->image.bytes.get(), s->image.bytes.get(), s->image.size);
        d->image.size = s->image.size;
    }
    return 1;
}

// The world corners of the one-point image's device box in the view; false without view or
// image.
bool one_point_corners(const piximage_prim* p, kv_view* view, kv_point out[4]) {
    const kv_bitmap_info info = image_info(p);
    if (view == nullptr || info.width < 1 || p->points.count < 1)
        return false;
    int left = 0;
    int top = 0;
    kv_device_point corners[5];
    dev_image_box_at(view, p->points.items[0], info.width, info.height, left, top, corners);
    return dev_device_rect_to_world(view, platform::trunc_sat<std::int16_t>(left),
                                    platform::trunc_sat<std::int16_t>(top),
                                    platform::trunc_sat<std::int16_t>(info.width),
                                    platform::trunc_sat<std::int16_t>(info.height), out) != 0;
}

// The outline: the four corners, or the one-point image's box in the view.
bool outline(const piximage_prim* p, kv_view* view, kv_point out[4]) {
    if (four_point(p)) {
        geo_points_copy(p->points.data(), 4, out);
        return true;
    }
    return one_point_corners(p, view, out);
}

int piximage_bounds(const void* p, const void*, kv_view* view, kv_rect* out) {
    kv_point corners[4];
    if (!outline(prim(p), view, corners)) {
        *out = KV_RECT_EMPTY;
        return 0;
    }
    *out = geo_points_bounds(corners, 4);
    return 1;
}

kv_point piximage_nearest_point(const void* p, const kv_point& query) {
    const piximage_prim* x = prim(p);
    if (x->points.count < 1)
        return {KV_FAR, KV_FAR};
    if (!four_point(x))
        return x->points.items[0];
    return geo_polygon_nearest_point(query, 4, x->points.data());
}

double piximage_distance(const void* p, const void*, kv_view* view, const kv_point& query, int) {
    kv_point corners[4];
    return outline(prim(p), view, corners) ? geo_polygon_distance(query, 4, corners) : KV_FAR;
}

double piximage_measure(const void* p, std::int16_t selector, void* in_out, kv_point* out) {
    const piximage_prim* x = prim(p);
    if (!four_point(x))
        return 0.0;
    return geo_polygon_measure(4, x->points.data(), selector, in_out, out);
}

int piximage_contains(const void* p, const void*, kv_view* view, const kv_point& query) {
    kv_point corners[4];
    return outline(prim(p), view, corners) ? geo_polygon_contains(query, corners, 4) : 0;
}

void piximage_translate(void* p, double dx, double dy) {
    geo_points_translate(prim(p)->points.data(), prim(p)->points.count, dx, dy);
}

void piximage_transform(void* p, const kv_matrix& m) {
    geo_points_transform(prim(p)->points.data(), prim(p)->points.count, m);
}

kv_list piximage_points(void* p, kv_list head) {
    kv_array<kv_point>& pts = prim(p)->points;
    for (std::int32_t i = 0; i < pts.count; ++i)
        head = list_push(head, reinterpret_cast<std::uintptr_t>(&pts.items[i]));
    return head;
}

// ---- Payloads ----------------------------------------------------------------------------

// Loads the image after a record was read; a missing image keeps the element without pixels.
int after_read(piximage_prim* p) {
    if (!image_load(p))
        error_report(KV_ERR_UNRESOLVED, file_ref_join(p->ref), KV_PIXIMAGE);
    return 1;
}

int piximage_write_bin(const void* p, platform::BinaryFile& file) {
    const piximage_prim* x = prim(p);
    const std::uint16_t word =
        x->image ? static_cast<std::uint16_t>(x->header_size) : x->stored_word;
    return file.write_u8(x->ref.dir_length) && file.write_u8(x->ref.name_length) &&
                   file.write_i16(static_cast<std::int16_t>(x->points.count)) &&
                   file.write_u16(word) && file_ref_write_bin(file, x->ref) &&
                   geo_points_write_bin(x->points.data(), x->points.count, file) != 0
               ? 1
               : 0;
}

int piximage_read_bin(void* p, platform::BinaryFile& file, int) {
    piximage_prim* x = prim(p);
    std::uint8_t dir_length = 0;
    std::uint8_t name_length = 0;
    std::int16_t count = 0;
    if (!file.read_u8(dir_length) || !file.read_u8(name_length) || !file.read_i16(count) ||
        (count != 1 && count != 4) || !file.read_u16(x->stored_word) ||
        !file_ref_read_bin(file, dir_length, name_length, x->ref) ||
        type_points_read_counted(file, count, 16, x->points) == 0)
        return 0;
    return after_read(x);
}

int piximage_write_asc(const void* p, platform::TextFile& file) {
    const piximage_prim* x = prim(p);
    return file_ref_write_asc(file, "gp", x->ref.directory()) &&
                   file_ref_write_asc(file, "  ", x->ref.file()) &&
                   file.printf("   %d\n", x->points.count) >= 0 &&
                   geo_points_write_asc(x->points.data(), x->points.count, file, 0) != 0
               ? 1
               : 0;
}

int piximage_read_asc(void* p, platform::TextFile& file, int) {
    piximage_prim* x = prim(p);
    std::int32_t count = 0;
    x->ref = kv_file_ref{};
    if (!type_record_open(file, "gp") || !file_ref_read_asc(file, x->ref.dir, x->ref.dir_length) ||
        !file_ref_read_asc(file, x->ref.name, x->ref.name_length) || !type_read_i32(file, count) ||
        (count != 1 && count != 4) || type_points_read_asc_counted(file, count, x->points) == 0)
        return 0;
    return after_read(x);
}

// ---- Display -----------------------------------------------------------------------------

void piximage_drawable_new(void** out, const void*) {
    type_part_alloc<piximage_disp>(out);
}

void piximage_drawable_free(void* d) {
    delete disp(d);
}

// The image's colour table into the display part: 2 or 256 entries, the missing ones black.
void table_take(piximage_disp* d, const piximage_prim* p, const kv_bitmap_info& info) {
    std::memset(d->table, 0, sizeof d->table);
    const std::int64_t room = (p->header_size - std::int64_t{KV_BMP_INFO_SIZE}) / 4;
    const std::int64_t entries = std::min<std::int64_t>(room, info.bit_count == 1 ? 2 : 256);
    if (entries > 0)
        std::memcpy(d->table, p->image.bytes.get() + KV_BMP_INFO_SIZE,
                    static_cast<std::size_t>(entries) * 4);
    d->bit_count = info.bit_count;
}

std::span<const std::uint8_t> table_of(const piximage_disp* d) {
    return {d->table, static_cast<std::size_t>(d->bit_count == 1 ? 2 * 4 : 256 * 4)};
}

int update_one_point(piximage_disp* d, const piximage_prim* p, const kv_bitmap_info& info,
                     kv_view* view) {
    int left = 0;
    int top = 0;
    kv_device_point corners[5];
    dev_image_box_at(view, p->points.items[0], info.width, info.height, left, top, corners);
    d->left = left;
    d->top = top;
    d->width = info.width;
    d->height = info.height;
    const gdi::Point f[5] = {{left, top + info.height},
                             {left + info.width, top + info.height},
                             {left + info.width, top},
                             {left, top},
                             {left, top + info.height}};
    std::copy(std::begin(f), std::end(f), d->frame);
    d->owned.reset();
    d->owned_size = 0;
    d->cache_valid = false;
    d->pixels = p->image.span().subspan(static_cast<std::size_t>(p->header_size));
    return 1;
}

// Whether the corners differ from the cached ones by one common move (each corner within one
// pixel of it).
bool only_moved(const piximage_disp* d, const kv_device_point c[4]) {
    if (!d->cache_valid)
        return false;
    const std::int64_t dx = std::int64_t{c[0].x} - d->cached[0].x;
    const std::int64_t dy = std::int64_t{c[0].y} - d->cached[0].y;
    for (int k = 1; k < 4; ++k) {
        if (std::llabs(std::int64_t{c[k].x} - d->cached[k].x - dx) > 1 ||
            std::llabs(std::int64_t{c[k].y} - d->cached[k].y - dy) > 1)
            return false;
    }
    return true;
}

bool same_corners(const piximage_disp* d, const kv_device_point c[4]) {
    for (int k = 0; k < 4; ++k) {
        if (c[k].x != d->cached[k].x || c[k].y != d->cached[k].y)
            return false;
    }
    return d->cache_valid;
}

int update_four_points(piximage_disp* d, const piximage_prim* p, const kv_bitmap_info& info,
                       kv_view* view) {
    kv_device_point c[4];
    dev_world_to_device(view, p->points.data(), 4, c);
    for (int k = 0; k < 4; ++k)
        d->frame[k] = {c[k].x, c[k].y};
    d->frame[4] = d->frame[0];
    const double w1 = std::max(info.width - 1, 1);
    const double h1 = std::max(info.height - 1, 1);
    const double mapping[4] = {
        (c[1].x - static_cast<double>(c[0].x)) / w1, (c[3].x - static_cast<double>(c[0].x)) / h1,
        (c[0].y - static_cast<double>(c[1].y)) / w1, (c[0].y - static_cast<double>(c[3].y)) / h1};
    double inverse[4];
    if (pix_matrix_invert(mapping, inverse) == 0) {
        // Degenerate corners: nothing to resample, only the frame.
        d->owned.reset();
        d->owned_size = 0;
        d->pixels = {};
        d->cache_valid = false;
        return 1;
    }
    // Keep the bitmap while the projection only moves; after a clip, only for the same corners.
    const bool keep =
        d->pixels.data() != nullptr && (d->cache_clipped ? same_corners(d, c) : only_moved(d, c));
    std::int32_t w = 0;
    std::int32_t h = 0;
    std::int32_t min_x = 0;
    std::int32_t min_y = 0;
    pix_target_box(mapping, info.width, info.height, &w, &h, &min_x, &min_y);
    if (keep && !d->cache_clipped) {
        // The size of the cached bitmap when the projection only moved.
        w = d->width;
        h = d->height;
    }
    // Only the part of the box inside the client area is made.
    int client_w = 0;
    int client_h = 0;
    dev_client_size_get(view, client_w, client_h);
    const std::int64_t box_left = std::int64_t{c[0].x} + min_x;
    // Source row k above the first corner lies at device y = corner.y - k, so the box's top row,
    // k = min y + h - 1, lies on the frame drawn through the corners.
    const std::int64_t box_top = std::int64_t{c[0].y} - min_y - h + 1;
    const std::int64_t cut_left = std::max<std::int64_t>(box_left, 0);
    const std::int64_t cut_top = std::max<std::int64_t>(box_top, 0);
    const std::int64_t cut_right = std::min<std::int64_t>(box_left + w, client_w);
    const std::int64_t cut_bottom = std::min<std::int64_t>(box_top + h, client_h);
    if (cut_right <= cut_left || cut_bottom <= cut_top) {
        d->owned.reset();
        d->owned_size = 0;
        d->pixels = {};
        d->cache_valid = false;
        return 1;
    }
    const bool clipped = cut_left != box_left || cut_top != box_top || cut_right != box_left + w ||
                         cut_bottom != box_top + h;
    if (keep && !clipped && !d->cache_clipped) {
        // Moved only: the cached bitmap at the moved position.
        d->left = static_cast<std::int32_t>(box_left);
        d->top = static_cast<std::int32_t>(box_top);
        return 1;
    }
    if (keep && d->cache_clipped)
        return 1;
    // The target, cut to the client area: columns from min x + (cut_left - box_left), rows
    // counted from the bottom from min y + (box bottom - cut bottom).
    const auto tw = static_cast<std::int32_t>(cut_right - cut_left);
    const auto th = static_cast<std::int32_t>(cut_bottom - cut_top);
    const auto tx = static_cast<std::int32_t>(min_x + (cut_left - box_left));
    const auto ty = static_cast<std::int32_t>(min_y + (box_top + h - cut_bottom));
    const std::span<const std::uint8_t> source =
        p->image.span().subspan(static_cast<std::size_t>(p->header_size));
    const gdi::Color background = dev_background_color_get(view);
    table_take(d, p, info);
    std::unique_ptr<std::uint8_t[]> target;
    std::size_t target_size = 0;
    if (info.bit_count == 8) {
        const std::int64_t row = pix_aligned_row(tw, 4);
        target_size = static_cast<std::size_t>(row * th);
        target.reset(new (std::nothrow) std::uint8_t[target_size]);
        if (target == nullptr)
            return 0;
        const int fill = pix_palette_nearest(256, table_of(d), background);
        d->table[fill * 4 + 0] = static_cast<std::uint8_t>(gdi::color_blue(background));
        d->table[fill * 4 + 1] = static_cast<std::uint8_t>(gdi::color_green(background));
        d->table[fill * 4 + 2] = static_cast<std::uint8_t>(gdi::color_red(background));
        pix_resample(mapping, source, info.width, info.height, {target.get(), target_size}, tw, th,
                     tx, ty, static_cast<std::uint8_t>(fill), 4);
    } else {
        const std::int64_t source_w = pix_aligned_row(info.width, 32);
        const std::int64_t target_w = pix_aligned_row(tw, 32);
        const auto unpacked_size = static_cast<std::size_t>(source_w * info.height);
        const auto resampled_size = static_cast<std::size_t>(target_w * th);
        std::unique_ptr<std::uint8_t[]> unpacked(new (std::nothrow) std::uint8_t[unpacked_size]);
        std::unique_ptr<std::uint8_t[]> resampled(new (std::nothrow) std::uint8_t[resampled_size]);
        target_size = static_cast<std::size_t>(image_row_size(tw, 1) * th);
        target.reset(new (std::nothrow) std::uint8_t[target_size]);
        if (unpacked == nullptr || resampled == nullptr || target == nullptr)
            return 0;
        const auto fill =
            static_cast<std::uint8_t>(pix_palette_nearest(2, table_of(d), background));
        pix_unpack_1bit(source, {unpacked.get(), unpacked_size},
                        static_cast<std::int32_t>(source_w), info.height);
        pix_resample(mapping, {unpacked.get(), unpacked_size}, info.width, info.height,
                     {resampled.get(), resampled_size}, tw, th, tx, ty, fill, 32);
        // Source rows were unpacked W rounded up to 32 wide: resample reads them with that
        // alignment. The packed target rows are whole 32-bit words.
        pix_pack_1bit({resampled.get(), resampled_size}, {target.get(), target_size},
                      static_cast<std::int32_t>(target_w), th);
    }
    d->owned = std::move(target);
    d->owned_size = target_size;
    d->pixels = {d->owned.get(), d->owned_size};
    d->width = tw;
    d->height = th;
    d->left = static_cast<std::int32_t>(cut_left);
    d->top = static_cast<std::int32_t>(cut_top);
    std::copy(c, c + 4, d->cached);
    d->cache_valid = true;
    d->cache_clipped = clipped;
    return 1;
}

int piximage_drawable_update(void* d, const void* p, const void* a, kv_view* view) {
    const piximage_prim* x = prim(p);
    piximage_disp* dd = disp(d);
    const kv_bitmap_info info = image_info(x);
    kv_rect box;
    kv_rect bounds;
    if (info.width < 1 || view == nullptr || !type_view_box(view, box) ||
        piximage_bounds(p, a, view, &bounds) == 0 || geo_box_relation(box, bounds) == 0)
        return 0;
    const int made = four_point(x) ? update_four_points(dd, x, info, view)
                                   : (table_take(dd, x, info), update_one_point(dd, x, info, view));
    if (made == 0)
        return 0;
    shown::refresh(dd, a, view);
    return -2;
}

void frame_figure(gdi::Dc* dc, const void* d) {
    gdi::polyline(dc, {static_cast<const piximage_disp*>(d)->frame, 5});
}

void piximage_draw(void* d, kv_view* view) {
    piximage_disp* dd = disp(d);
    wnd::Window* window = nullptr;
    gdi::Dc* dc = dev_dc_get(view, window);
    if (dc == nullptr)
        return;
    if ((dd->mode & KV_HL_BACKGROUND) != 0) {
        gdi::Brush* brush = gdi::brush_create_solid(dd->fill_color);
        gdi::fill_rect(dc, {dd->left, dd->top, dd->left + dd->width + 1, dd->top + dd->height + 1},
                       brush);
        gdi::object_delete(brush);
        return;
    }
    if (!dd->pixels.empty()) {
        const gdi::DibInfo info{dd->width, dd->height, dd->bit_count, table_of(dd)};
        gdi::stretch_dib(dc, dd->left, dd->top, dd->width, dd->height, 0, 0, dd->width, dd->height,
                         info, dd->pixels);
    }
    if (dd->line_type != 0)
        type_paint_stroked(view, dd->line_color, dd->line_width, dd->line_type, &frame_figure, d);
}

} // namespace

constexpr kv_prim_column kv_piximage_prim_column =
    prim_column_build(KV_PIXIMAGE, {
                                       .prim_alloc = &type_part_alloc<piximage_prim>,
                                       .prim_new = &piximage_new,
                                       .prim_get = &piximage_get,
                                       .prim_set = &piximage_set,
                                       .prim_free = &piximage_free,
                                       .prim_copy = &piximage_copy,
                                       .prim_bounds = &piximage_bounds,
                                       .prim_nearest_point = &piximage_nearest_point,
                                       .prim_distance = &piximage_distance,
                                       .prim_measure = &piximage_measure,
                                       .prim_contains = &piximage_contains,
                                       .prim_translate = &piximage_translate,
                                       .prim_transform = &piximage_transform,
                                       .prim_points = &piximage_points,
                                       .prim_write_bin = &piximage_write_bin,
                                       .prim_read_bin = &piximage_read_bin,
                                       .prim_read_asc = &piximage_read_asc,
                                       .prim_write_asc = &piximage_write_asc,
                                       .prim_drawable_new = &piximage_drawable_new,
                                       .prim_drawable_free = &piximage_drawable_free,
                                       .prim_drawable_update = &piximage_drawable_update,
                                       .prim_drawable_style = &shown::style,
                                       .prim_draw = &piximage_draw,
                                   });

} // namespace kelvo
