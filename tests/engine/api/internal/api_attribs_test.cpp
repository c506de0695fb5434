// The layer, group and current-attribute exports in process: each setter's range ends and
// fallbacks read back through the getters, the symbol and curves values, the stack of stored
// records, the attribute-set file (round trip, damaged files, an unwritable file), the statuses
// before the start and the trace lines.
#include "engine/api/session.h"
#include "engine/core/attr_names.h"
#include "engine/core/attribs.h"
#include "engine/core/attribs_set.h"
#include "engine/core/drawing.h"
#include "engine/core/element.h"
#include "engine/core/engine_globals.h"
#include "engine/core/error_report.h"
#include "engine/core/list.h"
#include "kelvo.h"
#include "temp_dir.h"
#include "trace_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace kelvo;

// Drives the attribute exports against the one session of the process and compares each answer
// with the record behind it. The fixture starts the engine anew for every test, so a test begins
// from the default attributes. A table brings the setters to one double-valued form, and a single
// loop then runs their steps and reads each result back. Other tests cover what the table cannot
// express: calls that change several attributes, stored records, files, and calls made after the
// session has ended. Where it suits, a test reads session().attribs directly instead of going
// through a getter.
const std::string kConfig = std::string(VELMAR_FIXTURES) + "/api/config";
// NaN compares false with every bound, so a check written as "below low or above high" would let
// it through. The rows for fractional values therefore each try it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using api_trace::g_lines;

class AttribsApiTest : public ::testing::Test {
protected:
    // Both resets come before Kelvo_init, so nothing left in the globals by an earlier test
    // reaches this start. A failing start ends the set-up with a fatal failure, and the test body
    // is then not run.
    void SetUp() override {
        session_reset();
        engine_globals_reset();
        ASSERT_EQ(Kelvo_init(kConfig.c_str(), KELVO_INIT_WINDOW, nullptr), 0);
    }
    // The hook is taken out here because trace_on points it at a recorder that outlives the test;
    // later tests would otherwise still write to it.
    void TearDown() override {
        session_reset();
        debug_window_hook_set(nullptr);
        engine_globals_reset();
    }
    // Called inside a test, after the fixture's start, so the lines of Kelvo_init are not
    // recorded. Clearing g_lines comes last and drops whatever the switching on itself has
    // written.
    static void trace_on() {
        Kelvo_warn_level_set(1 | 4, nullptr);
        debug_window_hook_set(&api_trace::g_recorder);
        int s = 0;
        debug_window_init(nullptr, nullptr, "t", s);
        g_lines.clear();
    }
};

// One value given to a setter: the status and the value read back afterwards.
struct Step {
    double value;
    int32_t status;
    // The value expected in the record after the call, which for a refused value is either the old
    // one or a fallback, and for an accepted one may be rounded.
    double stored;
};
// The steps run in order on the same record, so the expected value of a refused step can depend on
// the step before it. Each row opens with an accepted value, which makes it independent of the
// rows run earlier.
struct SetterRow {
    const char* name;
    std::function<int32_t(double, int32_t*)> set;
    std::function<double()> get;
    std::vector<Step> steps;
};

// The cast is only defined for values that fit an int32_t, which is why the integer rows hold
// whole numbers and no NaN.
int32_t as_int(double v) {
    return static_cast<int32_t>(v);
}

// Picks one of the getter's outputs by position: 0 is the type and 2 the colour. The -1 seeds lie
// outside the valid values, so an output the getter did not write shows up as a mismatch.
double marker(int which) {
    int32_t v[3] = {-1, -1, -1};
    Kelvo_marker_attribs_get(&v[0], &v[1], &v[2], nullptr);
    return v[which];
}
// The order differs from the marker's: 0 is the type, 1 the colour and 2 the width.
double line(int which) {
    int32_t v[3] = {-1, -1, -1};
    Kelvo_line_attribs_get(&v[0], &v[1], &v[2], nullptr);
    return v[which];
}
// Here 0 is the style, 1 the type and 2 the colour.
double fill(int which) {
    int32_t v[3] = {-1, -1, -1};
    Kelvo_fill_attribs_get(&v[0], &v[1], &v[2], nullptr);
    return v[which];
}
// Text type, font, colour, size, slant.
double text(int which) {
    int32_t v[3] = {-1, -1, -1};
    double d[2] = {-1, -1};
    Kelvo_text_attribs_get(&v[0], &v[1], &v[2], &d[0], &d[1], nullptr);
    // The outputs have two types, so indexes 0 to 2 read the integers, while 3 and 4 map to d[0]
    // and d[1], the size and the slant.
    return which < 3 ? v[which] : d[which - 3];
}

// An integer setter: both ends stored, one beyond each refused with the old value kept.
template <int32_t (*Set)(int32_t, int32_t*)>
SetterRow int_row(const char* name, std::function<double()> get, int lo, int hi, int32_t refusal) {
    // The step below the range also expects the high end, as that was the last value accepted. For
    // the marker type, with 0 to 8 and refusal 10, the steps are 0, 8, 9 refused with 8 kept, and
    // -1 refused with 8 kept. Set is a template argument, so the lambda needs no capture.
    return {name,
            [](double v, int32_t* s) { return Set(as_int(v), s); },
            std::move(get),
            {{double(lo), 0, double(lo)},
             {double(hi), 0, double(hi)},
             {double(hi + 1), refusal, double(hi)},
             {double(lo - 1), refusal, double(hi)}}};
}

// Rows from int_row cover setters with one unbroken range that keep the old value on refusal. The
// rows added by hand differ in one of these points: a gap in the range, rounding, or a fallback
// value.
std::vector<SetterRow> setter_table() {
    std::vector<SetterRow> rows = {
        int_row<Kelvo_marker_type_set>(
            "marker type", [] { return marker(0); }, 0, 8, 10),
        int_row<Kelvo_marker_color_set>(
            "marker colour", [] { return marker(2); }, 0, 127, 30),
        int_row<Kelvo_line_type_set>(
            "line type", [] { return line(0); }, 0, 16, 10),
        int_row<Kelvo_line_width_set>(
            "line width", [] { return line(2); }, 0, 16, 10),
        int_row<Kelvo_line_color_set>(
            "line colour", [] { return line(1); }, 0, 127, 30),
        int_row<Kelvo_fill_type_set>(
            "fill type", [] { return fill(1); }, 0, 25, 10),
        int_row<Kelvo_fill_color_set>(
            "fill colour", [] { return fill(2); }, 0, 127, 30),
        int_row<Kelvo_text_font_set>(
            "text font", [] { return text(1); }, 0, 37, 31),
        int_row<Kelvo_text_type_set>(
            "text type", [] { return text(0); }, 1, 15, 27),
        int_row<Kelvo_text_color_set>(
            "text colour", [] { return text(2); }, 0, 127, 30),
        int_row<Kelvo_text_bgcolor_set>(
            "text background",
            [] {
                int32_t c = -1;
                Kelvo_text_bgcolor_get(&c, nullptr);
                return double(c);
            },
            0, 127, 30),
    };
    // The valid styles are 0, 1, 2 and 4, with a hole at 3, so testing the ends alone would miss a
    // refusal in the middle. The style 2 set before the refusals is the value they must keep.
    rows.push_back({"fill style",
                    [](double v, int32_t* s) { return Kelvo_fill_style_set(as_int(v), s); },
                    [] { return fill(0); },
                    {{4, 0, 4}, {0, 0, 0}, {2, 0, 2}, {3, 28, 2}, {5, 28, 2}, {-1, 28, 2}}});
    // A refused size falls back to 5.0 instead of keeping the old one. Sizes are kept in tenths,
    // so 2.04 reads back as 2.0. The range applies to the value before rounding: 0.09 would round
    // to 0.1, yet it is refused.
    rows.push_back({"text size",
                    [](double v, int32_t* s) { return Kelvo_text_size_set(v, s); },
                    [] { return text(3); },
                    {{0.1, 0, 0.1},
                     {25.5, 0, 25.5},
                     {2.04, 0, 2.0},
                     {25.6, 39, 5.0},
                     {0.09, 39, 5.0},
                     {kNaN, 39, 5.0}}});
    const auto width = [] {
        double w = -1;
        Kelvo_text_width_get(&w, nullptr);
        return w;
    };
    // The limits are those of the size, but the fallback is 3.3.
    rows.push_back({"text width",
                    [](double v, int32_t* s) { return Kelvo_text_width_set(v, s); },
                    width,
                    {{0.1, 0, 0.1}, {25.5, 0, 25.5}, {25.6, 39, 3.3}, {kNaN, 39, 3.3}}});
    // The upper limit is tested before rounding: 2.55 is accepted and becomes 2.6, while 2.56,
    // which would round to the same 2.6, is refused and leaves 1.0.
    rows.push_back({"line feed",
                    [](double v, int32_t* s) { return Kelvo_text_lfeed_set(v, s); },
                    [] {
                        double f = -1;
                        Kelvo_text_lfeed_get(&f, nullptr);
                        return f;
                    },
                    {{0.5, 0, 0.5},
                     {2.55, 0, 2.6}, // tenths: 25.5 rounds half up
                     {2.56, 39, 1.0},
                     {0.4, 39, 1.0},
                     {kNaN, 39, 1.0}}});
    // -10.25 lies midway between two half degrees and goes up to -10.0. A refused slant becomes 0,
    // whatever was set before.
    rows.push_back({"slant",
                    [](double v, int32_t* s) { return Kelvo_text_slant_set(v, s); },
                    [] { return text(4); },
                    {{-60, 0, -60},
                     {60, 0, 60},
                     {-10.25, 0, -10.0},
                     {60.5, 10, 0},
                     {-60.5, 10, 0},
                     {kNaN, 10, 0}}});
    // Both offsets get the same value; the row reads back x and checks y alike.
    rows.push_back({"offsets",
                    [](double v, int32_t* s) { return Kelvo_text_offset_set(v, v, s); },
                    [] {
                        // The two seeds differ on purpose: if the getter writes nothing, x and y
                        // are unequal and the row reads -1, which no step expects.
                        double x = -1;
                        double y = -2;
                        Kelvo_text_offset_get(&x, &y, nullptr);
                        return x == y ? x : -1;
                    },
                    {{0, 0, 0}, {25.5, 0, 25.5}, {25.6, 39, 0}, {-0.1, 39, 0}, {kNaN, 39, 0}}});
    return rows;
}

TEST_F(AttribsApiTest, EverySetterAtItsEndsAndBeyond) {
    for (const SetterRow& row : setter_table()) {
        for (const Step& step : row.steps) {
            // -7 is no status used here, so the check on s shows that the setter wrote it, on
            // success as well as on refusal.
            int32_t s = -7;
            EXPECT_EQ(row.set(step.value, &s), step.status) << row.name << " " << step.value;
            EXPECT_EQ(s, step.status) << row.name << " " << step.value;
            EXPECT_NEAR(row.get(), step.stored, 1e-9) << row.name << " " << step.value;
        }
    }
}

TEST_F(AttribsApiTest, SizeSetsTheWidthAndColoursGoTogether) {
    double width = 0;
    // Setting a size also sets the width to 0.8 times the stored size, even when the size is
    // refused: 30.0 falls back to 5.0 and gives 4.0, not the 3.3 of a refused width. A caller who
    // wants another width has to set it after the size.
    EXPECT_EQ(Kelvo_text_size_set(30.0, nullptr), 39);
    EXPECT_DOUBLE_EQ(text(3), 5.0);
    Kelvo_text_width_get(&width, nullptr);
    EXPECT_DOUBLE_EQ(width, 4.0);
    EXPECT_EQ(Kelvo_text_size_set(2.04, nullptr), 0);
    EXPECT_DOUBLE_EQ(text(3), 2.0);
    Kelvo_text_width_get(&width, nullptr);
    EXPECT_DOUBLE_EQ(width, 1.6);

    // Draw colours: marker, line, text and grid, not fill or text background.
    ASSERT_EQ(Kelvo_fill_color_set(9, nullptr), 0);
    // Fill and background get colours of their own, 9 and 8, so a draw colour of 5 spilling over
    // into either would be seen.
    ASSERT_EQ(Kelvo_text_bgcolor_set(8, nullptr), 0);
    ASSERT_EQ(Kelvo_draw_colors_set(5, nullptr), 0);
    // The refused calls come before the reads below, so those also show that a refusal leaves the
    // four colours at 5.
    EXPECT_EQ(Kelvo_draw_colors_set(128, nullptr), 30);
    EXPECT_EQ(Kelvo_grid_color_set(-1, nullptr), 30);
    int32_t bg = -1;
    Kelvo_text_bgcolor_get(&bg, nullptr);
    EXPECT_EQ(marker(2), 5);
    EXPECT_EQ(line(1), 5);
    EXPECT_EQ(text(2), 5);
    EXPECT_EQ(session().attribs->bytes[KV_GRID_COLOR], 5);
    EXPECT_EQ(fill(2), 9);
    EXPECT_EQ(bg, 8);
    EXPECT_EQ(Kelvo_grid_color_set(127, nullptr), 0);
    EXPECT_EQ(session().attribs->bytes[KV_GRID_COLOR], 127);
}

TEST_F(AttribsApiTest, LayerAndGroupOfNewElements) {
    int32_t layer = -1;
    int32_t group = -1;
    EXPECT_EQ(Kelvo_layer_get(&layer, nullptr), 0);
    EXPECT_EQ(layer, 0);
    EXPECT_EQ(Kelvo_layer_set(5, nullptr), 0);
    // Layers and groups run from 0 to 31999, so these are the first values beyond each end. The
    // layer must still be 5 after the loop.
    for (const int32_t bad : {32000, -1}) {
        int32_t s = -7;
        EXPECT_EQ(Kelvo_layer_set(bad, &s), 10);
        EXPECT_EQ(s, 10);
        EXPECT_EQ(Kelvo_group_set(bad, &s), 10);
    }
    EXPECT_EQ(Kelvo_group_set(31999, nullptr), 0);
    EXPECT_EQ(Kelvo_layer_get(&layer, nullptr), 0);
    EXPECT_EQ(Kelvo_group_get(&group, nullptr), 0);
    EXPECT_EQ(layer, 5);
    EXPECT_EQ(group, 31999);

    // A new element takes them.
    ASSERT_EQ(Kelvo_drawing_load("", "missing.klv", 1, nullptr), 2);
    const kelvo_point ends[2] = {{0, 0}, {10, 10}};
    ASSERT_EQ(Kelvo_element_new(KELVO_LINE, 2, ends, 0, nullptr, nullptr, nullptr), 0);
    // The drawing was empty before, so the head of its list is the line just made. Its layer and
    // group are read from the element, not from the session, to show that they were copied into
    // it.
    const auto* made = reinterpret_cast<const kv_element*>(session().drawing->elements->value);
    EXPECT_EQ(elem_get_layer(made), 5);
    EXPECT_EQ(elem_get_group(made), 31999);
}

TEST_F(AttribsApiTest, SymbolAndCurvesValues) {
    const std::string info(1024, 'x');
    int32_t s = -7;
    // 1024 characters are too many and answer 90, while a null text with a length or a negative
    // length answers 10.
    EXPECT_EQ(Kelvo_symbol_info_set(info.data(), 1024, &s), 90);
    EXPECT_EQ(s, 90);
    EXPECT_EQ(Kelvo_symbol_info_set(nullptr, 3, nullptr), 10);
    EXPECT_EQ(Kelvo_symbol_info_set("abc", -1, nullptr), 10);
    ASSERT_EQ(Kelvo_symbol_info_set("abcdef", 6, nullptr), 0);

    int32_t code = -1;
    int32_t chars = -1;
    int32_t length = -1;
    // The filler makes any byte that the getter leaves alone visible in the comparison.
    char buffer[8] = "-------";
    // Larger than the info: all of it, no terminator added.
    EXPECT_EQ(Kelvo_symbol_attribs_get(&code, &chars, &length, buffer, 7, nullptr), 0);
    EXPECT_EQ(std::string(buffer, 7), "abcdef-");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(chars, 0);
    EXPECT_EQ(length, 6);
    // Not larger: the first size bytes and 90, nothing beyond.
    char small[5] = "====";
    EXPECT_EQ(Kelvo_symbol_attribs_get(nullptr, nullptr, nullptr, small, 3, nullptr), 90);
    // The fourth byte still holds its filler, so nothing was written past the given size.
    EXPECT_EQ(std::string(small, 4), "abc=");
    // A null buffer of size 0 asks for the length alone. The answer is still 90 because six bytes
    // did not fit, but the length is filled in.
    EXPECT_EQ(Kelvo_symbol_attribs_get(nullptr, nullptr, &length, nullptr, 0, nullptr), 90);
    EXPECT_EQ(length, 6);
    EXPECT_EQ(Kelvo_symbol_attribs_get(nullptr, nullptr, nullptr, nullptr, 4, nullptr), 10);
    EXPECT_EQ(Kelvo_symbol_attribs_get(nullptr, nullptr, nullptr, buffer, -1, nullptr), 10);
    // A null text is accepted when the length is 0, and it clears the info. An empty info then
    // answers 0 even for a buffer of size 0, since nothing is cut off.
    ASSERT_EQ(Kelvo_symbol_info_set(nullptr, 0, nullptr), 0);
    EXPECT_EQ(Kelvo_symbol_attribs_get(nullptr, nullptr, &length, nullptr, 0, nullptr), 0);
    EXPECT_EQ(length, 0);

    int32_t v = -1;
    // Both pairs have the same signatures and the same range of 0 to 31, so one loop serves them.
    // The read after the two refusals must still give 31.
    for (const auto& [set, get] :
         {std::pair{&Kelvo_curves_index_set, &Kelvo_curves_index_get},
          std::pair{&Kelvo_curves_n_curves_set, &Kelvo_curves_n_curves_get}}) {
        EXPECT_EQ(set(31, nullptr), 0);
        EXPECT_EQ(set(32, nullptr), 10);
        EXPECT_EQ(set(-1, nullptr), 10);
        EXPECT_EQ(get(&v, nullptr), 0);
        EXPECT_EQ(v, 31);
        EXPECT_EQ(set(0, nullptr), 0);
        EXPECT_EQ(get(&v, nullptr), 0);
        EXPECT_EQ(v, 0);
    }

    // Seven characters and the terminator fill this array exactly. The getter takes no buffer
    // size, so the caller has to provide room for the longest unit.
    char unit[8] = "xxxxxxx";
    EXPECT_EQ(Kelvo_curves_unit_set("kWh/day", 7, nullptr), 0);
    // Eight characters are one more than a unit may have. The read below still finds the unit set
    // before.
    EXPECT_EQ(Kelvo_curves_unit_set("kWh/days", 8, nullptr), 10);
    EXPECT_EQ(Kelvo_curves_unit_set(nullptr, 2, nullptr), 10);
    EXPECT_EQ(Kelvo_curves_unit_get(unit, &length, nullptr), 0);
    // Unlike the symbol info, the unit comes back with a terminator, which the shorter "m" written
    // over the longer text shows again further down.
    EXPECT_STREQ(unit, "kWh/day");
    EXPECT_EQ(length, 7);
    EXPECT_EQ(Kelvo_curves_unit_set("m", 1, nullptr), 0);
    // Either output may be null, and the other is still written.
    EXPECT_EQ(Kelvo_curves_unit_get(nullptr, &length, nullptr), 0);
    EXPECT_EQ(length, 1);
    EXPECT_EQ(Kelvo_curves_unit_get(unit, nullptr, nullptr), 0);
    EXPECT_STREQ(unit, "m");
}

TEST_F(AttribsApiTest, StoredRecordsTakeTheSmallestFreeId) {
    int32_t first = -1;
    int32_t second = -1;
    // The line colour serves as a label: each stored record gets a different one, so a restore
    // shows which record came back.
    ASSERT_EQ(Kelvo_line_color_set(2, nullptr), 0);
    ASSERT_EQ(Kelvo_attribs_store(&first, nullptr), 0);
    ASSERT_EQ(Kelvo_line_color_set(3, nullptr), 0);
    ASSERT_EQ(Kelvo_attribs_store(&second, nullptr), 0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    // The current colour is moved away from both stored ones, so the restore below must change it
    // to pass.
    ASSERT_EQ(Kelvo_line_color_set(4, nullptr), 0);

    EXPECT_EQ(Kelvo_attribs_restore(1, nullptr), 0);
    EXPECT_EQ(line(1), 2);
    int32_t s = -7;
    // A restore uses up its record, so the same id is unknown the second time and answers 26, as
    // do 0 and -1.
    EXPECT_EQ(Kelvo_attribs_restore(1, &s), 26);
    EXPECT_EQ(s, 26);
    EXPECT_EQ(Kelvo_attribs_restore(0, nullptr), 26);
    EXPECT_EQ(Kelvo_attribs_restore(-1, nullptr), 26);
    int32_t again = -1;
    // Id 1 is free again while 2 is still taken, so the new record gets 1 and not 3.
    ASSERT_EQ(Kelvo_attribs_store(&again, nullptr), 0);
    EXPECT_EQ(again, 1);
    EXPECT_EQ(Kelvo_attribs_restore(2, nullptr), 0);
    EXPECT_EQ(line(1), 3);
    // The session's end frees what is still stored (the leak checker watches).
}

// Reads a file into a text.
std::string slurp(const std::filesystem::path& path) {
    // Binary mode keeps the carriage returns, which the test of the saved text looks for.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}
void spill(const std::filesystem::path& path, const std::string& content) {
    // Opening for writing drops the old content, and the temporary stream is closed at the end of
    // the statement, so the file is complete before it is loaded. The text may contain zero bytes.
    std::ofstream(path, std::ios::binary) << content;
}

// Every byte of the 16 file attributes lies inside its setter's range.
void expect_record_in_range(const std::string& what) {
    const kv_attribs* r = session().attribs;
    // A fatal failure leaves only this helper; the calling test goes on with its next file.
    ASSERT_NE(r, nullptr);
    // The slant may be negative, so its byte is read as signed: a byte of 250 stands for -6. The
    // other bytes are taken as 0 to 255.
    for (const kv_attribs_file_row& row : kv_attribs_file_table) {
        const int stored =
            row.id == KV_TEXT_SLANT ? static_cast<std::int8_t>(r->bytes[row.id]) : r->bytes[row.id];
        EXPECT_TRUE(attribs_stored_in_range(row.id, stored))
            << what << ": " << row.full_name << " " << stored;
    }
}

TEST_F(AttribsApiTest, AttributeSetFileRoundTripAndDamagedFiles) {
    velmar_test::TempDir folder;
    const std::filesystem::path file = folder / "set.atr";
    ASSERT_EQ(Kelvo_line_type_set(7, nullptr), 0);
    ASSERT_EQ(Kelvo_text_size_set(12.3, nullptr), 0);
    ASSERT_EQ(Kelvo_text_slant_set(-22.5, nullptr), 0);
    ASSERT_EQ(Kelvo_fill_style_set(4, nullptr), 0);
    ASSERT_EQ(Kelvo_grid_color_set(77, nullptr), 0);
    ASSERT_EQ(Kelvo_attribs_save(file.c_str(), nullptr), 0);
    const std::string saved = slurp(file);
    EXPECT_NE(saved.find("KV_TEXT_SIZE         12.3\r\n"), std::string::npos) << saved;
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 16);
    // This is a copy of the record, not a pointer to it, because the restart below replaces the
    // current values.
    const kv_attribs before = *session().attribs;

    // Back to the defaults, then the file restores every value.
    ASSERT_EQ(Kelvo_exit(nullptr), 0);
    ASSERT_EQ(Kelvo_init(kConfig.c_str(), KELVO_INIT_WINDOW, nullptr), 0);
    // The line type is back at its default 1, not the 7 that was saved, so the values compared
    // below can only come from the file.
    EXPECT_EQ(line(0), 1);
    int32_t s = -7;
    ASSERT_EQ(Kelvo_attribs_load(file.c_str(), &s), 0);
    EXPECT_EQ(s, 0);
    for (const kv_attribs_file_row& row : kv_attribs_file_table)
        EXPECT_EQ(session().attribs->bytes[row.id], before.bytes[row.id]) << row.full_name;
    // A negative slant with a half degree checks that both the sign and the fraction survive the
    // file.
    EXPECT_DOUBLE_EQ(text(4), -22.5);

    // Cut files: every prefix of the saved text loads to a usable record.
    for (std::size_t cut = 0; cut < saved.size(); cut += 7) {
        // Cuts at every seventh byte land at different places within the lines: inside a name, a
        // gap or a number. The first cut leaves an empty file.
        spill(file, saved.substr(0, cut));
        const int32_t status = Kelvo_attribs_load(file.c_str(), nullptr);
        // Whether a damaged file counts as loaded is left open, so both statuses pass. What
        // matters is that the record stays within its ranges.
        EXPECT_TRUE(status == 0 || status == 2) << cut;
        expect_record_in_range("cut at " + std::to_string(cut));
    }
    // Patched files: values far outside the ranges in full and short names, numbers that are
    // not numbers, a line over 255 characters.
    const std::vector<std::string> patched = {
        "KV_LINE_TYPE 200\nKV_TEXT_FONT 200\nKV_TEXT_SIZE 1e9\nKV_FILL_STYLE 3\n",
        "LINE_TYPE 200\nTEXT_FONT 200\nTEXT_SIZE 300\nTEXT_SLANT 250\nFILL_STYLE 3\n",
        "MARKER_TYPE -1\nLINE_COLOR 128\nTEXT_TYPE 0\nTEXT_WIDTH 0\nGRID_COLOR 999999999999\n",
        "KV_TEXT_SLANT nan\nKV_TEXT_WIDTH inf\nKV_MARKER_COLOR -inf\nFILL_INDEX 26\n",
        "KV_LINE_WIDTH " + std::string(300, '9') + "\n" + std::string(400, 'A') + " 1\n",
        std::string("KV_LINE_TYPE\0 5\n\xff\xfe 3\n", 17),
    };
    // The session is not restarted between the files, so each load works on the record left by the
    // one before. A value such as 200 for the line type fits a byte but not the range 0 to 16, so
    // merely narrowing it would fail the check.
    for (std::size_t i = 0; i < patched.size(); ++i) {
        spill(file, patched[i]);
        const int32_t status = Kelvo_attribs_load(file.c_str(), nullptr);
        EXPECT_TRUE(status == 0 || status == 2) << i;
        expect_record_in_range("patch " + std::to_string(i));
    }

    // Not writable: a folder that does not exist; not readable: a missing file.
    const std::string nowhere = (folder / "no" / "such" / "set.atr").string();
    // Saving answers 3 when the file cannot be opened, be it for a missing parent folder, a path
    // that is itself a folder, or a null name. Loading answers 2 for the same kinds of name.
    EXPECT_EQ(Kelvo_attribs_save(nowhere.c_str(), &s), 3);
    EXPECT_EQ(s, 3);
    EXPECT_EQ(Kelvo_attribs_save(folder.path().c_str(), nullptr), 3);
    EXPECT_EQ(Kelvo_attribs_save(nullptr, nullptr), 3);
    EXPECT_EQ(Kelvo_attribs_load(nowhere.c_str(), &s), 2);
    EXPECT_EQ(s, 2);
    EXPECT_EQ(Kelvo_attribs_load(nullptr, nullptr), 2);
}

TEST_F(AttribsApiTest, BeforeTheStartTheRecordIsMissing) {
    ASSERT_EQ(Kelvo_exit(nullptr), 0);
    int32_t v = -1;
    double d = -1;
    char buffer[8] = {};
    // The lambdas write into the locals above by reference, so v holds whatever the last call that
    // wrote to it has left.
    const std::vector<std::pair<const char*, std::function<int32_t(int32_t*)>>> calls = {
        {"marker type", [](int32_t* s) { return Kelvo_marker_type_set(1, s); }},
        {"line colour", [](int32_t* s) { return Kelvo_line_color_set(1, s); }},
        {"draw colours", [](int32_t* s) { return Kelvo_draw_colors_set(1, s); }},
        {"size", [](int32_t* s) { return Kelvo_text_size_set(3, s); }},
        {"offsets", [](int32_t* s) { return Kelvo_text_offset_set(1, 1, s); }},
        {"text get", [&](int32_t* s) { return Kelvo_text_attribs_get(&v, &v, &v, &d, &d, s); }},
        {"bgcolor get", [&](int32_t* s) { return Kelvo_text_bgcolor_get(&v, s); }},
        {"line get", [&](int32_t* s) { return Kelvo_line_attribs_get(&v, &v, &v, s); }},
        {"symbol set", [](int32_t* s) { return Kelvo_symbol_info_set("a", 1, s); }},
        {"curves get", [&](int32_t* s) { return Kelvo_curves_index_get(&v, s); }},
        {"unit get", [&](int32_t* s) { return Kelvo_curves_unit_get(buffer, &v, s); }},
        {"store", [&](int32_t* s) { return Kelvo_attribs_store(&v, s); }},
        {"restore", [](int32_t* s) { return Kelvo_attribs_restore(1, s); }},
        {"save", [](int32_t* s) { return Kelvo_attribs_save("x.atr", s); }},
        {"load", [](int32_t* s) { return Kelvo_attribs_load("x.atr", s); }},
    };
    for (const auto& [name, call] : calls) {
        int32_t s = -7;
        // 98 comes before any other check: loading the absent x.atr would otherwise answer 2, and
        // restoring an unknown id 26.
        EXPECT_EQ(call(&s), 98) << name;
        EXPECT_EQ(s, 98) << name;
    }
    EXPECT_EQ(v, 0); // store hands out id 0
    // Layer and group live in the session itself.
    EXPECT_EQ(Kelvo_layer_set(3, nullptr), 0);
}

TEST_F(AttribsApiTest, TraceLines) {
    velmar_test::TempDir folder;
    const std::string file = (folder / "t.atr").string();
    trace_on();
    int32_t id = 0;
    // The layer calls, the width getter and the curves setter below leave no line, so the expected
    // list starts with the marker type.
    Kelvo_layer_set(4, nullptr);
    Kelvo_layer_get(&id, nullptr);
    Kelvo_marker_type_set(9, nullptr);
    Kelvo_marker_color_set(3, nullptr);
    Kelvo_line_type_set(2, nullptr);
    Kelvo_line_width_set(17, nullptr);
    Kelvo_line_color_set(200, nullptr);
    Kelvo_fill_style_set(3, nullptr);
    Kelvo_fill_type_set(25, nullptr);
    Kelvo_fill_color_set(6, nullptr);
    Kelvo_text_font_set(38, nullptr);
    Kelvo_text_type_set(0, nullptr);
    Kelvo_text_color_set(7, nullptr);
    Kelvo_text_bgcolor_set(8, nullptr);
    // The trace shows the value in the record after the call, not the argument: 30 is traced as
    // the fallback 5.000000 with status 39, and the width 2.04 as 2.000000.
    Kelvo_text_size_set(30, nullptr);
    Kelvo_text_width_set(2.04, nullptr);
    Kelvo_text_lfeed_set(1.5, nullptr);
    // Only the second offset is out of range, yet both are reset to 0.
    Kelvo_text_offset_set(1.25, 30, nullptr);
    Kelvo_text_slant_set(-10.25, nullptr);
    Kelvo_grid_color_set(9, nullptr);
    Kelvo_draw_colors_set(-1, nullptr);
    Kelvo_text_width_get(nullptr, nullptr);
    Kelvo_symbol_info_set("abc", 3, nullptr);
    // The literal is far shorter than the length given, so this call relies on 1024 being refused
    // before the text is read.
    Kelvo_symbol_info_set("abc", 1024, nullptr);
    Kelvo_curves_index_set(3, nullptr);
    Kelvo_attribs_store(&id, nullptr);
    Kelvo_attribs_restore(1, nullptr);
    // The record went with the restore above, so the repeated call traces 26.
    Kelvo_attribs_restore(1, nullptr);
    Kelvo_attribs_save(file.c_str(), nullptr);
    Kelvo_attribs_load(nullptr, nullptr);
    // The lines are compared whole and in call order, including the space that only the two marker
    // names have before the bracket. The saved file's path is put in at run time because its
    // folder is temporary.
    const std::vector<std::string> expected = {
        "_marker_type_set (0,10)\n",       "_marker_color_set (3,0)\n",
        "_line_type_set(2,0)\n",           "_line_width_set(0,10)\n",
        "_line_color_set(1,30)\n",         "_fill_style_set(0,28)\n",
        "_fill_type_set(25,0)\n",          "_fill_color_set(6,0)\n",
        "_text_font_set(1,31)\n",          "_text_type_set(1,27)\n",
        "_text_color_set(7,0)\n",          "_text_bgcolor_set(8,0)\n",
        "_text_size_set(5.000000,39)\n",   "_text_width_set(2.000000,0)\n",
        "_text_lfeed_set(1.500000,0)\n",   "_text_offset_set(0.000000,0.000000,39)\n",
        "_text_slant_set(-10.000000,0)\n", "_grid_color_set(9,0)\n",
        "_draw_colors_set(1,30)\n",        "_symbol_info_set(...,3,0)\n",
        "_symbol_info_set(...,1024,90)\n", "_attribs_store(1,0)\n",
        "_attribs_restore(1,0)\n",         "_attribs_restore(1,26)\n",
        "_attribs_save(" + file + ",0)\n", "_attribs_load((null),2)\n",
    };
    EXPECT_EQ(g_lines, expected);
}

} // namespace
