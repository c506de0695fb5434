// The CADdy commands as a user gives them in the program started with "Menu=149": a drawing
// exported through "&Export" > "&CADdy", a new one begun, the PIC imported again without an INF
// file, saved and opened again; then a symbol file imported and kept as a symbol.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/workspace_dialogs/symbolauswahl_dlg.h"
#include "program_support.h"

namespace {

namespace res = velmar::res;
namespace fs = std::filesystem;
using app_test::Element;

class CaddyWalkTest : public app_test::Menu149ProgramTest {
protected:
    // A window point at the fractions of the view's width and height.
    QPoint at(double fx, double fy) const {
        return {static_cast<int>(fx * view->width()), static_cast<int>(fy * view->height())};
    }
    std::vector<Element> of_kind(int kind) {
        std::vector<Element> found;
        for (Element& e : elements())
            if (e.info.kind == kind)
                found.push_back(std::move(e));
        return found;
    }
};

TEST_F(CaddyWalkTest, DrawingExportedImportedSavedAndASymbolKept) {
    // Two lines, a circle (its centre, then a point of its rim) and the text "Achse A".
    command(res::ID_ERZEUGEN_STRECKE);
    for (const QPoint p : {at(0.1, 0.2), at(0.4, 0.3), at(0.2, 0.6), at(0.5, 0.5)})
        press(p);
    press(at(0.5, 0.5), Qt::RightButton);
    command(res::ID_ERZEUGEN_VOLLKREIS);
    press(at(0.75, 0.4));
    press(at(0.85, 0.4));
    press(at(0.85, 0.4), Qt::RightButton);
    command(res::ID_ERZEUGEN_TEXT,
            {answer_text("Achse A"), click(at(0.3, 0.8)), click(at(0.3, 0.8), Qt::RightButton)});
    EXPECT_EQ(view->interaction_state, 0);
    const std::vector<Element> lines = of_kind(KELVO_LINE);
    const std::vector<Element> circles = of_kind(KELVO_CIRCLE);
    const std::vector<Element> texts = of_kind(KELVO_TEXT);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(circles.size(), 1u);
    ASSERT_EQ(texts.size(), 1u);
    const velmar::CElementInfo& circle = circles[0].info;
    const velmar::CElementInfo& text = texts[0].info;
    const kelvo_point centre = world(at(0.75, 0.4));
    const kelvo_point rim = world(at(0.85, 0.4));
    const double radius = std::hypot(rim.x - centre.x, rim.y - centre.y);
    const double height = text.text_size * text.points[1].y;

    // "&Export" > "&CADdy" into "Bilder/Figuren.PIC".
    const fs::path pic = start.path() / "Bilder" / "Figuren.PIC";
    chosen = {QString::fromStdString(pic.string())};
    choose({"&Datei", "&Export", "&CADdy"});
    ASSERT_TRUE(fs::exists(pic));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();

    // "&Neu", "Nein": an empty drawing.
    answers = {platform::appkit::IDNO};
    choose({"&Datei", "&Neu"});
    EXPECT_EQ(shell_test::element_count(), 0);

    // The PIC imported, the INF dialog cancelled: the summary.
    messages.clear();
    file_dialogs.clear();
    chosen = {QString::fromStdString(pic.string()), std::nullopt};
    choose({"&Datei", "&Import", "&CADdy", "&PIC"});
    ASSERT_EQ(file_dialogs.size(), 2u);
    EXPECT_EQ(file_dialogs[1].default_suffix, "INF");
    EXPECT_EQ(messages, QStringList{"Anzahl Linien:2 Texte:1 Kreise:1 Symbole:0"});
    const int imported = shell_test::element_count();
    EXPECT_EQ(imported, 4);

    // Saved as "Bilder/Figuren.VLM" and opened again.
    ASSERT_EQ(save_new_open("Figuren.VLM"), imported);
    const std::vector<Element> lines_again = of_kind(KELVO_LINE);
    ASSERT_EQ(lines_again.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const velmar::CElementInfo& was = lines[i].info;
        const velmar::CElementInfo& is = lines_again[i].info;
        EXPECT_EQ(is.line_color, was.line_color);
        for (std::size_t p = 0; p < 2; ++p) {
            EXPECT_NEAR(is.points[p].x, was.points[p].x, 1e-9);
            EXPECT_NEAR(is.points[p].y, was.points[p].y, 1e-9);
        }
    }
    const std::vector<Element> arcs = of_kind(KELVO_ARC);
    ASSERT_EQ(arcs.size(), 1u);
    const velmar::CElementInfo& arc = arcs[0].info;
    EXPECT_NEAR(arc.points[0].x, circle.points[0].x, 1e-9);
    EXPECT_NEAR(arc.points[0].y, circle.points[0].y, 1e-9);
    EXPECT_NEAR(arc.points[0].x, centre.x, 1e-9);
    EXPECT_NEAR(arc.points[0].y, centre.y, 1e-9);
    EXPECT_NEAR(arc.points[3].x, radius, 1e-6);
    EXPECT_NEAR(arc.points[4].x - arc.points[3].y, 2 * M_PI, 1e-6); // a full turn
    const std::vector<Element> texts_again = of_kind(KELVO_TEXT);
    ASSERT_EQ(texts_again.size(), 1u);
    const velmar::CElementInfo& text_again = texts_again[0].info;
    EXPECT_EQ(text_again.text, "Achse A");
    EXPECT_NEAR(text_again.points[0].x, text.points[0].x, 1e-9);
    EXPECT_NEAR(text_again.points[0].y, text.points[0].y, 1e-9);
    // The height divided by 1.1, kept by the engine in tenths.
    EXPECT_NEAR(text_again.text_size * text_again.points[1].y, height / 1.1, 0.05);

    // "&SYB": the door imported into an emptied drawing and saved as the symbol "TUER2".
    const fs::path syb = start.path() / "Bilder" / "TUER2.SYB";
    fs::copy_file(fs::path(VELMAR_FIXTURES) / "formats" / "caddy" / "tuer2.syb", syb);
    messages.clear();
    chosen = {QString::fromStdString(syb.string())};
    std::string title;
    choose({"&Datei", "&Import", "&CADdy", "&SYB"},
           {app_test::on_dialog<velmar::CSymbolauswahlDlg>([&](velmar::CSymbolauswahlDlg& dlg) {
               title = dlg.windowTitle().toStdString();
               qobject_cast<QLineEdit*>(dlg.GetDlgItem(res::IDC_SYMBOL_NAME))->setText("TUER2");
               app_test::click_button(dlg, 1);
           })});
    EXPECT_EQ(messages, QStringList{"Anzahl Linien:2 Texte:1 Kreise:1 Symbole:0"});
    EXPECT_EQ(title, "Symbol speichern");
    EXPECT_EQ(shell_test::element_count(), 4);
    EXPECT_TRUE(fs::exists(start.path() / "SYMBOLE" / "ALLGEM" / "TUER2.VLM"));
}

} // namespace
