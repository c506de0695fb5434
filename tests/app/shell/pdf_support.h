// A printed PDF page read back with the poppler tools: the page as a grey picture at ten pixels
// per millimetre, inked and white places on it, and the tools' own reports.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <string>

namespace pdf_test {

// The page is read back at 254 dots per inch: ten pixels per millimetre.
constexpr int kPixelsPerMm = 10;
constexpr double kA4HeightMm = 297.0;

// Whether the page can be read back at all (poppler-utils installed).
inline bool have_tools() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}
inline constexpr const char* kMissingTools =
    "pdftoppm not found: the PDF checks need poppler-utils";

// The printer set to write an A4 portrait PDF file with the margins (millimetres).
inline void set_pdf(QPrinter& printer, const QString& path, double margins) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(margins, margins, margins, margins), QPageLayout::Millimeter);
}

// What the tool wrote to its standard output.
inline std::string run_tool(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(60000);
    return p.readAllStandardOutput().toStdString();
}

// The first page at ten pixels per millimetre, in grey without smoothing.
inline QImage page(const QString& file) {
    const QString stem = file + QStringLiteral("-page");
    run_tool(QStringLiteral("pdftoppm"),
             {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-gray"),
              QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
              QStringLiteral("no"), QStringLiteral("-singlefile"), file, stem});
    return QImage(stem + QStringLiteral(".pgm"));
}

// Inked (not paper white) somewhere within a pixel of the point given in millimetres from the
// lower-left corner of an A4 page.
inline bool inked(const QImage& image, double x_mm, double y_mm) {
    const int x = static_cast<int>(x_mm * kPixelsPerMm);
    const int y = static_cast<int>((kA4HeightMm - y_mm) * kPixelsPerMm);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.valid(x + dx, y + dy) && qGray(image.pixel(x + dx, y + dy)) < 224)
                return true;
    return false;
}

// The line from (x1, y) to (x2, y) mm is inked along its length and white 2 mm beyond its ends
// and 1 mm above and below.
inline void expect_horizontal_line(const QImage& image, double x1, double x2, double y) {
    for (double x = x1 + 0.5; x < x2; x += 1.0)
        EXPECT_TRUE(inked(image, x, y)) << x << ", " << y;
    EXPECT_FALSE(inked(image, x1 - 2.0, y)) << "before " << x1;
    EXPECT_FALSE(inked(image, x2 + 2.0, y)) << "after " << x2;
    EXPECT_FALSE(inked(image, (x1 + x2) / 2, y + 1.0));
    EXPECT_FALSE(inked(image, (x1 + x2) / 2, y - 1.0));
}

} // namespace pdf_test
