// The attribute and geometry payloads of the basic types in the three encodings, against the
// hand-written fixtures of tests/fixtures/types: reading gives the expected parts, writing gives
// the fixtures' bytes; and the readers' refusals of broken and hostile payloads.
#include "type_test_support.h"

#include "hex_fixture.h"
#include "temp_dir.h"

#include "platform/base/binary_file.h"
#include "platform/base/text_file.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using namespace types_test;
using velmar_test::file_bytes;
using velmar_test::fixture;
using velmar_test::hex_fixture;
using velmar_test::put_file;

// Passed to the readers alone; the write rows take no version.
constexpr int VERSION = 40;

// An attribute and a primitive part made and freed through the type's rows.
struct parts {
    // The parts are untyped pointers, so the type is kept for the destructor, which has to look up
    // the same rows that allocated them.
    int type;
    void* a = nullptr;
    void* p = nullptr;
    // Allocates both parts empty; a test then fills them through Payload::read.
    explicit parts(int t) : type(t) {
        attr_ops(t).attr_alloc(&a);
        prim_ops(t).prim_alloc(&p);
    }
    // Each pointer is checked by itself, so a part that was never allocated is skipped and the
    // other one is still freed.
    ~parts() {
        if (p != nullptr)
            prim_ops(type).prim_free(p);
        if (a != nullptr)
            attr_ops(type).attr_free(a);
    }
    // The object owns both pointers; a copy would free them a second time.
    parts(const parts&) = delete;
    parts& operator=(const parts&) = delete;
};

// Picks the rows and the file class: ascii goes through TextFile, the other two through
// BinaryFile. Binary and compact differ in the geometry rows only and share the attribute rows.
enum class encoding { ascii, binary, compact };

// Drives the read and write rows of a type over files in a temporary directory. read and write
// handle the attribute payload followed by the geometry payload in one file, as the fixtures hold
// them; read_geometry starts directly at the geometry, for tests that build only that half by
// hand.
class Payload : public ::testing::Test {
protected:
    // Reads attribute and geometry payloads from the bytes; 1 when both rows answer 1.
    int read(parts& parts, encoding enc, const std::string& bytes) {
        const auto path = dir_ / "in";
        put_file(path, bytes);
        if (enc == encoding::ascii) {
            auto f = platform::TextFile::open(path, platform::TextMode::read);
            // The attribute reader has to run first, because the geometry reader goes on where it
            // left the file. When the attributes are refused, the && skips the geometry.
            return attr_ops(parts.type).attr_read_asc(parts.a, *f, VERSION) != 0 &&
                           prim_ops(parts.type).prim_read_asc(parts.p, *f, VERSION) != 0
                       ? 1
                       : 0;
        }
        auto f = platform::BinaryFile::open(path, platform::BinaryMode::read);
        const kv_prim_column& c = prim_ops(parts.type);
        // Attributes have no compact row, so both binary encodings use attr_read_bin; only the
        // geometry call depends on enc.
        return attr_ops(parts.type).attr_read_bin(parts.a, *f, VERSION) != 0 &&
                       (enc == encoding::compact ? c.prim_read_cmp(parts.p, *f, VERSION)
                                                 : c.prim_read_bin(parts.p, *f, VERSION)) != 0
                   ? 1
                   : 0;
    }
    // The geometry payload alone.
    int read_geometry(int type, void* p, encoding enc, const std::string& bytes) {
        const auto path = dir_ / "geometry";
        put_file(path, bytes);
        // The row's own answer is returned unfolded, so callers compare it with exactly 0 or 1.
        if (enc == encoding::ascii) {
            auto f = platform::TextFile::open(path, platform::TextMode::read);
            return prim_ops(type).prim_read_asc(p, *f, VERSION);
        }
        auto f = platform::BinaryFile::open(path, platform::BinaryMode::read);
        return enc == encoding::compact ? prim_ops(type).prim_read_cmp(p, *f, VERSION)
                                        : prim_ops(type).prim_read_bin(p, *f, VERSION);
    }
    // The bytes both payloads are written as.
    std::string write(const parts& parts, encoding enc) {
        const auto path = dir_ / "out";
        if (enc == encoding::ascii) {
            auto f = platform::TextFile::open(path, platform::TextMode::write);
            EXPECT_EQ(attr_ops(parts.type).attr_write_asc(parts.a, *f), 1);
            EXPECT_EQ(prim_ops(parts.type).prim_write_asc(parts.p, *f), 1);
            // The close comes before file_bytes opens the path again, and a failing close fails
            // the test.
            EXPECT_TRUE(f->close());
        } else {
            auto f = platform::BinaryFile::open(path, platform::BinaryMode::write);
            const kv_prim_column& c = prim_ops(parts.type);
            EXPECT_EQ(attr_ops(parts.type).attr_write_bin(parts.a, *f), 1);
            // As in read, the compact encoding changes only the geometry row; the attribute bytes
            // before it are the same in both.
            EXPECT_EQ(enc == encoding::compact ? c.prim_write_cmp(parts.p, *f)
                                               : c.prim_write_bin(parts.p, *f),
                      1);
            EXPECT_TRUE(f->close());
        }
        return file_bytes(path);
    }

    velmar_test::TempDir dir_;
};

// How prim_get hands out the stored numbers: as they stand, with the first point repeated
// behind the last (closed outlines), or as the circle's five doubles.
enum class get_form { stored, closed, circle };

struct payload_case {
    const char* name; // the fixture's name in tests/fixtures/types
    int type;
    // Only the ids listed here are compared, so an attribute left out of a row is not checked.
    std::vector<std::pair<int, int>> attribs; // attribute id, byte
    // The count prim_get reports, which need not match the length of stored: the circle reports 2
    // while storing three numbers, and closed outlines do not count the repeated point.
    std::uint16_t count;
    // The second number prim_get reports: 7 for the polyline, the kind byte for the closed arcs,
    // and 0 in the other rows.
    std::uint16_t flags;
    // Kept at double precision; expected_get derives the compact expectation from it, so one row
    // serves all three encodings.
    std::vector<double> stored; // the geometry's numbers in file order (counts and flags left out)
    get_form form;
};

const double PI_2 = KV_PI_2;

// Each name selects three fixture files, .asc, .bin.hex and .cmp.hex, so a new row needs all
// three. The value 0.1 in several rows has no exact float form, which makes a compact read visibly
// different from a binary one. Colour 200 does not fit a signed byte and so exercises the sign
// conversion.
const payload_case CASES[] = {
    {"point",
     KV_POINT,
     {{KV_MARKER_TYPE, 1}, {KV_MARKER_SIZE, 7}, {KV_MARKER_COLOR, 200}},
     2,
     0,
     {1.5, -2, 0.1, 3},
     get_form::stored},
    {"line",
     KV_LINE,
     {{KV_LINE_TYPE, 2}, {KV_LINE_COLOR, 5}, {KV_LINE_WIDTH, 3}},
     2,
     0,
     {0, 0, 100, 0.1},
     get_form::stored},
    {"polyline",
     KV_POLYLINE,
     {{KV_LINE_TYPE, 1}, {KV_LINE_COLOR, 200}, {KV_LINE_WIDTH, 4}},
     3,
     7,
     {0, 0, 10, 0, 10, 0.1},
     get_form::stored},
    {"arc",
     KV_ARC,
     {{KV_LINE_TYPE, 3}, {KV_LINE_COLOR, 2}, {KV_LINE_WIDTH, 1}},
     3,
     0,
     {0, 0, 2, 0, 0, 2, 2, 0, PI_2},
     get_form::stored},
    {"circle",
     KV_CIRCLE,
     {{KV_LINE_TYPE, 1},
      {KV_LINE_WIDTH, 2},
      {KV_LINE_COLOR, 3},
      {KV_FILL_STYLE, 1},
      {KV_FILL_COLOR, 200}},
     2,
     0,
     {1, 2, 0.1},
     get_form::circle},
    {"rectangle",
     KV_RECTANGLE,
     {{KV_LINE_TYPE, 1},
      {KV_LINE_WIDTH, 1},
      {KV_LINE_COLOR, 4},
      {KV_FILL_STYLE, 2},
      {KV_FILL_INDEX, 3},
      {KV_FILL_COLOR, 5},
      {KV_FILL_SHAPE, 16},
      {KV_FILL_DEPTH, 20}},
     4,
     0,
     {0, 0, 10, 0, 10, 20, 0, 20},
     get_form::closed},
    {"polygon",
     KV_POLYGON,
     {{KV_LINE_TYPE, 2},
      {KV_LINE_WIDTH, 3},
      {KV_LINE_COLOR, 1},
      {KV_FILL_STYLE, 4},
      {KV_FILL_INDEX, 5},
      {KV_FILL_COLOR, 200}},
     3,
     0,
     {0, 0, 4, 0, 0, 3},
     get_form::closed},
    // A kind byte other than 0 and 1 is kept as it stands.
    {"arc_pie",
     KV_ARC_PIE,
     {{KV_LINE_TYPE, 1},
      {KV_LINE_WIDTH, 1},
      {KV_LINE_COLOR, 2},
      {KV_FILL_STYLE, 1},
      {KV_FILL_COLOR, 3}},
     3,
     200,
     {0, 0, 2, 0, 0, 2, 2, 0, PI_2},
     get_form::stored},
    {"arc_sector",
     KV_ARC_SECTOR,
     {{KV_LINE_TYPE, 1},
      {KV_LINE_WIDTH, 1},
      {KV_LINE_COLOR, 2},
      {KV_FILL_STYLE, 4},
      {KV_FILL_INDEX, 6},
      {KV_FILL_COLOR, 3}},
     3,
     1,
     {1, 1, 2, 1, 1, 2, 1, 0, PI_2},
     get_form::stored},
};

// What prim_get answers for the stored numbers (rounded to floats for the compact encoding).
std::vector<double> expected_get(const payload_case& c, bool floats) {
    std::vector<double> v;
    // Rounding comes before the derived numbers below, because the reader has only the rounded
    // values to derive them from.
    for (double x : c.stored)
        v.push_back(floats ? static_cast<double>(static_cast<float>(x)) : x);
    // The polygon 0 0, 4 0, 0 3 becomes eight numbers ending in 0 0 again, while its expected
    // count stays 3.
    if (c.form == get_form::closed) {
        v.push_back(v[0]);
        v.push_back(v[1]);
    } else if (c.form == get_form::circle) {
        // Centre, a point on the circle to the right of it, then the radius: the stored 1, 2, 0.1
        // gives 1, 2, 1.1, 2, 0.1. The sum is taken in double, also after rounding the inputs to
        // floats.
        v = {v[0], v[1], v[0] + v[2], v[1], v[2]};
    }
    return v;
}

// Checks both parts against a row of CASES through the get rows. Pass floats as true only for a
// part read from the compact encoding; a part read from text keeps its doubles even after it was
// written as compact.
void expect_parts(const parts& parts, const payload_case& c, bool floats) {
    kv_attribs record{};
    attr_ops(parts.type).attr_get(parts.a, &record);
    for (auto [id, value] : c.attribs)
        EXPECT_EQ(record.bytes[id], value) << "attribute id " << id;
    std::uint16_t count = 0;
    std::uint16_t flags = 0;
    // prim_get is told no buffer size. The largest row, the closed rectangle, needs ten numbers,
    // so a bigger case has to stay within these 32.
    double got[32] = {};
    prim_ops(parts.type).prim_get(parts.p, &count, &flags, got, nullptr);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(flags, c.flags);
    const std::vector<double> want = expected_get(c, floats);
    // The comparison is exact on purpose: no encoding may lose anything beyond the float rounding
    // already included in want.
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(got[i], want[i]) << "number " << i;
}

// Drops every CR, turning the CR LF fixture text into the same text with bare LF line ends.
std::string lf_only(std::string text) {
    std::string out;
    for (char ch : text)
        if (ch != '\r')
            out += ch;
    return out;
}

// Reads each fixture into fresh parts, so no result can be left over from another encoding, and
// compares the written bytes as a whole.
TEST_F(Payload, FixturesReadAndWriteBackByteForByte) {
    for (const payload_case& c : CASES) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("types/") + c.name;
        const std::string asc = file_bytes(fixture(name + ".asc"));
        const std::string bin = hex_fixture(name + ".bin.hex");
        const std::string cmp = hex_fixture(name + ".cmp.hex");
        // Both checks guard the fixture itself: a file whose line ends were converted to LF would
        // otherwise show up as a confusing difference in the written bytes.
        ASSERT_FALSE(asc.empty());
        ASSERT_NE(asc.find("\r\n"), std::string::npos) << "the fixture keeps its CR LF";

        // The text fixture holds the doubles in full, so this one part can produce all three
        // encodings.
        parts from_asc(c.type);
        ASSERT_EQ(read(from_asc, encoding::ascii, asc), 1);
        expect_parts(from_asc, c, false);
        EXPECT_EQ(write(from_asc, encoding::ascii), asc);
        // The same part writes the binary and compact fixtures: padding as zero, coordinates
        // rounded to floats.
        EXPECT_EQ(write(from_asc, encoding::binary), bin);
        EXPECT_EQ(write(from_asc, encoding::compact), cmp);

        // Bare LF has to read the same as CR LF. This part is not written back, since the writer's
        // CR LF would differ from the input.
        parts from_lf(c.type);
        ASSERT_EQ(read(from_lf, encoding::ascii, lf_only(asc)), 1);
        expect_parts(from_lf, c, false);

        parts from_bin(c.type);
        ASSERT_EQ(read(from_bin, encoding::binary, bin), 1);
        expect_parts(from_bin, c, false);
        EXPECT_EQ(write(from_bin, encoding::binary), bin);

        // The expected numbers are the rounded ones here. Writing them again loses nothing,
        // because a float widened to double converts back to the same float.
        parts from_cmp(c.type);
        ASSERT_EQ(read(from_cmp, encoding::compact, cmp), 1);
        expect_parts(from_cmp, c, true);
        EXPECT_EQ(write(from_cmp, encoding::compact), cmp);
    }
}

// A colour is one byte, and the text form prints it signed: 200 - 256 = -56. expect_parts still
// finds 200 after reading, so the reader has to undo this.
TEST_F(Payload, SignedBytesAndPaddingInTheFixtures) {
    // Colour 200 stands as -56 in the "ap" records.
    EXPECT_NE(file_bytes(fixture("types/point.asc")).find("ap 1 7 -56\r\n"), std::string::npos);
    // The first six numbers follow the polygon's row in CASES; the two zeros behind them belong to
    // attribute bytes the row does not list.
    EXPECT_NE(file_bytes(fixture("types/polygon.asc")).find("ap 2 3 1 4 5 -56 0 0\r\n"),
              std::string::npos);
    // Padding that is not zero is ignored when read.
    for (const char* name : {"polyline", "arc_sector"}) {
        SCOPED_TRACE(name);
        // The search result is used unchecked, so every name in this loop has to be a row of
        // CASES.
        const payload_case& c =
            *std::find_if(std::begin(CASES), std::end(CASES),
                          [&](const payload_case& k) { return std::string(k.name) == name; });
        std::string bin = hex_fixture(std::string("types/") + name + ".bin.hex");
        // The polyline has three attribute bytes and one flags byte, so its padding starts at
        // offset 4. The closed arc ends in seven padding bytes behind the kind byte, and the loop
        // below changes the first three of them.
        const std::size_t pad = c.type == KV_POLYLINE ? 3 + 1 : bin.size() - 7;
        for (std::size_t i = pad; i < pad + 3; ++i)
            bin[i] = '\x5A';
        parts p(c.type);
        ASSERT_EQ(read(p, encoding::binary, bin), 1);
        expect_parts(p, c, false);
    }
}

// Broken and hostile geometry payloads: each is refused (0), without reading beyond the input.
TEST_F(Payload, ReadersRefuseBrokenPayloads) {
    // Far longer than the two-letter word the reader expects, to show that the word's length is
    // bounded by the reader and not by the input.
    const std::string long_word(10000, 'g');
    // The valid remainder of a line payload, so that in the first three cases only the leading
    // word is at fault.
    const std::string line_gp = " 1 2\n   3 4\n";
    auto i32 = [](std::int32_t v) {
        std::string b;
        platform::ByteWriter(b).write_i32(v);
        return b;
    };
    // One binary point, two doubles of zero.
    const std::string point16 = std::string(16, '\0');
    struct Case {
        const char* what;
        int type;
        encoding enc;
        std::string bytes;
    };
    // The sizes sit just under what is needed: a line takes four doubles, 32 bytes, or four
    // floats, 16 bytes, and a closed arc takes nine doubles and a kind byte, 73 bytes, before its
    // padding. The huge counts also test the size arithmetic: 0x10000000 compact points of 8 bytes
    // make 2^31 bytes, one more than a signed 32-bit number holds.
    const Case cases[] = {
        {"wrong word", KV_LINE, encoding::ascii, "gq" + line_gp},
        {"word that only begins with gp", KV_LINE, encoding::ascii, "gpx" + line_gp},
        {"10 kB word", KV_LINE, encoding::ascii, long_word + line_gp},
        {"short line", KV_LINE, encoding::binary, std::string(31, '\0')},
        {"short compact line", KV_LINE, encoding::compact, std::string(15, '\0')},
        {"polyline of one point", KV_POLYLINE, encoding::ascii, "gp 0 1\n   1 2\n"},
        {"binary polyline of one point", KV_POLYLINE, encoding::binary,
         std::string(4, '\0') + i32(1) + point16},
        {"compact polyline of one point", KV_POLYLINE, encoding::compact,
         std::string(4, '\0') + i32(1) + std::string(8, '\0')},
        {"polyline count beyond the input", KV_POLYLINE, encoding::binary,
         std::string(4, '\0') + i32(1000000) + point16 + point16},
        {"polyline count beyond 2^31", KV_POLYLINE, encoding::binary,
         std::string(4, '\0') + i32(0x7FFFFFFF) + point16},
        {"point count beyond the input", KV_POINT, encoding::compact,
         i32(0x10000000) + std::string(64, '\0')},
        {"ascii count beyond the input", KV_POINT, encoding::ascii,
         "gp 2147483647\n   1 2\n   3 4\n"},
        {"ascii polygon count beyond the input", KV_POLYGON, encoding::ascii,
         "gp 100000\n   1 2\n   3 4\n   5 6\n"},
        {"missing radius", KV_CIRCLE, encoding::ascii, "gp 1 2\n"},
        {"closed arc without kind", KV_ARC_SECTOR, encoding::ascii,
         "gp 0 0\n   1 0\n   0 1\n   1 0\n   1.5\n"},
        {"closed arc without padding", KV_ARC_PIE, encoding::binary, std::string(73, '\0')},
    };
    for (const Case& c : cases) {
        void* p = nullptr;
        prim_ops(c.type).prim_alloc(&p);
        ASSERT_NE(p, nullptr);
        // EXPECT instead of ASSERT lets the part be freed and the remaining cases run. It also
        // means prim_free has to cope with a part whose reading was refused.
        EXPECT_EQ(read_geometry(c.type, p, c.enc, c.bytes), 0) << c.what;
        prim_ops(c.type).prim_free(p);
    }
}

// A negative count is accepted, unlike the counts beyond the input above, and the other rows then
// have to cope with a part that has no points.
TEST_F(Payload, NegativeCountsReadAsEmptySets) {
    // For these two types the count is the first thing in the payload; a polyline has its flags
    // before it.
    for (int type : {KV_POLYGON, KV_POINT}) {
        for (encoding enc : {encoding::ascii, encoding::binary, encoding::compact}) {
            std::string bytes = "gp -3\n";
            if (enc != encoding::ascii) {
                bytes.clear();
                platform::ByteWriter(bytes).write_i32(-3);
            }
            void* p = nullptr;
            prim_ops(type).prim_alloc(&p);
            ASSERT_EQ(read_geometry(type, p, enc, bytes), 1) << type;
            kv_rect r{};
            // Answer 0 means there are no bounds, and the rectangle is left at the empty value
            // instead of the zeros it was initialised with.
            EXPECT_EQ(prim_ops(type).prim_bounds(p, nullptr, nullptr, &r), 0);
            EXPECT_EQ(r.xmin, KV_RECT_EMPTY_VALUE);
            // Starts at 9 so that the 0 below proves prim_get wrote it; the -1 points show in the
            // same way that nothing was copied.
            std::uint16_t count = 9;
            kv_point buffer[2] = {{-1, -1}, {-1, -1}};
            prim_ops(type).prim_get(p, &count, nullptr, buffer, nullptr);
            EXPECT_EQ(count, 0);
            EXPECT_EQ(buffer[0].x, -1.0);
            kv_point out{-7, -7};
            double s = 1.0;
            EXPECT_EQ(prim_ops(type).prim_measure(p, 1, &s, nullptr), 0.0);
            EXPECT_EQ(prim_ops(type).prim_measure(p, 2, &s, nullptr), 0.0);
            // Selector 3 hands out a point; without points to measure along, out keeps its -7.
            prim_ops(type).prim_measure(p, 3, &s, &out);
            EXPECT_EQ(out.x, -7.0);
            EXPECT_EQ(prim_ops(type).prim_distance(p, nullptr, nullptr, {0, 0}, 0), KV_FAR);
            EXPECT_EQ(prim_ops(type).prim_contains(p, nullptr, nullptr, {0, 0}), 0);
            prim_ops(type).prim_free(p);
        }
    }
}

// More points than the 16-bit count can say: prim_get answers count 0 and copies nothing.
TEST_F(Payload, GetOfMoreThan65535PointsCopiesNothing) {
    // Cut to 16 bits, 70000 would become 70000 - 65536 = 4464, a believable but wrong count. The
    // test insists on 0 instead.
    const std::int32_t n = 70000;
    // The four leading bytes are the polyline's flags and padding; substr(4) below removes them
    // for the types that start with the count.
    std::string bytes(4, '\0');
    platform::ByteWriter w(bytes);
    w.write_i32(n);
    for (std::int32_t i = 0; i < n; ++i) {
        w.write_f32(static_cast<float>(i));
        w.write_f32(1.0F);
    }
    for (int type : {KV_POLYLINE, KV_POINT, KV_POLYGON}) {
        void* p = nullptr;
        prim_ops(type).prim_alloc(&p);
        const std::string payload = type == KV_POLYLINE ? bytes : bytes.substr(4);
        ASSERT_EQ(read_geometry(type, p, encoding::compact, payload), 1) << type;
        std::uint16_t count = 9;
        // Room for a single point is enough only because nothing may be copied.
        kv_point sentinel{-1, -1};
        prim_ops(type).prim_get(p, &count, nullptr, &sentinel, nullptr);
        EXPECT_EQ(count, 0) << type;
        EXPECT_EQ(sentinel.x, -1.0) << type;
        kv_rect r{};
        EXPECT_EQ(prim_ops(type).prim_bounds(p, nullptr, nullptr, &r), 1);
        // The points were all read even though prim_get cannot hand them out. The last x is 69999,
        // which a float holds exactly, so the comparison needs no tolerance.
        EXPECT_EQ(r.xmax, n - 1.0);
        prim_ops(type).prim_free(p);
    }
}

} // namespace
