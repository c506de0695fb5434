// Modal loops: a command's own input loop over one widget, as the workspace's point input and
// selection loops run it.
//
// While a loop runs it holds the mouse capture (through the window record when the widget backs
// one, else a mouse grab) and shows its cursor. An application event filter hands every mouse
// and key event and every CommandEvent to the loop's policy first: presses, releases and keys go
// to the policy alone, so no accelerator fires; mouse moves reach the policy and then their
// widget, so feedback drawing goes on; paint and timer events pass untouched. Positions are
// local to the loop's widget. Loops nest (the innermost acts). Message boxes, dialogs and pop-up
// menus of the kit suspend the loop: they run without capture and filter, and a CommandEvent
// that arrives meanwhile waits and goes to its receiver again when the loop takes input back,
// so it reaches the loop's policy and never runs while the loop stands aside. Every exit (the
// policy's, the widget's destruction) restores capture, cursor and filter.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <utility>
#include <vector>

class QEvent;
class QEventLoop;
class QWidget;

namespace platform::wnd {
struct Cursor;
class Window;
} // namespace platform::wnd

namespace platform::appkit {

enum class LoopInputKind {
    mouse_press,
    mouse_release,
    mouse_double,
    mouse_move,
    key_press,
    key_release,
    command
};

struct LoopInput {
    LoopInputKind kind;
    QPoint pos;         // widget-local (mouse input)
    int button = 0;     // Qt::MouseButton
    int modifiers = 0;  // Qt::KeyboardModifiers
    int key = 0;        // Qt::Key
    int command_id = 0; // command
};

class ModalLoop;
using LoopPolicy = std::function<void(ModalLoop& loop, const LoopInput& input)>;

class ModalLoop : public QObject {
public:
    // The answer of exec when the widget is destroyed while the loop runs.
    static constexpr int kCancelled = -1;

    explicit ModalLoop(QWidget* widget, const wnd::Cursor* cursor = nullptr);
    ~ModalLoop() override;

    // Runs until the policy calls exit; answers the exit code.
    int exec(LoopPolicy policy);
    void exit(int code);

    // The innermost running loop that is not suspended, or null.
    static ModalLoop* active();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ModalSuspend;
    void take_input();    // capture, cursor and filter on
    void release_input(); // and off again

    QPointer<QWidget> widget_;
    const wnd::Cursor* cursor_;
    LoopPolicy policy_;
    QEventLoop* loop_ = nullptr;
    ModalLoop* outer_ = nullptr;
    wnd::Window* record_ = nullptr;
    const wnd::Cursor* old_cursor_ = nullptr;
    bool holding_ = false;
    int suspended_ = 0;
    std::pair<quint64, QPoint> last_move_{0, QPoint(-1, -1)};
    // Commands that arrived while the loop was suspended: receiver and id.
    std::vector<std::pair<QPointer<QObject>, int>> held_;
};

// Suspends the active loop while a box, dialog or pop-up of the kit runs.
class ModalSuspend {
public:
    ModalSuspend();
    ~ModalSuspend();
    ModalSuspend(const ModalSuspend&) = delete;
    ModalSuspend& operator=(const ModalSuspend&) = delete;

private:
    ModalLoop* loop_;
};

} // namespace platform::appkit
