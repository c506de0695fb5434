/*
 * Checks stroke fonts in their binary and text forms, the glyphs they consist of, and the loading
 * of the fonts named in the configuration. The file tests build images byte by byte or as text,
 * read them and look at the result, which is the number of glyphs, or 0 with a null font when the
 * file is refused. Glyph tests build from number and code arrays and fetch the transformed points
 * of one stroke. The engine tests must initialise the globals and set folder, mode and font names
 * before engine_fonts_init, which then fills a table indexed by font number.
 */
#include "engine/core/vfont.h"

#include "engine/core/config_file.h"
#include "engine/core/engine_globals.h"
#include "platform/base/binary_file.h"
#include "platform/base/text_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace kelvo;

namespace {

std::string read_raw(const std::filesystem::path& p) {
    // Binary mode, so that the tests see the pair 13 10 exactly as it lies on disk.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_raw(const std::filesystem::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Writes bytes as the text-mode writer of the binary form does (10 becomes 13 10).
void write_text_mode(const std::filesystem::path& p, std::string_view bytes) {
    auto out = platform::TextFile::open(p, platform::TextMode::write);
    ASSERT_NE(out, nullptr);
    ASSERT_TRUE(out->write(bytes));
    ASSERT_TRUE(out->close());
}

std::string hex(std::string_view bytes) {
    std::string s;
    static const char digits[] = "0123456789abcdef";
    // The unsigned type matters: a plain char such as 0xf6 may be negative, and its shifted value
    // would then index in front of the digits.
    for (unsigned char c : bytes) {
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}

// A binary font image: header with the slot count, then glyph records given field by field.
struct BinGlyph {
    // Strokes and points are given apart from counts and xy, so a test can write a record that
    // contradicts itself, such as two strokes with no counts.
    int code, advance, strokes, points;
    // Points in each stroke; a well-formed record has as many entries as strokes, and they add up
    // to points.
    std::vector<int> counts;
    // Coordinates as x, y, x, y, each written as one signed byte.
    std::vector<int> xy;
};

// Lays out a header of 4 + 20 + 6 * 2 = 36 bytes and then the records, each with a head of 8
// bytes, two bytes per stroke count and one per coordinate. The bytes are untranslated;
// write_text_mode adds the 13 before each 10 when it stores them.
std::string bin_font(int slot_count, const std::vector<BinGlyph>& glyphs) {
    std::string b;
    platform::ByteWriter w(b);
    w.write_i32(7);
    // The rest of the array is zero, so the name field has its fixed 20 bytes.
    const char name[20] = "bin";
    w.write_bytes(name, sizeof name);
    w.write_i16(0);
    w.write_i16(20);
    w.write_i16(12);
    w.write_i16(0);
    w.write_i16(static_cast<std::int16_t>(slot_count));
    w.write_i16(0);
    for (const BinGlyph& g : glyphs) {
        w.write_i16(static_cast<std::int16_t>(g.code));
        w.write_i16(static_cast<std::int16_t>(g.advance));
        w.write_i16(static_cast<std::int16_t>(g.strokes));
        w.write_i16(static_cast<std::int16_t>(g.points));
        for (int n : g.counts)
            w.write_i16(static_cast<std::int16_t>(n));
        for (int v : g.xy)
            w.write_i8(static_cast<std::int8_t>(v));
    }
    return b;
}

// A record of 8 + 2 + 4 = 14 bytes: code 65, advance 9 and one stroke from (0, 0) to (5, 5).
const BinGlyph kGoodGlyph{65, 9, 1, 2, {2}, {0, 0, 5, 5}};

// After the comment lines come id, name, height 20, width 12, a zero and the slot count 128.
constexpr std::string_view kTextHeader = "#\n#   kelvo vfont \n#\n1  t  20  12  0  128 \n";

class VfontFiles : public ::testing::Test {
protected:
    velmar_test::TempDir dir;
    std::string d() const { return dir.path().string(); }
};

TEST_F(VfontFiles, TextFontRoundTripsThroughTheBinaryForm) {
    std::unique_ptr<kv_vfont> font;
    ASSERT_EQ(vfont_read_asc(font, velmar_test::fixture("vfont").string(), "tiny.txt"), 2);
    EXPECT_EQ(font->id, 1);
    EXPECT_EQ(font->name, "tiny");
    EXPECT_EQ(font->height, 26);
    EXPECT_EQ(font->slot_count, 128);
    const kv_vglyph* a = font->glyphs[65].get();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->point_count, 10);
    // Starts are counted in points, so the first stroke has points 0 to 3 and the second the
    // remaining six of ten.
    EXPECT_EQ(a->stroke_starts, (std::vector<std::uint16_t>{0, 4}));

    ASSERT_EQ(vfont_write_bin(font.get(), d(), "tiny.bin"), 1);
    const std::string disk = read_raw(dir / "tiny.bin");
    // Height 26 stays one byte; width 10 is preceded by 13 as a text-mode writer leaves it.
    EXPECT_EQ(hex(disk.substr(0, 37)), "01000000"
                                       "74696e7900000000000000000000000000000000"
                                       "0000"
                                       "1a00"
                                       "0d0a00"
                                       "0000"
                                       "8000"
                                       "0000");
    // The first glyph record (code 10, two points at 26 and -10/-26) survives the 26 byte.
    EXPECT_EQ(hex(disk.substr(37, 15)), "0d0a000c0001000200"
                                        "0200"
                                        "1a1af6e6");

    std::unique_ptr<kv_vfont> back;
    ASSERT_EQ(vfont_read_bin(back, d(), "tiny.bin"), 2);
    // Writing both fonts as text compares in one step whatever the text form holds, without going
    // through the fields one by one.
    ASSERT_EQ(vfont_write_asc(font.get(), d(), "first.txt"), 1);
    ASSERT_EQ(vfont_write_asc(back.get(), d(), "second.txt"), 1);
    const std::string text = read_raw(dir / "first.txt");
    EXPECT_EQ(text, read_raw(dir / "second.txt"));
    const std::string_view head = "#\r\n#   kelvo vfont \r\n#\r\n1  tiny  26  10  0  128 \r\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_NE(text.find("#\r\n10  12  1  2\r\n2  \r\n26 26  -10 -26  \r\n"), std::string::npos);
}

TEST_F(VfontFiles, BinaryFormRefusesMalformedFilesAndAcceptsWhatTheOriginalWrote) {
    struct Case {
        const char* what;
        int slot_count;
        std::vector<BinGlyph> glyphs;
        int cut; // bytes cut from the end
        // Number of glyphs read; 0 means refused, and the font pointer must then be null.
        int expected;
    };
    // Slot counts up to 256 pass, and code 0 is valid. The counts 3 and -1 add up to the right
    // total of 2 and are still refused, so a check of the sum alone would not do. A cut of 11
    // leaves 3 bytes of the second record's 8-byte head; the good first glyph doesn't save the
    // file.
    const std::vector<Case> cases = {
        {"one glyph", 128, {kGoodGlyph}, 0, 1},
        {"slot count 256", 256, {kGoodGlyph}, 0, 1},
        {"code 0", 128, {{0, 9, 1, 2, {2}, {0, 0, 5, 5}}}, 0, 1},
        {"no glyph", 128, {}, 0, 0},
        {"slot count 257", 257, {kGoodGlyph}, 0, 0},
        {"negative slot count", -1, {kGoodGlyph}, 0, 0},
        {"code 256", 128, {{256, 9, 1, 2, {2}, {0, 0, 5, 5}}}, 0, 0},
        {"negative code", 128, {{-1, 9, 1, 2, {2}, {0, 0, 5, 5}}}, 0, 0},
        {"stroke count 0", 128, {{65, 9, 0, 2, {}, {0, 0, 5, 5}}}, 0, 0},
        {"negative stroke count", 128, {{65, 9, -1, 2, {}, {0, 0, 5, 5}}}, 0, 0},
        {"point count 0", 128, {{65, 9, 1, 0, {0}, {}}}, 0, 0},
        {"negative point count", 128, {{65, 9, 1, -2, {2}, {}}}, 0, 0},
        {"negative stroke points", 128, {{65, 9, 2, 2, {3, -1}, {0, 0, 5, 5}}}, 0, 0},
        {"stroke points short of the count", 128, {{65, 9, 2, 2, {1, 0}, {0, 0, 5, 5}}}, 0, 0},
        {"cut in the points", 128, {kGoodGlyph, kGoodGlyph}, 1, 0},
        {"cut in the head", 128, {kGoodGlyph, kGoodGlyph}, 11, 0},
    };
    for (const Case& c : cases) {
        std::string bytes = bin_font(c.slot_count, c.glyphs);
        // Cut before the text-mode translation, so the numbers refer to the plain record layout.
        bytes.resize(bytes.size() - static_cast<std::size_t>(c.cut));
        write_text_mode(dir / "f.bin", bytes);
        std::unique_ptr<kv_vfont> font;
        EXPECT_EQ(vfont_read_bin(font, d(), "f.bin"), c.expected) << c.what;
        EXPECT_EQ(font != nullptr, c.expected > 0) << c.what;
    }
    // One byte short of the 36-byte header.
    write_text_mode(dir / "short.bin", bin_font(128, {}).substr(0, 35));
    std::unique_ptr<kv_vfont> font;
    EXPECT_EQ(vfont_read_bin(font, d(), "short.bin"), 0);
    EXPECT_EQ(vfont_read_bin(font, d(), "missing.bin"), 0);
}

TEST_F(VfontFiles, DuplicateCodesReplaceInBinaryAndFailInText) {
    BinGlyph later = kGoodGlyph;
    later.advance = 33;
    write_text_mode(dir / "dup.bin", bin_font(128, {kGoodGlyph, later}));
    std::unique_ptr<kv_vfont> font;
    // The result counts records, not filled slots: both have code 65 and share one slot, where the
    // later advance of 33 wins.
    ASSERT_EQ(vfont_read_bin(font, d(), "dup.bin"), 2);
    EXPECT_EQ(font->glyphs[65]->advance, 33);

    const std::string glyph = "65 9 1 2\n2\n0 0 5 5\n";
    write_raw(dir / "dup.txt", std::string(kTextHeader) + glyph + "#\n" + glyph);
    EXPECT_EQ(vfont_read_asc(font, d(), "dup.txt"), 0);
    // The pointer still held the binary font before this call; a failed read drops it instead of
    // leaving the old font in place.
    EXPECT_EQ(font, nullptr);
}

TEST_F(VfontFiles, TextFormRefusalsAndTheEmptyLineRules) {
    struct Case {
        const char* what;
        std::string text;
        int expected;
    };
    const std::string good = "#\n65 9 1 2\n2\n0 0 5 5\n";
    const std::string h = std::string(kTextHeader);
    // Comment lines are allowed between glyphs and before the counts line, but not where a stroke
    // line belongs. An empty line ends the glyph list, so the 66 after it isn't read and the
    // result stays 1; before the header it makes the file unreadable. A coordinate must fit a
    // signed byte, which rules out 128.
    const std::vector<Case> cases = {
        {"one glyph", h + good, 1},
        {"code 0 in slot 0", h + "0 9 1 1\n1\n3 4\n", 1},
        {"comments before the counts line", h + "66 9 1 1\n# note\n1\n3 4\n", 1},
        {"empty line before a glyph ends the list", h + good + "\n" + "66 9 1 1\n1\n3 4\n", 1},
        {"empty line before the header", "\n" + h + good, 0},
        {"header short of a value", "1 t 20 12 0\n" + good, 0},
        {"header slot count 257", "1 t 20 12 0 257\n" + good, 0},
        {"header slot count 256", "1 t 20 12 0 256\n" + good, 1},
        {"no glyph", h, 0},
        {"code 256", h + "256 9 1 1\n1\n3 4\n", 0},
        {"stroke count 0", h + "65 9 0 0\n\n", 0},
        {"negative stroke count", h + "65 9 -1 2\n2\n0 0 5 5\n", 0},
        {"negative point count", h + "65 9 1 -2\n2\n0 0 5 5\n", 0},
        {"stroke points not summing", h + "65 9 2 3\n1 1\n0 0\n5 5\n", 0},
        {"negative stroke points", h + "65 9 2 2\n3 -1\n0 0 5 5 6 6\n\n", 0},
        {"counts line short", h + "65 9 2 2\n2\n0 0 5 5\n", 0},
        {"stroke line short", h + "65 9 1 2\n2\n0 0 5\n", 0},
        {"point outside a byte", h + "65 9 1 2\n2\n0 0 5 128\n", 0},
        {"file ends inside a glyph", h + "65 9 1 2\n2\n", 0},
        {"comment where a stroke line belongs", h + "65 9 1 2\n2\n# 0 0 5 5\n0 0 5 5\n", 0},
    };
    for (const Case& c : cases) {
        write_raw(dir / "f.txt", c.text);
        std::unique_ptr<kv_vfont> font;
        EXPECT_EQ(vfont_read_asc(font, d(), "f.txt"), c.expected) << c.what;
        EXPECT_EQ(font != nullptr, c.expected > 0) << c.what;
    }
    write_raw(dir / "zero.txt", h + "0 9 1 1\n1\n3 4\n");
    std::unique_ptr<kv_vfont> font;
    ASSERT_EQ(vfont_read_asc(font, d(), "zero.txt"), 1);
    // Code 0 has to land in slot 0 and not be taken for an unused slot.
    ASSERT_NE(font->glyphs[0], nullptr);
    EXPECT_EQ(font->glyphs[0]->points, (std::vector<std::int8_t>{3, 4}));
}

TEST_F(VfontFiles, LongStrokeLinesAreReadWhole) {
    std::ostringstream s;
    s << kTextHeader << "#\n65 9 1 150\n150\n";
    // A pair takes at least 10 characters with its blanks, so 150 of them make one line of 1500 or
    // more. The remainders keep x between -127 and -100 and y between 100 and 126, inside a signed
    // byte.
    for (int i = 0; i < 150; ++i)
        s << -100 - (i % 28) << ' ' << 100 + (i % 27) << "  ";
    s << '\n';
    ASSERT_GT(s.str().size(), 1000u);
    write_raw(dir / "long.txt", s.str());
    std::unique_ptr<kv_vfont> font;
    ASSERT_EQ(vfont_read_asc(font, d(), "long.txt"), 1);
    const kv_vglyph& g = *font->glyphs[65];
    // The last point, number 149, has its x at 2 * 149 = 298: 149 % 28 is 9, which gives -109. Its
    // y is 100 + 14 = 114.
    EXPECT_EQ(g.points[298], -100 - 149 % 28);
    EXPECT_EQ(g.points[299], 100 + 149 % 27);
}

TEST_F(VfontFiles, WritingStopsAtTheSlotCount) {
    std::unique_ptr<kv_vfont> font;
    vfont_new(font);
    font->name = "cut";
    // With the slot count set to 100 further down, 99 is the last code that may be written; 100
    // tests the boundary and 200 lies well beyond it.
    for (int code : {65, 99, 100, 200}) {
        std::unique_ptr<kv_vglyph> g;
        // The first pair holds the advance and an unused 0, and the points follow. In codes the
        // glyph's own code comes first, then the number of points in each stroke.
        const double numbers[] = {9.0, 0.0, 1.0, 2.0};
        const std::uint8_t codes[] = {static_cast<std::uint8_t>(code), 1};
        ASSERT_EQ(vglyph_from_polylines(g, 1, 1, numbers, codes), 1);
        font->glyphs[static_cast<std::size_t>(code)] = std::move(g);
    }
    font->slot_count = 100;
    ASSERT_EQ(vfont_write_bin(font.get(), d(), "cut.bin"), 1);
    ASSERT_EQ(vfont_write_asc(font.get(), d(), "cut.txt"), 1);
    std::unique_ptr<kv_vfont> back;
    EXPECT_EQ(vfont_read_bin(back, d(), "cut.bin"), 2);
    EXPECT_EQ(vfont_read_asc(back, d(), "cut.txt"), 2);
    EXPECT_EQ(back->glyphs[100], nullptr);

    // More slots than 256 are refused on writing too, just like a null font or a folder that
    // doesn't exist.
    font->slot_count = 257;
    EXPECT_EQ(vfont_write_bin(font.get(), d(), "bad.bin"), 0);
    EXPECT_EQ(vfont_write_bin(nullptr, d(), "bad.bin"), 0);
    EXPECT_EQ(vfont_write_asc(font.get(), (dir / "no" / "such").string(), "x.txt"), 0);
}

TEST(Vglyph, FromPolylinesRoundsAwayFromZeroAndRefusesWhatWouldWrap) {
    std::unique_ptr<kv_vglyph> g;
    // The advance is cut, 7.9 to 7, but coordinates are rounded: 1.5 to 2, -1.5 to -2, 127.4 to
    // 127 and -128.4 to -128, the last two being the ends of a signed byte.
    const double numbers[] = {7.9, 0.0, 1.5, -1.5, 127.4, -128.4, 2.0, 3.0};
    const std::uint8_t codes[] = {66, 2, 1};
    ASSERT_EQ(vglyph_from_polylines(g, 3, 2, numbers, codes), 1);
    EXPECT_EQ(g->code, 66);
    EXPECT_EQ(g->advance, 7);
    EXPECT_EQ(g->points, (std::vector<std::int8_t>{2, -2, 127, -128, 2, 3}));
    EXPECT_EQ(g->stroke_starts, (std::vector<std::uint16_t>{0, 2}));

    // 127.5 would round to 128, which doesn't fit. The glyph built above is dropped, so g is null
    // after the refusal.
    const double wide[] = {7.0, 0.0, 127.5, 0.0};
    const std::uint8_t one[] = {66, 1};
    EXPECT_EQ(vglyph_from_polylines(g, 1, 1, wide, one), 0);
    EXPECT_EQ(g, nullptr);
    // Strokes of 1 + 1 points don't make up the three points announced.
    const std::uint8_t unsummed[] = {66, 1, 1};
    EXPECT_EQ(vglyph_from_polylines(g, 3, 2, numbers, unsummed), 0);
    EXPECT_EQ(vglyph_from_polylines(g, 5, 2, numbers, codes), 0); // numbers too short
}

TEST(Vglyph, PointsOfOneStroke) {
    std::unique_ptr<kv_vglyph> g;
    const double numbers[] = {9, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 9, 9};
    // Code 65 and then strokes of 5, 0 and 1 points; the empty one in the middle must still keep
    // its index.
    const std::uint8_t codes[] = {65, 5, 0, 1};
    ASSERT_EQ(vglyph_from_polylines(g, 6, 3, numbers, codes), 1);
    // Maps x to 2x + 10 and y to y - 1, so the third point (3, 3) becomes (16, 2).
    kv_matrix m{2.0, 0.0, 10.0, 0.0, 1.0, -1.0};
    kv_point out[5] = {};
    int count = -1;
    // Room for three of five points: the call fills what fits, sets count to 3 and returns 4 to
    // say that the stroke was cut.
    EXPECT_EQ(vglyph_points(g.get(), m, 0, 3, out, count), 4);
    EXPECT_EQ(count, 3);
    EXPECT_DOUBLE_EQ(out[2].x, 16.0);
    EXPECT_DOUBLE_EQ(out[2].y, 2.0);
    EXPECT_EQ(vglyph_points(g.get(), m, 0, 5, out, count), 1);
    EXPECT_EQ(count, 5);
    // A stroke without points is a valid answer with count 0, unlike an index outside 0 to 2,
    // which gives 3.
    EXPECT_EQ(vglyph_points(g.get(), m, 1, 5, out, count), 1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(vglyph_points(g.get(), m, 2, 5, out, count), 1);
    EXPECT_DOUBLE_EQ(out[0].x, 28.0);
    EXPECT_EQ(vglyph_points(g.get(), m, 3, 5, out, count), 3);
    EXPECT_EQ(vglyph_points(g.get(), m, -1, 5, out, count), 3);
    EXPECT_EQ(vglyph_points(nullptr, m, 0, 5, out, count), 3);
    EXPECT_EQ(vglyph_code(g.get()), 65);
    // A null glyph gives 0, which is also a valid code, so this result alone doesn't tell the two
    // apart.
    EXPECT_EQ(vglyph_code(nullptr), 0);
}

// ---- Loading the configured fonts -----------------------------------------------------------

class EngineFonts : public ::testing::Test {
protected:
    void SetUp() override {
        engine_globals_reset();
        ASSERT_EQ(engine_globals_init(), 0);
    }
    void TearDown() override { engine_globals_reset(); }

    void set(int slot, std::string_view value) {
        // Font settings are stored under their number counted from 1, so KV_FNT_001 + 1 is font 2
        // and ends up in slots()[2]. Other settings are plain, with number 1.
        const bool font = slot >= KV_FNT_001 && slot < KV_FNT_001 + KV_NFONTS;
        ASSERT_EQ(log_id_set(slot, kv_config_keys[static_cast<std::size_t>(slot)], value,
                             font ? KV_LOGID_NUMBERED : KV_LOGID_PLAIN,
                             font ? slot - KV_FNT_001 + 1 : 1),
                  0);
    }
    void set_font_dir() { set(KV_FNT_PTH, dir.path().string() + "/"); }
    const kv_font_slots& slots() {
        kv_font_slots* table = nullptr;
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
        EXPECT_EQ(engine_font_table_get(table), 1);
        return *table;
    }

    velmar_test::TempDir dir;
};

TEST_F(EngineFonts, BinaryModeWritesTheCopyFirstAndReadsItNext) {
    std::filesystem::copy_file(velmar_test::fixture("vfont/tiny.txt"), dir / "x.txt");
    set_font_dir();
    set(KV_BINFONT, "on");
    set(KV_FNT_001 + 1, "x.txt more words");
    // Just the first word of "x.txt more words" is the file name; the binary copy is that name
    // with "bin" added.
    ASSERT_EQ(engine_fonts_init(), 0);
    ASSERT_TRUE(std::filesystem::exists(dir / "x.txtbin"));
    ASSERT_NE(slots()[2], nullptr);
    EXPECT_EQ(slots()[2]->name, "tiny");
    // Fonts are loaded once per start; a second call gives 5 until the globals have been reset.
    EXPECT_EQ(engine_fonts_init(), 5);

    // Next start: the binary copy is read even though the text file changed meanwhile.
    write_raw(dir / "x.txt", "1 changed 20 12 0 128\n65 9 1 1\n1\n3 4\n");
    // Reset and init stand in for a new program start, after which folder, mode and font are set
    // again.
    engine_globals_reset();
    ASSERT_EQ(engine_globals_init(), 0);
    set_font_dir();
    set(KV_BINFONT, "ON");
    set(KV_FNT_001 + 1, "x.txt");
    ASSERT_EQ(engine_fonts_init(), 0);
    // The text file now says "changed", so the name "tiny" can only come from the binary copy.
    EXPECT_EQ(slots()[2]->name, "tiny");
}

TEST_F(EngineFonts, ModeMissingFontsAndLimits) {
    std::filesystem::copy_file(velmar_test::fixture("vfont/tiny.txt"), dir / "x.txt");
    set_font_dir();
    set(KV_BINFONT, "On"); // only "ON" and "on" choose binary mode
    set(KV_FNT_001, "x.txt");
    set(KV_FNT_001 + 2, "missing.txt");
    set(KV_FNT_001 + 37, "x.txt"); // font 38 has no slot
    // The call reports 21, yet font 1 is loaded. The load also counts as done, so the repeat at
    // the end gives 5 rather than a new attempt.
    EXPECT_EQ(engine_fonts_init(), 21);
    EXPECT_FALSE(std::filesystem::exists(dir / "x.txtbin"));
    EXPECT_NE(slots()[1], nullptr);
    EXPECT_EQ(slots()[3], nullptr);
    // Font numbers start at 1, and entry 0 stays empty.
    EXPECT_EQ(slots()[0], nullptr);
    EXPECT_EQ(engine_fonts_init(), 5);
}

TEST_F(EngineFonts, NoFontFolderAndAFolderThatCannotBeWritten) {
    // Without a folder the call gives 98 but doesn't count as the one load, since the call further
    // down still succeeds.
    EXPECT_EQ(engine_fonts_init(), 98);
    std::filesystem::copy_file(velmar_test::fixture("vfont/tiny.txt"), dir / "x.txt");
    // A folder in the copy's place: the copy can be neither read nor written.
    std::filesystem::create_directory(dir / "x.txtbin");
    set_font_dir();
    set(KV_BINFONT, "ON");
    set(KV_FNT_001, "x.txt");
    // The copy is only a shortcut: when it fails, the font comes from the text file and the status
    // stays 0.
    EXPECT_EQ(engine_fonts_init(), 0);
    EXPECT_NE(slots()[1], nullptr);
}

TEST_F(EngineFonts, EngineExitAndResetFreeTheSlots) {
    std::filesystem::copy_file(velmar_test::fixture("vfont/tiny.txt"), dir / "x.txt");
    set_font_dir();
    set(KV_FNT_001, "x.txt");
    ASSERT_EQ(engine_fonts_init(), 0);
    ASSERT_NE(slots()[1], nullptr);
    ASSERT_EQ(engine_globals_exit(), 0);
    // The table can still be asked for after the exit, but its entry is null, so a font pointer
    // taken earlier must not be used any more.
    EXPECT_EQ(slots()[1], nullptr);
    ASSERT_EQ(engine_globals_init(), 0);
    set_font_dir();
    set(KV_FNT_001, "x.txt");
    ASSERT_EQ(engine_fonts_init(), 0);
    // The second round frees through a reset without an exit before it, which has to empty the
    // slots as well.
    engine_globals_reset();
    EXPECT_EQ(slots()[1], nullptr);
}

} // namespace
