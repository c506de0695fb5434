// KV_DIAGRAM's parts, shared by its record rows (diagram.cpp), its data readers and plane
// rebuilds (diagram_data.cpp) and its display rows (diagram_paint.cpp).
//
// A diagram is a box showing live data in planes: plane j is a KV_PICTURE frame named "p<j>" in
// the diagram's own element list. A gantt diagram (kind 1) shows bars in rows along a time axis,
// each bar a KV_SYMBOL of a KV_RECTANGLE and a KV_TEXT label; a trend diagram (kind 2) keeps one
// trend-mode KV_SUPERLINE per plane, which grows point by point and scrolls.
#pragma once

#include "engine/core/geometry.h"
#include "engine/core/list.h"
#include "engine/core/part_pool.h"
#include "engine/types/counted_text.h"
#include "engine/types/type_io.h"
#include "platform/gdi/gdi.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TextFile;
}

namespace kelvo {

struct kv_attribs;
struct kv_element;
struct kv_view;

inline constexpr int KV_DIAGRAM_GANTT = 1;
inline constexpr int KV_DIAGRAM_TREND = 2;

// One attribute entry (41 bytes): entry k styles plane or curve k.
struct kv_diagram_entry {
    std::int8_t marker_type;
    std::int8_t marker_color;
    std::int8_t line_type;
    std::int8_t line_width;
    std::int8_t line_color;
    std::int8_t fill_style;
    std::int8_t fill_index;
    std::int8_t fill_color;
    std::int8_t fill_shape;
    std::int8_t fill_depth;
    std::int8_t text_color;
    std::uint8_t text_size; // tenths
    std::int8_t text_width; // tenths
    std::int8_t text_font;
    std::int8_t text_type;
    std::int8_t unit_length;  // 0..7
    std::int8_t topic_length; // 0..15
    char unit[8];
    char topic[16];
};
static_assert(sizeof(kv_diagram_entry) == 41);

inline constexpr int KV_DIAGRAM_UNIT_MAX = 7;
inline constexpr int KV_DIAGRAM_TOPIC_MAX = 15;

struct kv_diagram_attr : kv_pooled {
    kv_array<kv_diagram_entry> entries;
};

struct kv_diagram_prim : kv_pooled {
    kv_rect box{0.0, 0.0, 0.0, 0.0};
    float size_factor = 1.0F;
    std::uint8_t display_flags = 0; // 1 back buffer, 2 filled background, 8 dotted grid, 16 lines
    std::uint8_t kind = 0;
    std::uint8_t planes = 0;
    // gantt
    std::int32_t start_time = 0;
    std::int32_t end_time = 0;
    std::int16_t first_row = 0;
    std::int16_t last_row = 0;
    // trend
    double scroll_fraction = 0.0;
    std::int16_t capacity = 0;
    std::uint8_t curve_flags = 0;
    std::uint8_t scroll_dirs = 0;
    std::uint8_t grid_columns = 0;
    std::uint8_t grid_rows = 0;
    kv_counted_text name;
    kv_list plane_list = nullptr; // owned: "p0" first
    kv_element* grid = nullptr;   // owned
};

struct kv_diagram_disp : kv_pooled {
    std::uint8_t mode = 1;
    std::uint8_t state = 0; // 1 background filled, 2 clipped to the box
    platform::gdi::Color background = 0;
    platform::gdi::Color frame = 0;
    kv_list planes = nullptr;          // not owned
    kv_element* grid = nullptr;        // not owned
    kv_device_point corner[2]{};       // the projected box: top left, bottom right
    platform::gdi::Dc* back = nullptr; // the back buffer, owned
    platform::gdi::Bitmap* bitmap = nullptr;
    std::int32_t back_width = 0;
    std::int32_t back_height = 0;
};

// The entry's bytes into the attribute record, by attribute id (unit and topic apart).
void diagram_entry_attribs(const kv_diagram_entry& e, kv_attribs& record);

// Diagram display flags.
inline constexpr std::uint8_t KV_DIAGRAM_BACK_BUFFER = 1;
inline constexpr std::uint8_t KV_DIAGRAM_FILLED = 2;
inline constexpr std::uint8_t KV_DIAGRAM_DOTS = 8;
inline constexpr std::uint8_t KV_DIAGRAM_LINES = 16;

// The where-code of the diagram's internal errors.
inline constexpr int KV_DIAGRAM_WHERE = 16;

// The plane frame "p<plane>" in the diagram's list; null when there is none.
kv_element* diagram_plane(const kv_diagram_prim& d, int plane);

// Makes the grid element for the record's box and display flags (none without grid bits);
// false when one is asked for and cannot be made.
bool diagram_grid_make(kv_diagram_prim& d);

// ---- Data files ---------------------------------------------------------------------------

// A gantt bar as a line of the data file or a value set holds it.
struct kv_gantt_bar {
    std::int32_t row = 0;
    double start = 0.0;
    double end = 0.0;
    std::int32_t color = 0;
    std::string label;
};

// A trend point: (x, y) in data coordinates and its marker value.
struct kv_trend_point {
    double x = 0.0;
    double y = 0.0;
    double marker = 0.0;
};

// The longest line of a gantt or trend file; a longer one is a data error, skipped whole.
inline constexpr std::size_t KV_DIAGRAM_LINE_MAX = 256;

// Reads the bars of a gantt file (row as its absolute value, saturated; start; end; colour
// index; quoted label). A line of fewer than five tokens or over the longest line is skipped.
// Answers whether a data error came.
bool diagram_gantt_read(platform::TextFile& in, std::vector<kv_gantt_bar>& out);

// Reads up to capacity points of a trend file (x, y and an optional marker value). A line of
// fewer than two numbers keeps its place with 0 for what is missing; a line over the longest
// line is skipped. Answers whether a data error came.
bool diagram_trend_read(platform::TextFile& in, std::int32_t capacity,
                        std::vector<kv_trend_point>& out);

// The name of the data file of the plane: the diagram's name, its last character replaced by
// '1' + plane from plane 1 on.
std::string diagram_plane_file(std::string_view name, int plane);

// Rebuilds a gantt plane from bars; false (plane unchanged) when memory is short. Labels are
// measured for the view (without one a label is taken as fitting).
bool diagram_gantt_rebuild(kv_diagram_prim& d, const kv_diagram_attr& a, int plane,
                           const std::vector<kv_gantt_bar>& bars, kv_view* view);

// Rebuilds a trend plane's curve from points; false (plane unchanged) when memory is short.
bool diagram_trend_rebuild(kv_diagram_prim& d, const kv_diagram_attr& a, int plane,
                           const std::vector<kv_trend_point>& points);

// Rebuilds every plane that has a data file (planes 0 to 8) from it.
void diagram_planes_from_files(kv_diagram_prim& d, const kv_diagram_attr& a, kv_view* view);

// The data rows (diagram_data.cpp).
int diagram_update_data(void* d, void* p, void* a, kv_view* view, int plane, int count,
                        const double* values, const char* const* labels);
int diagram_get_data(void* d, void* p, int plane, int capacity, int* count, double* values,
                     int word);
int diagram_draw_append(void* d, void* p, kv_view* view, const kv_point& value, int plane,
                        int paint);

// The display rows (diagram_paint.cpp).
void diagram_drawable_new(void** out, const void* p);
void diagram_drawable_free(void* d);
int diagram_drawable_update(void* d, const void* p, const void* a, kv_view* view);
void diagram_drawable_style(void* d, const void* a, kv_view* view);
void diagram_draw(void* d, kv_view* view);

} // namespace kelvo
