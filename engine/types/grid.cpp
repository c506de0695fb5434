// KV_GRID: a regular grid of dots or lines over the parallelogram spanned by an origin and two
// axis points, with a step along each axis. The drawing shows its construction grid as an
// element of this type; the element stores only the frame and the steps and projects every
// node (dots) or line it describes.
//
// Stored forms:
//   ASCII:    "gp <style>", then four lines "   x y": origin, x-axis point, y-axis point and
//             (step x, step y)
//   binary:   style byte, 7 bytes of padding, the eight values as doubles (72 bytes)
//   compact:  style byte, the eight values as floats (33 bytes); a frame that its floats no
//             longer carry (a step narrowed to 0, axis points merged with the origin) is not
//             written in this form
//
// Sizes: the node counts follow |step|, so a negative stored step is kept and written back but
// draws like its positive value. A grid of more than KV_GRID_AXIS_MAX columns or rows, or a dot
// grid of more than KV_GRID_DOTS_MAX nodes, is not computable: the update answers 0 and nothing
// is allocated for it.
#include "engine/core/device/device_tools.h"
#include "engine/core/element_types.h"
#include "engine/core/geo_intersect.h"
#include "engine/core/klv_numbers.h"
#include "engine/core/klv_points.h"
#include "engine/core/lineattr.h"
#include "engine/types/type_columns.h"
#include "engine/types/type_io.h"
#include "engine/types/type_paint.h"
#include "platform/base/binary_file.h"
#include "platform/base/numeric.h"
#include "platform/base/text_file.h"
#include "platform/gdi/gdi.h"

#include <cmath>
#include <cstring>

namespace kelvo {

namespace {

namespace gdi = platform::gdi;

constexpr std::uint8_t GRID_DOTS = 1;
constexpr std::uint8_t GRID_LINES = 2;
constexpr std::int64_t KV_GRID_AXIS_MAX = 65535;
constexpr std::int64_t KV_GRID_DOTS_MAX = 4194304;

// The primitive part. frame[3] holds the steps (x = step x, y = step y), so the four pairs are
// stored and handed over as prim_new takes them.
struct kv_grid_prim : kv_pooled {
    std::uint8_t style;
    kv_point frame[4]; // origin, x-axis point, y-axis point, (step x, step y)
};

struct kv_device_segment {
    kv_device_point from;
    kv_device_point to;
};

struct kv_grid_disp : kv_pooled {
    std::uint8_t mode = 1;
    std::uint8_t style = 0; // the style the arrays were made for
    std::uint8_t line_type = 0;
    std::int32_t width = 0; // resolved, not used: lines are one pixel wide
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    gdi::Color color = 0;
    kv_array<kv_device_point> dots;           // rows x columns, row after row
    kv_array<kv_device_segment> row_lines;    // one per row
    kv_array<kv_device_segment> column_lines; // one per column
    bool dots_fresh = false;                  // the dot array is new: project every node
};

kv_grid_prim* part(void* p) {
    return static_cast<kv_grid_prim*>(p);
}
const kv_grid_prim* part(const void* p) {
    return static_cast<const kv_grid_prim*>(p);
}
kv_grid_disp* disp(void* d) {
    return static_cast<kv_grid_disp*>(d);
}
using shown = kv_stroked_display<kv_grid_disp>;

const kv_point& origin(const kv_grid_prim& g) {
    return g.frame[0];
}
double step_x(const kv_grid_prim& g) {
    return std::fabs(g.frame[3].x);
}
double step_y(const kv_grid_prim& g) {
    return std::fabs(g.frame[3].y);
}

// The checks of a new frame: finite values, both axis points away from the origin, the two
// axes not in the same direction, no step of 0.
bool grid_frame_ok(const kv_point* frame) {
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(frame[i].x) || !std::isfinite(frame[i].y))
            return false;
    }
    const kv_point& o = frame[0];
    if (geo_point_near(frame[1], o, 0.01) != 0 || geo_point_near(frame[2], o, 0.01) != 0)
        return false;
    if (geo_double_near(geo_point_direction(o, frame[1]), geo_point_direction(o, frame[2]), 0.01) !=
        0)
        return false;
    return frame[3].x != 0.0 && frame[3].y != 0.0;
}

// Node counts along an axis of the given length: trunc(length / step + bias) (+ extra), or -1
// when the count is beyond KV_GRID_AXIS_MAX.
std::int64_t grid_axis_count(double length, double step, double bias, std::int64_t extra) {
    const double n = length / step + bias;
    if (!(n < static_cast<double>(KV_GRID_AXIS_MAX + 1)))
        return -1;
    const std::int64_t count = platform::trunc_sat<std::int64_t>(n) + extra;
    return count > KV_GRID_AXIS_MAX ? -1 : count;
}

// Whether a grid of these counts is beyond what is projected.
bool grid_too_large(std::int64_t columns, std::int64_t rows, std::uint8_t style) {
    return columns < 0 || rows < 0 || (style == GRID_DOTS && columns * rows > KV_GRID_DOTS_MAX);
}

// Makes the arrays for the counts and the style; false when the grid is too large or memory is
// short (the display part then holds no arrays and no counts).
bool grid_arrays_make(kv_grid_disp& d, std::int64_t columns, std::int64_t rows,
                      std::uint8_t style) {
    d.dots = {};
    d.row_lines = {};
    d.column_lines = {};
    d.columns = 0;
    d.rows = 0;
    d.style = style;
    d.dots_fresh = false;
    if (columns < 0 || rows < 0)
        return false;
    if (columns >= 1 && rows >= 1) {
        if (style == GRID_DOTS) {
            if (columns * rows > KV_GRID_DOTS_MAX)
                return false;
            if (!d.dots.resize(static_cast<std::int32_t>(columns * rows)))
                return false;
            std::memset(d.dots.data(), 0, sizeof(kv_device_point) * d.dots.count);
            d.dots_fresh = true;
        } else if (style == GRID_LINES) {
            if (!d.row_lines.resize(static_cast<std::int32_t>(rows)) ||
                !d.column_lines.resize(static_cast<std::int32_t>(columns))) {
                d.row_lines = {};
                return false;
            }
        }
    }
    d.columns = static_cast<std::int32_t>(columns);
    d.rows = static_cast<std::int32_t>(rows);
    return true;
}

// ---- Primitive rows ----------------------------------------------------------------------------

void grid_prim_alloc(void** out) {
    type_part_alloc<kv_grid_prim>(out);
}

// Second parameter: the style (low 8 bits); first data: origin, x-axis point, y-axis point and
// (step x, step y).
void grid_prim_new(void** out, void*, std::uint16_t, std::uint16_t style, const void* data,
                   const void*) {
    *out = nullptr;
    const auto* frame = static_cast<const kv_point*>(data);
    if (frame == nullptr || !grid_frame_ok(frame))
        return;
    auto* g = new (std::nothrow) kv_grid_prim{};
    if (g == nullptr)
        return;
    g->style = static_cast<std::uint8_t>(style);
    geo_points_copy(frame, 4, g->frame);
    *out = g;
}

void grid_prim_get(const void* p, std::uint16_t* first, std::uint16_t* second, void* buffer,
                   void*) {
    const kv_grid_prim* g = part(p);
    if (first != nullptr)
        *first = 4;
    if (second != nullptr)
        *second = g->style;
    if (buffer != nullptr)
        geo_points_copy(g->frame, 4, static_cast<kv_point*>(buffer));
}

// A null first data changes the style alone; a frame that fails the checks changes nothing.
int grid_prim_set(void** p_address, std::uint16_t, std::uint16_t style, const void* data,
                  const void*) {
    kv_grid_prim* g = part(*p_address);
    const auto* frame = static_cast<const kv_point*>(data);
    if (frame != nullptr) {
        if (!grid_frame_ok(frame))
            return 0;
        geo_points_copy(frame, 4, g->frame);
    }
    g->style = static_cast<std::uint8_t>(style);
    return 0;
}

void grid_prim_free(void* p) {
    delete part(p);
}

int grid_prim_copy(void* destination, const void* source) {
    *part(destination) = *part(source);
    return 1;
}

// The box of the four corners of the parallelogram.
kv_rect grid_box(const kv_grid_prim& g) {
    const kv_point fourth = {g.frame[1].x + g.frame[2].x - g.frame[0].x,
                             g.frame[1].y + g.frame[2].y - g.frame[0].y};
    const kv_point corners[4] = {g.frame[0], g.frame[1], g.frame[2], fourth};
    return geo_points_bounds(corners, 4);
}

int grid_prim_bounds(const void* p, const void*, kv_view*, kv_rect* out) {
    *out = grid_box(*part(p));
    return 1;
}

// The node found by rounding each world coordinate to the nearest step from the origin (halves
// away from zero); the axis directions and the extent are not considered.
kv_point grid_prim_nearest_point(const void* p, const kv_point& query) {
    const kv_grid_prim* g = part(p);
    const kv_point& o = origin(*g);
    const double sx = g->frame[3].x;
    const double sy = g->frame[3].y;
    return {o.x + std::round((query.x - o.x) / sx) * sx,
            o.y + std::round((query.y - o.y) / sy) * sy};
}

double grid_prim_distance(const void* p, const void*, kv_view*, const kv_point& query, int) {
    return geo_point_distance(query, grid_prim_nearest_point(p, query));
}

// The frame points move; the steps stay.
void grid_prim_translate(void* p, double dx, double dy) {
    geo_points_translate(part(p)->frame, 3, dx, dy);
}
void grid_prim_transform(void* p, const kv_matrix& m) {
    geo_points_transform(part(p)->frame, 3, m);
}

kv_list grid_prim_points(void* p, kv_list list) {
    kv_grid_prim* g = part(p);
    for (int i = 0; i < 3; ++i)
        list = list_push(list, reinterpret_cast<std::uintptr_t>(&g->frame[i]));
    return list;
}

// ---- Stored forms ------------------------------------------------------------------------------

// The frame as the compact reader gets it back: every value narrowed to the float written.
// Narrowing can turn a tiny step into 0, or round or clamp two distinct points into one.
bool grid_compact_frame_ok(const kv_grid_prim& g) {
    kv_point narrowed[4];
    for (int i = 0; i < 4; ++i)
        narrowed[i] = {klv_compact_float(g.frame[i].x), klv_compact_float(g.frame[i].y)};
    return grid_frame_ok(narrowed);
}

// A frame whose floats the compact reader would refuse is not written (0): the record could not
// be read back.
int grid_write_payload(const kv_grid_prim& g, platform::BinaryFile& file, bool compact) {
    if (compact && !grid_compact_frame_ok(g))
        return 0;
    if (!file.write_u8(g.style))
        return 0;
    if (!compact && type_padding_write(file, 7) == 0)
        return 0;
    return compact ? geo_points_write_cmp(g.frame, 4, file)
                   : geo_points_write_bin(g.frame, 4, file);
}

// A record whose frame fails prim_new's checks is refused (a step of 0 would divide by zero).
int grid_read_payload(kv_grid_prim& g, platform::BinaryFile& file, bool compact) {
    kv_grid_prim read{};
    if (!file.read_u8(read.style))
        return 0;
    if (!compact && type_padding_skip(file, 7) == 0)
        return 0;
    const int ok = compact ? geo_points_read_cmp(read.frame, 4, file)
                           : geo_points_read_bin(read.frame, 4, file);
    if (ok == 0 || !grid_frame_ok(read.frame))
        return 0;
    g = read;
    return 1;
}

int grid_prim_write_bin(const void* p, platform::BinaryFile& file) {
    return grid_write_payload(*part(p), file, false);
}
int grid_prim_read_bin(void* p, platform::BinaryFile& file, int) {
    return grid_read_payload(*part(p), file, false);
}
int grid_prim_write_cmp(const void* p, platform::BinaryFile& file) {
    return grid_write_payload(*part(p), file, true);
}
int grid_prim_read_cmp(void* p, platform::BinaryFile& file, int) {
    return grid_read_payload(*part(p), file, true);
}

int grid_prim_write_asc(const void* p, platform::TextFile& file) {
    const kv_grid_prim* g = part(p);
    return file.printf("gp %d\n", g->style) >= 0 && geo_points_write_asc(g->frame, 4, file, 0) != 0
               ? 1
               : 0;
}

int grid_prim_read_asc(void* p, platform::TextFile& file, int) {
    kv_grid_prim read{};
    std::int32_t style = 0;
    if (!type_record_open(file, "gp") || !type_read_i32(file, style) ||
        geo_points_read_asc(read.frame, 4, file) == 0 || !grid_frame_ok(read.frame))
        return 0;
    read.style = static_cast<std::uint8_t>(style);
    *part(p) = read;
    return 1;
}

// ---- Display -----------------------------------------------------------------------------------

void grid_prim_drawable_new(void** out, const void* p) {
    *out = nullptr;
    const kv_grid_prim* g = part(p);
    auto* d = new (std::nothrow) kv_grid_disp{};
    if (d == nullptr)
        return;
    const kv_point& o = origin(*g);
    const std::int64_t columns =
        grid_axis_count(geo_vector_length(geo_vector_sub(g->frame[1], o)), step_x(*g), 0.999, 0);
    const std::int64_t rows =
        grid_axis_count(geo_vector_length(geo_vector_sub(g->frame[2], o)), step_y(*g), 0.999, 0);
    // A grid too large for arrays gets none (its update answers 0); a shortage of memory for a
    // grid of a size that may be drawn makes no display part.
    if (!grid_arrays_make(*d, columns, rows, g->style) &&
        !grid_too_large(columns, rows, g->style)) {
        delete d;
        return;
    }
    *out = d;
}

void grid_prim_drawable_free(void* d) {
    delete disp(d);
}

int grid_prim_drawable_update(void* dp, const void* p, const void* a, kv_view* view) {
    kv_grid_disp* d = disp(dp);
    const kv_grid_prim* g = part(p);
    kv_point world[2];
    if (dev_view_world_bounds(view, world[0], world[1]) != 0)
        return 0;
    const kv_rect view_box = geo_points_bounds(world, 2);
    if (geo_box_relation(grid_box(*g), view_box) == 0)
        return 0;

    const kv_point& o = origin(*g);
    const kv_vector u = geo_vector_sub(g->frame[1], o);
    const kv_vector v = geo_vector_sub(g->frame[2], o);
    const kv_vector eu = geo_vector_normalize(u);
    const kv_vector ev = geo_vector_normalize(v);
    const double sx = step_x(*g);
    const double sy = step_y(*g);
    const std::int64_t columns = grid_axis_count(geo_vector_length(u), sx, 0.0, 1);
    const std::int64_t rows = grid_axis_count(geo_vector_length(v), sy, 0.0, 1);
    if (grid_too_large(columns, rows, g->style)) {
        grid_arrays_make(*d, -1, -1, g->style);
        return 0;
    }
    if (columns != d->columns || rows != d->rows || g->style != d->style) {
        if (!grid_arrays_make(*d, columns, rows, g->style))
            return 0;
    }

    if (d->style == GRID_LINES && d->rows > 0 && d->columns > 0) {
        for (std::int32_t r = 0; r < d->rows; ++r) {
            const kv_vector shift = geo_vector_scale(ev, r * sy);
            const kv_point ends[2] = {geo_vector_add(o, shift), geo_vector_add(g->frame[1], shift)};
            kv_device_point dev[2];
            dev_world_to_device(view, ends, 2, dev);
            d->row_lines.items[r] = {dev[0], dev[1]};
        }
        for (std::int32_t c = 0; c < d->columns; ++c) {
            const kv_vector shift = geo_vector_scale(eu, c * sx);
            const kv_point ends[2] = {geo_vector_add(o, shift), geo_vector_add(g->frame[2], shift)};
            kv_device_point dev[2];
            dev_world_to_device(view, ends, 2, dev);
            d->column_lines.items[c] = {dev[0], dev[1]};
        }
    } else if (d->style == GRID_DOTS && d->dots.count > 0) {
        const kv_point corners[2] = {
            o, geo_vector_add(geo_vector_add(o, geo_vector_scale(eu, (d->columns - 1) * sx)),
                              geo_vector_scale(ev, (d->rows - 1) * sy))};
        kv_device_point dev[2];
        dev_world_to_device(view, corners, 2, dev);
        const kv_device_point& first = d->dots.items[0];
        const kv_device_point& last = d->dots.items[d->dots.count - 1];
        const bool same =
            first.x == dev[0].x && first.y == dev[0].y && last.x == dev[1].x && last.y == dev[1].y;
        // An unchanged view keeps the dots; a new array or a moved view projects them all.
        if (d->dots_fresh || !same) {
            for (std::int32_t r = 0; r < d->rows; ++r) {
                const kv_point row_start = geo_vector_add(o, geo_vector_scale(ev, r * sy));
                for (std::int32_t c = 0; c < d->columns; ++c) {
                    const kv_point node = geo_vector_add(row_start, geo_vector_scale(eu, c * sx));
                    dev_world_to_device(view, &node, 1, &d->dots.items[r * d->columns + c]);
                }
            }
            d->dots_fresh = false;
        }
    }

    shown::normal_if_own(d, a, view);
    return -2;
}

// Lines one pixel wide, rows first, then columns.
void grid_lines_figure(gdi::Dc* dc, const void* dp) {
    const kv_grid_disp* d = static_cast<const kv_grid_disp*>(dp);
    for (const kv_array<kv_device_segment>* lines : {&d->row_lines, &d->column_lines}) {
        for (std::int32_t i = 0; i < lines->count; ++i) {
            const kv_device_segment& s = lines->items[i];
            gdi::move_to(dc, s.from.x, s.from.y);
            gdi::line_to(dc, s.to.x, s.to.y);
        }
    }
}

// Dots as single pixels row by row; lines by grid_lines_figure.
void grid_prim_draw(void* dp, kv_view* view) {
    const kv_grid_disp* d = disp(dp);
    if (d->style == GRID_LINES) {
        type_paint_stroked(view, d->color, 1, d->line_type, &grid_lines_figure, d);
        return;
    }
    wnd::Window* window = nullptr;
    gdi::Dc* dc = dev_dc_get(view, window);
    if (dc == nullptr || d->style != GRID_DOTS)
        return;
    for (std::int32_t i = 0; i < d->dots.count; ++i)
        gdi::set_pixel(dc, d->dots.items[i].x, d->dots.items[i].y, d->color);
}

} // namespace

constexpr kv_prim_column kv_grid_prim_column =
    prim_column_build(KV_GRID, {
                                   .prim_alloc = &grid_prim_alloc,
                                   .prim_new = &grid_prim_new,
                                   .prim_get = &grid_prim_get,
                                   .prim_set = &grid_prim_set,
                                   .prim_free = &grid_prim_free,
                                   .prim_copy = &grid_prim_copy,
                                   .prim_bounds = &grid_prim_bounds,
                                   .prim_nearest_point = &grid_prim_nearest_point,
                                   .prim_distance = &grid_prim_distance,
                                   .prim_translate = &grid_prim_translate,
                                   .prim_transform = &grid_prim_transform,
                                   .prim_points = &grid_prim_points,
                                   .prim_write_bin = &grid_prim_write_bin,
                                   .prim_read_bin = &grid_prim_read_bin,
                                   .prim_read_asc = &grid_prim_read_asc,
                                   .prim_write_asc = &grid_prim_write_asc,
                                   .prim_read_cmp = &grid_prim_read_cmp,
                                   .prim_write_cmp = &grid_prim_write_cmp,
                                   .prim_drawable_new = &grid_prim_drawable_new,
                                   .prim_drawable_free = &grid_prim_drawable_free,
                                   .prim_drawable_update = &grid_prim_drawable_update,
                                   .prim_drawable_style = &shown::style,
                                   .prim_draw = &grid_prim_draw,
                               });

} // namespace kelvo
