// Modal loops: capture, cursor and filter while they run, input to the policy, nesting and
// every way out.
#include <QApplication>
#include <QMainWindow>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "kit_support.h"
#include "platform/appkit/commands.h"
#include "platform/appkit/menus.h"
#include "platform/appkit/modal_loop.h"
#include "platform/window/surface_widget.h"

using namespace platform::appkit;
namespace wnd = platform::wnd;

namespace {

// Counts its repaints.
class Painted : public QWidget {
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// Command 1 counts in news; Scene binds it to Ctrl+N, so news tells whether the accelerator got
// through.
struct Frame : CommandTarget {
    void OnNeu() { ++news; }
    bool OnCmdMsg(int id, CmdUI* ui) override {
        return dispatch_command<Frame>(*this, kMap, id, ui);
    }
    static constexpr CommandEntry<Frame> kMap[] = {{1, &Frame::OnNeu, nullptr}};
    int news = 0;
};

// A window with a surface widget (a window record), a plain widget beside it and Ctrl+N.
struct Scene {
    Scene() : router(), actions(router) {
        router.set_targets({&frame});
        auto* central = new QWidget(&window);
        surface = new wnd::SurfaceWidget(central);
        surface->setGeometry(0, 0, 200, 150);
        other = new Painted(central);
        other->setGeometry(220, 0, 100, 100);
        window.setCentralWidget(central);
        window.resize(400, 300);
        const AccelEntry keys[] = {{Qt::CTRL | Qt::Key_N, 1}};
        actions.add_accelerators(&window, keys);
        window.show();
        window.activateWindow();
        // Shortcuts need an active window, so the tests may not press keys before this.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // The order of these members matters: actions refers to router, and window, which owns both
    // widgets, is destroyed first, while the router still exists.
    Frame frame;
    CommandRouter router;
    CommandActions actions;
    QMainWindow window;
    wnd::SurfaceWidget* surface;
    Painted* other;
};

const wnd::Cursor* cross() {
    return wnd::cursor_standard(wnd::StandardCursor::Cross);
}

} // namespace

TEST(ModalLoop, AClickEndsItWithTheWidgetLocalPoint) {
    Scene s;
    // set_cursor answers the cursor it replaces; setting null and putting the old one back reads
    // the current cursor.
    const wnd::Cursor* before = s.surface->record()->set_cursor(nullptr);
    s.surface->record()->set_cursor(before);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(5);
    QPoint clicked;
    int keys = 0;
    ModalLoop loop(s.surface, cross());
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(wnd::capture_window(), s.surface->record());
        // The loop takes the input meant for the other widget but has to let it paint.
        const int paints = s.other->paints;
        s.other->repaint();
        EXPECT_GT(s.other->paints, paints);
        QTest::keyClick(&s.window, Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(s.surface, Qt::Key_A);
        QTest::qWait(30);
        // A click over the other widget, at its (10, 20): the surface's (230, 20).
        QTest::mouseClick(s.other, Qt::LeftButton, {}, QPoint(10, 20));
    });
    const int code = loop.exec([&](ModalLoop& l, const LoopInput& in) {
        // QTest sends a press of Ctrl itself before N; leaving it out makes the count one per key
        // click, N and A.
        if (in.kind == LoopInputKind::key_press && in.key != Qt::Key_Control)
            ++keys;
        if (in.kind == LoopInputKind::mouse_press) {
            clicked = in.pos;
            l.exit(7);
        }
    });
    // Commands travel to the router as posted events. Delivering those that wait makes the zero
    // below mean that none was sent, not that one is still pending.
    QCoreApplication::sendPostedEvents(&s.router);
    EXPECT_EQ(code, 7);
    EXPECT_EQ(clicked, QPoint(230, 20));
    EXPECT_EQ(keys, 2);         // Ctrl+N and A reached the policy only
    EXPECT_EQ(s.frame.news, 0); // the accelerator stayed dead
    EXPECT_GT(ticks, 0);        // timers ran
    EXPECT_EQ(wnd::capture_window(), nullptr);
    EXPECT_EQ(s.surface->record()->set_cursor(before), before);
    QTest::keyClick(&s.window, Qt::Key_N, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(&s.router);
    EXPECT_EQ(s.frame.news, 1); // and works again afterwards
}

TEST(ModalLoop, NestsAndSuspendsForBoxes) {
    Scene s;
    std::vector<std::string> order;
    // Starts as true so that the test fails if no box comes up.
    bool box_captured = true;
    kit_test::Boxes boxes;
    // Runs while the box is up: both loops have to be suspended then, with no capture and no
    // active loop.
    boxes.on_box = [&] { box_captured = wnd::capture_window() != nullptr || ModalLoop::active(); };
    ModalLoop outer(s.surface, cross());
    // This widget is a plain one without a window record, so its capture is checked as Qt's mouse
    // grabber and not through capture_window.
    ModalLoop inner(s.other);
    QTimer::singleShot(0, [&] {
        // Queued before inner.exec, so it runs inside the inner loop, which itself runs inside a
        // callback of the outer one.
        QTimer::singleShot(0, [&] {
            EXPECT_EQ(ModalLoop::active(), &inner);
            EXPECT_EQ(QWidget::mouseGrabber(), s.other);
            message_box("Hinweis");
            EXPECT_EQ(QWidget::mouseGrabber(), s.other);
            QTest::keyClick(s.other, Qt::Key_Escape);
        });
        const int inner_code = inner.exec([&](ModalLoop& l, const LoopInput& in) {
            if (in.kind == LoopInputKind::key_press && in.key == Qt::Key_Escape) {
                order.push_back("inner");
                l.exit(1);
            }
        });
        EXPECT_EQ(inner_code, 1);
        EXPECT_NE(QWidget::mouseGrabber(), s.other);
        EXPECT_EQ(wnd::capture_window(), s.surface->record()); // the outer loop's again
        // inner.exec has returned, so this Escape goes to the outer policy; each loop ends with
        // its own exit code.
        QTest::keyClick(s.surface, Qt::Key_Escape);
    });
    const int code = outer.exec([&](ModalLoop& l, const LoopInput& in) {
        if (in.kind == LoopInputKind::key_press && in.key == Qt::Key_Escape) {
            order.push_back("outer");
            l.exit(2);
        }
    });
    EXPECT_EQ(code, 2);
    EXPECT_EQ(order, (std::vector<std::string>{"inner", "outer"}));
    EXPECT_FALSE(box_captured);
    EXPECT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(wnd::capture_window(), nullptr);
}

TEST(ModalLoop, ADestroyedWidgetCancelsAndRestoresAll) {
    Scene s;
    auto* doomed = new Painted(&s.window);
    doomed->show();
    ModalLoop loop(doomed, cross());
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(QWidget::mouseGrabber(), doomed);
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
        delete doomed;
    });
    // The policy does nothing, so it is the deletion from within the loop that has to end exec.
    // Grab, override cursor and active loop must be released although the widget they belonged to
    // is gone.
    EXPECT_EQ(loop.exec([](ModalLoop&, const LoopInput&) {}), ModalLoop::kCancelled);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(ModalLoop::active(), nullptr);
    // Keys work again.
    QTest::keyClick(&s.window, Qt::Key_N, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(&s.router);
    EXPECT_EQ(s.frame.news, 1);
}
