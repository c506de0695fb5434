// The program's text and value prompts on their real dialogs: the slots the application fills,
// the commands that ask through them, and the text command with its access code.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../model/loop_support.h"
#include "app/dialogs/text_eingabe_dlg.h"
#include "app/dialogs/wert_eingabe_dlg.h"
#include "app/model/text_prompt.h"
#include "app/model/value_prompt.h"
#include "app/shell/velmar_view.h"
#include "kelvo.h"
#include "program_support.h"
#include "shell_support.h"

namespace {

namespace appkit = platform::appkit;
namespace res = velmar::res;

using app_test::Steps;

// Drives the commands that ask for a text or a value through their real dialogs, then compares the
// prompts shown, the messages and the resulting elements. Each test queues its answers and clicks
// as steps before it starts the command, because the command blocks in its own event loop and the
// steps' timer fires from there. A step that finds its dialog or point input not ready answers
// false and is tried again. The helpers click, world and elements hide those of the base fixture;
// click takes the button first here, and elements returns the bare element records.
class PromptCommandTest : public app_test::ProgramTest {
protected:
    // Sends an update request for the id through the frame's router and reads back the flag the
    // handlers leave in it.
    bool enabled(int id) {
        appkit::CmdUI ui(id);
        frame().router().route_update(ui);
        return ui.enabled;
    }

    // A click of the button at the window point once the point input waits (state 2, no
    // dialog or box open).
    std::function<bool()> click(Qt::MouseButton button, QPoint at) {
        // Captures by value, since the step runs long after this call and its arguments are gone.
        return [=, this] {
            if (view->interaction_state != 2 || QApplication::activeModalWidget() != nullptr)
                return false;
            QTest::mouseClick(view, button, {}, at);
            return true;
        };
    }
    static kelvo_point world(QPoint p) {
        kelvo_point w{0.0, 0.0};
        int32_t status = 0;
        Kelvo_view_to_world(p.x(), p.y(), &w, &status);
        return w;
    }
    // Every element of the drawing, in list order.
    std::vector<velmar::CElementInfo> elements() {
        std::vector<velmar::CElementInfo> found;
        int32_t depth = 0, type = 0, s = -1;
        uint32_t mask = 0;
        Kelvo_pick_first(&depth, &type, &mask, &s);
        // The status and type of the step down, then of each step onward, decide whether the loop
        // goes on, so an empty drawing gives an empty list.
        for (Kelvo_pick_down(&depth, &type, &mask, &s); s == 0 && type > 0;
             Kelvo_pick_next(&depth, &type, &mask, &s)) {
            // Refills the one shared element record of the workspace, so it has to be copied
            // before the next pick moves on.
            ws().InquirePicked(1);
            found.push_back(ws().element);
        }
        Kelvo_pick_clear(&s);
        return found;
    }
};

TEST_F(PromptCommandTest, TheProgramFillsBothPromptsWhileItRuns) {
    EXPECT_TRUE(velmar::HasTextPrompt());
    EXPECT_TRUE(velmar::HasValuePrompt());
    EXPECT_TRUE(enabled(res::ID_ERZEUGEN_TEXT));
    // Called directly while the fixture still stands, so the two slots can be checked again after
    // the program has let go of them.
    app->ExitInstance();
    EXPECT_FALSE(velmar::HasTextPrompt());
    EXPECT_FALSE(velmar::HasValuePrompt());
}

TEST_F(PromptCommandTest, ANewDefinitionAsksForItsName) {
    velmar::CObjDefTable& lines = ws().line_objects;
    const int count = lines.GetCount();
    // Must exist before the call below, which returns only after the name dialog is answered.
    const Steps steps({answer_text("Mauer")});
    EXPECT_EQ(lines.AddDefinition(1), 1);
    EXPECT_TRUE(steps.done());
    EXPECT_EQ(prompts, QStringList{"Objektname"});
    EXPECT_EQ(lines.GetCount(), count + 1);
    EXPECT_EQ(lines.GetCurrentName(), "Mauer");
}

TEST_F(PromptCommandTest, TheObjectNameSelectsThroughTheTextPrompt) {
    shell_test::clear_drawing();
    ASSERT_EQ(ws().CreateLine(0.0, 0.0, 100.0, 0.0, 1), 1);
    // The second line carries the name.
    ws().new_element_id = 7;
    ASSERT_EQ(ws().CreateLine(0.0, 50.0, 100.0, 50.0, 1), 1);
    int32_t s = -1;
    // Reaches the second line by the id set before it was created; the name then goes on that
    // element as association 10, with its length of 4 bytes.
    Kelvo_pick_id(7, 0, &s);
    ASSERT_EQ(Kelvo_pick_set_assoz(10, 0, "Haus", 4, &s), 0);
    Kelvo_pick_clear(&s);

    // Runs only once the selection loop is turning, so the posted command arrives inside it; the
    // answer is first tried on a later timer tick.
    const Steps steps({[&] {
                           model_test::post_command(res::ID_SELECT_OBJEKTNAME);
                           return true;
                       },
                       answer_text("Haus")});
    EXPECT_EQ(ws().Select(view, nullptr, 0), 1);
    EXPECT_TRUE(steps.done());
    EXPECT_EQ(prompts, QStringList{"Objektname :"});
    int32_t count = 0;
    Kelvo_pick_get_count(&count, &s);
    EXPECT_EQ(count, 1);
    ws().InquirePicked(0);
    // The height tells the two lines apart: 50 is the named one, 0 the other.
    EXPECT_DOUBLE_EQ(ws().element.points[0].y, 50.0);
    Kelvo_pick_clear(&s);
}

TEST_F(PromptCommandTest, AHorizontalLengthEndsTheLineThatLengthFromItsStart) {
    shell_test::clear_drawing();
    view->OnCmdMsg(res::ID_ERZEUGEN_STRECKE, nullptr);
    // Sets the start point; the length command is enabled once this point exists.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(120, 140));
    settle();
    ASSERT_EQ(view->last_point, 1);
    const kelvo_point start = view->start_point;
    ASSERT_TRUE(enabled(res::ID_POPUP_LAENGE_HORIZONTAL));
    const Steps steps({answer_value("30")});
    view->OnCmdMsg(res::ID_POPUP_LAENGE_HORIZONTAL, nullptr);
    settle();
    EXPECT_TRUE(steps.done());
    EXPECT_EQ(prompts, QStringList{"Horizontallänge :"});
    const std::vector<velmar::CElementInfo> all = elements();
    ASSERT_EQ(all.size(), 1u);
    ASSERT_EQ(all[0].point_count, 2);
    EXPECT_DOUBLE_EQ(all[0].points[0].x, start.x);
    EXPECT_DOUBLE_EQ(all[0].points[0].y, start.y);
    // Only x moves by the typed length: a start at (12, 5) would end at (42, 5).
    EXPECT_DOUBLE_EQ(all[0].points[1].x, start.x + 30.0);
    EXPECT_DOUBLE_EQ(all[0].points[1].y, start.y);
}

// The text command: the text asked once, then placed at every click until the right button;
// the access code of the profile shows "Jetzt" at each placement and turns the hidden
// element-information mode on.
TEST_F(PromptCommandTest, TheTextCommandPlacesTheTextAtEveryPointAndKnowsTheAccessCode) {
    struct Case {
        std::optional<const char*> profile; // the access code's value; none: key absent
        const char* typed;                  // null: cancelled
        // With 0 the command ends at the prompt, so no clicks may be queued for it.
        int texts;                          // texts placed (two clicks, or none)
        bool code;                          // "Jetzt" at each and the hidden mode on
    };
    // The key stays once written, so the cases without it come first.
    const Case cases[] = {
        {std::nullopt, "Achse A", 2, false},
        {std::nullopt, "Tarnek", 2, true},
        {std::nullopt, "tarnek", 2, false},
        {std::nullopt, "Tarnek ", 2, false},
        {std::nullopt, "", 0, false},
        {std::nullopt, nullptr, 0, false},
        {"Geheim", "Tarnek", 2, false},
        {"Geheim", "Geheim", 2, true},
        {"", "Tarnek", 2, false},
    };
    const QPoint first(100, 80);
    const QPoint second(220, 160);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.profile ? *c.profile : "(absent)") << " | "
                                        << (c.typed ? c.typed : "(cancelled)"));
        if (c.profile)
            appkit::WriteProfileString(QStringLiteral("Global"), QStringLiteral("AccessCode"),
                                       QString::fromUtf8(*c.profile));
        shell_test::clear_drawing();
        // The mode, messages and prompts outlast a case, so they are reset here to keep one case's
        // results out of the next.
        view->hidden_info = 0;
        messages.clear();
        prompts.clear();
        std::vector<std::function<bool()>> script{answer_text(c.typed)};
        // The clicks need a waiting point input. Queued for an empty or cancelled text they would
        // never run, and the check that all steps are done would fail.
        if (c.texts != 0)
            script.insert(script.end(),
                          {click(Qt::LeftButton, first), click(Qt::LeftButton, second),
                           click(Qt::RightButton, first)});
        const Steps steps(std::move(script));
        frame().actions().action(res::ID_ERZEUGEN_TEXT)->trigger();
        settle();
        EXPECT_TRUE(steps.done());
        // One prompt for both placements shows that the text is not asked again at the second
        // click.
        EXPECT_EQ(prompts, QStringList{"Text :"});
        EXPECT_EQ(view->interaction_state, 0);
        const std::vector<velmar::CElementInfo> all = elements();
        // The closing right click must add nothing: three clicks, two texts.
        ASSERT_EQ(static_cast<int>(all.size()), c.texts);
        for (int i = 0; i < c.texts; ++i) {
            // Relies on list order being the order of placement, and on the view still mapping
            // pixels to the drawing as it did during the clicks.
            const kelvo_point at = world(i == 0 ? first : second);
            EXPECT_EQ(all[i].kind, 8);
            // The whole typed text is compared, a trailing space included. A cancelled case has a
            // null text but places none, so the loop body never reads it.
            EXPECT_EQ(all[i].text, c.typed);
            EXPECT_NEAR(all[i].points[0].x, at.x, 1e-9);
            EXPECT_NEAR(all[i].points[0].y, at.y, 1e-9);
        }
        // One message per placement, so two for the two clicks; the mode is simply on afterwards,
        // not counted.
        const QStringList jetzt = c.code ? QStringList{"Jetzt", "Jetzt"} : QStringList();
        EXPECT_EQ(messages, jetzt);
        EXPECT_EQ(view->hidden_info, c.code ? 1 : 0);
    }
}

} // namespace

namespace {

TEST_F(PromptCommandTest, ClosingTheWindowEndsTheTextCommandFirst) {
    shell_test::clear_drawing();
    const Steps steps({answer_text("Achse A"), click(Qt::LeftButton, QPoint(100, 80)), [&] {
                           // Waits until the point input is ready again after the first placement,
                           // so the close comes from within the command's own loop.
                           if (view->interaction_state != 2 ||
                               QApplication::activeModalWidget() != nullptr)
                               return false;
                           frame().close();
                           return true;
                       }});
    frame().actions().action(res::ID_ERZEUGEN_TEXT)->trigger();
    settle();
    EXPECT_TRUE(steps.done());
    EXPECT_EQ(view->interaction_state, 0);
    // The window is gone although the close was requested while the command was still running.
    EXPECT_FALSE(frame().isVisible());
    // The text placed before stays; the save question came once the command had ended.
    EXPECT_EQ(elements().size(), 1u);
    // Exactly one message: the question is put once, not again as the command unwinds.
    EXPECT_EQ(messages, QStringList{appkit::load_string(res::IDS_SAVE_QUESTION)});
}

} // namespace
