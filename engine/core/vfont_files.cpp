// Vector font files in their text and binary forms. Both go through the text-mode stream: the
// binary form was written by a text-mode writer, so its bytes 10 stand on disk as 13 10, and the
// stream gives them back byte for byte (a byte 26 is data, not the end of the file).
#include "engine/core/vfont.h"

#include "engine/core/text_helpers.h"
#include "platform/base/binary_file.h"
#include "platform/base/path_resolver.h"
#include "platform/base/text_file.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <optional>

namespace kelvo {

namespace {

// Little-endian fields read from a text-mode stream.
class StreamFields : public platform::LittleEndianReader<StreamFields> {
public:
    // Borrows the stream: it must stay open for as long as this reader is used. Direct reads on
    // the same stream may be mixed with field reads, since both move the one position.
    explicit StreamFields(platform::TextFile& in) : in_(in) {}
    // Hook the base class calls for its bytes. A short read counts as failure, so a field cut off
    // by the end of the file is reported instead of half filled.
    bool read_bytes(void* dst, std::size_t n) { return in_.read(dst, n) == n; }

private:
    platform::TextFile& in_;
};

std::unique_ptr<platform::TextFile> open_font_file(std::string_view dir, std::string_view name,
                                                   platform::TextMode mode) {
    const std::string path = path_join(dir, name);
    // Writing may name a file that does not exist yet, so the path is resolved for creation.
    // Reading needs a file that is already there.
    if (mode == platform::TextMode::write)
        return platform::TextFile::open(platform::resolve_for_create(path), mode);
    const std::optional<std::filesystem::path> found = platform::resolve_existing(path);
    if (!found)
        return nullptr;
    // Opening a directory for reading can succeed on some systems and fail only at the first read,
    // so it is turned away here. The error-code overload does not throw; if the query fails, the
    // open below decides.
    std::error_code ec;
    if (std::filesystem::is_directory(*found, ec))
        return nullptr;
    return platform::TextFile::open(*found, mode);
}

bool fits_i16(long v) {
    return v >= std::numeric_limits<std::int16_t>::min() &&
           v <= std::numeric_limits<std::int16_t>::max();
}

// The integers at the start of a line's words, as "%d" conversions read them: at most `most`,
// ending at the first word that is not a whole number.
std::vector<long> line_numbers(std::string_view line, std::size_t most) {
    // Words before the first bad one are kept, so callers detect a malformed line by comparing the
    // size with what they need: "5 9 x 3" with `most` 4 gives {5, 9}.
    std::vector<long> values;
    std::size_t pos = 0;
    while (values.size() < most && pos < line.size()) {
        const std::string word = str_next_word(line, pos);
        std::string_view digits = word;
        // std::from_chars accepts a minus sign but no plus sign, so "+12" is passed on as "12". A
        // lone "+" leaves nothing and ends the list.
        if (!digits.empty() && digits.front() == '+')
            digits.remove_prefix(1);
        long v = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        // The whole word must be consumed, so "12a" is refused rather than read as 12. The 32-bit
        // limits matter where long is 64 bits wide; they let the font id be narrowed without loss.
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
            v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max())
            break;
        values.push_back(v);
    }
    return values;
}

// Only the first word counts, and "#5" is a comment as much as "#" is. A line without words is not
// a comment, so read_content_line hands blank lines to its caller.
bool is_comment(std::string_view line) {
    std::size_t pos = 0;
    const std::string word = str_next_word(line, pos);
    return !word.empty() && word.front() == '#';
}

// Reads the next line that is not a comment line; false at the end of the file.
bool read_content_line(platform::TextFile& in, std::string& line) {
    while (in.read_line(line)) {
        if (!is_comment(line))
            return true;
    }
    return false;
}

// The glyphs a font file holds: slots 0 to slot count - 1. False for a slot count outside 0..256.
bool font_writable(const kv_vfont* font) {
    // The writers index the glyph slots up to slot_count without another test, so this must hold
    // before their loops run.
    return font != nullptr && font->slot_count >= 0 && font->slot_count <= KV_VFONT_CODES;
}

} // namespace

// ---- Binary form --------------------------------------------------------------------------

int vglyph_read_bin(std::unique_ptr<kv_vglyph>& glyph, platform::TextFile& in) {
    // Returns 1 with a glyph, 0 at a clean end of the file and -1 for a broken record. The glyph
    // is handed over only on success; otherwise the caller's pointer stays null.
    glyph.reset();
    // Looking one byte ahead separates the two ways to run out of data: no byte at all is the
    // normal end, while a record that stops after its first byte is an error.
    const int first = in.get();
    if (first < 0)
        return 0;
    in.unget(first);
    auto g = std::make_unique<kv_vglyph>();
    StreamFields f(in);
    if (!f.read_i16(g->code) || !f.read_i16(g->advance) || !f.read_i16(g->stroke_count) ||
        !f.read_i16(g->point_count))
        return -1;
    // Must precede the resizes: a negative count converted to std::size_t would ask for an
    // enormous vector.
    if (g->stroke_count < 1 || g->point_count < 1)
        return -1;
    g->stroke_points.resize(static_cast<std::size_t>(g->stroke_count));
    for (std::int16_t& n : g->stroke_points) {
        if (!f.read_i16(n))
            return -1;
    }
    // A point is an x and a y of one signed byte each. With 2 strokes and 5 points the record is 8
    // bytes of fields, 4 of stroke counts and 10 of coordinates, 22 in the stream.
    g->points.resize(2 * static_cast<std::size_t>(g->point_count));
    if (in.read(g->points.data(), g->points.size()) != g->points.size())
        return -1;
    if (vglyph_index_strokes(*g) == 0)
        return -1;
    glyph = std::move(g);
    return 1;
}

int vglyph_write_bin(const kv_vglyph* glyph, platform::TextFile& out) {
    // An empty slot counts as written without leaving any bytes, so the font writer can pass each
    // slot without testing it.
    if (glyph == nullptr)
        return 1;
    if (vglyph_valid(*glyph) == 0)
        return 0;
    std::string bytes;
    platform::ByteWriter w(bytes);
    w.write_i16(glyph->code);
    w.write_i16(glyph->advance);
    w.write_i16(glyph->stroke_count);
    w.write_i16(glyph->point_count);
    for (std::int16_t n : glyph->stroke_points)
        w.write_i16(n);
    w.write_bytes(glyph->points.data(), glyph->points.size());
    return out.write(bytes) ? 1 : 0;
}

int vfont_read_bin(std::unique_ptr<kv_vfont>& font, std::string_view dir, std::string_view name) {
    font.reset();
    std::unique_ptr<platform::TextFile> in = open_font_file(dir, name, platform::TextMode::read);
    if (in == nullptr)
        return 0;
    // The header is a 4-byte id, the fixed name field and six 16-bit fields, so
    // KV_VFONT_BIN_HEADER has to equal KV_VFONT_NAME_MAX + 16. The two fields written as 0 are
    // read only to step over them.
    std::uint8_t header[KV_VFONT_BIN_HEADER];
    if (in->read(header, sizeof header) != sizeof header)
        return 0;
    platform::ByteReader h(header);
    auto f = std::make_unique<kv_vfont>();
    char name_bytes[KV_VFONT_NAME_MAX];
    std::int16_t zero = 0;
    std::int16_t reserved = 0;
    h.read_i32(f->id);
    h.read_bytes(name_bytes, sizeof name_bytes);
    h.read_i16(zero);
    h.read_i16(f->height);
    h.read_i16(f->width);
    h.read_i16(f->metric);
    h.read_i16(f->slot_count);
    h.read_i16(reserved);
    // A name that fills the field has no terminating NUL, so the length search is bounded by the
    // field size.
    f->name.assign(name_bytes, strnlen(name_bytes, sizeof name_bytes));
    if (f->slot_count < 0 || f->slot_count > KV_VFONT_CODES)
        return 0;

    int count = 0;
    // The file stores no glyph count; records follow one another until the stream ends. One broken
    // record rejects the whole font, and `font` stays null because only the local `f` was filled.
    for (;;) {
        std::unique_ptr<kv_vglyph> g;
        const int r = vglyph_read_bin(g, *in);
        if (r == 0)
            break;
        if (r < 0)
            return 0;
        // A repeated code replaces the earlier glyph and is still counted, so the result is the
        // number of records read. The text reader refuses repeats instead.
        f->glyphs[static_cast<std::size_t>(g->code)] = std::move(g);
        ++count;
    }
    if (count == 0)
        return 0;
    font = std::move(f);
    return count;
}

int vfont_write_bin(const kv_vfont* font, std::string_view dir, std::string_view name) {
    // Checked before opening, so a font that cannot be written does not touch the file system.
    if (!font_writable(font))
        return 0;
    std::unique_ptr<platform::TextFile> out = open_font_file(dir, name, platform::TextMode::write);
    if (out == nullptr)
        return 0;
    std::string header;
    platform::ByteWriter w(header);
    // Zero-filled so that a short name is padded with NULs; a longer one is cut to the field size.
    char name_bytes[KV_VFONT_NAME_MAX] = {};
    std::memcpy(name_bytes, font->name.data(),
                std::min(font->name.size(), static_cast<std::size_t>(KV_VFONT_NAME_MAX)));
    w.write_i32(font->id);
    w.write_bytes(name_bytes, sizeof name_bytes);
    w.write_i16(0);
    w.write_i16(font->height);
    w.write_i16(font->width);
    w.write_i16(font->metric);
    w.write_i16(font->slot_count);
    w.write_i16(0);
    bool ok = out->write(header);
    for (int code = 0; ok && code < font->slot_count; ++code)
        ok = vglyph_write_bin(font->glyphs[static_cast<std::size_t>(code)].get(), *out) == 1;
    // close() stands first so that it runs even after a failed write, and its own failure also
    // makes the result 0.
    return out->close() && ok ? 1 : 0;
}

// ---- Text form ----------------------------------------------------------------------------

int vglyph_read_asc(std::unique_ptr<kv_vglyph>& glyph, platform::TextFile& in) {
    glyph.reset();
    std::string line;
    if (!read_content_line(in, line))
        return 0;
    // Fewer than four leading numbers, as on a blank line, means the end of the glyph list and not
    // an error. Four numbers out of range give -1.
    const std::vector<long> head = line_numbers(line, 4);
    if (head.size() < 4)
        return 0;
    if (!fits_i16(head[0]) || !fits_i16(head[1]) || head[2] < 1 || head[3] < 0 ||
        !fits_i16(head[2]) || !fits_i16(head[3]))
        return -1;
    auto g = std::make_unique<kv_vglyph>();
    g->code = static_cast<std::int16_t>(head[0]);
    g->advance = static_cast<std::int16_t>(head[1]);
    g->stroke_count = static_cast<std::int16_t>(head[2]);
    g->point_count = static_cast<std::int16_t>(head[3]);

    if (!read_content_line(in, line))
        return -1;
    // Numbers beyond stroke_count on this line are ignored; too few reject the glyph.
    const std::vector<long> counts = line_numbers(line, static_cast<std::size_t>(g->stroke_count));
    if (counts.size() != static_cast<std::size_t>(g->stroke_count))
        return -1;
    for (long n : counts) {
        if (!fits_i16(n))
            return -1;
        g->stroke_points.push_back(static_cast<std::int16_t>(n));
    }
    g->points.resize(2 * static_cast<std::size_t>(g->point_count));
    // Has to come before the coordinates are read: the loop below converts each stroke count to
    // unsigned and stores into `points` without a bounds test.
    if (vglyph_valid(*g) == 0)
        return -1;

    std::size_t at = 0;
    for (std::int16_t n : g->stroke_points) {
        // Coordinate lines are read without skipping comments, one line per stroke. A "#" line
        // here yields no numbers and so fails a stroke that has points.
        if (!in.read_line(line))
            return -1;
        // A stroke of 3 points needs 6 numbers: five reject the glyph, a seventh is ignored.
        const std::size_t wanted = 2 * static_cast<std::size_t>(n);
        const std::vector<long> xy = line_numbers(line, wanted);
        if (xy.size() != wanted)
            return -1;
        for (long v : xy) {
            if (v < -128 || v > 127)
                return -1;
            g->points[at++] = static_cast<std::int8_t>(v);
        }
    }
    if (vglyph_index_strokes(*g) == 0)
        return -1;
    glyph = std::move(g);
    return 1;
}

int vglyph_write_asc(const kv_vglyph* glyph, platform::TextFile& out) {
    if (glyph == nullptr)
        return 1;
    if (vglyph_valid(*glyph) == 0)
        return 0;
    // The "#" line is skipped as a comment on reading. The code, advance and two counts then form
    // the four-number line that vglyph_read_asc starts from.
    bool ok = out.printf("#\n%d  %d  %d  %d\n", glyph->code, glyph->advance, glyph->stroke_count,
                         glyph->point_count) >= 0;
    for (std::int16_t n : glyph->stroke_points)
        ok = ok && out.printf("%d  ", n) >= 0;
    ok = ok && out.put('\n');
    std::size_t at = 0;
    for (std::int16_t n : glyph->stroke_points) {
        for (int i = 0; i < n; ++i, at += 2)
            ok = ok && out.printf("%d %d  ", glyph->points[at], glyph->points[at + 1]) >= 0;
        // The line break after each stroke is part of the format, since the reader takes exactly
        // one line per stroke.
        ok = ok && out.put('\n');
    }
    return ok ? 1 : 0;
}

int vfont_read_asc(std::unique_ptr<kv_vfont>& font, std::string_view dir, std::string_view name) {
    font.reset();
    std::unique_ptr<platform::TextFile> in = open_font_file(dir, name, platform::TextMode::read);
    if (in == nullptr)
        return 0;
    std::string line;
    if (!read_content_line(*in, line))
        return 0;
    // id, name, height, width, metric, slot count: the name is one word of any kind.
    std::size_t pos = 0;
    // For "7 simplex 21 14 3 128" this takes the 7. Two word reads then move `pos` past the id and
    // the name, and the rest gives 21, 14, 3 and the slot count 128.
    std::vector<long> values = line_numbers(line, 1);
    if (values.size() != 1)
        return 0;
    str_next_word(line, pos);
    const std::string font_name = str_next_word(line, pos);
    if (font_name.empty())
        return 0;
    const std::vector<long> metrics = line_numbers(std::string_view(line).substr(pos), 4);
    if (metrics.size() != 4 || !fits_i16(metrics[0]) || !fits_i16(metrics[1]) ||
        !fits_i16(metrics[2]) || metrics[3] < 0 || metrics[3] > KV_VFONT_CODES)
        return 0;
    auto f = std::make_unique<kv_vfont>();
    f->id = static_cast<std::int32_t>(values[0]);
    f->name = font_name.substr(0, KV_VFONT_NAME_MAX);
    f->height = static_cast<std::int16_t>(metrics[0]);
    f->width = static_cast<std::int16_t>(metrics[1]);
    f->metric = static_cast<std::int16_t>(metrics[2]);
    f->slot_count = static_cast<std::int16_t>(metrics[3]);

    int count = 0;
    for (;;) {
        std::unique_ptr<kv_vglyph> g;
        const int r = vglyph_read_asc(g, *in);
        if (r == 0)
            break;
        // After a failed read `g` is null, so slot 0 merely stands in until the test below
        // returns. An occupied slot means a repeated code, which rejects the font.
        std::unique_ptr<kv_vglyph>& slot = f->glyphs[static_cast<std::size_t>(g ? g->code : 0)];
        if (r < 0 || slot != nullptr)
            return 0;
        slot = std::move(g);
        ++count;
    }
    if (count == 0)
        return 0;
    font = std::move(f);
    return count;
}

int vfont_write_asc(const kv_vfont* font, std::string_view dir, std::string_view name) {
    if (!font_writable(font))
        return 0;
    std::unique_ptr<platform::TextFile> out = open_font_file(dir, name, platform::TextMode::write);
    if (out == nullptr)
        return 0;
    bool ok = out->printf("#\n#   kelvo vfont \n#\n") >= 0 &&
              out->printf("%d  %s  %d  %d  %d  %d \n", font->id, font->name.c_str(), font->height,
                          font->width, font->metric, font->slot_count) >= 0;
    // Slots are written in code order, and an empty one adds nothing, because each glyph carries
    // its own code. The first failure stops the loop.
    for (int code = 0; ok && code < font->slot_count; ++code)
        ok = vglyph_write_asc(font->glyphs[static_cast<std::size_t>(code)].get(), *out) == 1;
    return out->close() && ok ? 1 : 0;
}

} // namespace kelvo
