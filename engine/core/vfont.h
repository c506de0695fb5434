// Vector fonts: glyphs made of strokes of signed-byte points, the fonts that hold up to 256 of
// them by character code, their text and binary files, and the engine's 38 font slots, which
// engine_fonts_init fills from the configured font files.
//
// Binary font file (little-endian, read and written through a text-mode stream, so on disk
// every data byte 10 is preceded by a byte 13):
//   0  i32 id            4  20 bytes name (zero padded)   24  i16 0
//   26 i16 height        28 i16 width                     30  i16 third metric
//   32 i16 slot count    34 i16 reserved (0)              36  glyph records to the end
// Glyph record: i16 code, advance, stroke count, point count; stroke count i16 stroke point
// counts; point count pairs of signed bytes (x, y).
//
// Text font file: comment lines (first word beginning with "#"), the header line "id name height
// width metric slots", then per glyph a line "code advance strokes points", a line of stroke point
// counts and one line of "x y" pairs per stroke.
#pragma once

#include "engine/core/geometry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TextFile;
}

namespace kelvo {

inline constexpr int KV_VFONT_NAME_MAX = 20;
inline constexpr int KV_VFONT_CODES = 256;
// Font slots 0..37; font number n uses slot n. Slot 0 is never loaded from the configuration.
inline constexpr int KV_FONT_SLOTS = 38;
// Drawing flag in the low byte of a font's id: the glyphs are filled polygons.
inline constexpr int KV_VFONT_FILLED = 2;
// Size of the binary font header.
inline constexpr int KV_VFONT_BIN_HEADER = 36;

// One character: strokes of points in font units, stored stroke after stroke.
struct kv_vglyph {
    std::int16_t code = 0;
    std::int16_t advance = 0;
    std::int16_t stroke_count = 0;
    std::int16_t point_count = 0;
    std::vector<std::int16_t> stroke_points;  // points of each stroke
    std::vector<std::uint16_t> stroke_starts; // index of each stroke's first point
    std::vector<std::int8_t> points;          // point_count pairs (x, y)
};

// One font.
struct kv_vfont {
    std::int32_t id = 0; // low byte: drawing flags (KV_VFONT_FILLED)
    std::string name;    // at most KV_VFONT_NAME_MAX bytes
    std::int16_t height = 0;
    std::int16_t width = 0;
    std::int16_t metric = 0;     // third metric: kept and written, not used for drawing
    std::int16_t slot_count = 0; // glyphs with codes below it are written
    std::array<std::unique_ptr<kv_vglyph>, KV_VFONT_CODES> glyphs{};
};

using kv_font_slots = std::array<std::unique_ptr<kv_vfont>, KV_FONT_SLOTS>;

// ---- Fonts --------------------------------------------------------------------------------

// A font with id 0, empty name, metrics 0 and no glyphs; answers 1.
int vfont_new(std::unique_ptr<kv_vfont>& font);
// Frees the glyphs and the font; null is ignored.
void vfont_free(std::unique_ptr<kv_vfont>& font);

// Read a font file (directory and name joined, opened through the path resolver). Answer the
// number of glyphs read; 0 when the file cannot be opened, is malformed or holds no glyph, and
// the font is then null.
// Binary: a slot count outside 0..256, a code outside 0..255 or a malformed or cut glyph record
// fails; a later glyph with the same code replaces the earlier one.
// Text: the header needs its six values on one line; a glyph code that already has a glyph
// fails; a line that does not give a glyph's four head values ends the glyph list.
int vfont_read_bin(std::unique_ptr<kv_vfont>& font, std::string_view dir, std::string_view name);
int vfont_read_asc(std::unique_ptr<kv_vfont>& font, std::string_view dir, std::string_view name);

// Write the font: the header, then the glyphs of slots 0 to slot count - 1 in slot order. Answer
// 1, or 0 when the file cannot be created or written, or the slot count lies outside 0..256.
int vfont_write_bin(const kv_vfont* font, std::string_view dir, std::string_view name);
int vfont_write_asc(const kv_vfont* font, std::string_view dir, std::string_view name);

// ---- Glyphs -------------------------------------------------------------------------------

// An empty glyph (all counts 0, no points); answers 1.
int vglyph_new(std::unique_ptr<kv_vglyph>& glyph);
// Frees the glyph; null is ignored.
void vglyph_free(std::unique_ptr<kv_vglyph>& glyph);

// Builds a glyph from a polyline drawing: code := codes[0], the stroke point counts := codes[1]
// to codes[stroke_count], advance := numbers[0] truncated, the points := numbers[2], numbers[3],
// ... rounded half away from zero. Answers 1, or 0 (glyph null) when a count is below 1, the
// arrays are too short, the stroke counts do not sum to the point count or a point rounds
// outside -128..127.
int vglyph_from_polylines(std::unique_ptr<kv_vglyph>& glyph, int point_count, int stroke_count,
                          std::span<const double> numbers, std::span<const std::uint8_t> codes);

// The points of one stroke mapped by the matrix into world points, at most room of them; count
// gets the number written. Answers 3 without glyph or for a stroke index outside the glyph, 1
// when the whole stroke fit (also for a stroke without points), 4 when room ran out first.
int vglyph_points(const kv_vglyph* glyph, const kv_matrix& m, int stroke, int room,
                  kv_point* points, int& count);

// Checks a glyph: a code in 0..255, at least one stroke, no negative count, the stroke point
// counts summing to the point count and point_count pairs present. Answers 1 or 0.
int vglyph_valid(const kv_vglyph& glyph);
// Checks the glyph as vglyph_valid does and computes its stroke starts; answers 1 or 0.
int vglyph_index_strokes(kv_vglyph& glyph);

// The glyph's code when it lies in 0..255, else 0.
int vglyph_code(const kv_vglyph* glyph);

// One glyph record. Readers answer 1 with the glyph, 0 at the clean end of the records (nothing
// of a further record present; for text also a line that does not give the four head values)
// and -1 for a malformed or cut record; the glyph is null unless 1 is answered. Writers answer 1,
// also for a null glyph, which writes nothing, and 0 when writing fails or the glyph's counts
// do not match its arrays.
int vglyph_read_bin(std::unique_ptr<kv_vglyph>& glyph, platform::TextFile& in);
int vglyph_write_bin(const kv_vglyph* glyph, platform::TextFile& out);
int vglyph_read_asc(std::unique_ptr<kv_vglyph>& glyph, platform::TextFile& in);
int vglyph_write_asc(const kv_vglyph* glyph, platform::TextFile& out);

// ---- The engine's font slots ---------------------------------------------------------------

// Loads the configured fonts into the slots: 5 when they are loaded already, 98 when KV_FNT_PTH
// is undefined, 21 when a configured font cannot be loaded (the others are loaded), else 0.
// With KV_BINFONT "ON" or "on" the binary copy (the file name with "bin" added) is read, and
// made from the text file when it cannot be read.
int engine_fonts_init();

// Hands out the engine's font slots; answers 1.
int engine_font_table_get(kv_font_slots*& table);

// Frees the fonts of every slot and leaves the slots empty (engine start, exit and reset).
void engine_fonts_free();

} // namespace kelvo
