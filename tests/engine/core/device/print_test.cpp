// Printing a list: page layout, the background fill, the view restored, refusals, and a PDF.
#include "device_test.h"
#include "temp_dir.h"

#include "engine/core/device/device_internal.h"
#include "engine/core/error_report.h"

#include <QPageSize>
#include <QPdfWriter>

#include <fstream>
#include <iterator>

namespace {

using namespace device_test;

// Prints a null list onto in-memory printers and a PDF, so that the background fill is the only
// thing to measure. The layout comes from the last printer_info_set, which each printing test
// calls before dev_print. The page maths is checked directly through print_layout, and the fill by
// counting red pixels and their bounds. One test compares the view's fields before and after,
// because printing borrows the view and must hand it back unchanged.
const gdi::Color red = gdi::rgb(255, 0, 0);
const gdi::Color white = gdi::rgb(255, 255, 255);

// Gives each test a bound view with both buffers, a 1 : 1 mapping and background index 2, which is
// red in the default form, plus a blank printer. A restored view can thus be told from a freshly
// made one.
class Print : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        form();
        ASSERT_EQ(dev_view_resize(view, KV_BUFFER_BASE | KV_BUFFER_DISPLAY), 1);
        ASSERT_EQ(dev_view_matrices_set(view, {0, 0, 64, 48}), 1);
        int bg = 2;
        ASSERT_EQ(dev_background_index_set(view, bg), 0);
        // 200 x 100 pixels on 100 x 50 millimetres: two pixels per millimetre.
        printer = gdi::dc_create_image_printer({200, 100}, 100.0, 50.0);
    }
    // Deletes whichever printer the member points at when the test ends, which need not be the one
    // SetUp made.
    void TearDown() override {
        gdi::dc_delete(printer);
        ViewTest::TearDown();
    }
    // Counts the red pixels and, on request, reports the half-open box around them. The box starts
    // inside out, so the first hit sets all four sides: a lone pixel at (20, 10) gives {20, 10,
    // 21, 11}. With no red at all it stays {width, height, 0, 0}.
    int red_pixels(gdi::Rect* bounds = nullptr) const {
        const QImage& image = *gdi::dc_image(printer);
        int n = 0;
        gdi::Rect b{image.width(), image.height(), 0, 0};
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (pixel(image, x, y) == red) {
                    ++n;
                    b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x + 1),
                         std::max(b.bottom, y + 1)};
                }
        if (bounds != nullptr)
            *bounds = b;
        return n;
    }
    gdi::Dc* printer = nullptr;
};

TEST_F(Print, LayoutOfFitAndTrueSize) {
    const gdi::DeviceCaps caps = gdi::device_caps(printer);
    const kv_rect world{0, 0, 40, 10}; // 4 : 1, wider than the 2 : 1 page
    const auto map = [](const kv_matrix& m, double x, double y) {
        return geo_point_transformed({x, y}, m);
    };
    // Fit to the page: from the lower-left corner, shrunk to the world's aspect.
    kv_print_layout l = print_layout(caps, {1, 0, 0, 0, 0}, world);
    EXPECT_FALSE(l.clipped);
    // The smaller of 200 / 40 and 100 / 10 wins, so one unit is 5 pixels. World y points up and
    // device y down: y 0 lands on 100 and y 10 on 100 - 50 = 50.
    kv_point p = map(l.matrix, 0, 0);
    EXPECT_DOUBLE_EQ(p.x, 0);
    EXPECT_DOUBLE_EQ(p.y, 100);
    p = map(l.matrix, 40, 10);
    EXPECT_DOUBLE_EQ(p.x, 200);
    EXPECT_DOUBLE_EQ(p.y, 50);
    // Fit into the box (millimetres from the top left), anchored at its lower-left corner.
    l = print_layout(caps, {1, 10, 5, 50, 45}, {0, 0, 10, 10});
    // At two pixels per millimetre the box spans pixels 20 to 100 across and 10 to 90 down. 80
    // pixels for 10 units make 8 per unit, so the world fills the box exactly.
    p = map(l.matrix, 0, 0);
    EXPECT_DOUBLE_EQ(p.x, 20);
    EXPECT_DOUBLE_EQ(p.y, 90);
    p = map(l.matrix, 10, 10);
    EXPECT_DOUBLE_EQ(p.x, 100);
    EXPECT_DOUBLE_EQ(p.y, 10);
    // True size: one world unit per millimetre, not truncated factors.
    const gdi::DeviceCaps odd{300, 100, 127.0, 50.0, 1, 32, true};
    l = print_layout(odd, {0, 0, 0, 0, 0}, world);
    EXPECT_FALSE(l.clipped);
    // 300 pixels over 127 millimetres is about 2.36 per unit, which brings 127 units to 300. A
    // factor cut down to 2 would stop at 254.
    p = map(l.matrix, 127, 0);
    EXPECT_DOUBLE_EQ(p.x, 300);
    EXPECT_DOUBLE_EQ(p.y, 100);
    l = print_layout(caps, {0, 10, 5, 30, 20}, world);
    EXPECT_TRUE(l.clipped);
    // Without fitting, a box moves the origin to its top left corner and clips to its edges: 10,
    // 5, 30, 20 millimetres become 20, 10, 60, 40 pixels.
    EXPECT_EQ(l.origin, (gdi::Point{20, 10}));
    EXPECT_EQ(l.clip, (gdi::Rect{20, 10, 60, 40}));
    // A box needs a horizontal and a vertical value.
    EXPECT_FALSE(print_layout(caps, {0, 10, 0, 30, 0}, world).clipped);
}

TEST_F(Print, AnEmptyListFillsThePageOrTheBox) {
    printer_info_set(1, 0, 0, 0, 0);
    ASSERT_EQ(dev_print(view, nullptr, 0, 0, 40, 10, printer), 0);
    gdi::Rect bounds{};
    // The fill covers the whole page although the fitted 4 : 1 world takes up only half its
    // height.
    EXPECT_EQ(red_pixels(&bounds), 200 * 100);
    EXPECT_EQ(bounds, (gdi::Rect{0, 0, 200, 100}));

    gdi::Dc* second = gdi::dc_create_image_printer({200, 100}, 100.0, 50.0);
    // The first page is already red, so the box needs a blank one. After the swap the old printer
    // is in second and is deleted below, while TearDown deletes the new one.
    std::swap(printer, second);
    printer_info_set(0, 10, 5, 30, 20);
    ASSERT_EQ(dev_print(view, nullptr, 0, 0, 40, 10, printer), 0);
    // The box is 20 by 15 millimetres, hence 40 by 30 pixels.
    EXPECT_EQ(red_pixels(&bounds), 40 * 30);
    EXPECT_EQ(bounds, (gdi::Rect{20, 10, 60, 40}));
    // The layout's origin for this box is (20, 10), and none of that shift may stay on the printer
    // after the print.
    EXPECT_EQ(gdi::get_viewport_origin(printer), (gdi::Point{0, 0}));
    gdi::dc_delete(second);
}

TEST_F(Print, TheViewIsRestoredFieldByField) {
    const kv_view before = [this] {
        kv_view copy;
        copy.window = view->window;
        copy.window_dc = view->window_dc;
        copy.target = view->target;
        copy.base_buffer = view->base_buffer;
        copy.display_buffer = view->display_buffer;
        copy.feedback_dc = view->feedback_dc;
        copy.draw_mode = view->draw_mode;
        copy.client_width = view->client_width;
        copy.client_height = view->client_height;
        copy.matrix = view->matrix;
        copy.inverse = view->inverse;
        // This is a pointer, so the copy keeps the address the view was using, and the check below
        // demands that same address again.
        copy.current = view->current;
        return copy;
    }();
    const auto same = [&](const char* what) {
        EXPECT_EQ(view->window, before.window) << what;
        EXPECT_EQ(view->window_dc, before.window_dc) << what;
        EXPECT_EQ(view->target, before.target) << what;
        EXPECT_EQ(view->base_buffer, before.base_buffer) << what;
        EXPECT_EQ(view->display_buffer, before.display_buffer) << what;
        EXPECT_EQ(view->feedback_dc, before.feedback_dc) << what;
        EXPECT_EQ(view->draw_mode, before.draw_mode) << what;
        EXPECT_EQ(view->client_width, before.client_width) << what;
        EXPECT_EQ(view->client_height, before.client_height) << what;
        // Comparing bytes asks for the saved matrix itself; one worked out again with a rounding
        // difference would fail.
        EXPECT_EQ(std::memcmp(&view->matrix, &before.matrix, sizeof(kv_matrix)), 0) << what;
        EXPECT_EQ(std::memcmp(&view->inverse, &before.inverse, sizeof(kv_matrix)), 0) << what;
        EXPECT_EQ(view->current, before.current) << what;
    };
    // The four entries cross fitting and true size with and without a box, so every combination
    // has to restore the view. Only the first entry must name its type for the list to be deduced.
    for (const kv_printer_info& info : {kv_printer_info{1, 0, 0, 0, 0},
                                        {1, 10, 5, 50, 45},
                                        {0, 0, 0, 0, 0},
                                        {0, 10, 5, 30, 20}}) {
        printer_info_set(info.fit, info.left, info.top, info.right, info.bottom);
        ASSERT_EQ(dev_print(view, nullptr, 0, 0, 40, 10, printer), 0);
        same("after a print");
    }
    // Refusals keep the view and draw nothing.
    gdi::Dc* flat = gdi::dc_create_image_printer({200, 100}, 0.0, 50.0);
    // Code 101 answers a page with no width in millimetres, and below also a null printer, a world
    // box of zero width and a null view.
    EXPECT_EQ(dev_print(view, nullptr, 0, 0, 40, 10, flat), 101);
    // A white pixel shows that the refusal came before the background fill.
    EXPECT_EQ(pixel(flat, 5, 5), white);
    gdi::dc_delete(flat);
    EXPECT_EQ(dev_print(view, nullptr, 0, 0, 40, 10, nullptr), 101);
    EXPECT_EQ(dev_print(view, nullptr, 0, 0, 0, 10, printer), 101);
    EXPECT_EQ(dev_print(nullptr, nullptr, 0, 0, 40, 10, printer), 101);
    same("after refusals");
}

TEST_F(Print, OnePagePdf) {
    velmar_test::TempDir dir;
    const QString file = QString::fromStdString((dir / "print.pdf").string());
    {
        // The writer lives in an inner scope so that it is finished with the file before the file
        // is read back. The printer context was given its address and is therefore deleted first,
        // inside the same scope.
        QPdfWriter writer(file);
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::A4));
        gdi::Dc* pdf = gdi::dc_create_printer(&writer);
        ASSERT_NE(pdf, nullptr);
        const gdi::DeviceCaps caps = gdi::device_caps(pdf);
        // 600 dots per inch are about 23.6 per millimetre; the tolerance leaves room for sizes
        // rounded to whole units.
        EXPECT_NEAR(caps.horz_res / caps.horz_size_mm, 600 / 25.4, 0.5);
        printer_info_set(1, 0, 0, 0, 0);
        EXPECT_EQ(dev_print(view, nullptr, 0, 0, 40, 10, pdf), 0);
        gdi::dc_delete(pdf);
    }
    std::ifstream in(dir / "print.pdf", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that could not be opened reads as an empty string and stops the test here.
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(0, 4), "%PDF");
    int pages = 0;
    // The search text is also the start of "/Type /Pages", the page tree node, so a match whose 12
    // characters spell that adds nothing to the count.
    for (std::size_t at = bytes.find("/Type /Page"); at != std::string::npos;
         at = bytes.find("/Type /Page", at + 1))
        pages += bytes.compare(at, 12, "/Type /Pages") == 0 ? 0 : 1;
    EXPECT_EQ(pages, 1);
}

} // namespace
