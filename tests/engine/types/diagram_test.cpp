// KV_DIAGRAM: creation through elem_new and its refusals, the record rows, the gantt and trend
// readers and plane rebuilds (from files and from values), the data workers, the trend append
// with its scrolling, and copies.
#include "diagram_support.h"
#include "hex_fixture.h"
#include "temp_dir.h"

#include "engine/core/engine_globals.h"
#include "engine/core/error_report.h"
#include "engine/types/diagram.h"
#include "engine/types/superline.h"
#include "platform/base/text_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

namespace {

using namespace diagram_test;

struct element_deleter {
    void operator()(kv_element* e) const { elem_free(e); }
};
using element_ptr = std::unique_ptr<kv_element, element_deleter>;

constexpr kv_rect BOX{0, 0, 100, 50};

class Diagram : public ::testing::Test {
protected:
    void SetUp() override {
        engine_globals_reset();
        ASSERT_EQ(engine_globals_init(), 0);
    }
    void TearDown() override { engine_globals_reset(); }

    std::string file(const std::string& name, const std::string& text) {
        const auto path = dir_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // The pending internal error (code, where), cleared; (-1, -1) for none.
    static std::pair<int, int> error() {
        int code = 0;
        int where = 0;
        std::string text;
        if (error_get(code, where, &text, nullptr) != 0)
            return {-1, -1};
        return {code, where};
    }

    velmar_test::TempDir dir_;
};

// Every plane read again from its data file, as an update does.
void reload(kv_element* diagram) {
    diagram_planes_from_files(*static_cast<kv_diagram_prim*>(elem_get_prim(diagram)),
                              *static_cast<const kv_diagram_attr*>(elem_get_attr(diagram)),
                              nullptr);
}

// The bars of a gantt plane: (left, bottom, right, top) of each rectangle, the label or "".
struct bar_seen {
    kv_rect box;
    std::string label;
    int fill;
};
std::vector<bar_seen> bars_of(kv_element* diagram, int plane) {
    std::vector<bar_seen> out;
    for (kv_element* container : contents_of(plane_of(diagram, plane))) {
        const std::vector<kv_element*> parts = contents_of(container);
        bar_seen b{};
        elem_bounds(parts.at(0), nullptr, &b.box);
        kv_attribs at{};
        elem_attr_get(parts[0], &at);
        b.fill = at.bytes[KV_FILL_COLOR];
        if (parts.size() > 1) {
            char text[300] = {};
            std::uint16_t length = 0;
            double values[6];
            elem_get(parts[1], nullptr, nullptr, nullptr, nullptr, &length, values, text);
            b.label.assign(text, length);
        }
        out.push_back(b);
    }
    return out;
}

TEST_F(Diagram, CreationTakesTheParameterBlockAndRefusesWhatMakesNoDiagram) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        parameters p;
        bool made;
    } cases[] = {
        {"gantt", gantt_block(BOX, 2, 0, 100, 1, 5), true},
        {"trend", trend_block(BOX, 3, 10), true},
        {"one row", gantt_block(BOX, 1, 0, 100, 3, 3), true},
        {"last row below first", gantt_block(BOX, 1, 0, 100, 5, 4), false},
        {"end at start", gantt_block(BOX, 1, 7, 7, 1, 2), false},
        {"box too narrow", gantt_block({0, 0, 0.00005, 10}, 1, 0, 10, 1, 2), false},
        {"capacity -1", trend_block(BOX, 1, -1), false},
        {"capacity beyond 16 bits", trend_block(BOX, 1, 40000), false},
        {"kind 3",
         [] {
             parameters p = trend_block(BOX, 1, 5);
             p[6] = 3;
             return p;
         }(),
         false},
        {"not finite",
         [&] {
             parameters p = trend_block(BOX, 1, 5);
             p[9] = nan;
             return p;
         }(),
         false},
        {"256 planes", trend_block(BOX, 256, 5), false},
    };
    for (const auto& c : cases) {
        element_ptr e(diagram_new(c.p, "data.gan"));
        EXPECT_EQ(e != nullptr, c.made) << c.what;
    }
}

TEST_F(Diagram, RecordRowsReportPlanesNameAndParameters) {
    element_ptr e(diagram_new(trend_block(BOX, 3, 10, 1, 0.5, 3, KV_DIAGRAM_LINES), "t.dat"));
    ASSERT_NE(e, nullptr);
    // Planes "p0" first, each a frame; the grid of lines is the diagram's own.
    std::vector<kv_element*> planes = contents_of(e.get());
    ASSERT_EQ(planes.size(), 3U);
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(planes[j], plane_of(e.get(), j));
        EXPECT_EQ(elem_get_type(planes[j]), KV_PICTURE);
    }
    std::uint16_t count = 0;
    std::uint16_t length = 0;
    double v[14] = {};
    char name[16] = {};
    elem_get(e.get(), nullptr, nullptr, nullptr, &count, &length, v, name);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(std::string(name, length), "t.dat");
    const parameters expected = trend_block(BOX, 3, 10, 1, 0.5, 3, KV_DIAGRAM_LINES);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(v[i], expected[i]) << i;

    // A refused change answers 203 and changes nothing; an empty name is cleared with 203.
    const parameters gantt_bad = gantt_block(BOX, 1, 10, 5, 1, 2);
    EXPECT_EQ(elem_change(e.get(), 0, 0, 0, 5, gantt_bad.data(), "x.dat"), 0);
    elem_get(e.get(), nullptr, nullptr, nullptr, &count, &length, v, name);
    EXPECT_EQ(std::string(name, length), "t.dat");
    EXPECT_EQ(v[6], 2.0);
    const parameters moved = trend_block({10, 10, 60, 40}, 1, 20);
    EXPECT_EQ(elem_change(e.get(), 0, 0, 0, 0, moved.data(), nullptr), 0);
    elem_get(e.get(), nullptr, nullptr, nullptr, &count, &length, v, name);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(v[5], 3.0); // planes stay
    EXPECT_EQ(v[11], 20.0);
    kv_rect bounds{};
    elem_bounds(e.get(), nullptr, &bounds);
    EXPECT_EQ(bounds.xmin, 10.0);
    EXPECT_EQ(bounds.ymax, 40.0);
}

TEST_F(Diagram, PlaneFilesAreNamedByTheirLastCharacter) {
    EXPECT_EQ(diagram_plane_file("chart.dat", 0), "chart.dat");
    EXPECT_EQ(diagram_plane_file("chart.dat", 1), "chart.da2");
    EXPECT_EQ(diagram_plane_file("chart.dat", 2), "chart.da3");
}

TEST_F(Diagram, GanttRowsFromTheFile) {
    // Rows 1..4 over times 0..100 in a box 100 x 40: rows of 10, one plane: bars 8 high.
    const kv_rect box{0, 0, 100, 40};
    const std::string name = file("g.dat", "1 10 30 1 \"in\"\n"
                                           "0 10 30 1 \"above\"\n"
                                           "5 10 30 1 \"below\"\n"
                                           "-2 -20 20 2 \"clipped\"\n"
                                           "3 40 60 0 \"\"\n"
                                           "4 80 90 9 \"x\"\n");
    kv_attribs a = entry_record(2);
    element_ptr e(diagram_new(gantt_block(box, 1, 0, 100, 1, 4), name, a));
    ASSERT_NE(e, nullptr);
    reload(e.get());
    const std::vector<bar_seen> bars = bars_of(e.get(), 0);
    // Rows joined last row first: 4, 3, 2, 1.
    ASSERT_EQ(bars.size(), 4U);
    // Entries' fill colour 3; a colour index of 0 or beyond the entries takes fill colour 0.
    const struct {
        double left, right, centre;
        const char* label;
        int fill;
    } expected[] = {
        {80, 90, 40 - (3.1 * 10 + 4), "x", 0},      // colour index beyond the entries
        {40, 60, 40 - (2.1 * 10 + 4), "", 0},       // colour index 0, no label
        {0, 20, 40 - (1.1 * 10 + 4), "clipped", 3}, // row |-2|, clipped at the left edge
        {10, 30, 40 - (0.1 * 10 + 4), "in", 3},
    };
    for (std::size_t i = 0; i < bars.size(); ++i) {
        EXPECT_NEAR(bars[i].box.xmin, expected[i].left, 1e-9) << i;
        EXPECT_NEAR(bars[i].box.xmax, expected[i].right, 1e-9) << i;
        EXPECT_NEAR((bars[i].box.ymin + bars[i].box.ymax) / 2, expected[i].centre, 1e-9) << i;
        EXPECT_NEAR(bars[i].box.ymax - bars[i].box.ymin, 8.0, 1e-9) << i;
        EXPECT_EQ(bars[i].label, expected[i].label) << i;
        EXPECT_EQ(bars[i].fill, expected[i].fill) << i;
    }
    EXPECT_EQ(error(), std::make_pair(-1, -1));
}

TEST_F(Diagram, GanttPlanesStackInsideEightyPercentOfTheRow) {
    const kv_rect box{0, 0, 100, 10}; // one row of height 10
    for (int planes : {1, 2, 3}) {
        element_ptr e(diagram_new(gantt_block(box, planes, 0, 100, 1, 1)));
        ASSERT_NE(e, nullptr);
        double top = -1;
        double bottom = 1e9;
        double previous_bottom = 1e9;
        for (int j = 0; j < planes; ++j) {
            const double values[4] = {1, 0, 50, 1};
            const char* labels[1] = {""};
            ASSERT_EQ(elem_diagram_update_data(e.get(), nullptr, j, 1, values, labels), 0);
            const std::vector<bar_seen> bars = bars_of(e.get(), j);
            ASSERT_EQ(bars.size(), 1U);
            EXPECT_LT(bars[0].box.ymax, previous_bottom + 1e-9) << planes;
            previous_bottom = bars[0].box.ymin;
            top = std::max(top, bars[0].box.ymax);
            bottom = std::min(bottom, bars[0].box.ymin);
        }
        EXPECT_NEAR(top, 10 - 1.0, 1e-9) << planes;
        EXPECT_NEAR(top - bottom, 8.0, 1e-9) << planes;
    }
}

TEST_F(Diagram, GanttBarsOfARowStandByLeftEdgeInFileOrderForTies) {
    element_ptr e(diagram_new(gantt_block({0, 0, 100, 20}, 1, 0, 100, 1, 2)));
    ASSERT_NE(e, nullptr);
    const double values[] = {1, 50, 60, 1, 2, 5, 9, 1, 1, 10, 20, 1, 1, 50, 55, 1};
    const char* labels[] = {"c", "r2", "a", "d"};
    ASSERT_EQ(elem_diagram_update_data(e.get(), nullptr, 0, 4, values, labels), 0);
    std::vector<double> lefts;
    std::vector<double> rights;
    for (const bar_seen& b : bars_of(e.get(), 0)) {
        lefts.push_back(b.box.xmin);
        rights.push_back(b.box.xmax);
    }
    EXPECT_EQ(lefts, (std::vector<double>{5, 10, 50, 50}));
    EXPECT_EQ(rights, (std::vector<double>{9, 20, 60, 55}));
}

TEST_F(Diagram, GanttDataErrorsAreReportedAndSkipped) {
    const std::string long_line(300, '7');
    const std::string name = file("e.dat", "1 0 10 1\n" + long_line + "\n2 0 10 1 \"b\"\n");
    element_ptr e(diagram_new(gantt_block({0, 0, 100, 20}, 1, 0, 100, 1, 2), name));
    ASSERT_NE(e, nullptr);
    reload(e.get());
    EXPECT_EQ(bars_of(e.get(), 0).size(), 1U);
    EXPECT_EQ(error(), std::make_pair(int{KV_ERR_DATA_FILE}, KV_DIAGRAM_WHERE));

    // Three planes read the file, ".da2" and ".da3"; a missing one is error 5.
    file("m.dat", "1 0 10 1 \"a\"\n");
    file("m.da2", "1 0 10 1 \"b\"\n2 0 10 1 \"c\"\n");
    element_ptr three(
        diagram_new(gantt_block({0, 0, 100, 20}, 3, 0, 100, 1, 2), (dir_ / "m.dat").string()));
    reload(three.get());
    EXPECT_EQ(bars_of(three.get(), 0).size(), 1U);
    EXPECT_EQ(bars_of(three.get(), 1).size(), 2U);
    EXPECT_EQ(bars_of(three.get(), 2).size(), 0U);
    EXPECT_EQ(error(), std::make_pair(int{KV_ERR_OPEN_FILE}, KV_DIAGRAM_WHERE));
}

TEST_F(Diagram, TrendFilesLoadUpToCapacity) {
    // Box 100 x 50 with itself as data window.
    const std::string name = file("t.dat", "0 10 1\n10 20\n20\n30 40\n40 5\n");
    element_ptr e(diagram_new(trend_block(BOX, 1, 4, 0, 0.25, 3), name));
    ASSERT_NE(e, nullptr);
    reload(e.get());
    // The one-number line keeps its place with y 0; the fifth line is beyond the capacity.
    EXPECT_EQ(trend_values(e.get(), 0),
              (std::vector<double>{0, 10, 1, 10, 20, 0, 20, 0, 0, 30, 40, 0}));
    EXPECT_EQ(error(), std::make_pair(int{KV_ERR_DATA_FILE}, KV_DIAGRAM_WHERE));
}

TEST_F(Diagram, TrendValuesBeyondCapacityChangeNothing) {
    element_ptr e(diagram_new(trend_block(BOX, 2, 2)));
    ASSERT_NE(e, nullptr);
    const double two[] = {1, 2, 0, 3, 4, 0};
    ASSERT_EQ(elem_diagram_update_data(e.get(), nullptr, 1, 2, two, nullptr), 0);
    const double three[] = {5, 5, 0, 6, 6, 0, 7, 7, 0};
    EXPECT_EQ(elem_diagram_update_data(e.get(), nullptr, 1, 3, three, nullptr), 0);
    EXPECT_EQ(error(), std::make_pair(int{KV_ERR_MEMORY}, KV_DIAGRAM_WHERE));
    EXPECT_EQ(trend_values(e.get(), 1), (std::vector<double>{1, 2, 0, 3, 4, 0}));
    EXPECT_TRUE(trend_values(e.get(), 0).empty());
    // A gantt diagram has no trend values.
    element_ptr g(diagram_new(gantt_block(BOX, 1, 0, 10, 1, 2)));
    EXPECT_TRUE(trend_values(g.get(), 0).empty());
}

TEST_F(Diagram, AppendsFillTheWindowThenScroll) {
    // Capacity 5 over a box 100 wide: x steps of 25 from the left edge.
    element_ptr e(diagram_new(trend_block(BOX, 2, 5, 0)));
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(elem_diagram_update_data(e.get(), nullptr, 0, 0, nullptr, nullptr), 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(elem_draw_append(e.get(), nullptr, {double(10 * i), 0}, 0, 0), 0) << i;
    EXPECT_EQ(elem_draw_append(e.get(), nullptr, {99, 0}, 0, 0), 2);
    EXPECT_EQ(trend_values(e.get(), 0),
              (std::vector<double>{0, 0, 0, 25, 10, 0, 50, 20, 0, 75, 30, 0, 100, 40, 0}));
    // A gantt diagram, a plane outside the planes, a plane without a curve and a value that is
    // not finite take nothing.
    element_ptr g(diagram_new(gantt_block(BOX, 1, 0, 10, 1, 2)));
    EXPECT_EQ(elem_draw_append(g.get(), nullptr, {1, 0}, 0, 0), 0);
    EXPECT_EQ(elem_draw_append(e.get(), nullptr, {1, 0}, 2, 0), 0);
    EXPECT_EQ(elem_draw_append(e.get(), nullptr, {1, 0}, 1, 0), 0);
    EXPECT_EQ(elem_draw_append(e.get(), nullptr, {std::nan(""), 0}, 0, 0), 0);
    EXPECT_EQ(trend_values(e.get(), 0).size(), 15U);

    // Scroll direction 1: the point past the right edge moves the window by the larger of
    // fraction x width (25) and the overflow, drops the points left of it and is appended.
    element_ptr s(diagram_new(trend_block(BOX, 1, 5, 1, 0.25)));
    ASSERT_EQ(elem_diagram_update_data(s.get(), nullptr, 0, 0, nullptr, nullptr), 0);
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(elem_draw_append(s.get(), nullptr, {double(i), 0}, 0, 0), 0);
    EXPECT_EQ(elem_draw_append(s.get(), nullptr, {5, 0}, 0, 0), 3);
    EXPECT_EQ(trend_values(s.get(), 0),
              (std::vector<double>{25, 1, 0, 50, 2, 0, 75, 3, 0, 100, 4, 0, 125, 5, 0}));
    kv_element* curve = contents_of(plane_of(s.get(), 0)).at(0);
    std::int32_t count = 0;
    std::int32_t capacity = 0;
    kv_point last{};
    ASSERT_TRUE(superline_trend_state(curve, count, capacity, last));
    EXPECT_NEAR(last.x, 100.0, 1e-9); // the window moved with the data: world x stays in the box
    // A larger overflow scrolls by the overflow (75 here, the window then 100..200).
    const double far[] = {25, 0, 0, 175, 1, 0};
    ASSERT_EQ(elem_diagram_update_data(s.get(), nullptr, 0, 2, far, nullptr), 0);
    EXPECT_EQ(elem_draw_append(s.get(), nullptr, {7, 0}, 0, 0), 3);
    EXPECT_EQ(trend_values(s.get(), 0), (std::vector<double>{175, 1, 0, 200, 7, 0}));
}

TEST_F(Diagram, ACopyIsFreedIndependently) {
    const std::string name = file("c.dat", "1 0 50 1 \"a\"\n");
    kv_element* original = diagram_new(gantt_block(BOX, 2, 0, 100, 1, 2, KV_DIAGRAM_DOTS), name);
    ASSERT_NE(original, nullptr);
    reload(original);
    kv_element* copy = elem_copy(original, 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(plane_of(copy, 0), plane_of(original, 0));
    EXPECT_EQ(bars_of(copy, 0).size(), 1U);
    elem_free(original);
    reload(copy);
    EXPECT_EQ(bars_of(copy, 0).size(), 1U);
    elem_free(copy);
}

// ---- Data files from outside ---------------------------------------------------------------

// The file's bytes through a reader: the gantt bars or the trend points (capacity 100) and
// whether a data error came.
struct read_result {
    std::size_t count = 0;
    bool error = false;
};
read_result read_as(const std::string& bytes, bool gantt, velmar_test::TempDir& dir) {
    const auto path = dir / "data";
    std::ofstream(path, std::ios::binary) << bytes;
    auto in = platform::TextFile::open(path, platform::TextMode::read);
    read_result r;
    if (gantt) {
        std::vector<kv_gantt_bar> bars;
        r.error = diagram_gantt_read(*in, bars);
        r.count = bars.size();
    } else {
        std::vector<kv_trend_point> points;
        r.error = diagram_trend_read(*in, 100, points);
        r.count = points.size();
    }
    return r;
}

TEST_F(Diagram, DataFixturesRead) {
    std::vector<kv_gantt_bar> bars;
    auto gantt = platform::TextFile::open(velmar_test::fixture("charts/gantt3.da2"),
                                          platform::TextMode::read);
    ASSERT_TRUE(gantt);
    EXPECT_FALSE(diagram_gantt_read(*gantt, bars));
    ASSERT_EQ(bars.size(), 3U);
    EXPECT_EQ(bars[1].row, 2);
    EXPECT_EQ(bars[1].start, 25.0);
    EXPECT_EQ(bars[1].end, 75.0);
    EXPECT_EQ(bars[1].color, 2);
    EXPECT_EQ(bars[1].label, "b2 2");

    std::vector<kv_trend_point> points;
    auto trend = platform::TextFile::open(velmar_test::fixture("charts/trend.dat"),
                                          platform::TextMode::read);
    ASSERT_TRUE(trend);
    // The comment line and the one-number line are data errors that keep their places.
    EXPECT_TRUE(diagram_trend_read(*trend, 100, points));
    ASSERT_EQ(points.size(), 7U);
    EXPECT_EQ(points[2].y, 13.25);
    EXPECT_EQ(points[2].marker, 3.0);
    EXPECT_EQ(points[3].x, 0.0);
    EXPECT_EQ(points[5].x, 4.0);
    EXPECT_EQ(points[5].y, 0.0);
}

TEST_F(Diagram, HostileDataFilesGiveWhatWasReadOrADataError) {
    const std::string gantt = velmar_test::file_bytes(velmar_test::fixture("charts/gantt3.dat"));
    const std::string trend = velmar_test::file_bytes(velmar_test::fixture("charts/trend.da2"));
    // Every truncation: never more than the whole file gives.
    for (std::size_t n = 0; n <= gantt.size(); ++n)
        EXPECT_LE(read_as(gantt.substr(0, n), true, dir_).count, 3U) << n;
    for (std::size_t n = 0; n <= trend.size(); ++n)
        EXPECT_LE(read_as(trend.substr(0, n), false, dir_).count, 4U) << n;
    const struct {
        const char* what;
        std::string bytes;
        bool gantt;
        std::size_t count;
        bool error;
    } cases[] = {
        {"cut mid-token", "1 0 50 1 \"b1\"\n2 25 7", true, 1, true},
        {"unterminated quote", "1 0 50 1 \"b1\n2 0 5 1 \"c\"\n", true, 2, false},
        {"byte 0xFF", "1 0 50 1 \"\xFF\"\n\xFF\xFF\n", true, 1, true},
        {"a row of 2^31", "2147483648 0 50 1 \"r\"\n-2147483649 0 5 1 \"s\"\n", true, 2, false},
        {"a 100 KB line", std::string(100'000, '5') + "\n1 0 50 1 \"b\"\n", true, 1, true},
        {"trend cut mid-token", "0 1\n1 2.", false, 2, false},
        {"trend 0xFF", "\xFF\xFF 1\n", false, 1, false},
        {"trend 100 KB line", std::string(100'000, '1') + "\n1 2\n", false, 1, true},
    };
    for (const auto& c : cases) {
        const read_result r = read_as(c.bytes, c.gantt, dir_);
        EXPECT_EQ(r.count, c.count) << c.what;
        EXPECT_EQ(r.error, c.error) << c.what;
    }
    // A row of 2^31 saturates: outside every diagram's rows.
    std::vector<kv_gantt_bar> bars;
    read_as("2147483648 0 50 1 \"r\"\n", true, dir_);
    auto in = platform::TextFile::open(dir_ / "data", platform::TextMode::read);
    diagram_gantt_read(*in, bars);
    ASSERT_EQ(bars.size(), 1U);
    EXPECT_EQ(bars[0].row, std::numeric_limits<std::int32_t>::max());
}

} // namespace
