/*
 * Exercises the drawing attribute record: its defaults, its setters, access by id, store and
 * restore, and the text file form. The fixture gives its tests a new record filled with defaults,
 * so expected old values such as line colour 1 come from there. Results are checked through the
 * getters and in the byte array, because sizes are stored as tenths and slants as half degrees and
 * the getters undo that scaling. Setters take pointers and may write the value now in force back
 * to the caller, so tests reload their variable before the next call. The last test needs no
 * record and checks the tables that tie ids to names.
 */
#include "engine/core/attr_names.h"
#include "engine/core/attribs.h"
#include "engine/core/attribs_file.h"
#include "engine/core/attribs_set.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace kelvo;

// The record keeps the address of info_ instead of a copy, so the buffer lives in the fixture and
// outlasts the record, which TearDown frees before the members are destroyed.
class Attribs : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so no test runs on a record that
    // was not created.
    void SetUp() override {
        ASSERT_EQ(attribs_new(&record_), 0);
        ASSERT_EQ(attribs_set_defaults(record_, info_, unit_, nullptr), 0);
    }
    void TearDown() override { attribs_free(&record_); }

    // Reads the saved file back in binary mode, so carriage returns stay in the result and the
    // text can be compared byte for byte.
    std::string save_text(const std::string& name = "attribs.txt") {
        const auto path = dir_ / name;
        EXPECT_EQ(attribs_save(record_, path.string()), 0);
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The unnamed stream is destroyed at the end of its statement, which flushes and closes the
    // file before attribs_load opens it. A named stream would still be open at that point, perhaps
    // with the text unwritten.
    int load_text(const std::string& text) {
        const auto path = dir_ / "load.txt";
        std::ofstream(path, std::ios::binary) << text;
        return attribs_load(record_, path.string());
    }

    kv_attribs* record_ = nullptr;
    char info_[1024] = {};
    char unit_[8] = {};
    velmar_test::TempDir dir_;
};

TEST_F(Attribs, DefaultsAndFreeing) {
    // Starting at -1, which is none of the expected defaults, shows that the getter really wrote
    // all three.
    int type = -1, size = -1, color = -1;
    attribs_marker_get(record_, &type, &size, &color);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(size, 4);
    EXPECT_EQ(color, 1);
    double text_size = 0, slant = 1, width = 0, lfeed = 0;
    // A null pointer marks an output the caller does not want.
    attribs_text_get(record_, nullptr, nullptr, nullptr, &text_size, &slant);
    attribs_text_width_get(record_, &width);
    attribs_text_lfeed_get(record_, &lfeed);
    EXPECT_DOUBLE_EQ(text_size, 5.0);
    EXPECT_DOUBLE_EQ(width, 4.0);
    EXPECT_DOUBLE_EQ(lfeed, 1.0);
    EXPECT_EQ(record_->bytes[KV_FILL_DEPTH], 10);
    EXPECT_EQ(record_->symbol_info, info_);
    EXPECT_EQ(attribs_fill_style_get(record_, nullptr), 0);
    EXPECT_EQ(attribs_marker_get(nullptr, &type, &size, &color), 98);

    kv_attribs* other = nullptr;
    ASSERT_EQ(attribs_new(&other), 0);
    // The copy takes over the bytes and the text pointer alike. Both records then refer to the
    // fixture's array, so freeing one of them must leave that text alone.
    EXPECT_EQ(attribs_copy(record_, other), 0);
    EXPECT_EQ(std::memcmp(other->bytes, record_->bytes, sizeof other->bytes), 0);
    EXPECT_EQ(other->symbol_info, info_); // shared, not duplicated
    EXPECT_EQ(attribs_free(&other), 0);
    EXPECT_EQ(other, nullptr);
}

// Integer setters: the last value inside and the first outside each range.
TEST_F(Attribs, IntegerSetterRanges) {
    using Setter = int (*)(kv_attribs*, int*);
    // One row per setter: the attribute id doubles as the index into the record's bytes, and
    // refusal is the status expected for the outside value.
    struct Case {
        Setter set;
        int id;
        int inside;
        int outside;
        int refusal;
    };
    // The outside value is not always one above the inside one. Line width is tried below zero,
    // text type at 0 under its lowest value, and fill style refuses 3 although it accepts 4.
    const Case cases[] = {
        {attribs_marker_type_set, KV_MARKER_TYPE, 8, 9, 10},
        {attribs_line_type_set, KV_LINE_TYPE, 16, 17, 10},
        {attribs_line_width_set, KV_LINE_WIDTH, 16, -1, 10},
        {attribs_fill_index_set, KV_FILL_INDEX, 25, 26, 10},
        {attribs_text_font_set, KV_TEXT_FONT, 37, 38, 31},
        {attribs_text_type_set, KV_TEXT_TYPE, 15, 0, 27},
        {attribs_fill_style_set, KV_FILL_STYLE, 4, 3, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The accepted call must come first, because it makes c.inside the current value that the
        // refused call then hands back. For the marker type, 8 is stored, 9 is refused with 10,
        // and v returns as 8.
        int v = c.inside;
        EXPECT_EQ(c.set(record_, &v), 0);
        EXPECT_EQ(record_->bytes[c.id], c.inside);
        v = c.outside;
        EXPECT_EQ(c.set(record_, &v), c.refusal);
        EXPECT_EQ(v, c.inside) << "the current value is handed back";
        EXPECT_EQ(record_->bytes[c.id], c.inside);
    }
}

TEST_F(Attribs, ColourSetters) {
    int c = 127;
    EXPECT_EQ(attribs_color_set(record_, &c, KV_TEXT_BGCOL), 0);
    EXPECT_EQ(record_->bytes[KV_TEXT_BGCOL], 127);
    c = 128;
    EXPECT_EQ(attribs_color_set(record_, &c, KV_LINE_COLOR), 30);
    EXPECT_EQ(record_->bytes[KV_LINE_COLOR], 1);
    // A copy of the whole record shows that an id which is no colour changes no byte at all, even
    // though the call returns 0.
    const kv_attribs before = *record_;
    c = 5;
    EXPECT_EQ(attribs_color_set(record_, &c, KV_FILL_SHAPE), 0);
    EXPECT_EQ(std::memcmp(before.bytes, record_->bytes, sizeof before.bytes), 0);
    // The getter also returns 0 for such an id but leaves the output untouched, so the status
    // alone does not tell the caller that a colour was read.
    int got = -1;
    EXPECT_EQ(attribs_color_get(record_, &got, KV_FILL_SHAPE), 0);
    EXPECT_EQ(got, -1);
    // One call sets four colours together. Fill colour keeps its default 0 and text background
    // keeps the 127 stored at the start of this test.
    c = 9;
    EXPECT_EQ(attribs_draw_colors_set(record_, &c), 0);
    for (int id : {KV_MARKER_COLOR, KV_LINE_COLOR, KV_TEXT_COLOR, KV_GRID_COLOR})
        EXPECT_EQ(record_->bytes[id], 9);
    EXPECT_EQ(record_->bytes[KV_FILL_COLOR], 0);
    EXPECT_EQ(record_->bytes[KV_TEXT_BGCOL], 127);
    c = -1;
    EXPECT_EQ(attribs_draw_colors_set(record_, &c), 30);
}

TEST_F(Attribs, ScaledSettersStoreTenthsOrTheirFallback) {
    // A size is stored as tenths in one byte, so 25.5 becomes 255, the largest value that fits.
    // 25.6 would need 256 and is refused with 39, and the caller gets the fallback 5.0 back.
    double size = 25.5;
    EXPECT_EQ(attribs_text_size_set(record_, &size), 0);
    EXPECT_EQ(record_->bytes[KV_TEXT_SIZE], 255);
    size = 25.6;
    EXPECT_EQ(attribs_text_size_set(record_, &size), 39);
    EXPECT_DOUBLE_EQ(size, 5.0);
    // Setting the size also moves the character width: 10.0 gives 8.0, the same ratio as the
    // defaults 5.0 and 4.0. Code that wants its own width must therefore set it after the size.
    size = 10.0;
    EXPECT_EQ(attribs_text_size_set(record_, &size), 0);
    double width = 0;
    attribs_text_width_get(record_, &width);
    EXPECT_DOUBLE_EQ(width, 8.0);
    size = 0.1;
    EXPECT_EQ(attribs_text_size_set(record_, &size), 0);
    EXPECT_EQ(record_->bytes[KV_TEXT_SIZE], 1);

    // Less than one tenth cannot be stored. The width has a fallback of its own, 3.3, which
    // differs from its default 4.0.
    width = 0.05;
    EXPECT_EQ(attribs_text_width_set(record_, &width), 39);
    EXPECT_DOUBLE_EQ(width, 3.3);
    double lfeed = 2.6;
    EXPECT_EQ(attribs_text_lfeed_set(record_, &lfeed), 39);
    EXPECT_DOUBLE_EQ(lfeed, 1.0);
    lfeed = 0.5;
    EXPECT_EQ(attribs_text_lfeed_set(record_, &lfeed), 0);

    double x = 0.0, y = 0.0;
    EXPECT_EQ(attribs_text_offset_set(record_, &x, &y), 0);
    x = 25.5;
    y = 1.2;
    EXPECT_EQ(attribs_text_offset_set(record_, &x, &y), 0);
    EXPECT_EQ(record_->bytes[KV_TEXT_OFFSX], 255);
    EXPECT_EQ(record_->bytes[KV_TEXT_OFFSY], 12);
    // The two offsets are judged as a pair: y is too large, so the valid x of 3.0 is dropped as
    // well. Both come back as 0.0, and the stored x goes from 255 to 0 instead of keeping its old
    // value.
    x = 3.0;
    y = 25.6;
    EXPECT_EQ(attribs_text_offset_set(record_, &x, &y), 39);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    EXPECT_EQ(record_->bytes[KV_TEXT_OFFSX], 0);
}

TEST_F(Attribs, SlantRoundsToHalfDegreesStably) {
    struct Case {
        double in;
        int stored;
        int status;
    };
    // Stored values are twice the angle, rounded with halves going up: -10.25 gives -20.5 and then
    // -20, while 0.74 gives 1.48 and then 1. The rows share one record, so the last one also shows
    // that a refused angle overwrites the earlier 1 with 0.
    const Case cases[] = {{-10.25, -20, 0}, {-10.0, -20, 0}, {-60.0, -120, 0},
                          {60.0, 120, 0},   {0.74, 1, 0},    {60.5, 0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        double v = c.in;
        EXPECT_EQ(attribs_text_slant_set(record_, &v), c.status);
        // The byte holds a signed number, so -20 would read as 236 without the cast.
        EXPECT_EQ(static_cast<std::int8_t>(record_->bytes[KV_TEXT_SLANT]), c.stored);
        EXPECT_DOUBLE_EQ(v, c.stored * 0.5);
        // Setting the value read back stores the same byte again.
        double again = v;
        attribs_text_slant_set(record_, &again);
        EXPECT_EQ(static_cast<std::int8_t>(record_->bytes[KV_TEXT_SLANT]), c.stored);
    }
}

TEST_F(Attribs, ByIdDispatchesAndUnknownIds) {
    // The value is passed without its type, so the id decides what the pointer must point to: a
    // double for the text size, an int for a colour.
    double size = 12.5;
    EXPECT_EQ(attribs_set_by_id(record_, KV_TEXT_SIZE, 0, &size), 0);
    int color = 17;
    EXPECT_EQ(attribs_set_by_id(record_, KV_GRID_COLOR, 0, &color), 0);
    int known = 0;
    double d = 0;
    EXPECT_EQ(attribs_get_by_id(record_, KV_TEXT_SIZE, &known, &d), 0);
    EXPECT_EQ(known, 1);
    EXPECT_DOUBLE_EQ(d, 12.5);
    int i = 0;
    EXPECT_EQ(attribs_get_by_id(record_, KV_GRID_COLOR, &known, &i), 0);
    EXPECT_EQ(i, 17);
    int marker = -3;
    // The status of the setter behind the id comes through unchanged, here 10 for a marker type
    // out of range.
    EXPECT_EQ(attribs_set_by_id(record_, KV_MARKER_TYPE, 0, &marker), 10);
    // The loop deduces one element type for the whole list, hence int{...} beside the plain
    // numbers. Some of these ids name real attributes that have no access by id, and they are
    // refused like unknown ones.
    for (int id : {int{KV_MARKER_SIZE}, int{KV_FILL_SHAPE}, int{KV_TEXT_OFFSX}, 23, -1}) {
        EXPECT_EQ(attribs_set_by_id(record_, id, 0, &i), 999);
        EXPECT_EQ(attribs_get_by_id(record_, id, &known, &i), 999);
        // An earlier successful get left known at 1, so a 0 here was written by the refused call.
        EXPECT_EQ(known, 0);
    }
}

TEST_F(Attribs, SymbolInfoAndCurves) {
    EXPECT_EQ(attribs_symbol_info_set(record_, "Hallo Welt!!", 12), 0);
    char buffer[10] = {};
    int code = -1, count = -1, length = -1;
    // Ten bytes cannot hold twelve characters, so the text is cut and 90 returned. The length
    // still reports 12, which tells the caller what size is needed.
    EXPECT_EQ(attribs_symbol_info_get(record_, &code, &count, &length, buffer, 10), 90);
    EXPECT_EQ(length, 12);
    // The cut text fills the buffer and leaves no room for a terminator, so the string is built
    // with an explicit length.
    EXPECT_EQ(std::string(buffer, 10), "Hallo Welt");
    // Twelve characters and the terminator fit exactly.
    char big[13] = {};
    EXPECT_EQ(attribs_symbol_info_get(record_, &code, &count, &length, big, 13), 0);
    EXPECT_STREQ(big, "Hallo Welt!!");
    // 1024 is the full size of info_ and is refused. The source is far shorter than the length
    // claimed, so the refusal has to come before any copying.
    EXPECT_EQ(attribs_symbol_info_set(record_, "x", 1024), 90);
    EXPECT_EQ(attribs_symbol_info_set(record_, "x", -1), 90);
    EXPECT_EQ(record_->symbol_info_length, 12);

    EXPECT_EQ(attribs_curves_index_set(record_, 31), 0);
    EXPECT_EQ(attribs_curves_index_set(record_, 32), 10);
    EXPECT_EQ(attribs_curves_n_set(record_, -1), 10);
    int v = -1;
    attribs_curves_index_get(record_, &v);
    EXPECT_EQ(v, 31);
    EXPECT_EQ(attribs_curves_unit_set(record_, "kWh/d", 5), 0);
    // Eight characters would fill unit_ and leave no place for a terminator. The refused calls
    // leave the earlier unit in place, as the getter below confirms.
    EXPECT_EQ(attribs_curves_unit_set(record_, "Kilowatt", 8), 10);
    EXPECT_EQ(attribs_curves_unit_set(record_, "x", -2), 10);
    char unit[8] = {};
    int unit_length = 0;
    EXPECT_EQ(attribs_curves_unit_get(record_, unit, &unit_length), 0);
    EXPECT_STREQ(unit, "kWh/d");
    EXPECT_EQ(unit_length, 5);
}

// Restoring takes the entry off the stack and frees its key. Keys 1 and 2 are handed out,
// restoring 1 releases it, and the next store gets 1 again, not 3. Entry 2 still holds colour 40
// throughout.
TEST_F(Attribs, StackTakesTheSmallestFreeKey) {
    kv_list stack = nullptr;
    std::uint32_t key = 0;
    EXPECT_EQ(attribs_store(record_, &stack, &key), 0);
    EXPECT_EQ(key, 1u);
    int color = 40;
    attribs_color_set(record_, &color, KV_LINE_COLOR);
    EXPECT_EQ(attribs_store(record_, &stack, &key), 0);
    EXPECT_EQ(key, 2u);
    EXPECT_EQ(attribs_restore(record_, &stack, 1), 0);
    EXPECT_EQ(record_->bytes[KV_LINE_COLOR], 1);
    EXPECT_EQ(attribs_store(record_, &stack, &key), 0);
    EXPECT_EQ(key, 1u);
    // An unknown key gives 26 and leaves the stack usable.
    EXPECT_EQ(attribs_restore(record_, &stack, 7), 26);
    EXPECT_EQ(attribs_restore(record_, &stack, 2), 0);
    EXPECT_EQ(record_->bytes[KV_LINE_COLOR], 40);
    // The entry stored last under key 1 is still there, so this call has something to release.
    attribs_stack_free(&stack);
    EXPECT_EQ(stack, nullptr);
}

TEST_F(Attribs, SavedFileText) {
    // Size and width are written in user units, 5 and 4, not as the stored tenths 50 and 40.
    const std::string expected = "KV_MARKER_TYPE       0\r\n"
                                 "KV_MARKER_COLOR      1\r\n"
                                 "KV_LINE_TYPE         1\r\n"
                                 "KV_LINE_WIDTH        0\r\n"
                                 "KV_LINE_COLOR        1\r\n"
                                 "KV_FILL_STYLE        0\r\n"
                                 "KV_FILL_INDEX        0\r\n"
                                 "KV_FILL_COLOR        0\r\n"
                                 "KV_TEXT_FONT         1\r\n"
                                 "KV_TEXT_TYPE         1\r\n"
                                 "KV_TEXT_COLOR        1\r\n"
                                 "KV_TEXT_SIZE         5\r\n"
                                 "KV_TEXT_SLANT        0\r\n"
                                 "KV_TEXT_BGCOL        0\r\n"
                                 "KV_TEXT_WIDTH        4\r\n"
                                 "KV_GRID_COLOR        1\r\n";
    EXPECT_EQ(save_text(), expected);
    // Saving does not create missing folders and fails with 3, while a missing input file gives 2.
    EXPECT_EQ(attribs_save(record_, (dir_ / "no" / "such" / "dir.txt").string()), 3);
    EXPECT_EQ(attribs_load(record_, (dir_ / "missing.txt").string()), 2);
}

TEST_F(Attribs, SaveAndLoadKeepAllSixteenValues) {
    for (const auto& row : kv_attribs_file_table) {
        if (row.type == KV_ATTR_DOUBLE) {
            // The values differ from the defaults, so a row that was not saved or not loaded shows
            // up in the comparison. They also fit the storage steps of half degrees and tenths.
            double v = row.id == KV_TEXT_SLANT ? -10.0 : 12.3;
            attribs_set_by_id(record_, row.id, 0, &v);
        } else {
            int v = row.id == KV_FILL_STYLE ? 4 : row.id == KV_TEXT_TYPE ? 3 : 7;
            ASSERT_EQ(attribs_set_by_id(record_, row.id, 0, &v), 0) << row.full_name;
        }
    }
    const kv_attribs saved = *record_;
    save_text("cycle.txt");
    // Going back to the defaults is essential: without it, a load that did nothing would pass.
    attribs_set_defaults(record_, info_, unit_, nullptr);
    EXPECT_EQ(attribs_load(record_, (dir_ / "cycle.txt").string()), 0);
    for (const auto& row : kv_attribs_file_table)
        EXPECT_EQ(record_->bytes[row.id], saved.bytes[row.id]) << row.full_name;
}

TEST_F(Attribs, LoadingFullAndShortNames) {
    // The second entry starts at character 264 of the line. A reader that split the line at its
    // limit would find it there and wrongly set the fill index.
    const std::string long_line = "KV_LINE_TYPE 7" + std::string(250, ' ') + "KV_FILL_INDEX 9";
    const std::string text = "# Kommentar\n"
                             "\n"
                             "KV_TEXT_SIZE 300\n"  // refused by the setter: fallback 5.0
                             "KV_LINE_WIDTH 2.5\n" // rounded half up
                             "TEXT_WIDTH 50\n"     // short: stored as it is, tenths
                             "LINE_COLOR 200\n"    // short, outside 0..127: skipped
                             "TEXT_SLANT 21\n"     // short: half degrees
                             "UNKNOWN 3\n"
                             "KV_MARKER_TYPE zwei\n" +
                             long_line + "\n" + "MARKER_COLOR 3\r\n";
    // The default size is already 5.0, so 12.0 is set first to prove that the refused 300 stores
    // the fallback instead of leaving the size alone.
    double size = 12.0;
    attribs_text_size_set(record_, &size);
    // Faulty lines do not fail the load, and reading goes on to the last line, whose marker colour
    // 3 is checked at the end.
    EXPECT_EQ(load_text(text), 0);
    double text_size = 0, slant = 0, width = 0;
    attribs_text_get(record_, nullptr, nullptr, nullptr, &text_size, &slant);
    attribs_text_width_get(record_, &width);
    EXPECT_DOUBLE_EQ(text_size, 5.0);
    EXPECT_DOUBLE_EQ(width, 5.0);
    EXPECT_DOUBLE_EQ(slant, 10.5);
    EXPECT_EQ(record_->bytes[KV_LINE_WIDTH], 3);
    EXPECT_EQ(record_->bytes[KV_LINE_COLOR], 1);
    EXPECT_EQ(record_->bytes[KV_MARKER_TYPE], 0);
    EXPECT_EQ(record_->bytes[KV_LINE_TYPE], 1) << "a line over 255 characters is skipped";
    EXPECT_EQ(record_->bytes[KV_FILL_INDEX], 0) << "and no tail of it acts as a line";
    EXPECT_EQ(record_->bytes[KV_MARKER_COLOR], 3);
}

// The first table is indexed by id, so its rows must stay in id order. The second follows the
// order of lines in a saved file, where row 12, counted from 0, is the slant.
TEST(AttrNames, TablesFollowTheIds) {
    EXPECT_EQ(kv_util_attr_table[KV_TEXT_SLANT].name, "KV_TEXT_SLANT");
    EXPECT_EQ(kv_util_attr_table[KV_TEXT_SLANT].type, KV_ATTR_DOUBLE);
    EXPECT_EQ(kv_util_attr_table[KV_FILL_SHAPE].settable, 0);
    EXPECT_EQ(kv_util_attr_table[KV_ELEM_TYP].name, "KV_ELEM_TYP");
    EXPECT_EQ(kv_util_attr_table[KV_ELEM_NAME].type, KV_ATTR_TEXT);
    EXPECT_EQ(kv_util_attr_table[KV_LINE_TYPE].types, "CDEFGHJKLMRU");
    EXPECT_EQ(kv_attribs_file_table[12].full_name, "KV_TEXT_SLANT");
    EXPECT_EQ(kv_attribs_file_table[12].id, KV_TEXT_SLANT);
}

} // namespace
