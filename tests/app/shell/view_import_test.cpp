// A new user's walk through the imports and the survey points in the running program, on the bar
// with "&V2-Punkt" ("Menu=149" under "[Global]"): a DXF plan imported, survey points made on it,
// found and written into a coordinate file; a new drawing that reads the file back and takes a
// SICAD street plan; that drawing saved and opened again.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaObject>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/dialogs/punkteingabe_dlg.h"
#include "app/formats/fehlende_objekte_dlg.h"
#include "app/formats/koordinaten_lesen_dlg.h"
#include "app/formats/sicad_import_dlg.h"
#include "app/model/survey_point.h"
#include "app/shell/velmar_doc.h"
#include "platform/appkit/commands.h"
#include "program_support.h"
#include "survey_support.h"

namespace {

namespace res = velmar::res;
namespace fs = std::filesystem;

class ImportWalkTest : public app_test::Menu149ProgramTest {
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
    // P17 at (100, 50) with 12.347 and P18 at (150, 80) with 3.5, found with their heights.
    void expect_points_found() {
        for (const auto& [number, x, y, height] :
             {std::tuple{"P17", 100.0, 50.0, 12.347}, std::tuple{"P18", 150.0, 80.0, 3.5}}) {
            velmar::CSurveyPoint p;
            ASSERT_EQ(find(number, p), 1) << number;
            EXPECT_DOUBLE_EQ(p.x, x);
            EXPECT_DOUBLE_EQ(p.y, y);
            EXPECT_DOUBLE_EQ(p.height, height);
        }
    }
    std::multiset<std::string> texts() {
        std::multiset<std::string> found;
        for (const app_test::Element& e : elements())
            if (e.info.kind == KELVO_TEXT)
                found.insert(e.info.text);
        return found;
    }
    template <class Dialog>
    static Dialog* open_dialog() {
        return dynamic_cast<Dialog*>(QApplication::activeModalWidget());
    }
    static std::string label(platform::appkit::CDialog& dlg, int id) {
        return qobject_cast<QLabel*>(dlg.GetDlgItem(id))->text().toStdString();
    }
};

TEST_F(ImportWalkTest, PlanSurveyPointsCoordinateFileAndStreetPlanSavedAndOpenedAgain) {
    ASSERT_NE(frame().actions().action(res::ID_V2_ERZEUGEN), nullptr);

    // Datei > Import > "&DXF" of the plan: no question for the unchanged start drawing, no box;
    // the plan under "Ohne Namen", its room text among its elements.
    const fs::path dxf = start.path() / "Bilder" / "plan.DXF";
    fs::copy_file(fs::path(VELMAR_FIXTURES) / "dxf" / "plan_r12.dxf", dxf);
    chosen = {QString::fromStdString(dxf.string())};
    command(res::ID_IMPORT_DXF);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(view->GetDocument().GetTitle(), QStringLiteral("Ohne Namen"));
    const std::multiset<std::string> plan_texts = texts();
    EXPECT_EQ(plan_texts.count("Raum 1"), 1u);
    const int plan_elements = shell_test::element_count();
    EXPECT_GT(plan_elements, 1);

    // "&Erzeugen" twice on the plan: symbols with their number and height labels.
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
    std::multiset<std::string> expected_texts = plan_texts;
    expected_texts.insert({"P17", "12.35", "P18", "3.50"});
    EXPECT_EQ(texts(), expected_texts);
    EXPECT_EQ(shell_test::element_count(), plan_elements + 6);

    // "&Suchen" puts P17 in the middle.
    prompts.clear();
    command(res::ID_V2_SUCHEN, {answer_text("P17")});
    EXPECT_EQ(prompts, QStringList{"Punktnummer"});
    EXPECT_DOUBLE_EQ(ws().zoom_center_x, 100.0);
    EXPECT_DOUBLE_EQ(ws().zoom_center_y, 50.0);

    // "&Koordinatendatei schreiben" into "Bilder/Punkte.KOR": the two points alone, the plan
    // holds none.
    const fs::path file = start.path() / "Bilder" / "Punkte.KOR";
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
                auto* dlg = open_dialog<velmar::CKoordinatenLesenDlg>();
                if (dlg == nullptr)
                    return false;
                qobject_cast<QLineEdit*>(dlg->GetDlgItem(res::IDC_KOR_FILE))
                    ->setText(QString::fromStdString(file.string()));
                app_test::click_button(*dlg, res::IDC_KOR_START);
                app_test::click_button(*dlg, 2);
                return true;
            }});
    expect_points_found();
    EXPECT_EQ(shell_test::element_count(), 6);

    // Datei > Import > "&SICAD" of a street plan into that drawing: numbered points, lines, a
    // defined and an undefined area, the symbol "KREIS", a text with a DOS sharp s, a circle
    // and an arc.
    const fs::path sqd = start.path() / "Bilder" / "strasse.sqd";
    fs::copy_file(fs::path(VELMAR_FIXTURES) / "formats" / "strasse.sqd", sqd);
    ASSERT_EQ(ws().area_objects.AddDefinition(0), 1);
    ASSERT_EQ(ws().area_objects.RenameCurrent("WALD"), 1);
    chosen = {QString::fromStdString(sqd.string())};
    answers = {platform::appkit::IDYES}; // the sheet fitted to the points
    messages.clear();
    std::map<int, std::string> counts;
    std::vector<std::string> missing_areas;
    std::vector<std::string> missing_symbols;
    command(res::ID_IMPORT_SICAD,
            {[&] {
                 auto* dlg = open_dialog<velmar::CSicadImportDlg>();
                 if (dlg == nullptr)
                     return false;
                 app_test::click_button(*dlg, res::IDC_SICAD_BROWSE_FILE);
                 // Pressed from the dialog's own loop: the import's later dialogs take the
                 // next steps.
                 QMetaObject::invokeMethod(dlg->GetDlgItem(res::IDC_SICAD_START), "click",
                                           Qt::QueuedConnection);
                 return true;
             },
             [&] {
                 auto* dlg = open_dialog<velmar::CFehlendeObjekteDlg>();
                 if (dlg == nullptr)
                     return false;
                 for (auto [id, names] : {std::pair{res::IDC_MISSING_AREA_OBJECTS, &missing_areas},
                                          std::pair{res::IDC_MISSING_SYMBOLS, &missing_symbols}}) {
                     auto* list = qobject_cast<QListWidget*>(dlg->GetDlgItem(id));
                     for (int i = 0; i < list->count(); ++i)
                         names->push_back(list->item(i)->text().toStdString());
                 }
                 app_test::click_button(*dlg, 1);
                 return true;
             },
             [&] {
                 auto* dlg = open_dialog<velmar::CSicadImportDlg>();
                 if (dlg == nullptr || dlg->GetDlgItem(res::IDC_SICAD_START)->isEnabled())
                     return false;
                 for (const int id : {res::IDC_SICAD_POINT_COUNT, res::IDC_SICAD_LINE_COUNT,
                                      res::IDC_SICAD_AREA_COUNT, res::IDC_SICAD_SYMBOL_COUNT,
                                      res::IDC_SICAD_ANNOTATION_COUNT, res::IDC_SICAD_CIRCLE_COUNT,
                                      res::IDC_SICAD_TEXT_COUNT})
                     counts[id] = label(*dlg, id);
                 app_test::click_button(*dlg, 2);
                 return true;
             }});
    const std::map<int, std::string> expected_counts = {
        {res::IDC_SICAD_POINT_COUNT, "4"},      {res::IDC_SICAD_LINE_COUNT, "4"},
        {res::IDC_SICAD_AREA_COUNT, "1"},       {res::IDC_SICAD_SYMBOL_COUNT, "1"},
        {res::IDC_SICAD_ANNOTATION_COUNT, "1"}, {res::IDC_SICAD_CIRCLE_COUNT, "2"},
        {res::IDC_SICAD_TEXT_COUNT, "1"}};
    EXPECT_EQ(counts, expected_counts);
    EXPECT_EQ(missing_areas, std::vector<std::string>{"SUMPF"});
    EXPECT_TRUE(missing_symbols.empty());
    EXPECT_EQ(messages.size(), 1); // the sheet question alone
    // The sheet: the street plan's points' extents and a tenth on each side.
    EXPECT_EQ((std::vector<double>{ws().sheet_x_min, ws().sheet_y_min, ws().sheet_x_max,
                                   ws().sheet_y_max}),
              (std::vector<double>{990, 1990, 1110, 2110}));

    // Saved as "Bilder/Vermessung.VLM", "&Neu", opened again: every element back, both survey
    // points found with their heights, the area with its definition, the text in CP1252.
    const int imported = shell_test::element_count();
    ASSERT_EQ(save_new_open("Vermessung.VLM"), imported);
    expect_points_found();
    int areas = 0, street_texts = 0, symbols = 0;
    for (const app_test::Element& e : elements()) {
        if (e.info.kind == KELVO_POLYGON) {
            ++areas;
            EXPECT_EQ(e.assoz[3], "WALD");
        }
        if (e.info.kind == KELVO_TEXT && e.info.text == "Stra\xDF"
                                                        "e")
            ++street_texts;
        if (e.info.kind == KELVO_SYMBOL)
            ++symbols;
    }
    EXPECT_EQ(areas, 1);
    EXPECT_EQ(street_texts, 1);
    // P17's and P18's, the street plan's survey points' and its "KREIS".
    EXPECT_GE(symbols, 3);
}

} // namespace
