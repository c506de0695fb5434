// Whole drawings of the basic types through drawing_read and drawing_write on the built-in
// tables: the KLV fixtures of the drawing files on the real line column, a drawing with one
// element of each of the nine types in all three encodings, and the converter's form.
#include "type_test_support.h"

#include "hex_fixture.h"
#include "temp_dir.h"

#include "engine/core/date.h"
#include "engine/core/drawing.h"
#include "engine/core/elem_names.h"
#include "engine/core/engine_globals.h"
#include "engine/core/error_report.h"
#include "engine/core/klv_file.h"
#include "engine/core/lineattr.h"

#include <limits>
#include <string>

namespace {

using namespace types_test;
using velmar_test::file_bytes;
using velmar_test::fixture;
using velmar_test::hex_fixture;
using velmar_test::put_file;
using velmar_test::replaced;

// Bytes of binary and compact files that a writer sets anew: its directory and file-name
// lengths and the modification date.
constexpr std::size_t WRITER_DIR_LENGTH = KV_KLV_BODY_OFFSET + 20;
constexpr std::size_t WRITER_FILE_LENGTH = KV_KLV_BODY_OFFSET + 21;
constexpr std::size_t MODIFIED = KV_KLV_BODY_OFFSET + 36;

std::string today_text() {
    kv_date d{};
    date_today(d);
    return std::to_string(d.day) + "." + std::to_string(d.month) + "." + std::to_string(d.year);
}

// A binary or compact file with the bytes a writer sets taken over from `written`.
std::string with_writer_bytes(std::string expected, const std::string& written) {
    EXPECT_EQ(written.size(), expected.size());
    if (written.size() != expected.size())
        return expected;
    for (std::size_t i : {WRITER_DIR_LENGTH, WRITER_FILE_LENGTH, MODIFIED, MODIFIED + 1,
                          MODIFIED + 2, MODIFIED + 3})
        expected[i] = written[i];
    return expected;
}

struct drawing_deleter {
    void operator()(kv_drawing* d) const { drawing_free(d); }
};
using drawing_ptr = std::unique_ptr<kv_drawing, drawing_deleter>;

class TypeDrawings : public ::testing::Test {
protected:
    void SetUp() override {
        engine_globals_reset();
        ASSERT_EQ(engine_globals_init(), 0);
    }
    void TearDown() override { engine_globals_reset(); }

    drawing_ptr read_bytes(const std::string& bytes, const char* name = "in.klv") {
        put_file(dir_ / name, bytes);
        drawing_ptr d(drawing_new());
        EXPECT_EQ(drawing_read(d.get(), dir_.path().c_str(), name), 1) << name;
        return d;
    }
    std::string written(kv_drawing* d, int format, const char* name = "out.klv") {
        EXPECT_EQ(drawing_write(d, dir_.path().c_str(), name, format), 0);
        return file_bytes(dir_ / name);
    }
    // Read and written twice: reading reverses association lists, a second pass restores them.
    std::string written_twice(const std::string& bytes, int format) {
        drawing_ptr once = read_bytes(bytes, "source.klv");
        const std::string first = written(once.get(), format, "once.klv");
        drawing_ptr twice = read_bytes(first, "once.klv");
        return written(twice.get(), format, "twice.klv");
    }

    velmar_test::TempDir dir_;
};

std::vector<double> get_numbers(const kv_element* e, std::uint16_t* count = nullptr,
                                std::uint16_t* flags = nullptr) {
    double v[32] = {};
    elem_get(e, nullptr, nullptr, nullptr, count, flags, v, nullptr);
    return {v, v + 12};
}

const kv_element* element_at(kv_list list, int index) {
    for (kv_list n = list; n != nullptr; n = n->next, --index)
        if (index == 0)
            return reinterpret_cast<const kv_element*>(list_value(n));
    return nullptr;
}

// The drawing files' own fixtures, written with the line column of the drawing-file tests, read
// and write the same on the real line column.
TEST_F(TypeDrawings, LineFixturesOfTheDrawingFilesOnTheRealColumn) {
    const std::string plan_a = file_bytes(fixture("klv/plan_a.klv"));
    struct Source {
        const char* name;
        std::string bytes;
        int format;
    };
    const Source sources[] = {{"plan_a", plan_a, KV_FORMAT_ASCII},
                              {"plan_b", hex_fixture("klv/plan_b.hex"), KV_FORMAT_BINARY},
                              {"plan_c", hex_fixture("klv/plan_c.hex"), KV_FORMAT_COMPACT}};
    for (const Source& s : sources) {
        SCOPED_TRACE(s.name);
        drawing_ptr d = read_bytes(s.bytes);
        ASSERT_EQ(list_length(d->elements), 3u);
        const float tenth = 0.1F;
        const double y = s.format == KV_FORMAT_COMPACT ? tenth : 0.1;
        const std::vector<double> want[3] = {{0, 0, 100, 0}, {-1.5, 0.25, 1000, y}, {5, 5, 6, 7}};
        for (int i = 0; i < 3; ++i) {
            const kv_element* e = element_at(d->elements, i);
            ASSERT_EQ(e->type, KV_LINE);
            const std::vector<double> got = get_numbers(e);
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(got[k], want[i][k]) << i << " " << k;
        }
        EXPECT_EQ(static_cast<const kv_line_attr*>(element_at(d->elements, 1)->attr)->line_color,
                  200);
        const std::string out = written_twice(s.bytes, s.format);
        if (s.format == KV_FORMAT_ASCII)
            EXPECT_EQ(out, replaced(plan_a, "5.6.2025", today_text()));
        else
            EXPECT_EQ(out, with_writer_bytes(s.bytes, out));
    }
    // The converter's line.
    drawing_ptr c = read_bytes(file_bytes(fixture("klv/converter_a.klv")));
    ASSERT_EQ(list_length(c->elements), 1u);
    const std::vector<double> got = get_numbers(element_at(c->elements, 0));
    EXPECT_EQ(got[0], 1.0);
    EXPECT_EQ(got[3], 4.0);
}

// One element of each of the nine types: the ASCII file writes back byte for byte; its binary
// and compact saves read back to the same elements and save again to the same bytes.
TEST_F(TypeDrawings, NineTypesInEveryEncoding) {
    const std::string source = file_bytes(fixture("types/nine_types.klv"));
    drawing_ptr d = read_bytes(source);
    const int types[] = {KV_POINT,     KV_LINE,    KV_POLYLINE, KV_ARC,       KV_CIRCLE,
                         KV_RECTANGLE, KV_POLYGON, KV_ARC_PIE,  KV_ARC_SECTOR};
    ASSERT_EQ(list_length(d->elements), 9u);
    for (int i = 0; i < 9; ++i) {
        const kv_element* e = element_at(d->elements, i);
        EXPECT_EQ(e->type, types[i]);
        EXPECT_EQ(e->id, 100u + i);
        // A loaded element gets its display part when it is first projected or painted.
        EXPECT_EQ(e->disp, nullptr);
        EXPECT_NE(elem_display(const_cast<kv_element*>(e)), nullptr);
    }
    EXPECT_EQ(written(d.get(), KV_FORMAT_ASCII),
              replaced(source, "1.2.2024 1.2.2024", "1.2.2024 " + today_text()));

    for (int format : {KV_FORMAT_BINARY, KV_FORMAT_COMPACT}) {
        SCOPED_TRACE(format);
        const std::string saved = written(d.get(), format, "saved.klv");
        drawing_ptr back = read_bytes(saved, "saved.klv");
        ASSERT_EQ(list_length(back->elements), 9u);
        for (int i = 0; i < 9; ++i) {
            const kv_element* a = element_at(d->elements, i);
            const kv_element* b = element_at(back->elements, i);
            EXPECT_EQ(b->type, a->type);
            EXPECT_EQ(b->id, a->id);
            kv_attribs ra{};
            kv_attribs rb{};
            elem_attr_get(a, &ra);
            elem_attr_get(b, &rb);
            EXPECT_EQ(std::string(ra.bytes, ra.bytes + 11), std::string(rb.bytes, rb.bytes + 11));
            std::uint16_t ca = 0;
            std::uint16_t cb = 0;
            std::uint16_t fa = 0;
            std::uint16_t fb = 0;
            const std::vector<double> va = get_numbers(a, &ca, &fa);
            const std::vector<double> vb = get_numbers(b, &cb, &fb);
            EXPECT_EQ(ca, cb);
            EXPECT_EQ(fa, fb);
            for (std::size_t k = 0; k < va.size(); ++k) {
                if (format == KV_FORMAT_COMPACT)
                    EXPECT_NEAR(vb[k], va[k], 1e-6 * (1.0 + std::abs(va[k]))) << i << " " << k;
                else
                    EXPECT_EQ(vb[k], va[k]) << i << " " << k;
            }
        }
        const std::string again = written(back.get(), format, "again.klv");
        EXPECT_EQ(again, with_writer_bytes(saved, again));
    }
}

// The parts of the types with a one-block layout live behind the record in its block, for loaded
// elements and their copies alike, and so does a name read with the element; an element made
// from data keeps its parts apart and its copy takes the block. Under AddressSanitizer every such
// block is a heap block of its own, so a part outside its block or a block given back with
// another size is caught.
TEST_F(TypeDrawings, LoadedAndCopiedElementsKeepTheirPartsInOneBlock) {
    const auto in_block = [](const kv_element* e) {
        const kv_part_layout* l = kv_part_layouts[e->type];
        ASSERT_NE(l, nullptr) << e->type;
        const char* base = reinterpret_cast<const char*>(e);
        EXPECT_EQ(static_cast<const char*>(e->attr), base + l->attr_offset) << e->type;
        EXPECT_EQ(static_cast<const char*>(e->prim), base + l->prim_offset) << e->type;
        EXPECT_GE(l->attr_offset, sizeof(kv_element));
        EXPECT_GT(l->prim_offset, l->attr_offset);
        EXPECT_LT(l->prim_offset, l->bytes);
        if (e->name_length == 0) {
            EXPECT_EQ(e->block_bytes, l->bytes) << e->type;
        } else {
            EXPECT_TRUE(elem_name_in_block(e)) << e->type;
            EXPECT_EQ(e->block_bytes, l->bytes + e->name_length + 1) << e->type;
        }
    };
    const auto name_of = [](const kv_element* e) {
        return elem_name(e) != nullptr ? std::string(elem_name(e), e->name_length) : std::string();
    };
    drawing_ptr source = read_bytes(file_bytes(fixture("types/nine_types.klv")));
    for (int i = 0; i < 9; i += 2) {
        const std::string name = "Teil " + std::to_string(i);
        elem_set_name(const_cast<kv_element*>(element_at(source->elements, i)), name.data(),
                      static_cast<int>(name.size()), 1);
    }
    const std::string original = written(source.get(), KV_FORMAT_BINARY, "original.klv");
    drawing_ptr d = read_bytes(original, "original.klv");
    kv_list copies = elem_list_copy(d->elements, 1);
    ASSERT_EQ(list_length(copies), 9u);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const kv_element* loaded = element_at(d->elements, i);
        in_block(loaded);
        in_block(element_at(copies, i));
        EXPECT_EQ(name_of(loaded), i % 2 == 0 ? "Teil " + std::to_string(i) : "");
        EXPECT_EQ(name_of(element_at(copies, i)), name_of(loaded));
    }
    // So do the parts and names read from the other encodings.
    for (const int format : {KV_FORMAT_ASCII, KV_FORMAT_COMPACT}) {
        SCOPED_TRACE(format);
        drawing_ptr other = read_bytes(written(source.get(), format, "other.klv"), "other.klv");
        for (int i = 0; i < 9; ++i) {
            in_block(element_at(other->elements, i));
            EXPECT_EQ(name_of(element_at(other->elements, i)), name_of(element_at(d->elements, i)));
        }
    }
    // A name in the block can be replaced and dropped; the block goes when the element goes.
    kv_element* renamed = const_cast<kv_element*>(element_at(d->elements, 0));
    ASSERT_EQ(elem_set_name(renamed, "Neu", 3, 1), 1);
    EXPECT_FALSE(elem_name_in_block(renamed));
    EXPECT_EQ(name_of(renamed), "Neu");
    ASSERT_EQ(elem_set_name(renamed, "Teil 0", 6, 1), 1);
    ASSERT_EQ(elem_set_name(const_cast<kv_element*>(element_at(d->elements, 2)), nullptr, 0, 1), 1);
    ASSERT_EQ(elem_set_name(const_cast<kv_element*>(element_at(copies, 2)), nullptr, 0, 1), 1);
    EXPECT_EQ(name_of(element_at(d->elements, 2)), "");
    // The copies write the same drawing as the loaded elements.
    const std::string loaded = written(d.get(), KV_FORMAT_BINARY, "loaded.klv");
    elem_list_free(d->elements);
    d->elements = copies;
    const std::string copied = written(d.get(), KV_FORMAT_BINARY, "copied.klv");
    EXPECT_EQ(copied, with_writer_bytes(loaded, copied));

    const double placement[5] = {10.0, 20.0, 0.5, 1.0, 0.0};
    const kv_attribs attribs{};
    kv_element* text = nullptr;
    ASSERT_EQ(elem_new(&text, KV_TEXT, 0, 0, 7, 0, 5, placement, "hello", &attribs), 1);
    EXPECT_EQ(text->block_bytes, 0);
    kv_element* copy = elem_copy(text, 1);
    ASSERT_NE(copy, nullptr);
    in_block(copy);
    double values[2][6] = {};
    char bytes[2][8] = {};
    elem_get(text, nullptr, nullptr, nullptr, nullptr, nullptr, values[0], bytes[0]);
    elem_get(copy, nullptr, nullptr, nullptr, nullptr, nullptr, values[1], bytes[1]);
    EXPECT_EQ(std::string(bytes[1]), "hello");
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(values[1][k], values[0][k]) << k;
    elem_free(copy);
    elem_free(text);

    // Types whose parts vary in size keep them apart.
    for (int type : {KV_SYMBOL, KV_CSPLINE, KV_SCALE}) {
        EXPECT_EQ(kv_part_layouts[type], nullptr) << type;
        kv_element* e = elem_alloc(type);
        ASSERT_NE(e, nullptr) << type;
        EXPECT_EQ(e->block_bytes, 0) << type;
        elem_free(e);
    }
}

// Compact files hold floats: coordinates beyond their range are written as the largest float of
// their sign, so the file reads back whole.
TEST_F(TypeDrawings, CompactFilesSaturateCoordinatesBeyondTheFloatRange) {
    drawing_ptr d = read_bytes(file_bytes(fixture("types/nine_types.klv")));
    kv_element* point = const_cast<kv_element*>(element_at(d->elements, 0));
    kv_element* line = const_cast<kv_element*>(element_at(d->elements, 1));
    elem_translate_geometry(point, 2e272, -4e150);
    elem_translate_geometry(line, 1e39, 0.0);
    const std::string saved = written(d.get(), KV_FORMAT_COMPACT, "saved.klv");
    drawing_ptr back = read_bytes(saved, "saved.klv");
    ASSERT_EQ(list_length(back->elements), 9u);
    constexpr double biggest = std::numeric_limits<float>::max();
    const std::vector<double> p = get_numbers(element_at(back->elements, 0));
    EXPECT_EQ(p[0], biggest);
    EXPECT_EQ(p[1], -biggest);
    EXPECT_EQ(get_numbers(element_at(back->elements, 1))[0], biggest);
}

// The converter writes version 1.5 with LF line ends, -1 as the visibility of a frozen layer and
// its own attribute lines for types 1 to 7.
// A text or symbol info whose quoted data are one byte longer or shorter than its count breaks
// its record: the reader refuses the element with its report, the elements before it stay.
TEST_F(TypeDrawings, CountedTextsThatDisagreeWithTheirDataAreRefused) {
    const std::string plan_a = file_bytes(fixture("klv/plan_a.klv"));
    const auto text = [](const std::string& count) {
        return "ep 8 1 0 0 1 0\r\n   0\r\n   0\r\nap -56 0 3 5 12\r\n   2.5 10.0 1.3\r\n"
               "   12 0 -106\r\ngp 0.0 0.0\r\n   0.0 1.0\r\n   11\r\n   " +
               count + " \"ab\"\r\n";
    };
    const auto symbol = [](const std::string& count) {
        return "ep 15 1 0 0 1 0\r\n   0\r\n   0\r\nap 9\r\n   " + count +
               " \"abc\"\r\ngp 0\r\nee\r\n";
    };
    drawing_ptr sound = read_bytes(replaced(plan_a, "ee\r\n", text("2") + symbol("3") + "ee\r\n"));
    EXPECT_EQ(list_length(sound->elements), 5u);
    struct Case {
        std::string record;
        int type;
        const char* context;
    };
    const Case cases[] = {{text("1"), KV_TEXT, "element asc geom"},
                          {text("3"), KV_TEXT, "element asc geom"},
                          {symbol("2"), KV_SYMBOL, "element asc attr"},
                          {symbol("4"), KV_SYMBOL, "element asc attr"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        put_file(dir_ / "broken.klv", replaced(plan_a, "ee\r\n", c.record + "ee\r\n"));
        drawing_ptr d(drawing_new());
        error_report(-1, "", -1);
        EXPECT_EQ(drawing_read(d.get(), dir_.path().c_str(), "broken.klv"), 0);
        int code = -1;
        int where = -1;
        std::string context;
        EXPECT_EQ(error_get(code, where, nullptr, &context), 0);
        EXPECT_EQ(code, KV_ERR_READ);
        EXPECT_EQ(where, c.type);
        EXPECT_EQ(context, c.context);
        EXPECT_EQ(list_length(d->elements), 3u);
    }
}

TEST_F(TypeDrawings, ConverterFormLoads) {
    drawing_ptr d = read_bytes(file_bytes(fixture("types/converter_types.klv")));
    EXPECT_EQ(d->head.version, 1);
    EXPECT_EQ(d->head.sub_version, 5);
    ASSERT_EQ(list_length(d->elements), 7u);
    struct Want {
        int type;
        std::uint16_t flags;
        int layer;
        std::uint16_t count;
        std::vector<double> numbers;
        std::vector<std::pair<int, int>> attribs;
    };
    const Want want[] = {
        {KV_POINT, 0x0001, 2, 1, {1, 2}, {{KV_MARKER_TYPE, 3}, {KV_MARKER_COLOR, 5}}},
        {KV_LINE, 0x8801, 3, 2, {0, 0, 10, 0}, {{KV_LINE_TYPE, 2}, {KV_LINE_COLOR, 7}}},
        {KV_POLYLINE, 0x0001, 1, 3, {0, 0, 5, 5, 10, 0}, {{KV_LINE_COLOR, 4}}},
        {KV_ARC, 0x0001, 1, 3, {0, 0, 3, 0, 0, 3, 3, 0, KV_PI_2}, {{KV_LINE_COLOR, 6}}},
        {KV_CIRCLE,
         0x0001,
         1,
         2,
         {5, 5, 7.5, 5, 2.5},
         {{KV_LINE_COLOR, 2}, {KV_FILL_COLOR, 2}, {KV_FILL_DEPTH, 10}}},
        {KV_RECTANGLE,
         0x0001,
         1,
         4,
         {0, 0, 4, 0, 4, 2, 0, 2, 0, 0},
         {{KV_FILL_STYLE, 1}, {KV_FILL_COLOR, 4}}},
        {KV_POLYGON,
         0x0001,
         1,
         4,
         {0, 0, 4, 0, 4, 2, 0, 2, 0, 0},
         {{KV_LINE_COLOR, 3}, {KV_FILL_COLOR, 4}}},
    };
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const kv_element* e = element_at(d->elements, i);
        EXPECT_EQ(e->type, want[i].type);
        EXPECT_EQ(e->flags, want[i].flags);
        EXPECT_EQ(e->layer, want[i].layer);
        EXPECT_EQ(e->id, static_cast<std::uint32_t>(i + 1));
        std::uint16_t count = 0;
        const std::vector<double> got = get_numbers(e, &count);
        EXPECT_EQ(count, want[i].count);
        for (std::size_t k = 0; k < want[i].numbers.size(); ++k)
            EXPECT_DOUBLE_EQ(got[k], want[i].numbers[k]) << k;
        kv_attribs a{};
        elem_attr_get(e, &a);
        for (auto [id, value] : want[i].attribs)
            EXPECT_EQ(a.bytes[id], value) << "attribute id " << id;
    }
    EXPECT_EQ(element_at(d->elements, 0)->name_length, 2);
}

} // namespace
