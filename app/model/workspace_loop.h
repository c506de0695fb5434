// What the workspace's loops (selection, point input, line pick) share: the status panes, the test
// for a click outside the view, and the run of a loop that keeps the rest of the program quiet.
#pragma once

#include <QPoint>
#include <QString>

#include <functional>

class QStatusBar;
class QWidget;

namespace platform::appkit {
struct LoopInput;
}

namespace platform::wnd {
struct Cursor;
}

namespace velmar {

// Writes a pane of the frame's status bar: 0 the message pane, 1 and 2 the view's labels named
// "1" and "2". A null bar writes nothing.
void SetStatusPane(QStatusBar* bar, int pane, const QString& text);

// True when the widget-local point lies outside the view's client rectangle.
bool OutsideView(const QWidget* view, QPoint pos);

// Runs one workspace loop on the view (appkit's modal loop with the cursor) until on_input
// answers an end code (0 or above; -1 goes on) and answers that code, or
// ModalLoop::kCancelled when the view was destroyed meanwhile. While it runs:
// - a close request of the view's window ends the loop with 0 (cancelled) and is made again once
//   the loop has ended, so the window closes after the running command has returned;
// - the menu bar and tool bars of the view's window show disabled (their commands would not run);
// - with swallow_moves, mouse moves do not reach the view (the loop takes them alone);
// - a command that arrives while the loop stands aside for a box, dialog or pop-up waits until
//   the loop takes input again and goes to it then (appkit's modal loop keeps it): it is never
//   run inside the loop, and the choice of a pop-up the loop opened reaches the loop.
int RunWorkspaceLoop(QWidget* view, const platform::wnd::Cursor* cursor, bool swallow_moves,
                     const std::function<int(const platform::appkit::LoopInput&)>& on_input);

} // namespace velmar
