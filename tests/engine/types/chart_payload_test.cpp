// The chart and curves payloads against their fixtures in the three encodings: read and written
// byte-exact, every truncation and a table of patched fields refused.
#include "hex_fixture.h"
#include "temp_dir.h"

#include "engine/core/elem_ops.h"
#include "engine/types/curves.h"
#include "engine/types/graf.h"
#include "platform/base/binary_file.h"
#include "platform/base/text_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace kelvo;
using velmar_test::file_bytes;
using velmar_test::fixture;
using velmar_test::hex_fixture;
using velmar_test::put_file;

// Passed to every read call below. The write calls take no version, so the byte-exact round trip
// holds only while the fixtures use the layout that the writers produce.
constexpr int VERSION = 40;

// The binary and compact encodings share the attribute reader and writer and differ only in the
// primitive part.
enum class enc { asc, bin, cmp };

// Owns one attribute part and one primitive part of the given type, allocated through the type's
// own operation tables and released through the same ones. The type has to stay unchanged for the
// object's life, because the destructor uses it to pick the free functions.
struct parts {
    int type;
    void* a = nullptr;
    void* p = nullptr;
    explicit parts(int t) : type(t) {
        attr_ops(type).attr_alloc(&a);
        prim_ops(type).prim_alloc(&p);
    }
    ~parts() {
        prim_ops(type).prim_free(p);
        attr_ops(type).attr_free(a);
    }
    // A copy would hold the same two pointers and free them a second time.
    parts(const parts&) = delete;
    parts& operator=(const parts&) = delete;
};

// Runs each test once for charts and once for curves. A test takes fixture bytes, possibly cut or
// patched, sends them through read() into a fresh parts object, and checks the fields or the
// refusal; write() turns the same object back into bytes for comparison. Both go through real
// files in the temporary folder, since the operations take open file objects.
class ChartPayload : public ::testing::TestWithParam<int> {
protected:
    int type() const { return GetParam(); }
    std::string stem() const { return type() == KV_GRAF ? "types/graf" : "types/curves"; }
    std::string bytes_of(enc e) const {
        switch (e) {
        case enc::asc:
            return file_bytes(fixture(stem() + ".asc"));
        case enc::bin:
            return hex_fixture(stem() + ".bin.hex");
        default:
            return hex_fixture(stem() + ".cmp.hex");
        }
    }
    // Returns 1 only when both parts are read. The attribute part comes first in the file, and the
    // primitive reader continues where it stopped, so the two calls cannot be swapped; a failed
    // attribute part skips the primitive.
    int read(enc e, const std::string& bytes, parts& pp) {
        const auto path = dir_ / "in";
        put_file(path, bytes);
        const kv_attr_column& ac = attr_ops(type());
        const kv_prim_column& pc = prim_ops(type());
        if (e == enc::asc) {
            auto f = platform::TextFile::open(path, platform::TextMode::read);
            return ac.attr_read_asc(pp.a, *f, VERSION) != 0 &&
                           pc.prim_read_asc(pp.p, *f, VERSION) != 0
                       ? 1
                       : 0;
        }
        auto f = platform::BinaryFile::open(path, platform::BinaryMode::read);
        return ac.attr_read_bin(pp.a, *f, VERSION) != 0 &&
                       (e == enc::cmp ? pc.prim_read_cmp(pp.p, *f, VERSION)
                                      : pc.prim_read_bin(pp.p, *f, VERSION)) != 0
                   ? 1
                   : 0;
    }
    // Writes the parts in the order in which read() expects them.
    std::string write(enc e, const parts& pp) {
        const auto path = dir_ / "out";
        const kv_attr_column& ac = attr_ops(type());
        const kv_prim_column& pc = prim_ops(type());
        if (e == enc::asc) {
            auto f = platform::TextFile::open(path, platform::TextMode::write);
            EXPECT_EQ(ac.attr_write_asc(pp.a, *f), 1);
            EXPECT_EQ(pc.prim_write_asc(pp.p, *f), 1);
            // The file is closed before file_bytes opens the path again, so that buffered output
            // has reached it.
            EXPECT_TRUE(f->close());
        } else {
            auto f = platform::BinaryFile::open(path, platform::BinaryMode::write);
            EXPECT_EQ(ac.attr_write_bin(pp.a, *f), 1);
            EXPECT_EQ(e == enc::cmp ? pc.prim_write_cmp(pp.p, *f) : pc.prim_write_bin(pp.p, *f), 1);
            EXPECT_TRUE(f->close());
        }
        return file_bytes(path);
    }
    velmar_test::TempDir dir_;
};

TEST_P(ChartPayload, FixturesReadAndWriteByteExact) {
    for (enc e : {enc::asc, enc::bin, enc::cmp}) {
        SCOPED_TRACE(static_cast<int>(e));
        const std::string bytes = bytes_of(e);
        parts pp(type());
        ASSERT_EQ(read(e, bytes, pp), 1);
        if (type() == KV_GRAF) {
            const auto& g = *static_cast<const kv_graf_prim*>(pp.p);
            EXPECT_EQ(g.kind, 128);
            EXPECT_EQ(counted_text_view(g.name), "mein chart");
            EXPECT_EQ(g.y_type, 4);
            EXPECT_EQ(g.generated, nullptr);
            // A fresh parts object is filled here, so a field that the ASCII record lacks is
            // expected to be 0, while the other two encodings carry the count of 2.
            EXPECT_EQ(g.curves, e == enc::asc ? 0 : 2) << "not part of the ASCII record";
            EXPECT_EQ(static_cast<const kv_graf_attr_part*>(pp.a)->a.text_size, 10);
        } else {
            const auto& c = *static_cast<const kv_curves_prim*>(pp.p);
            const auto& a = *static_cast<const kv_curves_attr*>(pp.a);
            EXPECT_EQ(counted_text_view(c.name), "data file.dat");
            // The assertion stops the test before items[2] is touched when fewer items were read.
            ASSERT_EQ(c.item.count, 3);
            EXPECT_EQ(c.item.items[0].kind, 128);
            EXPECT_EQ(c.item.items[2].window_br.x, 10.0);
            EXPECT_EQ(c.planes, e == enc::asc ? 0 : 1);
            ASSERT_EQ(a.entries.count, 3);
            EXPECT_EQ(a.entries.items[1].text_size, 10);
            EXPECT_EQ(a.entries.items[1].unit_length, e == enc::asc ? 0 : 2)
                << "units are not part of the ASCII record";
        }
        // Writing from the object just read shows a field that was dropped or altered on the way,
        // even one not checked above.
        EXPECT_EQ(write(e, pp), bytes);
    }
}

TEST_P(ChartPayload, EveryTruncationRefuses) {
    for (enc e : {enc::asc, enc::bin, enc::cmp}) {
        const std::string bytes = bytes_of(e);
        // An ASCII record cut inside its last number still reads that number's start; a chart's
        // name is whole before its line end.
        const std::size_t end = e != enc::asc       ? bytes.size()
                                : type() == KV_GRAF ? bytes.size() - 2
                                                    : bytes.rfind(' ') + 1;
        // The cut lengths start at 0, so the empty file is refused too. For ASCII curves the
        // longest cut ends just before the last blank, which removes the last number entirely.
        for (std::size_t n = 0; n < end; ++n) {
            parts pp(type());
            EXPECT_EQ(read(e, bytes.substr(0, n), pp), 0) << static_cast<int>(e) << " " << n;
        }
    }
}

TEST_P(ChartPayload, PatchedFieldsRefuse) {
    // Two bytes, low byte first: 32767 becomes FF 7F and -1 becomes FF FF.
    auto i16 = [](int v) {
        return std::string{static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
    };
    // The bytes replace as many bytes at the offset, so the fields behind them keep their places.
    struct patch {
        const char* what;
        std::size_t offset;
        std::string bytes;
    };
    // Offsets into the binary fixtures: the attribute part first.
    constexpr std::size_t G = 14;
    // The curves primitive starts behind a 4-byte head and three entries of 40 bytes, at 4 + 120 =
    // 124. The offsets 4 + 40 + 14 and 4 + 40 + 15 lie in the second entry.
    constexpr std::size_t C = 4 + 3 * 40;
    const std::vector<patch> cases =
        type() == KV_GRAF
            ? std::vector<patch>{{"name length -1", G + 4, i16(-1)},
                                 {"name length 32767", G + 4, i16(32767)}}
            : std::vector<patch>{
                  {"name length -1", C, i16(-1)},         {"name length 32767", C, i16(32767)},
                  {"items -1", C + 2, i16(-1)},           {"items 1000", C + 2, i16(1000)},
                  {"unit length 9", 4 + 40 + 14, "\x09"}, {"topic length 16", 4 + 40 + 15, "\x10"},
                  {"entry count 200", 0, "\xC8"}};
    for (const patch& c : cases) {
        std::string bytes = bytes_of(enc::bin);
        bytes.replace(c.offset, c.bytes.size(), c.bytes);
        parts pp(type());
        EXPECT_EQ(read(enc::bin, bytes, pp), 0) << c.what;
    }
    // The ASCII name: one blank after the length, then exactly that many characters.
    const std::string asc = bytes_of(enc::asc);
    // The length stands right-aligned in five columns: "mein chart" has 10 characters and "data
    // file.dat" has 13.
    const std::string field = type() == KV_GRAF ? "   10 mein" : "   13 data";
    const std::size_t at = asc.find(field);
    ASSERT_NE(at, std::string::npos);
    for (const char* length : {"   99", "   -1", "99999"}) {
        std::string broken = asc;
        // Each replacement is five characters wide as well, so only the number changes and not the
        // position of the name.
        broken.replace(at, 5, length);
        parts pp(type());
        EXPECT_EQ(read(enc::asc, broken, pp), 0) << length;
    }
}

INSTANTIATE_TEST_SUITE_P(Types, ChartPayload, ::testing::Values(KV_GRAF, KV_CURVES));

} // namespace
