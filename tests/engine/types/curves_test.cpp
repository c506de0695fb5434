// The curves element: its data file read into the display part (rows, labels, value texts, pie
// grid, hostile layouts), the world-data mappings, updates on a view (missing and edited files),
// the colours by highlight type, items without an entry, and painted pixels.
#include "chart_support.h"
#include "paint_view.h"

#include "engine/core/error_report.h"
#include "platform/base/text_file.h"

#include <cmath>
#include <fstream>

namespace {

using namespace chart_test;
using paint_view::PaintView;

// Binary mode keeps each "\n" a single byte on every platform. An existing file is replaced, and
// the temporary stream is closed at the end of the statement, so the data is on file before
// anything opens it.
void put(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Lays the element out with the identity as view mapping (device = world, rounded) and reads
// the data from the text.
class CurvesRead : public ::testing::Test {
protected:
    // The reset comes before the init so that a test starts from fresh engine state even if
    // something ran before it.
    void SetUp() override {
        engine_globals_reset();
        ASSERT_EQ(engine_globals_init(), 0);
    }
    void TearDown() override { engine_globals_reset(); }

    // The spec is taken by value, so setting its file name leaves the caller's copy untouched and
    // one spec can serve several reads. A null element is recorded as a failure here and handed
    // back, which is why callers assert on the result before using it.
    element_ptr read(curves_spec s, const std::string& text, int entries = -1) {
        s.file = (dir_ / "data.dat").string();
        put(s.file, text);
        element_ptr e = make_curves(s, entries);
        EXPECT_NE(e, nullptr);
        if (e == nullptr)
            return e;
        auto& d = *static_cast<kv_curves_disp*>(e->disp);
        const auto& p = *static_cast<const kv_curves_prim*>(e->prim);
        const auto& a = *static_cast<const kv_curves_attr*>(e->attr);
        kv_matrix identity{};
        geo_matrix_identity(identity);
        // Layout has to run before the reading: the points stored by the reader are already in
        // device units, with no later step to map them.
        curves_layout(d, p, a, identity);
        auto file = platform::TextFile::open(s.file, platform::TextMode::read);
        curves_data_read(*file, d, p, a);
        return e;
    }
    // Item 0 holds the x labels; the curves start at item 1, which is why points() defaults to k =
    // 1.
    static const kv_curves_ditem& item(const element_ptr& e, int k) {
        return display(e.get()).item[k];
    }
    // Only the first it.values points are taken, so the size of the result also checks how many
    // rows were kept.
    static std::vector<std::pair<int, int>> points(const element_ptr& e, int k = 1) {
        std::vector<std::pair<int, int>> out;
        const kv_curves_ditem& it = item(e, k);
        for (int i = 0; i < it.values; ++i)
            out.push_back({it.points.items[i].x, it.points.items[i].y});
        return out;
    }
    static std::vector<std::string> texts(const element_ptr& e, int k) {
        std::vector<std::string> out;
        const kv_curves_ditem& it = item(e, k);
        for (int i = 0; i < it.texts_used; ++i)
            out.emplace_back(it.texts.items[i]);
        return out;
    }
    velmar_test::TempDir dir_;
};

using pts = std::vector<std::pair<int, int>>;

TEST_F(CurvesRead, Rows) {
    // Box 0..100 square, window x 0..10 and values 0..100: world (10 x, v).
    struct row_case {
        const char* what;
        curves_spec spec;
        std::string text;
        pts expected;
    };
    curves_spec base;
    curves_spec skipped = base;
    // Rows 0 and 1 are read past, but x still counts from the start of the file: row 2 lands at x
    // = 20, not at 0.
    skipped.first_row = 2;
    skipped.rows = 8;
    curves_spec stepped = base;
    // The six rows are counted before stepping: rows 0, 2 and 4 are kept, giving x = 0, 20, 40
    // with the values 1, 3, 5. That case's text has no line ends, so rows are made up by counting
    // tokens, not lines.
    stepped.rows = 6;
    stepped.step = 2;
    curves_spec xy = base;
    xy.kind = 64;
    curves_spec labels = base;
    labels.x_texts = 10;
    // Labels are cut to five characters, "January" to "Janua", while a quoted "a b" counts as one
    // token and loses its quotes.
    labels.x_width = 5;
    const row_case cases[] = {
        {"fewer rows than asked", base, "0 5\n1 6\n2 7\n", {{0, 5}, {10, 6}, {20, 7}}},
        {"more rows than asked",
         base,
         [] {
             std::string t;
             // Twelve rows are written and ten expected, so the last two must be left unread.
             for (int r = 0; r < 12; ++r)
                 t += std::to_string(r) + " " + std::to_string(r) + "\n";
             return t;
         }(),
         {{0, 0}, {10, 1}, {20, 2}, {30, 3}, {40, 4}, {50, 5}, {60, 6}, {70, 7}, {80, 8}, {90, 9}}},
        {"first rows skipped", skipped, "0 5\n1 6\n2 7\n3 8\n", {{20, 7}, {30, 8}}},
        {"every second row", stepped, "0 1 1 2 2 3 3 4 4 5 5 6", {{0, 1}, {20, 3}, {40, 5}}},
        {"numeric x of an x-y curve", xy, "2.5 10 7 20", {{25, 10}, {70, 20}}},
        {"label x", labels, "January 5 \"a b\" 6", {{0, 5}, {10, 6}}},
        {"comments and line ends", base, "/* x */ 0\n/* value */ 9 1 /**/ 8", {{0, 9}, {10, 8}}},
        {"a token that does not convert", base, "0 abc 1 7", {{0, 0}, {10, 7}}},
        {"a row cut short", base, "0 5 1", {{0, 5}}},
    };
    for (const row_case& c : cases) {
        SCOPED_TRACE(c.what);
        element_ptr e = read(c.spec, c.text);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(points(e), c.expected);
    }
    element_ptr e = read(labels, "January 5 \"a b\" 6");
    EXPECT_EQ(texts(e, 0), (std::vector<std::string>{"Janua", "a b"}));
}

TEST_F(CurvesRead, ValueTexts) {
    curves_spec bars;
    bars.kind = 4;
    bars.texts = 10;
    bars.text_width = 4;
    // With values -100..100 over a box of height 100, value v sits at y = 50 + v / 2: 1 gives
    // 50.5, 50 gives 75 and -50 gives 25. The three expected text positions start from these.
    bars.min_val = -100.0;
    // h = 1; values in world units above the axis at y = 50 (box 0..100, values -100..100).
    element_ptr e = read(bars, "0 1 1 50 2 -50");
    ASSERT_NE(e, nullptr);
    const kv_curves_ditem& it = item(e, 1);
    ASSERT_EQ(it.texts_used, 3);
    EXPECT_EQ(texts(e, 1), (std::vector<std::string>{"1", "50", "-50"}));
    EXPECT_NEAR(it.text_at.items[0].y, 50.5 + 0.5, 1e-9) << "short bar: text above it";
    EXPECT_NEAR(it.text_at.items[1].y, 75.0 - 1.2, 1e-9) << "tall bar: inside near its top";
    EXPECT_NEAR(it.text_at.items[2].y, 50.0 + 0.2, 1e-9) << "negative bar: above its base";

    curves_spec histo;
    histo.kind = 16;
    histo.curves = 2;
    histo.texts = 10;
    histo.text_width = 4;
    element_ptr h = read(histo, "0 1 2");
    ASSERT_NE(h, nullptr);
    // The text of a segment too low for it is stored as an empty string, not left out, so the list
    // still has one element.
    EXPECT_EQ(texts(h, 1), (std::vector<std::string>{""})) << "a segment of 1 h";
    EXPECT_EQ(texts(h, 2), (std::vector<std::string>{"2"})) << "a segment of 2 h";
    // Top is the smaller coordinate here, since the identity mapping does not flip y: curve 1
    // covers 0..1 and curve 2, with value 2, covers 1..3.
    EXPECT_EQ(item(h, 2).bars.items[0].top, 1);
    EXPECT_EQ(item(h, 2).bars.items[0].bottom, 3) << "stacked on curve 1";

    curves_spec pie;
    pie.kind = 8;
    pie.x_span = 1;
    pie.rows = 1;
    pie.texts = 1;
    pie.text_width = 4;
    element_ptr p = read(pie, "0 50");
    ASSERT_NE(p, nullptr);
    const kv_curves_disp& d = display(p.get());
    ASSERT_EQ(item(p, 1).texts_used, 1);
    // Half a turn: the slice's middle points straight up, the text 1.06 r above the centre.
    EXPECT_NEAR(item(p, 1).text_at.items[0].y, 50.0 + 1.06 * d.radius, 1e-9);
}

TEST_F(CurvesRead, PieGrid) {
    curves_spec pie;
    pie.kind = 8;
    pie.x_span = 5;
    pie.rows = 5;
    // Five pies in a 120 by 120 box: two columns and two rows would give only four cells, so a
    // third row makes the cells 60 wide and 40 high. The smaller side, less 4, sets the diameter
    // of 36.
    pie.p0 = {0.0, 120.0};
    pie.p1 = {120.0, 0.0};
    element_ptr e = read(pie, "0 50 1 50 2 50 3 50 4 50");
    ASSERT_NE(e, nullptr);
    const kv_curves_disp& d = display(e.get());
    EXPECT_EQ(d.columns, 2);
    EXPECT_EQ(d.grid_rows, 3) << "a row added: the cells were square";
    EXPECT_DOUBLE_EQ(d.radius, (40.0 - 4.0) * 0.5);
    EXPECT_FALSE(d.pies_3d);
    ASSERT_EQ(item(e, 1).values, 5);
    // Pie 3 (column 1, row 1): centre (90, 60).
    const kv_curves_slice& s = item(e, 1).slices.items[3];
    EXPECT_EQ((s.left + s.right) / 2, 90);
    EXPECT_EQ((s.top + s.bottom) / 2, 60);
    EXPECT_EQ(s.right - s.left, 36);
}

TEST_F(CurvesRead, HostileLayoutsStayInsideTheirArrays) {
    // Under AddressSanitizer: every store bounded by its array.
    curves_spec rows_beyond;
    // Three limits compete: the file has 60 rows, the spec asks for 50 and the x span allows 3.
    // The span wins, so three values are expected.
    rows_beyond.x_span = 3;
    rows_beyond.rows = 50;
    rows_beyond.texts = 2;
    rows_beyond.text_width = 300;
    rows_beyond.x_texts = 1;
    rows_beyond.x_width = 2;
    curves_spec step0 = rows_beyond;
    step0.step = 0;
    curves_spec interval0 = rows_beyond;
    interval0.interval = 0;
    interval0.x_interval = 0;
    curves_spec span0 = rows_beyond;
    span0.x_span = 0;
    curves_spec count0 = rows_beyond;
    count0.texts = 0;
    std::string text;
    // Ninety sevens convert to about 7.8e89, far above the value window and the range of an int,
    // and the token is still shorter than the text width of 300.
    for (int r = 0; r < 60; ++r)
        text += std::to_string(r) + " " + std::string(90, '7') + "\n";
    struct hostile {
        const char* what;
        curves_spec spec;
        int values;
        int texts;
    };
    for (const hostile& c : {hostile{"rows beyond the x span", rows_beyond, 3, 2},
                             hostile{"step 0 counts as 1", step0, 3, 2},
                             hostile{"interval 0 places no texts", interval0, 3, 0},
                             hostile{"x span 0", span0, 0, 2}, hostile{"no texts", count0, 3, 0}}) {
        for (int kind : {2, 4, 8, 16}) {
            SCOPED_TRACE(std::string(c.what) + " kind " + std::to_string(kind));
            curves_spec s = c.spec;
            s.kind = kind;
            element_ptr e = read(s, text);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(item(e, 1).values, kind == 8 && c.spec.x_span == 0 ? 0 : c.values);
            // The exact number of value texts is checked for kinds 2 and 4 only; kinds 8 and 16
            // are held to the value count and the label limit.
            if (kind != 8 && kind != 16) {
                // An x span of 0 keeps no values, so there are no texts either, whatever the table
                // row says.
                EXPECT_EQ(item(e, 1).texts_used, c.spec.x_span == 0 ? 0 : c.texts);
            }
            // x_texts is 1, so at most one label may be stored however many rows are read.
            EXPECT_LE(item(e, 0).texts_used, 1);
        }
    }
}

TEST_F(CurvesRead, FewerEntriesThanItemsTakeTheDefaults) {
    curves_spec s;
    s.curves = 2;
    element_ptr e = read(s, "0 1 2", 1);
    ASSERT_NE(e, nullptr);
    const auto& a = *static_cast<const kv_curves_attr*>(e->attr);
    EXPECT_EQ(a.entries.count, 1);
    EXPECT_EQ(curves_entry(a, 2).line_type, 1);
    EXPECT_EQ(curves_entry(a, 2).text_size, 50);
    // A curve without an entry of its own is still read: the row "0 1 2" gives curve 2 its one
    // value.
    EXPECT_EQ(item(e, 2).values, 1);
}

TEST_F(CurvesRead, WorldAndDataMappingsAreInverse) {
    curves_spec s;
    s.p0 = {10.0, 300.0};
    s.p1 = {210.0, 100.0};
    s.min_x = 5.0;
    s.max_x = 25.0;
    // The mappings come from the box and the window alone; this file is never written.
    s.file = "x.dat";
    element_ptr e = make_curves(s);
    ASSERT_NE(e, nullptr);
    kv_matrix to_data{};
    kv_matrix to_world{};
    // Selector 5 gives world to data and 6 the way back. World (77, 123) becomes x = 5 + 67 / 10 =
    // 11.7 and value 23 / 2 = 11.5, and must return to where it started.
    elem_measure(e.get(), 5, &to_data, nullptr);
    elem_measure(e.get(), 6, &to_world, nullptr);
    const kv_point tl = geo_point_transformed({10.0, 300.0}, to_data);
    EXPECT_DOUBLE_EQ(tl.x, 5.0);
    EXPECT_DOUBLE_EQ(tl.y, 100.0);
    const kv_point back =
        geo_point_transformed(geo_point_transformed({77.0, 123.0}, to_data), to_world);
    EXPECT_NEAR(back.x, 77.0, 1e-9);
    EXPECT_NEAR(back.y, 123.0, 1e-9);
}

class CurvesView : public PaintView {
protected:
    // Only the name is set here. Each test decides when the file is written, since painting is
    // what reads it.
    element_ptr curves(curves_spec s) {
        s.file = (dir_ / "view.dat").string();
        return make_curves(s);
    }
    velmar_test::TempDir dir_;
};

TEST_F(CurvesView, MissingFileThenEditedFile) {
    curves_spec s;
    s.kind = 4;
    s.x_span = 4;
    s.rows = 4;
    s.max_x = 4.0;
    element_ptr e = curves(s);
    ASSERT_NE(e, nullptr);
    paint(e.get());
    // Starting at -1 shows that error_get filled both numbers in. A missing file is reported
    // through the error state, while the element stays usable with no values.
    int code = -1;
    int where = -1;
    std::string context;
    ASSERT_EQ(error_get(code, where, nullptr, &context), 0);
    EXPECT_EQ(code, 5);
    EXPECT_EQ(where, 14);
    EXPECT_EQ(display(e.get()).item[1].values, 0);
    EXPECT_TRUE(painted().empty());

    // Nothing in the element is touched between the paints, so the new values can only come from
    // reading the file again.
    put(dir_ / "view.dat", "0 50 1 100 2 10 3 0");
    clear();
    paint(e.get());
    EXPECT_EQ(display(e.get()).item[1].values, 4);
    // The bar of row 1 (x 25..42) runs from 0 to 100: fill colour 11 at its middle.
    EXPECT_EQ(at(30, height - 50), color(11));
    // Row 1 drops from 100 to 10: the pixel at height 50 falls out of the bar, while the one at
    // height 5 stays inside it. Without the clear, the old bar would still show.
    put(dir_ / "view.dat", "0 50 1 10 2 10 3 0");
    clear();
    paint(e.get());
    EXPECT_EQ(at(30, height - 50), bg()) << "the new values show";
    EXPECT_EQ(at(30, height - 5), color(11));
}

TEST_F(CurvesView, HighlightFourThenOne) {
    curves_spec s;
    s.kind = 4;
    element_ptr e = curves(s);
    ASSERT_NE(e, nullptr);
    auto& d = *static_cast<kv_curves_disp*>(e->disp);
    const auto& a = *static_cast<const kv_curves_attr*>(e->attr);
    // curves_style is called directly, so no data file is needed. Type 4 replaces the fill with
    // style 1 in the background colour.
    dev_highlight_type_select(view, 4);
    curves_style(d, a, view);
    EXPECT_EQ(d.item[1].fill_style, 1);
    EXPECT_EQ(d.item[1].fill_color, bg());
    // Going back to type 1 must restore the entry's own fill, so the style has to be derived from
    // the attributes each time, not from what the last call left in the display part.
    dev_highlight_type_select(view, 1);
    curves_style(d, a, view);
    EXPECT_EQ(d.item[1].fill_style, a.entries.items[1].fill_style);
    EXPECT_EQ(d.item[1].fill_color, color(11));
    // Type 2 changes the line colour and leaves the fill as it was.
    dev_highlight_type_select(view, 2);
    curves_style(d, a, view);
    EXPECT_EQ(d.item[1].line_color, color(paint_view::HILITE));
    EXPECT_EQ(d.item[1].fill_color, color(11));
}

TEST_F(CurvesView, PiesAndLinesPaint) {
    curves_spec pie;
    pie.kind = 8;
    pie.curves = 2;
    pie.x_span = 1;
    pie.rows = 1;
    element_ptr e = curves(pie);
    ASSERT_NE(e, nullptr);
    put(dir_ / "view.dat", "0 50 50");
    paint(e.get());
    // Centre (50, 50), radius 48: the upper half is curve 1's slice, the lower curve 2's.
    EXPECT_EQ(at(50, height - 70), color(11));
    // Both probes lie 20 units from the centre, well inside the radius, one above and one below
    // the line that divides the two halves.
    EXPECT_EQ(at(50, height - 30), color(12));
    EXPECT_EQ(at(150, height - 50), bg()) << "nothing outside the box";
}

} // namespace
