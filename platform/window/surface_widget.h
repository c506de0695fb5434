// The widget that backs a window record: it shows the record's image and gives the record the
// window system's capture, cursor, pointer and keyboard.
#pragma once

#include "platform/window/window.h"

#include <QWidget>

namespace platform::wnd {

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

private:
    Rect backend_window_rect() const override;
    Point backend_client_origin() const override;
    void backend_capture(bool on) override;
    void backend_cursor(const Cursor* cursor) override;
    Point backend_pointer() const override;
    void backend_warp(Point screen) override;
    KeyModifiers backend_modifiers() const override;
    void backend_damaged(const Rect& rect) override;
    void backend_update() override;
    void backend_repaint_now() override;
    bool backend_left_press_waiting() override;

    void flush_damage();

    Window* record_ = nullptr;
    QRect pending_; // drawn on, not yet handed to update()
};

} // namespace platform::wnd
