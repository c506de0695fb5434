// The file commands and the save questions: "&Neu", "Öffnen..." and the frame's close, each
// answered Nein, Ja to a chosen file, Ja then cancelled, Ja to a folder that cannot be written;
// opening a plan, a failed opening, a drop and the command-line file.
#include "view_support.h"

#include "platform/appkit/profile.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QUrl>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace shell_test {
namespace {

using platform::appkit::IDNO;
using platform::appkit::IDYES;

const std::string kQuestion = "Vorhandene Zeichnung speichern ?";

class ViewFileTest : public ViewTest {
protected:
    // A started view whose drawing holds three new lines (changed).
    void SetUp() override {
        ViewTest::SetUp();
        start_view();
        add_lines(3);
        ASSERT_TRUE(drawing_changed());
    }
};

enum class Command { New, Open, Close };
enum class Answer { No, YesSaved, YesCancelled, YesUnwritable };

struct QuestionCase {
    Command command;
    Answer answer;
};

TEST_F(ViewFileTest, SaveQuestionMatrix) {
    std::vector<QuestionCase> cases;
    for (const Command command : {Command::New, Command::Open, Command::Close})
        for (const Answer answer :
             {Answer::No, Answer::YesSaved, Answer::YesCancelled, Answer::YesUnwritable})
            cases.push_back({command, answer});
    add_lines(2);
    save_plan("other.vlm"); // five lines, opened by "Öffnen..."
    int round = 0;
    for (const QuestionCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "command " << int(c.command) << " answer " << int(c.answer));
        // Three changed lines, titled "alt.vlm".
        int32_t status = 0;
        Kelvo_drawing_clear(&status);
        add_lines(3);
        doc.SetTitle(QStringLiteral("alt.vlm"));
        messages.texts.clear();
        dialogs.requests.clear();

        const std::string saved_name = "saved" + std::to_string(round++) + ".vlm";
        messages.answers = {c.answer == Answer::No ? IDNO : IDYES};
        switch (c.answer) {
        case Answer::No:
            break;
        case Answer::YesSaved:
            dialogs.answers.push_back(start.q("Bilder/" + saved_name));
            break;
        case Answer::YesCancelled:
            dialogs.answers.push_back(std::nullopt);
            break;
        case Answer::YesUnwritable:
            dialogs.answers.push_back(start.q("fehlt/ordner/" + saved_name));
            break;
        }
        if (c.command == Command::Open)
            dialogs.answers.push_back(start.q("Bilder/other.vlm"));

        bool may_close = true;
        switch (c.command) {
        case Command::New:
            view->OnFileNew();
            break;
        case Command::Open:
            view->OnFileOpen();
            break;
        case Command::Close:
            may_close = doc.CanCloseFrame(nullptr);
            break;
        }
        dialogs.answers.clear();

        ASSERT_GE(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0], kQuestion);
        const bool save_failed =
            c.answer == Answer::YesCancelled || c.answer == Answer::YesUnwritable;
        if (c.answer == Answer::YesUnwritable)
            EXPECT_EQ(messages.texts.size(), 2u); // the save's failure report
        else
            EXPECT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(std::filesystem::exists(start / "Bilder" / saved_name),
                  c.answer == Answer::YesSaved);
        if (c.answer != Answer::No) {
            ASSERT_FALSE(dialogs.requests.empty());
            EXPECT_FALSE(dialogs.requests[0].open);
            EXPECT_EQ(dialogs.requests[0].folder, start.q("Bilder"));
        }

        if (save_failed) {
            // Nothing was cleared, the window stays.
            EXPECT_EQ(element_count(), 3);
            EXPECT_EQ(doc.GetTitle(), QStringLiteral("alt.vlm"));
            EXPECT_EQ(may_close, c.command != Command::Close);
            EXPECT_EQ(dialogs.requests.size(), 1u); // no open dialog after a failed save
            continue;
        }
        EXPECT_TRUE(may_close);
        switch (c.command) {
        case Command::New:
            EXPECT_EQ(element_count(), 0);
            EXPECT_EQ(doc.GetTitle(), QStringLiteral("Ohne Namen"));
            EXPECT_EQ(ws().sheet_x_max, 210.0);
            EXPECT_EQ(ws().sheet_y_max, 297.0);
            break;
        case Command::Open:
            EXPECT_EQ(element_count(), 5);
            EXPECT_EQ(doc.GetTitle(), QStringLiteral("other.vlm"));
            break;
        case Command::Close:
            EXPECT_EQ(element_count(), 3);
            break;
        }
    }
}

TEST_F(ViewFileTest, QuestionsOnlyWhereTheyMatter) {
    // "&Neu" asks even for an unchanged drawing.
    int32_t status = 0;
    Kelvo_drawing_status_set(1, &status);
    view->OnFileNew();
    EXPECT_EQ(messages.texts, std::vector<std::string>{kQuestion});

    // An empty drawing opens without a question, and so does the close without changes.
    messages.texts.clear();
    Kelvo_drawing_clear(&status);
    view->OnFileOpen(); // cancelled
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(dialogs.requests.size(), 1u);
    EXPECT_TRUE(dialogs.requests[0].open);
    EXPECT_EQ(dialogs.requests[0].folder, start.q("Bilder"));
    Kelvo_drawing_status_set(1, &status);
    EXPECT_TRUE(doc.CanCloseFrame(nullptr));
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(ViewFileTest, OpeningAPlanFitsItAndNamesTheDocument) {
    add_plan(6, 400.0, 300.0);
    save_plan("plan.vlm");
    int32_t status = 0;
    kelvo_point low{}, high{};
    ASSERT_EQ(Kelvo_drawing_get_bounds(&low, &high, &status), 0);
    view->OnFileNew();
    ASSERT_EQ(element_count(), 0);

    dialogs.answers = {start.q("Bilder/plan.vlm")};
    view->OnFileOpen();
    EXPECT_EQ(element_count(), 10);
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("plan.vlm"));
    kelvo_point low2{}, high2{};
    ASSERT_EQ(Kelvo_drawing_get_bounds(&low2, &high2, &status), 0);
    EXPECT_EQ(low2.x, low.x);
    EXPECT_EQ(high2.x, high.x);
    EXPECT_EQ(low2.y, low.y);
    EXPECT_EQ(high2.y, high.y);
    // The snap distance is the world width of 8 pixels.
    double snap = 0.0;
    ASSERT_EQ(Kelvo_drawing_get_snap(&snap, &status), 0);
    EXPECT_NEAR(snap, std::fabs(world(8, 8).x - world(0, 0).x), 1e-9);
    EXPECT_GT(snap, 0.0);
}

// Files that cannot be read as a drawing, made in the start directory: empty, random bytes, a
// good plan cut short, a folder, a link to an endless file, a name that is not there.
std::vector<std::pair<std::string, QString>> hostile_files(const StartDir& start,
                                                           const std::string& good) {
    const std::filesystem::path bilder = start / "Bilder";
    model_test::write_bytes(bilder / "leer.vlm", "");
    std::string noise(4096, '\0');
    unsigned seed = 12345;
    for (char& c : noise) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    model_test::write_bytes(bilder / "rauschen.vlm", noise);
    const std::string bytes = model_test::read_bytes(bilder / good);
    model_test::write_bytes(bilder / "kurz.vlm", bytes.substr(0, bytes.size() / 2));
    std::filesystem::create_directory(bilder / "ordner.vlm");
    std::filesystem::create_symlink("/dev/zero", bilder / "null.vlm");
    std::vector<std::pair<std::string, QString>> files;
    for (const char* name :
         {"leer.vlm", "rauschen.vlm", "kurz.vlm", "ordner.vlm", "null.vlm", "nicht_da.vlm"})
        files.emplace_back(name, start.q(std::string("Bilder/") + name));
    return files;
}

// The user's drawing as it shows: elements, picture, title, name in the engine, changed flag.
struct Shown {
    int elements = 0;
    QImage picture;
    QString title;
    std::string name;
    bool changed = false;
    bool bars = false;
};

// Open a plan, change it, then fail to open each file that cannot be read: every time the
// message comes and the drawing stays as it was, to the bytes a save writes. A good file still
// opens after them.
TEST_F(ViewFileTest, FailedOpenLeavesTheDrawingAsItWas) {
    add_plan(6, 400.0, 300.0);
    save_plan("plan.vlm");
    view->OnFileNew();
    dialogs.answers = {start.q("Bilder/plan.vlm")};
    view->OnFileOpen();
    ASSERT_EQ(doc.GetTitle(), QStringLiteral("plan.vlm"));
    view->OnZoomenVergroessern(); // scroll bars shown
    settle();
    save_plan("vorher.vlm");
    // Changed since, without a new element: the flag alone says so.
    int32_t status = 0;
    Kelvo_drawing_status_set(0, &status);
    const auto shown = [this] {
        Shown s;
        s.elements = element_count();
        s.picture = surface();
        s.title = doc.GetTitle();
        char folder[256] = {};
        char file[256] = {};
        int32_t st = 0;
        Kelvo_drawing_inquire_name(folder, file, &st);
        s.name = std::string(folder) + "|" + file;
        s.changed = drawing_changed();
        s.bars = !view->Pane()->findChild<QScrollBar*>()->isHidden();
        return s;
    };
    const Shown before = shown();
    ASSERT_EQ(before.elements, 10);
    ASSERT_TRUE(before.changed);
    ASSERT_TRUE(before.bars);

    for (const auto& [name, path] : hostile_files(start, "plan.vlm")) {
        SCOPED_TRACE(name);
        messages.texts.clear();
        messages.answers = {IDNO}; // the save question of the changed drawing
        dialogs.answers = {path};
        view->OnFileOpen();
        settle();
        EXPECT_EQ(messages.texts,
                  (std::vector<std::string>{kQuestion, "Fehler beim Lesen des Bildes !"}));
        const Shown after = shown();
        EXPECT_EQ(after.elements, before.elements);
        EXPECT_TRUE(after.picture == before.picture);
        EXPECT_EQ(after.title, before.title);
        EXPECT_EQ(after.name, before.name);
        EXPECT_EQ(after.changed, before.changed);
        EXPECT_EQ(after.bars, before.bars);
        // The picture is the drawing's: a redraw gives it again.
        view->OnBildNeuZeichnen();
        settle();
        EXPECT_TRUE(surface() == before.picture);
    }
    const std::string saved = model_test::read_bytes(start / "Bilder" / "vorher.vlm");
    save_plan("vorher.vlm");
    EXPECT_EQ(model_test::read_bytes(start / "Bilder" / "vorher.vlm"), saved);

    messages.texts.clear();
    dialogs.answers = {start.q("Bilder/vorher.vlm")};
    view->OnFileOpen();
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(element_count(), 10);
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("vorher.vlm"));
}

TEST_F(ViewFileTest, DropOpensTheFirstFile) {
    save_plan("drop.vlm");
    add_lines(1);
    save_plan("second.vlm");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(start.q("Bilder/drop.vlm")),
                  QUrl::fromLocalFile(start.q("Bilder/second.vlm"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &drop);
    QApplication::processEvents();
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("drop.vlm"));
    EXPECT_EQ(element_count(), 3);
    EXPECT_TRUE(dialogs.requests.empty());
}

// The view's command-line file, relative to the process's directory, opened by the first update.
class ViewStartTest : public ViewTest {};

TEST_F(ViewStartTest, CommandLineFileOpensInTheFirstUpdate) {
    // A plan made in another view's session, named with a blank.
    start_view();
    add_lines(4);
    save_plan("mit blank.vlm");
    close_view();
    EXPECT_TRUE(std::filesystem::exists(start / "LAYER.REM"));

    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(start.dir.path());
    start_view(QStringLiteral("Bilder\\mit blank.vlm"));
    std::filesystem::current_path(here);
    EXPECT_EQ(element_count(), 4);
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("mit blank.vlm"));
    EXPECT_EQ(view->first_paint, 1);
    EXPECT_TRUE(messages.texts.empty());
}

// A command-line file that cannot be read leaves the start drawing and the title, and is not
// listed among the recent files; one that opens heads them.
TEST_F(ViewStartTest, CommandLineFileThatCannotBeReadKeepsTheStartDrawing) {
    platform::appkit::set_profile_file(start / "VELMAR.INI");
    start_view();
    add_plan(6, 400.0, 300.0);
    save_plan("plan.vlm");
    close_view();
    start_view();
    const int start_elements = element_count();
    const QString start_title = doc.GetTitle();
    close_view();

    for (const auto& [name, path] : hostile_files(start, "plan.vlm")) {
        SCOPED_TRACE(name);
        messages.texts.clear();
        start_view(path);
        EXPECT_EQ(messages.texts, std::vector<std::string>{"Fehler beim Lesen des Bildes !"});
        EXPECT_EQ(element_count(), start_elements);
        EXPECT_EQ(doc.GetTitle(), start_title);
        EXPECT_FALSE(drawing_changed());
        close_view();
    }
    EXPECT_TRUE(platform::appkit::recent_files().isEmpty());

    start_view(start.q("Bilder/plan.vlm"));
    EXPECT_EQ(element_count(), 7);
    EXPECT_EQ(platform::appkit::recent_files(), QStringList{start.q("Bilder/plan.vlm")});
    close_view();
    platform::appkit::set_profile_file({});
}

// Start with a plan, zoom in twice, scroll right, save under a new name, "&Neu" with "Nein",
// open the saved file: the same drawing; the close asks nothing and leaves the tables behind.
TEST_F(ViewStartTest, WalkThroughKeepsTheDrawing) {
    start_view();
    add_plan(40, 300.0, 200.0);
    save_plan("plan.vlm");
    close_view();
    int32_t status = 0;

    start_view(start.q("Bilder/plan.vlm"));
    kelvo_point low{}, high{};
    ASSERT_EQ(Kelvo_drawing_get_bounds(&low, &high, &status), 0);
    for (const int id : {velmar::res::ID_ZOOMEN_VERGROESSERN, velmar::res::ID_ZOOMEN_VERGROESSERN})
        ASSERT_TRUE(view->OnCmdMsg(id, nullptr));
    settle();
    const double x = world(0, 0).x;
    view->OnHScroll(velmar::kScrollPageDown, 0);
    EXPECT_GT(world(0, 0).x, x);
    dialogs.answers = {start.q("Bilder/neu.vlm")};
    ASSERT_TRUE(view->OnCmdMsg(velmar::res::ID_FILE_SAVE, nullptr));
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("neu.vlm"));
    messages.answers = {platform::appkit::IDNO};
    ASSERT_TRUE(view->OnCmdMsg(velmar::res::ID_FILE_NEW, nullptr));
    EXPECT_EQ(element_count(), 0);
    dialogs.answers = {start.q("Bilder/neu.vlm")};
    ASSERT_TRUE(view->OnCmdMsg(velmar::res::ID_FILE_OPEN, nullptr));
    EXPECT_EQ(element_count(), 41);
    kelvo_point low2{}, high2{};
    ASSERT_EQ(Kelvo_drawing_get_bounds(&low2, &high2, &status), 0);
    EXPECT_EQ(low2.x, low.x);
    EXPECT_EQ(low2.y, low.y);
    EXPECT_EQ(high2.x, high.x);
    EXPECT_EQ(high2.y, high.y);

    messages.texts.clear();
    EXPECT_TRUE(doc.CanCloseFrame(nullptr));
    EXPECT_TRUE(messages.texts.empty());
    close_view();
    for (const char* table : {"LAYER.REM", "OBJ_LINE.DEF", "OBJ_AREA.DEF", "OBJ_MULT.DEF",
                              "OBJ_TEXT.DEF", "OBJ_BEM.DEF", "OBJ_PNT.DEF"})
        EXPECT_TRUE(std::filesystem::exists(start / table)) << table;
}

TEST_F(ViewStartTest, FirstUpdateTakesOverPanesListsAndCursors) {
    for (const char* table : {"OBJ_LINE.DEF", "OBJ_AREA.DEF", "OBJ_MULT.DEF", "OBJ_TEXT.DEF",
                              "OBJ_BEM.DEF", "OBJ_PNT.DEF", "LAYER.REM"})
        std::filesystem::copy_file(std::filesystem::path(VELMAR_FIXTURES) / "model" / table,
                                   start / table);
    QWidget object_bar;
    const int ids[] = {1081, 1082, 1083, 1084, 1085, 1086};
    for (const int id : ids)
        (new QComboBox(&object_bar))->setObjectName(QString::number(id));

    view = new velmar::CVelmarView(doc);
    view->Pane()->resize(800, 600);
    view->Pane()->show();
    view->OnInitialUpdate(QString(), {status_bar.get(), {panes[0], panes[1]}, &object_bar});

    const velmar::CObjDefTable* tables[] = {&ws().line_objects,      &ws().area_objects,
                                            &ws().multiline_objects, &ws().text_objects,
                                            &ws().dimension_objects, &ws().point_objects};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(ids[i]);
        const auto* box = object_bar.findChild<QComboBox*>(QString::number(ids[i]));
        EXPECT_GT(tables[i]->GetCount(), 0);
        EXPECT_EQ(box->count(), tables[i]->GetCount());
        EXPECT_EQ(box->currentIndex(), tables[i]->GetCurrentIndex());
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(panes[i]->objectName(), QString::number(i + 1));
        EXPECT_GE(panes[i]->width(), panes[i]->fontMetrics().horizontalAdvance(
                                         i == 0 ? QStringLiteral("X: -16678.404 Y: -33110.404 ")
                                                : QStringLiteral("L: 16678.40 W: 359.99")));
        EXPECT_EQ(panes[i]->text(), QString(15, QLatin1Char(' ')));
    }
    // Kept by id: the snap modes find their cursors whatever the loading order.
    EXPECT_NE(view->CursorById(0), nullptr);
    for (const int id : {149, 150, 151, 152, 153, 154, 155, 156, 164})
        EXPECT_EQ(view->CursorById(id), platform::appkit::load_cursor(id)) << id;
    EXPECT_EQ(view->CursorById(157), nullptr);
    EXPECT_EQ(view->snap_mode, 1);
    EXPECT_EQ(ws().engine_started, 1);
}

} // namespace
} // namespace shell_test
