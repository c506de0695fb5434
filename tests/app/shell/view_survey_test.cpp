// The survey-point commands and the two seams that find survey points: points made by position,
// number and height (and cancelled at each question), found and centred, written into a
// coordinate file, their data shown, one dragged with its labels; the point number in a point
// input and as typed entry; "V-Punkt" in the selection loop.
#include "point_script.h"
#include "program_support.h"

#include "app/model/survey_point.h"
#include "platform/appkit/commands.h"
#include "platform/appkit/modal_loop.h"
#include "survey_support.h"

#include <QCoreApplication>
#include <QtTest/QTest>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace shell_test {
namespace {

namespace res = velmar::res;

// The event is queued, not handled here: it reaches whichever event loop runs next, so a script
// step can return before the command opens its own prompt or loop. The queue takes ownership of
// the event, so nothing deletes it here.
void post_command(int id) {
    QCoreApplication::postEvent(qApp, new platform::appkit::CommandEvent(id));
}

// Binary mode keeps "\r\n" as stored, so a comparison sees the real line ends. A file that cannot
// be opened gives an empty string, which fails against non-empty expected text.
std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The tests give positions in drawing units and turn them into clicks with at(). SetUp puts the
// symbol file into the start directory before the view starts, then fixes bounds and zoom, so a
// position means the same pixel throughout a test.
class ViewSurveyTest : public PointScriptTest {
protected:
    void SetUp() override {
        PointScriptTest::SetUp();
        std::filesystem::create_directories(start / "SYMBOLE" / "ALLGEM");
        std::filesystem::copy_file(std::filesystem::path(VELMAR_FIXTURES) / ".." / ".." / "app" /
                                       "data" / "SYMBOLE" / "ALLGEM" / "KREIS.VLM",
                                   start / "SYMBOLE" / "ALLGEM" / "KREIS.VLM");
        start_view();
        // The positions clicked by the tests lie inside these bounds of 200 by 150. A test that
        // clicks further out has to widen them first, or at() may give a pixel outside the window.
        ws().SetDrawingBounds(0.0, 0.0, 200.0, 150.0);
        view->OnZoomenOriginal();
        settle();
    }
    // A survey point made directly; labels as the definition says.
    void make_point(const char* number, double x, double y, double height) {
        // The number is copied up to its terminating zero, so it must fit the record's array
        // together with that zero.
        velmar::CSurveyPoint p;
        std::strcpy(p.number.data(), number);
        p.x = x;
        p.y = y;
        p.height = height;
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on
        // without the point.
        ASSERT_EQ(ws().CreateSurveyPoint(p), 1);
        ws().UpdateView();
    }
    // The point of the number: found 1 with its record.
    int find(const char* number, velmar::CSurveyPoint& p) {
        return shell_test::find_survey_point(ws(), number, p);
    }
    // The result is a whole pixel, so a click lands near the wanted position and not exactly on
    // it. Tests therefore compare clicked positions within 0.5 and reserve exact comparison for
    // coordinates taken from a stored point.
    static QPoint at(double x, double y) {
        const kelvo_device_point p = device(x, y);
        return {p.x, p.y};
    }
    void no_labels() {
        ws().point_objects.SetShowNumber(0);
        ws().point_objects.SetShowElev(0);
    }
};

// The command asks for position, number and height, then starts over with the next position. Two
// points and a cancel thus give three position prompts, but only two for the number and two for
// the height.
TEST_F(ViewSurveyTest, PointsAreMadeUntilACancelAtAnyQuestion) {
    {
        // The enclosing block ends both answer objects before the loop further down creates its
        // own.
        model_test::TextPrompts numbers({{true, "P17"}, {true, "P18"}});
        ValuePromptAnswer heights(12.347);
        run(res::ID_V2_ERZEUGEN, {click(at(100.0, 50.0)), click(at(150.0, 80.0)), cancel()});
        EXPECT_EQ(numbers.prompts, (std::vector<std::string>{"Punktnummer :", "Punktnummer :"}));
        EXPECT_EQ(heights.prompts, (std::vector<std::string>{"Höhe :", "Höhe :"}));
    }
    EXPECT_EQ(prompts, (std::vector<std::string>{"Punkt bestimmen!", "Punkt bestimmen!",
                                                 "Punkt bestimmen!"}));
    EXPECT_EQ(states, (std::vector<int>{2, 2}));
    EXPECT_EQ(view->interaction_state, 0);
    for (const auto& [number, x, y] :
         {std::tuple{"P17", 100.0, 50.0}, std::tuple{"P18", 150.0, 80.0}}) {
        velmar::CSurveyPoint p;
        ASSERT_EQ(find(number, p), 1) << number;
        // The position went through a whole pixel, hence the tolerance; the height came from the
        // prompt and must be stored unchanged.
        EXPECT_NEAR(p.x, x, 0.5);
        EXPECT_NEAR(p.y, y, 0.5);
        EXPECT_DOUBLE_EQ(p.height, 12.347);
    }

    // Cancelled at the position, the number or the height: nothing more is made, state 0.
    const std::size_t before = elements(ws()).size();
    // Pass 0 cancels the position, pass 1 has the number prompt refuse, pass 2 accepts the number
    // and has the height prompt refuse. The element count shows that a point is not left half
    // made.
    for (int cancelled_at = 0; cancelled_at < 3; ++cancelled_at) {
        SCOPED_TRACE(cancelled_at);
        model_test::TextPrompts numbers({{cancelled_at != 1, "P19"}});
        ValuePromptAnswer heights(1.0, cancelled_at != 2);
        // Only pass 0 scripts a cancel. In the other passes the click answers the position, and
        // the refused prompt alone has to end the command and bring the state back to 0.
        if (cancelled_at == 0)
            run(res::ID_V2_ERZEUGEN, {cancel()});
        else
            run(res::ID_V2_ERZEUGEN, {click(at(60.0, 60.0))});
        EXPECT_EQ(view->interaction_state, 0);
        EXPECT_EQ(elements(ws()).size(), before);
    }
}

TEST_F(ViewSurveyTest, SearchCentresTheFoundPoint) {
    make_point("P17", 40.0, 30.0, 1.0);
    {
        // "P1" is the beginning of the existing "P17". The second search must miss, which shows
        // that numbers are compared whole and not by prefix.
        model_test::TextPrompts numbers({{true, "P17"}, {true, "P1"}});
        view->OnCmdMsg(res::ID_V2_SUCHEN, nullptr);
        settle();
        // Exact values are right here, because the centre comes from the stored point and not from
        // a click.
        EXPECT_DOUBLE_EQ(ws().zoom_center_x, 40.0);
        EXPECT_DOUBLE_EQ(ws().zoom_center_y, 30.0);
        EXPECT_TRUE(messages.texts.empty());
        view->OnCmdMsg(res::ID_V2_SUCHEN, nullptr);
        settle();
        EXPECT_EQ(numbers.prompts, (std::vector<std::string>{"Punktnummer", "Punktnummer"}));
    }
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Punkt nicht gefunden !"});
}

TEST_F(ViewSurveyTest, CoordinateFileOfAllPoints) {
    view->OnCmdMsg(res::ID_V2_KOORDINATENDATEI_SCHREIBEN, nullptr);
    settle();
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Keine V2-Punkte vorhanden !"});
    // Without points the message comes before the file dialog, so the dialog is never requested.
    EXPECT_TRUE(dialogs.requests.empty());

    make_point("17", 612.4567, 45.5, 451.25);
    const std::filesystem::path file = start / "Bilder" / "Punkte.KOR";
    dialogs.answers.push_back(QString::fromStdString(file.string()));
    view->OnCmdMsg(res::ID_V2_KOORDINATENDATEI_SCHREIBEN, nullptr);
    settle();
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_FALSE(dialogs.requests[0].open);
    EXPECT_EQ(dialogs.requests[0].default_suffix, "kor");
    EXPECT_TRUE(dialogs.requests[0].folder.endsWith("Bilder"));
    // The number is right-aligned to column 20: 18 blanks and "17". The coordinates take 13
    // columns each and the height 8, all with three decimals, so 612.4567 is written as 612.457
    // and 45.5 as 45.500.
    const std::string golden = std::string(18, ' ') + "17      612.457       45.500 451.250\r\n";
    EXPECT_EQ(file_bytes(file), golden);

    // A file nobody may write keeps its bytes.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    // The second point makes the expected content differ from the file's, so a write that went
    // through in spite of the permission would show up in the bytes.
    make_point("18", 1.0, 2.0, 3.0);
    messages.texts.clear();
    dialogs.answers.push_back(QString::fromStdString(file.string()));
    view->OnCmdMsg(res::ID_V2_KOORDINATENDATEI_SCHREIBEN, nullptr);
    settle();
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Datei kann nicht geöffnet werden !"});
    EXPECT_EQ(file_bytes(file), golden);
    // Cancelled in the file dialog: nothing.
    messages.texts.clear();
    // No answer was pushed for this request, and that counts as a cancel.
    view->OnCmdMsg(res::ID_V2_KOORDINATENDATEI_SCHREIBEN, nullptr);
    settle();
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(ViewSurveyTest, DataOfSelectedPointsOnlyForSurveyPoints) {
    no_labels();
    // The message shows the height with two decimals, so 12.347 appears as 12.35.
    make_point("P17", 50.0, 50.0, 12.347);
    // A line, and a line with a number but no mark, as the SICAD import makes them.
    int32_t s = 0;
    // The clicks below hit the middle of each line: (120, 20) here and (120, 100) on the second
    // one.
    const kelvo_point line[2] = {{100.0, 20.0}, {140.0, 20.0}};
    const kelvo_point sicad[2] = {{100.0, 100.0}, {140.0, 100.0}};
    ASSERT_EQ(Kelvo_element_new(KELVO_LINE, 2, line, 0, nullptr, nullptr, &s), 0);
    // A new element is left picked. Clearing it here keeps the second line alone in the pick, so
    // the associations set below go to that line only.
    Kelvo_pick_clear(&s);
    ASSERT_EQ(Kelvo_element_new(KELVO_LINE, 2, sicad, 0, nullptr, nullptr, &s), 0);
    // The lengths 5 and 3 count the characters without the terminating zero. Both calls act on the
    // picked element and so must come before the pick is cleared.
    Kelvo_pick_set_assoz(9, 0, "name<", 5, &s);
    Kelvo_pick_set_assoz(10, 0, "xyz", 3, &s);
    Kelvo_pick_clear(&s);
    ws().UpdateView();
    run(res::ID_V2_DATEN_ANZEIGEN,
        {click(at(50.0, 50.0)), click(at(120.0, 20.0)), click(at(120.0, 100.0)), cancel()});
    // One message for each click: an element that is no survey point does not end the command,
    // only the cancel does. The third message shows that a number alone does not make a line a
    // survey point.
    EXPECT_EQ(messages.texts,
              (std::vector<std::string>{"No: P17 H: 12.35", "Kein gültiger V2-Punkt !",
                                        "Kein gültiger V2-Punkt !"}));
    EXPECT_EQ(view->interaction_state, 0);
}

TEST_F(ViewSurveyTest, MovedPointTakesItsLabels) {
    make_point("P17", 50.0, 50.0, 1.0);
    make_point("P18", 120.0, 90.0, 2.0);
    // Takes the first point of each element in the order elements() gives. The lists before and
    // after the move are compared index by index, so the move must keep both the count and the
    // order.
    const auto positions = [this] {
        std::vector<kelvo_point> first_points;
        for (const Made& m : elements(ws()))
            first_points.push_back(m.info.points[0]);
        return first_points;
    };
    const std::vector<kelvo_point> before = positions();
    // Each of the two points consists of three elements: its symbol, the number label and the
    // height label.
    ASSERT_EQ(before.size(), 6u);
    // A click beside every point: the message, nothing picked; then P17.
    run(res::ID_V2_VERSCHIEBEN, {click(at(170.0, 20.0)), click(at(50.0, 50.0))});
    // State 5 means that the drag is running and waits for the click that ends it.
    ASSERT_EQ(view->interaction_state, 5);
    int32_t count = 0;
    int32_t s = 0;
    Kelvo_pick_get_count(&count, &s);
    // The symbol and both labels of P17 are picked; the click that missed has added nothing.
    EXPECT_EQ(count, 3);
    // The drag starts at the symbol's point and ends with the next click: the point and its
    // labels move alike.
    click(at(70.0, 60.0))();
    settle();
    const std::vector<kelvo_point> after = positions();
    ASSERT_EQ(after.size(), 6u);
    int moved = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        const double dx = after[i].x - before[i].x;
        const double dy = after[i].y - before[i].y;
        // An element that was not dragged must keep its exact coordinates, so this compares with
        // zero without tolerance. The dragged ones go from (50, 50) to (70, 60) and so shift by
        // about (20, 10).
        if (dx == 0.0 && dy == 0.0)
            continue;
        ++moved;
        EXPECT_NEAR(dx, 20.0, 0.5) << i;
        EXPECT_NEAR(dy, 10.0, 0.5) << i;
    }
    // Exactly P17's three elements have moved; P18 and its labels stayed.
    EXPECT_EQ(moved, 3);
}

TEST_F(ViewSurveyTest, PointNumberInPointInputKeepsTheSelection) {
    make_point("P17", 40.0, 30.0, 1.0);
    // A selected line, as a command moving it holds it.
    int32_t s = 0;
    const kelvo_point line[2] = {{100.0, 20.0}, {140.0, 20.0}};
    ASSERT_EQ(Kelvo_element_new(KELVO_LINE, 2, line, 0, nullptr, nullptr, &s), 0);
    // The first answer names a point that does not exist, the second one that does. The input has
    // to survive the miss, or the second answer would never be asked for.
    model_test::TextPrompts numbers({{true, "P99"}, {true, "P17"}});
    // InputPoint returns only when the input is finished, so the commands come from script steps
    // that run while it waits. They are posted so that the prompt does not open inside the step
    // itself.
    script({[] { post_command(res::ID_POPUP_PUNKTNUMMER); },
            [] { post_command(res::ID_POPUP_PUNKTNUMMER); }});
    kelvo_point got{0.0, 0.0};
    ASSERT_EQ(
        ws().InputPoint(got, QStringLiteral("Punkt"), view, status_bar.get(), &view->snap_mode), 1);
    // The result is the stored position, exact to the last digit, since no click was involved.
    EXPECT_DOUBLE_EQ(got.x, 40.0);
    EXPECT_DOUBLE_EQ(got.y, 30.0);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Punkt nicht gefunden :\nP99"});
    int32_t count = 0;
    Kelvo_pick_get_count(&count, &s);
    // The search for the number must neither drop the picked line nor add the elements of P17 to
    // it.
    EXPECT_EQ(count, 1);
    // Loads the first picked element into the workspace's element, whose kind is checked next.
    ws().InquirePicked(0);
    EXPECT_EQ(ws().element.kind, KELVO_LINE);
}

TEST_F(ViewSurveyTest, PointNumberAsTypedEntryStartsALine) {
    make_point("P17", 40.0, 30.0, 1.0);
    const std::size_t before = elements(ws()).size();
    model_test::TextPrompts numbers({{true, "P17"}});
    view->OnCmdMsg(res::ID_ERZEUGEN_STRECKE, nullptr);
    settle();
    ASSERT_TRUE(enabled(res::ID_POPUP_PUNKTNUMMER));
    view->OnCmdMsg(res::ID_POPUP_PUNKTNUMMER, nullptr);
    settle();
    // click() only builds a script step; the second pair of parentheses runs it at once, outside a
    // script.
    click(at(90.0, 70.0))();
    settle();
    const std::vector<Made> made = elements(ws());
    // Only the line is added; giving its start by point number creates no element of its own.
    ASSERT_EQ(made.size(), before + 1);
    bool found = false;
    // The list also holds the elements of P17, so the line is looked up by its kind. Its start
    // must equal the stored point exactly, while its end came from a click and is not compared.
    for (const Made& m : made)
        if (m.info.kind == KELVO_LINE) {
            found = true;
            EXPECT_DOUBLE_EQ(m.info.points[0].x, 40.0);
            EXPECT_DOUBLE_EQ(m.info.points[0].y, 30.0);
        }
    EXPECT_TRUE(found);
}

TEST_F(ViewSurveyTest, VPunktSelectsAPointWithItsLabels) {
    make_point("P17", 50.0, 50.0, 1.0);
    // This line is the target for the miss: an element that lies under the click but is no symbol.
    const kelvo_point line[2] = {{100.0, 20.0}, {140.0, 20.0}};
    int32_t s = 0;
    ASSERT_EQ(Kelvo_element_new(KELVO_LINE, 2, line, 0, nullptr, nullptr, &s), 0);
    Kelvo_pick_clear(&s);
    ws().UpdateView();
    // The pick cancelled (the message, the loop goes on); then a miss inside the pick, then the
    // point. Each step waits for the loop it acts in: the selection's, or the pick's inside it.
    using platform::appkit::ModalLoop;
    // The first step stores the outer loop here. The pick runs a loop of its own inside it, so an
    // active loop other than this one means that the pick is waiting.
    const ModalLoop* selection = nullptr;
    const auto in_pick = [&] {
        return ModalLoop::active() != nullptr && ModalLoop::active() != selection;
    };
    // A step that returns false is tried again later, one that returns true hands over to the
    // next. The selection loop may not be active yet at the first try.
    const app_test::Steps steps({[&] {
                                     selection = ModalLoop::active();
                                     if (selection == nullptr)
                                         return false;
                                     // Posted and not called: a direct call would run the pick's
                                     // loop inside this step and block the steps that have to
                                     // operate it.
                                     post_command(res::ID_SELECT_V_PUNKT);
                                     return true;
                                 },
                                 [&] {
                                     if (!in_pick())
                                         return false;
                                     QTest::mouseClick(view, Qt::RightButton, {}, QPoint(5, 5));
                                     return true;
                                 },
                                 [&] {
                                     // Waits until the cancelled pick has left its loop. Posted
                                     // earlier, the second command would arrive in the pick and
                                     // not in the selection.
                                     if (ModalLoop::active() != selection)
                                         return false;
                                     post_command(res::ID_SELECT_V_PUNKT);
                                     return true;
                                 },
                                 [&] {
                                     if (!in_pick())
                                         return false;
                                     // Both clicks belong to one step because a miss leaves the
                                     // pick open: the first hits the line and brings a message,
                                     // the second is still answered by the same pick.
                                     QTest::mouseClick(view, Qt::LeftButton, {}, at(120.0, 20.0));
                                     QTest::mouseClick(view, Qt::LeftButton, {}, at(50.0, 50.0));
                                     return true;
                                 }});
    ASSERT_EQ(ws().SelectLoop(view, status_bar.get(), 1), 1);
    int32_t count = 0;
    Kelvo_pick_get_count(&count, &s);
    EXPECT_EQ(count, 3);
    // The first message comes from the cancelled pick, the second from the click on the line;
    // finding the point adds none.
    EXPECT_EQ(messages.texts, (std::vector<std::string>{"Kein Vermessungspunkt gefunden !",
                                                        "Kein Symbol gefunden !"}));
}

} // namespace
} // namespace shell_test
