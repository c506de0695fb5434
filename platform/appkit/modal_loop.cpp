/*
 * Runs a nested event loop that routes application input to a policy function until exit is called
 * or the widget dies. exec links the loop into a chain headed by g_innermost, takes the input from
 * the outer loop and hands it back afterwards. take_input and release_input form a pair guarded by
 * holding_, so a repeated call does nothing. ModalSuspend counts suspensions on the innermost loop
 * and leaves its event filter on to collect commands, which are posted again once input is taken
 * back.
 */
#include "platform/appkit/modal_loop.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <utility>

#include "platform/appkit/commands.h"
#include "platform/window/surface_widget.h"

namespace platform::appkit {

namespace {

// Head of the chain of running loops, linked through outer_; exec sets and restores it.
ModalLoop* g_innermost = nullptr;

LoopInputKind mouse_kind(QEvent::Type t) {
    switch (t) {
    case QEvent::MouseButtonPress:
        return LoopInputKind::mouse_press;
    case QEvent::MouseButtonRelease:
        return LoopInputKind::mouse_release;
    case QEvent::MouseButtonDblClick:
        return LoopInputKind::mouse_double;
    default:
        return LoopInputKind::mouse_move;
    }
}

} // namespace

ModalLoop::ModalLoop(QWidget* widget, const wnd::Cursor* cursor)
    : widget_(widget), cursor_(cursor) {}

ModalLoop::~ModalLoop() {
    release_input();
}

// A suspended innermost loop gives null, not the loop outside it, which has released its input as
// well.
ModalLoop* ModalLoop::active() {
    return g_innermost != nullptr && g_innermost->suspended_ == 0 ? g_innermost : nullptr;
}

int ModalLoop::exec(LoopPolicy policy) {
    // A widget already gone or a second exec on a running loop answers at once, without touching
    // the policy in use.
    if (!widget_ || loop_ != nullptr)
        return kCancelled;
    policy_ = std::move(policy);
    outer_ = g_innermost;
    if (outer_ != nullptr)
        outer_->release_input();
    g_innermost = this;
    take_input();
    QEventLoop loop;
    loop_ = &loop;
    // The local event loop is the connection's context, so the connection ends with it and a
    // widget destroyed later can't reach a dead stack object.
    QObject::connect(widget_, &QObject::destroyed, &loop, [&loop] { loop.exit(kCancelled); });
    const int code = loop.exec();
    loop_ = nullptr;
    release_input();
    g_innermost = outer_;
    // A suspended outer loop stays without input here; the end of its last ModalSuspend takes the
    // input back.
    if (outer_ != nullptr && outer_->suspended_ == 0 && outer_->loop_ != nullptr)
        outer_->take_input();
    outer_ = nullptr;
    return code;
}

void ModalLoop::exit(int code) {
    if (loop_ != nullptr)
        loop_->exit(code);
}

// record_ is looked up afresh at each take and decides between window capture and mouse grab;
// release_input reads it again to undo the same choice.
void ModalLoop::take_input() {
    if (holding_ || !widget_)
        return;
    qApp->installEventFilter(this);
    auto* surface = dynamic_cast<wnd::SurfaceWidget*>(widget_.data());
    record_ = surface != nullptr ? surface->record() : nullptr;
    if (record_ != nullptr) {
        record_->set_capture();
        if (cursor_ != nullptr)
            old_cursor_ = record_->set_cursor(cursor_);
    } else {
        widget_->grabMouse();
        if (cursor_ != nullptr)
            QApplication::setOverrideCursor(cursor_->shape);
    }
    holding_ = true;
}

void ModalLoop::release_input() {
    if (!holding_)
        return;
    qApp->removeEventFilter(this);
    if (record_ != nullptr) {
        // Capture is given up only while this record still has it, so a capture that has moved
        // elsewhere stays in place.
        if (record_->has_capture())
            wnd::release_capture();
        if (cursor_ != nullptr)
            record_->set_cursor(old_cursor_);
    } else {
        if (widget_)
            widget_->releaseMouse();
        if (cursor_ != nullptr)
            QApplication::restoreOverrideCursor();
    }
    holding_ = false;
}

bool ModalLoop::eventFilter(QObject* watched, QEvent* event) {
    // With another loop running inside the suspension, g_innermost differs and commands pass on to
    // that loop instead of being held.
    if (suspended_ > 0) {
        // Only the commands are kept for later while a box, dialog or pop-up runs.
        if (event->type() != CommandEvent::type() || g_innermost != this)
            return false;
        held_.emplace_back(watched, static_cast<CommandEvent*>(event)->id());
        return true;
    }
    if (active() != this || !widget_)
        return false;
    const QEvent::Type t = event->type();
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const auto* me = static_cast<QMouseEvent*>(event);
        // The receiver may be another widget than the loop's, so the position is mapped from
        // global coordinates.
        LoopInput in{mouse_kind(t), widget_->mapFromGlobal(me->globalPosition().toPoint())};
        in.button = int(me->button());
        in.modifiers = int(me->modifiers());
        if (t == QEvent::MouseMove) {
            // A move reaches the filter once per receiver on its way (window, widget, parents):
            // the policy sees it once, the widgets as usual.
            const auto key = std::make_pair(me->timestamp(), me->globalPosition().toPoint());
            // Timestamp and global position identify one move: if 500 ms at (40, 60) arrives for
            // the window and then for the widget, the second finds the same key and skips the
            // policy.
            if (key == last_move_)
                return false;
            last_move_ = key;
            policy_(*this, in);
            return false;
        }
        policy_(*this, in);
        return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* ke = static_cast<QKeyEvent*>(event);
        LoopInput in{t == QEvent::KeyPress ? LoopInputKind::key_press : LoopInputKind::key_release,
                     {}};
        in.key = ke->key();
        in.modifiers = int(ke->modifiers());
        policy_(*this, in);
        return true;
    }
    case QEvent::ShortcutOverride:
        // Taken as the loop's own key, so no shortcut fires; the key press follows.
        event->accept();
        return true;
    default:
        if (t == CommandEvent::type()) {
            LoopInput in{LoopInputKind::command, {}};
            in.command_id = static_cast<CommandEvent*>(event)->id();
            policy_(*this, in);
            return true;
        }
        return false;
    }
}

ModalSuspend::ModalSuspend() : loop_(g_innermost) {
    if (loop_ == nullptr)
        return;
    // Suspensions nest: a message box opened from a property sheet takes the count from 1 to 2 and
    // back to 1. Only the step from 0 releases input, and only the return to 0 takes it back.
    if (loop_->suspended_++ == 0) {
        loop_->release_input();
        // The filter stays for the commands alone.
        qApp->installEventFilter(loop_);
    }
}

ModalSuspend::~ModalSuspend() {
    if (loop_ == nullptr || --loop_->suspended_ > 0)
        return;
    qApp->removeEventFilter(loop_);
    // If the loop ended meanwhile or is no longer the innermost, its held commands are dropped
    // rather than posted to run outside it.
    if (loop_->loop_ == nullptr || g_innermost != loop_) {
        loop_->held_.clear();
        return;
    }
    // Input comes back before the commands are posted, so the filter is on when they are
    // delivered. A receiver destroyed in the meantime is replaced by the application object.
    loop_->take_input();
    // The held commands go their way again, now to the loop's filter.
    for (const auto& [receiver, id] : std::exchange(loop_->held_, {}))
        QCoreApplication::postEvent(receiver != nullptr ? receiver.data() : qApp,
                                    new CommandEvent(id));
}

} // namespace platform::appkit
