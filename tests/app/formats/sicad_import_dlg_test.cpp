/*
 * Runs the Sicad import dialog on small files written for each case and checks its messages, its
 * labels, the sheet and the elements drawn. Start passes the workspace and the members to the
 * dialog and then calls OnStart, which doesn't return while a missing-objects dialog is open. A
 * timer queued beforehand therefore waits for that dialog, copies its lists into listed and
 * accepts it. Answers to message boxes have to be set before Start. Square supplies the four
 * points and four lines on layer 5 that many tests build on, and Elements reads back what was
 * drawn.
 */
#include "app/formats/sicad_import_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QObject>
#include <QPushButton>
#include <QTimer>

#include <map>
#include <string>
#include <vector>

#include "app/dialogs/layer_colour_file.h"
#include "app/formats/fehlende_objekte_dlg.h"
#include "app/res/resource_ids.h"
#include "workspace_support.h"

namespace velmar {
namespace {

using namespace velmar::res;

class SicadDialogTest : public model_test::WorkspaceTest {
protected:
    std::string Write(const std::string& name, const std::string& bytes) {
        const auto path = start.dir / name;
        model_test::write_bytes(path, bytes);
        return path.string();
    }
    // Runs the import of the dialog's names; the lists of a missing-objects dialog it showed
    // are kept.
    void Start(CSicadImportDlg& dlg) {
        dlg.SetWorkspace(ws.get());
        // Pushes the members set by the test into the controls before the import starts.
        dlg.UpdateData(false);
        tries = 0;
        // Has to be queued before OnStart: the missing-objects dialog is modal, and only its own
        // event loop can run the timer while the call blocks.
        QTimer::singleShot(0, &context, [this] { AnswerMissing(); });
        dlg.OnStart();
    }
    // Looks up to 200 times, 5 ms apart, and then gives up, so an import without missing names
    // doesn't keep the timers going for good. Another modal window, or none, fails the cast and
    // counts as a try.
    void AnswerMissing() {
        auto* missing = dynamic_cast<CFehlendeObjekteDlg*>(QApplication::activeModalWidget());
        if (missing == nullptr) {
            if (++tries < 200)
                QTimer::singleShot(5, &context, [this] { AnswerMissing(); });
            return;
        }
        for (const int id : {IDC_MISSING_SYMBOLS, IDC_MISSING_AREA_OBJECTS}) {
            auto* list = qobject_cast<QListWidget*>(missing->GetDlgItem(id));
            // A key comes into being only with its first entry. That is why listed stays empty
            // when no names are missing, which other tests rely on.
            for (int i = 0; i < list->count(); ++i)
                listed[id].push_back(list->item(i)->text().toStdString());
        }
        missing->accept();
    }
    static std::string Text(CSicadImportDlg& dlg, int id) {
        return qobject_cast<QLabel*>(dlg.GetDlgItem(id))->text().toStdString();
    }
    // The kinds of the drawing's elements with their layers and line colours.
    std::vector<std::string> Elements() {
        std::vector<std::string> found;
        model_test::for_each_element([&] {
            ws->InquirePicked(1);
            found.push_back(std::to_string(ws->element.kind) + " l" +
                            std::to_string(ws->element.layer) + " c" +
                            std::to_string(ws->element.line_color));
        });
        return found;
    }
    // A square of four points from (100, 50) to (300, 250), its four lines tagged.
    static std::string Square(const std::string& tail = {}) {
        std::string sqd = "ETYP=GV\nX1 0\nY1 0\nX2 1000\nY2 1000\n";
        const char* corners[] = {"100 50", "300 50", "300 250", "100 250"};
        for (int i = 0; i < 4; ++i) {
            // Splits at the blank, so "300 50" becomes X 300 and Y 50.
            std::string xy = corners[i];
            sqd += "ETYP=PG ENUM=" + std::to_string(i) + "\nX " + xy.substr(0, xy.find(' ')) +
                   "\nY " + xy.substr(xy.find(' ') + 1) + "\n";
        }
        for (int i = 0; i < 4; ++i)
            sqd += "ETYP=LI EB=5 ENUM=L" + std::to_string(i) +
                   "\nETYP=PG ENUM=" + std::to_string(i) +
                   "\nETYP=PG ENUM=" + std::to_string((i + 1) % 4) + "\n";
        return sqd + tail + "ETYP=EN\n";
    }

    QObject context; // the answering timers end with the test
    int tries = 0;
    std::map<int, std::vector<std::string>> listed;
};

TEST_F(SicadDialogTest, ErrorsBeforeTheReaderKeepStart) {
    CSicadImportDlg dlg;
    // No file name is set yet, which is the first of the two errors.
    Start(dlg);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Bitte Dateinamen angeben !"});
    dlg.m_fileName = QString::fromStdString((start.dir / "fehlt.sqd").string());
    messages.texts.clear();
    Start(dlg);
    EXPECT_EQ(messages.texts,
              std::vector<std::string>{"Sicad-Datei :" + dlg.m_fileName.toStdString() +
                                       "\nkann nicht gelesen werden !"});
    // Both errors come before the reader runs, so the user can correct the name and start again.
    // Once the reader has begun, the button stays off, as the next test shows.
    EXPECT_TRUE(dlg.GetDlgItem(IDC_SICAD_START)->isEnabled());
    EXPECT_TRUE(Elements().empty());
}

TEST_F(SicadDialogTest, WithoutHeaderTheStructureIsWrong) {
    CSicadImportDlg dlg;
    // Begins directly with a point, without the header records a reader expects first.
    dlg.m_fileName = QString::fromStdString(Write("a.sqd", "ETYP=PG ENUM=1\nX 1\nY 1\n"));
    Start(dlg);
    EXPECT_EQ(messages.texts,
              (std::vector<std::string>{"Keine Header-Angaben vorhanden !",
                                        "Fehler in der Struktur !\nKonvertierung abgebrochen !"}));
    EXPECT_FALSE(dlg.GetDlgItem(IDC_SICAD_START)->isEnabled());
    EXPECT_EQ(ws->no_definition, 0);
}

TEST_F(SicadDialogTest, SheetFitsThePointsOnYes) {
    CSicadImportDlg dlg;
    dlg.m_fileName = QString::fromStdString(Write("a.sqd", Square()));
    messages.answers = {platform::appkit::IDYES};
    Start(dlg);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "Ermittelte Blattkoordinaten:\nX-Min: 100.00 Y-Min: 50.00\n"
                                 "X-Max: 300.00 Y-Max: 250.00\n\nSollen die Blattmaße angepaßt "
                                 "werden ?");
    // The points span 200 in both directions and a tenth of that, 20, is added on each side: 100 -
    // 20 = 80, 50 - 20 = 30, 300 + 20 = 320 and 250 + 20 = 270.
    EXPECT_EQ(
        (std::vector<double>{ws->sheet_x_min, ws->sheet_y_min, ws->sheet_x_max, ws->sheet_y_max}),
        (std::vector<double>{80, 30, 320, 270}));
    // The engine keeps bounds of its own, which have to agree with the workspace's fields.
    kelvo_point first{}, second{};
    int32_t status = -1;
    Kelvo_drawing_get_bounds(&first, &second, &status);
    EXPECT_EQ((std::vector<double>{first.x, first.y, second.x, second.y}),
              (std::vector<double>{80, 30, 320, 270}));
    EXPECT_EQ(Text(dlg, IDC_SICAD_STATUS), "Fertig !");
    EXPECT_EQ(Text(dlg, IDC_SICAD_POINT_COUNT), "4");
    EXPECT_EQ(Text(dlg, IDC_SICAD_LINE_COUNT), "4");
    // These labels show the window from the file's header, not the extents of the points.
    EXPECT_EQ(Text(dlg, IDC_SICAD_LOWER_LEFT), "X:      0.00 Y:      0.00");
    EXPECT_EQ(Text(dlg, IDC_SICAD_UPPER_RIGHT), "X:   1000.00 Y:   1000.00");
    // The four points are counted in their label but are not drawn; only the lines become
    // elements. Without a colour file they get colour 1.
    EXPECT_EQ(Elements(), std::vector<std::string>(4, "2 l5 c1"));
    EXPECT_TRUE(listed.empty());
}

TEST_F(SicadDialogTest, SheetQuestionOnlyWithExtents) {
    // A second form of header that gives the window on one line. Its values are the sheet that
    // remains when no question is asked.
    const std::string window = "XLU=1 YLU=2 XRO=3 YRO=4\n";
    const struct {
        const char* what;
        std::string points;
        bool asked;
        // In the third case the width of 100 gives a margin of 10. The height is zero and takes
        // the same margin, so y runs from 5 - 10 = -5 to 5 + 10 = 15.
        std::vector<double> sheet; // after Yes
    } cases[] = {
        {"no point", "", false, {1, 2, 3, 4}},
        {"one place", "ETYP=PG\nX 5\nY 5\nETYP=PG\nX 5\nY 5\n", false, {1, 2, 3, 4}},
        {"in a row: the height takes the width's margin",
         "ETYP=PG\nX 0\nY 5\nETYP=PG\nX 100\nY 5\n",
         true,
         {-10, -5, 110, 15}},
    };
    for (const auto& c : cases) {
        messages.texts.clear();
        // Set again for each case, as a Yes may have been used up by the case before.
        messages.answers = {platform::appkit::IDYES};
        CSicadImportDlg dlg;
        dlg.m_fileName = QString::fromStdString(Write("a.sqd", window + c.points + "ETYP=EN\n"));
        Start(dlg);
        EXPECT_EQ(messages.texts.size(), c.asked ? 1u : 0u) << c.what;
        EXPECT_EQ((std::vector<double>{ws->sheet_x_min, ws->sheet_y_min, ws->sheet_x_max,
                                       ws->sheet_y_max}),
                  c.sheet)
            << c.what;
    }
}

TEST_F(SicadDialogTest, ColourFileGivesTheLevelsTheirColours) {
    LayerColourTable colours{};
    // Layer 5 is the one the square's lines lie on, so colour 12 has to show on all four.
    colours[5] = 12;
    const std::string whole = LayerColourFileBytes(colours);
    const struct {
        std::string bytes;
        std::vector<std::string> messages;
        const char* line;
    } cases[] = {
        {whole, {}, "2 l5 c12"},
        {whole.substr(0, 3999), {"Fehler im Farbzuordnungsfile !"}, "2 l5 c1"},
    };
    for (const auto& c : cases) {
        // The engine is restarted to empty the drawing; otherwise Elements would also list the
        // lines of the case before.
        ws->ExitEngine();
        ASSERT_EQ(ws->InitEngine(handle(), nullptr), 1);
        messages.texts.clear();
        CSicadImportDlg dlg;
        dlg.m_fileName = QString::fromStdString(Write("a.sqd", Square()));
        dlg.m_colourFileName = QString::fromStdString(Write("a.COL", c.bytes));
        Start(dlg);
        std::vector<std::string> shown = messages.texts;
        // The sheet question is the last message of an import that ran through, so at least one
        // message must be there.
        shown.pop_back(); // the sheet question
        EXPECT_EQ(shown, c.messages);
        EXPECT_EQ(Elements(), std::vector<std::string>(4, c.line));
    }
    messages.texts.clear();
    CSicadImportDlg dlg;
    dlg.m_fileName = QString::fromStdString(Write("a.sqd", Square()));
    dlg.m_colourFileName = QString::fromStdString((start.dir / "fehlt.COL").string());
    Start(dlg);
    // Only the first message is compared, because the import continues and asks about the sheet
    // afterwards.
    EXPECT_EQ(messages.texts.front(), "Kann Farbzuordnungsfile nicht lesen !");
}

TEST_F(SicadDialogTest, SwitchedOffKindsAreNotRead) {
    CSicadImportDlg dlg;
    dlg.m_fileName = QString::fromStdString(
        Write("a.sqd", Square("ETYP=KR\nX 0\nY 0\nR 5\nETYP=TX\nX 1\nY 1\nH 2\nTXT Hallo\n")));
    dlg.m_circles = 0;
    Start(dlg);
    EXPECT_EQ(Text(dlg, IDC_SICAD_CIRCLE_COUNT), "0");
    EXPECT_EQ(Text(dlg, IDC_SICAD_TEXT_COUNT), "1");
    // Four lines and the text. The circle is neither drawn nor counted.
    EXPECT_EQ(Elements().size(), 5u);
}

TEST_F(SicadDialogTest, AreaTakesItsDefinitionAndNoLineChangesLayer) {
    // The definition has to exist before the import; an area whose name has none ends up in the
    // list of missing names.
    ASSERT_EQ(ws->area_objects.AddDefinition(0), 1);
    ASSERT_EQ(ws->area_objects.RenameCurrent("WALD"), 1);
    // The lines are named as L2, L0, L3, L1, not in the order of the ring, so the import has to
    // find the boundary's sequence itself.
    const auto area = [](const char* level) {
        return std::string("ETYP=FL EB=") + level +
               "\nNAM 'WALD'\nETYP=LI STU=2 ENUM=L2\nETYP=LI STU=2 ENUM=L0\n"
               "ETYP=LI STU=2 ENUM=L3\nETYP=LI STU=2 ENUM=L1\n";
    };
    CSicadImportDlg dlg;
    dlg.m_fileName =
        QString::fromStdString(Write("a.sqd", Square(area("7") + area("8") + area("9"))));
    Start(dlg);
    EXPECT_EQ(Text(dlg, IDC_SICAD_AREA_COUNT), "3");
    std::vector<std::string> layers;
    std::vector<std::string> names;
    // The elements are visited from the bottom up, so the order of the two lists is the stacking
    // order in the drawing.
    model_test::for_each_element([&] {
        ws->InquirePicked(1);
        layers.push_back(std::to_string(ws->element.kind) + " l" +
                         std::to_string(ws->element.layer));
        // An area carries its definition's name under 3 and a line its record name under 9.
        // Reading both for each element also shows that neither kind got the other's entry.
        names.push_back(assoz(3) + " " + assoz(9));
    });
    // The areas beneath the lines, each later one lower, with their definition's name; each
    // line keeps its layer and its record name.
    const std::vector<std::string> expected_layers = {"7 l9", "7 l8", "7 l7", "2 l5",
                                                      "2 l5", "2 l5", "2 l5"};
    EXPECT_EQ(layers, expected_layers);
    EXPECT_EQ(names,
              (std::vector<std::string>{"WALD <none>", "WALD <none>", "WALD <none>", "<none> L0<",
                                        "<none> L1<", "<none> L2<", "<none> L3<"}));
}

TEST_F(SicadDialogTest, MissingNamesAreListed) {
    CSicadImportDlg dlg;
    // MOOR has no definition here and LINDE no symbol file. A name with a path in it is listed
    // just as it was written.
    dlg.m_fileName = QString::fromStdString(
        Write("a.sqd", Square("ETYP=FL\nNAM MOOR\nETYP=LI STU=2 ENUM=L0\nETYP=LI STU=2 ENUM=L1\n"
                              "ETYP=LI STU=2 ENUM=L2\nETYP=LI STU=2 ENUM=L3\n"
                              "ETYP=SY\nX 1\nY 1\nNAM LINDE\nETYP=SY\nX 1\nY 1\nNAM ..\\X\n")));
    Start(dlg);
    EXPECT_EQ(listed[IDC_MISSING_AREA_OBJECTS], std::vector<std::string>{"MOOR"});
    EXPECT_EQ(listed[IDC_MISSING_SYMBOLS], (std::vector<std::string>{"LINDE", "..\\X"}));
}

TEST_F(SicadDialogTest, AbbruchDuringAPassStopsTheImport) {
    std::string sqd = Square();
    // Enough circles for the stop to fall well inside their pass, with some drawn and many still
    // to come.
    for (int i = 0; i < 200; ++i)
        sqd += "ETYP=KR\nX " + std::to_string(i) + "\nY 0\nR 1\n";
    const struct {
        const char* what;
        bool press_abbruch;
    } cases[] = {{"a click", false}, {"Abbruch", true}};
    for (const auto& c : cases) {
        ws->ExitEngine();
        ASSERT_EQ(ws->InitEngine(handle(), nullptr), 1);
        messages.texts.clear();
        CSicadImportDlg dlg;
        dlg.m_fileName = QString::fromStdString(Write("a.sqd", sqd));
        int looks = 0;
        // Every pass looks at each of the 218 record lines: the 1200th look falls into the circles
        // pass.
        dlg.click_test = [&] {
            // Five passes take 5 x 218 = 1090 looks, so this is look 110 of the sixth. The square
            // accounts for 18 of the records, which puts it near the 92nd circle.
            if (++looks != 1200)
                return false;
            if (c.press_abbruch)
                qobject_cast<QPushButton*>(dlg.GetDlgItem(2))->click();
            return !c.press_abbruch;
        };
        Start(dlg);
        EXPECT_EQ(messages.texts, std::vector<std::string>{"Konvertierung abgebrochen !"})
            << c.what;
        EXPECT_FALSE(dlg.GetDlgItem(IDC_SICAD_START)->isEnabled());
        // Elements made before the stop stay in the drawing: the four lines and some, but not all,
        // of the 200 circles.
        const std::size_t made = Elements().size();
        EXPECT_GT(made, 4u) << c.what;
        EXPECT_LT(made, 204u) << c.what;
        // The label has to show the circles really drawn, not those in the file.
        EXPECT_EQ(Text(dlg, IDC_SICAD_CIRCLE_COUNT), std::to_string(made - 4)) << c.what;
        EXPECT_TRUE(listed.empty());
    }
}

} // namespace
} // namespace velmar
