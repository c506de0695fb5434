// KV_DIAGRAM's payloads in the three encodings against the fixtures of tests/fixtures/types (a
// gantt diagram of two planes, a unit of byte 0xDF and the topic "ee", a name with a blank; a
// trend diagram): reading gives the diagram, writing gives the fixture's bytes; every truncation
// and a table of patched fields are refused cleanly.
#include "diagram_support.h"
#include "hex_fixture.h"
#include "temp_dir.h"

#include "engine/core/elem_ops.h"
#include "engine/core/engine_globals.h"
#include "engine/types/diagram.h"
#include "platform/base/binary_file.h"
#include "platform/base/text_file.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace diagram_test;
using velmar_test::file_bytes;
using velmar_test::fixture;
using velmar_test::hex_fixture;
using velmar_test::put_file;

constexpr int VERSION = 40;

enum class encoding { ascii, binary, compact };

struct element_deleter {
    void operator()(kv_element* e) const { elem_free(e); }
};
using element_ptr = std::unique_ptr<kv_element, element_deleter>;

// The gantt diagram of the fixture: one entry (fill colour 5, unit "\xDF", topic "ee"), two
// planes, a bar in the first.
element_ptr gantt_made() {
    kv_attribs a = entry_record(1, 5);
    char unit[8] = "\xDF";
    a.curves_unit = unit;
    a.bytes[23] = 1;
    element_ptr e(diagram_new(gantt_block({0, 0, 100, 20}, 2, 0, 100, 1, 2), "gantt data.dat", a));
    auto* entries = static_cast<kv_diagram_attr*>(elem_get_attr(e.get()));
    std::memcpy(entries->entries.items[0].topic, "ee", 3);
    entries->entries.items[0].topic_length = 2;
    const double bar[] = {1, 0, 50, 1};
    const char* label[] = {"b1"};
    EXPECT_EQ(elem_diagram_update_data(e.get(), nullptr, 0, 1, bar, label), 0);
    return e;
}

// The trend diagram of the fixture: capacity 4, scroll direction 1, a curve of two points.
element_ptr trend_made() {
    element_ptr e(
        diagram_new(trend_block({0, 0, 100, 50}, 1, 4, 1, 0.25, 1), "", entry_record(1, 3)));
    const double points[] = {0, 10, 0, 25, 20, 0};
    EXPECT_EQ(elem_diagram_update_data(e.get(), nullptr, 0, 2, points, nullptr), 0);
    return e;
}

class DiagramPayload : public ::testing::Test {
protected:
    void SetUp() override {
        engine_globals_reset();
        ASSERT_EQ(engine_globals_init(), 0);
    }
    void TearDown() override { engine_globals_reset(); }

    std::string expected(const std::string& name, encoding enc) {
        if (enc == encoding::ascii)
            return file_bytes(fixture("types/" + name + ".asc"));
        return hex_fixture("types/" + name + (enc == encoding::binary ? ".bin.hex" : ".cmp.hex"));
    }
    // Both payloads of the element as written.
    std::string write(const kv_element* e, encoding enc) {
        const auto path = dir_ / "out";
        if (enc == encoding::ascii) {
            auto f = platform::TextFile::open(path, platform::TextMode::write);
            EXPECT_EQ(attr_ops(KV_DIAGRAM).attr_write_asc(e->attr, *f), 1);
            EXPECT_EQ(prim_ops(KV_DIAGRAM).prim_write_asc(e->prim, *f), 1);
            EXPECT_TRUE(f->close());
        } else {
            auto f = platform::BinaryFile::open(path, platform::BinaryMode::write);
            const kv_prim_column& c = prim_ops(KV_DIAGRAM);
            EXPECT_EQ(attr_ops(KV_DIAGRAM).attr_write_bin(e->attr, *f), 1);
            EXPECT_EQ(enc == encoding::compact ? c.prim_write_cmp(e->prim, *f)
                                               : c.prim_write_bin(e->prim, *f),
                      1);
            EXPECT_TRUE(f->close());
        }
        return file_bytes(path);
    }
    // Reads both payloads into a fresh element; null when a row refused.
    element_ptr read(const std::string& bytes, encoding enc) {
        const auto path = dir_ / "in";
        put_file(path, bytes);
        element_ptr e(elem_alloc(KV_DIAGRAM));
        int ok = 0;
        if (enc == encoding::ascii) {
            auto f = platform::TextFile::open(path, platform::TextMode::read);
            ok = attr_ops(KV_DIAGRAM).attr_read_asc(e->attr, *f, VERSION) != 0 &&
                 prim_ops(KV_DIAGRAM).prim_read_asc(e->prim, *f, VERSION) != 0;
        } else {
            auto f = platform::BinaryFile::open(path, platform::BinaryMode::read);
            const kv_prim_column& c = prim_ops(KV_DIAGRAM);
            ok = attr_ops(KV_DIAGRAM).attr_read_bin(e->attr, *f, VERSION) != 0 &&
                 (enc == encoding::compact ? c.prim_read_cmp(e->prim, *f, VERSION)
                                           : c.prim_read_bin(e->prim, *f, VERSION)) != 0;
        }
        if (ok == 0)
            return nullptr;
        prim_ops(KV_DIAGRAM).prim_drawable_new(&e->disp, e->prim);
        e->flags |= KV_FLAG_VALID;
        return e;
    }

    velmar_test::TempDir dir_;
};

constexpr encoding ENCODINGS[] = {encoding::ascii, encoding::binary, encoding::compact};

TEST_F(DiagramPayload, FixturesReadAndWriteByteExact) {
    for (encoding enc : ENCODINGS) {
        SCOPED_TRACE(static_cast<int>(enc));
        element_ptr gantt = gantt_made();
        element_ptr trend = trend_made();
        ASSERT_EQ(write(gantt.get(), enc), expected("diagram_gantt", enc));
        ASSERT_EQ(write(trend.get(), enc), expected("diagram_trend", enc));

        element_ptr g = read(expected("diagram_gantt", enc), enc);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(write(g.get(), enc), expected("diagram_gantt", enc));
        char name[32] = {};
        std::uint16_t length = 0;
        std::uint16_t count = 0;
        double v[14];
        elem_get(g.get(), nullptr, nullptr, nullptr, &count, &length, v, name);
        EXPECT_EQ(std::string(name, length), "gantt data.dat");
        // The frames come back; their contents are made again by the next update.
        EXPECT_EQ(contents_of(g.get()).size(), 2U);
        EXPECT_TRUE(contents_of(plane_of(g.get(), 0)).empty());
        kv_attribs at{};
        char unit[8] = {};
        at.curves_unit = unit;
        elem_attr_get(g.get(), &at);
        EXPECT_EQ(at.bytes[KV_FILL_COLOR], 5);
        EXPECT_STREQ(unit, "\xDF");

        element_ptr t = read(expected("diagram_trend", enc), enc);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(write(t.get(), enc), expected("diagram_trend", enc));
        EXPECT_NE(plane_of(t.get(), 0), nullptr);

        // A copy of what was read is freed apart from it.
        kv_element* copy = elem_copy(g.get(), 1);
        ASSERT_NE(copy, nullptr);
        g.reset();
        EXPECT_EQ(contents_of(copy).size(), 2U);
        elem_free(copy);
    }
}

TEST_F(DiagramPayload, EveryTruncationIsRefused) {
    // The compact bytes are the binary ones; ASCII records are cut at every line start and in
    // the middle of every line (a cut in the last line's end still ends the record).
    for (const char* name : {"diagram_gantt", "diagram_trend"}) {
        const std::string bin = expected(name, encoding::binary);
        for (std::size_t n = 0; n < bin.size(); ++n)
            EXPECT_EQ(read(bin.substr(0, n), encoding::binary), nullptr) << name << " at " << n;
        const std::string asc = expected(name, encoding::ascii);
        for (std::size_t start = 0; start + 4 < asc.size();) {
            const std::size_t end = asc.find('\n', start);
            for (std::size_t n : {start, (start + end) / 2})
                EXPECT_EQ(read(asc.substr(0, n), encoding::ascii), nullptr) << name << " at " << n;
            start = end + 1;
        }
    }
}

// The binary gantt fixture's offsets: the attribute part (4 + 41 bytes), then the record.
constexpr std::size_t REC = 45;

TEST_F(DiagramPayload, PatchedFieldsAreRefused) {
    const std::string gantt = hex_fixture("types/diagram_gantt.bin.hex");
    const std::string trend = hex_fixture("types/diagram_trend.bin.hex");
    auto patch = [](std::string bytes, std::size_t at, std::string with) {
        bytes.replace(at, with.size(), with);
        return bytes;
    };
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"name length -1", patch(gantt, REC + 36, std::string("\xFF\xFF", 2))},
        {"name length 32767", patch(gantt, REC + 36, std::string("\xFF\x7F", 2))},
        {"kind 3", patch(gantt, REC + 39, "\x03")},
        {"last row below first", patch(gantt, REC + 58, std::string("\x00\x00", 2))},
        {"unit length 9", patch(gantt, 4 + 15, "\x09")},
        {"end byte missing", gantt.substr(0, gantt.size() - 1) + "\x01"},
        {"broken nested record", patch(gantt, REC + 60 + 14 + 1, std::string("\x7F\x7F", 2))},
        {"capacity -1", patch(trend, REC + 56, std::string("\xFF\xFF", 2))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read(c.bytes, encoding::binary), nullptr) << c.what;
    // The unpatched fixtures read.
    EXPECT_NE(read(gantt, encoding::binary), nullptr);
}

} // namespace
