// The widget that backs a window record: it shows the record's image, gives the record the
// window system's capture, cursor, pointer and keyboard, and hands its mouse, key, enter and
// leave events to the record (Window::deliver).
#pragma once

#include "platform/window/window.h"

#include <QWidget>

namespace platform::wnd {

// The system's virtual-key number of a Qt key, for the keys the engine acts on (both enter keys
// are 13), digits, letters and F1 to F12; 0 for other keys, which send only their characters.
int virtual_key_of(int qt_key);

class SurfaceWidget : public QWidget, public Backend {
public:
    explicit SurfaceWidget(QWidget* parent = nullptr);
    ~SurfaceWidget() override;

    // The widget's window record; it stays (detached) when the widget is destroyed.
    Window* record() const { return record_; }
    // The widget of a record, or null.
    static SurfaceWidget* of(const Window* window);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Drawing on the surface: shown at the next event pass.
    void backend_damaged(const Rect& rect) override;

private:
    Rect backend_window_rect() const override;
    Point backend_client_origin() const override;
    void backend_capture(bool on) override;
    void backend_cursor(const Cursor* cursor) override;
    Point backend_pointer() const override;
    void backend_warp(Point screen) override;
    KeyModifiers backend_modifiers() const override;
    void backend_update() override;
    void backend_repaint_now() override;
    bool backend_left_press_waiting() override;

    void flush_damage();

    Window* record_ = nullptr;
    QRect pending_; // drawn on, not yet handed to update()
};

} // namespace platform::wnd
