/*
 * Runs the workspace's nested input loops and keeps the view's window quiet meanwhile.
 * RunWorkspaceLoop puts a modal loop and a LoopGuard on the stack; the loop hands inputs to the
 * caller's callback, while the guard filters the whole application's events and can end the same
 * loop when a close arrives. The view and its window are held weakly, because either may be
 * destroyed while the loop runs.
 */
#include "app/model/workspace_loop.h"

#include "platform/appkit/modal_loop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMetaObject>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>
#include <QWidget>

#include <vector>

namespace velmar {

void SetStatusPane(QStatusBar* bar, int pane, const QString& text) {
    if (bar == nullptr)
        return;
    if (pane == 0) {
        bar->showMessage(text);
        return;
    }
    // Labels are found by object name, so pane 1 needs a QLabel named "1"; without one the text is
    // dropped silently.
    if (auto* label = bar->findChild<QLabel*>(QString::number(pane)); label != nullptr)
        label->setText(text);
}

bool OutsideView(const QWidget* view, QPoint pos) {
    // The right and bottom edges are exclusive: in a view 800 wide, x = 799 is inside and x = 800
    // outside.
    return pos.x() < 0 || pos.y() < 0 || pos.x() >= view->width() || pos.y() >= view->height();
}

namespace {

// Keeps the program quiet for one run of a workspace loop (see RunWorkspaceLoop). Its event
// filter sits on the application, installed before the loop takes input, so the loop's own
// filter sees every event first.
class LoopGuard : public QObject {
public:
    LoopGuard(QWidget* view, platform::appkit::ModalLoop& loop, bool swallow_moves);
    ~LoopGuard() override;
    LoopGuard(const LoopGuard&) = delete;
    LoopGuard& operator=(const LoopGuard&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> view_;
    QPointer<QWidget> top_;
    platform::appkit::ModalLoop& loop_;
    bool swallow_moves_;
    bool close_requested_ = false;
    // Holds just the bars the constructor switched off, so one that was already disabled stays so
    // afterwards.
    std::vector<QPointer<QWidget>> disabled_;
};

LoopGuard::LoopGuard(QWidget* view, platform::appkit::ModalLoop& loop, bool swallow_moves)
    : view_(view), top_(view != nullptr ? view->window() : nullptr), loop_(loop),
      swallow_moves_(swallow_moves) {
    // The application's filter sees the window's close request and the view's moves as well.
    qApp->installEventFilter(this);
    // A view that is its own window has no bars switched off, but its close request is still
    // caught.
    if (top_ != nullptr && top_ != view_) {
        std::vector<QWidget*> bars;
        for (QMenuBar* bar : top_->findChildren<QMenuBar*>())
            bars.push_back(bar);
        for (QToolBar* bar : top_->findChildren<QToolBar*>())
            bars.push_back(bar);
        for (QWidget* bar : bars) {
            if (!bar->isEnabled())
                continue;
            bar->setEnabled(false);
            disabled_.emplace_back(bar);
        }
    }
}

LoopGuard::~LoopGuard() {
    for (const QPointer<QWidget>& bar : disabled_)
        if (bar != nullptr)
            bar->setEnabled(true);
    if (close_requested_ && top_ != nullptr)
        QMetaObject::invokeMethod(top_.data(), "close", Qt::QueuedConnection);
}

bool LoopGuard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == top_ && event->type() == QEvent::Close) {
        // A close event starts out accepted; without ignore() the window would close although the
        // event is swallowed here.
        event->ignore();
        close_requested_ = true;
        loop_.exit(0);
        return true;
    }
    if (swallow_moves_ && watched == view_ && event->type() == QEvent::MouseMove)
        return true;
    return false;
}

} // namespace

int RunWorkspaceLoop(QWidget* view, const platform::wnd::Cursor* cursor, bool swallow_moves,
                     const std::function<int(const platform::appkit::LoopInput&)>& on_input) {
    platform::appkit::ModalLoop loop(view, cursor);
    // Declared after the loop, so it is destroyed first and its reference to the loop stays valid.
    LoopGuard guard(view, loop, swallow_moves); // changed by its event filter: not const
    return loop.exec(
        [&on_input](platform::appkit::ModalLoop& l, const platform::appkit::LoopInput& in) {
            if (const int end = on_input(in); end >= 0)
                l.exit(end);
        });
}

} // namespace velmar
