// The DXF import through the view: the converter's calls and names, its answers and what each
// leaves (boxes, drawing, title), stale drawings, the progress and the cancel by a press.
#include "../../shell/view_support.h"
#include "mtl10_shim.h"

#include "app/formats/dxf_import.h"
#include "app/model/engine_progress.h"
#include "platform/appkit/file_dialog.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace shell_test {
namespace {

namespace fs = std::filesystem;
using velmar::res::ID_IMPORT_DXF;

std::string read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_bytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// A DXF of count lines, one above the other; cut leaves the file without its end (the converter
// meets the end of the file inside the entities).
std::string lines_dxf(int count, bool cut = false) {
    std::string s = "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < count; ++i) {
        const std::string y = std::to_string(i);
        s += "0\nLINE\n8\n0\n62\n1\n10\n0.0\n20\n" + y + "\n30\n0.0\n11\n50.0\n21\n" + y +
             "\n31\n0.0\n";
    }
    if (!cut)
        s += "0\nENDSEC\n0\nEOF\n";
    return s;
}

// The phases and amounts the progress display was told, in order.
class RecordingSink : public velmar::ProgressSink {
public:
    void Begin(velmar::ProgressPhase phase, int total) override {
        events.push_back("begin " + std::to_string(static_cast<int>(phase)) + " " +
                         std::to_string(total));
    }
    void Advance(int done) override {
        if (converting())
            percents.push_back(done);
    }
    void End() override { events.push_back("end"); }
    bool converting() const {
        return !events.empty() &&
               events.back() ==
                   "begin " + std::to_string(static_cast<int>(velmar::ProgressPhase::converting)) +
                       " 100";
    }

    std::vector<std::string> events;
    std::vector<int> percents;
};

class DxfImportTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        for (const char* table : {"dxfcol.txt", "dxfline.txt", "dxffonts.txt", "dxfascii.txt"})
            fs::copy_file(fs::path(VELMAR_FIXTURES) / "converter" / table, start / table);
        start_view();
        // The drawing shown before: three lines, unchanged, under its own title.
        add_lines(3);
        int32_t status = 0;
        Kelvo_drawing_status_set(1, &status);
        doc.SetTitle(QStringLiteral("alt.vlm"));
        mtl10_shim::start();
    }
    void TearDown() override {
        mtl10_shim::stop();
        ViewTest::TearDown();
    }

    fs::path scratch() { return ws().GetScratchFolder(); }

    // Plants drawings of seven lines where the converted drawing and its backup go.
    void plant_stale_drawings() {
        const int before = element_count();
        add_lines(4);
        ASSERT_EQ(ws().SaveDrawingTo(scratch().string() + "/", velmar::kDxfDrawingName), 1);
        fs::copy_file(scratch() / velmar::kDxfDrawingName, scratch() / "@@DXF.bak");
        clear_drawing();
        add_lines(before);
        int32_t status = 0;
        Kelvo_drawing_status_set(1, &status);
    }

    // Runs the command with the file chosen in its dialog.
    void import(const fs::path& dxf) {
        dialogs.answers.push_back(QString::fromStdString(dxf.string()));
        ASSERT_TRUE(view->OnCmdMsg(ID_IMPORT_DXF, nullptr));
        settle();
    }

    // Elements of the drawing a direct conversion of the file gives.
    int direct_conversion_count(const fs::path& dxf) {
        const fs::path out = start.dir.path() / "direct.vlm";
        const std::string s = start.dir.path().string() + "/";
        EXPECT_EQ(mtlDxfInit(), MTL_DXF_OK);
        mtlDxfSetBlockConversion(3);
        mtlDxfSetConfigFileName((s + "init/config").c_str());
        mtlDxfSetColorFileName((s + "dxfcol.txt").c_str());
        mtlDxfSetLineFileName((s + "dxfline.txt").c_str());
        mtlDxfSetFontFileName((s + "dxffonts.txt").c_str());
        mtlDxfSetAsciiFileName((s + "dxfascii.txt").c_str());
        mtlDxfSetProtocolFileName((s + "direct.txt").c_str());
        mtlDxfSetLayerFileName((s + "directlayer.txt").c_str());
        mtlDxfSetScratchFileName((s + "direct.dat").c_str());
        std::string name = dxf.string();
        name.push_back('\0');
        EXPECT_LE(mtlDxfToKlv(name.data(), out.string().c_str()), MTL_DXF_ERRORS);
        EXPECT_EQ(ws().LoadDrawing((start.dir.path().string() + "/"), "direct.vlm"), 1);
        return element_count();
    }

    std::string title() const { return doc.GetTitle().toStdString(); }
};

TEST_F(DxfImportTest, TheConverterGetsFullPathsAndTheDrawingIsTheDirectConversion) {
    const fs::path dxf = start / "Bilder" / "plan.DXF";
    fs::copy_file(fs::path(VELMAR_FIXTURES) / "dxf" / "plan_r12.dxf", dxf);
    const std::string dxf_bytes = read_bytes(dxf);
    const fs::path cwd = fs::current_path();
    plant_stale_drawings();

    import(dxf);

    const std::string s = start.dir.path().string() + "/";
    const std::string t = scratch().string() + "/";
    const std::vector<std::string> expected{
        "mtlDxfInit()",
        "mtlDxfSetBlockConversion(3)",
        "mtlDxfSetMaxErrors(9999,9999)",
        "mtlDxfSetProtoLevel(3)",
        "mtlDxfSetPictureDir(\"" + ws().GetSymbolDirectory() + "\")",
        "mtlDxfSetConfigFileName(\"" + s + "INIT/CONFIG\")",
        "mtlDxfSetColorFileName(\"" + s + "dxfcol.txt\")",
        "mtlDxfSetLineFileName(\"" + s + "dxfline.txt\")",
        "mtlDxfSetFontFileName(\"" + s + "dxffonts.txt\")",
        "mtlDxfSetAsciiFileName(\"" + s + "dxfascii.txt\")",
        "mtlDxfSetProtocolFileName(\"" + s + "dxfprot.txt\")",
        "mtlDxfSetLayerFileName(\"" + s + "dxflayer.txt\")",
        "mtlDxfSetScratchFileName(\"" + t + "dxfscr.dat\")",
        "mtlDxfRegisterProgressCB(*,0)",
        "mtlDxfToKlv(\"" + dxf.string() + "\",\"" + t + "@@DXF.VLM\")",
        "mtlDxfRegisterProgressCB(null,0)",
    };
    EXPECT_EQ(mtl10_shim::calls(), expected);
    EXPECT_EQ(fs::current_path(), cwd);
    EXPECT_EQ(read_bytes(dxf), dxf_bytes);
    // The dialog: the DXF filter, opening in "Bilder".
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_TRUE(dialogs.requests[0].open);
    EXPECT_EQ(dialogs.requests[0].filters, QStringList{"AutoCAD DXF-Files (*.DXF)"});
    EXPECT_EQ(fs::path(dialogs.requests[0].folder.toStdString()), start / "Bilder");
    // Report and layer list for the user in the start directory; no backup of the stale file.
    EXPECT_TRUE(fs::is_regular_file(start / "dxfprot.txt"));
    EXPECT_TRUE(fs::is_regular_file(start / "dxflayer.txt"));
    EXPECT_FALSE(fs::exists(scratch() / "@@DXF.bak"));
    EXPECT_FALSE(fs::exists(scratch() / "dxfscr.dat"));

    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(title(), "Ohne Namen");
    const int imported = element_count();
    EXPECT_GT(imported, 0);
    EXPECT_NE(imported, 7);
    EXPECT_EQ(imported, direct_conversion_count(dxf));
}

// More texts in a font the configuration does not list than the converter takes warnings: the
// missing font is one warning, and the plan loads whole.
TEST_F(DxfImportTest, ManyTextsInAnUnlistedFontLoadWhole) {
    std::string s = "0\nSECTION\n2\nENTITIES\n";
    constexpr int kTexts = 10050;
    for (int i = 0; i < kTexts; ++i)
        s += "0\nTEXT\n8\n0\n10\n0.0\n20\n" + std::to_string(i) +
             "\n30\n0.0\n40\n2.5\n1\nT\n7\nSTANDARD\n";
    s += "0\nENDSEC\n0\nEOF\n";
    const fs::path dxf = start / "Bilder" / "texte.dxf";
    write_bytes(dxf, s);

    import(dxf);

    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(element_count(), kTexts);
    EXPECT_EQ(title(), "Ohne Namen");
}

TEST_F(DxfImportTest, EachAnswerDecidesTheBoxTheDrawingAndTheTitle) {
    const std::string report = (start / "dxfprot.txt").string();
    struct Case {
        const char* what;
        std::function<void(const fs::path& dxf)> arrange;
        std::string box; // the box's text begins so; empty: no box
        bool loaded;
    };
    const Case cases[] = {
        {"warnings", [](const fs::path&) { mtl10_shim::override_answer("mtlDxfToKlv", 1); }, "",
         true},
        {"errors", [](const fs::path&) { mtl10_shim::override_answer("mtlDxfToKlv", 2); }, "",
         true},
        // The converter keeps no drawing of a stopped conversion; one it wrote is loaded.
        {"fatal at the end of the entities",
         [](const fs::path& dxf) { write_bytes(dxf, lines_dxf(5, true)); },
         "Fehler beim übersetzen !\nFatal Error Nr. 1006", false},
        {"fatal with a drawing written",
         [](const fs::path&) { mtl10_shim::override_answer("mtlDxfToKlv", 3); },
         "Fehler beim übersetzen !\n" + report, true},
        {"fatal while opening the tables",
         [this](const fs::path&) { fs::remove(start / "dxfcol.txt"); },
         "Fehler beim übersetzen !\nFatal Error Nr. 1010", false},
        {"cancelled", [](const fs::path&) { mtl10_shim::override_answer("mtlDxfToKlv", 4); },
         "Konvertierung abgebrochen !", false},
        {"not initialised", [](const fs::path&) { mtl10_shim::refuse("mtlDxfToKlv", 5); },
         "Fehler Init", false},
        {"initialisation refused", [](const fs::path&) { mtl10_shim::refuse("mtlDxfInit", 1); },
         "Fehler Init", false},
        // A folder in the report's place: a read-only start directory would not stop a test
        // running as root from writing it.
        {"no report",
         [this](const fs::path&) {
             fs::remove(start / "dxfprot.txt");
             fs::create_directory(start / "dxfprot.txt");
         },
         "Protokolldatei kann nicht angelegt werden !\n" + report, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dxf = start / "Bilder" / "lines.dxf";
        write_bytes(dxf, lines_dxf(5));
        plant_stale_drawings();
        mtl10_shim::start();
        c.arrange(dxf);
        messages.texts.clear();

        import(dxf);

        if (c.box.empty()) {
            EXPECT_TRUE(messages.texts.empty());
        } else {
            ASSERT_EQ(messages.texts.size(), 1u);
            EXPECT_EQ(messages.texts[0].substr(0, c.box.size()), c.box);
        }
        if (c.box.rfind("Fehler beim", 0) == 0) {
            EXPECT_TRUE(messages.texts[0].ends_with("\n" + report)) << messages.texts[0];
        }
        // Never the stale seven lines: the five converted ones, or the three shown before.
        EXPECT_EQ(element_count(), c.loaded ? 5 : 3);
        EXPECT_EQ(title(), c.loaded ? "Ohne Namen" : "alt.vlm");
        // The next case starts from three lines, its tables and report in place.
        clear_drawing();
        add_lines(3);
        int32_t status = 0;
        Kelvo_drawing_status_set(1, &status);
        doc.SetTitle(QStringLiteral("alt.vlm"));
        if (fs::is_directory(start / "dxfprot.txt"))
            fs::remove(start / "dxfprot.txt");
        if (!fs::exists(start / "dxfcol.txt"))
            fs::copy_file(fs::path(VELMAR_FIXTURES) / "converter" / "dxfcol.txt",
                          start / "dxfcol.txt");
    }
}

TEST_F(DxfImportTest, APressDuringTheConversionCancelsIt) {
    const fs::path dxf = start / "Bilder" / "gross.dxf";
    write_bytes(dxf, lines_dxf(100000));
    bool pressed = false;
    std::size_t pressed_at = 0;
    mtl10_shim::watch_progress([&](int percent) {
        if (pressed || percent < 40)
            return;
        pressed = true;
        pressed_at = mtl10_shim::percents().size();
        const QPointF at(10, 10);
        QCoreApplication::postEvent(view, new QMouseEvent(QEvent::MouseButtonPress, at,
                                                          view->mapToGlobal(at), Qt::LeftButton,
                                                          Qt::LeftButton, Qt::NoModifier));
    });

    import(dxf);

    ASSERT_TRUE(pressed);
    const std::vector<int>& answers = mtl10_shim::progress_answers();
    // Cancelled at the call that saw the press, and every call before went on.
    EXPECT_EQ(answers.size(), pressed_at);
    EXPECT_EQ(std::count(answers.begin(), answers.end(), 1), 1);
    EXPECT_EQ(answers.back(), 1);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Konvertierung abgebrochen !"});
    EXPECT_EQ(element_count(), 3);
    EXPECT_EQ(title(), "alt.vlm");
}

TEST_F(DxfImportTest, TheBarMovesOncePerPercentBeforeTheLoadAndTheStatusTellsHowToStop) {
    const fs::path dxf = start / "Bilder" / "mittel.dxf";
    write_bytes(dxf, lines_dxf(3000));
    RecordingSink sink;
    ws().progress.SetSink(&sink);
    QString pane;
    mtl10_shim::watch_progress([&](int) { pane = status_bar->currentMessage(); });

    import(dxf);
    ws().progress.SetSink(nullptr);

    EXPECT_EQ(pane.toStdString(), "DXF-Datei wird konvertiert ... (Mausklick bricht ab)");
    EXPECT_TRUE(status_bar->currentMessage().isEmpty());
    std::vector<int> expected(100);
    for (int i = 0; i < 100; ++i)
        expected[static_cast<std::size_t>(i)] = i + 1;
    EXPECT_EQ(sink.percents, expected);
    ASSERT_GE(sink.events.size(), 3u);
    EXPECT_EQ(sink.events[0], "begin 0 100");
    EXPECT_EQ(sink.events[1], "end");
    EXPECT_EQ(sink.events[2], "begin 1 0"); // the load reads
    EXPECT_EQ(element_count(), 3000);
}

TEST_F(DxfImportTest, LongPathsWithBlanksAndUmlautsReachTheConverterOthersAreRefused) {
    // About 300 characters in folders of at most 100.
    fs::path folder = start / "Bilder";
    for (const char* part : {"Pläne vom Amt ", "Straße und Weg ", "Überarbeitung "})
        folder /= std::string(part) + std::string(100 - std::string(part).size(), 'x');
    fs::create_directories(folder);
    const fs::path dxf = folder / "Grundriss ä.DXF";
    write_bytes(dxf, lines_dxf(4));
    ASSERT_GT(dxf.string().size(), 300u);

    import(dxf);

    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(element_count(), 4);
    EXPECT_EQ(title(), "Ohne Namen");

    // No CP1252 form: nothing reaches the converter.
    const fs::path greek = start / "Bilder" / "Plan Ω.dxf";
    write_bytes(greek, lines_dxf(2));
    mtl10_shim::start();
    import(greek);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Datei kann nicht geöffnet werden !"});
    EXPECT_TRUE(mtl10_shim::calls().empty());
    EXPECT_EQ(element_count(), 4);
}

TEST_F(DxfImportTest, TheSaveQuestionComesBeforeTheDialog) {
    const fs::path dxf = start / "Bilder" / "lines.dxf";
    write_bytes(dxf, lines_dxf(2));
    const std::string question =
        platform::appkit::load_string(velmar::res::IDS_SAVE_QUESTION).toStdString();
    struct Case {
        int answer;
        int converted; // elements afterwards
        std::size_t dialogs;
    };
    // "Ja" with its save dialog cancelled keeps the drawing; "Nein" goes on to the DXF dialog.
    for (const Case c : {Case{platform::appkit::IDYES, 4, 1}, Case{platform::appkit::IDNO, 2, 1}}) {
        SCOPED_TRACE(c.answer);
        clear_drawing();
        add_lines(4); // changed
        messages.texts.clear();
        messages.answers = {c.answer};
        dialogs.requests.clear();
        if (c.answer == platform::appkit::IDNO)
            dialogs.answers.push_back(QString::fromStdString(dxf.string()));
        ASSERT_TRUE(view->OnCmdMsg(ID_IMPORT_DXF, nullptr));
        settle();
        EXPECT_EQ(messages.texts, std::vector<std::string>{question});
        ASSERT_EQ(dialogs.requests.size(), c.dialogs);
        EXPECT_EQ(dialogs.requests[0].default_suffix.toStdString(),
                  c.answer == platform::appkit::IDNO ? "DXF" : "VLM");
        EXPECT_EQ(element_count(), c.converted);
    }
}

TEST_F(DxfImportTest, EnabledWhileTheEngineRunsAndNoLoopDoes) {
    EXPECT_TRUE(enabled(ID_IMPORT_DXF));
    view->interaction_state = 2;
    EXPECT_FALSE(enabled(ID_IMPORT_DXF));
    view->interaction_state = 0;
}

} // namespace
} // namespace shell_test
