// KV_PICTURE and named KV_SYMBOL: placement by fit and by point, frames, changing a frame, the
// placement selectors, the payloads with the contents taken at reading, a missing sub-drawing
// and a file in the converter's form.
#include "element_io.h"
#include "engine/core/elem_names.h"
#include "engine/types/symbol_attr.h"
#include "engine/view/pick.h"
#include "sub_drawing.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelvo;
using element_io::Encoding;
using element_io::read_element;
using element_io::write_element;
using element_ptr = element_io::element_ptr;

namespace {

// Fixture for elements that refer to other drawings. Each test starts with two small sub-drawings
// on disk, builds elements from them by name or as frames, and checks the resulting boxes and
// matrices.
class Picture : public sub_drawing::CacheTest {
protected:
    void SetUp() override {
        CacheTest::SetUp();
        // A part 20 x 10 without points, and one with a reference point.
        sub_drawing::write(dir.path(), "part.klv", {{{0, 0}, {20, 0}}, {{20, 0}, {20, 10}}}, {}, 7,
                           "Tür");
        sub_drawing::write(dir.path(), "pointed.klv", {{{0, 0}, {20, 10}}}, {{10, 5}});
    }

    // Makes an element that names a file. The result of elem_new is not asserted: on failure e
    // stays null, and tests compare the returned pointer with nullptr. The caller supplies the
    // points its mode needs: one for mode 1, two corners for mode 2.
    element_ptr named(int type, const std::string& name, int mode, std::vector<kv_point> points) {
        kv_element* e = nullptr;
        elem_new(&e, type, 1, 0, 0, static_cast<std::uint16_t>(mode),
                 static_cast<std::uint16_t>(name.size()), points.data(), name.c_str(), nullptr);
        return element_ptr(e);
    }

    // Makes a picture without a file. The four points are two target corners followed by two
    // source corners; the name is null with length 0. The mode can be overridden to show that
    // others are refused.
    element_ptr frame(std::vector<kv_point> points, int mode = 4) {
        kv_element* e = nullptr;
        elem_new(&e, KV_PICTURE, 1, 0, 0, static_cast<std::uint16_t>(mode), 0, points.data(),
                 nullptr, nullptr);
        return element_ptr(e);
    }

    // Nothing is put between the two parts, so dir_text() has to end with a separator.
    std::string at_dir(const std::string& name) { return dir_text() + name; }

    // Also asserts that the element has an extent, so do not use it on a picture without contents.
    static kv_rect bounds(const kv_element* e) {
        kv_rect r{};
        EXPECT_EQ(elem_bounds(e, nullptr, &r), 1);
        return r;
    }

    // elem_measure fills a whole matrix here, not a single number. Selector 6 gives the placement
    // and selector 5 its inverse.
    static kv_matrix placement(const kv_element* e, int selector = 6) {
        kv_matrix m{};
        elem_measure(e, static_cast<std::int16_t>(selector), &m, nullptr);
        return m;
    }
};

void expect_box(const kv_rect& r, double x0, double y0, double x1, double y1) {
    EXPECT_NEAR(r.xmin, x0, 1e-9);
    EXPECT_NEAR(r.ymin, y0, 1e-9);
    EXPECT_NEAR(r.xmax, x1, 1e-9);
    EXPECT_NEAR(r.ymax, y1, 1e-9);
}

} // namespace

// Mode 2 fits the 20 x 10 part between two corners and keeps its proportions. A width of 5 means a
// scale of 0.25 and a height of 2.5, hence y from 17.5 to 20; a width of 8 means 0.4 and a height
// of 4, hence 16 to 20. The result stays at the top left, and the last case shows that swapped
// corners give the same box.
TEST_F(Picture, FitTableAgainstTheSymbolAndPointPlacement) {
    struct Case {
        int type;
        kv_point p0, p1;
        kv_rect want;
    } cases[] = {
        // 3 apart in x: a 5 x 5 square from the top-left corner, shrunk to 2 : 1.
        {KV_PICTURE, {0, 0}, {3, 20}, {0, 17.5, 5, 20}},
        // 8 apart in x: the symbol takes the square, the picture keeps the box (shrunk).
        {KV_SYMBOL, {0, 0}, {8, 20}, {0, 17.5, 5, 20}},
        {KV_PICTURE, {0, 0}, {8, 20}, {0, 16, 8, 20}},
        {KV_PICTURE, {8, 20}, {0, 0}, {0, 16, 8, 20}},
    };
    for (const Case& c : cases) {
        element_ptr e = named(c.type, at_dir("part.klv"), 2, {c.p0, c.p1});
        ASSERT_NE(e, nullptr);
        const kv_rect r = bounds(e.get());
        expect_box(r, c.want.xmin, c.want.ymin, c.want.xmax, c.want.ymax);
        EXPECT_EQ(e->mask, 7u); // the code of the sub-drawing's head
    }
    // By point: the first reference point onto the point, else the contents' centre.
    for (int type : {KV_PICTURE, KV_SYMBOL}) {
        // The reference point (10, 5) lands on (100, 100), so the contents start at (90, 95) and
        // keep their size.
        element_ptr pointed = named(type, at_dir("pointed.klv"), 1, {{100, 100}});
        expect_box(bounds(pointed.get()), 90, 95, 110, 105);
        const std::vector<kv_point> pts = types_test::points_of(pointed.get());
        ASSERT_EQ(pts.size(), 1u);
        EXPECT_EQ(pts[0].x, 100.0);
        // This part has no reference point. Its centre (10, 5) moves to the origin, giving -10 to
        // 10 and -5 to 5.
        element_ptr centred = named(type, at_dir("part.klv"), 1, {{0, 0}});
        expect_box(bounds(centred.get()), -10, -5, 10, 5);
        // The text of the sub-drawing arrives in the element's attributes, although named() passed
        // none. It is read by its stored length, without relying on a terminating zero.
        const auto* a = static_cast<const kv_symattr*>(centred->attr);
        EXPECT_EQ(std::string(a->info, static_cast<std::size_t>(a->info_length)), "Tür");
    }
    // A name without separator is looked for from the current directory.
    const std::string cwd = std::filesystem::current_path().string();
    // The current directory belongs to the whole process. It is restored straight after the
    // element is made, before an ASSERT could leave the test early and affect later ones.
    std::filesystem::current_path(dir.path());
    element_ptr bare = named(KV_PICTURE, "part.klv", 1, {{0, 0}});
    std::filesystem::current_path(cwd);
    ASSERT_NE(bare, nullptr);
    char name[512];
    std::uint16_t length = 0;
    std::uint16_t count = 0;
    elem_get(bare.get(), nullptr, nullptr, nullptr, &count, &length, nullptr, name);
    // The name comes back as it was given, with no directory added; 8 is the length of "part.klv".
    EXPECT_STREQ(name, "part.klv");
    EXPECT_EQ(length, 8);
    // A missing file, a part over 255 bytes, and an empty name fail.
    EXPECT_EQ(named(KV_PICTURE, at_dir("none.klv"), 1, {{0, 0}}), nullptr);
    EXPECT_EQ(named(KV_SYMBOL, at_dir(std::string(256, 'x')), 1, {{0, 0}}), nullptr);
    EXPECT_EQ(named(KV_PICTURE, "/", 1, {{0, 0}}), nullptr);
}

// A source with no height gives no usable vertical scale, so the fit is dropped and the size stays
// as it is. The reference point (2, 0) goes to the first corner (50, 50), which puts the line from
// 48 to 68 at y 50.
TEST_F(Picture, DegenerateSourceIsPlacedByTranslation) {
    sub_drawing::write(dir.path(), "flat.klv", {{{0, 0}, {20, 0}}}, {{2, 0}});
    element_ptr e = named(KV_PICTURE, at_dir("flat.klv"), 2, {{50, 50}, {60, 40}});
    ASSERT_NE(e, nullptr);
    expect_box(bounds(e.get()), 48, 50, 68, 50);
}

TEST_F(Picture, FrameMapsItsSourceAndReportsItsPoints) {
    element_ptr f = frame({{0, 0}, {100, 50}, {0, 0}, {10, 5}});
    ASSERT_NE(f, nullptr);
    // The source is 10 x 5 and the target 100 x 50, so the scale is 10 and the source's far corner
    // lands on the target's far corner.
    const kv_point mapped = geo_point_transformed({10, 5}, placement(f.get()));
    EXPECT_NEAR(mapped.x, 100, 1e-9);
    EXPECT_NEAR(mapped.y, 50, 1e-9);
    kv_point out[4];
    std::uint16_t count = 0;
    // Starts at 9 so that the 0 expected below must have been written by elem_get.
    std::uint16_t length = 9;
    elem_get(f.get(), nullptr, nullptr, nullptr, &count, &length, out, nullptr);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(length, 0);
    const kv_point want[4] = {{0, 0}, {100, 50}, {0, 0}, {10, 5}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(out[k].x, want[k].x, 1e-9) << k;
        EXPECT_NEAR(out[k].y, want[k].y, 1e-9) << k;
    }
    // Without a point array the count is 0, so a caller cannot ask for the count first and size
    // the array afterwards.
    elem_get(f.get(), nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr);
    EXPECT_EQ(count, 0);
    // Only mode 4; a source under 0.0001 in x or y is no frame.
    EXPECT_EQ(frame({{0, 0}, {100, 50}, {0, 0}, {10, 5}}, 2), nullptr);
    EXPECT_EQ(frame({{0, 0}, {100, 50}, {0, 0}, {10, 0.00005}}), nullptr);

    // Changing: mode 3 answers 203 and keeps everything; mode 4 takes new corners.
    const kv_point again[4] = {{0, 0}, {200, 100}, {0, 0}, {10, 5}};
    // Calls the type's own setter directly, which makes its codes visible: 0 for a change made,
    // 203 for one refused.
    kv_prim_set_fn set = prim_ops(KV_PICTURE).prim_set;
    EXPECT_EQ(set(&f->prim, 3, 0, again, nullptr), 203);
    // Still 100 after the refusal, where the new corners would have given 200.
    EXPECT_NEAR(geo_point_transformed({10, 5}, placement(f.get())).x, 100, 1e-9);
    EXPECT_EQ(set(&f->prim, 4, 0, again, nullptr), 0);
    EXPECT_NEAR(geo_point_transformed({10, 5}, placement(f.get())).x, 200, 1e-9);
    // Both source corners have x 0, so there is no width to scale from.
    const kv_point flat[4] = {{0, 0}, {200, 100}, {0, 0}, {0, 5}};
    EXPECT_EQ(set(&f->prim, 4, 0, flat, nullptr), 203);
    // A picture that came from a file cannot be turned into a frame by mode 4.
    element_ptr file = named(KV_PICTURE, at_dir("part.klv"), 1, {{0, 0}});
    EXPECT_EQ(set(&file->prim, 4, 0, again, nullptr), 203);
}

// The 20 x 10 part fills the 40 x 20 box at scale 2. Moving the element must change the
// translation terms c and f and leave the scale alone.
TEST_F(Picture, SelectorsFiveAndSixFollowATranslation) {
    element_ptr e = named(KV_PICTURE, at_dir("part.klv"), 2, {{0, 0}, {40, 20}});
    ASSERT_NE(e, nullptr);
    const kv_matrix before = placement(e.get());
    elem_translate(e.get(), {3, -4});
    const kv_matrix after = placement(e.get());
    EXPECT_DOUBLE_EQ(after.a, before.a);
    EXPECT_DOUBLE_EQ(after.c, before.c + 3);
    EXPECT_DOUBLE_EQ(after.f, before.f - 4);
    // The inverse is fetched after the move, so it has to include it: (7, 8) goes to (17, 12) and
    // back.
    const kv_matrix inverse = placement(e.get(), 5);
    const kv_point round = geo_point_transformed(geo_point_transformed({7, 8}, after), inverse);
    EXPECT_NEAR(round.x, 7, 1e-9);
    EXPECT_NEAR(round.y, 8, 1e-9);
    // A file picture reports its points and the placement's translation, scales and angles.
    element_ptr pointed = named(KV_PICTURE, at_dir("pointed.klv"), 1, {{100, 100}});
    // Room for four points is needed even though the count comes back as 1: the slots after the
    // first receive the placement.
    kv_point out[4];
    std::uint16_t count = 0;
    char name[512];
    elem_get(pointed.get(), nullptr, nullptr, nullptr, &count, nullptr, out, name);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(out[0].x, 100.0);
    EXPECT_NEAR(out[1].x, 90, 1e-9); // translation
    EXPECT_NEAR(out[1].y, 95, 1e-9);
    EXPECT_NEAR(out[2].x, 1, 1e-9); // scales
    EXPECT_NEAR(out[3].y, 0, 1e-9); // the second axis angle less 90 degrees
    EXPECT_EQ(std::string(name), at_dir("pointed.klv"));
}

TEST_F(Picture, PayloadsRoundTripAndTakeTheContentsAtReading) {
    for (Encoding enc : {Encoding::asc, Encoding::bin, Encoding::cmp}) {
        // Written anew on each pass, because the end of the loop deletes the file.
        sub_drawing::write(dir.path(), "part.klv", {{{0, 0}, {20, 0}}, {{20, 0}, {20, 10}}});
        // The cache is started afresh after each change on disk; otherwise an earlier copy of the
        // sub-drawing could be used in place of the file's present state.
        symbol_cache_init(nullptr);
        element_ptr e = named(KV_PICTURE, at_dir("part.klv"), 2, {{0, 0}, {40, 20}});
        element_ptr f = frame({{0, 0}, {100, 50}, {0, 0}, {10, 5}});
        const std::string bytes = write_element(e.get(), enc);
        const std::string frame_bytes = write_element(f.get(), enc);
        // The file changes: what is read takes it as it is now.
        sub_drawing::write(dir.path(), "part.klv", {{{0, 0}, {20, 0}}});
        symbol_cache_init(nullptr);
        element_ptr back = read_element(bytes, enc);
        ASSERT_NE(back, nullptr);
        // The old contents were 30 long and would have measured 60, so 40 shows that the shortened
        // file was read.
        EXPECT_DOUBLE_EQ(types_test::measure(back.get(), 1), 40.0); // 20 scaled by 2
        // The record is the same although the contents differ, since it holds names and placement,
        // not the lines of the sub-drawing.
        EXPECT_EQ(write_element(back.get(), enc), bytes);
        const kv_matrix p = placement(back.get());
        // The value 2 is exact as a float too, so the comparison needs no tolerance even in the
        // narrower encoding.
        EXPECT_EQ(p.a, enc == Encoding::cmp ? static_cast<double>(static_cast<float>(2.0)) : 2.0);
        element_ptr frame_back = read_element(frame_bytes, enc);
        ASSERT_NE(frame_back, nullptr);
        EXPECT_EQ(write_element(frame_back.get(), enc), frame_bytes);
        // The sub-drawing gone: the picture keeps names and placement, without contents.
        std::filesystem::remove(dir / "part.klv");
        symbol_cache_init(nullptr);
        // Cleared so that the code checked below can come from this read alone. A missing file
        // does not fail the read: an element is returned and the error is reported separately.
        engine_globals().error = {};
        element_ptr empty = read_element(bytes, enc);
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(engine_globals().error.code, KV_ERR_UNRESOLVED);
        kv_list contents = nullptr;
        // A picture without contents answers -2 here, where one that has contents answers 1.
        EXPECT_EQ(elem_get_sublist(empty.get(), &contents, 1, KV_PICTURE), -2);
        EXPECT_EQ(write_element(empty.get(), enc), bytes);
    }
    // Name lengths beyond a byte are refused.
    const std::string head = element_io::asc_head(KV_PICTURE) + "ap 0\r\n   0 \r\n";
    // The six coefficients are stored row by row, here 1 0 0 and 0 1 0, which is the identity.
    const std::string six = "gp 1 0\r\n   0 0\r\n   1 0\r\n";
    EXPECT_EQ(read_element(head + six + "   300 x\r\n   0\r\n", Encoding::asc), nullptr);
    EXPECT_EQ(read_element(head + six + "   -1\r\n   0\r\n", Encoding::asc), nullptr);
    // Empty names are accepted, so the two refusals above come from the lengths 300 and -1.
    element_ptr none = read_element(head + six + "   0\r\n   0\r\n   0\r\n", Encoding::asc);
    EXPECT_NE(none, nullptr);
}

TEST_F(Picture, ConverterFormLoadsThroughTheCache) {
    // The picture's coefficients read in pairs as 2 0, 5 0, 2 5, which means scale 2 and
    // translation (5, 5). The directory's length is computed because the test directory's path is
    // not fixed.
    const std::string file =
        "parvolinder velstrandomarkeiten (c)\r\nkelvo a 1 5\r\nnd 0\r\n"
        "dd  1.2.124 1.2.124\r\nsd 1 0 0\r\nad 0 0\r\n   3 DXF\r\n"
        "gd 1.0 1.0\r\n   0.0 0.0\r\n   -1000 -1000\r\n   1000 1000\r\n   0\r\n"
        // a picture: "ap 0", empty info, six coefficients, two names
        "ep 11 1 0 0 1 0\r\n   0\r\n   0\r\nap 0\r\n   0 \r\n"
        "gp 2.0 0.0\r\n   5.0 0.0\r\n   2.0 5.0\r\n"
        "   " +
        std::to_string(dir_text().size()) + " " + dir_text() +
        "\r\n   8 part.klv\r\n"
        // a level holding a line, closed by "ee"
        "ep 15 1 0 0 1 0\r\n   0\r\n   0\r\nap 0\r\n   0 \r\ngp 0\r\n"
        "ep 2 1 0 0 1 0\r\n   0\r\n   0\r\nap 1 1 0\r\n"
        "gp 0.0 0.0\r\n   3.0 4.0\r\nee\r\nee\r\n";
    element_io::file_put(dir / "converted.klv", file);
    kv_drawing* d = drawing_new();
    ASSERT_EQ(drawing_read(d, dir_text().c_str(), "converted.klv"), 1);
    // The line inside the level is not counted at the top: there is one picture and one level.
    ASSERT_EQ(list_length(d->elements), 2u);
    const auto* picture = reinterpret_cast<const kv_element*>(d->elements->value);
    const auto* level = reinterpret_cast<const kv_element*>(d->elements->next->value);
    // The part's lines are 20 and 10 long and doubled, giving 60. That length is not in the
    // converted file, so the contents were fetched by name.
    EXPECT_DOUBLE_EQ(types_test::measure(picture, 1), 2 * (20 + 10));
    // The corner (20, 10) maps to 2 * 20 + 5 = 45 and 2 * 10 + 5 = 25.
    expect_box(bounds(picture), 5, 5, 45, 25);
    // The line from (0, 0) to (3, 4) has length 5, reached through its level.
    EXPECT_DOUBLE_EQ(types_test::measure(level, 1), 5.0);
    // The picture and level pointers refer into the drawing's list, so they must not be used after
    // this.
    drawing_free(d);
}

TEST_F(Picture, HandWrittenDrawingWithMissingFilesKeepsEveryElement) {
    // A level with a nested level, a frame, a picture and an image whose files do not exist.
    const auto fixture = velmar_test::fixture("types/containers.klv");
    // Works on a copy inside the test directory, which is also the directory the drawing is read
    // from.
    std::filesystem::copy_file(fixture, dir / "containers.klv");
    kv_drawing* d = drawing_new();
    engine_globals().error = {};
    // Reading succeeds even though files are missing; the unresolved names show up in the global
    // error code, cleared just before.
    ASSERT_EQ(drawing_read(d, dir_text().c_str(), "containers.klv"), 1);
    EXPECT_EQ(engine_globals().error.code, KV_ERR_UNRESOLVED);
    ASSERT_EQ(list_length(d->elements), 4u);
    const auto* level = reinterpret_cast<const kv_element*>(d->elements->value);
    EXPECT_EQ(level->mask, 3u);
    EXPECT_DOUBLE_EQ(types_test::measure(level, 1), 10.0); // two lines of 5, one nested
    const auto* frame = reinterpret_cast<const kv_element*>(d->elements->next->value);
    std::uint16_t count = 0;
    kv_point pts[4];
    // A point array is passed because the count would be 0 without one.
    elem_get(frame, nullptr, nullptr, nullptr, &count, nullptr, pts, nullptr);
    EXPECT_EQ(count, 4);
    char name[512];
    const auto* picture = reinterpret_cast<const kv_element*>(d->elements->next->next->value);
    // Directory and file name come back joined, although the file could not be found.
    elem_get(picture, nullptr, nullptr, nullptr, &count, nullptr, nullptr, name);
    EXPECT_STREQ(name, "pics/part.klv");
    const auto* image = reinterpret_cast<const kv_element*>(d->elements->next->next->next->value);
    // An image also reports four points, so the array must hold that many.
    elem_get(image, nullptr, nullptr, nullptr, &count, nullptr, pts, name);
    EXPECT_STREQ(name, "mit leer/tuer.bmp");
    EXPECT_EQ(count, 4);
    drawing_free(d);
}

TEST_F(Picture, InsertionIntoAnEmptyFrameGoesInside) {
    kv_drawing* d = drawing_new();
    element_ptr made = frame({{0, 0}, {100, 50}, {0, 0}, {10, 5}});
    // The drawing takes over the frame here. Without release() the smart pointer would free it a
    // second time after drawing_free.
    kv_element* f = made.release();
    ASSERT_EQ(drawing_insert_element(d, f), 1); // picked, the path at it
    // This pointer has no owner until the insertion succeeds; from then on the drawing frees it.
    kv_element* l = sub_drawing::line({1, 1}, {2, 2});
    ASSERT_EQ(drawing_insert_element(d, l), 1);
    // The first insertion left the path at the frame, so the line went into it and the top level
    // still holds one element.
    EXPECT_EQ(list_length(d->elements), 1u);
    kv_list contents = nullptr;
    ASSERT_EQ(elem_get_sublist(f, &contents, 1, KV_PICTURE), 1);
    // The pointers match, so the line itself was linked in, not a copy.
    EXPECT_EQ(reinterpret_cast<kv_element*>(contents->value), l);
    drawing_free(d);
}
