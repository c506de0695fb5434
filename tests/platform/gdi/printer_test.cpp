#include "canvas.h"
#include "temp_dir.h"

#include <QFile>
#include <QPageSize>
#include <QPdfWriter>

#include <gtest/gtest.h>

namespace {

using namespace gdi_test;

// A PDF writer (A4, 600 dpi) takes drawing and text; deleting the context ends the document.
TEST(GdiPrinter, PdfWriterPageAndDocument) {
    ensure_gui();
    velmar_test::TempDir dir;
    const QString path = QString::fromStdString((dir / "page.pdf").string());
    {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(600);
        gdi::Dc* dc = gdi::dc_create_printer(&writer);
        ASSERT_NE(dc, nullptr);
        EXPECT_TRUE(gdi::dc_is_printer(dc));
        const gdi::DeviceCaps caps = gdi::device_caps(dc);
        EXPECT_TRUE(caps.printer);
        EXPECT_NEAR(caps.horz_res / caps.horz_size_mm, 600 / 25.4, 0.2);
        EXPECT_NEAR(caps.vert_res / caps.vert_size_mm, 600 / 25.4, 0.2);
        EXPECT_GT(caps.horz_size_mm, 150);
        EXPECT_LT(caps.horz_size_mm, 211);
        gdi::Pen* pen = gdi::pen_create_geometric({12, red, {20, 10}});
        gdi::select_object(dc, pen);
        gdi::set_rop2(dc, gdi::RopNotXor);
        gdi::rectangle(dc, 100, 100, 2000, 1500);
        gdi::pie(dc, 100, 100, 2000, 1500, 2000, 800, 1000, 100);
        gdi::move_to(dc, 0, 0);
        gdi::line_to(dc, 3000, 3000);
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
        EXPECT_EQ(page->pixel(20, 20) & 0xffffffu, rgb_of(c.want));
        EXPECT_EQ(page->pixel(5, 5) & 0xffffffu, 0xffffffu);
        gdi::select_object(dc, gdi::stock(gdi::StockObject::WhiteBrush));
        gdi::object_delete(brush);
        gdi::dc_delete(dc);
    }

    // A pattern brush in mask mode: the 0-bits in the text colour, the 1-bits leave the paper.
    std::array<std::uint8_t, 32> rows{};
    rows.fill(0xff);
    rows[0] = 0x7f;
    gdi::Bitmap* bits = gdi::bitmap_create_mono16(rows);
    gdi::Brush* pattern = gdi::brush_create_pattern(bits);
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
        EXPECT_EQ(page->pixel(16, 16) & 0xffffffu, 0xff0000u);
        EXPECT_EQ(page->pixel(17, 16) & 0xffffffu, rop == gdi::RopMask ? 0xffffffu : 0x0000ffu);
        gdi::select_object(dc, gdi::stock(gdi::StockObject::WhiteBrush));
        gdi::dc_delete(dc);
    }
    gdi::object_delete(pattern);
}

} // namespace
