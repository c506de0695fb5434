// The coordinate-file import on a started workspace: the point definition each code chooses, the
// codes listed once, the skipped lines, the statics, the sheet fitted around the points, and the
// refusals before anything is read.
#include "app/formats/koordinaten_lesen_dlg.h"

#include "app/formats/kor_file.h"
#include "app/model/survey_point.h"
#include "workspace_support.h"

#include <QLabel>
#include <QListWidget>

#include <array>
#include <fstream>

namespace model_test {
namespace {

const std::filesystem::path kShippedSymbol = std::filesystem::path(VELMAR_FIXTURES) / ".." / ".." /
                                             "app" / "data" / "SYMBOLE" / "ALLGEM" / "KREIS.VLM";

class KoordinatenLesenTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        std::filesystem::create_directories(start / "SYMBOLE" / "ALLGEM");
        std::filesystem::copy_file(kShippedSymbol, start / "SYMBOLE" / "ALLGEM" / "KREIS.VLM");
        // Definitions: 0 the default on the work layer, "BA" on layer 21, "B" on layer 22; the
        // user's current one is "B".
        velmar::CObjPntTable& p = ws->point_objects;
        ASSERT_EQ(p.SelectIndex(0), 1);
        p.SetLayer(0);
        // "B" comes last on purpose: each added definition becomes the current one, so the loop
        // ends with "B" as the user's choice.
        for (const auto& [name, layer] : {std::pair{"BA", 21}, std::pair{"B", 22}}) {
            ASSERT_EQ(p.AddDefinition(0), 1);
            ASSERT_EQ(p.RenameCurrent(name), 1);
            p.SetLayer(layer);
            p.SetSymbolName("KREIS.VLM");
        }
        ws->layers.SetWorkLayer(5);
        // Four different values, so a sheet that was left alone can be told from a fitted one,
        // side by side.
        ws->sheet_x_min = 1.0;
        ws->sheet_y_min = 2.0;
        ws->sheet_x_max = 3.0;
        ws->sheet_y_max = 4.0;
    }
    // Runs the dialog's start on a file of these bytes.
    void run(const std::string& bytes, int code_length = 2, int adapt = 1) {
        const std::filesystem::path file = start / "Punkte.KOR";
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the dialog opens the file.
        std::ofstream(file, std::ios::binary) << bytes;
        dialog = std::make_unique<velmar::CKoordinatenLesenDlg>(ws.get(), nullptr);
        dialog->m_fileName = QString::fromStdString(file.string());
        dialog->m_codeLength = code_length;
        dialog->m_adaptSheet = adapt;
        dialog->OnInitDialog();
        dialog->OnStart();
    }
    static QStringList list(QListWidget* box) {
        QStringList names;
        for (int i = 0; i < box->count(); ++i)
            names.append(box->item(i)->text());
        return names;
    }
    QString text(int id) const { return qobject_cast<QLabel*>(dialog->GetDlgItem(id))->text(); }
    // The survey point's layer, 0 when there is none of the number.
    int layer_of(const std::string& number) {
        velmar::CSurveyPoint point;
        std::copy(number.begin(), number.end(), point.number.begin());
        if (ws->FindSurveyPoint(point) == 0)
            return 0;
        // FindSurveyPoint leaves the point it found picked, and this loads that point into
        // ws->element. The order can't be turned round.
        ws->InquirePicked(1);
        return ws->element.layer;
    }
    std::array<double, 4> sheet() const {
        return {ws->sheet_x_min, ws->sheet_y_min, ws->sheet_x_max, ws->sheet_y_max};
    }

    std::unique_ptr<velmar::CKoordinatenLesenDlg> dialog;
};

// The file mixes CRLF and LF line ends and has eight lines. The empty line, the stray text and the
// line with nan give no point but are counted, hence the final status of 8. XY is used twice and
// listed once.
TEST_F(KoordinatenLesenTest, CodesChooseTheDefinitionAndAreListedOnce) {
    run("  P17 1000.5 2000.25 12.0 BA\r\n"
        "P18 1001 2001 1 BAUM\r\n"
        "P19 1002 2002 2 XY\n"
        "\r\n"
        "stray text\r\n"
        "P20 1003 2003 3 XY\r\n"
        "P21 1004 2004 4\r\n"
        "P22 nan 2005 5\r\n");
    // BAUM cut to two letters is BA; a missing code draws with the first definition; no code
    // with the definition current at the start.
    EXPECT_EQ(layer_of("P17"), 21);
    EXPECT_EQ(layer_of("P18"), 21);
    EXPECT_EQ(layer_of("P19"), 5);
    EXPECT_EQ(layer_of("P20"), 5);
    EXPECT_EQ(layer_of("P21"), 22);
    EXPECT_EQ(layer_of("P22"), 0);
    EXPECT_EQ(list(dialog->m_readObjects), QStringList{"BA"});
    EXPECT_EQ(list(dialog->m_missingObjects), QStringList{"XY"});
    // The import switches definitions while it reads, and the user's own choice has to be back
    // afterwards.
    EXPECT_EQ(ws->point_objects.GetCurrentName(), "B");
    // The minimum comes from P17 and the maximum from P21. The 2005 of the skipped P22 must not
    // show up in it.
    EXPECT_EQ(text(velmar::res::IDC_KOR_MINIMUM), "X:   1000.50 Y:   2000.25");
    EXPECT_EQ(text(velmar::res::IDC_KOR_MAXIMUM), "X:   1004.00 Y:   2004.00");
    EXPECT_EQ(text(velmar::res::IDC_KOR_STATUS), "Aktuelle Zeile : 8");
    EXPECT_FALSE(dialog->GetDlgItem(velmar::res::IDC_KOR_START)->isEnabled());
    EXPECT_TRUE(messages.texts.empty());

    // Code length 1: BA chooses the definition B.
    run("Q1 1 2 3 BA\r\n", 1);
    EXPECT_EQ(layer_of("Q1"), 22);
    EXPECT_EQ(list(dialog->m_readObjects), QStringList{"B"});
}

TEST_F(KoordinatenLesenTest, AMissingSymbolIsToldOnceForTheFile) {
    // The symbol is changed on the existing definition "BA", so each of the three lines runs into
    // the same missing file.
    ws->point_objects.SelectByName("BA");
    ws->point_objects.SetSymbolName("FEHLT.VLM");
    run("A 1 2 3 BA\r\nB 4 5 6 BA\r\nC 7 8 9 BA\r\n");
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("FEHLT.VLM"), std::string::npos) << messages.texts[0];
    EXPECT_EQ(text(velmar::res::IDC_KOR_STATUS), "Aktuelle Zeile : 3");
}

TEST_F(KoordinatenLesenTest, TheSheetIsFittedAroundThePoints) {
    // The fit moves the minimum out by 1.1 times the extent and the maximum by 1.2 times. For
    // "fitted", x runs from 0 to 100, giving -110 and 100 + 120 = 220; y runs from 0 to 50, giving
    // -55 and 50 + 60 = 110. An extent of zero borrows the other one: "horizontal" has y from 0 -
    // 110 to 0 + 120.
    const struct {
        const char* name;
        std::string bytes;
        int adapt;
        // In the order x min, y min, x max, y max. The values 1, 2, 3, 4 mean the sheet was not
        // touched: fitting is off, there are fewer than two points, or the width of 2e308 is
        // beyond the range of a double.
        std::array<double, 4> sheet;
    } cases[] = {
        {"fitted", "A 0 0 1\r\nB 100 50 2\r\nC 40 10 3\r\n", 1, {-110.0, -55.0, 220.0, 110.0}},
        {"off", "A 0 0 1\r\nB 100 50 2\r\n", 0, {1.0, 2.0, 3.0, 4.0}},
        {"one point", "A 7 8 1\r\n", 1, {1.0, 2.0, 3.0, 4.0}},
        {"none", "\r\nkein Punkt\r\n", 1, {1.0, 2.0, 3.0, 4.0}},
        {"horizontal", "A 0 0 1\r\nB 100 0 2\r\n", 1, {-110.0, -110.0, 220.0, 120.0}},
        {"vertical", "A 0 0 1\r\nB 0 10 2\r\n", 1, {-11.0, -11.0, 12.0, 22.0}},
        {"overflowing", "A -1e308 0 1\r\nB 1e308 1 2\r\n", 1, {1.0, 2.0, 3.0, 4.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one workspace, so a sheet fitted by the case before has to be put back
        // first. The points of earlier cases stay, and the expected values hold because only the
        // points of the file being read count.
        ws->SetDrawingBounds(1.0, 2.0, 3.0, 4.0);
        run(c.bytes, 2, c.adapt);
        const std::array<double, 4> got = sheet();
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], c.sheet[i], 1e-9) << i;
    }
    // The first line's point in both statics.
    run("A 12.5 -3 1\r\n");
    EXPECT_EQ(text(velmar::res::IDC_KOR_MINIMUM), "X:     12.50 Y:     -3.00");
    EXPECT_EQ(text(velmar::res::IDC_KOR_MAXIMUM), "X:     12.50 Y:     -3.00");
}

// The run helper is not used, because it would write the file whose absence is tested.
TEST_F(KoordinatenLesenTest, NothingIsReadWithoutAFile) {
    dialog = std::make_unique<velmar::CKoordinatenLesenDlg>(ws.get(), nullptr);
    dialog->OnInitDialog();
    dialog->OnStart();
    dialog->m_fileName = QString::fromStdString((start / "fehlt.KOR").string());
    // After OnInitDialog a changed member has to be pushed into the controls before OnStart.
    dialog->UpdateData(false);
    dialog->OnStart();
    EXPECT_EQ(messages.texts, (std::vector<std::string>{"Bitte Dateinamen angeben !",
                                                        "Datei kann nicht gelesen werden !"}));
    EXPECT_TRUE(dialog->GetDlgItem(velmar::res::IDC_KOR_START)->isEnabled());
    // A code length outside 1..20 is refused before anything is read.
    dialog->m_codeLength = 21;
    dialog->UpdateData(false);
    messages.texts.clear();
    dialog->OnStart();
    ASSERT_EQ(messages.texts.size(), 1u);
    // The file name still points to the missing file. Were the code length checked only after
    // opening, this message would be the one about the unreadable file.
    EXPECT_NE(messages.texts[0], "Datei kann nicht gelesen werden !");
}

TEST_F(KoordinatenLesenTest, WrittenPointsReadBackWithTheCurrentDefinition) {
    // P17 lands on layer 21 through its code and P18 on layer 22 through the current definition.
    // KorWriter gets no code, so this difference is lost on the way through the file.
    run("P17 100 50 12.347 BA\r\nP18 -3.25 7.5 0\r\n");
    ASSERT_EQ(ws->CollectSurveyPoints(), 1);
    velmar::KorWriter writer;
    const std::filesystem::path file = start / "Zurueck.KOR";
    ASSERT_EQ(writer.Begin(file), velmar::KorWriteStatus::ok);
    velmar::CSurveyPoint point;
    while (ws->NextSurveyPoint(point) == 1)
        writer.Write(point.number.data(), point.x, point.y, point.height);
    ASSERT_EQ(writer.Commit(), velmar::KorWriteStatus::ok);

    // The drawing is emptied, so the points found below can only come from the second reading.
    Kelvo_pick_all(1, &ws->last_status);
    ws->DeletePicked();
    // With definition 0 current, both points without a code land on the work layer 5, P17
    // included.
    ws->point_objects.SelectIndex(0);
    std::ifstream in(file, std::ios::binary);
    run(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    for (const auto& [number, x, height] :
         {std::tuple{"P17", 100.0, 12.347}, std::tuple{"P18", -3.25, 0.0}}) {
        velmar::CSurveyPoint found;
        std::strcpy(found.number.data(), number);
        ASSERT_EQ(ws->FindSurveyPoint(found), 1) << number;
        // Both x values are exact with three decimals. The heights are only compared to half a
        // unit of the third decimal, the most that rounding can take away.
        EXPECT_DOUBLE_EQ(found.x, x);
        EXPECT_NEAR(found.height, height, 0.0005);
        ws->InquirePicked(1);
        EXPECT_EQ(ws->element.layer, 5) << number;
    }
}

} // namespace
} // namespace model_test
