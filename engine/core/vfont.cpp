// Vector fonts in memory: font and glyph records, glyphs built from polylines, the world points
// of a stroke, and the engine's font slots with the loading of the configured fonts.
#include "engine/core/vfont.h"

#include "engine/core/config_file.h"
#include "engine/core/engine_globals.h"
#include "engine/core/text_helpers.h"
#include "platform/base/numeric.h"

#include <cmath>

namespace kelvo {

namespace {

constexpr int KV_STATUS_ALREADY = 5;
constexpr int KV_STATUS_FONT_MISSING = 21;
constexpr int KV_STATUS_NO_FONT_PATH = 98;

// Shared by engine_fonts_init, engine_font_table_get and engine_fonts_free. The index is the font
// number itself, so slot 0 stays null through loading, which starts at 1.
kv_font_slots font_slots;

// Reads one configured font into the slot, in binary mode from its binary copy (made from the
// text file when the copy cannot be read). Answers whether the slot holds a font.
bool font_load(std::unique_ptr<kv_vfont>& slot, std::string_view dir, std::string_view file,
               bool binary) {
    if (!binary)
        return vfont_read_asc(slot, dir, file) > 0;
    const std::string bin_file = path_ext_set(file, "bin");
    // A binary copy that opens but yields no glyph counts as unreadable too, so the text file is
    // then read and the copy written anew.
    if (vfont_read_bin(slot, dir, bin_file) > 0)
        return true;
    if (vfont_read_asc(slot, dir, file) <= 0)
        return false;
    // The copy only speeds up the next start; a folder that cannot be written is no failure.
    vfont_write_bin(slot.get(), dir, bin_file);
    return true;
}

} // namespace

int vfont_new(std::unique_ptr<kv_vfont>& font) {
    // A font already held by the pointer is freed by this assignment.
    font = std::make_unique<kv_vfont>();
    return 1;
}

void vfont_free(std::unique_ptr<kv_vfont>& font) {
    font.reset();
}

int vglyph_new(std::unique_ptr<kv_vglyph>& glyph) {
    glyph = std::make_unique<kv_vglyph>();
    return 1;
}

void vglyph_free(std::unique_ptr<kv_vglyph>& glyph) {
    glyph.reset();
}

int vglyph_valid(const kv_vglyph& glyph) {
    if (glyph.code < 0 || glyph.code >= KV_VFONT_CODES || glyph.stroke_count < 1 ||
        glyph.point_count < 0 ||
        glyph.stroke_points.size() != static_cast<std::size_t>(glyph.stroke_count) ||
        glyph.points.size() != 2 * static_cast<std::size_t>(glyph.point_count))
        return 0;
    int sum = 0;
    for (std::int16_t n : glyph.stroke_points) {
        // Comparing with what is left keeps sum within point_count, so it cannot overflow: with 5
        // points and counts 3 and 3, the second 3 exceeds the remaining 2 and is refused.
        if (n < 0 || n > glyph.point_count - sum)
            return 0;
        sum += n;
    }
    return sum == glyph.point_count ? 1 : 0;
}

int vglyph_index_strokes(kv_vglyph& glyph) {
    // The check bounds the running sum by point_count, at most 32767, so each start fits its
    // 16-bit field.
    if (vglyph_valid(glyph) == 0)
        return 0;
    glyph.stroke_starts.resize(glyph.stroke_points.size());
    int sum = 0;
    for (std::size_t s = 0; s < glyph.stroke_points.size(); ++s) {
        // Stroke counts 4, 3, 2 give the starts 0, 4, 7, counted in points and not in bytes.
        glyph.stroke_starts[s] = static_cast<std::uint16_t>(sum);
        sum += glyph.stroke_points[s];
    }
    return 1;
}

int vglyph_from_polylines(std::unique_ptr<kv_vglyph>& glyph, int point_count, int stroke_count,
                          std::span<const double> numbers, std::span<const std::uint8_t> codes) {
    glyph.reset();
    // codes holds the character code before the stroke counts, and the coordinates begin at
    // numbers[2], hence the extra 1 and 2. The INT16_MAX limits keep the casts below lossless.
    if (point_count < 1 || stroke_count < 1 || point_count > INT16_MAX ||
        stroke_count > INT16_MAX || codes.size() < static_cast<std::size_t>(stroke_count) + 1 ||
        numbers.size() < 2 + 2 * static_cast<std::size_t>(point_count))
        return 0;
    // Built apart from the output, so every later failure leaves the caller's glyph null.
    auto g = std::make_unique<kv_vglyph>();
    g->code = codes[0];
    g->advance = platform::trunc_sat<std::int16_t>(numbers[0]);
    g->stroke_count = static_cast<std::int16_t>(stroke_count);
    g->point_count = static_cast<std::int16_t>(point_count);
    g->stroke_points.assign(codes.begin() + 1, codes.begin() + 1 + stroke_count);
    g->points.resize(2 * static_cast<std::size_t>(point_count));
    for (std::size_t i = 0; i < g->points.size(); ++i) {
        // std::round takes halves away from zero; a value outside a signed byte would wrap.
        const double v = std::round(numbers[2 + i]);
        // The negated test also refuses NaN, for which both comparisons are false. 127.4 rounds to
        // 127 and passes, while 127.5 rounds to 128 and fails the whole glyph.
        if (!(v >= -128.0 && v <= 127.0))
            return 0;
        g->points[i] = platform::trunc_sat<std::int8_t>(v);
    }
    if (vglyph_index_strokes(*g) == 0)
        return 0;
    glyph = std::move(g);
    return 1;
}

int vglyph_points(const kv_vglyph* glyph, const kv_matrix& m, int stroke, int room,
                  kv_point* points, int& count) {
    count = 0;
    // The last test covers a glyph whose starts were not computed by vglyph_index_strokes; it
    // answers 3 instead of reading past the vector.
    if (glyph == nullptr || stroke < 0 || stroke >= glyph->stroke_count ||
        static_cast<std::size_t>(stroke) >= glyph->stroke_starts.size())
        return 3;
    const int start = glyph->stroke_starts[static_cast<std::size_t>(stroke)];
    const int n = glyph->stroke_points[static_cast<std::size_t>(stroke)];
    // A negative room counts as 0. For a stroke of 5 points and room 3, three points are written
    // and the answer is 4.
    const int fit = room < n ? (room > 0 ? room : 0) : n;
    if (fit > 0)
        geo_points_from_bytes(glyph->points.data() + 2 * start, fit, m, points);
    count = fit;
    return fit < n ? 4 : 1;
}

int vglyph_code(const kv_vglyph* glyph) {
    // Code 0 is ambiguous to the caller: it also stands for a null glyph or a code out of range.
    if (glyph == nullptr || glyph->code < 0 || glyph->code > 255)
        return 0;
    return glyph->code;
}

int engine_fonts_init() {
    kv_globals& g = engine_globals();
    if (g.fonts_loaded != 0)
        return KV_STATUS_ALREADY;
    const char* dir = nullptr;
    int type = 0;
    int index = 0;
    if (log_id_get(KV_FNT_PTH, dir, type, index) != 0 || dir == nullptr)
        return KV_STATUS_NO_FONT_PATH;
    const std::string font_dir = dir;

    const char* mode = nullptr;
    // The comparison is exact, so "On" selects the text files.
    const bool binary = log_id_get(KV_BINFONT, mode, type, index) == 0 && mode != nullptr &&
                        (std::string_view(mode) == "ON" || std::string_view(mode) == "on");

    int result = 0;
    for (int n = 1; n <= KV_NFONTS; ++n) {
        const char* value = nullptr;
        // A font number without a configured value is skipped and does not change the result.
        if (log_id_get(KV_FNT_001 + n - 1, value, type, index) != 0 || value == nullptr)
            continue;
        if (n >= KV_FONT_SLOTS) {
            result = KV_STATUS_FONT_MISSING;
            continue;
        }
        std::size_t pos = 0;
        // Just the first word of the value names the file.
        const std::string file = str_next_word(value, pos);
        std::unique_ptr<kv_vfont>& slot = font_slots[static_cast<std::size_t>(n)];
        if (!font_load(slot, font_dir, file, binary))
            result = KV_STATUS_FONT_MISSING;
    }
    // Set even when a font failed, so a further call answers 5 without a retry. The return for a
    // missing font path comes earlier and leaves the flag at 0.
    g.fonts_loaded = 1;
    return result;
}

int engine_font_table_get(kv_font_slots*& table) {
    // The caller gets the live array, not a copy, and must expect null slots.
    table = &font_slots;
    return 1;
}

void engine_fonts_free() {
    // The loaded flag is not touched here; engine_fonts_init loads again only once that flag is 0.
    for (std::unique_ptr<kv_vfont>& font : font_slots)
        font.reset();
}

} // namespace kelvo
