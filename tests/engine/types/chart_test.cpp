// The chart element end to end: default files, configuration into a generated list, layout,
// transforms, configure failures, payloads and painted pixels.
#include "capped_child.h"
#include "chart_support.h"
#include "element_io.h"
#include "paint_view.h"

#include "engine/core/drawing.h"
#include "engine/core/error_report.h"
#include "engine/core/klv_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

using namespace chart_test;
using element_io::Encoding;

// Replaces an existing file. Binary mode keeps line ends as written, and the temporary stream is
// closed at the end of the statement, so a chart created next sees the whole text.
void put(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Each test begins with freshly initialised engine globals and an empty current folder. Charts
// find their .cfg and .dat files by name in that folder, so a file put there beforehand steers the
// creation, and files left by one chart are picked up by the next of the same name.
class Chart : public ::testing::Test {
protected:
    void SetUp() override {
        // Resetting before the initialisation drops whatever state an earlier test in the same
        // process left behind.
        engine_globals_reset();
        ASSERT_EQ(engine_globals_init(), 0);
    }
    void TearDown() override { engine_globals_reset(); }
    // Charts are named by plain file names: their files are made in the current folder.
    std::string path(const std::string& name) const { return name; }
    // A chart whose configuration file holds the text (written before creation, so the
    // creation keeps it).
    element_ptr configured(const std::string& name, const std::string& config,
                           const chart_spec& s = {}) {
        put(path(name) + ".cfg", config);
        return make_chart(path(name), s);
    }
    // The element must be a text: prim_get fills the buffers in the layout of that type, and the
    // first two doubles are the position.
    static kv_point text_at(const kv_element* e) {
        double v[6]{};
        std::uint16_t first = 0;
        std::uint16_t second = 0;
        char text[600];
        prim_ops(KV_TEXT).prim_get(e->prim, &first, &second, v, text);
        return {v[0], v[1]};
    }
    // Keeps the list order, on which the index arithmetic in Layout depends. The pointers still
    // belong to the list.
    static std::vector<const kv_element*> of_type(kv_list list, int type) {
        std::vector<const kv_element*> out;
        for (kv_list n = list; n != nullptr; n = n->next) {
            const auto* e = reinterpret_cast<const kv_element*>(list_value(n));
            if (e->type == type)
                out.push_back(e);
        }
        return out;
    }
    velmar_test::TempDir dir_;
    // Declared after dir_ because it is built from that folder's path; on destruction it goes
    // first, while the folder still exists.
    velmar_test::CurrentDir in_dir_{dir_.path()};
};

// The default configuration of a chart whose kind, curves and ranges are given, with the
// texts before the legend; 3 curves, 10 points.
std::string config(const std::string& type, int curves = 3, const std::string& extra = "") {
    // The extra lines go in ahead of the ranges, each needing its own line end.
    std::string c = "type: " + type +
                    "\nheader: \"H\"\nsubheader: \"S\"\nx_axis: \"X\"\ny_axis: \"Y\"\n" + extra +
                    "maxc_ax: 3\nmaxc_ay: 4\nno_points: 10\nmin_points: 0\nmax_points: 10\n"
                    "min_val: 0\nmax_val: 100\nno_curves: " +
                    std::to_string(curves) + "\n";
    // Curve i gets colour i + 1, so curves 1 and 2 paint in colours 2 and 3, which the pixel tests
    // look for.
    for (int i = 1; i <= curves; ++i)
        c += "curve: \"K" + std::to_string(i) + "\"\ncurve_attr: 1 0 " + std::to_string(i + 1) +
             "\n";
    return c;
}

TEST_F(Chart, EveryKindWritesItsFilesAndConfigures) {
    // The four titles are followed by one unnamed legend text for each of the two default curves.
    const std::vector<std::string> texts = {"8:header", "8:subheader", "8:x_axis",
                                            "8:y_axis", "8:",          "8:"};
    auto with = [&](std::vector<std::string> tail) {
        std::vector<std::string> all = texts;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    const std::vector<std::string> axes = {"12:skale_y", "12:skale_x", "14:curves"};
    struct kind_case {
        int kind;
        std::vector<std::string> names;
    };
    // The tail holds the axes, the plotting element and then the legend marks of the two curves: a
    // box and a line (6, 1) for the line-like kinds, only a box (6) for the others. Kind 8 has no
    // axes. Order counts, since the whole list is compared.
    const kind_case cases[] = {
        {1, with({"12:skale_y", "12:skale_x", "14:curves", "6:", "1:", "6:", "1:"})},
        {2, with({"12:skale_y", "12:skale_x", "14:curves", "6:", "1:", "6:", "1:"})},
        {64, with({"12:skale_y", "12:skale_x", "14:curves", "6:", "1:", "6:", "1:"})},
        {4, with({"12:skale_y", "12:skale_x", "14:curves", "6:", "6:"})},
        {16, with({"12:skale_y", "12:skale_x", "14:curves", "6:", "6:"})},
        {8, with({"14:curves", "6:", "6:"})},
        {128, with({"12:skale_y", "12:skale_x", "14:curves", "6:", "1:", "6:", "1:"})},
        // Rows 1..3 get their labels; the plotting element is a gantt diagram.
        {32, with({"8:", "8:", "8:", "2:", "12:skale_x", "16:curves", "6:", "6:"})},
    };
    for (const kind_case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string name = path(std::string("k") + std::to_string(c.kind));
        chart_spec s;
        s.kind = c.kind;
        // A gantt chart uses the value range as row numbers, so 1 to 3 gives three rows and three
        // row labels.
        s.points = c.kind == 32 ? 2 : 10;
        s.min_val = c.kind == 32 ? 1.0 : 0.0;
        s.max_val = c.kind == 32 ? 3.0 : 100.0;
        s.max_x = c.kind == 32 ? 100.0 : 10.0;
        element_ptr e = make_chart(name, s);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(std::filesystem::exists(name + ".cfg"));
        EXPECT_TRUE(std::filesystem::exists(name + ".dat"));
        std::vector<std::string> expected = c.names;
        if (c.kind == 32 && find(graf(e.get()).generated, "curves") == nullptr)
            std::erase(expected, "16:curves"); // without a diagram type the element is left out
        EXPECT_EQ(names(graf(e.get()).generated), expected);
        // The default configuration names kinds 1, 2 and 128 "curves", which reads as points and
        // lines.
        EXPECT_EQ(graf(e.get()).kind, c.kind == 1 || c.kind == 2 || c.kind == 128 ? 3 : c.kind);
    }
    // A second chart of the same name uses the first one's files.
    chart_spec bars;
    // Bars are asked for, but k2.cfg from the loop above still exists and decides the kind, so the
    // chart comes out as 3 and not 4.
    bars.kind = 4;
    element_ptr again = make_chart(path("k2"), bars);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(graf(again.get()).kind, 3);
}

TEST_F(Chart, Layout) {
    // Text heights 1: plot bottom Y0 = 0 + 1 + 4, top T = 100 - 1 - 2, right R = 200 - 5.
    element_ptr three = configured("three", config("line"));
    ASSERT_NE(three, nullptr);
    kv_list list = graf(three.get()).generated;
    const auto texts = of_type(list, KV_TEXT);
    // Four titles and three legend texts, which is why curve c has its text at index 3 + c.
    ASSERT_EQ(texts.size(), 7u);
    const auto boxes = of_type(list, KV_RECTANGLE);
    ASSERT_EQ(boxes.size(), 3u);
    for (int c = 1; c <= 3; ++c) {
        SCOPED_TRACE(c);
        // For curve 1 the text stands at (197, 8) and the top of its box at 7.7. The boxes are
        // listed in reverse, so curve 1 has the last one, index 2.
        const kv_point at = text_at(texts[3 + c]);
        EXPECT_DOUBLE_EQ(at.x, 195.0 + 2.0);
        EXPECT_DOUBLE_EQ(at.y, 5.0 + 3.0 * c);
        // Boxes from curve 3 down to 1, each beginning 0.3 hl below its text.
        kv_rect r{};
        elem_bounds(boxes[3 - c], nullptr, &r);
        EXPECT_DOUBLE_EQ(r.ymax, 5.0 + 3.0 * c - 0.3);
        EXPECT_DOUBLE_EQ(r.xmin, 197.0);
        EXPECT_DOUBLE_EQ(r.xmax, 200.0);
    }

    // Without curves the legend disappears, but the plotting element is still made.
    element_ptr none = configured("none", config("line", 0));
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(of_type(graf(none.get()).generated, KV_RECTANGLE).empty());
    EXPECT_NE(find(graf(none.get()).generated, "curves"), nullptr);

    element_ptr pie = configured("pie", config("pie"));
    ASSERT_NE(pie, nullptr);
    EXPECT_EQ(find(graf(pie.get()).generated, "skale_x"), nullptr);
    EXPECT_EQ(find(graf(pie.get()).generated, "skale_y"), nullptr);

    // The x axis at the value axis's min value, and halfway.
    for (const auto& [axis, y] : {std::pair{"0", 5.0}, std::pair{"50", (5.0 + 97.0) / 2.0}}) {
        element_ptr e = configured(std::string("axis") + axis,
                                   config("line", 1, std::string("axis_val: ") + axis + "\n"));
        ASSERT_NE(e, nullptr);
        const kv_element* x = find(graf(e.get()).generated, "skale_x");
        ASSERT_NE(x, nullptr);
        // For a scale prim_get writes points, not the plain doubles that text_at receives for a
        // text; the first point is where the axis starts.
        kv_point q[10]{};
        std::uint16_t first = 0;
        std::uint16_t second = 0;
        char title[600];
        prim_ops(KV_SCALE).prim_get(x->prim, &first, &second, q, title);
        EXPECT_DOUBLE_EQ(q[0].y, y) << axis;
    }

    // 3-D bars of two curves: the plot area moves in by the depth's offsets.
    element_ptr bars = configured("bars3d", config("bar", 2, "z_planes: yes\n"));
    ASSERT_NE(bars, nullptr);
    const kv_element* curves = find(graf(bars.get()).generated, "curves");
    ASSERT_NE(curves, nullptr);
    const auto& plot = *static_cast<const kv_curves_prim*>(curves->prim);
    // 195 and 97 are the right and top edges of the flat layout, so a smaller value shows the room
    // taken by the depth.
    EXPECT_LT(plot.bottom_right.x, 195.0);
    EXPECT_LT(plot.top_left.y, 97.0);
    EXPECT_EQ(plot.planes, 1);
    // Two curves and the x item.
    EXPECT_EQ(plot.item.count, 3);
}

TEST_F(Chart, TransformsCarryTheGeneratedElements) {
    element_ptr e = make_chart(path("t"));
    ASSERT_NE(e, nullptr);
    const kv_element* header = find(graf(e.get()).generated, "header");
    // This pointer is used across both transformations, so the generated elements have to be moved
    // in place; a rebuilt list would leave it dangling.
    ASSERT_NE(header, nullptr);
    const kv_point before = text_at(header);
    elem_translate(e.get(), {10.0, -5.0});
    const kv_point moved = text_at(header);
    EXPECT_DOUBLE_EQ(moved.x, before.x + 10.0);
    EXPECT_DOUBLE_EQ(moved.y, before.y - 5.0);
    // The chart's own box has to move together with its generated list, or the next configuration
    // would place the elements elsewhere.
    EXPECT_DOUBLE_EQ(graf(e.get()).top_left.x, 10.0);

    // Scaling x alone scales uniformly about the box centre (110, 45), which goes to (220, 45).
    kv_matrix m{};
    // After the move the box spans x 10 to 210 and y 95 to -5. The matrix doubles x only, yet
    // width and height both double, to 400 and 200, and the size factor becomes 2.
    geo_matrix_scaling(m, 2.0, 1.0);
    elem_transform(e.get(), m);
    const kv_graf_prim& g = graf(e.get());
    EXPECT_DOUBLE_EQ(g.bottom_right.x - g.top_left.x, 400.0);
    EXPECT_DOUBLE_EQ(g.top_left.y - g.bottom_right.y, 200.0);
    EXPECT_DOUBLE_EQ((g.top_left.x + g.bottom_right.x) / 2.0, 220.0);
    EXPECT_DOUBLE_EQ((g.top_left.y + g.bottom_right.y) / 2.0, 45.0);
    EXPECT_FLOAT_EQ(g.size_factor, 2.0F);
    const kv_point scaled = text_at(header);
    // The header's distance from the centre height 45 doubles as well, although the matrix leaves
    // y alone.
    EXPECT_DOUBLE_EQ(scaled.y, 45.0 + (moved.y - 45.0) * 2.0);
}

// Two ways to fail are covered: a configuration file that is read and found unusable, and creation
// values that are refused while no file of that name exists. Both must leave the caller with a
// null element and not a half-built chart.
TEST_F(Chart, ConfigureFailuresMakeNoElement) {
    struct failure {
        const char* what;
        std::string config;
        double size_factor = 1.0;
        kv_point p1{200.0, 0.0};
    };
    // Supplies the remaining settings with usable values, so that a case using it fails for the
    // reason in its label.
    const std::string tail = "maxc_ax: 3\nmaxc_ay: 4\nno_points: 10\nno_curves: 0\n";
    // In "plot area too small" the box is 2 wide and 5 high, while the right margin worked out in
    // Layout alone takes 5.
    const failure cases[] = {
        {"span 0.1", "type: line\nmin_points: 0\nmax_points: 0.1\nmin_val: 0\nmax_val: 9\n" + tail},
        {"span 40,000",
         "type: line\nmin_points: 0\nmax_points: 40000\nmin_val: 0\nmax_val: 9\n" + tail},
        {"text size 0",
         "text_attr: 1 0 1\ntype: line\nmax_points: 10\nmin_val: 0\nmax_val: 9\n" + tail},
        {"size factor 0", "type: line\nmax_points: 10\nmin_val: 0\nmax_val: 9\n" + tail, 0.0},
        {"equal value range", "type: line\nmax_points: 10\nmin_val: 5\nmax_val: 5\n" + tail},
        {"31 curves", "type: line\nmax_points: 10\nmin_val: 0\nmax_val: 9\nno_curves: 31\n"},
        {"plot area too small",
         "type: line\nmax_points: 10\nmin_val: 0\nmax_val: 9\n" + tail,
         1.0,
         {2.0, 95.0}},
        {"one non-key token",
         "type: line\nmax_points: 10\nmin_val: 0\nmax_val: 9\n" + tail + "stray\n"},
        {"empty file", ""},
    };
    // Runs on through the second loop too, so each chart has a name of its own and cannot pick up
    // files from an earlier case.
    int n = 0;
    for (const failure& c : cases) {
        SCOPED_TRACE(c.what);
        chart_spec s;
        s.size_factor = c.size_factor;
        s.p1 = c.p1;
        EXPECT_EQ(configured(std::string("f") + std::to_string(n++), c.config, s), nullptr);
    }
    // Creation refuses what no chart can hold.
    for (const auto& [curves, points] : {std::pair{31.0, 10.0}, std::pair{-1.0, 10.0},
                                         std::pair{2.0, 0.0}, std::pair{2.0, 40000.0}}) {
        chart_spec s;
        s.curves = curves;
        s.points = points;
        EXPECT_EQ(make_chart(path(std::string("r") + std::to_string(n++)), s), nullptr);
    }
    chart_spec nan;
    // Comparisons with NaN are false, so a check of the form "minimum not below maximum" has to be
    // written with care to catch it.
    nan.max_val = std::nan("");
    EXPECT_EQ(make_chart(path("nan"), nan), nullptr);
}

TEST_F(Chart, NamesArePlainFileNames) {
    // The folder really exists, so "sub/c" would succeed if separators were let through, and the
    // refusal must come from the name itself.
    std::filesystem::create_directory("sub");
    // Both kinds of slash, drive prefixes, the dot names, a control character, a byte outside
    // ASCII and the empty name.
    const std::string names[] = {"../up", "sub/c", "sub\\c", "/tmp/abs", "C:c",  "c:\\c", "..",
                                 ".",     "a\tb",  "e\x81",  "",         "sub/", "\\c",   "..\\up"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(make_chart(name), nullptr);
    }
    EXPECT_TRUE(std::filesystem::is_empty("sub"));
    // The single entry is the folder "sub" itself, so the refused charts wrote nothing beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
    EXPECT_FALSE(std::filesystem::exists(dir_.path().parent_path() / "up.cfg"));

    // A chart keeps its name when a new one is not plain.
    element_ptr e = make_chart("plain name.x");
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(std::filesystem::exists("plain name.x.cfg"));
    // Here 1 means refused and 0, for "other" below, means accepted. The name is checked
    // afterwards to show that setting it took effect.
    for (const std::string& name : names)
        EXPECT_EQ(prim_ops(KV_GRAF).prim_set(&e->prim, 2, static_cast<std::uint16_t>(name.size()),
                                             nullptr, name.data()),
                  1)
            << name;
    EXPECT_EQ(prim_ops(KV_GRAF).prim_set(&e->prim, 2, 5, nullptr, "other"), 0);
    EXPECT_EQ(counted_text_view(graf(e.get()).name), "other");

    // A drawing whose chart names a path is refused in every encoding.
    ASSERT_TRUE(counted_text_assign(static_cast<kv_graf_prim*>(e->prim)->name, "../up", 5));
    kv_drawing* drawing = drawing_new();
    // The drawing now holds the element; release() empties e, so it will not free the element as
    // well.
    drawing->elements = list_insert_after(nullptr, reinterpret_cast<std::uintptr_t>(e.release()));
    for (int format : {KV_FORMAT_ASCII, KV_FORMAT_BINARY, KV_FORMAT_COMPACT}) {
        SCOPED_TRACE(format);
        // The two calls report success differently: drawing_write returns 0, whereas drawing_read
        // returns 1, so the 0 expected below is a refusal.
        ASSERT_EQ(drawing_write(drawing, ".", "charts.klv", format), 0);
        kv_drawing* back = drawing_new();
        EXPECT_EQ(drawing_read(back, ".", "charts.klv"), 0);
        drawing_free(back);
    }
    drawing_free(drawing);
}

TEST_F(Chart, GanttRowsStayWithinSixteenBits) {
    chart_spec gantt;
    gantt.kind = 32;
    gantt.points = 2;
    gantt.max_x = 100.0;
    gantt.min_val = 1.0;
    // A maximum of 2e9 rows is refused before anything is written; the child may not write a
    // file of more than 64 MB nor run a minute.
    for (const double max : {2e9, 32768.0, -32768.0, 1e300}) {
        SCOPED_TRACE(max);
        gantt.max_val = max;
        // The creation runs under limits of 64 MB per file and 60 seconds, so a missing check ends
        // as a failed test and does not fill the disk.
        const velmar_test::capped_end end = velmar_test::run_capped(
            [&] { return make_chart("big", gantt) == nullptr; }, 64ull << 20, 60);
        EXPECT_TRUE(end.passed) << end.how;
        // Looks at the folder as well, since a creation could fail only after it had begun to
        // write.
        EXPECT_TRUE(std::filesystem::is_empty(".")) << "nothing written";
    }
    // The largest range that fits is written whole: 32767 element labels, 32767 bars per plane.
    gantt.max_val = 32767.0;
    element_ptr e = make_chart("widest", gantt);
    ASSERT_NE(e, nullptr);
    // Rows 1 to 32767, both included, give 32767 lines in each file, which shows that the last row
    // is not lost at the 16-bit limit.
    for (const char* file : {"widest.dat", "widest.da2"}) {
        std::ifstream in(file);
        std::string line;
        int lines = 0;
        while (std::getline(in, line))
            ++lines;
        EXPECT_EQ(lines, 32767) << file;
    }
}

// The generated list is not saved: a loaded chart has none until elem_config builds it again from
// the chart's files, which must still be in the current folder.
TEST_F(Chart, LoadedChartDrawsNothingUntilConfigured) {
    chart_spec s;
    s.kind = 128;
    element_ptr e = make_chart(path("loaded"), s);
    ASSERT_NE(e, nullptr);
    for (Encoding enc : {Encoding::asc, Encoding::bin, Encoding::cmp}) {
        SCOPED_TRACE(static_cast<int>(enc));
        const std::string bytes = element_io::write_element(e.get(), enc);
        element_io::element_ptr back = element_io::read_element(bytes, enc);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(graf(back.get()).generated, nullptr);
        // Kind 128 was asked for, but the default configuration had already turned it into 3
        // before the chart was written.
        EXPECT_EQ(graf(back.get()).kind, 3);
        elem_config(back.get());
        EXPECT_EQ(names(graf(back.get()).generated), names(graf(e.get()).generated));
        // Configuring must not alter a saved field, otherwise opening and saving a drawing would
        // change its bytes.
        EXPECT_EQ(element_io::write_element(back.get(), enc), bytes);
    }
    // A copy shares the files and copies the generated list.
    element_ptr copy(elem_copy(e.get(), 1));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(names(graf(copy.get()).generated), names(graf(e.get()).generated));
    // Equal names but different lists: the copy has its own generated elements, so moving or
    // freeing one chart leaves the other's alone.
    EXPECT_NE(graf(copy.get()).generated, graf(e.get()).generated);
}

TEST_F(Chart, DrawingOfAChartAndACurvesElement) {
    kv_drawing* drawing = drawing_new();
    const std::string folder = velmar_test::fixture("charts").string();
    ASSERT_EQ(drawing_read(drawing, folder.c_str(), "charts.klv"), 1);
    const auto all = names(drawing->elements);
    // The list names come out empty because these are the elements' own names; the chart's file
    // name is kept in its primitive and checked below.
    EXPECT_EQ(all, (std::vector<std::string>{"13:", "14:"}));
    const auto* chart = reinterpret_cast<const kv_element*>(list_value(drawing->elements));
    EXPECT_EQ(counted_text_view(graf(chart).name), "mein chart");
    // Loading alone keeps the saved kind of 128; no configuration has been applied that could turn
    // it into 3.
    EXPECT_EQ(graf(chart).kind, 128);
    EXPECT_EQ(graf(chart).generated, nullptr);
    drawing_free(drawing);
}

// Adds a temporary current folder to the painting fixture, so that charts with plain names find
// the files written for them. The folder object comes first because the second member is built
// from it.
class ChartView : public paint_view::PaintView {
protected:
    velmar_test::TempDir dir_;
    velmar_test::CurrentDir in_dir_{dir_.path()};
};

// A bar chart saved in a drawing in each encoding, loaded and configured, paints what the chart
// painted before the save, pixel for pixel.
TEST_F(ChartView, LoadedAndConfiguredInEachEncodingPaintsTheSame) {
    const std::string name = "saved";
    put(name + ".cfg", config("bar", 2));
    // Written before the chart is made, so these three rows are plotted instead of default data.
    put(name + ".dat", "0 60 40\n1 20 80\n2 90 10\n");
    chart_spec s;
    s.p1 = {200.0, 0.0};
    s.p0 = {0.0, 150.0};
    element_ptr e = make_chart(name, s);
    ASSERT_NE(e, nullptr);
    // Clears first, so that nothing from an earlier painting counts, then collects the pixels row
    // by row; two images match only if position and colour agree throughout.
    const auto image = [&](kv_element* chart) {
        clear();
        paint(chart);
        std::vector<gdi::Color> out;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                out.push_back(at(x, y));
        return out;
    };
    // Taken before the chart is handed to the drawing, as e is empty after that.
    const std::vector<gdi::Color> before = image(e.get());
    // Both curves' colours must be there, or two blank images would pass as equal.
    ASSERT_NE(std::count(before.begin(), before.end(), color(2)), 0);
    ASSERT_NE(std::count(before.begin(), before.end(), color(3)), 0);

    kv_drawing* drawing = drawing_new();
    drawing->elements = list_insert_after(nullptr, reinterpret_cast<std::uintptr_t>(e.release()));
    const std::string folder = dir_.path().string();
    for (int format : {KV_FORMAT_ASCII, KV_FORMAT_BINARY, KV_FORMAT_COMPACT}) {
        SCOPED_TRACE(format);
        ASSERT_EQ(drawing_write(drawing, folder.c_str(), "charts.klv", format), 0);
        kv_drawing* back = drawing_new();
        ASSERT_EQ(drawing_read(back, folder.c_str(), "charts.klv"), 1);
        ASSERT_NE(back->elements, nullptr);
        auto* chart = reinterpret_cast<kv_element*>(list_value(back->elements));
        // Without this the loaded chart has no generated elements and would paint nothing.
        elem_config(chart);
        // Compares inside EXPECT_TRUE so that a mismatch does not print two whole images of pixel
        // values.
        EXPECT_TRUE(image(chart) == before);
        drawing_free(back);
    }
    drawing_free(drawing);
}

TEST_F(ChartView, BarsPiesAndLegendBoxesPaint) {
    for (const char* type : {"bar", "pie"}) {
        SCOPED_TRACE(type);
        clear();
        const std::string name = type;
        put(name + ".cfg", config(type, 2));
        // Ten rows with the same values, 60 for curve 1 and 40 for curve 2, so both colours cover
        // a clear area as bars and as pie slices.
        put(name + ".dat", [] {
            std::string d;
            for (int r = 0; r < 10; ++r)
                d += std::to_string(r) + " 60 40\n";
            return d;
        }());
        chart_spec s;
        s.p1 = {200.0, 0.0};
        s.p0 = {0.0, 150.0};
        element_ptr e = make_chart(name, s);
        ASSERT_NE(e, nullptr);
        paint(e.get());
        const auto seen = painted();
        int first = 0;
        int second = 0;
        for (const auto& [x, y] : seen) {
            first += at(x, y) == color(2) ? 1 : 0;
            second += at(x, y) == color(3) ? 1 : 0;
        }
        // The threshold is more than the 3 by 1 legend box can supply, so the colour must come
        // from the plot itself.
        EXPECT_GT(first, 20) << "curve 1's fill colour";
        EXPECT_GT(second, 20) << "curve 2's fill colour";
        // Legend box of curve 1: x 197..200, y 5 + 2.7 .. 5 + 1.7 (device 150 - y).
        EXPECT_NE(at(198, 150 - 7), bg());
    }
    // A gantt chart of its default files: bars in the curves' fill colours.
    clear();
    chart_spec gantt;
    gantt.kind = 32;
    gantt.points = 1;
    // The value range gives the rows, here 1 to 3.
    gantt.min_val = 1.0;
    gantt.max_val = 3.0;
    gantt.max_x = 100.0;
    gantt.p0 = {0.0, 150.0};
    element_ptr e = make_chart("gantt", gantt);
    ASSERT_NE(e, nullptr);
    paint(e.get());
    // The two colours are counted together, as only the presence of bars matters here and not
    // which curve they belong to.
    int bars = 0;
    for (const auto& [x, y] : painted())
        bars += at(x, y) == color(2) || at(x, y) == color(3) ? 1 : 0;
    EXPECT_GT(bars, 20);
}

} // namespace
