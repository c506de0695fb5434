#include "app/model/workspace_loop.h"

#include "platform/appkit/commands.h"
#include "platform/appkit/modal_loop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMetaObject>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QWidget>

#include <utility>
#include <vector>

namespace velmar {

void SetStatusPane(QStatusBar* bar, int pane, const QString& text) {
    if (bar == nullptr)
        return;
    if (pane == 0) {
        bar->showMessage(text);
        return;
    }
    if (auto* label = bar->findChild<QLabel*>(QString::number(pane)); label != nullptr)
        label->setText(text);
}

bool OutsideView(const QWidget* view, QPoint pos) {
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
    std::vector<QPointer<QWidget>> disabled_;
    std::vector<std::pair<QPointer<QObject>, int>> held_; // receiver and command id
    QTimer* release_held_;
};

LoopGuard::LoopGuard(QWidget* view, platform::appkit::ModalLoop& loop, bool swallow_moves)
    : view_(view), top_(view != nullptr ? view->window() : nullptr), loop_(loop),
      swallow_moves_(swallow_moves), release_held_(new QTimer(this)) {
    // The held commands go out once a loop takes input again (the check runs every few ms only
    // while commands wait).
    release_held_->setInterval(5);
    connect(release_held_, &QTimer::timeout, this, [this] {
        if (platform::appkit::ModalLoop::active() == nullptr)
            return;
        release_held_->stop();
        for (const auto& [receiver, id] : std::exchange(held_, {}))
            QCoreApplication::postEvent(receiver != nullptr ? receiver.data() : qApp,
                                        new platform::appkit::CommandEvent(id));
    });
    // The application's filter sees the window's close request and the view's moves as well.
    qApp->installEventFilter(this);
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
    if (event->type() == platform::appkit::CommandEvent::type() &&
        platform::appkit::ModalLoop::active() == nullptr) {
        held_.emplace_back(watched, static_cast<platform::appkit::CommandEvent*>(event)->id());
        release_held_->start();
        return true;
    }
    if (watched == top_ && event->type() == QEvent::Close) {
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
    LoopGuard guard(view, loop, swallow_moves); // changed by its event filter: not const
    return loop.exec(
        [&on_input](platform::appkit::ModalLoop& l, const platform::appkit::LoopInput& in) {
            if (const int end = on_input(in); end >= 0)
                l.exit(end);
        });
}

} // namespace velmar
