// KV_SYMBOL and the symbol attribute part: levels over picked elements, the three payloads with
// their contained lists, the info text, and hostile records.
#include "element_io.h"
#include "engine/core/attribs.h"
#include "engine/core/elem_names.h"
#include "engine/core/engine_globals.h"
#include "engine/core/klv_element.h"
#include "engine/types/symbol_attr.h"
#include "text_view.h"
#include "type_test_support.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelvo;
using element_io::bytes;
using element_io::Encoding;
using element_io::read_element;
using element_io::write_element;
using element_ptr = element_io::element_ptr;
using types_test::make;

namespace {

// Resetting the globals on both sides keeps the state of one test from reaching the next,
// whichever order they run in.
class Symbol : public ::testing::Test {
protected:
    void SetUp() override { engine_globals_reset(); }
    void TearDown() override { engine_globals_reset(); }
};

// A list of the elements (the caller's pointers move into it).
kv_list list_of(std::initializer_list<kv_element*> elements) {
    // Appends at the tail so that the list keeps the order of the arguments. The first insertion,
    // after a null node, yields the head; no arguments give a null list.
    kv_list list = nullptr;
    kv_list_node* last = nullptr;
    for (kv_element* e : elements) {
        kv_list_node* n = list_insert_after(last, reinterpret_cast<std::uintptr_t>(e));
        if (list == nullptr)
            list = n;
        last = n;
    }
    return list;
}

kv_element* line(kv_point a, kv_point b) {
    // release() hands out the bare pointer, so the caller must put it under an owner, be it a
    // container's list or an element_ptr.
    return make(KV_LINE, {a, b}, -1, 0,
                types_test::attribs_with({{KV_LINE_TYPE, 1}, {KV_LINE_COLOR, 1}}))
        .release();
}

// A container with the reference points and the code and info of the record.
element_ptr container(std::vector<kv_point> points, std::int32_t code = 0,
                      const std::string& info = {}) {
    kv_attribs record = types_test::attribs_with();
    record.symbol_code = code;
    record.symbol_info_length = static_cast<std::int32_t>(info.size());
    // The same field serves elem_attr_get as a buffer to write to, hence its non-const type; here
    // it carries input.
    record.symbol_info = const_cast<char*>(info.data());
    kv_element* e = nullptr;
    // Zero points go in as a count of 0 with a null array, so an empty vector's data() is not
    // handed on.
    elem_new(&e, KV_SYMBOL, 1, 0, 0, static_cast<std::uint16_t>(points.size()), 0,
             points.empty() ? nullptr : points.data(), nullptr, &record);
    return element_ptr(e);
}

std::string info_of(const kv_element* e) {
    const auto* a = static_cast<const kv_symattr*>(e->attr);
    // The stored length rules, so text with line breaks or quotes compares whole; a null text
    // counts as empty.
    return a->info != nullptr ? std::string(a->info, static_cast<std::size_t>(a->info_length))
                              : std::string();
}

int count_of(kv_list list) {
    int n = 0;
    for (; list != nullptr; list = list->next)
        ++n;
    return n;
}

constexpr Encoding encodings[] = {Encoding::asc, Encoding::bin, Encoding::cmp};

} // namespace

TEST_F(Symbol, LevelOverThreeElementsMovesAndMeasuresAsOne) {
    element_ptr level = container({{1, 1}, {2, 2}});
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->mask, 0u);
    // The lengths 3, 4 and 5 add up to the 12 measured next. line() released the elements and the
    // test frees nothing but the level, which takes them over with the list.
    ASSERT_EQ(elem_set_sublist(level.get(), list_of({line({0, 0}, {3, 0}), line({0, 0}, {0, 4}),
                                                     line({0, 0}, {3, 4})})),
              1);
    EXPECT_DOUBLE_EQ(types_test::measure(level.get(), 1), 12.0);
    kv_rect box{};
    ASSERT_EQ(elem_bounds(level.get(), nullptr, &box), 1);
    // The box comes from the lines: the reference points alone would give 2 here.
    EXPECT_EQ(box.xmax, 3.0);
    EXPECT_EQ(box.ymax, 4.0);
    elem_translate(level.get(), {10, 20});
    ASSERT_EQ(elem_bounds(level.get(), nullptr, &box), 1);
    EXPECT_EQ(box.xmin, 10.0);
    EXPECT_EQ(box.ymax, 24.0);
    // The reference points moved too, handed out first to last pushed (the last stands first).
    const std::vector<kv_point> pts = types_test::points_of(level.get());
    ASSERT_EQ(pts.size(), 2u);
    // (2, 2) moved by (10, 20) is (12, 22), and (1, 1) is (11, 21).
    EXPECT_EQ(pts[0].x, 12.0);
    EXPECT_EQ(pts[1].x, 11.0);
    EXPECT_EQ(elem_contains(level.get(), nullptr, {11, 21}), 0); // lines contain no point
    std::uint16_t count = 0;
    kv_point got[2];
    ASSERT_EQ(elem_get(level.get(), nullptr, nullptr, nullptr, &count, nullptr, got, nullptr), 1);
    EXPECT_EQ(count, 2);
    // elem_get keeps the order in which the points were given, unlike points_of above: index 1 is
    // here the second point, (12, 22).
    EXPECT_EQ(got[1].y, 22.0);
    // A copy keeps the contents and their names.
    kv_list contents = nullptr;
    elem_get_sublist(level.get(), &contents, 0, 0);
    // Named before copying, so the name found in the copy's first element must have been carried
    // over.
    elem_set_name(reinterpret_cast<kv_element*>(contents->value), "door", 4, 1);
    element_ptr copy(elem_copy(level.get(), 1));
    kv_list copied = nullptr;
    ASSERT_EQ(elem_get_sublist(copy.get(), &copied, 1, KV_SYMBOL), 1);
    EXPECT_EQ(count_of(copied), 3);
    EXPECT_EQ(elem_name_equals(reinterpret_cast<kv_element*>(copied->value), "door", 4), 1);
}

class SymbolView : public text_view::TypeView {};

TEST_F(SymbolView, LevelDrawsItsContentsInTheViewsMode) {
    // The level has no reference points, so ink found below comes from its two lines.
    element_ptr level = container({});
    elem_set_sublist(level.get(), list_of({line({-20, 0}, {20, 0}), line({0, -20}, {0, 20})}));
    clear();
    elem_update(level.get(), view);
    elem_style(level.get(), view);
    dev_draw_mode_set(view, KV_DRAW_ALL);
    elem_draw(level.get(), view);
    // Each strip covers one arm of the cross and keeps clear of the centre, so the other line
    // cannot supply the ink.
    EXPECT_GT(inked_world(-20, -1, -10, 1), 20); // the horizontal line
    EXPECT_GT(inked_world(-1, 10, 1, 20), 20);   // the vertical one
    EXPECT_EQ(inked_world(5, 5, 15, 15), 0);
}

TEST_F(Symbol, PayloadsRoundTripInEveryEncoding) {
    // Holds what the quoted ASCII form must treat specially: a letter beyond ASCII, quotes, a line
    // break and a backslash.
    const std::string info = "Tür \"A\"\nzweite Zeile\\";
    for (Encoding enc : encodings) {
        element_ptr s = container({{1.5, 2.25}, {-3, 4}}, 4711, info);
        // A symbol inside the symbol makes the reader handle one contained list within another.
        kv_element* inner = container({}).release();
        elem_set_sublist(inner, list_of({line({0, 0}, {1, 1})}));
        elem_set_sublist(s.get(), list_of({line({0, 0}, {10, 0}), inner}));
        const std::string written = write_element(s.get(), enc);
        element_ptr back = read_element(written, enc);
        ASSERT_NE(back, nullptr) << static_cast<int>(enc);
        EXPECT_EQ(back->mask, 4711u);
        EXPECT_EQ(static_cast<const kv_symattr*>(back->attr)->code, 4711);
        EXPECT_EQ(info_of(back.get()), info);
        kv_list contents = nullptr;
        ASSERT_EQ(elem_get_sublist(back.get(), &contents, 1, KV_SYMBOL), 1);
        // The nested symbol counts as one; its own line stays below it.
        EXPECT_EQ(count_of(contents), 2);
        // Writing what was read must give the same bytes, which also covers the points and the
        // nested contents not checked singly.
        EXPECT_EQ(write_element(back.get(), enc), written);
    }
    // The ASCII form of the attribute part: the code, the length and the quoted text.
    element_ptr s = container({}, 3, "a\"b\nc");
    elem_set_sublist(s.get(), list_of({line({0, 0}, {1, 0})}));
    const std::string asc = write_element(s.get(), Encoding::asc);
    // The length 5 counts the bytes of the text itself: a, quote, b, line feed and c. The written
    // form is longer, as the quote becomes \042 and the line feed a CR LF pair. With no reference
    // points gp holds 0.
    EXPECT_NE(asc.find("ap 3\r\n   5 \"a\\042b\r\nc\"\r\ngp 0\r\n"), std::string::npos) << asc;
    EXPECT_NE(asc.find("ee\r\n"), std::string::npos);
}

TEST_F(Symbol, TheInnerEndMarkEndsOnlyTheContainedList) {
    for (Encoding enc : encodings) {
        element_ptr s = container({});
        elem_set_sublist(s.get(), list_of({line({0, 0}, {1, 0}), line({0, 0}, {2, 0})}));
        element_ptr after(line({5, 5}, {6, 6}));
        // The line stands behind the symbol to show on which level reading goes on after the
        // contained list.
        std::string file = write_element(s.get(), enc) + write_element(after.get(), enc);
        // The outer list needs its own end mark: the ee row in ASCII, the byte 0xEE in the other
        // two forms, whose readers are given that byte as an argument.
        file += enc == Encoding::asc ? "ee\r\n" : std::string(1, '\xEE');
        velmar_test::TempDir dir;
        element_io::file_put(dir / "list", file);
        kv_list read = nullptr;
        int ok = 0;
        if (enc == Encoding::asc) {
            auto f = platform::TextFile::open(dir / "list", platform::TextMode::read);
            ok = elem_list_read_asc(*f, 40, &read);
        } else {
            auto f = platform::BinaryFile::open(dir / "list", platform::BinaryMode::read);
            ok = enc == Encoding::bin ? elem_list_read_bin(*f, 40, 0xEE, &read)
                                      : elem_list_read_cmp(*f, 40, 0xEE, &read);
        }
        EXPECT_EQ(ok, 1);
        // An inner mark that also ended the outer list would leave one element; one that was
        // passed over would draw the following line into the symbol.
        ASSERT_EQ(count_of(read), 2) << static_cast<int>(enc);
        EXPECT_EQ(reinterpret_cast<kv_element*>(read->value)->type, KV_SYMBOL);
        EXPECT_EQ(reinterpret_cast<kv_element*>(read->next->value)->type, KV_LINE);
        // The elements were created by the reader, so they are released together with their list.
        elem_list_free(read);
    }
}

TEST_F(Symbol, AnInvalidContainedElementIsDropped) {
    element_ptr s = container({});
    elem_set_sublist(s.get(), list_of({line({0, 0}, {1, 0}), line({0, 0}, {2, 0})}));
    std::string bin = write_element(s.get(), Encoding::bin);
    // token and head (21), attribute part (8), count and filler (4): the first contained record's
    // flags follow its token and type.
    const std::size_t flags_at = 21 + 8 + 4 + 3;
    // Offset 33 must hold the element token and offset 36 the flag value 1. If the layout changes,
    // these checks stop the test before it alters some other byte.
    ASSERT_EQ(static_cast<unsigned char>(bin[21 + 8 + 4]), KV_ELEM_TOKEN);
    ASSERT_EQ(bin[flags_at], 1);
    bin[flags_at] = 0;
    element_ptr back = read_element(bin, Encoding::bin);
    ASSERT_NE(back, nullptr);
    kv_list contents = nullptr;
    elem_get_sublist(back.get(), &contents, 0, 0);
    ASSERT_EQ(count_of(contents), 1);
    // The line of length 1 is gone and the one of length 2 remains, so the reader still stepped
    // over the whole dropped record.
    EXPECT_DOUBLE_EQ(types_test::measure(back.get(), 1), 2.0);
}

TEST_F(Symbol, HostileInfoLengthsAndCountsAreRefused) {
    // Length and text are separate arguments so that they can disagree. Behind them come a point
    // count of 0, filler and the closing byte.
    const auto bin_record = [](std::int32_t length, const std::string& text) {
        return bytes{}.head(KV_SYMBOL).i32(9).i32(length).raw(text).i16(0).i16(0).u8(0xDF).out;
    };
    // The matching length is accepted, which ties the refusals after it to the length alone.
    EXPECT_NE(read_element(bin_record(3, "abc"), Encoding::bin), nullptr);
    EXPECT_EQ(read_element(bin_record(0x7FFFFFFF, "abc"), Encoding::bin), nullptr);
    EXPECT_EQ(read_element(bin_record(-1, ""), Encoding::bin), nullptr);
    // One byte too many swallows the first zero of the point count. What follows still reads as a
    // count of 0, but the filler then takes the closing byte and the record ends early.
    EXPECT_EQ(read_element(bin_record(4, "abc"), Encoding::bin), nullptr);
    // A point count the file cannot hold.
    EXPECT_EQ(read_element(bytes{}.head(KV_SYMBOL).i32(0).i32(0).i16(30000).i16(0).u8(0xDF).out,
                           Encoding::bin),
              nullptr);
    const std::string head = element_io::asc_head(KV_SYMBOL);
    // The varying attribute part is followed by no points and an empty contained list, so it alone
    // decides whether the record is read.
    const auto asc_record = [&](const std::string& ap) { return head + ap + "gp 0\r\nee\r\n"; };
    // Data longer than the count break the record, as shorter ones do.
    for (const char* count : {"2", "5"})
        EXPECT_EQ(read_element(asc_record("ap 9\r\n   " + std::string(count) + " \"abc\"\r\n"),
                               Encoding::asc),
                  nullptr)
            << count;
    // Count and quoted text agree, which shows that 2 and 5 failed through the mismatch.
    element_ptr exact = read_element(asc_record("ap 9\r\n   3 \"abc\"\r\n"), Encoding::asc);
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(info_of(exact.get()), "abc");
    EXPECT_EQ(read_element(asc_record("ap 9\r\n   -3 \r\n"), Encoding::asc), nullptr);
    EXPECT_EQ(read_element(asc_record("ap 9\r\n   10 \"abc\"\r\n"), Encoding::asc), nullptr);
    EXPECT_EQ(read_element(asc_record("ap 9\r\n   2147483647 \"abc\"\r\n"), Encoding::asc),
              nullptr);
    // A long text read in ASCII: the buffer grows with the token.
    const std::string long_text(10000, 'x');
    // With count and text equal at 10000, size alone is no reason to refuse.
    element_ptr big =
        read_element(asc_record("ap 9\r\n   10000 \"" + long_text + "\"\r\n"), Encoding::asc);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(info_of(big.get()), long_text);
}

TEST_F(Symbol, AttributeBlockGetsAtMost1023BytesOfTheInfo) {
    const std::string info(2000, 'i');
    element_ptr s = container({}, 12, info);
    EXPECT_EQ(s->mask, 12u);
    // The element keeps all 2000 bytes; the limit belongs to the attribute block alone.
    EXPECT_EQ(info_of(s.get()), info);
    char buffer[1024];
    kv_attribs record = types_test::attribs_with();
    // The caller provides the buffer; its 1024 bytes hold the 1023 of text and the terminator
    // checked below.
    record.symbol_info = buffer;
    elem_attr_get(s.get(), &record);
    EXPECT_EQ(record.symbol_code, 12);
    EXPECT_EQ(record.symbol_info_length, 1023);
    EXPECT_EQ(buffer[1023], '\0');
    // Setting through the block replaces code and text.
    std::string short_text = "kurz";
    record.symbol_code = 5;
    record.symbol_info = short_text.data();
    // The record still says 1023 from the call above, so the length must be set along with the new
    // pointer.
    record.symbol_info_length = 4;
    elem_attr_set(s.get(), &record);
    EXPECT_EQ(info_of(s.get()), "kurz");
    EXPECT_EQ(symattr_code_get(s->attr), 5);
}
