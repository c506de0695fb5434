// Element records, associations, point arrays and the numbers of ASCII drawing files.
#include "klv_test_types.h"

#include "engine/core/asso.h"
#include "engine/core/klv_asso.h"
#include "engine/core/klv_numbers.h"
#include "platform/base/c_format.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace {

using namespace kelvo;
using namespace klv_test;

// Fixture for the record readers and writers. The engine globals are reset on both sides of a
// test, so an error recorded by one test is not taken for the result of the next.
class KlvRecords : public ::testing::Test {
protected:
    void SetUp() override { engine_globals_reset(); }
    void TearDown() override { engine_globals_reset(); }

    // Writes the text under one fixed name, so a second call replaces the file of an earlier
    // reader, which must be finished with by then. Binary mode keeps line ends as given, and the
    // temporary stream closes at the end of its statement, before the path is opened for reading.
    std::filesystem::path text_file(const std::string& text) {
        const auto path = dir_ / "t.txt";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::unique_ptr<platform::TextFile> reader(const std::string& text) {
        return platform::TextFile::open(text_file(text), platform::TextMode::read);
    }
    // Reads in binary mode so that the CR LF line ends written by the engine stay visible to the
    // comparisons.
    std::string contents(const std::string& name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    TestTables tables_;
    velmar_test::TempDir dir_;
};

TEST_F(KlvRecords, NumbersAreWrittenAsPrintfAndReadBack) {
    // Chosen for their edges: both zeros, the smallest subnormal double, a number with more digits
    // than a double holds, the infinities and NaN.
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             0.1,
                             -2.25,
                             1.7e38,
                             4.9e-324,
                             123456789.123456789,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    std::string text;
    for (double v : values) {
        std::string mine;
        klv_append_double(mine, v);
        // Sixteen digits after the point make 17 significant ones, enough to restore any finite
        // double exactly.
        EXPECT_EQ(mine, platform::format("%1.16e", v));
        text += mine + " ";
    }
    // Four more cases follow the list: overflow, underflow, a plain integer, and a number with a
    // letter directly behind it.
    text += "1e999 -1e-999 12 +7.5e+01x";
    auto in = reader(text);
    for (double v : values) {
        double back = 0.0;
        ASSERT_TRUE(klv_read_double(*in, back));
        // NaN is unequal to itself, so it is tested by kind. The others are compared by their
        // bits, which tells -0.0 from 0.0 where == would not.
        if (std::isnan(v))
            EXPECT_TRUE(std::isnan(back));
        else
            EXPECT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(v));
    }
    double d = 0.0;
    ASSERT_TRUE(klv_read_double(*in, d));
    EXPECT_EQ(d, std::numeric_limits<double>::infinity());
    ASSERT_TRUE(klv_read_double(*in, d));
    EXPECT_EQ(d, 0.0);
    ASSERT_TRUE(klv_read_double(*in, d));
    EXPECT_EQ(d, 12.0);
    ASSERT_TRUE(klv_read_double(*in, d));
    EXPECT_EQ(d, 75.0);
    // The read of +7.5e+01 stopped before the x, so the x is what this read meets.
    EXPECT_FALSE(klv_read_double(*in, d)) << "x is no number";
}

TEST_F(KlvRecords, IntegerFieldsKeepTheirLowBitsWithinRange) {
    // A 16-bit field takes -32768 to 65535 and keeps the low bits: 65535 is 0xFFFF, read as -1.
    // One more, 65536, is refused. The 32-bit field behaves alike, with 4294967295 giving -1.
    auto in = reader("65535 -32768 65536 4294967295 -2147483649 99999999999999999999 -5");
    std::int16_t h = 0;
    std::int32_t w = 0;
    ASSERT_TRUE(klv_read_i16(*in, h));
    EXPECT_EQ(h, -1);
    ASSERT_TRUE(klv_read_i16(*in, h));
    EXPECT_EQ(h, -32768);
    // A refused number is still consumed: the next read gets 4294967295, not 65536 again.
    EXPECT_FALSE(klv_read_i16(*in, h));
    ASSERT_TRUE(klv_read_i32(*in, w));
    EXPECT_EQ(w, -1);
    EXPECT_FALSE(klv_read_i32(*in, w));
    std::int64_t v = 0;
    EXPECT_FALSE(klv_read_integer(*in, v)) << "beyond 64 bits";
    ASSERT_TRUE(klv_read_integer(*in, v));
    EXPECT_EQ(v, -5);
    // At the end of the input the read fails instead of answering zero.
    EXPECT_FALSE(klv_read_integer(*in, v));
}

TEST_F(KlvRecords, PointArrays) {
    // Compact: the nearest floats, values beyond their range the largest one.
    const kv_point pts[2] = {{0.1, 0.2}, {-1.5, 1e300}};
    {
        // Both encodings go into one file, compact first, and must be read back in that order.
        auto out = platform::BinaryFile::open(dir_ / "p.bin", platform::BinaryMode::write);
        ASSERT_EQ(geo_points_write_cmp(pts, 2, *out), 1);
        ASSERT_EQ(geo_points_write_bin(pts, 2, *out), 1);
        ASSERT_TRUE(out->close());
    }
    // 0.1 as a float is 0x3DCCCCCD, stored with the lowest byte first.
    EXPECT_EQ(contents("p.bin").substr(0, 4), std::string("\xCD\xCC\xCC\x3D", 4));
    kv_point back[2] = {};
    auto in = platform::BinaryFile::open(dir_ / "p.bin", platform::BinaryMode::read);
    ASSERT_EQ(geo_points_read_cmp(back, 2, *in), 1);
    EXPECT_EQ(back[0].x, 0.10000000149011612);
    EXPECT_EQ(back[0].y, 0.20000000298023224);
    EXPECT_EQ(back[1].y, std::numeric_limits<float>::max()); // not infinity
    ASSERT_EQ(geo_points_read_bin(back, 2, *in), 1);
    EXPECT_EQ(back[1].y, 1e300);
    // Both arrays have been read, so not even one point is left. A count of zero needs no data and
    // succeeds at the same position.
    EXPECT_EQ(geo_points_read_bin(back, 1, *in), 0) << "short read";
    EXPECT_EQ(geo_points_read_cmp(back, 0, *in), 1);

    // ASCII: the first point may open the record.
    {
        auto out = platform::TextFile::open(dir_ / "p.txt", platform::TextMode::write);
        // The last argument 1 puts the tag gp before the first point. With 0 that point is
        // indented by three spaces like the ones after it.
        ASSERT_EQ(geo_points_write_asc(pts, 2, *out, 1), 1);
        ASSERT_EQ(geo_points_write_asc(pts, 1, *out, 0), 1);
        ASSERT_TRUE(out->close());
    }
    EXPECT_EQ(contents("p.txt"), "gp 1.0000000000000001e-01 2.0000000000000001e-01\r\n"
                                 "   -1.5000000000000000e+00 1.0000000000000001e+300\r\n"
                                 "   1.0000000000000001e-01 2.0000000000000001e-01\r\n");
    auto text = reader("1 2\n3 x\n");
    // A count of zero consumes nothing, so the next read still begins at "1 2".
    EXPECT_EQ(geo_points_read_asc(back, 0, *text), 1);
    EXPECT_EQ(geo_points_read_asc(back, 2, *text), 0) << "a pair that cannot be read";
    // The failed read has already stored the pairs before the broken one; a caller cannot count on
    // its array being untouched.
    EXPECT_EQ(back[0].y, 2.0);

    // A stream that cannot be written.
    auto read_only = reader("");
    // A file opened for reading makes the writers answer 0, as a failed write does.
    EXPECT_EQ(geo_points_write_asc(pts, 2, *read_only, 1), 0);
    auto binary_read_only = platform::BinaryFile::open(dir_ / "p.bin", platform::BinaryMode::read);
    EXPECT_EQ(geo_points_write_cmp(pts, 2, *binary_read_only), 0);
    EXPECT_EQ(geo_points_write_bin(pts, 2, *binary_read_only), 0);
}

TEST_F(KlvRecords, ElementAssociations) {
    kv_element* e = make_line({0, 0}, {1, 1});
    EXPECT_EQ(elem_asso_set(nullptr, 1, 0, "x", 1, 1), 0);
    EXPECT_EQ(elem_asso_set(e, 7, KV_ASSO_TRANSIENT, "temp", 4, 1), 1);
    EXPECT_EQ(elem_asso_set(e, 8, KV_ASSO_NOT_COPIED, "kept", 4, 1), 1);
    // Both associations were accepted, but asso_count leaves out the transient one.
    EXPECT_EQ(e->asso_count, 1);
    // Starts at a value no association has here, so flags left unset would show.
    int flags = -1;
    void* data = nullptr;
    int length = 0;
    EXPECT_EQ(elem_asso_get(e, 8, &flags, &data, &length), 1);
    EXPECT_EQ(flags, KV_ASSO_NOT_COPIED);
    EXPECT_EQ(std::string(static_cast<const char*>(data), 4), "kept");
    EXPECT_EQ(elem_asso_get(nullptr, 8, &flags, &data, &length), 0);

    // Only the stored association reaches the file, and one read back is never transient.
    for (bool binary : {true, false}) {
        SCOPED_TRACE(binary);
        kv_element* back = nullptr;
        if (binary) {
            {
                // The inner block ends the writer's life before the same file is opened for
                // reading.
                auto out = platform::BinaryFile::open(dir_ / "e.bin", platform::BinaryMode::write);
                ASSERT_EQ(elem_write_bin(e, *out), 1);
                ASSERT_TRUE(out->close());
            }
            auto in = platform::BinaryFile::open(dir_ / "e.bin", platform::BinaryMode::read);
            back = elem_read_bin(*in, 40);
        } else {
            {
                auto out = platform::TextFile::open(dir_ / "e.txt", platform::TextMode::write);
                ASSERT_EQ(elem_write_asc(e, *out), 1);
                ASSERT_TRUE(out->close());
            }
            // The count 1 comes first, then number 8, flags 2, length 4 and the quoted data.
            // Number 7 is in neither.
            EXPECT_NE(contents("e.txt").find("   1\r\n   8 2 4 \"kept\"\r\n"), std::string::npos);
            auto in = platform::TextFile::open(dir_ / "e.txt", platform::TextMode::read);
            back = elem_read_asc(*in, 40);
        }
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->asso_count, 1);
        // The getter accepts null for results the caller does not want.
        EXPECT_EQ(elem_asso_get(back, 7, nullptr, nullptr, nullptr), 0);
        EXPECT_EQ(elem_asso_get(back, 8, &flags, nullptr, nullptr), 1);
        EXPECT_EQ(flags, KV_ASSO_NOT_COPIED);
        elem_free(back);
    }
    elem_free(e);
}

// Predicate for the selection: 1 if the data starts with the text. It is not told the data's
// length, so the data must differ from the text or hold at least as many bytes. "Linie 1" against
// "Linie" compares five bytes and matches.
int begins_with(const void* data, std::uintptr_t text) {
    const char* t = reinterpret_cast<const char*>(text);
    return std::strncmp(static_cast<const char*>(data), t, std::strlen(t)) == 0 ? 1 : 0;
}

TEST_F(KlvRecords, SelectingByAssociationEntersContainers) {
    kv_element* top = make_line({0, 0}, {1, 1}, 0, 0, 1);
    kv_element* inner = make_line({0, 0}, {1, 1}, 0, 0, 2);
    kv_element* other = make_line({0, 0}, {1, 1}, 0, 0, 3);
    kv_element* deleted = make_line({0, 0}, {1, 1}, 0, 0, 4);
    kv_element* deep = make_line({0, 0}, {1, 1}, 0, 0, 5);
    for (kv_element* e : {top, inner, deleted, deep})
        elem_asso_set(e, 3, 0, "Linie 1", 7, 1);
    elem_asso_set(other, 3, 0, "Punkt", 5, 1);
    elem_delete(deleted);
    kv_element* box = make_container({inner, other, make_container({deep})});
    // Pushing puts an entry in front, so the list runs top, box, deleted.
    kv_list list =
        list_push(list_push(list_push(nullptr, reinterpret_cast<std::uintptr_t>(deleted)),
                            reinterpret_cast<std::uintptr_t>(box)),
                  reinterpret_cast<std::uintptr_t>(top));
    int marker = 0;
    // A result list that already has an entry shows that the selection adds to it instead of
    // starting anew.
    kv_list result = list_push(nullptr, reinterpret_cast<std::uintptr_t>(&marker));
    result = elem_list_select_asso(list, result, 3, begins_with,
                                   reinterpret_cast<std::uintptr_t>("Linie"));
    // Matches are pushed in front as they are found: top, inner, then deep from the second level,
    // which reverses them, with the marker last. The deleted line matches by its text but is
    // skipped.
    ASSERT_EQ(list_length(result), 4u);
    EXPECT_EQ(element_at(result, 0), deep);
    EXPECT_EQ(element_at(result, 1), inner);
    EXPECT_EQ(element_at(result, 2), top);
    EXPECT_EQ(list_value(list_next(list_next(list_next(result)))),
              reinterpret_cast<std::uintptr_t>(&marker));
    // Frees the list alone: its elements still belong to the other list, and the marker is a local
    // variable.
    list_free(result);
    elem_list_free(list);
}

TEST_F(KlvRecords, ReadersTellWhyNoElementCame) {
    {
        auto out = platform::BinaryFile::open(dir_ / "s.bin", platform::BinaryMode::write);
        out->write_u8(0xDF);
        ASSERT_TRUE(out->close());
    }
    auto in = platform::BinaryFile::open(dir_ / "s.bin", platform::BinaryMode::read);
    kv_elem_stop stop;
    EXPECT_EQ(elem_read_bin(*in, 40, &stop), nullptr);
    EXPECT_EQ(stop.end, KV_ELEM_END_BYTE);
    EXPECT_EQ(stop.byte, 0xDF);
    // The end byte was consumed by the read before, so the compact reader finds nothing more and
    // reports the end of the input.
    EXPECT_EQ(elem_read_cmp(*in, 40, &stop), nullptr);
    EXPECT_EQ(stop.end, KV_ELEM_END_INPUT);

    // An end tag, then a line record with a single point where a line has two. The two zeros are
    // an empty name and no associations.
    auto text = reader("  ee\nep 2 1 0 0 0 0\n   0\n   0\nap 1 0 1\ngp 1 2\n");
    EXPECT_EQ(elem_read_asc(*text, 40, &stop), nullptr);
    EXPECT_EQ(stop.end, KV_ELEM_END_TAG);
    // Overwrites the last error, so the context checked below must come from the broken record.
    error_report(-1, "", -1);
    EXPECT_EQ(elem_read_asc(*text, 40, &stop), nullptr);
    EXPECT_EQ(stop.end, KV_ELEM_BROKEN);
    EXPECT_EQ(last_error().context, "element asc geom");
    EXPECT_EQ(elem_read_asc(*text, 40, &stop), nullptr);
    EXPECT_EQ(stop.end, KV_ELEM_END_INPUT);
}

} // namespace
