// Tests of laying a vector font out as character cells.
#include "engine/view/drawing_font.h"

#include "element_points.h"
#include "view_test_support.h"

#include "engine/core/element_types.h"
#include "engine/core/engine_globals.h"
#include "engine/core/vfont.h"
#include "platform/base/text_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using namespace view_test;

// Runs on an empty drawing attached to the fixture's view. The base SetUp must come first, because
// it supplies the drawing replaced here; its ready-made elements would otherwise mix with the
// cells that the tests count and search.
class FontTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        drawing_free(f.drawing);
        f.drawing = drawing_new();
        ASSERT_EQ(drawing_attach_view(f.drawing, view), 1);
    }
};

TEST_F(FontTest, CellsLaidOutUpToCode255) {
    const std::string dir = velmar_test::fixture("view").string();
    ASSERT_EQ(drawing_font_load(f.drawing, dir.c_str(), "cells.txt"), 0);
    EXPECT_EQ(f.drawing->pick_set, nullptr);
    EXPECT_EQ(f.drawing->head.bounds.xmax, 2970);
    EXPECT_EQ(f.drawing->head.bounds.ymax, 2100);
    std::map<std::uint32_t, kv_element*> frames;
    std::vector<kv_element*> strokes;
    kv_element* after19 = nullptr;
    kv_element* previous = nullptr;
    for (kv_element* e : elements_of(f.drawing->elements)) {
        // Frames are told from strokes by not being pickable, and a frame's id is its character
        // code.
        if (elem_get_pickable(e) == KV_STATE_NOT_PICKABLE) {
            frames[elem_get_id(e)] = e;
        } else {
            strokes.push_back(e);
            EXPECT_EQ(elem_get_type(e), KV_POLYGON);
            // The previous element may be a frame or a stroke, so this is set only if a stroke
            // comes directly after an element with id 19 in the list.
            if (previous != nullptr && elem_get_id(previous) == 19 && after19 == nullptr)
                after19 = e;
        }
        previous = e;
    }
    // The map merges equal ids, so 256 entries with 255 as the largest unsigned key mean that each
    // code from 0 to 255 has a frame.
    ASSERT_EQ(frames.size(), 256u);
    EXPECT_EQ(frames.rbegin()->first, 255u);
    // Code 19 starts the second row at (50, 1800).
    const auto frame = points_of(frames[19]);
    ASSERT_EQ(frame.size(), 5u);
    EXPECT_EQ(frame[0].x, 20);
    EXPECT_EQ(frame[0].y, 1800);
    EXPECT_EQ(frame[4].x, 50);
    EXPECT_EQ(frame[4].y, 1770);
    EXPECT_EQ(elem_get_type(frames[19]), KV_POLYLINE);
    ASSERT_NE(after19, nullptr);
    EXPECT_GE(strokes.size(), 3u);
    bool found = false;
    for (kv_element* s : strokes) {
        const auto p = points_of(s);
        // Relative to the cell's origin (50, 1800) this stroke runs from (0, 10) to (20, 30).
        if (p.size() == 3 && p[0].x == 50 && p[0].y == 1810 && p[2].x == 70 && p[2].y == 1830)
            found = true;
    }
    EXPECT_TRUE(found);
}

TEST_F(FontTest, UnreadableFontIsReported) {
    velmar_test::TempDir dir;
    EXPECT_EQ(drawing_font_load(f.drawing, dir.path().string().c_str(), "none.txt"), 21);
    EXPECT_EQ(engine_globals().error.code, 7);
    EXPECT_EQ(f.drawing->elements, nullptr);
    // A null drawing is answered with 1, not 21, though this file cannot be read either.
    EXPECT_EQ(drawing_font_load(nullptr, "", "none.txt"), 1);
}

// Two missing glyphs do not count as the same, so a true answer also proves that both fonts hold
// the glyph.
bool same_glyph(const kv_vglyph* a, const kv_vglyph* b) {
    return a != nullptr && b != nullptr && a->stroke_points == b->stroke_points &&
           a->points == b->points;
}

TEST_F(FontTest, SavedCellsReadBack) {
    const std::string fixtures = velmar_test::fixture("view").string();
    ASSERT_EQ(drawing_font_load(f.drawing, fixtures.c_str(), "cells.txt"), 0);
    std::unique_ptr<kv_vfont> original;
    // The same file read directly as a font is the reference for the glyphs that went through the
    // drawing. The reads are asserted because the pointers are dereferenced afterwards.
    ASSERT_GT(vfont_read_asc(original, fixtures, "cells.txt"), 0);
    velmar_test::TempDir dir;
    const std::string out = dir.path().string();

    ASSERT_EQ(drawing_font_save(f.drawing, out.c_str(), "cells.bin", 1), 0);
    std::unique_ptr<kv_vfont> binary;
    ASSERT_GT(vfont_read_bin(binary, out, "cells.bin"), 0);
    // The binary form comes back without codes 0 and 255, while the text form below keeps both and
    // has 256 slots. The other glyphs stay at their own codes.
    EXPECT_EQ(binary->slot_count, 255);
    EXPECT_EQ(binary->glyphs[0], nullptr);
    EXPECT_EQ(binary->glyphs[255], nullptr);
    EXPECT_TRUE(same_glyph(binary->glyphs[19].get(), original->glyphs[19].get()));
    EXPECT_TRUE(same_glyph(binary->glyphs[72].get(), original->glyphs[72].get()));
    EXPECT_EQ(binary->id & KV_VFONT_FILLED, KV_VFONT_FILLED);
    EXPECT_EQ(binary->name, "new");
    // The size is that of the "H" cell.
    EXPECT_EQ(binary->height, 40);
    EXPECT_EQ(binary->width, 30);

    ASSERT_EQ(drawing_font_save(f.drawing, out.c_str(), "cells.txt", 0), 0);
    std::unique_ptr<kv_vfont> text;
    ASSERT_GT(vfont_read_asc(text, out, "cells.txt"), 0);
    EXPECT_EQ(text->slot_count, 256);
    EXPECT_TRUE(same_glyph(text->glyphs[0].get(), original->glyphs[0].get()));
    EXPECT_NE(text->glyphs[255], nullptr);
}

TEST_F(FontTest, EmptyAndOversizedCells) {
    velmar_test::TempDir dir;
    const std::string out = dir.path().string();
    // Nothing has been loaded, so a drawing without any cells is still saved successfully.
    ASSERT_EQ(drawing_font_save(f.drawing, out.c_str(), "empty.txt", 0), 0);
    std::unique_ptr<platform::TextFile> file =
        platform::TextFile::open(dir.path() / "empty.txt", platform::TextFile::TextMode::read);
    ASSERT_NE(file, nullptr);
    std::string line, last;
    // With no glyphs to follow it, the header is the last line that is neither empty nor a #
    // comment.
    while (file->read_line(line))
        if (!line.empty() && line[0] != '#')
            last = line;
    // The header's last value, the slot count, is 0.
    last.erase(last.find_last_not_of(' ') + 1);
    // Trailing blanks had to go first, or the text after the last blank would be empty.
    EXPECT_EQ(last.substr(last.find_last_of(' ') + 1), "0");

    // A cell whose stroke has 256 points.
    const std::string fixtures = velmar_test::fixture("view").string();
    ASSERT_EQ(drawing_font_load(f.drawing, fixtures.c_str(), "cells.txt"), 0);
    std::vector<kv_point> many;
    for (int i = 0; i < 256; ++i)
        many.push_back({51 + 0.1 * i, 1820.0 + (i % 2)});
    // The points run from x 51 to 76.5 with y alternating between 1820 and 1821, just right of and
    // above the origin of code 19's cell.
    kv_element* big = make(KV_POLYLINE, many);
    f.drawing->elements = list_append(f.drawing->elements, list_of({big}));
    EXPECT_EQ(drawing_font_save(f.drawing, out.c_str(), "big.bin", 1), 10);
    // A refused save leaves no partial file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "big.bin"));
}

} // namespace
