// The spline's drawing-file records: the hand-written fixtures read and written byte for byte in
// the three encodings, and the readers' refusals of broken and hostile records.
#include "type_test_support.h"

#include "hex_fixture.h"
#include "temp_dir.h"

#include "engine/types/spline_math.h"
#include "platform/base/binary_file.h"
#include "platform/base/text_file.h"

#include <cmath>
#include <string>

namespace {

using namespace types_test;
using velmar_test::file_bytes;
using velmar_test::fixture;
using velmar_test::hex_fixture;
using velmar_test::put_file;

// Calls the spline's read and write rows directly on bare attribute and geometry parts, with no
// element around them. Bytes go through a temporary file: the fixture's read fills parts from it,
// its write turns parts back into bytes, and the parts' data gives the numbers to compare. Good
// input comes from fixture files holding a closed and an open spline, while the records to be
// refused are built in memory with one thing wrong at a time. The constant below is the version
// handed to each reader.
constexpr int VERSION = 40;

// The geometry has its own rows for each of the three; the attribute part has only text and binary
// rows, so compact shares the binary ones.
enum class encoding { ascii, binary, compact };

// A spline's two parts made and freed through the rows.
struct parts {
    void* a = nullptr;
    void* p = nullptr;
    parts() {
        attr_ops(KV_CSPLINE).attr_alloc(&a);
        prim_ops(KV_CSPLINE).prim_alloc(&p);
    }
    ~parts() {
        prim_ops(KV_CSPLINE).prim_free(p);
        attr_ops(KV_CSPLINE).attr_free(a);
    }
    // Both pointers are owned and freed in the destructor, so a copy would free them twice.
    parts(const parts&) = delete;
    parts& operator=(const parts&) = delete;
    // Kind-4 data as prim_get hands it out, and the mode.
    std::vector<kv_point> data(std::uint16_t* mode = nullptr) const {
        // The first call passes no buffer and only learns the count. The second argument goes in
        // as the wanted kind and comes back as the mode, which is why it is set to 4 again before
        // the second call.
        std::uint16_t n = 0;
        std::uint16_t r = 4;
        prim_ops(KV_CSPLINE).prim_get(p, &n, &r, nullptr, nullptr);
        // Room for the larger, open layout: n segments have n + 2 control points, n + 1 joint
        // parameters and n weights, 3n + 3 in all. A closed spline has n of each, so with n = 3
        // twelve are allocated and nine kept.
        std::vector<kv_point> out(3u * n + 3u);
        r = 4;
        prim_ops(KV_CSPLINE).prim_get(p, &n, &r, out.data(), nullptr);
        out.resize(r == 1 ? 3u * n : 3u * n + 3u);
        if (mode != nullptr)
            *mode = r;
        return out;
    }
};

// Keeps the temporary directory and moves parts to and from files in it, choosing the rows by
// encoding.
class CsplinePayload : public ::testing::Test {
protected:
    // Reads payloads from the bytes into the parts in turn (attribute part first when `with_attr`);
    // the number of parts read whole.
    int read(std::initializer_list<parts*> into, encoding enc, const std::string& bytes,
             bool with_attr = true) {
        const auto path = dir_ / "in";
        put_file(path, bytes);
        int done = 0;
        const kv_prim_column& c = prim_ops(KV_CSPLINE);
        const kv_attr_column& ac = attr_ops(KV_CSPLINE);
        if (enc == encoding::ascii) {
            auto f = platform::TextFile::open(path, platform::TextMode::read);
            // All parts come from one open file, so each reader has to stop exactly where the next
            // record begins. The first failure ends the loop, and a failed attribute part means
            // its geometry is not tried.
            for (parts* x : into) {
                if ((with_attr && ac.attr_read_asc(x->a, *f, VERSION) == 0) ||
                    c.prim_read_asc(x->p, *f, VERSION) == 0)
                    break;
                ++done;
            }
            return done;
        }
        auto f = platform::BinaryFile::open(path, platform::BinaryMode::read);
        for (parts* x : into) {
            if ((with_attr && ac.attr_read_bin(x->a, *f, VERSION) == 0) ||
                (enc == encoding::compact ? c.prim_read_cmp(x->p, *f, VERSION)
                                          : c.prim_read_bin(x->p, *f, VERSION)) == 0)
                break;
            ++done;
        }
        return done;
    }
    // The bytes the parts are written as (attribute part first); `ok` false when a row failed.
    std::string write(std::initializer_list<const parts*> from, encoding enc, bool* ok = nullptr) {
        const auto path = dir_ / "out";
        bool all = true;
        const kv_prim_column& c = prim_ops(KV_CSPLINE);
        const kv_attr_column& ac = attr_ops(KV_CSPLINE);
        if (enc == encoding::ascii) {
            auto f = platform::TextFile::open(path, platform::TextMode::write);
            // Once a row has failed, the short circuit skips all later ones, so the returned bytes
            // may then be incomplete.
            for (const parts* x : from)
                all = all && ac.attr_write_asc(x->a, *f) == 1 && c.prim_write_asc(x->p, *f) == 1;
            EXPECT_TRUE(f->close());
        } else {
            auto f = platform::BinaryFile::open(path, platform::BinaryMode::write);
            for (const parts* x : from)
                all = all && ac.attr_write_bin(x->a, *f) == 1 &&
                      (enc == encoding::compact ? c.prim_write_cmp(x->p, *f)
                                                : c.prim_write_bin(x->p, *f)) == 1;
            // Closing comes before the bytes are read back below, so that buffered output is in
            // the file.
            EXPECT_TRUE(f->close());
        }
        // A caller that expects a refusal passes ok; without it a failed row fails the test.
        if (ok != nullptr)
            *ok = all;
        else
            EXPECT_TRUE(all);
        return file_bytes(path);
    }

    velmar_test::TempDir dir_;
};

// Three control points, three joint parameters, then the weights 0.5, 0.25 and 1. Parameters and
// weights sit in x with y zero.
const std::vector<kv_point> CLOSED = {{0, 0},   {4, 0},   {0, 4},    {0.5, 0}, {0.5, 0},
                                      {0.5, 0}, {0.5, 0}, {0.25, 0}, {1, 0}};
// One open segment: three control points, the parameters 1 and 0, and one weight.
const std::vector<kv_point> OPEN = {{0, 0}, {2, 2}, {4, 0}, {1, 0}, {0, 0}, {0.5, 0}};

void expect_fixture_parts(const parts& closed, const parts& open) {
    std::uint16_t mode = 0;
    const std::vector<kv_point> c = closed.data(&mode);
    EXPECT_EQ(mode, 1);
    ASSERT_EQ(c.size(), CLOSED.size());
    for (std::size_t i = 0; i < c.size(); ++i) {
        // Exact comparison works for compact too, because these values are all exact in single
        // precision.
        EXPECT_EQ(c[i].x, CLOSED[i].x) << i;
        EXPECT_EQ(c[i].y, CLOSED[i].y) << i;
    }
    const std::vector<kv_point> o = open.data(&mode);
    // Mode -1, an open spline, seen as an unsigned 16-bit number.
    EXPECT_EQ(mode, 0xFFFF);
    ASSERT_EQ(o.size(), OPEN.size());
    for (std::size_t i = 0; i < o.size(); ++i)
        EXPECT_EQ(o[i].x, OPEN[i].x) << i;
}

TEST_F(CsplinePayload, FixturesReadAndWriteBackByteForByte) {
    const std::string asc = file_bytes(fixture("types/cspline.asc"));
    const std::string bin = hex_fixture("types/cspline.bin.hex");
    const std::string cmp = hex_fixture("types/cspline.cmp.hex");
    ASSERT_NE(asc.find("gp -1 1\r\n"), std::string::npos);
    // Both checks make sure the fixtures hold an open spline. Text has the mode before the count,
    // binary the count before the mode, here 1 and then -1 in little-endian order. The length 8 is
    // given because the bytes contain zeros.
    ASSERT_NE(bin.find(std::string("\x01\x00\x00\x00\xFF\xFF\xFF\xFF", 8)), std::string::npos);
    const std::pair<encoding, const std::string*> cases[] = {
        {encoding::ascii, &asc}, {encoding::binary, &bin}, {encoding::compact, &cmp}};
    for (const auto& [enc, bytes] : cases) {
        SCOPED_TRACE(static_cast<int>(enc));
        parts closed;
        parts open;
        ASSERT_EQ(read({&closed, &open}, enc, *bytes), 2);
        expect_fixture_parts(closed, open);
        // Parts read from one encoding are written in all three, so conversions between encodings
        // are covered as well.
        EXPECT_EQ(write({&closed, &open}, encoding::ascii), asc);
        EXPECT_EQ(write({&closed, &open}, encoding::binary), bin);
        EXPECT_EQ(write({&closed, &open}, encoding::compact), cmp);
    }
}

// The closed fixture spline's geometry alone, in an encoding.
std::string geometry(encoding enc, std::int32_t count = 3, std::int32_t mode = 1,
                     double weight = 0.25) {
    if (enc == encoding::ascii) {
        return "gp " + std::to_string(mode) + " " + std::to_string(count) +
               "\n 0 0\n 4 0\n 0 4\n 0.5\n 0.5\n 0.5\n 0.5\n " + std::to_string(weight) + "\n 1\n";
    }
    std::string b;
    platform::ByteWriter w(b);
    // Count and mode change only these two header numbers; the body stays that of three control
    // points, so a larger count promises more data than follows.
    w.write_i32(count);
    w.write_i32(mode);
    for (const kv_point& p : {kv_point{0, 0}, kv_point{4, 0}, kv_point{0, 4}}) {
        enc == encoding::binary ? w.write_f64(p.x) : w.write_f32(static_cast<float>(p.x));
        enc == encoding::binary ? w.write_f64(p.y) : w.write_f32(static_cast<float>(p.y));
    }
    for (double v : {0.5, 0.5, 0.5, 0.5, weight, 1.0})
        enc == encoding::binary ? w.write_f64(v) : w.write_f32(static_cast<float>(v));
    return b;
}

TEST_F(CsplinePayload, ReadersRefuseBrokenRecords) {
    for (encoding enc : {encoding::ascii, encoding::binary, encoding::compact}) {
        SCOPED_TRACE(static_cast<int>(enc));
        const std::string whole = geometry(enc);
        {
            // The unbroken record must read first, or the refusals below would prove nothing.
            parts p;
            ASSERT_EQ(read({&p}, enc, whole, false), 1);
        }
        // Every truncation (for ASCII: cut at each line end, so no number is merely shortened).
        for (std::size_t n = 0; n < whole.size(); ++n) {
            // The cut drops the newline itself and leaves the number before it whole. The last
            // newline is skipped because without it every number would still be there. Binary and
            // compact are cut at each byte, from an empty file up to one byte short.
            if (enc == encoding::ascii && (whole[n] != '\n' || n + 1 == whole.size()))
                continue;
            parts p;
            EXPECT_EQ(read({&p}, enc, whole.substr(0, n), false), 0) << n;
        }
        struct bad {
            const char* what;
            std::string bytes;
        };
        const double nan = std::nan("");
        // Modes other than 1 and -1 are refused. 70000 does not fit the 16-bit count that prim_get
        // gives out; cut to 16 bits it would pass as 4464.
        const bad cases[] = {
            {"count 0", geometry(enc, 0)},
            {"count -1", geometry(enc, -1)},
            {"count 70000", geometry(enc, 70000)},
            {"count 10^9", geometry(enc, 1000000000)},
            {"mode 0", geometry(enc, 3, 0)},
            {"mode 2", geometry(enc, 3, 2)},
            {"NaN weight", geometry(enc, 3, 1, nan)},
        };
        for (const bad& c : cases) {
            parts p;
            EXPECT_EQ(read({&p}, enc, c.bytes, false), 0) << c.what;
            // A refused record must not leave a spline error set behind it.
            EXPECT_EQ(spline_error_get(), 0);
        }
    }
    parts p;
    // The amount of data is right for three control points; only one coordinate is a word. The
    // record after it starts with the wrong keyword.
    EXPECT_EQ(
        read({&p}, encoding::ascii, "gp 1 3\n 0 0\n 4 zero\n 0 4\n 1\n 1\n 1\n 1\n 1\n 1\n", false),
        0);
    EXPECT_EQ(read({&p}, encoding::ascii, "gq 1 1\n 0 0\n 1 1\n 1\n 1\n", false), 0);
}

// A weight of -1.0 from a file stands for the corner it was always drawn as.
TEST_F(CsplinePayload, NegativeWeightReadsAsTheCorner) {
    for (encoding enc : {encoding::ascii, encoding::binary, encoding::compact}) {
        parts p;
        ASSERT_EQ(read({&p}, enc, geometry(enc, 3, 1, -1.0), false), 1);
        // Index 7 is the second weight, after three control points and three parameters; -1.0 has
        // become 0.
        EXPECT_EQ(p.data()[7].x, 0.0);
        std::uint16_t count = 0;
        std::uint16_t r = 5;
        prim_ops(KV_CSPLINE).prim_get(p.p, &count, &r, nullptr, nullptr);
        // Kind 5 counts the polyline's points: 33 for weight 0.5, 3 for weight 0 and 2 for weight
        // 1, together 38.
        EXPECT_EQ(count, 33 + 3 + 2); // curved, corner, straight
    }
}

TEST_F(CsplinePayload, APartWithoutGeometryIsNotWritten) {
    // Freshly allocated and never read into, so there is no geometry to write.
    parts empty;
    for (encoding enc : {encoding::ascii, encoding::binary, encoding::compact}) {
        bool ok = true;
        write({&empty}, enc, &ok);
        EXPECT_FALSE(ok);
    }
}

} // namespace
