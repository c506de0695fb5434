// Commands of the frame and the application that arrive while the view is inside an engine call
// (delivered by the drawing break's event pass) run after the call has returned.
#include <QToolBar>

#include "app/shell/velmar_view.h"
#include "app_support.h"
#include "platform/appkit/commands.h"
#include "shell_support.h"

namespace {

using app_test::AppTest;
namespace res = velmar::res;

TEST_F(AppTest, FrameAndApplicationCommandsWaitForTheEngineCall) {
    ASSERT_TRUE(start_app({"-Automation"}));
    velmar::CVelmarView& view = *frame().view();
    shell_test::add_lines(5000);
    view.Workspace().FitDrawingBounds();
    view.SetBreakTestInterval(0);
    settle();

    QToolBar* bar = frame().tool_bar(2);
    int looks = 0;
    bool toggled_inside = false;
    bool closed_inside = false;
    view.Workspace().progress.SetBreakTest([&] {
        ++looks;
        if (looks == 2) {
            QCoreApplication::postEvent(&frame().router(), new platform::appkit::CommandEvent(
                                                               res::ID_ANSICHT_ERZEUGENLEISTE));
            QCoreApplication::postEvent(&frame().router(),
                                        new platform::appkit::CommandEvent(res::ID_APP_EXIT));
        } else if (looks > 2) {
            toggled_inside = toggled_inside || bar->isHidden();
            closed_inside = closed_inside || !frame().isVisible();
        }
        return view.BreakTest();
    });
    view.record()->invalidate();
    settle();
    EXPECT_GT(looks, 3);
    EXPECT_FALSE(toggled_inside);
    EXPECT_FALSE(closed_inside);
    // Afterwards, in their order: the bar hidden, the frame closed (the new lines are unsaved:
    // the question, answered No).
    EXPECT_TRUE(bar->isHidden());
    EXPECT_FALSE(frame().isVisible());
    EXPECT_EQ(messages, QStringList{"Vorhandene Zeichnung speichern ?"});
}

} // namespace
