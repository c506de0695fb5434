// The shipped plan as a new user shows it in three dimensions and prints it: "3D-Ansicht" turned,
// seen from the front, painted as faces and saved as "Bilder/Grundriss3D.VLM"; the picture taken
// into the main window, turned by a key and left again; the plan printed at 1 : 100 into
// "Bilder/Grundriss.pdf"; the saved picture opened without a save question.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QMarginsF>
#include <QPageLayout>
#include <QPointF>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogs/plotten_dlg.h"
#include "app/workspace_dialogs/ansicht_3d_dlg.h"
#include "pdf_support.h"
#include "platform/appkit/print.h"
#include "program_support.h"

namespace {

namespace res = velmar::res;
namespace fs = std::filesystem;
using app_test::Element;

class Plan3DPrintWalkTest : public app_test::ProgramTest {
protected:
    void TearDown() override {
        platform::appkit::set_print_dialog_hook(previous_print_);
        ProgramTest::TearDown();
    }
    // The print dialog taken as it opens (Return): the file it offers where no printer is
    // installed, else "Bilder/Grundriss.pdf" chosen as a PDF file on A4. The margins it prints
    // within are kept.
    void answer_print_dialog() {
        previous_print_ = platform::appkit::set_print_dialog_hook([this](QPrinter& printer) {
            offered = printer.outputFileName();
            if (!QPrinterInfo::availablePrinters().isEmpty())
                pdf_test::set_pdf(printer, QString::fromStdString(pdf.string()), 0.0);
            margins = printer.pageLayout().margins(QPageLayout::Millimeter);
            return true;
        });
    }
    static QAction* dialog_menu_item(velmar::C3DAnsichtDlg& dlg, const QStringList& path) {
        auto* bar = dlg.findChild<QMenuBar*>();
        return bar == nullptr ? nullptr : app_test::menu_item(bar->actions(), path);
    }
    // The button of tool bar 143 with the tip.
    QAction* bar_button(const QString& tip) const {
        auto* bar = frame().findChild<QToolBar*>(QString::number(res::IDR_ANSICHT_3D));
        if (bar == nullptr)
            return nullptr;
        for (QAction* a : bar->actions())
            if (a->toolTip() == tip)
                return a;
        return nullptr;
    }
    bool bar_shown() const {
        auto* bar = frame().findChild<QToolBar*>(QString::number(res::IDR_ANSICHT_3D));
        return bar != nullptr && bar->isVisible();
    }
    static int count_of_kind(const std::vector<Element>& all, int kind) {
        return static_cast<int>(std::count_if(
            all.begin(), all.end(), [kind](const Element& e) { return e.info.kind == kind; }));
    }

    const fs::path plan = start.path() / "Bilder" / "Grundriss.VLM";
    const fs::path picture = start.path() / "Bilder" / "Grundriss3D.VLM";
    const fs::path pdf = start.path() / "Bilder" / "Grundriss.pdf";
    QString offered;
    QMarginsF margins;

private:
    platform::appkit::PrinterDialogHook previous_print_;
};

TEST_F(Plan3DPrintWalkTest, PlanTurnedSavedAsPictureShownAndPrinted) {
    // "Öffnen..." of the shipped plan: nine walls 2.5 high and the four lines of its frame.
    chosen = {QString::fromStdString(plan.string())};
    choose({"&Datei", "Ö&ffnen..."});
    const std::vector<Element> sources = elements();
    ASSERT_EQ(sources.size(), 13u);
    std::multiset<int> source_colours;
    for (const Element& e : sources) {
        ASSERT_EQ(e.info.kind, KELVO_LINE);
        // A wall with heights becomes four lines, a line without heights one.
        for (int i = e.assoz[7].empty() ? 1 : 4; i > 0; --i)
            source_colours.insert(e.info.line_color);
    }
    ASSERT_EQ(source_colours.size(), 40u);

    // "&3D-Darstellung": the walls turned by the slider, seen from the front, painted as faces
    // and back as lines, then saved as a picture; OK.
    int opened = -1, turned = -1, faces = -1;
    double front_horizontal = 0, front_vertical = 0;
    std::string title;
    choose({"&Ansicht", "&3D-Darstellung"},
           {app_test::on_dialog<velmar::C3DAnsichtDlg>([&](velmar::C3DAnsichtDlg& dlg) {
               title = dlg.windowTitle().toStdString();
               opened = shell_test::elements_in(4);
               dlg.HorizontalSlider()->setValue(30);
               turned = dlg.renders;
               if (QAction* front = dialog_menu_item(dlg, {"&Ansicht", "&Vorne"}))
                   front->trigger();
               front_horizontal = ws().view3d_horizontal;
               front_vertical = ws().view3d_vertical;
               auto* face_box = dlg.findChild<QCheckBox*>(QString::number(res::IDC_3D_FACES));
               face_box->click();
               faces = shell_test::elements_in(4);
               face_box->click();
               chosen = {QString::fromStdString(picture.string())};
               dlg.findChild<QPushButton*>(QString::number(res::IDC_3D_SAVE))->click();
               dlg.findChild<QPushButton*>("1")->click();
           })});
    EXPECT_EQ(title, "3D-Ansicht");
    EXPECT_EQ(opened, 40);
    EXPECT_EQ(turned, 2); // the opening, then the slider
    EXPECT_DOUBLE_EQ(front_horizontal, 360.0);
    EXPECT_DOUBLE_EQ(front_vertical, 270.0);
    EXPECT_EQ(faces, 13); // every line a face, the walls without height too
    ASSERT_TRUE(fs::exists(picture));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();

    // The main window shows the front picture in drawing 2; W turns it 5 degrees.
    ASSERT_TRUE(view->InView3D());
    EXPECT_EQ(ws().GetDrawingId(), 2);
    EXPECT_EQ(shell_test::elements_in(2), 40);
    EXPECT_TRUE(bar_shown());
    QTest::keyClick(view, 'W');
    settle();
    EXPECT_DOUBLE_EQ(ws().view3d_horizontal, 365.0);
    EXPECT_EQ(shell_test::elements_in(2), 40);

    // "Zurück zur Zeichnung": the plan again, unchanged.
    QAction* back = bar_button(QStringLiteral("Zurück zur Zeichnung"));
    ASSERT_NE(back, nullptr);
    back->trigger();
    settle();
    EXPECT_FALSE(view->InView3D());
    EXPECT_FALSE(bar_shown());
    EXPECT_EQ(ws().GetDrawingId(), 1);
    EXPECT_EQ(shell_test::element_count(), 13);
    EXPECT_FALSE(shell_test::drawing_changed());

    // "&Drucken...": the window (0, 0) 12 x 9 at 1 : 100 from (20, 20) mm, framed by the current
    // line object; the print dialog taken as it opens.
    answer_print_dialog();
    choose({"&Datei", "&Drucken..."},
           {app_test::on_dialog<velmar::CPlottenDlg>([](velmar::CPlottenDlg& dlg) {
               qobject_cast<QCheckBox*>(dlg.GetDlgItem(res::IDC_PLOT_FIT))->click();
               const std::pair<int, const char*> fields[] = {
                   {res::IDC_PLOT_SCALE, "100"},   {res::IDC_PLOT_WINDOW_X, "0"},
                   {res::IDC_PLOT_WINDOW_Y, "0"},  {res::IDC_PLOT_LENGTH, "12"},
                   {res::IDC_PLOT_HEIGHT, "9"},    {res::IDC_PLOT_ORIGIN_X, "20"},
                   {res::IDC_PLOT_ORIGIN_Y, "20"},
               };
               for (const auto& [id, text] : fields)
                   qobject_cast<QLineEdit*>(dlg.GetDlgItem(id))->setText(QString::fromUtf8(text));
               qobject_cast<QAbstractButton*>(dlg.GetDlgItem(res::IDC_PLOT_FRAME_LINE))->click();
               app_test::click_button(dlg, 1);
           })});
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        EXPECT_EQ(offered, QString::fromStdString(pdf.string()));
    }
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    EXPECT_FALSE(shell_test::drawing_changed());

    // "Öffnen..." of the picture asks no save question: it holds the front view's lines in the
    // colours of their walls, the bases on one level, the tops 2.5 above them.
    chosen = {QString::fromStdString(picture.string())};
    choose({"&Datei", "Ö&ffnen..."});
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    const std::vector<Element> lines = elements();
    EXPECT_EQ(count_of_kind(lines, KELVO_LINE), 40);
    std::multiset<int> colours;
    std::vector<double> heights;
    for (const Element& e : lines) {
        colours.insert(e.info.line_color);
        for (int i = 0; i < 2; ++i)
            heights.push_back(e.info.points[i].y);
    }
    EXPECT_EQ(colours, source_colours);
    ASSERT_FALSE(heights.empty());
    const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
    EXPECT_NEAR(*high - *low, 2.5, 0.01);
    for (const double y : heights)
        EXPECT_TRUE(std::fabs(y - *low) < 0.01 || std::fabs(y - *high) < 0.01) << y;

    // The page, placed within the printable area: a metre is 10 mm.
    if (!pdf_test::have_tools())
        GTEST_SKIP() << pdf_test::kMissingTools;
    const QImage page = pdf_test::page(QString::fromStdString(pdf.string()));
    ASSERT_FALSE(page.isNull());
    const auto at = [&](double x, double y) {
        return QPointF(margins.left() + 20.0 + 10.0 * x, margins.bottom() + 20.0 + 10.0 * y);
    };
    // The inner wall (0, 4) - (3, 4) and the one beside the door, (4, 4) - (7, 4).
    for (const auto& [from, to] : {std::pair{0.0, 3.0}, std::pair{4.0, 7.0}}) {
        const QPointF a = at(from, 4.0);
        const QPointF b = at(to, 4.0);
        pdf_test::expect_horizontal_line(page, a.x(), b.x(), a.y());
    }
    // The frame along the window's edges, over the outer walls.
    for (const auto& [x, y] :
         {std::pair{0.0, 2.0}, std::pair{12.0, 7.0}, std::pair{3.5, 0.0}, std::pair{9.5, 9.0}}) {
        const QPointF p = at(x, y);
        EXPECT_TRUE(pdf_test::inked(page, p.x(), p.y())) << x << ", " << y;
    }
    // The plan's own frame lies outside the window: not on the page.
    for (const auto& [x, y] :
         {std::pair{-1.0, 4.0}, std::pair{13.0, 4.0}, std::pair{6.0, 10.0}, std::pair{6.0, -1.0}}) {
        const QPointF p = at(x, y);
        EXPECT_FALSE(pdf_test::inked(page, p.x(), p.y())) << x << ", " << y;
    }
}

} // namespace
