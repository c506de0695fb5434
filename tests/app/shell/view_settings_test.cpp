// The settings and filter commands one after another in the running program, as a user gives
// them on a plan of two lines and a rectangle: the grid of 10 shown through "&Parameter", the work
// layer chosen on the object bar, a line drawn and given red, "0.50 mm" and layer 7 in its sheet
// (then the same sheet cancelled), its layer switched off and on, the lines hidden and shown by
// kind; the drawing saved as "Bilder/Rundgang.VLM", a new one begun ("Einstellungen" cancelled)
// and the file opened again.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/dialogs/darzustellende_elemente_dlg.h"
#include "app/workspace_dialogs/darstellungsfolien_dlg.h"
#include "app/workspace_dialogs/settings.h"
#include "kelvo.h"
#include "platform/appkit/data_exchange.h"
#include "program_support.h"
#include "shell_support.h"
#include "widget_input.h"

namespace {

namespace res = velmar::res;
using app_test::click_button;
using app_test::Element;
using app_test::on_dialog;
using velmar::CSettings;

class SettingsWalkTest : public app_test::ProgramTest {
protected:
    // The plan: lines (-300, -100)-(-100, -100) and (100, -100)-(300, -100) and the rectangle
    // (-50, -300)-(50, -200), on the sheet (-500, -500)-(500, 500).
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_EQ(ws().CreateLine(-300.0, -100.0, -100.0, -100.0, 1), 1);
        ASSERT_EQ(ws().CreateLine(100.0, -100.0, 300.0, -100.0, 1), 1);
        ASSERT_EQ(ws().CreateRectangle(-50.0, -300.0, 50.0, -200.0), 1);
        ws().SetDrawingBounds(-500.0, -500.0, 500.0, 500.0);
        view->OnBildNeuZeichnen();
        settle();
    }

    std::uint32_t pixel(QPoint p) const {
        return view->record()->surface().pixel(p.x(), p.y()) & 0xffffffu;
    }
    // Whether a pixel next to the world point differs from the picture's background.
    bool drawn_at(double x, double y) const {
        const QPoint p = device(x, y);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (pixel(p + QPoint(dx, dy)) != 0xffffffu)
                    return true;
        return false;
    }
    // What the picture shows of the new line, the plan's lines and the rectangle, each probed
    // half a grid step from the grid's points.
    std::vector<bool> shown() const {
        return {drawn_at(-5.0, 195.0), drawn_at(-205.0, -100.0), drawn_at(205.0, -100.0),
                drawn_at(-5.0, -200.0)};
    }

    // A control of the sheet's active page.
    template <class W>
    static W* control(CSettings& sheet, int id) {
        auto* w = qobject_cast<W*>(platform::appkit::find_control(sheet.GetActivePage(), id));
        EXPECT_NE(w, nullptr) << "control " << id;
        return w;
    }
    // The layer tree: a click on the layer's item, then OK.
    static std::function<bool()> click_layer(int layer) {
        return on_dialog<velmar::CDarstellungsfolienDlg>(
            [layer](velmar::CDarstellungsfolienDlg& d) {
                d.Tree()->setCurrentItem(d.LayerItem(layer));
                click_button(d, 1);
            });
    }
    // The kind dialog: "Strecken" ticked or unticked, then OK.
    static std::function<bool()> toggle_lines() {
        return on_dialog<velmar::CDarzustellendeElementeDlg>(
            [](velmar::CDarzustellendeElementeDlg& d) {
                static_cast<QCheckBox*>(d.GetDlgItem(1029))->click();
                click_button(d, 1);
            });
    }
    // The fields of the drawing's view record.
    static std::vector<std::string> view_record() {
        char text[300] = {};
        int32_t length = 0;
        int32_t status = -1;
        Kelvo_drawing_get_info(text, static_cast<int32_t>(sizeof text), &length, &status);
        std::istringstream in(std::string(text, status == 0 ? std::size_t(length) : 0));
        std::vector<std::string> fields;
        for (std::string field; in >> field;)
            fields.push_back(field);
        return fields;
    }
};

TEST_F(SettingsWalkTest, SheetsFiltersAndWorkLayerThenSavedAndOpenedAgain) {
    const std::vector<Element> plan = elements();
    ASSERT_EQ(plan.size(), 3u);
    ASSERT_EQ(shown(), (std::vector<bool>{false, true, true, true}));

    // "&Parameter": the grid of 10 drawn; a grid point away from the elements shows.
    ASSERT_FALSE(drawn_at(-400.0, 400.0));
    sheets.answers.push_back([](CSettings& sheet) {
        ASSERT_TRUE(sheet.SetActivePage(1));
        control<QCheckBox>(sheet, 1029)->setChecked(true);
        control<QLineEdit>(sheet, 1124)->setText(QStringLiteral("10"));
        control<QLineEdit>(sheet, 1125)->setText(QStringLiteral("10"));
        sheet.accept();
    });
    command(res::ID_EINSTELLUNGEN_PARAMETER);
    EXPECT_EQ(ws().grid_shown, 1);
    EXPECT_EQ(ws().grid_step_x, 10.0);
    EXPECT_TRUE(drawn_at(-400.0, 400.0));

    // Layer 5 chosen on the object bar's button, which shows it; a line drawn with the mouse
    // lands there.
    auto* button = static_cast<QPushButton*>(
        platform::appkit::find_control(frame().object_bar(), res::IDC_AKT_FOLIE));
    ASSERT_NE(button, nullptr);
    {
        const app_test::Steps run(
            {on_dialog<velmar::CDarstellungsfolienDlg>([](velmar::CDarstellungsfolienDlg& d) {
                d.Tree()->setCurrentItem(d.LayerItem(5));
                click_button(d, 1);
            })});
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        EXPECT_TRUE(run.done());
    }
    EXPECT_EQ(button->text(), QStringLiteral("Folie: 5"));
    command(res::ID_ERZEUGEN_STRECKE);
    press(device(-200.0, 195.0));
    press(device(200.0, 195.0));
    press(device(200.0, 195.0), Qt::RightButton);
    EXPECT_EQ(view->interaction_state, 0);
    std::vector<Element> drawn = elements();
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn.back().info.kind, KELVO_LINE);
    EXPECT_EQ(drawn.back().info.layer, 5);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true}));

    // A double click on it: "Parameter: Strecke", layer 7, red, "0.50 mm", OK; then the same
    // edits cancelled with other values.
    const auto edit = [](const char* layer, int colour, int width, bool ok) {
        return [=](CSettings& sheet) {
            EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Parameter: Strecke"));
            control<QLineEdit>(sheet, 1028)->setText(QString::fromLatin1(layer));
            ASSERT_TRUE(sheet.SetActivePage(1));
            control<QComboBox>(sheet, 1020)->setCurrentIndex(colour);
            control<QComboBox>(sheet, 1021)->setCurrentIndex(width);
            if (ok)
                sheet.accept();
            else
                sheet.reject();
        };
    };
    const QPoint on_line = device(100.0, 195.0);
    const int before = sheets.shown;
    sheets.answers.push_back(edit("7", 2, 4, true));
    velmar_test::send_mouse(view, QEvent::MouseButtonDblClick, Qt::LeftButton, on_line);
    settle();
    sheets.answers.push_back(edit("9", 3, 1, false));
    velmar_test::send_mouse(view, QEvent::MouseButtonDblClick, Qt::LeftButton, on_line);
    settle();
    EXPECT_EQ(sheets.shown, before + 2);
    drawn = elements();
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn.back().info.layer, 7);
    EXPECT_EQ(drawn.back().info.line_color, 2);
    EXPECT_EQ(drawn.back().info.line_width, 4);

    // Layer 7 switched off hides the line alone; switched on shows it again, red.
    command(res::ID_FILTER_FOLIEN, {click_layer(7)});
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, true, true}));
    command(res::ID_FILTER_FOLIEN, {click_layer(7)});
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(pixel(device(100.0, 195.0)), 0xff0000u);

    // Without "Strecken" only the rectangle shows; with it, everything again.
    command(res::ID_FILTER_ELEMENTTYPEN, {toggle_lines()});
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, true}));
    command(res::ID_FILTER_ELEMENTTYPEN, {toggle_lines()});
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true}));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();

    // Saved, begun anew ("Nein", "Einstellungen" cancelled) and opened again: the line on layer
    // 7 in colour 2 and width 4 beside the plan, the grid of 10 shown in the view record.
    QString new_title;
    sheets.answers.push_back([&new_title](CSettings& sheet) {
        new_title = sheet.windowTitle();
        sheet.reject();
    });
    ASSERT_EQ(save_new_open("Rundgang.VLM"), 4);
    EXPECT_EQ(new_title, QStringLiteral("Einstellungen"));
    const std::vector<Element> opened = elements();
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_EQ(opened.back().info.kind, KELVO_LINE);
    EXPECT_EQ(opened.back().info.layer, 7);
    EXPECT_EQ(opened.back().info.line_color, 2);
    EXPECT_EQ(opened.back().info.line_width, 4);
    for (std::size_t i = 0; i < plan.size(); ++i)
        EXPECT_EQ(opened[i].info.layer, plan[i].info.layer) << i;
    const std::vector<std::string> record = view_record();
    ASSERT_EQ(record.size(), 10u);
    EXPECT_EQ(record[5], "10.00");
    EXPECT_EQ(record[6], "10.00");
    EXPECT_EQ(record[8], "1");
}

} // namespace
