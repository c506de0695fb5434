// What the workspace's selection loop and point input share: the status panes, the test for a
// click outside the view, and the guard that keeps the rest of the program quiet while a loop
// runs.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <utility>
#include <vector>

class QStatusBar;
class QTimer;
class QWidget;

namespace platform::appkit {
class ModalLoop;
}

namespace velmar {

// Writes a pane of the frame's status bar: 0 the message pane, 1 and 2 the view's labels named
// "1" and "2". A null bar writes nothing.
void SetStatusPane(QStatusBar* bar, int pane, const QString& text);

// True when the widget-local point lies outside the view's client rectangle.
bool OutsideView(const QWidget* view, QPoint pos);

// Lives as long as one run of a workspace loop on the view:
// - a close request of the view's window ends the loop with cancel_code and is made again once
//   the loop has ended, so the window closes after the running command has returned;
// - the menu bar and tool bars of the view's window show disabled (their commands would not run);
// - with swallow_moves, mouse moves do not reach the view (the loop takes them alone);
// - a command that arrives while the loop stands aside for a box, dialog or pop-up waits until
//   the loop takes input again and goes to it then: it is never run inside the loop, and the
//   choice of a pop-up the loop opened reaches the loop.
class LoopGuard : public QObject {
public:
    LoopGuard(QWidget* view, platform::appkit::ModalLoop& loop, int cancel_code,
              bool swallow_moves);
    ~LoopGuard() override;
    LoopGuard(const LoopGuard&) = delete;
    LoopGuard& operator=(const LoopGuard&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> view_;
    QPointer<QWidget> top_;
    platform::appkit::ModalLoop& loop_;
    int cancel_code_;
    bool swallow_moves_;
    bool close_requested_ = false;
    std::vector<QPointer<QWidget>> disabled_;
    std::vector<std::pair<QPointer<QObject>, int>> held_; // receiver and command id
    QTimer* release_held_;
};

} // namespace velmar
