// The text renderer: lays out, measures, hit-tests and draws multi-line text for the text
// element and the labels of the scale and curves elements.
//
// Two kinds of font: the vector font of the view's font slot when the font number has one,
// otherwise a device font made for the font number. Editing (character at a point, character
// cell, character strokes) works with vector fonts only. Text is one byte per character; a line
// feed and a carriage return each end a line.
//
// Vector-font units: H and W are the font's cell height and width. A glyph is placed by the
// glyph matrix (font x scaled by width / W, y by size / H, x sheared by sin(slant) times y,
// turned by the angle, moved to the position). Characters advance by W, lines by the pitch
// P = H x line feed x 1.3 downwards; each line is placed by text_anchor_offset for its own
// length. With a slant every line start moves left by k x y, k = sin(slant) x (W / width) x
// (size / H), so line starts stay one above the other while the glyphs lean.
#pragma once

#include "engine/core/geometry.h"

#include <string_view>

namespace platform::gdi {
struct Dc;
struct TextMark;
} // namespace platform::gdi

namespace kelvo {

struct kv_view;
struct kv_vfont;
struct kv_vglyph;

// Where and how a text is placed: world anchor, the angles in radians, size, cell width and the
// text offset in world units, the line feed as a factor of the line pitch, the alignment code.
struct kv_text_placement {
    kv_point position{0.0, 0.0};
    float angle = 0.0F;
    float slant = 0.0F;
    float size = 0.0F;
    float width = 0.0F;
    float offset_x = 0.0F;
    float offset_y = 0.0F;
    float line_feed = 1.0F;
    int alignment = 11;
};

// ---- Outline -----------------------------------------------------------------------------------

// The outline of the text: applies the text offset to the position; for an empty text, or when
// neither a vector nor a device font is there, puts the moved position into out[0] and answers
// 1; otherwise fills out[0..3] and answers 4. A mark (gdi::TextMark) kept with the text spares
// looking its width up again in the device font.
int text_outline(int font, kv_view* view, std::string_view text, const kv_text_placement& place,
                 kv_point out[4], platform::gdi::TextMark* mark = nullptr);

// Vector outline around the lines (each line feed and carriage return ends one): corners
// top-left, top-right, bottom-right, bottom-left. The position already carries the offset.
void text_vfont_outline(const kv_vfont& font, std::string_view text, const kv_text_placement& place,
                        kv_point out[4]);

// Device outline with the device font selected in dc: corners top-left, bottom-left,
// bottom-right, top-right. The position already carries the offset.
void text_dfont_outline(kv_view* view, platform::gdi::Dc* dc, std::string_view text,
                        const kv_text_placement& place, kv_point out[4],
                        platform::gdi::TextMark* mark = nullptr);

// ---- Drawing -----------------------------------------------------------------------------------

// Draws the text (the position already carries the offset; the offset fields are not used):
// vector glyphs with the pen and brush selected in dc, or the device font's text. Answers 1, or
// 0 when no device font can be made.
int text_draw(int font, kv_view* view, std::string_view text, const kv_text_placement& place,
              platform::gdi::Dc* dc, platform::gdi::TextMark* mark = nullptr);

// Draws the glyphs mapped by the glyph matrix followed by `to_device`.
void text_vfont_draw(const kv_vfont& font, std::string_view text, const kv_text_placement& place,
                     const kv_matrix& to_device, platform::gdi::Dc* dc);

// Writes the lines with the device font selected in dc, anchored at the device point.
void text_dfont_draw(platform::gdi::Dc* dc, std::string_view text, kv_device_point anchor,
                     float angle, float line_feed, int alignment,
                     platform::gdi::TextMark* mark = nullptr);

// The TextOut origin of line m (from 1) of extent (cx, cy) for an anchor at device point p.
kv_device_point text_dfont_line_origin(kv_device_point p, int m, int cx, int cy, float angle,
                                       float line_feed, int alignment);

// Draws count short texts at their world positions without angle or slant, mapped by the given
// matrix. Answers 1, or 0 when no device font can be made.
int text_labels_draw(int font, kv_view* view, int count, const std::string_view* texts,
                     const kv_point* positions, float size, float width, float line_feed,
                     int alignment, const kv_matrix& to_device, platform::gdi::Dc* dc);
void text_vfont_labels_draw(const kv_vfont& font, int count, const std::string_view* texts,
                            const kv_point* positions, float size, float width, float line_feed,
                            int alignment, const kv_matrix& to_device, platform::gdi::Dc* dc);
void text_dfont_labels_draw(platform::gdi::Dc* dc, int count, const std::string_view* texts,
                            const kv_point* positions, int alignment, const kv_matrix& to_device);

// ---- Editing (vector fonts only) ---------------------------------------------------------------

// The caret index nearest to the world point; 0 without a vector font. Answers 1.
int text_char_at_point(int font, kv_view* view, std::string_view text,
                       const kv_text_placement& place, kv_point point, int& index);
int text_vfont_char_at_point(const kv_vfont& font, std::string_view text,
                             const kv_text_placement& place, kv_point point);

// The cell of the character at the index (brought into 0..length): (0, -0.3 H), (W, H),
// (W, -0.3 H), (0, H) in font units at the pen position, as world points. Count 4 and 1, or
// count 0 and 0 without a vector font.
int text_char_cell(int font, kv_view* view, std::string_view text, const kv_text_placement& place,
                   int& index, kv_point out[4], int& count);
void text_vfont_char_cell(const kv_vfont& font, std::string_view text,
                          const kv_text_placement& place, int index, kv_point out[4]);

// The world points of one stroke of the glyph at the index, at most room of them. Answers 5
// without a vector font or for an empty text; 3 when the index falls on a line end or outside
// the text, the character has no glyph or the stroke index is not below its stroke count; 1
// when the stroke fit, 4 when room ran out.
int text_char_strokes(int font, kv_view* view, std::string_view text,
                      const kv_text_placement& place, int index, int stroke, int room,
                      kv_point* out, int& count);
int text_vfont_char_strokes(const kv_vfont& font, std::string_view text,
                            const kv_text_placement& place, int index, int stroke, int room,
                            kv_point* out, int& count);

} // namespace kelvo
