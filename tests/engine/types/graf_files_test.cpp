// The chart configuration and data files: the reader's keys with a recording builder, its
// failures and broken inputs, the lookup of chart files, and the default writer against golden
// files.
#include "hex_fixture.h"
#include "temp_dir.h"

#include "engine/core/config_file.h"
#include "engine/core/engine_globals.h"
#include "engine/core/error_report.h"
#include "engine/types/graf_config.h"
#include "engine/types/graf_files.h"
#include "platform/base/random15.h"
#include "platform/base/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace kelvo;
using velmar_test::file_bytes;
using velmar_test::fixture;
using velmar_test::put_file;

// Writes down every call, with the state it needs.
struct recording_builder : kv_graf_builder {
    // Entries stay in call order and the tests compare the whole list, so a builder call that is
    // added, lost or moved makes them fail.
    std::vector<std::string> calls;
    // Kept apart from calls, so a failed parse can be checked without listing what was made before
    // it. A successful parse leaves it at 0, a failed one must bring it to exactly 1.
    int drops = 0;
    void title(const kv_graf_config& c, kv_graf_title which, std::string_view text) override {
        // The height is read from the configuration at the moment of the call, so it shows the
        // state the reader had reached by then. std::to_string prints six decimals, hence
        // "h=2.000000" in the expected texts.
        calls.push_back("title " + std::to_string(static_cast<int>(which)) + " " +
                        std::string(text) + " h=" + std::to_string(c.h));
    }
    void plot_area(const kv_graf_config& c) override {
        calls.push_back("plot " + std::to_string(c.curves));
    }
    void legend(const kv_graf_config&, int curve, std::string_view text) override {
        calls.push_back("legend " + std::to_string(curve) + " " + std::string(text));
    }
    void gantt_label(const kv_graf_config& c, int row, std::string_view text) override {
        // The casts drop the decimals, so a range of 2.0 to 5.0 is written as "2..5".
        calls.push_back("row " + std::to_string(row) + " " + std::string(text) + " of " +
                        std::to_string(static_cast<int>(c.min_val)) + ".." +
                        std::to_string(static_cast<int>(c.max_val)));
    }
    void drop() override { ++drops; }
};

// The chart the configuration starts from: text size 1.0, colours and attributes of its own.
kv_graf_values chart() {
    // Line width 2, line colour 3, marker type 4 and marker colour 5 all differ, so two swapped
    // attributes show up in the written "line_attr:  1 2 3" and "point_attr: 4 5".
    kv_graf_values v;
    v.kind = KV_GRAF_BARS;
    v.name = "chart";
    v.curves = 2;
    v.points = 3;
    v.max_x = 3.0;
    v.max_val = 100.0;
    v.attr.look.line_type = 1;
    v.attr.look.line_width = 2;
    v.attr.look.line_color = 3;
    v.attr.look.marker_type = 4;
    v.attr.look.marker_color = 5;
    v.attr.look.fill_style = 1;
    // Sizes are held in tenths: 10 gives a title height of 1.000000, and "text_attr: 1 2.0 4"
    // turns it into 20.
    v.attr.text_size = 10;
    v.attr.text_color = 7;
    v.attr.text_font = 1;
    return v;
}

class ChartFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the init so that ids and errors set by an earlier test cannot
        // reach this one; Lookup depends on KV_DAT_PTH being undefined when it starts.
        engine_globals_reset();
        ASSERT_EQ(engine_globals_init(), 0);
    }
    void TearDown() override { engine_globals_reset(); }

    int parse_file(const std::filesystem::path& path, const kv_graf_values& values = chart()) {
        // Both the configuration and the builder start afresh here, so a test may parse many times
        // and still read drops and calls as those of the last parse. An unopened file gives -1,
        // which matches neither the 1 of success nor the 0 of a refused file.
        graf_config_reset(config, values);
        builder = recording_builder{};
        auto f = platform::TextFile::open(path, platform::TextMode::read);
        EXPECT_NE(f, nullptr) << path;
        return f ? graf_config_parse(*f, config, builder) : -1;
    }
    // Each call writes the same in.cfg again, so the loops over many inputs leave a single file
    // behind.
    int parse(const std::string& text) {
        put_file(dir_ / "in.cfg", text);
        return parse_file(dir_ / "in.cfg");
    }

    kv_graf_config config;
    recording_builder builder;
    velmar_test::TempDir dir_;
};

// What every case needs to pass the checks after the file.
const std::string VALID = " no_points: 10 max_points: 10 no_curves: 0";

TEST_F(ChartFiles, Keys) {
    // The check runs on the configuration after a complete parse, so it sees the combined effect
    // of all keys in the text, with VALID read last.
    struct key_case {
        const char* text;
        std::function<void(const kv_graf_config&)> check;
    };
    // Keys act on the state at the moment they are read. "min_points: -5" keeps its sign only when
    // the type is already xydiag; with the type given afterwards, or with a line chart, the result
    // is 5.
    const key_case cases[] = {
        {"type: curves", [](auto& c) { EXPECT_EQ(c.kind, 3); }},
        {"type: bars", [](auto& c) { EXPECT_EQ(c.kind, 4); }},
        {"type: datetime", [](auto& c) { EXPECT_EQ(c.kind, 3); }},
        {"x_type: datetime", [](auto& c) { EXPECT_EQ(c.x_type, 8); }},
        {"x_type: date y_type: dates", [](auto& c) { EXPECT_EQ(c.x_type + c.y_type, 12); }},
        {"x_type: hours", [](auto& c) { EXPECT_EQ(c.x_type, 0); }},
        {"grids: y grids: x",
         [](auto& c) {
             // Repeated grids keys add up: y first and x second leave both set.
             EXPECT_TRUE(c.grid_x);
             EXPECT_TRUE(c.grid_y);
         }},
        {"grids: xy grids: z",
         [](auto& c) {
             // A letter that names neither axis leaves the grids set before as they were.
             EXPECT_TRUE(c.grid_x);
             EXPECT_TRUE(c.grid_y);
         }},
        {"grids: xy grids: none",
         [](auto& c) {
             // The word none clears both directions, even after xy has set them.
             EXPECT_FALSE(c.grid_x);
             EXPECT_FALSE(c.grid_y);
         }},
        {"type: line min_points: -5", [](auto& c) { EXPECT_EQ(c.min_x, 5.0); }},
        {"type: xydiag min_points: -5", [](auto& c) { EXPECT_EQ(c.min_x, -5.0); }},
        {"min_points: -5 type: xydiag", [](auto& c) { EXPECT_EQ(c.min_x, 5.0); }},
        {"axis_point: maxc_ax: -7", [](auto& c) { EXPECT_EQ(c.x_label_width, 7); }},
        {"mark_texts: yesterday z_planes: yes effects: 3Dx",
         [](auto& c) {
             // Longer words still count when they begin with the known one: "yesterday" is taken
             // as yes and "3Dx" as 3D, which sets shape 16 and depth 10.
             EXPECT_TRUE(c.value_texts);
             EXPECT_TRUE(c.planes_3d);
             EXPECT_EQ(c.fill_shape, 16);
             EXPECT_EQ(c.fill_depth, 10);
         }},
        // Order: text_attr before header sets its height; attributes before the first curve
        // address record 0.
        {"line_attr: 9 8 -56 text_attr: 2 3.04 300 header: \"H\"",
         [](auto& c) {
             // 3.04 becomes 30 tenths, so the height is 3.0 and the width 15, half the size. The
             // colours are cut to one byte: 300 becomes 44 and -56 becomes 200.
             EXPECT_DOUBLE_EQ(c.header_height, 3.0);
             EXPECT_EQ(c.text.size, 30);
             EXPECT_EQ(c.text.width, 15);
             EXPECT_EQ(c.text.color, 300 & 0xff);
             EXPECT_EQ(c.curve[0].look.line_color, 200);
             EXPECT_EQ(c.curve[1].look.line_color, 3) << "curve 1 keeps the chart's";
         }},
        {"text_attr: 1 99 1", [](auto& c) { EXPECT_EQ(c.text.size, 255); }},
    };
    for (const key_case& c : cases) {
        SCOPED_TRACE(c.text);
        // A refused file ends the test here, because the checks below would read a half-filled
        // configuration.
        ASSERT_EQ(parse(std::string(c.text) + VALID), 1);
        c.check(config);
        EXPECT_EQ(builder.drops, 0);
    }
}

TEST_F(ChartFiles, CurvesUnitsAndLegends) {
    // The keys before the first curve set common attributes and the keys after a curve belong to
    // that curve, so the order of this text is part of the test.
    ASSERT_EQ(parse("text_attr: 1 2.0 4 effects: SHADOW no_points: 3 max_points: 3 "
                    "no_curves: 2 curve: \"Nord\" unit: \"123456789012\" "
                    "topic: \"12345678901234567890\" point_attr: 6 7 curve: \"\" unit: u"),
              1);
    // Long strings are cut, not refused: 12 characters of unit shrink to 7, and 20 of topic to 15.
    EXPECT_EQ(config.curve[1].unit, "1234567");
    EXPECT_EQ(config.curve[1].topic, "123456789012345");
    EXPECT_EQ(config.curve[1].look.marker_type, 6);
    // The shadow effect and the text size were given before any curve key, yet curve 1 carries
    // them: shape 8 and size 20, from 2.0 in tenths.
    EXPECT_EQ(config.curve[1].look.fill_shape, 8);
    EXPECT_EQ(config.curve[1].text.size, 20);
    // A curve with an empty name still takes its place in the count, so the unit after it lands in
    // record 2 and not in record 1.
    EXPECT_EQ(config.curve[2].unit, "u");
    EXPECT_EQ(config.legend[1], "Nord");
    const std::vector<std::string> want = {"plot 2", "legend 1 Nord"};
    EXPECT_EQ(builder.calls, want) << "an empty legend makes nothing";
}

TEST_F(ChartFiles, GanttLabels) {
    ASSERT_EQ(parse_file(fixture("charts/gantt.cfg")), 1);
    // The row numbers come from the value range and do not start at 1: a range of 2 to 5 gives
    // four calls, with row 2 carrying E2 and row 5 carrying E5. The plot area comes after the
    // title and before the legend and the rows.
    const std::vector<std::string> want = {
        "title 0 Plan h=2.000000", "plot 1",           "legend 1 Team",   "row 2 E2 of 2..5",
        "row 3 E3 of 2..5",        "row 4 E4 of 2..5", "row 5 E5 of 2..5"};
    EXPECT_EQ(builder.calls, want);
    EXPECT_DOUBLE_EQ(config.y_label_height, 2.0);
    // Other kinds read the labels and show none.
    ASSERT_EQ(parse("elements: 2 a b" + VALID), 1);
    // The chart here is the bar chart of chart(), so its two labels are consumed without a
    // gantt_label call, and the keys after them are still understood.
    EXPECT_EQ(builder.calls, std::vector<std::string>{"plot 0"});
}

TEST_F(ChartFiles, AllKeys) {
    // TruncatedAndPatchedFilesAnswerCleanly cuts and patches this same fixture, so a change to it
    // also changes the inputs of that test.
    ASSERT_EQ(parse_file(fixture("charts/all_keys.cfg")), 1);
    EXPECT_EQ(config.kind, 4);
    EXPECT_EQ(config.y_type, 6) << "z_type of a bar chart";
    EXPECT_EQ(config.y_label_width, 6);
    EXPECT_EQ(config.min_x, 1.5);
    EXPECT_EQ(config.z_units, "a");
    EXPECT_EQ(config.curve[2].look.line_color, 200);
    EXPECT_EQ(builder.calls.size(), 7u);
    // The title kind is 4 and the height 3.000000, the one in force when this title was made. The
    // index depends on the call order, so a new call before it moves this entry.
    EXPECT_EQ(builder.calls[4], "title 4 Jahr h=3.000000");
}

// The loop puts a header in front of each text, so a title has already been made when the reader
// gives up and there is something to drop.
TEST_F(ChartFiles, FailuresDropWhatWasMade) {
    // The cases range from missing required keys and unknown words to numbers out of range. Since
    // maxc_ax keeps the magnitude (-7 gives 7), -32768 would need 32768, one more than a signed
    // 16-bit value holds.
    const char* cases[] = {
        "",
        "/* only a comment */",
        "header: \"H\" 3",
        "header: \"H\" bogus:",
        "header: \"H\" type:",
        "no_curves: 2 curve: a curve: b curve: c no_points: 1 max_points: 2",
        "no_curves: 31 no_points: 1 max_points: 2",
        "maxc_ax: 70000 no_points: 1 max_points: 2 no_curves: 0",
        "maxc_ax: -32768 no_points: 1 max_points: 2 no_curves: 0",
        "elements: -1 no_points: 1 max_points: 2 no_curves: 0",
        "no_points: 1 max_points: 2 no_curves: 0 elements: 2147483647 \"a\"",
        "type: gant no_planes: 10 max_points: 2 no_curves: 0",
        "no_points: 1 max_points: 0 no_curves: 0",
        "no_points: 0 max_points: 2 no_curves: 0",
        "axis_point: 3",
    };
    for (const char* text : cases) {
        EXPECT_EQ(parse(std::string("header: \"H\" ") + text), 0) << text;
        // Exactly one drop is expected: none would leave the title behind, and two would release
        // it twice.
        EXPECT_EQ(builder.drops, 1) << text;
    }
    // No header is added here, so the file really holds no bytes, unlike the first case of the
    // list.
    EXPECT_EQ(parse(""), 0) << "an empty file";
    EXPECT_EQ(parse_file(fixture("charts/all_keys_broken.cfg")), 0);
    EXPECT_EQ(parse_file(fixture("charts/gantt_broken.cfg")), 0);
    // A gantt chart of 9 planes is fine.
    EXPECT_EQ(parse("type: gant no_planes: 9 max_points: 2 no_curves: 0"), 1);
}

TEST_F(ChartFiles, TruncatedAndPatchedFilesAnswerCleanly) {
    const std::string bytes = file_bytes(fixture("charts/all_keys.cfg"));
    // The full length is left out, so at least one byte is missing in every round. A cut may still
    // parse, for example when only trailing white space is lost, so the test asks for the pairing
    // of result and drops and not for a refusal.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const int ok = parse(bytes.substr(0, n));
        EXPECT_EQ(builder.drops, ok == 1 ? 0 : 1) << n;
    }
    // Steps of 7 take a sample of the positions, with six parses at each of them.
    for (std::size_t at = 0; at < bytes.size(); at += 7) {
        // These bytes can end a string, open or close a quote, turn a word into a key, start an
        // escape or lengthen a number. '\xff' is negative where char is signed, which matters to
        // character tests.
        for (char c : {'\0', '"', ':', '\\', '\xff', '9'}) {
            std::string patched = bytes;
            patched[at] = c;
            const int ok = parse(patched);
            EXPECT_EQ(builder.drops, ok == 1 ? 0 : 1) << at;
        }
    }
}

TEST_F(ChartFiles, Lookup) {
    std::filesystem::create_directories(dir_ / "Data");
    put_file(dir_ / "Data" / "Chart.cfg", "type: pie");
    const std::string named = (dir_ / "Data" / "Chart.cfg").string();
    // A path that exists as given is opened directly, before KV_DAT_PTH has been set.
    EXPECT_NE(chart_file_open(named, 13), nullptr);

    // Through the data folder: a backslash and another letter case.
    EXPECT_EQ(chart_file_open("elsewhere\\chart.CFG", 13), nullptr) << "the slot is undefined";
    // Starting at -1 makes sure that the 5 and the 13 below come from error_get.
    int code = -1;
    int where = -1;
    std::string context;
    ASSERT_EQ(error_get(code, where, nullptr, &context), 0);
    EXPECT_EQ(code, 5);
    // The second argument of chart_file_open comes back as the place of the error, so the caller's
    // number tells two failing lookups apart: 13 here, 14 below.
    EXPECT_EQ(where, 13);
    EXPECT_EQ(context, "elsewhere\\chart.CFG");

    // The folder is named "data" while the directory on disk is "Data", so the letter case of the
    // folder has to be resolved as well as that of the file. The slash at the end belongs to the
    // value.
    ASSERT_EQ(log_id_set(KV_DAT_PTH, "KV_DAT_PTH", (dir_ / "data").string() + "/", 0, 0), 0);
    EXPECT_NE(chart_file_open("elsewhere\\chart.CFG", 13), nullptr);
    EXPECT_EQ(chart_file_open("elsewhere\\missing.cfg", 14), nullptr);
    ASSERT_EQ(error_get(code, where, nullptr, &context), 0);
    EXPECT_EQ(code, 5);
    EXPECT_EQ(where, 14);
    // With a data folder set, the error carries the bare file name; without one, it carried the
    // name as the caller gave it.
    EXPECT_EQ(context, "missing.cfg");
}

// The golden files: bar chart of two curves, line chart, x-y diagram, pie of value range 0,
// gantt chart of three planes.
struct golden {
    // Serves both as the base name of the golden files and as the name of the chart written into
    // the temporary folder.
    const char* name;
    int kind;
    std::int16_t curves;
    std::int16_t points;
    double max_x;
    double min_val;
    double max_val;
    // The gantt chart has one data file per plane: its 3 points give .dat, .da2 and .da3. The
    // other kinds have a single .dat.
    std::vector<const char*> data;
};

// DefaultWriterEdges picks entries by index, 1 for the line chart and 4 for the gantt chart, so
// new entries belong at the end.
const golden GOLDENS[] = {
    {"bar2", 4, 2, 3, 3.0, 0.0, 100.0, {".dat"}},
    {"line", 2, 1, 4, 4.0, 10.0, 50.0, {".dat"}},
    {"xy", 64, 1, 4, 4.0, 0.0, 40.0, {".dat"}},
    {"pie0", 8, 2, 2, 2.0, 0.0, 0.0, {".dat"}},
    {"gantt3", 32, 2, 3, 100.0, 1.0, 3.0, {".dat", ".da2", ".da3"}},
};

kv_graf_values values_of(const golden& g, const std::filesystem::path& dir) {
    kv_graf_values v = chart();
    v.kind = g.kind;
    // The name is a full path without extension; the writer appends .cfg and the data extensions
    // to it.
    v.name = (dir / g.name).string();
    v.curves = g.curves;
    v.points = g.points;
    v.max_x = g.max_x;
    v.min_val = g.min_val;
    v.max_val = g.max_val;
    return v;
}

TEST_F(ChartFiles, DefaultFilesAgainstGoldens) {
    for (const golden& g : GOLDENS) {
        SCOPED_TRACE(g.name);
        // Seeding inside the loop gives each chart the same start, so its numbers do not depend on
        // how many were drawn for the charts before it.
        platform::random15_seed(1);
        const kv_graf_values v = values_of(g, dir_.path());
        ASSERT_TRUE(graf_default_files_write(v));
        std::string cfg = file_bytes(fixture(std::string("charts/") + g.name + ".cfg"));
        // The goldens name the chart without its folder.
        const std::string header = "Dateiname: " + std::string(g.name);
        // The text must be present in the golden file: if find returned npos, replace would throw
        // std::out_of_range and end the test.
        cfg.replace(cfg.find(header), header.size(), "Dateiname: " + v.name);
        EXPECT_EQ(file_bytes(v.name + ".cfg"), cfg);
        for (const char* ext : g.data)
            EXPECT_EQ(file_bytes(v.name + ext),
                      file_bytes(fixture(std::string("charts/") + g.name + ext)))
                << ext;
        // What the reader takes from the default configuration is what was written.
        ASSERT_EQ(parse_file(v.name + ".cfg"), 1);
        // A line chart of kind 2 is written with the word "curves", and the reader turns that word
        // into 3, as in the Keys test.
        EXPECT_EQ(config.kind, g.kind == 2 ? 3 : g.kind) << "\"curves\" is no value word";
        EXPECT_EQ(config.curves, g.curves);
        EXPECT_EQ(config.points, g.points);
        EXPECT_EQ(config.max_x, g.max_x);
        EXPECT_EQ(config.max_val, g.kind == 32 ? 3.0 : g.max_val);
        EXPECT_EQ(config.x_label_width, graf_label_width(0.0, g.max_x));
    }
}

TEST_F(ChartFiles, DefaultWriterEdges) {
    kv_graf_values v = values_of(GOLDENS[1], dir_.path());
    // Curve 119 gets fill colour 2 again.
    v.name = (dir_ / "many").string();
    // The reader already refuses 31 curves, so this file is searched as text and not parsed.
    v.curves = 119;
    v.points = 1;
    ASSERT_TRUE(graf_default_files_write(v));
    const std::string many = file_bytes(v.name + ".cfg");
    // The line and point numbers are those set in chart(); the last number of curve_attr is the
    // fill colour.
    EXPECT_NE(many.find("curve: \"Kurve 119\"\r\nline_attr:  1 2 3\r\npoint_attr: 4 5\r\n"
                        "curve_attr: 1 0 2\r\n"),
              std::string::npos);

    // A name with a quote and a backslash reads back as it was written.
    std::filesystem::create_directories(dir_ / "sub");
    v = values_of(GOLDENS[1], dir_.path());
    // The backslash acts as a folder separator when the file is created, so the result is a file
    // named q"x.cfg inside sub, while the chart name keeps the backslash.
    v.name = (dir_ / "sub").string() + "\\q\"x";
    ASSERT_TRUE(graf_default_files_write(v));
    ASSERT_EQ(parse_file(dir_ / "sub" / "q\"x.cfg"), 1);
    // The text must hold the quote and the backslash unchanged, so whatever the writer does to
    // protect them has to be undone by the reader. The height of 1.0 comes from text size 10.
    EXPECT_EQ(builder.calls.front(), "title 0 Header: Graf Dateiname: " + v.name + " h=1.000000");

    // Existing files stay.
    v = values_of(GOLDENS[1], dir_.path());
    put_file(v.name + ".cfg", "kept");
    put_file(v.name + ".dat", "kept too");
    // Finding the files already there counts as success, so a true result does not mean that
    // anything was written.
    EXPECT_TRUE(graf_default_files_write(v));
    EXPECT_EQ(file_bytes(v.name + ".cfg"), "kept");
    EXPECT_EQ(file_bytes(v.name + ".dat"), "kept too");

    // An unwritable folder, a gantt chart of 10 planes, a kind without a type word.
    v.name = (dir_ / "missing" / "c").string();
    // The writer does not create the missing folder; it reports failure.
    EXPECT_FALSE(graf_default_files_write(v));
    v = values_of(GOLDENS[4], dir_.path());
    v.name = (dir_ / "ten").string();
    v.points = 10;
    EXPECT_FALSE(graf_default_files_write(v));
    v.points = 3;
    // The points go back to 3 first, so this refusal can only come from the kind.
    v.kind = 5;
    EXPECT_FALSE(graf_default_files_write(v));
    // Both refusals must come before any file is created, otherwise an empty or partial ten.cfg
    // would be left and later be kept as an existing file.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "ten.cfg"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "ten.dat"));

    // A maximum x below 1 is written as 0 and the configuration then fails its check.
    v = values_of(GOLDENS[1], dir_.path());
    v.name = (dir_ / "small").string();
    v.max_x = 0.5;
    // Writer and reader differ here: the write succeeds, but the resulting maximum of 0 is one the
    // reader refuses, as with "max_points: 0" above.
    ASSERT_TRUE(graf_default_files_write(v));
    EXPECT_EQ(parse_file(v.name + ".cfg"), 0);
}

} // namespace
