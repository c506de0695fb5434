// "S&ymbol": the chosen symbol follows the mouse and stays at the click; the right button or
// another command takes it away again and leaves nothing hidden.
#include "view_support.h"

#include "app/workspace_dialogs/symbolauswahl_dlg.h"
#include "klv_symbol.h"
#include "widget_input.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace shell_test {
namespace {

namespace res = velmar::res;

class ViewSymbolTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        std::filesystem::create_directories(start / "SYMBOLE" / "ALLGEM");
        velmar_test::write_klv_symbol(start / "SYMBOLE" / "ALLGEM" / "BAUM.VLM");
        start_view();
        add_lines(5, 100.0);
        ws().FitDrawingBounds();
        view->OnZoomenOriginal();
        settle();
        lines = element_count();
    }

    // Runs the command; the chooser takes its first entry with OK, or is cancelled.
    void choose_symbol(bool ok) {
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [ok] {
            auto* chooser =
                dynamic_cast<velmar::CSymbolauswahlDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(chooser, nullptr);
            static_cast<QListWidget*>(chooser->GetDlgItem(res::IDC_SYMBOL_LIST))->setCurrentRow(0);
            if (ok)
                static_cast<QPushButton*>(chooser->GetDlgItem(1))->click();
            else
                chooser->reject();
        });
        timer.start(0);
        ASSERT_TRUE(view->OnCmdMsg(res::ID_ERZEUGEN_SYMBOL, nullptr));
        settle();
    }
    void move(QPoint at) { velmar_test::send_mouse(view, QEvent::MouseMove, Qt::NoButton, at); }
    void click(QPoint at, Qt::MouseButton button) {
        move(at);
        velmar_test::send_mouse(view, QEvent::MouseButtonPress, button, at);
        velmar_test::send_mouse(view, QEvent::MouseButtonRelease, button, at);
    }
    // Whether the window shows what a full redraw shows: nothing hidden, nothing left over.
    bool shows_full_redraw() {
        const QImage shown = surface();
        view->OnBildNeuZeichnen();
        settle();
        return shown == surface();
    }

    int lines = 0;
};

TEST_F(ViewSymbolTest, TheSymbolFollowsTheMouseAndStaysAtTheClick) {
    // Not while a command's own point input runs.
    view->SetInteractionState(2);
    EXPECT_FALSE(enabled(res::ID_ERZEUGEN_SYMBOL));
    view->SetInteractionState(0);
    EXPECT_TRUE(enabled(res::ID_ERZEUGEN_SYMBOL));
    choose_symbol(true);
    EXPECT_EQ(view->interaction_state, 5);
    EXPECT_EQ(view->new_symbol, 1);
    EXPECT_EQ(ws().GetDrawingId(), 1);
    EXPECT_EQ(ws().current_drawing_id, 1);
    move({300, 300});
    move({350, 280});
    click({400, 250}, Qt::LeftButton);
    EXPECT_EQ(view->interaction_state, 0);

    // The placed symbol stands at the click, named by its file's title; nothing stays selected.
    int32_t type = 0, first = 4, second = 0, status = 0, count = -1;
    Kelvo_pick_get_count(&count, &status);
    EXPECT_TRUE(status != 0 || count == 0);
    kelvo_point points[4]{};
    char bytes[256]{};
    uint32_t id = 0, mask = 0;
    // The last element of the drawing is the new one.
    Kelvo_buffer_clear(&status);
    Kelvo_pick_all(1, &status);
    Kelvo_buffer_copy(&status);
    Kelvo_pick_clear(&status);
    for (Kelvo_buffer_pop(&status); status == 0; Kelvo_buffer_pop(&status)) {
        first = 4;
        Kelvo_pick_inquire_element(&type, &first, points, &second, bytes, &id, &mask, &status);
        if (type == KELVO_SYMBOL)
            break;
        Kelvo_pick_clear(&status);
    }
    Kelvo_buffer_clear(&status);
    EXPECT_EQ(type, KELVO_SYMBOL);
    const kelvo_point at = world(400, 250);
    EXPECT_NEAR(points[0].x, at.x, 1e-9);
    EXPECT_NEAR(points[0].y, at.y, 1e-9);
    int32_t flags = 0, length = 0;
    const void* data = nullptr;
    ASSERT_EQ(Kelvo_pick_get_assoz(8, &flags, &data, &length, &status), 0);
    EXPECT_EQ(std::string(static_cast<const char*>(data), static_cast<std::size_t>(length)),
              "BAUM");
    EXPECT_EQ(element_count(), lines + 1);
    EXPECT_TRUE(shows_full_redraw());
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(ViewSymbolTest, AnAbandonedDragLeavesNoSymbolAndNothingHidden) {
    // The right button, another command, and the command itself again.
    const std::vector<std::function<void()>> ways = {
        [this] {
            click({320, 260}, Qt::RightButton);
        },
        [this] { ASSERT_TRUE(view->OnCmdMsg(res::ID_ERZEUGEN_STRECKE, nullptr)); },
        [this] { choose_symbol(false); },
    };
    for (std::size_t i = 0; i < ways.size(); ++i) {
        SCOPED_TRACE(i);
        choose_symbol(true);
        ASSERT_EQ(view->interaction_state, 5);
        move({300, 300});
        move({320, 260});
        ways[i]();
        EXPECT_NE(view->interaction_state, 5);
        EXPECT_EQ(view->new_symbol, 0);
        EXPECT_EQ(element_count(), lines);
        EXPECT_TRUE(shows_full_redraw());
        view->SetInteractionState(0);
        // The symbol was destroyed, not deleted: an undo does not bring it back.
        int32_t s = -1;
        Kelvo_pick_undelete(&s);
        Kelvo_pick_clear(&s);
        EXPECT_EQ(element_count(), lines);
    }
    // A second symbol while the first one drags: only the second stays.
    choose_symbol(true);
    choose_symbol(true);
    click({400, 250}, Qt::LeftButton);
    EXPECT_EQ(element_count(), lines + 1);
    EXPECT_TRUE(shows_full_redraw());
}

TEST_F(ViewSymbolTest, TheViewWaitsWhileTheChooserRuns) {
    QTimer timer;
    timer.setSingleShot(true);
    bool waited = false;
    QObject::connect(&timer, &QTimer::timeout, [this, &waited] {
        auto* chooser = dynamic_cast<velmar::CSymbolauswahlDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        // A redraw the view is asked for meanwhile leaves the chooser's drawing current.
        view->record()->invalidate();
        settle();
        waited = ws().current_drawing_id == 4 && view->record()->repaint_requested();
        chooser->reject();
    });
    timer.start(0);
    ASSERT_TRUE(view->OnCmdMsg(res::ID_ERZEUGEN_SYMBOL, nullptr));
    settle();
    EXPECT_TRUE(waited);
    // Then the view answers it on drawing 1.
    EXPECT_FALSE(view->record()->repaint_requested());
    EXPECT_EQ(ws().current_drawing_id, 1);
    EXPECT_TRUE(shows_full_redraw());
}

TEST_F(ViewSymbolTest, ACancelledChooserChangesNothing) {
    const bool changed = drawing_changed();
    view->OnErzeugenStrecke();
    choose_symbol(false);
    EXPECT_EQ(view->interaction_state, 3);
    EXPECT_EQ(element_count(), lines);
    EXPECT_EQ(ws().current_drawing_id, 1);
    EXPECT_EQ(drawing_changed(), changed);
}

} // namespace
} // namespace shell_test
