// The workspace's engine session: start, stop, the fields after the start, the tables written at
// the end, and the scratch folder of a run.
#include "workspace_support.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/appkit/application.h"
#include "platform/base/clock.h"
#include "platform/base/random15.h"

namespace model_test {
namespace {

namespace fs = std::filesystem;

// The expected tails of the ten symbol folders, in the order of the workspace's own array: the
// tests compare index by index. The backslashes are part of the text, so a whole entry mixes both
// separators, as in "/tmp/x/SYMBOLE\ALLGEM\".
const char* const kSymbolFolders[10] = {
    "SYMBOLE\\ALLGEM\\",   "SYMBOLE\\ARCHI1\\",  "SYMBOLE\\ARCHI2\\",  "SYMBOLE\\ARCHI3\\",
    "SYMBOLE\\VERMESS\\",  "SYMBOLE\\TIEFBAU\\", "SYMBOLE\\ANLAGEN\\", "SYMBOLE\\KONSTRU\\",
    "SYMBOLE\\ETECHNIK\\", "SYMBOLE\\HAUSTEC\\",
};

TEST_F(WorkspaceTest, StartShowsTheStartDrawingsSheet) {
    // The fixture's SetUp has already run the start, so these tests only read what it left behind.
    EXPECT_EQ(ws->engine_started, 1);
    EXPECT_DOUBLE_EQ(ws->sheet_x_min, 100.0);
    EXPECT_DOUBLE_EQ(ws->sheet_y_min, 50.0);
    EXPECT_DOUBLE_EQ(ws->sheet_x_max, 300.0);
    EXPECT_DOUBLE_EQ(ws->sheet_y_max, 250.0);
    // The zoom centre is the middle of the sheet: 100 + (300 - 100) / 2 = 200 across and 50 + (250
    // - 50) / 2 = 150 up.
    EXPECT_DOUBLE_EQ(ws->zoom_center_x, 200.0);
    EXPECT_DOUBLE_EQ(ws->zoom_center_y, 150.0);
    EXPECT_DOUBLE_EQ(ws->zoom_scale, 1.0);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(WorkspaceTest, StartSetsTheCreationSettingsAndSymbolFolders) {
    EXPECT_EQ(ws->current_drawing_id, 1);
    EXPECT_EQ(ws->window, handle());
    EXPECT_EQ(ws->draw_after_create, 1);
    EXPECT_EQ(ws->new_element_id, 0);
    EXPECT_EQ(ws->display_kinds, (std::array<int, 6>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(ws->no_definition, 0);
    EXPECT_EQ(ws->multiline_in_progress, 0);
    EXPECT_EQ(ws->dimension_in_progress, 0);
    EXPECT_EQ(ws->survey_label, 0);
    EXPECT_DOUBLE_EQ(ws->text_angle, 0.0);
    EXPECT_EQ(ws->text_justification, 11);
    EXPECT_DOUBLE_EQ(ws->text_height, 1.0);
    EXPECT_EQ(ws->drawing_unit, 0);
    EXPECT_EQ(ws->selection_kind, -1);
    EXPECT_DOUBLE_EQ(ws->grid_step_x, 20.0);
    EXPECT_DOUBLE_EQ(ws->grid_step_y, 20.0);
    EXPECT_EQ(ws->grid_snap, 0);
    EXPECT_EQ(ws->grid_shown, 0);
    EXPECT_DOUBLE_EQ(ws->view3d_horizontal, 45.0);
    EXPECT_DOUBLE_EQ(ws->view3d_vertical, 315.0);
    // The number is drawn at random, so only the range of a 15-bit draw can be checked here;
    // ExitAndStartAgain checks the value.
    EXPECT_GE(ws->group_number, 0);
    EXPECT_LE(ws->group_number, 32767);

    // The folders are joined by plain text, so exactly one "/" has to stand between the directory
    // and the tail.
    std::string prefix = start.dir.path().string();
    if (prefix.back() != '/')
        prefix.push_back('/');
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(ws->symbol_folders[i], prefix + kSymbolFolders[i]) << i;

    // Drawing 1 is current.
    int32_t id = 0;
    // Asks the engine itself, since current_drawing_id above is only the workspace's own copy of
    // the number.
    Kelvo_drawing_id_get(&id, &ws->last_status);
    EXPECT_EQ(id, 1);
}

TEST_F(WorkspaceTest, SecondStartOnlyAnswersOne) {
    // Values the first start did not set (it left 200.0 and 1.0), so a start that ran again would
    // show by overwriting them.
    ws->zoom_center_x = 7.0;
    ws->text_height = 3.5;
    ws->symbol_folders[0] = "kept";
    const int group = ws->group_number;
    // An engine call writes its status here; a made-up number that is still there afterwards shows
    // that none was made.
    ws->last_status = 4711;

    EXPECT_EQ(ws->InitEngine(handle(), nullptr), 1);
    EXPECT_DOUBLE_EQ(ws->zoom_center_x, 7.0);
    EXPECT_DOUBLE_EQ(ws->text_height, 3.5);
    EXPECT_EQ(ws->symbol_folders[0], "kept");
    EXPECT_EQ(ws->group_number, group);
    EXPECT_EQ(ws->last_status, 4711); // no engine call
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(WorkspaceTest, EngineAlreadyStartedLoadsNothing) {
    // The engine of the fixture's workspace runs: a second workspace's start answers 5.
    velmar::CDrawingWorkspace second;
    // The engine's 5 still counts as success, but the steps after it are skipped: no folders and
    // no sheet are set, and the scale of 1.0 is what a new workspace holds.
    EXPECT_EQ(second.InitEngine(handle(), nullptr), 1);
    EXPECT_EQ(second.engine_started, 1);
    EXPECT_EQ(second.last_status, 5);
    EXPECT_TRUE(second.symbol_folders[0].empty());
    EXPECT_DOUBLE_EQ(second.sheet_x_max, 0.0);
    EXPECT_DOUBLE_EQ(second.zoom_scale, 1.0);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(WorkspaceTest, ExitAndStartAgain) {
    EXPECT_EQ(ws->ExitEngine(), 1);
    EXPECT_EQ(ws->engine_started, 0);
    // Cleared so that the 200.0 below can only come from the second start.
    ws->zoom_center_x = 0.0;
    // The second in which the start seeds its generator cannot be read back, so it is bracketed by
    // the clock before and after.
    const std::int64_t before = platform::clock_now_seconds();
    EXPECT_EQ(ws->InitEngine(handle(), nullptr), 1);
    const std::int64_t after = platform::clock_now_seconds();
    EXPECT_EQ(ws->engine_started, 1);
    EXPECT_DOUBLE_EQ(ws->zoom_center_x, 200.0);
    // The group number is the first draw after seeding with the start's time.
    std::vector<int> draws;
    // Tries each second of the bracket. A start that crosses from second 1000 to 1001 gives two
    // candidates, and the group number has to be one of them. Seeding here is harmless to the
    // check because the number was already drawn.
    for (std::int64_t t = before; t <= after; ++t) {
        platform::random15_seed(static_cast<std::uint32_t>(t));
        draws.push_back(platform::random15_next());
    }
    EXPECT_NE(std::find(draws.begin(), draws.end(), ws->group_number), draws.end());
    // A second stop finds no engine (11) and is no failure.
    EXPECT_EQ(ws->ExitEngine(), 1);
    EXPECT_EQ(ws->ExitEngine(), 1);
    EXPECT_TRUE(messages.texts.empty());
}

// The start directory without the engine's configuration file: the engine runs on its defaults
// and answers 88, which counts as a failed start.
TEST(WorkspaceStart, MissingConfigurationFails) {
    // The fixture's SetUp asserts a successful start, so a test of a failing one has to do the
    // same preparations itself.
    velmar::res::install_resources();
    Messages messages;
    // Declared before the workspace and so destroyed after it: the workspace writes its tables
    // into this directory when it goes.
    StartDir start;
    copy_workspace_fixture(start.dir.path());
    fs::remove(start.dir / "INIT" / "CONFIG");
    auto* window = platform::wnd::HeadlessWindow::create({640, 480});
    const auto handle = reinterpret_cast<kelvo_window>(window);

    velmar::CDrawingWorkspace ws;
    EXPECT_EQ(ws.InitEngine(handle, nullptr), 0);
    // The workspace counts as not started although the engine is running, which is why the stop
    // further down still has work to do.
    EXPECT_EQ(ws.engine_started, 0);
    EXPECT_EQ(messages.texts,
              (std::vector<std::string>{"Initialisierung nicht erfolgreich ! CODE:88"}));
    EXPECT_TRUE(ws.symbol_folders[0].empty());

    ws.last_status = 4711;
    ws.AdaptView(); // inert: no engine call
    EXPECT_EQ(ws.last_status, 4711);

    // The stop ends the engine that ran on its defaults, silently; a start then succeeds.
    EXPECT_EQ(ws.ExitEngine(), 1);
    EXPECT_EQ(ws.ExitEngine(), 1);
    // Still the one message of the failed start: neither stop added another.
    EXPECT_EQ(messages.texts.size(), 1u);
    // Copying over the directory brings INIT/CONFIG back; files already there are overwritten
    // instead of making the copy fail.
    copy_workspace_fixture(start.dir.path());
    EXPECT_EQ(ws.InitEngine(handle, nullptr), 1);
    EXPECT_DOUBLE_EQ(ws.zoom_center_y, 150.0);
    EXPECT_EQ(ws.ExitEngine(), 1);
    EXPECT_EQ(messages.texts.size(), 1u);
}

// Without the start drawing the engine's empty drawing stays; the start does not report it.
TEST(WorkspaceStart, MissingStartDrawingGoesUnreported) {
    velmar::res::install_resources();
    Messages messages;
    StartDir start;
    copy_workspace_fixture(start.dir.path());
    fs::remove(start.dir / "dummy");
    auto* window = platform::wnd::HeadlessWindow::create({640, 480});

    velmar::CDrawingWorkspace ws;
    EXPECT_EQ(ws.InitEngine(reinterpret_cast<kelvo_window>(window), nullptr), 1);
    EXPECT_EQ(ws.engine_started, 1);
    EXPECT_TRUE(messages.texts.empty());
    // The extents of the engine's empty drawing are not fixed by the fixture, so the centre is
    // checked against whatever sheet the start read.
    EXPECT_DOUBLE_EQ(ws.zoom_center_x, ws.sheet_x_min + (ws.sheet_x_max - ws.sheet_x_min) / 2);
    EXPECT_EQ(ws.ExitEngine(), 1);
}

// The symbol folders keep the whole start directory, however long.
TEST(WorkspaceStart, LongStartDirectoryKeepsWholeFolders) {
    velmar::res::install_resources();
    Messages messages;
    StartDir start;
    std::string base = start.dir.path().string() + "/";
    // Pads the path to exactly 200 characters: a base of 30 gets 170 letters. The base has to be
    // shorter than 200, as the subtraction is unsigned.
    const fs::path folder = base + std::string(200 - base.size(), 'v');
    ASSERT_EQ(folder.string().size(), 200u);
    fs::create_directory(folder);
    copy_workspace_fixture(folder);
    // Has to come before the start, which takes both the start drawing and the symbol folders from
    // this directory.
    platform::appkit::set_start_directory(folder);
    auto* window = platform::wnd::HeadlessWindow::create({640, 480});

    {
        // The block ends the workspace before the messages are checked, so a box shown while its
        // tables are written would count too.
        velmar::CDrawingWorkspace ws;
        ASSERT_EQ(ws.InitEngine(reinterpret_cast<kelvo_window>(window), nullptr), 1);
        EXPECT_DOUBLE_EQ(ws.sheet_x_max, 300.0); // "dummy" found there
        for (std::size_t i = 0; i < 10; ++i)
            EXPECT_EQ(ws.symbol_folders[i], folder.string() + "/" + kSymbolFolders[i]) << i;
        EXPECT_EQ(ws.ExitEngine(), 1);
    }
    EXPECT_TRUE(messages.texts.empty());
}

// The tables write their files when the workspace goes: the point objects first, the layer names
// last. Each file is written beside and then renamed into place.
TEST_F(WorkspaceTest, DestructionWritesTheTablesLayerNamesLast) {
    // Stopping first and watching afterwards leaves only the destructor's own renames to be seen.
    EXPECT_EQ(ws->ExitEngine(), 1);
    // Non-blocking, so that the read loop ends once the queue is empty instead of waiting for
    // another event.
    const int fd = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(fd, 0);
    // A move into the folder is reported under the final name, so the list holds the finished
    // files in the order they were put in place.
    ASSERT_GE(inotify_add_watch(fd, start.dir.path().c_str(), IN_MOVED_TO), 0);
    ws.reset();

    std::vector<std::string> names;
    // The bytes are read as inotify_event records, so the buffer needs their alignment.
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0)
                names.emplace_back(event->name);
            // Records vary in length: the fixed part is followed by len bytes of name, padded with
            // zeros. "LAYER.REM" takes 16 bytes after the 16 of the header, so the next record
            // starts 32 further on.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    close(fd);
    EXPECT_EQ(names, (std::vector<std::string>{"OBJ_PNT.DEF", "OBJ_BEM.DEF", "OBJ_TEXT.DEF",
                                               "OBJ_MULT.DEF", "OBJ_AREA.DEF", "OBJ_LINE.DEF",
                                               "LAYER.REM"}));
}

// Sets TMPDIR for one test and puts back what was there.
class TmpDirVariable {
public:
    // A null value removes the variable for the test. The old value is copied first, because the
    // text getenv points to may change with setenv.
    explicit TmpDirVariable(const char* value) {
        if (const char* old = std::getenv("TMPDIR"))
            old_ = old;
        if (value != nullptr)
            setenv("TMPDIR", value, 1);
        else
            unsetenv("TMPDIR");
    }
    ~TmpDirVariable() {
        if (old_)
            setenv("TMPDIR", old_->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    TmpDirVariable(const TmpDirVariable&) = delete;
    TmpDirVariable& operator=(const TmpDirVariable&) = delete;

private:
    // Empty when TMPDIR was not set, which differs from set to an empty text: the destructor then
    // unsets it.
    std::optional<std::string> old_;
};

// The workspaces of these tests read and write their tables in a start directory of their own.
struct ScratchTest : ::testing::Test {
    Messages messages;
    StartDir start;
};

TEST_F(ScratchTest, MessagesOnceShowsEachTextOnceWhileItLives) {
    velmar::CDrawingWorkspace ws;
    {
        // Inside this scope A, B and C each show once; after it the record is gone and A shows
        // again, which gives the four expected texts.
        velmar::CDrawingWorkspace::MessagesOnce once(ws);
        ws.ShowMessage("A");
        ws.ShowMessage("B");
        {
            // The end of the inner scope must not clear what the outer one has recorded, or B and
            // C would show again below.
            velmar::CDrawingWorkspace::MessagesOnce inner(ws); // the outer scope decides
            ws.ShowMessage("A");
            ws.ReportError("C");
        }
        ws.ShowMessage("B");
        ws.ReportError("C");
        // ReportError("C") came last, yet the text is still that of the ShowMessage before it.
        EXPECT_EQ(ws.message_text, "B"); // the text is kept even when no box shows
    }
    ws.ShowMessage("A");
    const std::vector<std::string> expected{"A", "B", "C CODE:0", "A"};
    EXPECT_EQ(messages.texts, expected);
}

TEST_F(ScratchTest, OneFolderPerRunPrivateAndRemoved) {
    velmar_test::TempDir tmp;
    // Declared after the folder it names, so TMPDIR is put back before that folder goes.
    TmpDirVariable variable(tmp.path().c_str());
    fs::path first;
    {
        velmar::CDrawingWorkspace ws;
        first = ws.GetScratchFolder();
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(first.parent_path(), tmp.path());
        // A later call answers the folder already made rather than making another.
        EXPECT_EQ(ws.GetScratchFolder(), first);
        struct stat info {};
        ASSERT_EQ(stat(first.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        // The mask drops the file type bits and leaves the permissions: access for the owner
        // alone.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        // Files left inside check that the removal also copes with a folder that is not empty.
        write_bytes(first / "@@VELMAR", "drawing");
        write_bytes(first / "@@VELMAR.VLM", "drawing");

        velmar::CDrawingWorkspace other; // another run
        const fs::path second = other.GetScratchFolder();
        EXPECT_NE(second, first);
        EXPECT_TRUE(fs::is_directory(second));
    }
    // Both workspaces ended with the block, and each took its own folder along, contents included.
    EXPECT_FALSE(fs::exists(first));
    EXPECT_TRUE(fs::is_empty(tmp.path()));
}

TEST_F(ScratchTest, SystemTempFolderWithoutTmpdir) {
    TmpDirVariable variable(nullptr);
    fs::path made;
    {
        velmar::CDrawingWorkspace ws;
        made = ws.GetScratchFolder();
        ASSERT_FALSE(made.empty());
        EXPECT_EQ(made.parent_path(), fs::path(P_tmpdir));
    }
    EXPECT_FALSE(fs::exists(made));
}

TEST_F(ScratchTest, NoFolderWithoutItsParent) {
    velmar_test::TempDir tmp;
    // A path inside a fresh folder that is not created, so the scratch folder has no parent to go
    // into.
    const fs::path missing = tmp / "missing";
    TmpDirVariable variable(missing.c_str());
    velmar::CDrawingWorkspace ws;
    // An empty path is the answer on failure, and the missing parent is not created on the way.
    EXPECT_TRUE(ws.GetScratchFolder().empty());
    EXPECT_FALSE(fs::exists(missing));
}

} // namespace
} // namespace model_test
