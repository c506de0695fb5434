// Printing end to end: the plot of a window or of the whole drawing written as a PDF page and
// read back with the poppler tools (page size, inked and white places at 10 pixels per
// millimetre, text, images, file size), and the print command around it.
#include "pdf_support.h"
#include "view_support.h"

#include "app/dialogs/plotten_dlg.h"
#include "platform/appkit/print.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

namespace shell_test {
namespace {

namespace appkit = platform::appkit;
using pdf_test::expect_horizontal_line;
using pdf_test::inked;
using pdf_test::page;
using pdf_test::run_tool;
using pdf_test::set_pdf;

// The drawing in metres of the window tests: a line inside the window, one crossing its right
// edge at x = 20, a slanted filled area and a text.
constexpr const char* kFixture = "plot/Plotfenster.VLM";

const std::filesystem::path kShippedData =
    std::filesystem::path(VELMAR_FIXTURES) / "../../app/data";

class PrintTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        if (!pdf_test::have_tools())
            GTEST_SKIP() << pdf_test::kMissingTools;
        // The program's own palette, and a drawing on its white: white paper, black lines.
        std::filesystem::copy_file(kShippedData / "INIT" / "colors.txt",
                                   start / "init" / "colors.txt",
                                   std::filesystem::copy_options::overwrite_existing);
        start_view();
        int32_t status = 0;
        Kelvo_drawing_set_bg(0, &status);
    }
    void TearDown() override {
        appkit::set_print_dialog_hook(previous_);
        ViewTest::TearDown();
    }

    // The print dialog answered with a PDF file on A4 with the margins (millimetres).
    void answer_print_dialog(const std::string& name, double margins = 0.0) {
        const QString path = pdf(name);
        previous_ = appkit::set_print_dialog_hook([this, path, margins](QPrinter& printer) {
            ++print_dialogs;
            offered = printer.outputFileName();
            set_pdf(printer, path, margins);
            return true;
        });
    }
    QString pdf(const std::string& name) const {
        return QString::fromStdString((start.dir / name).string());
    }
    // Prints the workspace's plot settings into the PDF file.
    QString print(const std::string& name, double margins = 0.0) {
        QPrinter& printer = appkit::printer();
        set_pdf(printer, pdf(name), margins);
        view->OnPrint(printer);
        return pdf(name);
    }
    // The fixture opened, and its window (0, 0) 20 x 25 set at 1 : 100 with the origin
    // (5, 10) mm and frame 1.
    void open_window_fixture() {
        ASSERT_EQ(ws().LoadDrawing(start.dir.path().string() + "/plot/", "Plotfenster.VLM"), 1);
        ws().drawing_unit = 0;
        ws().plot_fit_to_sheet = 0;
        ws().plot_scale = 100.0;
        ws().plot_window_x = 0.0;
        ws().plot_window_y = 0.0;
        ws().plot_window_length = 20.0;
        ws().plot_window_height = 25.0;
        ws().plot_origin_x = 5.0;
        ws().plot_origin_y = 10.0;
        ws().plot_frame = 1;
    }

    int print_dialogs = 0;
    QString offered;

private:
    appkit::PrinterDialogHook previous_;
};

TEST_F(PrintTest, WindowAtItsScaleAndPlaceFramedAndMasked) {
    open_window_fixture();
    const QString file = print("fenster.pdf");
    // A4, which the PDF states in whole points.
    EXPECT_NE(run_tool(QStringLiteral("pdfinfo"), {file}).find("595 x 842 pts (A4)"),
              std::string::npos);
    const QImage image = page(file);
    ASSERT_EQ(image.width(), 2100);
    ASSERT_NEAR(image.height(), 2970, 1);
    // (2, 3) - (12, 3) m at 1 : 100 from the origin (5, 10) mm.
    expect_horizontal_line(image, 25.0, 125.0, 40.0);
    // The frame around the window: 5 .. 205 and 10 .. 260 mm.
    for (const double y : {60.0, 150.0, 250.0}) {
        EXPECT_TRUE(inked(image, 5.0, y)) << y;
        EXPECT_TRUE(inked(image, 205.0, y)) << y;
    }
    for (const double x : {30.0, 100.0, 200.0}) {
        EXPECT_TRUE(inked(image, x, 10.0)) << x;
        EXPECT_TRUE(inked(image, x, 260.0)) << x;
    }
    // The line crossing the window's right edge at (15, 20) - (30, 20) m stops at the frame.
    for (const double x : {160.0, 180.0, 200.0})
        EXPECT_TRUE(inked(image, x, 210.0)) << x;
    for (const double x : {207.0, 209.0})
        EXPECT_FALSE(inked(image, x, 210.0)) << x;
    // Vector throughout: the text is text, and there is no picture.
    EXPECT_NE(run_tool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}).find("Plot"),
              std::string::npos);
    const std::string images =
        run_tool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file});
    EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 2) << images;
    // The plot settings stay as they were set.
    EXPECT_EQ(ws().plot_window_length, 20.0);
    EXPECT_EQ(ws().plot_window_height, 25.0);
}

TEST_F(PrintTest, MarginsMoveThePlotIntoThePrintableArea) {
    open_window_fixture();
    const QImage image = page(print("rand.pdf", 10.0));
    expect_horizontal_line(image, 35.0, 135.0, 50.0);
}

// A drawing in millimetres with the bounds of an A4 page, fitted: the page shows it at its size.
TEST_F(PrintTest, FitOfAnA4DrawingPutsItsLineInPlace) {
    ws().drawing_unit = 2;
    ws().SetDrawingBounds(0.0, 0.0, 210.0, 297.0);
    ASSERT_EQ(ws().CreateLine(10.0, 20.0, 110.0, 20.0, 1), 1);
    ws().plot_fit_to_sheet = 1;
    const QImage image = page(print("fit.pdf"));
    expect_horizontal_line(image, 10.0, 110.0, 20.0);
}

// An area is filled by its own outline on paper: its size in the file does not grow with its
// height on the page.
TEST_F(PrintTest, SlantedAreaSizeDoesNotGrowWithItsHeight) {
    ws().drawing_unit = 2;
    ws().plot_scale = 1.0;
    ws().plot_window_length = 200.0;
    ws().plot_window_height = 280.0;
    qint64 sizes[2] = {0, 0};
    const double heights[2] = {10.0, 250.0};
    for (int i = 0; i < 2; ++i) {
        int32_t status = 0;
        Kelvo_drawing_clear(&status);
        // Solid black, not the area definition's fill.
        ws().no_definition = 1;
        ws().SetFillPattern(1);
        ws().SetFillColor(1);
        const double h = heights[i];
        const kelvo_point area[4] = {
            {20.0, 20.0}, {60.0, 20.0}, {160.0, 20.0 + h}, {120.0, 20.0 + h}};
        ASSERT_EQ(ws().CreateArea(area, 4, 1), 1);
        const QString file = print("flaeche" + std::to_string(i) + ".pdf");
        sizes[i] = QFile(file).size();
        EXPECT_TRUE(inked(page(file), 90.0, 20.0 + h / 2)) << h;
    }
    EXPECT_LE(sizes[1], sizes[0] * 11 / 10) << sizes[0] << " " << sizes[1];
}

// The first-paint rule holds for the window, not for the page.
TEST_F(PrintTest, PrintRightAfterAZoomPrintsTheDrawing) {
    open_window_fixture();
    view->OnZoomenVergroessern();
    ASSERT_EQ(view->first_paint, 0);
    expect_horizontal_line(page(print("zoom.pdf")), 25.0, 125.0, 40.0);
}

TEST_F(PrintTest, TwoPrintsWithTheSameSettingsGiveTheSamePage) {
    open_window_fixture();
    const QImage first = page(print("eins.pdf"));
    const QImage second = page(print("zwei.pdf"));
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first == second);
}

// A click waiting while the page is drawn does not break the drawing off: the element drawn
// last is on the page.
TEST_F(PrintTest, AClickDuringALongPrintDoesNotShortenIt) {
    int32_t status = 0;
    for (int i = 0; i < 100000 - 1; ++i) {
        const kelvo_point points[2] = {{0.0, 0.0}, {10.0, 0.0}};
        ASSERT_EQ(Kelvo_element_new(KELVO_LINE, 2, points, 0, nullptr, nullptr, &status), 0);
    }
    ASSERT_EQ(ws().CreateLine(10.0, 200.0, 110.0, 200.0, 1), 1);
    ws().drawing_unit = 2;
    ws().SetDrawingBounds(0.0, 0.0, 210.0, 297.0);
    ws().plot_fit_to_sheet = 1;
    const QPointF at(20, 20);
    QApplication::postEvent(view,
                            new QMouseEvent(QEvent::MouseButtonPress, at, view->mapToGlobal(at),
                                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    const QImage image = page(print("lang.pdf"));
    expect_horizontal_line(image, 10.0, 110.0, 200.0);
    settle();
}

// The print command: the plot dialog preset from the drawing, the print dialog after its OK.
class PrintCommandTest : public PrintTest {
protected:
    // Answers the next plot dialog: OK after the steps, or cancel.
    void answer_plot_dialog(bool ok, std::function<void(velmar::CPlottenDlg&)> steps = {}) {
        QTimer::singleShot(0, [this, ok, steps] {
            auto* dlg = dynamic_cast<velmar::CPlottenDlg*>(QApplication::activeModalWidget());
            if (dlg == nullptr)
                return;
            ++plot_dialogs;
            if (steps)
                steps(*dlg);
            qobject_cast<QPushButton*>(dlg->GetDlgItem(ok ? appkit::IDOK : appkit::IDCANCEL))
                ->click();
        });
    }
    int plot_dialogs = 0;
};

TEST_F(PrintCommandTest, CancelledDialogsWriteNothing) {
    answer_print_dialog("abbruch.pdf");
    answer_plot_dialog(false);
    view->OnFilePrint();
    EXPECT_EQ(plot_dialogs, 1);
    EXPECT_EQ(print_dialogs, 0);
    appkit::set_print_dialog_hook([this](QPrinter&) {
        ++print_dialogs;
        return false;
    });
    answer_plot_dialog(true);
    view->OnFilePrint();
    EXPECT_EQ(print_dialogs, 1);
    EXPECT_FALSE(QFile::exists(pdf("abbruch.pdf")));
}

TEST_F(PrintCommandTest, OkPrintsTheWindowChosenAndOffersAFileWithoutAPrinter) {
    open_window_fixture();
    view->GetDocument().SetTitle(QStringLiteral("Plotfenster.VLM"));
    answer_print_dialog("befehl.pdf");
    // The dialog shows the sheet at 1 : 1000; the window is typed in.
    answer_plot_dialog(true, [](velmar::CPlottenDlg& dlg) {
        EXPECT_EQ(qobject_cast<QLineEdit*>(dlg.GetDlgItem(velmar::res::IDC_PLOT_SCALE))->text(),
                  "1000");
        const std::pair<int, const char*> fields[] = {
            {velmar::res::IDC_PLOT_SCALE, "100"},   {velmar::res::IDC_PLOT_WINDOW_X, "0"},
            {velmar::res::IDC_PLOT_WINDOW_Y, "0"},  {velmar::res::IDC_PLOT_LENGTH, "20"},
            {velmar::res::IDC_PLOT_HEIGHT, "25"},   {velmar::res::IDC_PLOT_ORIGIN_X, "5"},
            {velmar::res::IDC_PLOT_ORIGIN_Y, "10"},
        };
        qobject_cast<QCheckBox*>(dlg.GetDlgItem(velmar::res::IDC_PLOT_FIT))->click();
        for (const auto& [id, text] : fields)
            qobject_cast<QLineEdit*>(dlg.GetDlgItem(id))->setText(QString::fromUtf8(text));
    });
    appkit::printer().setOutputFileName(QString());
    view->OnFilePrint();
    EXPECT_EQ(plot_dialogs, 1);
    EXPECT_EQ(print_dialogs, 1);
    EXPECT_EQ(ws().plot_frame, 1);
    EXPECT_EQ(ws().plot_fit_to_sheet, 0);
    expect_horizontal_line(page(pdf("befehl.pdf")), 25.0, 125.0, 40.0);
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        EXPECT_EQ(offered, start.q("Bilder/Plotfenster.pdf"));
    }
}

// Makes the window fixture (run with --gtest_also_run_disabled_tests to write it anew).
TEST_F(PrintTest, DISABLED_WritePlotWindowFixture) {
    ws().drawing_unit = 0;
    ws().SetDrawingBounds(0.0, 0.0, 30.0, 30.0);
    ASSERT_EQ(ws().CreateLine(2.0, 3.0, 12.0, 3.0, 1), 1);
    ASSERT_EQ(ws().CreateLine(15.0, 20.0, 30.0, 20.0, 1), 1);
    ws().no_definition = 1;
    ws().SetFillPattern(1);
    const kelvo_point area[4] = {{3.0, 8.0}, {10.0, 8.0}, {14.0, 14.0}, {7.0, 14.0}};
    ASSERT_EQ(ws().CreateArea(area, 4, 1), 1);
    ws().no_definition = 0;
    ASSERT_EQ(ws().CreateText(2.0, 15.0, "Plotfenster", 1), 1);
    const std::filesystem::path fixture = std::filesystem::path(VELMAR_FIXTURES) / "app" / kFixture;
    std::filesystem::create_directories(fixture.parent_path());
    ASSERT_EQ(ws().SaveDrawing(fixture.string()), 1);
}

} // namespace
} // namespace shell_test
