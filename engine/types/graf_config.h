// The chart configuration file: the chart kinds and axis types with their words, the 35 keys,
// the lookup of a chart's files, and the reader that turns a configuration into the values of a
// chart and tells a builder, key by key, which elements the chart is to make.
//
// A configuration is a sequence of tokens (the engine's tokenizer, at most 80 bytes a token): a
// key is a word ending in ':' whose rest is one of the keys below, followed by the key's value
// tokens. Keys may come in any order and repeat; several act on state set by earlier ones.
#pragma once

#include "engine/core/geometry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class TextFile;
}

namespace kelvo {

// ---- Kinds, axis types, keys -------------------------------------------------------------------

// Chart kind bits.
enum kv_graf_kind : int {
    KV_GRAF_POINTS = 1,
    KV_GRAF_LINES = 2,
    KV_GRAF_POINTS_LINES = 3, // the kind every configuration read starts from
    KV_GRAF_BARS = 4,
    KV_GRAF_PIE = 8,
    KV_GRAF_HISTO = 16,
    KV_GRAF_GANTT = 32,
    KV_GRAF_XY = 64,
    KV_GRAF_X_ITEM = 128, // accepted at creation only
};

// A kind with the word the default writer writes for it.
struct kv_graf_kind_word {
    int kind;
    std::string_view word;
};
inline constexpr kv_graf_kind_word kv_graf_type_words[] = {
    {KV_GRAF_POINTS, "curves"}, {KV_GRAF_LINES, "curves"}, {KV_GRAF_POINTS_LINES, "curves"},
    {KV_GRAF_BARS, "bars"},     {KV_GRAF_PIE, "pies"},     {KV_GRAF_HISTO, "histos"},
    {KV_GRAF_GANTT, "gants"},   {KV_GRAF_XY, "xydiag"},    {KV_GRAF_X_ITEM, "curves"},
};

// The value words of the `type` key, in the order they are tried (the first that begins the
// value selects the kind).
inline constexpr kv_graf_kind_word kv_graf_value_words[] = {
    {KV_GRAF_POINTS, "point"}, {KV_GRAF_LINES, "line"}, {KV_GRAF_BARS, "bar"},
    {KV_GRAF_HISTO, "histo"},  {KV_GRAF_PIE, "pie"},    {KV_GRAF_XY, "xydiag"},
    {KV_GRAF_GANTT, "gant"},
};

// Axis types by their words, in the order they are tried as prefixes ("datetime" before
// "date"); any other word is 0, plain numbers.
inline constexpr kv_graf_kind_word kv_graf_axis_types[] = {
    {2, "minutes"}, {4, "seconds"}, {8, "datetime"}, {6, "date"}};

// The keys, by index, with the number of value tokens each takes (`elements` takes a count and
// then that many strings).
enum kv_graf_key : int {
    KV_KEY_TYPE,
    KV_KEY_HEADER,
    KV_KEY_SUBHEADER,
    KV_KEY_X_AXIS,
    KV_KEY_Y_AXIS,
    KV_KEY_X_TYPE,
    KV_KEY_Y_TYPE,
    KV_KEY_X_UNITS,
    KV_KEY_Y_UNITS,
    KV_KEY_MAXC_AX,
    KV_KEY_MAXC_AY,
    KV_KEY_NO_POINTS,
    KV_KEY_MIN_POINTS,
    KV_KEY_MAX_POINTS,
    KV_KEY_AXIS_POINT,
    KV_KEY_MIN_VAL,
    KV_KEY_MAX_VAL,
    KV_KEY_AXIS_VAL,
    KV_KEY_NO_CURVES,
    KV_KEY_CURVE,
    KV_KEY_LINE_ATTR,
    KV_KEY_POINT_ATTR,
    KV_KEY_CURVE_ATTR,
    KV_KEY_TEXT_ATTR,
    KV_KEY_EFFECTS,
    KV_KEY_MARK_TEXTS,
    KV_KEY_GRIDS,
    KV_KEY_UNIT,
    KV_KEY_TOPIC,
    KV_KEY_ELEMENTS,
    KV_KEY_NO_PLANES,
    KV_KEY_Z_AXIS,
    KV_KEY_Z_TYPE,
    KV_KEY_Z_UNITS,
    KV_KEY_Z_PLANES,
    KV_NKEYS
};

struct kv_graf_key_entry {
    std::string_view name;
    int values;
};
inline constexpr kv_graf_key_entry kv_graf_keys[] = {
    {"type", 1},       {"header", 1},     {"subheader", 1},  {"x_axis", 1},     {"y_axis", 1},
    {"x_type", 1},     {"y_type", 1},     {"x_units", 1},    {"y_units", 1},    {"maxc_ax", 1},
    {"maxc_ay", 1},    {"no_points", 1},  {"min_points", 1}, {"max_points", 1}, {"axis_point", 0},
    {"min_val", 1},    {"max_val", 1},    {"axis_val", 1},   {"no_curves", 1},  {"curve", 1},
    {"line_attr", 3},  {"point_attr", 2}, {"curve_attr", 3}, {"text_attr", 3},  {"effects", 1},
    {"mark_texts", 1}, {"grids", 1},      {"unit", 1},       {"topic", 1},      {"elements", 1},
    {"no_planes", 1},  {"z_axis", 1},     {"z_type", 1},     {"z_units", 1},    {"z_planes", 1},
};
static_assert(std::size(kv_graf_keys) == KV_NKEYS);

// The longest token of a configuration file.
inline constexpr std::size_t KV_GRAF_TOKEN_MAX = 80;
// Curve records besides record 0, which the attribute keys address before the first `curve`.
inline constexpr int KV_GRAF_CURVES_MAX = 30;
// Gantt plane files are named by one digit.
inline constexpr int KV_GRAF_PLANES_MAX = 9;
// Gantt rows are 16-bit numbers: the gantt diagram shows rows 1 to 32767.
inline constexpr double KV_GRAF_ROWS_MAX = 32767.0;

// ---- The chart's values ------------------------------------------------------------------------

// Marker, line and fill attributes, one byte each.
struct kv_graf_look {
    std::uint8_t marker_type = 0;
    std::uint8_t marker_color = 0;
    std::uint8_t line_type = 0;
    std::uint8_t line_width = 0;
    std::uint8_t line_color = 0;
    std::uint8_t fill_style = 0;
    std::uint8_t fill_index = 0;
    std::uint8_t fill_color = 0;
    std::uint8_t fill_shape = 0;
    std::uint8_t fill_depth = 0;
};

// The attribute part of a chart: its look and text attributes, the text size in tenths.
struct kv_graf_attr {
    kv_graf_look look;
    std::uint8_t text_color = 0;
    std::uint8_t text_size = 0;
    std::uint8_t text_font = 0;
    std::uint8_t text_type = 0;
};

// What a chart holds when its files are written or read: kind, base name, counts, label widths,
// ranges, size factor, box and attributes.
struct kv_graf_values {
    int kind = KV_GRAF_POINTS_LINES;
    std::string name;
    std::int16_t curves = 0;
    std::int16_t points = 0;
    std::int16_t x_label_width = 0;
    std::int16_t y_label_width = 0;
    double min_x = 0.0;
    double max_x = 0.0;
    double min_val = 0.0;
    double max_val = 0.0;
    float size_factor = 1.0F;
    kv_point top_left{0.0, 0.0};
    kv_point bottom_right{0.0, 0.0};
    kv_graf_attr attr;
};

// ---- What a configuration says -----------------------------------------------------------------

// Text attributes as the keys set them: size and width in tenths, line feed 15 (1.5).
struct kv_graf_text {
    std::uint8_t font = 0;
    std::uint8_t size = 0;
    std::uint8_t color = 0;
    std::uint8_t type = 0;
    std::uint8_t width = 0;
    std::uint8_t line_feed = 15;
};

// One curve's attributes, unit (at most 7 characters) and topic (at most 15).
struct kv_graf_curve {
    kv_graf_look look;
    kv_graf_text text;
    std::string unit;
    std::string topic;
};

// The state of a configuration read: it starts from the chart's values (graf_config_reset) and
// each key changes it.
struct kv_graf_config {
    int kind = KV_GRAF_POINTS_LINES;
    int x_type = 0;
    int y_type = 0;
    std::string x_units;
    std::string y_units;
    std::string z_units;
    std::int16_t x_label_width = 5; // maxc_ax
    std::int16_t y_label_width = 5; // maxc_ay
    std::int16_t points = 0;        // no_points, no_planes
    std::int16_t curves = 0;        // no_curves
    double min_x = 0.0;
    double max_x = 5.0;
    double min_val = 0.0;
    double max_val = 0.0;
    double axis_val = 0.0;
    bool value_texts = false;
    bool planes_3d = false;
    bool grid_x = false;
    bool grid_y = false;
    float size_factor = 1.0F;
    kv_point top_left{0.0, 0.0};
    kv_point bottom_right{0.0, 0.0};
    // The current text attributes and height, and the effect the next `curve` takes.
    kv_graf_text text;
    double h = 0.0;
    std::uint8_t fill_shape = 0;
    std::uint8_t fill_depth = 0;
    // Heights recorded by the keys that use them.
    double header_height = 0.0;
    double subheader_height = 0.0;
    double x_title_height = 0.0;
    double y_title_height = 0.0;
    double x_label_height = 0.0;
    double y_label_height = 0.0;
    double legend_height = 0.0;
    kv_graf_text x_label_text;
    kv_graf_text y_label_text;
    // The curve counter (the value of `curve` keys so far) and the records it addresses.
    std::int64_t curve_counter = 0;
    std::array<kv_graf_curve, KV_GRAF_CURVES_MAX + 1> curve;
    std::array<std::string, KV_GRAF_CURVES_MAX + 1> legend;
};

// Puts the configuration in its starting state for the chart: kind 3, axis types 0, x range
// 0..5, label widths 5, the chart's curves, points and value range, everything switched off,
// the text attributes of the chart's attribute part, every height the current one, every curve
// record from the chart's attributes.
void graf_config_reset(kv_graf_config& config, const kv_graf_values& chart);

// The elements a configuration asks for, told with the configuration's state at that key.
enum class kv_graf_title { header, subheader, x_axis, y_axis, z_axis };

class kv_graf_builder {
public:
    virtual ~kv_graf_builder() = default;
    // header, subheader, x_axis, y_axis and (bar charts) z_axis.
    virtual void title(const kv_graf_config& config, kv_graf_title which,
                       std::string_view text) = 0;
    // no_curves: the heights recorded so far fix the plot area.
    virtual void plot_area(const kv_graf_config& config) = 0;
    // A curve's non-empty legend text (curve 1 .. curves).
    virtual void legend(const kv_graf_config& config, int curve, std::string_view text) = 0;
    // A gantt row label that is shown (min_val <= row <= max_val).
    virtual void gantt_label(const kv_graf_config& config, int row, std::string_view text) = 0;
    // The read failed: everything made for it goes.
    virtual void drop() = 0;
};

// Reads the configuration from the stream into `config` (which the caller has reset), telling
// the builder what to make. 1, or 0 (after builder.drop()) for an empty file, a token that is no
// key, a value out of its field, and when after the file the x range is empty, a chart other
// than gantt has no points, a gantt chart has more than 9 planes or the number of `curve` keys
// is not the number of curves.
int graf_config_parse(platform::TextFile& in, kv_graf_config& config, kv_graf_builder& builder);

// ---- Files -------------------------------------------------------------------------------------

// Opens a chart file for reading: the file as named, else the file part of the name in the data
// folder KV_DAT_PTH. When neither opens (or the slot is undefined), internal error 5 with the
// name (or its file part) and the where-code; null.
std::unique_ptr<platform::TextFile> chart_file_open(std::string_view name, int where);

} // namespace kelvo
