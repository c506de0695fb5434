// The information commands: enabled while the engine runs and no loop does, each list shown
// while the view waits for the engine.
#include "view_support.h"

#include "app/workspace_dialogs/objekt_info_dlg.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace shell_test {
namespace {

namespace res = velmar::res;

// Drives the two information commands through a real view. One test only asks whether they are
// enabled as the view's state changes; the other sends each command and answers its dialog from a
// timer queued beforehand.
class ViewInformationTest : public ViewTest {};

TEST_F(ViewInformationTest, EnabledWhileTheEngineRunsAndNoLoopDoes) {
    view = new velmar::CVelmarView(doc);
    EXPECT_FALSE(enabled(res::ID_INFO_FLAECHENOBJEKTE));
    EXPECT_FALSE(enabled(res::ID_INFO_STRECKENOBJEKTE));
    close_view();
    start_view();
    EXPECT_TRUE(enabled(res::ID_INFO_FLAECHENOBJEKTE));
    EXPECT_TRUE(enabled(res::ID_INFO_STRECKENOBJEKTE));
    // The state is set by hand, so no loop has to run: any value but 0 counts as busy here, and 0
    // is put back at the end.
    view->interaction_state = 2;
    EXPECT_FALSE(enabled(res::ID_INFO_FLAECHENOBJEKTE));
    EXPECT_FALSE(enabled(res::ID_INFO_STRECKENOBJEKTE));
    view->interaction_state = 0;
}

TEST_F(ViewInformationTest, EachCommandShowsItsListInsideAnEngineCall) {
    start_view();
    velmar::CDrawingWorkspace& w = ws();
    w.line_objects.SelectIndex(0);
    // The drawing's only object is this line, so the line list must have one row and the area list
    // none.
    ASSERT_EQ(w.CreateLine(0, 0, 3, 4, 1), 1);
    const std::string line_name = w.line_objects.GetCurrentName();
    const struct {
        int id;
        QString caption;
        int rows;
    } commands[] = {{res::ID_INFO_STRECKENOBJEKTE, "Information Streckenobjekte", 1},
                    {res::ID_INFO_FLAECHENOBJEKTE, "Information Flächenobjekte", 0}};
    for (const auto& c : commands) {
        QString caption;
        // Starts at -1 because 0 is a valid result for the area list: a dialog that never opened
        // must not pass as an empty one.
        int rows = -1;
        bool waiting = false;
        // Queued before the command, since the open dialog holds up OnCmdMsg and only its event
        // loop can run this answer.
        QTimer::singleShot(0, [&] {
            auto* dlg = dynamic_cast<velmar::CObjektInfoDlg*>(QApplication::activeModalWidget());
            if (dlg == nullptr)
                return;
            caption = dlg->windowTitle();
            rows = qobject_cast<QTreeWidget*>(dlg->GetDlgItem(res::IDC_OBJEKT_INFO_LIST))
                       ->topLevelItemCount();
            waiting = view->InEngineCall();
            static_cast<QPushButton*>(dlg->GetDlgItem(1))->click();
        });
        ASSERT_TRUE(view->OnCmdMsg(c.id, nullptr));
        settle();
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(rows, c.rows);
        EXPECT_TRUE(waiting);
        EXPECT_FALSE(view->InEngineCall());
    }
    EXPECT_TRUE(messages.texts.empty());
}

} // namespace
} // namespace shell_test
