// The settings and filter commands one after another in the running program, as a user gives
// them on a plan of two lines and a rectangle: the work layer chosen on the object bar, a line
// drawn onto it, its layer switched off and on, the lines hidden and shown by kind; the drawing
// saved as "Bilder/Rundgang.VLM", a new one begun and the file opened again.
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <cstdint>
#include <functional>
#include <vector>

#include "app/dialogs/darzustellende_elemente_dlg.h"
#include "app/workspace_dialogs/darstellungsfolien_dlg.h"
#include "kelvo.h"
#include "platform/appkit/data_exchange.h"
#include "program_support.h"
#include "shell_support.h"

namespace {

namespace res = velmar::res;
using app_test::click_button;
using app_test::Element;
using app_test::on_dialog;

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
        const QPoint empty = device(0.0, 400.0);
        background = pixel(empty);
    }

    std::uint32_t pixel(QPoint p) const {
        return view->record()->surface().pixel(p.x(), p.y()) & 0xffffffu;
    }
    // Whether a pixel within three of the world point differs from the background.
    bool drawn_at(double x, double y) const {
        const QPoint p = device(x, y);
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (pixel(p + QPoint(dx, dy)) != background)
                    return true;
        return false;
    }
    // What the picture shows of the new line, the plan's lines and the rectangle.
    std::vector<bool> shown() const {
        return {drawn_at(0.0, 200.0), drawn_at(-200.0, -100.0), drawn_at(200.0, -100.0),
                drawn_at(0.0, -200.0)};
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

    std::uint32_t background = 0;
};

TEST_F(SettingsWalkTest, WorkLayerLayerAndKindFiltersThenSavedAndOpenedAgain) {
    const std::vector<Element> plan = elements();
    ASSERT_EQ(plan.size(), 3u);
    ASSERT_EQ(shown(), (std::vector<bool>{false, true, true, true}));

    // Layer 7 chosen on the object bar's button: the button shows it.
    auto* button = static_cast<QPushButton*>(
        platform::appkit::find_control(frame().object_bar(), res::IDC_AKT_FOLIE));
    ASSERT_NE(button, nullptr);
    {
        const app_test::Steps run(
            {on_dialog<velmar::CDarstellungsfolienDlg>([](velmar::CDarstellungsfolienDlg& d) {
                d.Tree()->setCurrentItem(d.LayerItem(7));
                click_button(d, 1);
            })});
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        EXPECT_TRUE(run.done());
    }
    EXPECT_EQ(button->text(), QStringLiteral("Folie: 7"));

    // A line drawn with the mouse lands on the work layer.
    command(res::ID_ERZEUGEN_STRECKE);
    press(device(-200.0, 200.0));
    press(device(200.0, 200.0));
    press(device(200.0, 200.0), Qt::RightButton);
    EXPECT_EQ(view->interaction_state, 0);
    std::vector<Element> drawn = elements();
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn.back().info.kind, KELVO_LINE);
    EXPECT_EQ(drawn.back().info.layer, 7);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true}));

    // Layer 7 switched off hides the line alone; switched on shows it again.
    command(res::ID_FILTER_FOLIEN, {click_layer(7)});
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, true, true}));
    command(res::ID_FILTER_FOLIEN, {click_layer(7)});
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true}));

    // Without "Strecken" only the rectangle shows; with it, everything again.
    command(res::ID_FILTER_ELEMENTTYPEN, {toggle_lines()});
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, true}));
    command(res::ID_FILTER_ELEMENTTYPEN, {toggle_lines()});
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true}));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();

    // Saved, begun anew and opened again: the line on layer 7 beside the plan.
    ASSERT_EQ(save_new_open("Rundgang.VLM"), 4);
    const std::vector<Element> opened = elements();
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_EQ(opened.back().info.kind, KELVO_LINE);
    EXPECT_EQ(opened.back().info.layer, 7);
    for (std::size_t i = 0; i < plan.size(); ++i)
        EXPECT_EQ(opened[i].info.layer, plan[i].info.layer) << i;
}

} // namespace
