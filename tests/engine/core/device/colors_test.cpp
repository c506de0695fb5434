// The colour table of a view: "colors.txt", the built-ins, host tables and the getters.
#include "device_test.h"
#include "temp_dir.h"

#include <fstream>

namespace {

using namespace device_test;

// GoogleTest builds a new fixture for each test, so each one gets its own folder and view.
class Colors : public ViewTest {
protected:
    void write_colors(std::string_view text) {
        // Binary mode keeps the CR LF case as written. Opening replaces the previous case's file,
        // and the temporary stream closes at the end of the statement, so the text is complete
        // before it is loaded.
        std::ofstream(dir / "colors.txt", std::ios::binary)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    velmar_test::TempDir dir;
};

// An entry is five words: index, name, red, green, blue. All cases load into the same view, so
// each load must start again from the built-ins: entry 127, set by the second case, has to be
// black in the 40000 case.
TEST_F(Colors, ColourFileEntries) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::pair<int, gdi::Color>> expected; // index, colour
        int last_black;                                   // an entry no one set, or -1
    };
    const std::string long_name(5000, 'n');
    // An index outside 0 to 127 lands on 127. Components are cut to 8 bits, so 300 becomes 44, -1
    // becomes 255 and 256 becomes 0. Reading stops at the first incomplete or unreadable entry and
    // keeps the entries before it.
    const std::vector<Case> cases = {
        {"plain",
         "20 rot 255 0 0\n21 gruen 0 128 0\n",
         {{20, gdi::rgb(255, 0, 0)}, {21, gdi::rgb(0, 128, 0)}, {1, gdi::rgb(0, 0, 0)}},
         22},
        {"index 300 and -5 go to 127, the last wins",
         "300 a 1 2 3\n-5 b 4 5 6\n",
         {{127, gdi::rgb(4, 5, 6)}},
         22},
        {"components keep their low 8 bits", "30 c 300 -1 256\n", {{30, gdi::rgb(44, 255, 0)}}, 22},
        {"an entry of four fields ends reading",
         "30 a 1 2 3\n31 b 4 5\n",
         {{30, gdi::rgb(1, 2, 3)}, {31, 0}},
         -1},
        {"fields are words, not lines",
         "30 a 1 2\n3 31\nb 4 5 6",
         {{30, gdi::rgb(1, 2, 3)}, {31, gdi::rgb(4, 5, 6)}},
         -1},
        {"a bad number ends reading",
         "30 a 1 2 3\n31 b x 5 6\n",
         {{30, gdi::rgb(1, 2, 3)}, {31, 0}},
         -1},
        {"a number beyond 16 bits ends reading", "40000 a 1 2 3\n", {{127, 0}}, -1},
        {"a long name is skipped",
         "40 " + long_name + " 9 8 7\n41 x 1 1 1",
         {{40, gdi::rgb(9, 8, 7)}, {41, gdi::rgb(1, 1, 1)}},
         42},
        {"CR LF and tabs",
         "50\tx\t10 20 30\r\n51 y 40 50 60\r\n",
         {{50, gdi::rgb(10, 20, 30)}, {51, gdi::rgb(40, 50, 60)}},
         52},
        {"built-ins can be changed", "0 weiss 1 1 1\n", {{0, gdi::rgb(1, 1, 1)}}, -1},
    };
    // The view needs its window before dev_colors_load works. No colour file exists yet at this
    // point, so forming the view uses the built-ins.
    form(dir.path().string());
    for (const Case& c : cases) {
        write_colors(c.text);
        ASSERT_EQ(dev_colors_load(view, dir.path().string()), 1) << c.what;
        ASSERT_EQ(view->color_count, 128);
        for (const auto& [index, color] : c.expected)
            EXPECT_EQ(dev_color_get(view, index), color) << c.what << " entry " << index;
        if (c.last_black >= 0) {
            EXPECT_EQ(dev_color_get(view, c.last_black), 0u) << c.what;
        }
        // Untouched built-ins stay; the palette follows the table.
        EXPECT_EQ(dev_color_get(view, 9), gdi::rgb(210, 105, 30)) << c.what;
        // Entry 20 is red in the first case and black in the others, so this also shows that the
        // palette is refilled on each load.
        const gdi::PaletteEntry p = view->log_palette->entries[20];
        EXPECT_EQ(gdi::rgb(p.red, p.green, p.blue), dev_color_get(view, 20)) << c.what;
        EXPECT_EQ(p.flags, gdi::palette_no_collapse);
    }
}

TEST_F(Colors, NoColourFileLeavesTheBuiltIns) {
    form();
    ASSERT_EQ(view->color_count, 128);
    for (int i = 0; i < KV_BUILTIN_COLORS; ++i)
        EXPECT_EQ(dev_color_get(view, i), kv_builtin_colors[static_cast<std::size_t>(i)]);
    // Entry 15 is the last one with a built-in colour; from 16 on the table is black. An index out
    // of range and a null view answer black too, so a caller cannot tell them from a black entry.
    EXPECT_EQ(dev_color_get(view, 15), gdi::rgb(168, 168, 168));
    EXPECT_EQ(dev_color_get(view, 16), 0u);
    EXPECT_EQ(dev_color_get(view, 127), 0u);
    EXPECT_EQ(dev_color_get(view, 128), 0u);
    EXPECT_EQ(dev_color_get(view, -1), 0u);
    EXPECT_EQ(dev_color_get(nullptr, 1), 0u);
}

TEST_F(Colors, SettersAndGettersCheckTheirBounds) {
    // The setters answer 0 for success and otherwise a code: 6 for no view, 102 for no window, 10
    // for a bad table index and 30 for a bad background index. dev_colors_load works the other way
    // round, with 1 for success and 0 for failure.
    EXPECT_EQ(dev_color_set(nullptr, 1, "x", 1, 2, 3), 6);
    EXPECT_EQ(dev_color_set(view, 1, "x", 1, 2, 3), 102); // no window yet
    EXPECT_EQ(dev_colors_load(view, "."), 0);
    form();
    EXPECT_EQ(dev_color_set(view, 128, "x", 1, 2, 3), 10);
    EXPECT_EQ(dev_color_set(view, -1, "x", 1, 2, 3), 10);
    // Components are cut to 8 bits here as well: 257 becomes 1.
    EXPECT_EQ(dev_color_set(view, 127, "x", 257, 2, 3), 0);
    EXPECT_EQ(dev_color_get(view, 127), gdi::rgb(1, 2, 3));
    EXPECT_EQ(view->log_palette->entries[127].red, 0); // the palette is not changed

    int index = 128;
    EXPECT_EQ(dev_background_index_set(view, index), 30);
    index = -1;
    EXPECT_EQ(dev_background_index_set(view, index), 30);
    index = 2;
    EXPECT_EQ(dev_background_index_set(view, index), 0);
    // The setter takes an index, while the getter answers the colour the table holds there.
    EXPECT_EQ(dev_background_color_get(view), gdi::rgb(255, 0, 0));
    int hl = 4;
    EXPECT_EQ(dev_hl_color_set(view, hl), 0);
    EXPECT_EQ(dev_highlight_color_get(view), gdi::rgb(0, 0, 255));
    EXPECT_EQ(dev_background_color_get(nullptr), 0u);
    EXPECT_EQ(view_ctx_palette_get(view), view->log_palette);
}

TEST_F(Colors, HostTablesAndTheViewsOwnTable) {
    // Handed over to the view below, so this test never frees it.
    gdi::LogPalette* host_palette = gdi::logpalette_alloc(4);
    const gdi::Color host[4] = {gdi::rgb(1, 1, 1), gdi::rgb(2, 2, 2), gdi::rgb(3, 3, 3),
                                gdi::rgb(4, 4, 4)};
    gdi::Bitmap* bitmap = gdi::bitmap_create(8, 8);
    gdi::Dc* host_dc = gdi::dc_create_memory();
    gdi::select_object(host_dc, bitmap);
    ASSERT_EQ(dev_view_init(view, window, host_dc, host_palette, 4, host), 1);
    EXPECT_EQ(view->log_palette, host_palette);
    // With a host's context the view draws straight into that context and has no feedback context
    // of its own.
    EXPECT_EQ(view->feedback_dc, nullptr);
    EXPECT_EQ(view->target, host_dc);
    EXPECT_EQ(dev_color_get(view, 3), gdi::rgb(4, 4, 4));
    // A background or highlight index beyond a short host table answers black.
    int index = 9;
    // The setter accepts 9 although the table has just four entries, so its limit is not the
    // view's colour count. The getter has to check the index against the table again.
    ASSERT_EQ(dev_background_index_set(view, index), 0);
    EXPECT_EQ(dev_background_color_get(view), 0u);

    // The view's own table passed in again is copied before the old one goes.
    ASSERT_EQ(dev_color_table_set(view, view->log_palette, view->color_count, view->colors.get()),
              1);
    EXPECT_EQ(dev_color_get(view, 2), gdi::rgb(3, 3, 3));
    // A new palette replaces the host's, which the view frees (the sanitizer checks once).
    gdi::LogPalette* other = gdi::logpalette_alloc(2);
    // Only the first two of the four colours are taken, so index 2 is black afterwards.
    ASSERT_EQ(dev_color_table_set(view, other, 2, host), 1);
    EXPECT_EQ(view->log_palette, other);
    EXPECT_EQ(view->color_count, 2);
    EXPECT_EQ(dev_color_get(view, 2), 0u);
    // A null colour table or a negative count is refused, and the table in use stays as it was.
    EXPECT_EQ(dev_color_table_set(view, nullptr, 2, nullptr), 0);
    EXPECT_EQ(dev_color_table_set(view, nullptr, -1, host), 0);
    EXPECT_EQ(view->color_count, 2);

    // The view goes first because its target is the host's context. Context and bitmap stay the
    // host's property and are deleted here, the bitmap last because it is still selected in the
    // context.
    view_ctx_free(view);
    gdi::dc_delete(host_dc);
    gdi::object_delete(bitmap);
}

} // namespace
