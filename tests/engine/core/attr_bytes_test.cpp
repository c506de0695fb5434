// The line and the line-and-fill attribute parts through their columns.
#include "engine/core/attr_bytes.h"

#include "engine/core/attribs.h"
#include "engine/core/elem_ops.h"
#include "engine/core/fillattr.h"
#include "engine/core/lineattr.h"
#include "hex_fixture.h"
#include "platform/base/binary_file.h"
#include "platform/base/text_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

using namespace kelvo;

using velmar_test::file_bytes;
using velmar_test::put_file;

// A part of either kind, freed through its column.
struct Part {
    // Refers to a column of the built-in tables, so the part is always freed by the same kind that
    // made it.
    const kv_attr_column& ops;
    void* p = nullptr;
    // With a record the part is filled from it by attr_new; without one attr_alloc hands out a
    // zeroed part, ready to be read into.
    explicit Part(const kv_attr_column& c, const kv_attribs* from = nullptr) : ops(c) {
        if (from != nullptr)
            ops.attr_new(&p, from);
        else
            ops.attr_alloc(&p);
    }
    ~Part() { ops.attr_free(p); }
    const std::uint8_t* bytes() const { return static_cast<const std::uint8_t*>(p); }
};

const kv_attr_column& line_kind() {
    return *kv_builtin_op_tables.attr[KV_LINE];
}
// The polygon column stands for the line-and-fill kind, whose part has eight bytes against three
// in the line part.
const kv_attr_column& fill_kind() {
    return *kv_builtin_op_tables.attr[KV_POLYGON];
}

// Byte i holds 100 + i, so a value found in a part tells which record id it came from, and none of
// the first bytes can be mistaken for a zeroed one.
kv_attribs numbered() {
    kv_attribs a{};
    for (int i = 0; i < KV_ATTRIBS_BYTES; ++i)
        a.bytes[i] = static_cast<std::uint8_t>(100 + i);
    return a;
}

// The text order differs from the order in memory: type 2, width 3, colour 5 are written as "2 3
// 5", while the part holds 2, 5, 3. Reading has to swap the last two back.
TEST(AttrParts, LinePartWrittenAsTypeWidthColour) {
    velmar_test::TempDir dir;
    kv_attribs a{};
    a.bytes[KV_LINE_TYPE] = 2;
    a.bytes[KV_LINE_COLOR] = 5;
    a.bytes[KV_LINE_WIDTH] = 3;
    Part part(line_kind(), &a);
    {
        auto f = platform::TextFile::open(dir / "ap", platform::TextMode::write);
        EXPECT_EQ(part.ops.attr_write_asc(part.p, *f), 1);
        // Closed before file_bytes looks at the file, so that buffered text has reached it.
        f->close();
    }
    EXPECT_EQ(file_bytes(dir / "ap"), "ap 2 3 5\r\n");
    Part back(line_kind());
    auto f = platform::TextFile::open(dir / "ap", platform::TextMode::read);
    EXPECT_EQ(back.ops.attr_read_asc(back.p, *f, 40), 1);
    EXPECT_EQ(back.bytes()[0], 2);
    EXPECT_EQ(back.bytes()[1], 5);
    EXPECT_EQ(back.bytes()[2], 3);
}

TEST(AttrParts, RecordToPartToRecordForBothKinds) {
    const kv_attribs from = numbered();
    for (const kv_attr_column* kind : {&line_kind(), &fill_kind()}) {
        Part part(*kind, &from);
        kv_attribs to{};
        kind->attr_get(part.p, &to);
        const bool fill = kind == &fill_kind();
        for (int id = 0; id < KV_ATTRIBS_BYTES; ++id) {
            // Each kind covers one unbroken run of ids starting at the line type. The line part
            // ends at the width, the fill part at the fill depth; ids outside the run must keep
            // the zero that the record started with.
            const bool mapped = id >= KV_LINE_TYPE && id <= (fill ? KV_FILL_DEPTH : KV_LINE_WIDTH);
            EXPECT_EQ(to.bytes[id], mapped ? from.bytes[id] : 0) << "id " << id;
        }
        Part other(*kind);
        kind->attr_set(other.p, &to);
        EXPECT_EQ(kind->attr_copy(other.p, part.p), 1);
    }
    // The byte order of the two kinds differs in width and colour.
    Part line(line_kind(), &from);
    Part fill(fill_kind(), &from);
    EXPECT_EQ(line.bytes()[1], from.bytes[KV_LINE_COLOR]);
    EXPECT_EQ(fill.bytes()[1], from.bytes[KV_LINE_WIDTH]);
    EXPECT_EQ(fill.bytes()[5], from.bytes[KV_FILL_COLOR]);
}

// The text form writes each byte as a signed number: 200 becomes 200 - 256 = -56 and 255 becomes
// -1. Reading must turn them back into the same bytes, or high colour numbers would change on a
// save and load.
TEST(AttrParts, BytesAboveOneTwentySevenSurviveTheAsciiRecord) {
    velmar_test::TempDir dir;
    kv_attribs a{};
    a.bytes[KV_FILL_COLOR] = 200;
    a.bytes[KV_LINE_TYPE] = 255;
    Part part(fill_kind(), &a);
    {
        auto f = platform::TextFile::open(dir / "ap", platform::TextMode::write);
        EXPECT_EQ(part.ops.attr_write_asc(part.p, *f), 1);
        f->close();
    }
    EXPECT_EQ(file_bytes(dir / "ap"), "ap -1 0 0 0 0 -56 0 0\r\n");
    Part back(fill_kind());
    auto f = platform::TextFile::open(dir / "ap", platform::TextMode::read);
    EXPECT_EQ(back.ops.attr_read_asc(back.p, *f, 40), 1);
    EXPECT_EQ(back.bytes()[5], 200);
    EXPECT_EQ(back.bytes()[0], 255);
}

TEST(AttrParts, ColourSelectorsOfBothKinds) {
    struct Case {
        int selector;
        // Whether the selector reaches the colour of the line part, the line colour of the fill
        // part and its fill colour, in that order.
        bool line_part_line, fill_part_line, fill_part_fill;
    };
    // Selectors combine as bits: 1 reaches the fill colour, 2 the line colour, and 3 does both. 16
    // takes the main colour of either kind, which is the line colour for a line part but the fill
    // colour for a fill part. 4 touches none of the three.
    const Case cases[] = {
        {1, false, false, true}, {2, true, true, false}, {4, false, false, false},
        {16, true, false, true}, {3, true, true, true},
    };
    // Every colour starts at 0, so a 9 afterwards can only come from attr_change.
    const kv_attribs zero{};
    for (const Case& c : cases) {
        Part line(line_kind(), &zero);
        Part fill(fill_kind(), &zero);
        line.ops.attr_change(line.p, c.selector, 9);
        fill.ops.attr_change(fill.p, c.selector, 9);
        EXPECT_EQ(line.bytes()[1] == 9, c.line_part_line) << c.selector;
        EXPECT_EQ(fill.bytes()[2] == 9, c.fill_part_line) << c.selector;
        EXPECT_EQ(fill.bytes()[5] == 9, c.fill_part_fill) << c.selector;
    }
    // The scale type changes colours as the line part does.
    Part line(line_kind(), &zero);
    // The scale column is applied to a part made by the line column, which works only while both
    // keep the colour in byte 1.
    kv_builtin_op_tables.attr[KV_SCALE]->attr_change(line.p, 16, 4);
    EXPECT_EQ(line.bytes()[1], 4);
}

TEST(AttrParts, BrokenRecordsAnswerZeroAndLeaveThePart) {
    velmar_test::TempDir dir;
    struct Case {
        const kv_attr_column* kind;
        const char* text;
    };
    // In turn: a wrong key, too few numbers, a word in place of a number, a key that merely begins
    // with "ap", an empty file, and a line record offered to the fill kind, which needs eight
    // numbers.
    const Case cases[] = {
        {&line_kind(), "gp 1 2 3\n"},  {&line_kind(), "ap 1 2\n"}, {&line_kind(), "ap 1 x 3\n"},
        {&line_kind(), "apx 1 2 3\n"}, {&line_kind(), ""},         {&fill_kind(), "ap 1 2 3\n"},
    };
    for (const Case& c : cases) {
        put_file(dir / "ap", c.text);
        Part part(*c.kind);
        auto f = platform::TextFile::open(dir / "ap", platform::TextMode::read);
        EXPECT_EQ(part.ops.attr_read_asc(part.p, *f, 40), 0) << c.text;
        // Some records hold a valid first number before they break, such as "ap 1 2". Byte 0 must
        // still be 0, so values may enter the part only once the whole record has been read.
        EXPECT_EQ(part.bytes()[0], 0) << c.text; // handed out zeroed, still untouched
    }
}

// The binary form has no key or length, so parts must be read in the order and with the kinds they
// were written. Three line bytes and eight fill bytes make the eleven expected. With numbered()
// the line part gives 0x67 0x68 0x69 for type, colour and width; the fill part starts 0x67 0x69
// 0x68, width before colour.
TEST(AttrParts, BinaryFormIsTheBytesAndAShortReadFails) {
    velmar_test::TempDir dir;
    const kv_attribs from = numbered();
    Part line(line_kind(), &from);
    Part fill(fill_kind(), &from);
    {
        auto f = platform::BinaryFile::open(dir / "b", platform::BinaryMode::write);
        EXPECT_EQ(line.ops.attr_write_bin(line.p, *f), 1);
        EXPECT_EQ(fill.ops.attr_write_bin(fill.p, *f), 1);
        f->close();
    }
    EXPECT_EQ(file_bytes(dir / "b"),
              std::string("\x67\x68\x69\x67\x69\x68\x6A\x6B\x6C\x6D\x6E", 11));
    auto f = platform::BinaryFile::open(dir / "b", platform::BinaryMode::read);
    Part line_back(line_kind());
    Part fill_back(fill_kind());
    EXPECT_EQ(line.ops.attr_read_bin(line_back.p, *f, 40), 1);
    EXPECT_EQ(fill.ops.attr_read_bin(fill_back.p, *f, 40), 1);
    EXPECT_EQ(std::memcmp(fill_back.p, fill.p, 8), 0);
    // Both reads above have used up all eleven bytes, so this one meets the end of the file. It
    // must answer 0, and the last byte of the part stays zero.
    Part short_read(fill_kind());
    EXPECT_EQ(fill.ops.attr_read_bin(short_read.p, *f, 40), 0);
    EXPECT_EQ(short_read.bytes()[7], 0);
}

} // namespace
