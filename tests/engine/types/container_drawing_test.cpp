// A drawing with a file picture, a placed symbol, a nested level and a four-point image: saved in
// each encoding and loaded again, it paints the same pixels and saves to the same bytes.
#include "element_io.h"
#include "engine/core/klv_file.h"
#include "image_files.h"
#include "sub_drawing.h"
#include "text_view.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kelvo;

namespace {

// Builds one drawing from elements that lean on outside files and on sublists, then checks that a
// save and load loses nothing. SetUp first puts a small sub-drawing and an indexed bitmap in a
// temporary directory, because the elements name them by path. The test paints the built drawing
// once as the reference, then for each format writes it, reads it into a new drawing, paints that
// and writes it again. The directory and the headless view are shared by all these steps.
class ContainerDrawing : public text_view::TypeView {
protected:
    void SetUp() override {
        TypeView::SetUp();
        ASSERT_EQ(symbol_cache_init(nullptr), 0);
        sub_drawing::write(dir.path(), "part.klv", {{{0, 0}, {20, 0}}, {{20, 0}, {20, 10}}});
        velmar_test::IndexImage im = velmar_test::index_pattern(16, 8, 4);
        velmar_test::write_bytes(
            dir / "pattern.bmp",
            velmar_test::bmp_file(im, 8, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}}));
    }

    std::string where() { return dir.path().string() + "/"; }

    kv_element* make(int type, std::uint16_t first, std::uint16_t second,
                     std::vector<kv_point> points, const std::string& name = {}) {
        const kv_attribs a = types_test::attribs_with({{KV_LINE_TYPE, 1}, {KV_LINE_COLOR, 1}});
        kv_element* e = nullptr;
        elem_new(&e, type, 1, 0, 0, first, second, points.data(),
                 name.empty() ? nullptr : name.c_str(), &a);
        EXPECT_NE(e, nullptr) << type;
        return e;
    }

    // Clears the view first, so the pixels come from this drawing alone. Pixels are gathered row
    // by row, so two results compare position by position.
    std::vector<gdi::Color> painted(kv_drawing* d) {
        clear();
        dev_draw_mode_set(view, KV_DRAW_ALL);
        elem_list_update(d->elements, view);
        elem_list_style(d->elements, view);
        elem_list_draw(d->elements, view);
        std::vector<gdi::Color> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(at(x, y));
        return pixels;
    }

    velmar_test::TempDir dir;
};

} // namespace

TEST_F(ContainerDrawing, SavedAndLoadedInEveryEncodingItPaintsAndSavesTheSame) {
    kv_drawing* d = drawing_new();
    const std::string part = where() + "part.klv";
    const auto length = static_cast<std::uint16_t>(part.size());
    sub_drawing::add(d, make(KV_PICTURE, 2, length, {{-40, 0}, {-10, 20}}, part));
    sub_drawing::add(d, make(KV_SYMBOL, 1, length, {{5, -30}}, part));
    kv_element* inner = make(KV_SYMBOL, 0, 0, {});
    // The inner symbol has no name and no points; its content is a sublist holding one line. The
    // outer symbol holds the inner one the same way, which puts the line two levels down.
    elem_set_sublist(inner, list_insert_after(nullptr, reinterpret_cast<std::uintptr_t>(
                                                           sub_drawing::line({0, 0}, {30, 30}))));
    kv_element* outer = make(KV_SYMBOL, 0, 0, {});
    elem_set_sublist(outer, list_insert_after(nullptr, reinterpret_cast<std::uintptr_t>(inner)));
    sub_drawing::add(d, outer);
    const std::string image = where() + "pattern.bmp";
    sub_drawing::add(d, make(KV_PIXIMAGE, 2, 0, {{10, -20}, {40, -5}}, image));
    const std::vector<gdi::Color> before = painted(d);
    // Guards the later comparisons: two blank views would also be equal.
    EXPECT_GT(inked(0, 0, width, height), 500);

    for (int format : {0, 1, 2}) {
        ASSERT_EQ(drawing_write(d, where().c_str(), "all.klv", format), 0);
        // Taken now because the second write below goes to the same file name.
        const std::string saved = element_io::file_bytes(dir / "all.klv");
        symbol_cache_init(nullptr);
        kv_drawing* loaded = drawing_new();
        ASSERT_EQ(drawing_read(loaded, where().c_str(), "all.klv"), 1) << format;
        // Picture, named symbol, outer symbol and image; what lies in sublists is not counted.
        EXPECT_EQ(list_length(loaded->elements), 4u);
        EXPECT_TRUE(painted(loaded) == before) << format;
        // The head's modified value may differ between the two drawings, and the byte comparison
        // is about everything else.
        loaded->head.modified = d->head.modified;
        ASSERT_EQ(drawing_write(loaded, where().c_str(), "all.klv", format), 0);
        EXPECT_EQ(element_io::file_bytes(dir / "all.klv"), saved) << format;
        drawing_free(loaded);
    }
    drawing_free(d);
}
