// The imports as a user gives them: the command, its dialog answered as a person would, the
// drawing saved and opened again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMetaObject>
#include <QPushButton>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/formats/fehlende_objekte_dlg.h"
#include "app/formats/sicad_import_dlg.h"
#include "app/res/resource_ids.h"
#include "program_support.h"

namespace {

namespace res = velmar::res;
namespace fs = std::filesystem;

// Drives a drawing import from the menu command to the reopened file. The steps handed to the
// command each look for their dialog as the active modal window and return false when it is not
// there, true once they have acted on it. They write label texts and list entries into containers
// of the test body, which compares them after the command has returned. The drawing is then saved
// and opened again, and its elements are counted by kind, so the import is checked both in the
// dialogs and in the stored result.
class ImportWalkTest : public app_test::ProgramTest {
protected:
    template <class Dialog>
    static Dialog* open_dialog() {
        // Null both when no modal window is open and when the active one has another type, so a
        // step needs a single test for "not my dialog yet".
        return dynamic_cast<Dialog*>(QApplication::activeModalWidget());
    }
    static void click(QWidget* dlg, int id) {
        qobject_cast<QPushButton*>(platform::appkit::find_control(dlg, id))->click();
    }
    static std::string text(QWidget* dlg, int id) {
        return qobject_cast<QLabel*>(platform::appkit::find_control(dlg, id))->text().toStdString();
    }
};

// "&SICAD" of a street plan: numbered points, lines, a defined and an undefined area, the
// symbol "KREIS", a text with a DOS sharp s, a circle and an arc; saved and opened again.
TEST_F(ImportWalkTest, SicadStreetPlan) {
    const fs::path sqd = start.path() / "Bilder" / "strasse.sqd";
    fs::copy_file(fs::path(VELMAR_FIXTURES) / "formats" / "strasse.sqd", sqd);
    const fs::path symbol = start.path() / "SYMBOLE" / "ALLGEM" / "KREIS.VLM";
    // copy_file reports an error when the target exists, so the symbol is copied only where the
    // start directory lacks it. With the symbol in place the list of missing symbols has to come
    // out empty.
    if (!fs::exists(symbol))
        fs::copy_file(start.path() / "KREIS.VLM", symbol);
    // Has to be defined before the import runs: with "WALD" known, only "SUMPF" is left for the
    // list of missing areas.
    ASSERT_EQ(ws().area_objects.AddDefinition(0), 1);
    ASSERT_EQ(ws().area_objects.RenameCurrent("WALD"), 1);

    chosen = {QString::fromStdString(sqd.string())};
    // Yes gives the sheet a margin around the points: an extent of 1000 to 1100 in x grows by a
    // tenth, 10, on each side to 990 to 1110, and 2000 to 2100 in y becomes 1990 to 2110.
    answers = {platform::appkit::IDYES}; // the sheet fitted to the points
    std::map<int, std::string> counts;
    std::vector<std::string> missing_areas;
    std::vector<std::string> missing_symbols;
    command(
        res::ID_IMPORT_SICAD,
        {[&] {
             auto* dlg = open_dialog<velmar::CSicadImportDlg>();
             if (dlg == nullptr)
                 return false;
             click(dlg, res::IDC_SICAD_BROWSE_FILE);
             // Pressed from the dialog's own loop: the import's later dialogs take the
             // next steps.
             QMetaObject::invokeMethod(platform::appkit::find_control(dlg, res::IDC_SICAD_START),
                                       "click", Qt::QueuedConnection);
             return true;
         },
         [&] {
             auto* dlg = open_dialog<velmar::CFehlendeObjekteDlg>();
             if (dlg == nullptr)
                 return false;
             // The pairs hold pointers to the vectors, so the names reach the test body although
             // the loop copies each pair.
             for (auto [id, names] : {std::pair{res::IDC_MISSING_AREA_OBJECTS, &missing_areas},
                                      std::pair{res::IDC_MISSING_SYMBOLS, &missing_symbols}}) {
                 auto* list = qobject_cast<QListWidget*>(dlg->GetDlgItem(id));
                 for (int i = 0; i < list->count(); ++i)
                     names->push_back(list->item(i)->text().toStdString());
             }
             click(dlg, 1);
             return true;
         },
         [&] {
             auto* dlg = open_dialog<velmar::CSicadImportDlg>();
             // The first step met the same dialog class; the disabled start button tells the
             // dialog after the import from the one still waiting for it.
             if (dlg == nullptr || dlg->GetDlgItem(res::IDC_SICAD_START)->isEnabled())
                 return false;
             for (const int id :
                  {res::IDC_SICAD_POINT_COUNT, res::IDC_SICAD_LINE_COUNT, res::IDC_SICAD_AREA_COUNT,
                   res::IDC_SICAD_SYMBOL_COUNT, res::IDC_SICAD_ANNOTATION_COUNT,
                   res::IDC_SICAD_CIRCLE_COUNT, res::IDC_SICAD_TEXT_COUNT})
                 counts[id] = text(dlg, id);
             click(dlg, 2);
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
    // The sheet: the points' extents and a tenth on each side.
    EXPECT_EQ((std::vector<double>{ws().sheet_x_min, ws().sheet_y_min, ws().sheet_x_max,
                                   ws().sheet_y_max}),
              (std::vector<double>{990, 1990, 1110, 2110}));

    const std::vector<app_test::Element> imported = elements();
    // Compared with the count taken just before saving, so an element lost on the way to the file
    // or back shows up without a fixed total.
    ASSERT_EQ(save_new_open("Vermessung.VLM"), static_cast<int>(imported.size()));
    const std::vector<app_test::Element> reopened = elements();
    int areas = 0, texts = 0, symbols = 0;
    for (const app_test::Element& e : reopened) {
        if (e.info.kind == KELVO_POLYGON) {
            ++areas;
            EXPECT_EQ(e.assoz[3], "WALD");
        }
        // The literal is split because a hex escape swallows each hex digit that follows, and "e"
        // is one. 0xDF is the sharp s in Latin-1, so the match also covers the conversion from the
        // DOS character.
        if (e.info.kind == KELVO_TEXT && e.info.text == "Stra\xDF"
                                                        "e")
            ++texts;
        if (e.info.kind == KELVO_SYMBOL)
            ++symbols;
    }
    EXPECT_EQ(areas, 1);
    EXPECT_EQ(texts, 1);
    EXPECT_GE(symbols, 1);
}

} // namespace
