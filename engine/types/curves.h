// KV_CURVES's parts, shared by its record rows (curves.cpp), its data reader and display layout
// (curves_data.cpp) and its painting (curves_paint.cpp): the attribute entries, the record with
// its items, and the display part one update fills from the data file.
#pragma once

#include "engine/core/device/view.h"
#include "engine/core/geometry.h"
#include "engine/core/part_pool.h"
#include "engine/types/counted_text.h"
#include "engine/types/type_io.h"
#include "platform/gdi/gdi.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace platform {
class TextFile;
}

namespace kelvo {

struct kv_view;

// Where-code of the curves element in error reports.
inline constexpr int KV_CURVES_WHERE = 14;
// Longest unit and topic texts of an entry.
inline constexpr int KV_CURVES_UNIT_CHARS = 7;
inline constexpr int KV_CURVES_TOPIC_CHARS = 15;

// Chart kind bits an item carries.
enum kv_curves_kind : int {
    KV_CURVES_POINTS = 1,
    KV_CURVES_LINES = 2,
    KV_CURVES_BARS = 4,
    KV_CURVES_PIE = 8,
    KV_CURVES_HISTO = 16,
    KV_CURVES_XY = 64,
    KV_CURVES_X_ITEM = 128,
};

// One item's look: entry 0 for the x axis, entry k for curve k. 40 bytes as stored.
struct kv_curves_entry {
    std::uint8_t marker_type = 0;
    std::uint8_t marker_color = 0;
    std::uint8_t line_type = 0;
    std::uint8_t line_width = 0;
    std::uint8_t line_color = 0;
    std::uint8_t fill_style = 0;
    std::uint8_t fill_index = 0;
    std::uint8_t fill_color = 0;
    std::uint8_t fill_shape = 0; // 16: 3-D bars and pies
    std::uint8_t fill_depth = 0;
    std::uint8_t text_color = 0;
    std::uint8_t text_size = 0; // tenths
    std::uint8_t text_font = 0;
    std::uint8_t text_type = 0;
    std::int8_t unit_length = 0;  // 0..7
    std::int8_t topic_length = 0; // 0..15
    char unit[8]{};
    char topic[16]{};
};
static_assert(sizeof(kv_curves_entry) == 40);

struct kv_curves_attr : kv_pooled {
    kv_array<kv_curves_entry> entries; // at most 255
};

// The layout of one item, 48 bytes as stored.
struct kv_curves_item {
    std::int16_t kind = 0;        // chart kind bits; 128 marks the x-axis item 0
    std::int16_t text_count = 0;  // x labels (item 0) or value texts (curves)
    std::int16_t text_width = 0;  // characters
    std::int16_t per = 0;         // curves: x positions holding values (> 0: value arrays)
    std::int16_t text_count2 = 0; // equal to text_count
    std::int16_t rows = 0;
    std::int16_t interval = 0;    // rows per text
    std::int16_t step = 0;        // x positions per tick
    kv_point window_tl{0.0, 0.0}; // (min x, max value)
    kv_point window_br{0.0, 0.0}; // (max x, min value)
};

struct kv_curves_prim : kv_pooled {
    std::int16_t x_span = 0;
    std::int16_t rows = 0;
    std::int16_t first_row = 0;
    std::int16_t last_row = 0;
    std::int16_t planes = 0;
    float size_factor = 1.0F;
    kv_point top_left{0.0, 0.0};
    kv_point bottom_right{0.0, 0.0};
    kv_counted_text name;          // the data file
    kv_array<kv_curves_item> item; // count = items
};

// A bar or histogram segment in device pixels.
struct kv_curves_bar {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// A pie slice: the bounding box and the start and end points handed to the pie call.
struct kv_curves_slice {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::int32_t xs = 0;
    std::int32_t ys = 0;
    std::int32_t xe = 0;
    std::int32_t ye = 0;
    std::int32_t drawn = 0; // 0: no sweep, only the box counts
};

// One display item.
struct kv_curves_ditem {
    std::uint8_t mode = 1; // the highlight type the colours were resolved for
    std::uint8_t kind = 0;
    std::uint8_t line_type = 0;
    std::uint8_t fill_style = 0;
    std::uint8_t fill_index = 0;
    std::uint8_t fill_shape = 0;
    std::uint8_t fill_depth = 0;
    std::uint8_t marker_type = 0;
    std::uint8_t font = 0;
    std::int32_t line_width = 0;
    gdi::Color line_color = 0;
    gdi::Color fill_color = 0;
    gdi::Color marker_color = 0;
    gdi::Color text_color = 0;
    std::int32_t capacity = 0; // x span when the arrays were made
    std::int32_t values = 0;   // values stored by the last update
    std::int32_t closing = 0;  // closing points after the values (0 or 2)
    std::int16_t text_width = 0;
    std::int16_t texts_used = 0;
    float text_size = 0.0F; // text height in world units
    std::int32_t text_stride = 0;
    double first_x = 0.0; // data x of the first and last value
    double last_x = 0.0;
    kv_array<gdi::Point> points;      // capacity + 2
    kv_array<kv_point> text_at;       // world positions, bottom left of each text
    kv_array<char> text_bytes;        // texts x stride, each zero-terminated
    kv_array<std::string_view> texts; // views into text_bytes
    kv_array<kv_curves_bar> bars;     // capacity
    kv_array<kv_curves_slice> slices; // capacity
    kv_matrix to_world{};
    kv_matrix to_device{};
};

struct kv_curves_disp : kv_pooled {
    std::int32_t count = 0;
    std::unique_ptr<kv_curves_ditem[]> item;
    bool computed = false; // the last update placed the element in the view
    kv_matrix view{};      // world to device of the last update
    gdi::Rect clip{};      // the projected box
    // The pie grid.
    std::int32_t columns = 1;
    std::int32_t grid_rows = 1;
    double cell_w = 0.0;
    double cell_h = 0.0;
    double radius = 0.0;
    bool pies_3d = false;
};

// The entry of item k, or the attribute defaults for an item without one.
const kv_curves_entry& curves_entry(const kv_curves_attr& a, std::int32_t k);

// Makes the display items and their arrays for the record; false when memory is short.
bool curves_display_make(kv_curves_disp& d, const kv_curves_prim& p);

// Lays the display out for the world-to-device mapping: the item matrices and the pie grid;
// every value and text cleared.
void curves_layout(kv_curves_disp& d, const kv_curves_prim& p, const kv_curves_attr& a,
                   const kv_matrix& view);

// Reads the curves data from the stream into the laid-out display part: rows of one x token and
// one value token per curve. Every store stays inside its array; a short or broken stream leaves
// what was read so far.
void curves_data_read(platform::TextFile& in, kv_curves_disp& d, const kv_curves_prim& p,
                      const kv_curves_attr& a);

// Resolves the colours of every display item for the view's current highlight type.
void curves_style(kv_curves_disp& d, const kv_curves_attr& a, kv_view* view);

// The painting row.
void curves_paint(kv_curves_disp& d, kv_view* view);

} // namespace kelvo
