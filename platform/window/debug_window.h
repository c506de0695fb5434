// The engine's debug list window: a tool window over its parent with a list of lines.
#pragma once

#include <QWidget>

#include <string>

class QListWidget;

namespace platform::wnd {

class DebugListWindow : public QWidget {
public:
    // Lines beyond this drop the oldest.
    static constexpr int max_lines = 5000;

    // At 0, 0, width pixels wide and text_lines lines of the list high.
    DebugListWindow(QWidget* parent, const QString& title, int width, int text_lines);

    // Adds a line and makes it the current one.
    void append(const QString& line);
    QListWidget* list() const { return list_; }

private:
    QListWidget* list_ = nullptr;
};

// The two sides of the engine's debug window hook. parent is a window record (or null), title
// and line are CP1252 bytes. open shows the window and gives the focus back to the parent; it
// answers a handle that stays valid when the window is gone (append then does nothing), or null
// without a Qt application.
void* debug_window_open(void* parent, const std::string& title, int width, int text_lines);
void debug_window_append(void* window, const std::string& line);
// The window behind a handle of debug_window_open, or null once it is gone.
DebugListWindow* debug_window_of(void* handle);

} // namespace platform::wnd
