// A long redraw and what arrives meanwhile: a left press stops it and is handled once afterwards;
// a resize, a close, a drop and a command delivered by the break test's event pass wait until the
// redraw has returned, then run in their order.
#include "event_counter.h"
#include "view_support.h"

#include "platform/appkit/commands.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPointer>

#include <string>
#include <vector>

namespace shell_test {
namespace {

class ViewReentryTest : public ViewTest {
protected:
    static constexpr int kLines = 100000;

    void SetUp() override {
        ViewTest::SetUp();
        start_view();
        add_lines(kLines);
        ws().FitDrawingBounds();
        settle();
        count_looks();
    }
};

// The first size of a view in a window that is being shown redraws the drawing while the window
// walks over its children: the looks of that redraw delete nothing that waits for deletion (as
// the frame's layout gives up the animations of its bars), so the walk finds every child alive;
// the deletion follows in the event loop.
TEST_F(ViewTest, ARedrawWhileTheWindowShowsDeletesNoChildOfIt) {
    QWidget window;
    view = new velmar::CVelmarView(doc, &window);
    view->SetBreakTestInterval(0);
    view->Pane()->setGeometry(0, 0, 400, 300);
    view->OnInitialUpdate(QString(), {status_bar.get(), {panes[0], panes[1]}, nullptr});
    add_lines(2000);
    ws().FitDrawingBounds();
    count_looks();
    QPointer<QObject> given_up(new QObject(&window));
    given_up->deleteLater();
    view->Pane()->setGeometry(0, 0, 800, 600);
    window.resize(800, 600);
    window.show();
    EXPECT_GT(looks, 0) << "no redraw while the window showed";
    EXPECT_NE(given_up, nullptr);
    settle();
    EXPECT_EQ(given_up, nullptr);
    close_view();
}

TEST_F(ViewReentryTest, PressStopsTheRedrawAndArrivesOnceAfterIt) {
    velmar_test::EventCounter counter{QEvent::MouseButtonPress};
    view->installEventFilter(&counter);
    int stopped_at = 0;
    int presses_inside = 0;
    hook = [&](int look) {
        presses_inside += counter.count;
        stopped_at = look;
        if (look == 1000 / 50) {
            const QPointF at(20, 20);
            QApplication::postEvent(view, new QMouseEvent(QEvent::MouseButtonPress, at,
                                                          view->mapToGlobal(at), Qt::LeftButton,
                                                          Qt::LeftButton, Qt::NoModifier));
        }
    };
    view->record()->invalidate();
    settle();
    view->removeEventFilter(&counter);
    // Stopped at the look that saw the press: at most 50 further elements were drawn.
    EXPECT_EQ(stopped_at, 1000 / 50);
    EXPECT_EQ(presses_inside, 0);
    EXPECT_EQ(counter.count, 1);
}

TEST_F(ViewReentryTest, WorkDeliveredDuringTheRedrawRunsAfterIt) {
    // A small plan to drop.
    ws().SaveDrawingTo(start.dir.path().string() + "/Bilder/", "gross.vlm");
    int32_t status = 0;
    Kelvo_drawing_clear(&status);
    add_lines(5);
    ws().FitDrawingBounds();
    save_plan("klein.vlm");
    dialogs.answers.clear();
    view->OnCmdMsg(velmar::res::ID_FILE_NEW, nullptr); // an empty sheet, then the long plan
    view->OnDropFiles({start.q("Bilder/gross.vlm")});
    settle();
    ASSERT_EQ(doc.GetTitle(), QStringLiteral("gross.vlm"));

    platform::appkit::CommandRouter router;
    router.set_targets({view});
    std::vector<std::string> order;
    doc.SetTitleHandler([&](const QString& title) { order.push_back(title.toStdString()); });

    const platform::wnd::Rect client = view->record()->client_rect();
    const double scale = ws().zoom_scale;
    bool ran_inside = false;
    int last_look = 0;
    hook = [&](int look) {
        last_look = look;
        // Nothing posted below has done its work while the redraw runs.
        if (view->record()->client_rect().right != client.right || !view->Pane()->isVisible() ||
            !order.empty() || ws().zoom_scale != scale)
            ran_inside = true;
        if (look != 20)
            return;
        QMetaObject::invokeMethod(
            qApp, [&] { view->Pane()->resize(640, 480); }, Qt::QueuedConnection);
        QMetaObject::invokeMethod(
            qApp, [&] { view->OnDropFiles({start.q("Bilder/klein.vlm")}); }, Qt::QueuedConnection);
        QApplication::postEvent(
            &router, new platform::appkit::CommandEvent(velmar::res::ID_ZOOMEN_VERKLEINERN));
        QApplication::postEvent(view->Pane(), new QCloseEvent);
    };
    looks = 0;
    view->record()->invalidate();
    // Until the redraw has ended: the whole long plan, then the work in its order.
    for (int i = 0; i < 10 && last_look < kLines / 50; ++i)
        QApplication::processEvents();
    EXPECT_EQ(last_look, kLines / 50);
    EXPECT_FALSE(ran_inside);
    hook = nullptr;
    settle();
    EXPECT_EQ(view->record()->client_rect().right, 640);
    EXPECT_EQ(order, std::vector<std::string>{"klein.vlm"});
    EXPECT_EQ(element_count(), 5);
    EXPECT_LT(ws().zoom_scale, 1.0); // the command ran after the drop's opening
    EXPECT_FALSE(view->Pane()->isVisible());
}

} // namespace
} // namespace shell_test
