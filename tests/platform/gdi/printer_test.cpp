/*
 * Draws through printer contexts and checks what ends up on the page. One test writes a PDF
 * through a writer and reads the file back; the others use image printers, whose page can be read
 * pixel by pixel through dc_image. The image tests compare the page with colours worked out by
 * hand or with the same shape drawn on a memory canvas. Throughout, a created pen or brush is
 * replaced by a stock object before it is deleted, and page pixels are read before their context
 * goes.
 */
#include "canvas.h"
#include "temp_dir.h"

#include <QFile>
#include <QPageSize>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

namespace {

using namespace gdi_test;

// A PDF writer (A4, 600 dpi) takes drawing and text; deleting the context ends the document.
TEST(GdiPrinter, PdfWriterPageAndDocument) {
    ensure_gui();
    velmar_test::TempDir dir;
    const QString path = QString::fromStdString((dir / "page.pdf").string());
    {
        // The writer lives in this inner block so that it is destroyed before the file is read
        // back. The context is built on its address and has to be deleted first.
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(600);
        gdi::Dc* dc = gdi::dc_create_printer(&writer);
        ASSERT_NE(dc, nullptr);
        EXPECT_TRUE(gdi::dc_is_printer(dc));
        const gdi::DeviceCaps caps = gdi::device_caps(dc);
        EXPECT_TRUE(caps.printer);
        // 600 dots per inch over 25.4 mm is about 23.62 dots per mm, so this ties the pixel size
        // to the millimetre size on each axis.
        EXPECT_NEAR(caps.horz_res / caps.horz_size_mm, 600 / 25.4, 0.2);
        EXPECT_NEAR(caps.vert_res / caps.vert_size_mm, 600 / 25.4, 0.2);
        // A4 is 210 mm wide; the lower bound leaves room for page margins.
        EXPECT_GT(caps.horz_size_mm, 150);
        EXPECT_LT(caps.horz_size_mm, 211);
        gdi::Pen* pen = gdi::pen_create_geometric({12, red, {20, 10}});
        gdi::select_object(dc, pen);
        gdi::set_rop2(dc, gdi::RopNotXor);
        gdi::rectangle(dc, 100, 100, 2000, 1500);
        gdi::pie(dc, 100, 100, 2000, 1500, 2000, 800, 1000, 100);
        gdi::move_to(dc, 0, 0);
        gdi::line_to(dc, 3000, 3000);
        // The literal is split because a hex escape takes every hex digit that follows: in one
        // piece, the final e would become part of the \xDF escape.
        EXPECT_TRUE(gdi::text_out(dc, 200, 2000,
                                  "Gr\xF6\xDF"
                                  "e"));
        gdi::select_object(dc, gdi::stock(gdi::StockObject::BlackPen));
        gdi::object_delete(pen);
        EXPECT_TRUE(gdi::dc_delete(dc));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GT(bytes.size(), 500);
}

// Printers have no raster operations: not-xor and mask draw the plain colour, xor its inverse,
// a mask-mode pattern only its 0-bits; the page is white paper.
TEST(GdiPrinter, ImagePrinterDrawsWhatTheOperationGivesOnPaper) {
    struct Case {
        const char* name;
        int rop;
        gdi::Color want;
    };
    const gdi::Color colour = gdi::rgb(40, 120, 200);
    // White paper is 255 in each channel, so xor gives 255 - 40 = 215, 255 - 120 = 135 and 255 -
    // 200 = 55. A true xor drawn twice would return to white, as would not-xor, so the repeated
    // rectangle below tells the two behaviours apart.
    const Case cases[] = {
        {"copy", gdi::RopCopy, colour},
        {"not-xor", gdi::RopNotXor, colour},
        {"mask", gdi::RopMask, colour},
        {"xor", gdi::RopXor, gdi::rgb(215, 135, 55)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gdi::Dc* dc = gdi::dc_create_image_printer({60, 40}, 30.0, 20.0);
        ASSERT_NE(dc, nullptr);
        const gdi::DeviceCaps caps = gdi::device_caps(dc);
        EXPECT_EQ(caps.horz_res, 60);
        EXPECT_EQ(caps.vert_res, 40);
        EXPECT_DOUBLE_EQ(caps.horz_size_mm, 30.0);
        EXPECT_DOUBLE_EQ(caps.vert_size_mm, 20.0);
        gdi::Brush* brush = gdi::brush_create_solid(colour);
        gdi::select_object(dc, brush);
        gdi::select_object(dc, gdi::stock(gdi::StockObject::NullPen));
        gdi::set_rop2(dc, c.rop);
        gdi::rectangle(dc, 10, 10, 30, 30);
        gdi::rectangle(dc, 10, 10, 30, 30); // twice: no raster operation undoes it
        const QImage* page = gdi::dc_image(dc);
        ASSERT_NE(page, nullptr);
        // The mask drops the alpha byte, leaving only the colour to compare.
        EXPECT_EQ(page->pixel(20, 20) & 0xffffffu, rgb_of(c.want));
        EXPECT_EQ(page->pixel(5, 5) & 0xffffffu, 0xffffffu);
        gdi::select_object(dc, gdi::stock(gdi::StockObject::WhiteBrush));
        gdi::object_delete(brush);
        gdi::dc_delete(dc);
    }

    // A pattern brush in mask mode: the 0-bits in the text colour, the 1-bits leave the paper.
    std::array<std::uint8_t, 32> rows{};
    rows.fill(0xff);
    // Two bytes make a row of 16 pixels. 0x7f clears the top bit of the first byte, so the tile
    // has a single 0-bit, at its top left corner.
    rows[0] = 0x7f;
    gdi::Bitmap* bits = gdi::bitmap_create_mono16(rows);
    gdi::Brush* pattern = gdi::brush_create_pattern(bits);
    // The brush is used after its bitmap is deleted, so it must not depend on the caller's handle.
    gdi::object_delete(bits);
    for (int rop : {gdi::RopMask, gdi::RopCopy}) {
        SCOPED_TRACE(rop);
        gdi::Dc* dc = gdi::dc_create_image_printer({40, 40}, 10.0, 10.0);
        gdi::select_object(dc, pattern);
        gdi::select_object(dc, gdi::stock(gdi::StockObject::NullPen));
        gdi::set_rop2(dc, rop);
        gdi::set_text_color(dc, red);
        gdi::set_bk_color(dc, blue);
        gdi::rectangle(dc, 0, 0, 40, 40);
        const QImage* page = gdi::dc_image(dc);
        // The tile repeats every 16 pixels, so (16, 16) falls on the 0-bit and (17, 16) on a
        // 1-bit. Copy paints that 1-bit in the background colour, while mask leaves it as paper.
        EXPECT_EQ(page->pixel(16, 16) & 0xffffffu, 0xff0000u);
        EXPECT_EQ(page->pixel(17, 16) & 0xffffffu, rop == gdi::RopMask ? 0xffffffu : 0x0000ffu);
        gdi::select_object(dc, gdi::stock(gdi::StockObject::WhiteBrush));
        gdi::dc_delete(dc);
    }
    gdi::object_delete(pattern);
}

// Shapes filled without a pen cover the pixels of a memory surface on the image printer too,
// filled by their own outline: inside and outside agree, the two may differ only at a pixel
// on the shape's edge (one with a neighbour of the other kind in memory, or at the page's).
TEST(GdiPrinter, NullPenFillsMatchMemorySurfacesUpToEdgePixels) {
    struct Case {
        const char* name;
        std::function<void(gdi::Dc*)> draw;
    };
    const std::array<gdi::Point, 4> quad{{{3, 2}, {25, 4}, {20, 15}, {2, 12}}};
    const std::array<gdi::Point, 3> wedge{{{1, 1}, {28, 1}, {1, 16}}};
    // The cases include corners given right to left and a rectangle from 5,5 to 6,6, which still
    // has to fill something. The polygon lambdas hold references to the point arrays, which
    // outlive the loop.
    const Case cases[] = {
        {"rectangle", [](gdi::Dc* dc) { gdi::rectangle(dc, 0, 0, 21, 11); }},
        {"reversed rectangle", [](gdi::Dc* dc) { gdi::rectangle(dc, 27, 17, 4, 3); }},
        {"one pixel", [](gdi::Dc* dc) { gdi::rectangle(dc, 5, 5, 6, 6); }},
        {"ellipse", [](gdi::Dc* dc) { gdi::ellipse(dc, 0, 0, 21, 11); }},
        {"round", [](gdi::Dc* dc) { gdi::ellipse(dc, 2, 1, 18, 17); }},
        {"pie", [](gdi::Dc* dc) { gdi::pie(dc, 0, 0, 26, 18, 26, 9, 13, 0); }},
        {"chord", [](gdi::Dc* dc) { gdi::chord(dc, 1, 1, 27, 17, 1, 17, 27, 1); }},
        {"polygon", [&](gdi::Dc* dc) { gdi::polygon(dc, quad); }},
        {"triangle", [&](gdi::Dc* dc) { gdi::polygon(dc, wedge); }},
    };
    const int width = 30, height = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas memory(width, height);
        gdi::Dc* printer = gdi::dc_create_image_printer({width, height}, 30.0, 20.0);
        ASSERT_NE(printer, nullptr);
        for (gdi::Dc* dc : {memory.dc(), printer}) {
            gdi::select_object(dc, gdi::stock(gdi::StockObject::BlackBrush));
            gdi::select_object(dc, gdi::stock(gdi::StockObject::NullPen));
            c.draw(dc);
        }
        const QImage& page = *gdi::dc_image(printer);
        // Rows of the picture: '#' on both, 'p' only on the page, 'm' only in memory.
        std::string picture;
        bool same = true;
        int filled = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Only pure black counts as filled on the page; a grey pixel would count as paper.
                const bool on_page = (page.pixel(x, y) & 0xffffffu) == 0;
                const bool in_memory = memory.at(x, y) == black;
                bool edge = false;
                // A pixel is on the edge if any pixel in the 3 by 3 block around it differs from
                // it in memory. For the rectangle 0,0 to 21,11, (0, 0) is an edge because (-1, -1)
                // counts as outside, but (1, 1) is not, so there both surfaces must agree.
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        // Beyond the page counts as outside the shape.
                        const int nx = x + dx, ny = y + dy;
                        const bool inside = nx >= 0 && ny >= 0 && nx < width && ny < height &&
                                            memory.at(nx, ny) == black;
                        edge = edge || inside != in_memory;
                    }
                filled += in_memory ? 1 : 0;
                same = same && (on_page == in_memory || edge);
                picture += on_page ? (in_memory ? '#' : 'p') : (in_memory ? 'm' : '.');
            }
            picture += '\n';
        }
        // Without this, two blank surfaces would pass as equal.
        EXPECT_GT(filled, 0);
        EXPECT_TRUE(same) << picture;
        gdi::select_object(printer, gdi::stock(gdi::StockObject::WhiteBrush));
        gdi::dc_delete(printer);
    }

    // Under a pen the fill stays inside the outline's pixels.
    gdi::Dc* printer = gdi::dc_create_image_printer({width, height}, 30.0, 20.0);
    // No pen is selected here, so the context's default one draws the outline.
    gdi::Brush* brush = gdi::brush_create_solid(red);
    gdi::select_object(printer, brush);
    gdi::rectangle(printer, 2, 3, 21, 11);
    const QImage& page = *gdi::dc_image(printer);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The comparison works both ways: ink outside the box fails, and so does a gap within
            // it. Right and bottom are exclusive, so the last inked pixel is (20, 10).
            const bool inside = x >= 2 && x < 21 && y >= 3 && y < 11;
            EXPECT_EQ((page.pixel(x, y) & 0xffffffu) != 0xffffffu, inside) << x << ", " << y;
        }
    // The loop accepts any colour but white; this shows that the interior comes from the brush.
    EXPECT_EQ(page.pixel(10, 7) & 0xffffffu, rgb_of(red));
    gdi::select_object(printer, gdi::stock(gdi::StockObject::WhiteBrush));
    gdi::object_delete(brush);
    gdi::dc_delete(printer);
}

} // namespace
