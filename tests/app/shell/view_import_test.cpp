// A new user's walk through the imports and the survey points in the running program.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "app/dialogs/punkteingabe_dlg.h"
#include "app/formats/koordinaten_lesen_dlg.h"
#include "app/model/survey_point.h"
#include "platform/appkit/commands.h"
#include "platform/appkit/profile.h"
#include "program_support.h"
#include "survey_support.h"

namespace {

namespace res = velmar::res;

// The program started with "Menu=149" under "[Global]": the bar with "&V2-Punkt".
class SurveyWalkTest : public app_test::Menu149ProgramTest {
protected:
    // "&Absolut" in the running point input, the point typed into its dialog.
    std::vector<std::function<bool()>> typed_point(const char* x, const char* y) {
        return {
            [] {
                if (platform::appkit::ModalLoop::active() == nullptr ||
                    QApplication::activeModalWidget() != nullptr)
                    return false;
                QCoreApplication::postEvent(
                    qApp, new platform::appkit::CommandEvent(res::ID_POPUP_PUNKTEINGABE_ABSOLUT));
                return true;
            },
            [x, y] {
                auto* dlg =
                    dynamic_cast<velmar::CPunkteingabeDlg*>(QApplication::activeModalWidget());
                if (dlg == nullptr)
                    return false;
                qobject_cast<QLineEdit*>(dlg->GetDlgItem(res::IDC_PUNKT_FIRST_VALUE))->setText(x);
                qobject_cast<QLineEdit*>(dlg->GetDlgItem(res::IDC_PUNKT_SECOND_VALUE))->setText(y);
                qobject_cast<QPushButton*>(dlg->GetDlgItem(1))->click();
                return true;
            }};
    }
    int find(const char* number, velmar::CSurveyPoint& p) {
        return shell_test::find_survey_point(ws(), number, p);
    }
};

TEST_F(SurveyWalkTest, PointsMadeFoundWrittenAndReadBack) {
    ASSERT_NE(frame().actions().action(res::ID_V2_ERZEUGEN), nullptr);
    std::vector<std::function<bool()>> steps = typed_point("100", "50");
    steps.push_back(answer_text("P17"));
    steps.push_back(answer_value("12.347"));
    for (auto& s : typed_point("150", "80"))
        steps.push_back(std::move(s));
    steps.push_back(answer_text("P18"));
    steps.push_back(answer_value("3.5"));
    steps.push_back(click(QPoint(5, 5), Qt::RightButton));
    command(res::ID_V2_ERZEUGEN, std::move(steps));
    EXPECT_EQ(prompts, (QStringList{"Punktnummer :", "Höhe :", "Punktnummer :", "Höhe :"}));
    EXPECT_EQ(view->interaction_state, 0);
    // Symbols with their number and height labels.
    std::multiset<std::string> texts;
    for (const app_test::Element& e : elements())
        if (e.info.kind == KELVO_TEXT)
            texts.insert(e.info.text);
    EXPECT_EQ(texts, (std::multiset<std::string>{"P17", "12.35", "P18", "3.50"}));

    // "&Suchen" puts P17 in the middle.
    prompts.clear();
    command(res::ID_V2_SUCHEN, {answer_text("P17")});
    EXPECT_EQ(prompts, QStringList{"Punktnummer"});
    EXPECT_DOUBLE_EQ(ws().zoom_center_x, 100.0);
    EXPECT_DOUBLE_EQ(ws().zoom_center_y, 50.0);

    // "&Koordinatendatei schreiben" into "Bilder/Punkte.KOR".
    const std::filesystem::path file = start.path() / "Bilder" / "Punkte.KOR";
    chosen = {QString::fromStdString(file.string())};
    command(res::ID_V2_KOORDINATENDATEI_SCHREIBEN);
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string p17 = std::string(17, ' ') + "P17      100.000       50.000  12.347\r\n";
    const std::string p18 = std::string(17, ' ') + "P18      150.000       80.000   3.500\r\n";
    EXPECT_TRUE(bytes == p17 + p18 || bytes == p18 + p17) << bytes;

    // "&Neu", "Nein": an empty drawing; "&Koordinatendatei lesen" brings both points back.
    answers = {platform::appkit::IDNO};
    frame().actions().action(res::ID_FILE_NEW)->trigger();
    settle();
    EXPECT_EQ(shell_test::element_count(), 0);
    command(res::ID_IMPORT_KOORDINATENDATEI, {[&] {
                auto* dlg =
                    dynamic_cast<velmar::CKoordinatenLesenDlg*>(QApplication::activeModalWidget());
                if (dlg == nullptr)
                    return false;
                qobject_cast<QLineEdit*>(dlg->GetDlgItem(res::IDC_KOR_FILE))
                    ->setText(QString::fromStdString(file.string()));
                qobject_cast<QPushButton*>(dlg->GetDlgItem(res::IDC_KOR_START))->click();
                qobject_cast<QPushButton*>(dlg->GetDlgItem(2))->click();
                return true;
            }});
    for (const auto& [number, x, y, height] :
         {std::tuple{"P17", 100.0, 50.0, 12.347}, std::tuple{"P18", 150.0, 80.0, 3.5}}) {
        velmar::CSurveyPoint p;
        ASSERT_EQ(find(number, p), 1) << number;
        EXPECT_DOUBLE_EQ(p.x, x);
        EXPECT_DOUBLE_EQ(p.y, y);
        EXPECT_DOUBLE_EQ(p.height, height);
    }
    EXPECT_EQ(shell_test::element_count(), 6);
}

} // namespace
