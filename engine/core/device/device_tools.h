// The device tools of a view: pens for 17 line styles, brushes for four fill types with 26 fill
// patterns, device fonts, the vector fonts, point markers and pixels, the highlight settings,
// the feedback handles of selections, showing and hiding one element, printing, and the drawing
// of vector-font glyphs.
//
// Highlight type: a bit set the element types read while they style an element: 1 own look,
// 2 highlight colour, 4 background colour (invisible), 8 highlight line style, 16 highlight
// width; 0 asks for the view's default.
#pragma once

#include "engine/core/device/view.h"

#include <array>
#include <cstdint>

namespace kelvo {

struct kv_element;

inline constexpr int KV_NLINE_STYLES = 17;
inline constexpr int KV_MARKER_OFFSETS = 13;

// Highlight type bits.
enum kv_highlight_bits : int {
    KV_HL_OWN = 1,
    KV_HL_COLOR = 2,
    KV_HL_BACKGROUND = 4,
    KV_HL_STYLE = 8,
    KV_HL_WIDTH = 16,
};

// Fill types of dev_brush_create.
enum kv_fill_type : int {
    KV_FILL_HOLLOW = 0,
    KV_FILL_SOLID = 1,
    KV_FILL_PATTERN = 2,
    KV_FILL_PATTERN_MASK = 4,
};

// Thin pens of the line styles (the drawing layer's cosmetic styles).
enum kv_thin_pen : int {
    KV_THIN_SOLID = 0,
    KV_THIN_DASH = 1,
    KV_THIN_DOT = 2,
    KV_THIN_DASH_DOT = 3,
    KV_THIN_DASH_DOT_DOT = 4,
    KV_THIN_NULL = 5,
};

// A line style: its thin pen (used for widths below 2 and styles below 6) and the dash pattern
// (dash, gap, ...) of its geometric pen in device units.
struct kv_line_style {
    int dash_count;
    int thin_pen;
    std::array<std::uint32_t, 8> dashes;
};

inline constexpr std::array<kv_line_style, KV_NLINE_STYLES> kv_line_styles = {{
    {0, KV_THIN_NULL, {}},
    {2, KV_THIN_SOLID, {177, 0}},
    {2, KV_THIN_DOT, {2, 4}},
    {2, KV_THIN_DASH, {10, 4}},
    {4, KV_THIN_DASH_DOT, {10, 4, 2, 4}},
    {6, KV_THIN_DASH_DOT_DOT, {10, 4, 2, 4, 2, 4}},
    {2, KV_THIN_SOLID, {20, 10}},
    {8, KV_THIN_SOLID, {10, 4, 2, 4, 2, 4, 2, 4}},
    {8, KV_THIN_SOLID, {10, 4, 10, 4, 2, 4, 2, 4}},
    {2, KV_THIN_SOLID, {2, 2}},
    {2, KV_THIN_SOLID, {2, 6}},
    {2, KV_THIN_SOLID, {2, 16}},
    {2, KV_THIN_SOLID, {4, 6}},
    {2, KV_THIN_SOLID, {4, 14}},
    {2, KV_THIN_SOLID, {10, 14}},
    {2, KV_THIN_SOLID, {12, 6}},
    {2, KV_THIN_SOLID, {14, 3}},
}};

// 16 rows of 16 pixels each, the leftmost pixel in the high bit; 0-bits are painted in the fill
// colour, 1-bits in the background colour.
using kv_fill_pattern = std::array<std::uint16_t, 16>;

inline constexpr std::array<kv_fill_pattern, KV_NPATTERNS> kv_fill_patterns = {{
    {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
     0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {0x7FFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
     0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {0x7F7F, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0x7F7F, 0xFFFF, 0xFFFF, 0xFFFF,
     0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {0x7F7F, 0xFFFF, 0xFFFF, 0xFFFF, 0xF7F7, 0xFFFF, 0xFFFF, 0xFFFF, 0x7F7F, 0xFFFF, 0xFFFF, 0xFFFF,
     0xF7F7, 0xFFFF, 0xFFFF, 0xFFFF},
    {0x7777, 0xFFFF, 0xFFFF, 0xFFFF, 0x7777, 0xFFFF, 0xFFFF, 0xFFFF, 0x7777, 0xFFFF, 0xFFFF, 0xFFFF,
     0x7777, 0xFFFF, 0xFFFF, 0xFFFF},
    {0x7777, 0xFFFF, 0xDDDD, 0xFFFF, 0x7777, 0xFFFF, 0xDDDD, 0xFFFF, 0x7777, 0xFFFF, 0xDDDD, 0xFFFF,
     0x7777, 0xFFFF, 0xDDDD, 0xFFFF},
    {0x5555, 0xFFFF, 0x5555, 0xFFFF, 0x5555, 0xFFFF, 0x5555, 0xFFFF, 0x5555, 0xFFFF, 0x5555, 0xFFFF,
     0x5555, 0xFFFF, 0x5555, 0xFFFF},
    {0x5555, 0xDDDD, 0x5555, 0xDDDD, 0x5555, 0xDDDD, 0x5555, 0xDDDD, 0x5555, 0xDDDD, 0x5555, 0xDDDD,
     0x5555, 0xDDDD, 0x5555, 0xDDDD},
    {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA,
     0x5555, 0xAAAA, 0x5555, 0xAAAA},
    {0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
     0x0000, 0x0000, 0x0000, 0x0000},
    {0x7F7F, 0xBFBF, 0xDFDF, 0xEFEF, 0xF7F7, 0xFBFB, 0xFDFD, 0xFEFE, 0x7F7F, 0xBFBF, 0xDFDF, 0xEFEF,
     0xF7F7, 0xFBFB, 0xFDFD, 0xFEFE},
    {0x7FFF, 0xBFFF, 0xDFFF, 0xEFFF, 0xF7FF, 0xFBFF, 0xFDFF, 0xFEFF, 0xFF7F, 0xFFBF, 0xFFDF, 0xFFEF,
     0xFFF7, 0xFFFB, 0xFFFD, 0xFFFE},
    {0xFEFE, 0xFDFD, 0xFBFB, 0xF7F7, 0xEFEF, 0xDFDF, 0xBFBF, 0x7F7F, 0xFEFE, 0xFDFD, 0xFBFB, 0xF7F7,
     0xEFEF, 0xDFDF, 0xBFBF, 0x7F7F},
    {0xFFFE, 0xFFFD, 0xFFFB, 0xFFF7, 0xFFEF, 0xFFDF, 0xFFBF, 0xFF7F, 0xFEFF, 0xFDFF, 0xFBFF, 0xF7FF,
     0xEFFF, 0xDFFF, 0xBFFF, 0x7FFF},
    {0x0000, 0x7F7F, 0x7F7F, 0x7F7F, 0x7F7F, 0x7F7F, 0x7F7F, 0x7F7F, 0x0000, 0x7F7F, 0x7F7F, 0x7F7F,
     0x7F7F, 0x7F7F, 0x7F7F, 0x7F7F},
    {0x0000, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF,
     0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF},
    {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xF7FF, 0xF7FF, 0xF7FF, 0xF7FF, 0xF7FF, 0xF7FF, 0xF7FF, 0xF00F,
     0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
     0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF,
     0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF},
    {0x7FFE, 0xBFFD, 0xDFFB, 0xEFF7, 0xF7EF, 0xFBDF, 0xFDBF, 0xFE7F, 0xFE7F, 0xFDBF, 0xFBDF, 0xF7EF,
     0xEFF7, 0xDFFB, 0xBFFD, 0x7FFE},
    {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFE7F, 0xFDBF, 0xFDBF, 0xFE7F, 0xFFFF, 0xFFFF,
     0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFF7F, 0xFF7F, 0xF777, 0xFB6F, 0xFD5F, 0xFFFF,
     0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {0xFFFC, 0x7FFB, 0xBFF7, 0xCFCF, 0xF7BF, 0xFB7F, 0xFCFF, 0xFFFF, 0xFFFC, 0x7FFB, 0xBFF7, 0xCFCF,
     0xF7BF, 0xFB7F, 0xFCFF, 0xFFFF},
    {0x0000, 0x7FFE, 0x7FFE, 0x7FFE, 0x7FFE, 0x7FFE, 0x7FFE, 0x0000, 0x0000, 0xFE7F, 0xFE7F, 0xFE7F,
     0xFE7F, 0xFE7F, 0xFE7F, 0x0000},
    {0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0x0000, 0xFFFF, 0xFFFF, 0xFFFF,
     0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {0x7F7F, 0x7F7F, 0x7F7F, 0x7F7F, 0x7F7F, 0x7F7F, 0x7F7F, 0x7F7F, 0x7F7F, 0x7F7F, 0x7F7F, 0x7F7F,
     0x7F7F, 0x7F7F, 0x7F7F, 0x7F7F},
}};

// Point markers of types 1 to 8: 13 pixel offsets each, every one relative to the pixel before,
// the first relative to the marker's device point.
using kv_marker_shape = std::array<kv_device_point, KV_MARKER_OFFSETS>;

inline constexpr std::array<kv_marker_shape, 8> kv_marker_shapes = {{
    {{{0, 0},
      {-2, -2},
      {0, 1},
      {0, 2},
      {0, 1},
      {1, 0},
      {2, 0},
      {1, 0},
      {0, -1},
      {0, -2},
      {0, -1},
      {-1, 0},
      {-2, 0}}},
    {{{0, 0},
      {0, -3},
      {-1, 1},
      {-1, 1},
      {-1, 1},
      {1, 1},
      {1, 1},
      {1, 1},
      {1, -1},
      {1, -1},
      {1, -1},
      {-1, -1},
      {-1, -1}}},
    {{{0, 0},
      {-3, -3},
      {1, 1},
      {1, 1},
      {2, 2},
      {1, 1},
      {1, 1},
      {-6, 0},
      {1, -1},
      {1, -1},
      {2, -2},
      {1, -1},
      {1, -1}}},
    {{{0, 0},
      {0, -3},
      {0, 1},
      {0, 1},
      {0, 2},
      {0, 1},
      {0, 1},
      {-3, -3},
      {1, 0},
      {1, 0},
      {2, 0},
      {1, 0},
      {1, 0}}},
    {{{0, 0},
      {0, 2},
      {-1, -1},
      {-1, -1},
      {-1, -1},
      {1, 0},
      {1, 0},
      {1, 0},
      {1, 0},
      {1, 0},
      {1, 0},
      {-1, 1},
      {-1, 1}}},
    {{{0, 0},
      {0, -2},
      {-1, 1},
      {-1, 1},
      {-1, 1},
      {1, 0},
      {1, 0},
      {1, 0},
      {1, 0},
      {1, 0},
      {1, 0},
      {-1, -1},
      {-1, -1}}},
    {{{0, 0},
      {-1, 0},
      {1, -1},
      {1, 1},
      {-1, 1},
      {0, 2},
      {-2, -1},
      {-1, -2},
      {1, -2},
      {2, -1},
      {2, 1},
      {1, 2},
      {-1, 2}}},
    {{{0, 0},
      {0, -2},
      {-1, 0},
      {-1, 1},
      {0, 1},
      {0, 1},
      {1, 1},
      {1, 0},
      {1, 0},
      {1, -1},
      {0, -1},
      {0, -1},
      {-1, -1}}},
}};

// ---- Pens, brushes and patterns ------------------------------------------------------------

// A new pen the caller selects and deletes. Style 0 draws nothing at every width; a style
// outside 0..16 draws as style 1. Widths below 2 with styles below 6 make the style's thin pen;
// otherwise a geometric pen of the width with the style's dashes (widths below 2 one pixel wide).
gdi::Pen* dev_pen_create(kv_view* view, gdi::Color color, int width, int style);
// The pen dev_pen_create makes, kept by the view for later calls with the same colour, width and
// style (a few of them, the oldest made again when needed): the caller selects it and selects it
// back, but does not delete it. The view's thin-pen and geometric-brush records are set as
// dev_pen_create sets them. Without view a new pen, as dev_pen_create.
gdi::Pen* dev_pen_get(kv_view* view, gdi::Color color, int width, int style);
// Fill type 0 the hollow brush, 1 a new solid brush (the caller deletes it), 2 the view's pattern
// brush with the target's text colour set to the colour, 4 the same with the target's raster
// operation set to mask unless it is not-xor. Null for other types and patterns outside the
// view's; the target is then left as it was. Pattern brushes belong to the view.
gdi::Brush* dev_brush_create(kv_view* view, gdi::Color color, int fill_type, int pattern);
gdi::Brush* dev_pattern_brush_get(const kv_view* view, int pattern);
// Makes the view's 26 pattern bitmaps and brushes (again); 1, or 0 without view or when one
// cannot be made.
int dev_patterns_create(kv_view* view);

// ---- Fonts ---------------------------------------------------------------------------------

// Makes a device font for text of the size at the angle (radians) with the slant under the
// view's current matrix, and selects it into the target with bottom alignment. The face is the
// configured value of fonts 1 to 38, else "system". Answers the font it replaced, which the
// caller selects back, deleting the font that comes out; null without view or target.
gdi::Object* dev_font_create(kv_view* view, int font, double size, double angle, double slant);
// The same with a font the view keeps for later texts of the same look: the caller selects the
// replaced font back and does not delete the one that comes out.
gdi::Object* dev_font_get(kv_view* view, int font, double size, double angle, double slant);
// The vector font in the slot; null without view, for a number outside 0..37 or an empty slot.
kv_vfont* dev_vfont_get(const kv_view* view, int font);
// True when there is a view and the number lies in 0..37.
bool dev_vfont_index_valid(const kv_view* view, int font);

// ---- Markers and pixels --------------------------------------------------------------------

// The 13 offsets of marker types 1 to 8 with count 13; null and count 0 for other types.
const kv_device_point* dev_marker_shape_get(const kv_view* view, int type, int& count);
// Sets count pixels to the colour; when relative, each pair is added to the sum of the ones
// before it.
int dev_pixels_draw(gdi::Dc* dc, const kv_device_point* points, int count, bool relative,
                    gdi::Color color);

// ---- Highlight settings --------------------------------------------------------------------

// Current highlight type := type, or the default for 0.
int dev_highlight_type_select(kv_view* view, int type);
int dev_highlight_type_current(const kv_view* view);
// Selects the highlight type the same way and restyles every element of the list; draws nothing.
int dev_elem_draw_highlighted(kv_view* view, kv_list list, int type);
int dev_highlight_default_set(kv_view* view, int type);
// 1 without view.
int dev_highlight_default_get(const kv_view* view);
// Highlight line style 0..16: 10 (the caller's value becomes 0) without view or outside; else 0.
int dev_hl_type_set(kv_view* view, int& style);
// 1 without view.
int dev_hl_type_get(const kv_view* view);
// Highlight width below 10: 10 (the caller's value becomes 5) without view or for 10 and more.
int dev_hl_width_set(kv_view* view, std::int16_t& width);
// 0 without view.
int dev_hl_width_get(const kv_view* view);
// Highlight colour index 0..127: 30 (the caller's value becomes 1) without view or outside.
int dev_hl_color_set(kv_view* view, int& index);

// ---- Feedback ------------------------------------------------------------------------------

// The eight handles of a device box (a negative height extends it upwards from y), each a
// square just outside the box, drawn in not-xor mode with the black brush on the feedback
// context; drawing them again removes them. Answers 1.
int dev_box_handles_draw(kv_view* view, int x, int y, int width, int height);
// The same positions as diamonds of radius 3.
int dev_symbol_handles_draw(kv_view* view, int x, int y, int width, int height);
// A square from (x - 3, y - 3) to (x + 3, y + 3), drawn the same way.
int dev_point_handle_draw(kv_view* view, int x, int y);
// Hides (mode 1) or shows (mode 2) one element; other modes answer 1. Hiding an element with
// dynamics (draw mode 4) over a base buffer copies its box plus 8 pixels from the buffer;
// otherwise it is painted over in the background colour. 0 for an element that is not shown.
int dev_elem_show(kv_view* view, kv_element* element, const kv_rect& box, int mode, int draw_mode);
// The world box of the client area plus 20 pixels on every side; 106 without view, else 0.
int dev_view_world_bounds(const kv_view* view, kv_point& first, kv_point& second);
// The same box with its smaller coordinates first. Both are worked out once per update pass.
int dev_view_world_box(const kv_view* view, kv_rect& box);

// ---- Printing and glyphs -------------------------------------------------------------------

// Renders the list onto the printer context: fitted to the page or the printer info's box, or
// at one world unit per millimetre (clipped to the box when one is in use). The view is turned
// into a printer view for the time and restored. 0; 101 (nothing drawn, the view kept) for a
// null context, a page without pixels or millimetres, or an empty world rectangle.
int dev_print(kv_view* view, kv_list list, double xmin, double ymin, double xmax, double ymax,
              gdi::Dc* printer);

// Draws the glyph's strokes mapped by the matrix as polylines, or as filled polygons when the
// flags hold KV_VFONT_FILLED. 0 without glyph or context.
int vglyph_draw(const kv_vglyph* glyph, const kv_matrix& m, gdi::Dc* dc, int flags);

} // namespace kelvo
