// The palette file as the colour lists read it: line k is entry k, the first line without five
// fields ends reading, and damaged files never take more than the table holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/palette_file.h"
#include "temp_dir.h"

using velmar::PaletteRgb;
using velmar::PaletteTable;
using velmar::ReadPaletteFile;

namespace {

// Marks entries that no line has set. The colours in the test files differ from it, so an entry
// still holding it was not written.
constexpr std::uint32_t kUnset = 0x00abcdef;

PaletteTable unset_table() {
    PaletteTable table;
    table.fill(kUnset);
    return table;
}

// The colours a file gives, in entry order.
std::vector<std::uint32_t> read_colours(const std::string& bytes) {
    // Every test that goes through this helper also checks that the count fits the table and that
    // no entry behind the count was written, whatever the bytes were.
    PaletteTable table = unset_table();
    const int n = ReadPaletteFile(bytes, table);
    EXPECT_GE(n, 0);
    EXPECT_LE(n, 256);
    for (std::size_t i = static_cast<std::size_t>(n); i < table.size(); ++i)
        EXPECT_EQ(table[i], kUnset) << "entry " << i << " behind the lines read";
    return {table.begin(), table.begin() + n};
}

std::string numbered_lines(int count, const char* line_end = "\n") {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::to_string(i) + " xxx " + std::to_string(i % 256) + " 1 2" + line_end;
    return text;
}

TEST(PaletteFile, LinesInFileOrder) {
    const std::uint32_t red = PaletteRgb(255, 0, 0);
    const std::uint32_t green = PaletteRgb(0, 255, 0);
    const std::uint32_t blue = PaletteRgb(0, 0, 255);
    // 140 letters with the number in front and the colours behind make a line of 150 characters,
    // to show that no shorter line buffer splits it.
    const std::string long_name(140, 'n');
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::uint32_t> colours;
    };
    // The number in the first field only has to be there; the position of the line decides the
    // entry. Components are cut to a byte: 300 gives 44, -1 gives 255 and 256 gives 0. The NUL
    // case passes its length because a string made from the bare literal would end at that NUL;
    // the line then has only the three fields "1 b 0" and ends reading.
    const Case cases[] = {
        {"numbers 5, 3, 9 name entries 0, 1, 2",
         "5 a 255 0 0\n3 b 0 255 0\n9 c 0 0 255\n",
         {red, green, blue}},
        {"CR LF reads as LF", "5 a 255 0 0\r\n3 b 0 255 0\r\n9 c 0 0 255\r\n", {red, green, blue}},
        {"no line end after the last line", "5 a 255 0 0\n3 b 0 255 0", {red, green}},
        {"a 150-character line is one line",
         "0 " + long_name + " 255 0 0\n1 b 0 255 0\n",
         {red, green}},
        {"components keep their low 8 bits", "0 a 300 -1 256\n", {PaletteRgb(44, 255, 0)}},
        {"a line of four fields ends reading", "0 a 255 0 0\n1 b 0 255\n2 c 0 0 255\n", {red}},
        {"an empty line ends reading", "0 a 255 0 0\n\n2 c 0 0 255\n", {red}},
        {"a number too large for int ends reading", "0 a 255 0 0\n1 b 99999999999 0 0\n", {red}},
        {"words behind the fifth field are ignored", "0 a 255 0 0 rest\n", {red}},
        {"tabs and blanks between fields", "\t0\ta  255\t0 0\n", {red}},
        {"a line ends at a NUL", std::string("0 a 255 0 0\n1 b 0\0 255 0\n", 26), {red}},
        {"a CR inside a line is white space", "0 a\r255 0 0\n", {red}},
        {"empty file", "", {}},
        {"a text file of other content", "Farbe rot\n", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read_colours(c.bytes), c.colours) << c.what;
}

TEST(PaletteFile, TakesAtMost256Lines) {
    const std::vector<std::uint32_t> colours = read_colours(numbered_lines(300));
    ASSERT_EQ(colours.size(), 256u);
    EXPECT_EQ(colours[255], PaletteRgb(255, 1, 2));
}

// Cut at every length: the lines before the cut read as before; only the cut line may differ
// (a component cut short) or be missing.
TEST(PaletteFile, CutAtEveryLength) {
    const std::string whole = numbered_lines(12, "\r\n");
    const std::vector<std::uint32_t> full = read_colours(whole);
    ASSERT_EQ(full.size(), 12u);
    // Length 0 and the whole text are both included, so the empty file and the uncut one go
    // through the same checks.
    for (std::size_t length = 0; length <= whole.size(); ++length) {
        const std::vector<std::uint32_t> cut = read_colours(whole.substr(0, length));
        ASSERT_LE(cut.size(), full.size()) << length;
        // The last entry is left out because its line may be the cut one. The test is written as i
        // + 1 < size since size - 1 would wrap round when no entry was read.
        for (std::size_t i = 0; i + 1 < cut.size(); ++i)
            ASSERT_EQ(cut[i], full[i]) << "entry " << i << " at length " << length;
    }
}

// A byte patched anywhere: never more entries than lines, never a slot behind them written.
TEST(PaletteFile, PatchedBytes) {
    const std::string whole = numbered_lines(8);
    for (const char patch : {'\0', '\xff', '\r', '\n'}) {
        for (std::size_t at = 0; at < whole.size(); ++at) {
            std::string bytes = whole;
            bytes[at] = patch;
            // Eight lines can become nine at most, when the patch puts a line end inside one of
            // them. The checks on the entries behind the count are made in read_colours.
            ASSERT_LE(read_colours(bytes).size(), 9u) << int(patch) << " at " << at;
        }
    }
}

TEST(PaletteFile, ReadsInitFolderOfTheStartDirectory) {
    const velmar_test::TempDir start;
    PaletteTable table = unset_table();
    EXPECT_EQ(velmar::ReadPaletteFileIn(start.path(), table), 0) << "no file";
    // A folder with the name of the palette file must count as no file: 0 entries and the table
    // unchanged.
    std::filesystem::create_directories(start / "init" / "COLORS.TXT");
    EXPECT_EQ(velmar::ReadPaletteFileIn(start.path(), table), 0) << "a folder of that name";
    // The folder is empty, so remove() can delete it and make room for a real file of the same
    // name.
    std::filesystem::remove(start / "init" / "COLORS.TXT");
    // The line is numbered 7 but is the first, so it sets entry 0, and entry 1 keeps the marker.
    std::ofstream(start / "init" / "COLORS.TXT", std::ios::binary) << "7 a 1 2 3\n";
    EXPECT_EQ(velmar::ReadPaletteFileIn(start.path(), table), 1) << "any letter case";
    EXPECT_EQ(table[0], PaletteRgb(1, 2, 3));
    EXPECT_EQ(table[1], kUnset);
}

TEST(PaletteFile, BuiltinColoursAreTheEngines) {
    const PaletteTable& builtin = velmar::BuiltinPaletteTable();
    EXPECT_EQ(builtin[0], PaletteRgb(255, 255, 255));
    EXPECT_EQ(builtin[4], PaletteRgb(0, 0, 255));
    EXPECT_EQ(builtin[15], PaletteRgb(168, 168, 168));
    EXPECT_EQ(builtin[16], 0u);
}

TEST(PaletteFile, WritesAllEntriesAndReadsThemBack) {
    PaletteTable table = velmar::BuiltinPaletteTable();
    // One, two and three digits in one line, so the padding of each width can be seen in the last
    // line of the text.
    table[255] = PaletteRgb(1, 22, 255);
    const std::string text = velmar::WritePaletteText(table);
    EXPECT_EQ(text.substr(0, 42), "  0 xxx 255 255 255\r\n  1 xxx   0   0   0\r\n");
    EXPECT_EQ(text.substr(text.size() - 21), "255 xxx   1  22 255\r\n");
    EXPECT_EQ(text.size(), 256u * 21u);
    PaletteTable again = unset_table();
    EXPECT_EQ(ReadPaletteFile(text, again), 256);
    EXPECT_EQ(again, table);
}

// Binary mode, so the CR LF line ends compare as they were written.
std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The file is replaced whole or not at all: a refused target keeps its old bytes and no new
// file stays beside it.
TEST(PaletteFile, WriteReplacesTheFileOrKeepsIt) {
    const velmar_test::TempDir dir;
    const std::filesystem::path path = dir / "colors.txt";
    std::ofstream(path, std::ios::binary) << "old\n";
    PaletteTable table = velmar::BuiltinPaletteTable();
    ASSERT_TRUE(velmar::WritePaletteFile(path, table));
    EXPECT_EQ(file_bytes(path), velmar::WritePaletteText(table));

    // The target is made read-only while its folder stays writable, so the writer has to look at
    // the file itself and cannot rely on the replacement failing.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    // The table now differs from what the file holds, so a write that wrongly went through would
    // be visible. The expected text below is made from the built-in table for that reason.
    table[0] = 0;
    EXPECT_FALSE(velmar::WritePaletteFile(path, table));
    EXPECT_EQ(file_bytes(path), velmar::WritePaletteText(velmar::BuiltinPaletteTable()));
    EXPECT_FALSE(velmar::WritePaletteFile(dir / "missing" / "colors.txt", table));
    // Only colors.txt may remain after one successful and two refused writes.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// A CADdy RGB file: version, records, five values, colours, trailer.
std::string caddy_rgb(int version, int records, int count, int colours_given = -1,
                      bool trailer = true) {
    // Builds the layout from its parts: two 16-bit numbers, 12 bytes for each record, five 16-bit
    // values, the colour count, 3 bytes for each colour and a 16-bit trailer. The count and the
    // colours really given can differ, which makes files that promise more than they hold; -1
    // gives as many as counted.
    std::string bytes;
    // Low byte first. A negative number keeps its two's complement bits, so -1 is stored as ff ff.
    const auto int16 = [&bytes](int v) {
        bytes += static_cast<char>(v & 0xff);
        bytes += static_cast<char>(v >> 8 & 0xff);
    };
    int16(version);
    int16(records);
    for (int i = 0; i < records; ++i)
        bytes += std::string(12, static_cast<char>(i));
    for (int i = 0; i < 5; ++i)
        int16(1000 + i);
    int16(count);
    const int given = colours_given < 0 ? count : colours_given;
    for (int i = 0; i < given; ++i) {
        // Colour i is (i, 255 - i, 7), with a last component of 0 for colour 0. Each colour is
        // different, so a shift by one entry or one byte changes the result.
        bytes += static_cast<char>(i);
        bytes += static_cast<char>(255 - i);
        bytes += static_cast<char>(i == 0 ? 0 : 7);
    }
    if (trailer)
        int16(0);
    return bytes;
}

TEST(PaletteFile, CaddyRgbColourIGoesToEntryI) {
    PaletteTable table = unset_table();
    // 16 records and 256 colours are the largest counts taken; 17 and 257 are refused in the next
    // test.
    ASSERT_EQ(velmar::ReadCaddyRgbInto(caddy_rgb(700, 16, 256), table), 256);
    EXPECT_EQ(table[0], PaletteRgb(0, 255, 0));
    EXPECT_EQ(table[255], PaletteRgb(255, 0, 7));

    table = unset_table();
    // Without records the five values follow the header at once, so the start of the colours
    // depends on the record count and is not fixed.
    ASSERT_EQ(velmar::ReadCaddyRgbInto(caddy_rgb(800, 0, 2), table), 2);
    EXPECT_EQ(table[1], PaletteRgb(1, 254, 7));
    EXPECT_EQ(table[2], kUnset) << "entries behind the file's colours keep theirs";
    // A valid file without colours returns 0, which callers must keep apart from the -1 of a
    // refused file.
    ASSERT_EQ(velmar::ReadCaddyRgbInto(caddy_rgb(700, 0, 0), table), 0) << "no colours";
}

TEST(PaletteFile, CaddyRgbRefusedAllOrNothing) {
    // 4 bytes of header, 24 of records, 10 of values, 2 of count, 12 of colours and 2 of trailer:
    // 54 bytes in all.
    const std::string good = caddy_rgb(700, 2, 4);
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each case breaks one rule and keeps the rest valid, so none is refused for another's reason.
    // With three of four colours given, 11 bytes follow the count where 14 are needed.
    std::vector<Case> cases = {
        {"version 699", caddy_rgb(699, 2, 4)},
        {"17 records", caddy_rgb(700, 17, 4)},
        {"-1 records", caddy_rgb(700, -1, 4)},
        {"257 colours", caddy_rgb(700, 2, 257)},
        {"-1 colours", caddy_rgb(700, 2, -1, 0)},
        {"no trailer", caddy_rgb(700, 2, 4, 4, false)},
        {"fewer colours than counted", caddy_rgb(700, 2, 4, 3)},
        {"empty", ""},
    };
    // Cut at every length inside the records, the values and the colours.
    for (std::size_t length = 1; length + 2 <= good.size(); ++length)
        cases.push_back({"cut", good.substr(0, length)});
    for (const Case& c : cases) {
        PaletteTable table = unset_table();
        // Both ways of reading must agree: no value from the one, -1 and an untouched table from
        // the other.
        EXPECT_FALSE(velmar::ReadCaddyRgb(c.bytes).has_value()) << c.what << " " << c.bytes.size();
        EXPECT_EQ(velmar::ReadCaddyRgbInto(c.bytes, table), -1) << c.what;
        EXPECT_EQ(table, unset_table()) << c.what;
    }
    // Only missing bytes are an error; the reader does not ask for the end of the data after the
    // trailer.
    EXPECT_TRUE(velmar::ReadCaddyRgb(good + "more").has_value()) << "bytes behind the trailer";
}

} // namespace
