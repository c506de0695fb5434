// KV_PIXIMAGE by pixel probes: the one-point form unscaled around its point, the four-point form
// resampled (turned, scrolled, zoomed, zoomed deeply, degenerate), the image search through
// KV_PIX_PTH, "new pixbild", the payloads and a drawing whose image file went missing.
#include "element_io.h"
#include "engine/core/config_file.h"
#include "engine/core/drawing.h"
#include "engine/core/klv_file.h"
#include "image_files.h"
#include "text_view.h"
#include "type_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelvo;
using element_io::Encoding;
using element_io::read_element;
using element_io::write_element;
using element_ptr = element_io::element_ptr;
using velmar_test::Bytes;
using velmar_test::IndexImage;
using velmar_test::Rgb;

namespace {

// Tests the picture element from creation to saved drawing. The fixture writes small palette
// images into a temporary directory, and the tests turn them into elements through elem_new. The
// paint helper then runs update, style and draw on a view that the test has mapped, and single
// pixels are compared with the palette colours. A changed mapping or transform shows in the pixels
// after the next paint, so the tests paint again before they probe. The later tests leave the
// pixels for the stored side: name lookup, refusals, element records and whole drawings whose
// image has gone.
const Rgb RED{255, 0, 0};
const Rgb GREEN{0, 255, 0};
const Rgb BLUE{0, 0, 255};
const Rgb BLACK{0, 0, 0};

gdi::Color color(Rgb c) {
    return gdi::rgb(c.r, c.g, c.b);
}

// A 100 x 50 image of blue with a red top-left and a green bottom-right pixel, 8 bits.
IndexImage marked_image(int width = 100, int height = 50) {
    // Index 2 is blue in palette(), so the fill and the two marks depend on the order of that
    // list.
    IndexImage im{width, height, Bytes(static_cast<std::size_t>(width * height), 2)};
    im.indices.front() = 0;
    // In a 1 x 1 image this would overwrite the mark set just before, since first and last index
    // are then the same one. The one-pixel file is therefore built by hand.
    im.indices.back() = 1;
    return im;
}

// The position is the index used by the images: 0 red, 1 green, 2 blue, 3 black. Reordering it
// changes what the probes must expect.
std::vector<Rgb> palette() {
    return {RED, GREEN, BLUE, BLACK};
}

class Piximage : public text_view::TypeView {
protected:
    // Runs before each test, after the view of the base class exists, so a test may rename or add
    // files without touching another test's set.
    void SetUp() override {
        TypeView::SetUp();
        velmar_test::write_bytes(dir / "marked.bmp",
                                 velmar_test::bmp_file(marked_image(), 8, palette()));
        // A colour table of two entries makes this a 1-bit image. The turned-image test needs one,
        // because its uncovered corners are filled from the image's own two colours.
        velmar_test::GifLayout layout;
        layout.global_bits = 1;
        layout.global_colors = {BLACK, {255, 255, 255}};
        velmar_test::write_bytes(
            dir / "ones.gif", velmar_test::gif_file(velmar_test::index_pattern(16, 8, 1), layout));
        // Four by four pixels are enough for the deep zoom: the red and green marks sit in
        // opposite corners, and the four pixels that meet in the middle are blue.
        velmar_test::write_bytes(dir / "deep.bmp",
                                 velmar_test::bmp_file(marked_image(4, 4), 8, palette()));
        velmar_test::write_bytes(dir / "pixel.bmp",
                                 velmar_test::bmp_file(IndexImage{1, 1, {2}}, 8, palette()));
    }

    std::string path(const std::string& name) { return (dir / name).string(); }

    // The number of points doubles as the creation form: one point for the unscaled form, two
    // opposite corners for the resampled one. A refused creation shows as a null pointer, as the
    // return value of elem_new is not looked at. Tests that probe the frame pass line type 1.
    element_ptr image(const std::string& name, std::vector<kv_point> points, int line_type = 0) {
        const kv_attribs a =
            types_test::attribs_with({{KV_LINE_TYPE, line_type}, {KV_LINE_COLOR, 1}});
        kv_element* e = nullptr;
        const std::string p = path(name);
        elem_new(&e, KV_PIXIMAGE, 1, 0, 0, static_cast<std::uint16_t>(points.size()), 0,
                 points.data(), p.c_str(), &a);
        return element_ptr(e);
    }

    // Clears first so that a probe sees this paint alone. The update comes before the drawing
    // because it works out the element for the view's current mapping.
    void paint(kv_element* e) {
        clear();
        elem_update(e, view);
        elem_style(e, view);
        elem_draw(e, view);
    }

    velmar_test::TempDir dir;
    const kv_attribs plain = types_test::attribs_with();
};

} // namespace

// The image keeps its 100 x 50 device pixels at both scales, so the same probes hold for k = 4 and
// k = 1.
TEST_F(Piximage, OnePointImageIsPaintedUnscaledAroundItsPoint) {
    element_ptr e = image("marked.bmp", {{0, 0}});
    ASSERT_NE(e, nullptr);
    for (double k : {4.0, 1.0}) {
        map(k, 200, 150); // the point projects to (200, 150): top-left pixel at (150, 125)
        paint(e.get());
        EXPECT_EQ(at(150, 125), color(RED)) << k;
        // The last pixel is at 150 + 99 = 249 and 125 + 49 = 174. The two white probes below lie
        // one column outside on either side and would catch an image shifted or stretched by a
        // pixel.
        EXPECT_EQ(at(249, 174), color(GREEN)) << k;
        EXPECT_EQ(at(151, 126), color(BLUE)) << k;
        EXPECT_EQ(at(149, 125), WHITE) << k;
        EXPECT_EQ(at(250, 174), WHITE) << k;
        kv_rect box{};
        ASSERT_EQ(elem_bounds(e.get(), view, &box), 1);
        // The box is in world units: 100 pixels are 25 units at k = 4 and 100 units at k = 1. The
        // tolerance 1 / k is one device pixel.
        EXPECT_NEAR(box.xmax - box.xmin, 100.0 / k, 1.0 / k) << k; // grows as the view zooms out
    }
    kv_rect box{};
    EXPECT_EQ(elem_bounds(e.get(), nullptr, &box), 0); // without view: no extent
    EXPECT_EQ(types_test::measure(e.get(), 2), 0.0);
}

TEST_F(Piximage, TurnedImageShowsTheBackgroundInTheUncoveredCorners) {
    element_ptr e = image("marked.bmp", {{-20, -10}, {20, 10}}, 1);
    ASSERT_NE(e, nullptr);
    // The corners span 40 by 20 units, which gives the area 800.
    EXPECT_DOUBLE_EQ(types_test::measure(e.get(), 2), 800.0);
    kv_matrix turn;
    geo_matrix_rotation(turn, KV_PI / 6);
    // The turn is about the origin, which is also the middle of the image, so the centre stays at
    // device (200, 150) and must remain blue.
    elem_transform(e.get(), turn);
    paint(e.get());
    EXPECT_EQ(at(200, 150), color(BLUE));
    // Inside the bitmap's box but outside the turned image: the background colour.
    const gdi::Color background = dev_background_color_get(view);
    // After 30 degrees the enclosing box reaches about 22.3 units sideways and 18.7 up, so (-19,
    // 12) is inside it. Turned back counter-clockwise by the same angle, the point is near (-10.5,
    // 19.9), well beyond the half height of 10, so no image pixel covers it.
    const kv_device_point corner = geo_point_to_device({-19, 12}, view->matrix);
    EXPECT_EQ(at(corner.x, corner.y), background);
    // The frame is drawn in the line colour along the turned outline.
    const kv_device_point on_edge = geo_point_to_device({0, 0}, view->matrix);
    EXPECT_NE(at(on_edge.x, on_edge.y), WHITE);
    // A 1-bit image fills with the nearer of its two colours (white here, on white).
    element_ptr ones = image("ones.gif", {{-20, -10}, {20, 10}});
    ASSERT_NE(ones, nullptr);
    elem_transform(ones.get(), turn);
    paint(ones.get());
    // The probe point can be used again because this image has the same corners and the same turn.
    EXPECT_EQ(at(corner.x, corner.y), WHITE);
    EXPECT_EQ(at(200, 150), gdi::rgb(0, 0, 0)); // index 0 everywhere: black
}

// The background colour serves as a marker for reuse. It is changed between two paints, and the
// corner pixel then tells whether the bitmap was made before or after the change.
TEST_F(Piximage, ScrollingKeepsTheBitmapAndZoomingResamplesIt) {
    element_ptr e = image("marked.bmp", {{-20, -10}, {20, 10}});
    kv_matrix turn;
    geo_matrix_rotation(turn, KV_PI / 6);
    elem_transform(e.get(), turn);
    paint(e.get());
    const kv_device_point corner = geo_point_to_device({-19, 12}, view->matrix);
    ASSERT_EQ(at(corner.x, corner.y), dev_background_color_get(view));
    // Another background colour: a kept bitmap still holds the old one in its corners.
    int index = 4;
    ASSERT_EQ(dev_background_index_set(view, index), 0);
    const gdi::Color old_background = gdi::rgb(255, 255, 255);
    const gdi::Color new_background = dev_background_color_get(view);
    // With equal colours the probes below could not tell a kept bitmap from a new one.
    ASSERT_NE(new_background, old_background);
    map(4.0, 210, 155); // scrolled
    paint(e.get());
    // The scale is still 4 and the origin moved by (10, 5), so the corner moves by the same
    // amount, from (124, 102) to (134, 107).
    EXPECT_EQ(at(corner.x + 10, corner.y + 5), old_background);
    EXPECT_EQ(at(210, 155), color(BLUE));
    map(3.0, 210, 155); // zoomed
    paint(e.get());
    // At scale 3 the world point has to be projected afresh: 210 - 57 = 153 and 155 - 36 = 119.
    const kv_device_point c2 = geo_point_to_device({-19, 12}, view->matrix);
    EXPECT_EQ(at(c2.x, c2.y), new_background);
}

TEST_F(Piximage, DeepZoomMakesOnlyTheClientArea) {
    element_ptr e = image("deep.bmp", {{-20, -10}, {20, 10}});
    // Each source pixel is now a million device pixels wide and half a million high. The 400 x 300
    // view around the image centre therefore sees nothing but the four blue pixels in the middle,
    // which is why its centre and two opposite corners are all blue.
    map(100000.0, 200, 150); // the image would be four million pixels wide
    paint(e.get());
    EXPECT_EQ(at(200, 150), color(BLUE));
    EXPECT_EQ(at(0, 0), color(BLUE));
    EXPECT_EQ(at(399, 299), color(BLUE));
    // A one-pixel image and degenerate corners.
    element_ptr dot = image("pixel.bmp", {{-5, -5}, {5, 5}});
    ASSERT_NE(dot, nullptr);
    map(4.0, 200, 150);
    paint(dot.get());
    // One source pixel maps onto the device pixel of corner 1 (180, 170), where its frame is.
    EXPECT_EQ(at(180, 170), color(BLUE));
    // The corners are 40 device pixels apart, yet a single pixel is inked in the whole view.
    EXPECT_EQ(inked(0, 0, 400, 300), 1);
    // Both corners have x = 0, so there is no width to resample into. The outline collapses onto
    // device column 200, from row 130 to row 170.
    element_ptr flat = image("marked.bmp", {{0, -5}, {0, 5}}, 1);
    ASSERT_NE(flat, nullptr);
    paint(flat.get());
    EXPECT_EQ(inked(190, 0, 199, 300), 0);
    EXPECT_GT(inked(199, 120, 202, 180), 0); // the frame only
}

TEST_F(Piximage, BareNameIsFoundInThePixmapDirectoryAndMissingImagesFail) {
    // The given directory does not exist and the file on disk is written in lower case, so
    // creation succeeds by searching the directory registered here for the bare name, whatever its
    // case.
    ASSERT_EQ(log_id_set(KV_PIX_PTH, "KV_PIX_PTH", dir.path().string(), KV_LOGID_PLAIN, 1), 0);
    const kv_point at_origin{0, 0};
    kv_element* e = nullptr;
    ASSERT_EQ(elem_new(&e, KV_PIXIMAGE, 1, 0, 0, 1, 0, &at_origin, "nowhere/MARKED.BMP", &plain),
              1);
    element_ptr owned(e);
    std::uint16_t count = 0;
    std::uint16_t length = 0;
    kv_point pts[4];
    char name[512];
    elem_get(e, nullptr, nullptr, nullptr, &count, &length, pts, name);
    EXPECT_EQ(count, 1);
    EXPECT_STREQ(name, "nowhere/MARKED.BMP");
    // 8 characters for "nowhere/" and 10 for "MARKED.BMP". The element reports the name as it was
    // given, not the path where the image was found.
    EXPECT_EQ(length, 18);
    // Missing everywhere, a 24-bit file and a bad form: "new pixbild".
    velmar_test::write_bytes(dir / "deep24.bmp",
                             velmar_test::bmp_file(marked_image(4, 4), 24, palette()));
    struct Case {
        std::string path;
        std::uint16_t form;
    } cases[] = {{"missing.bmp", 1}, {path("deep24.bmp"), 1}, {path("marked.bmp"), 3}};
    // The array of two points serves forms 1 and 2. Form 3 has to be refused by its number, since
    // there is no third point to read.
    for (const Case& c : cases) {
        std::FILE* log = std::tmpfile();
        engine_globals().log_stream = log;
        engine_globals().warn_level = 3;
        kv_element* none = nullptr;
        const kv_point two[2] = {{0, 0}, {1, 1}};
        EXPECT_EQ(elem_new(&none, KV_PIXIMAGE, 1, 0, 0, c.form, 0, two, c.path.c_str(), &plain), 0);
        // The engine must let go of the stream before it is closed below, or a later message would
        // go to a closed file.
        engine_globals().log_stream = nullptr;
        // Going from writing to reading on one stream needs a repositioning in between; it also
        // brings the message back to the start.
        std::rewind(log);
        char text[512] = {};
        EXPECT_GT(std::fread(text, 1, sizeof text - 1, log), 0u);
        std::fclose(log);
        EXPECT_NE(std::string(text).find("(internal 4)"), std::string::npos) << text;
        EXPECT_NE(std::string(text).find("new pixbild"), std::string::npos) << text;
    }
}

// The two names cover a path containing a blank, which a reader splitting at blanks would cut
// short, and a bare name whose directory part is empty.
TEST_F(Piximage, PayloadsRoundTripWithBlanksAndEmptyDirectories) {
    std::filesystem::create_directory(dir / "mit blank");
    velmar_test::write_bytes(dir / "mit blank" / "m.bmp",
                             velmar_test::bmp_file(marked_image(), 8, palette()));
    const std::string blank_dir = (dir / "mit blank").string() + "/";
    const std::string cwd = std::filesystem::current_path().string();
    // The bare name can be found because the test directory is made the current one. The old one
    // is restored after the loops, as the current directory is shared by the whole process.
    std::filesystem::current_path(dir.path());
    for (const std::string& p : {blank_dir + "m.bmp", std::string("marked.bmp")}) {
        for (Encoding enc : {Encoding::asc, Encoding::bin, Encoding::cmp}) {
            kv_element* e = nullptr;
            const kv_point corners[2] = {{1, 2}, {3.5, -4.25}};
            ASSERT_EQ(elem_new(&e, KV_PIXIMAGE, 1, 0, 0, 2, 0, corners, p.c_str(), &plain), 1);
            element_ptr owned(e);
            const std::string bytes = write_element(e, enc);
            element_ptr back = read_element(bytes, enc);
            ASSERT_NE(back, nullptr) << p;
            EXPECT_EQ(write_element(back.get(), enc), bytes);
            char name[512];
            std::uint16_t count = 0;
            kv_point pts[4];
            elem_get(back.get(), nullptr, nullptr, nullptr, &count, nullptr, pts, name);
            // Two corners went in and four come back: the element stores all corners of the
            // rectangle, and number 2 is the one opposite the first. The coordinates 3.5 and -4.25
            // are exact in binary, so no tolerance is needed.
            EXPECT_EQ(count, 4);
            EXPECT_EQ(pts[2].x, 3.5);
            EXPECT_EQ(name, p);
        }
    }
    std::filesystem::current_path(cwd);
    // Records with a name length beyond a byte or a point count other than 1 or 4 are refused.
    const std::string head = element_io::asc_head(KV_PIXIMAGE) + "ap 1 1 0 0 0 0 0 0\r\n";
    EXPECT_EQ(read_element(head + "gp 300 x\r\n   1 a\r\n   1\r\n   0 0\r\n", Encoding::asc),
              nullptr);
    // Two points are a way to create the element, not a stored form, so a record holding two is
    // refused.
    EXPECT_EQ(read_element(head + "gp 0\r\n   1 a\r\n   2\r\n   0 0\r\n   1 1\r\n", Encoding::asc),
              nullptr);
}

TEST_F(Piximage, MissingImageKeepsTheDrawingAndItsReference) {
    kv_drawing* d = drawing_new();
    const kv_point corners[2] = {{0, 0}, {10, 5}};
    const kv_point line[2] = {{0, 0}, {1, 1}};
    const std::string p = path("marked.bmp");
    for (int k = 0; k < 3; ++k) {
        kv_element* e = nullptr;
        // The image goes second, between two lines, so its loss could be seen to disturb a
        // neighbour on either side. The lookup through the first node's successor below relies on
        // this place.
        if (k == 1)
            ASSERT_EQ(elem_new(&e, KV_PIXIMAGE, 1, 0, 0, 2, 0, corners, p.c_str(), &plain), 1);
        else
            ASSERT_EQ(elem_new(&e, KV_LINE, 1, 0, 0, 2, 0, line, nullptr, &plain), 1);
        kv_list_node* n =
            list_insert_after(list_last(d->elements), reinterpret_cast<std::uintptr_t>(e));
        // In the first round the list is empty, so the new node has to become its head; later
        // rounds merely link behind the last node.
        if (d->elements == nullptr)
            d->elements = n;
    }
    const std::string where = dir.path().string();
    for (int format : {0, 1, 2}) {
        ASSERT_EQ(drawing_write(d, where.c_str(), "plan.klv", format), 0);
        const std::string saved = element_io::file_bytes(dir / "plan.klv");
        // The image vanishes after the drawing was written, so the reference in the file is good
        // but cannot be resolved on loading.
        std::filesystem::rename(dir / "marked.bmp", dir / "away.bmp");
        // Cleared so that the code checked below comes from this read and not from an earlier
        // round.
        engine_globals().error = {};
        kv_drawing* loaded = drawing_new();
        EXPECT_EQ(drawing_read(loaded, where.c_str(), "plan.klv"), 1) << format;
        EXPECT_EQ(list_length(loaded->elements), 3u);
        EXPECT_EQ(engine_globals().error.code, KV_ERR_UNRESOLVED);
        EXPECT_EQ(engine_globals().error.where, KV_PIXIMAGE);
        // Saved back over the file it came from: the same bytes.
        loaded->head.modified = d->head.modified;
        // With the modification stamp copied over, equal bytes show that the unresolved image kept
        // its name and its corners.
        ASSERT_EQ(drawing_write(loaded, where.c_str(), "plan.klv", format), 0);
        EXPECT_EQ(element_io::file_bytes(dir / "plan.klv"), saved) << format;
        kv_element* missing = reinterpret_cast<kv_element*>(loaded->elements->next->value);
        elem_update(missing, view);
        EXPECT_NE(missing->flags & KV_FLAG_NOT_COMPUTABLE, 0); // not drawn
        kv_rect box{};
        // Unlike the one-point form, this one has an extent without a view and without its image,
        // because its corners are world points.
        EXPECT_EQ(elem_bounds(missing, nullptr, &box), 1);
        EXPECT_EQ(box.xmax, 10.0);
        drawing_free(loaded);
        // The next format moves the file away again, so it must be back by then.
        std::filesystem::rename(dir / "away.bmp", dir / "marked.bmp");
    }
    drawing_free(d);
}
