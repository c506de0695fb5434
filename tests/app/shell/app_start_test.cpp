// Start and stop of the program: the command line, the start directory, the order of tables and
// engine, the start drawing, the tables written at the end, a second start in one process.
#include <QLabel>
#include <QStatusBar>

#include <fstream>

#include "app/dialogs/punkteingabe_dlg.h"
#include "app/shell/velmar_doc.h"
#include "app/shell/velmar_view.h"
#include "app_support.h"
#include "include/kelvo.h"

namespace {

using app_test::AppTest;
using velmar::CommandLineInfo;
using velmar::ParseCommandLine;

const QString kTitleSuffix = QStringLiteral(" - Quendal-CAD");

struct Bounds {
    double x1, y1, x2, y2;
};

// Asks the engine for the bounds of its current drawing, so the program must have been started and
// not yet ended.
Bounds drawing_bounds() {
    kelvo_point a{};
    kelvo_point b{};
    int32_t status = 0;
    Kelvo_drawing_get_bounds(&a, &b, &status);
    return {a.x, a.y, b.x, b.y};
}

// The count is taken by picking everything and asking for the size of the selection. The selection
// is cleared afterwards, so one that existed before the call is lost.
int element_count() {
    int32_t status = 0;
    int32_t count = 0;
    Kelvo_pick_all(1, &status);
    Kelvo_pick_get_count(&count, &status);
    Kelvo_pick_clear(&status);
    return count;
}

TEST(CommandLine, SwitchesAndTheFile) {
    const std::filesystem::path here = "/home/u/work";
    struct Case {
        QStringList args;
        bool splash;
        QString file;
    };
    // The two switches may begin with "-" or "/" and are matched without regard to case. A leading
    // "/" alone does not make a switch: "/abs/x.VLM" is a file. A relative name is joined to the
    // given folder, and "../" is resolved: from /home/u/work, "../Bilder/a.VLM" becomes
    // /home/u/Bilder/a.VLM.
    const Case cases[] = {
        {{}, true, {}},
        {{"-Automation"}, false, {}},
        {{"/AUTOMATION"}, false, {}},
        {{"-embedding"}, false, {}},
        {{"/Embedding", "plan.vlm"}, false, "/home/u/work/plan.vlm"},
        // One argument with blanks is one file; a second file is ignored.
        {{"Mein Plan.VLM", "other.VLM"}, true, "/home/u/work/Mein Plan.VLM"},
        {{"../Bilder/a.VLM"}, true, "/home/u/Bilder/a.VLM"},
        {{"/abs/x.VLM", "-Automation"}, false, "/abs/x.VLM"},
        // Not a switch: only the two names count.
        {{"-Automatic"}, true, "/home/u/work/-Automatic"},
    };
    for (const Case& c : cases) {
        const CommandLineInfo info = ParseCommandLine(c.args, here);
        EXPECT_EQ(info.show_splash, c.splash) << c.args.join(u' ').toStdString();
        EXPECT_EQ(info.file, c.file) << c.args.join(u' ').toStdString();
    }
}

TEST(StartDirectory, FromTheProfileValue) {
    velmar_test::TempDir current;
    std::filesystem::create_directories(current / "Daten" / "Velmar");
    const std::string base = current.path().string();
    // A folder whose path with the separator has exactly 149 and 150 characters.
    const auto folder_of_length = [&](std::size_t length) {
        // The 2 stands for the separator before the new name and the one at the end of the
        // finished path. With a base of 20 characters and a length of 149 the name gets 127: 20 +
        // 1 + 127 + 1 = 149. The base must be shorter than length - 2, or the unsigned subtraction
        // wraps around.
        std::filesystem::path p = current.path() / std::string(length - base.size() - 2, 'x');
        std::filesystem::create_directories(p);
        return p;
    };
    const std::filesystem::path fits = folder_of_length(149);
    const std::filesystem::path too_long = folder_of_length(150);
    struct Case {
        QString value;
        // Empty means that the value is refused. An empty string is a different result: no value
        // was set, and that is accepted.
        std::optional<std::string> start;
    };
    // Accepted folders come back with exactly one separator at the end, whether or not the value
    // had one. Backslashes and a different case still find the folder on disk: "daten\VELMAR\"
    // leads to Daten/Velmar/. With that separator, 149 characters are accepted and 150 refused.
    const Case cases[] = {
        {QString(), std::string()},
        {QString::fromStdString(base + "/Daten/Velmar"), base + "/Daten/Velmar/"},
        {QString::fromStdString(base + "/Daten/Velmar/"), base + "/Daten/Velmar/"},
        {QStringLiteral("Daten/Velmar"), base + "/Daten/Velmar/"},
        {QStringLiteral("daten\\VELMAR\\"), base + "/Daten/Velmar/"},
        {QStringLiteral("Daten/fehlt"), std::nullopt},
        {QStringLiteral("C:\\VELMAR\\"), std::nullopt},
        {QString::fromStdString(fits.string()), fits.string() + "/"},
        {QString::fromStdString(too_long.string()), std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = velmar::ResolveStartDirectory(c.value, current.path());
        // Ends the test when just one side has a value, so the expected string is read only if it
        // exists.
        ASSERT_EQ(got.has_value(), c.start.has_value()) << c.value.toStdString();
        if (got) {
            EXPECT_EQ(got->string(), *c.start) << c.value.toStdString();
        }
    }
}

TEST_F(AppTest, AnUnusableStartDirectoryIsReportedAndTheCurrentOneStays) {
    // Written before the frame is built, because its constructor reads the value and reports the
    // failure.
    platform::appkit::WriteProfileString(QStringLiteral("Global"), QStringLiteral("Directory"),
                                         QStringLiteral("/gibt/es/nicht/"));
    velmar::CMainFrame frame;
    EXPECT_TRUE(frame.start_directory_failed());
    EXPECT_EQ(messages, QStringList{"Fehler beim wechseln ins Startverzeichnis !"});
    EXPECT_EQ(platform::appkit::start_directory(), std::filesystem::current_path());
}

TEST_F(AppTest, TheTablesAreReadBeforeTheEngineStarts) {
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // the frame reads it. The line gives a layer number and its name.
    std::ofstream(start / "LAYER.REM") << "5 Waende\n";
    platform::appkit::set_profile_file(velmar::ProfilePath());
    velmar::CVelmarDoc doc;
    velmar::CMainFrame frame;
    // Sets up the frame directly instead of through start_app(), so the test can look at the state
    // after the tables are read and before the engine runs.
    frame.OnCreate(doc, nullptr);
    // Appending an empty name adds the separator at the end that start_directory() has.
    EXPECT_EQ(platform::appkit::start_directory(), start.path() / "");
    velmar::CDrawingWorkspace& ws = frame.view()->Workspace();
    std::string name;
    ws.layers.GetName(5, name);
    EXPECT_EQ(name, "Waende");
    EXPECT_EQ(ws.engine_started, 0);
    int32_t status = 0;
    int32_t id = 0;
    // Any engine call would do here: a result other than 0 shows that the engine is not running
    // yet.
    EXPECT_NE(Kelvo_drawing_id_get(&id, &status), 0) << "the engine runs before the first update";
}

TEST_F(AppTest, AStartShowsTheEmptySheetAndTheEndWritesTheTables) {
    // Noted before the start, to show further down that the program uses its start directory
    // without changing the directory of the process.
    const auto process_dir = std::filesystem::current_path();
    ASSERT_TRUE(start_app({"-Automation"}));
    EXPECT_TRUE(frame().isVisible());
    EXPECT_EQ(frame().windowTitle(), "Ohne Namen" + kTitleSuffix);
    EXPECT_EQ(frame().view()->Workspace().engine_started, 1);
    // The shipped start drawing: an empty upright A4 sheet in millimetres.
    const Bounds b = drawing_bounds();
    EXPECT_DOUBLE_EQ(b.x1, 0.0);
    EXPECT_DOUBLE_EQ(b.y1, 0.0);
    EXPECT_DOUBLE_EQ(b.x2, 210.0);
    EXPECT_DOUBLE_EQ(b.y2, 297.0);
    EXPECT_EQ(element_count(), 0);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_EQ(std::filesystem::current_path(), process_dir);

    frame().close();
    settle();
    EXPECT_FALSE(frame().isVisible());
    EXPECT_TRUE(messages.isEmpty()) << "an unchanged drawing closes without a question";
    // Writes the tables, so the files are looked for after this call. They belong in the start
    // directory, and the process directory must stay free of them.
    app->ExitInstance();
    for (const char* table : {"LAYER.REM", "OBJ_LINE.DEF", "OBJ_AREA.DEF", "OBJ_MULT.DEF",
                              "OBJ_TEXT.DEF", "OBJ_BEM.DEF", "OBJ_PNT.DEF"})
        EXPECT_TRUE(std::filesystem::exists(start / table)) << table;
    EXPECT_FALSE(std::filesystem::exists(process_dir / "LAYER.REM"));
    // The engine stopped: it starts again (and stops for the next test).
    int32_t status = -1;
    const std::string config = (start.path() / "INIT" / "CONFIG").string();
    EXPECT_EQ(Kelvo_init(config.c_str(), KELVO_INIT_WINDOW, &status), 0);
    // Stops the engine started by hand just above, as no program object is left to do it.
    Kelvo_exit(&status);
}

TEST_F(AppTest, TheCommandLineFileOpensRelativeToTheProcessDirectory) {
    // A name with blanks, given relative to the folder the program started in.
    std::filesystem::copy_file(start / "Bilder" / "Grundriss.VLM", start / "Mein Plan.VLM");
    // Relative to the current directory of the process, which is not the program's start
    // directory. A file found under this name shows which of the two the command line uses.
    const auto relative = std::filesystem::relative(start / "Mein Plan.VLM");
    ASSERT_TRUE(start_app({"-Automation", QString::fromStdString(relative.string())}));
    EXPECT_EQ(frame().windowTitle(), "Mein Plan.VLM" + kTitleSuffix);
    // The profile's recent files begin with it.
    const QStringList recent = platform::appkit::recent_files();
    ASSERT_FALSE(recent.isEmpty());
    // The list holds the absolute path, though the command line gave a relative one.
    EXPECT_EQ(recent.front(), QString::fromStdString((start.path() / "Mein Plan.VLM").string()));
    // The start drawing has no elements, so 13 shows that the named file was really loaded.
    EXPECT_EQ(element_count(), 13);
    const Bounds b = drawing_bounds();
    EXPECT_DOUBLE_EQ(b.x1, -2.0);
    EXPECT_DOUBLE_EQ(b.y2, 11.0);
}

TEST_F(AppTest, AMissingCommandLineFileEndsTheStartBeforeTheWindow) {
    const std::string missing = (start.path() / "fehlt.VLM").string();
    // The start fails as a whole: one message, no frame and no engine.
    EXPECT_FALSE(start_app({"-Automation", QString::fromStdString(missing)}));
    EXPECT_EQ(messages, QStringList{QString::fromStdString("Die Datei " + missing +
                                                           " wurde nicht gefunden.")});
    EXPECT_EQ(app->frame(), nullptr);
    // The engine never ran.
    int32_t status = 0;
    int32_t id = 0;
    EXPECT_NE(Kelvo_drawing_id_get(&id, &status), 0);
}

TEST_F(AppTest, TheProgramStartsTwiceInOneProcess) {
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(start_app({"/automation"})) << run;
        EXPECT_EQ(frame().view()->Workspace().engine_started, 1) << run;
        app->OnAppExit();
        settle();
        // Destroys the first program before the second is made, so the next round has to build
        // everything anew.
        app.reset();
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}

// Message boxes and the coordinate dialog carry the program's title, as the frame does, not the
// executable's name.
TEST_F(AppTest, MessageBoxesAndDialogsCarryTheProgramsTitle) {
    ASSERT_TRUE(start_app({"-Automation"}));
    EXPECT_TRUE(frame().windowTitle().endsWith(kTitleSuffix));
    QString box_title;
    // The hook answers in place of a real box, so the call below does not wait for a user. It
    // stores the title in a local variable, and so the previous hook is put back before the test
    // ends.
    const platform::appkit::MessageBoxHook previous = platform::appkit::set_message_box_hook(
        [&box_title](const platform::appkit::MessageBoxRequest& r) {
            box_title = r.title;
            return int(platform::appkit::IDOK);
        });
    platform::appkit::message_box(velmar::res::IDS_FILE_NOT_FOUND);
    platform::appkit::set_message_box_hook(previous);
    EXPECT_EQ(box_title, QStringLiteral("Quendal-CAD"));
    const velmar::CPunkteingabeDlg dialog(&frame());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Quendal-CAD"));
}

} // namespace
