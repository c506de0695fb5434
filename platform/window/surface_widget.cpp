// The widget side of a window record, and the look at waiting events for the drawing break.
#include "platform/window/surface_widget.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

namespace platform::wnd {

namespace {

// During one pass of the event loop, holds input, paint and timer events back, so that no
// handler runs, and notes whether a left press was among them; release() posts them again in
// their order.
class HoldingFilter : public QObject {
public:
    bool left_press = false;

    bool eventFilter(QObject* receiver, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                left_press = true;
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::UpdateRequest:
        case QEvent::Timer:
            break;
        case QEvent::Paint:
            // Sent, not posted: asked for again when released.
            if (auto* widget = qobject_cast<QWidget*>(receiver); widget != nullptr)
                repaints_.emplace_back(widget, static_cast<QPaintEvent*>(event)->region());
            return true;
        default:
            return false;
        }
        held_.emplace_back(receiver, event->clone());
        return true;
    }

    void release() {
        for (auto& [receiver, event] : held_) {
            if (receiver != nullptr)
                QCoreApplication::postEvent(receiver, event);
            else
                delete event;
        }
        held_.clear();
        for (auto& [widget, region] : repaints_)
            if (widget != nullptr)
                widget->update(region);
        repaints_.clear();
    }

private:
    std::vector<std::pair<QPointer<QObject>, QEvent*>> held_;
    std::vector<std::pair<QPointer<QWidget>, QRegion>> repaints_;
};

} // namespace

SurfaceWidget::SurfaceWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    record_ = Window::create(this, {width(), height()});
}

SurfaceWidget::~SurfaceWidget() {
    record_->detach();
}

SurfaceWidget* SurfaceWidget::of(const Window* window) {
    if (window == nullptr || window->backend() == nullptr)
        return nullptr;
    return dynamic_cast<SurfaceWidget*>(window->backend());
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect r = event->rect();
    p.fillRect(r, Qt::white);
    p.drawImage(r.topLeft(), record_->surface(), r);
    record_->painted();
}

void SurfaceWidget::resizeEvent(QResizeEvent* event) {
    record_->resize_surface({width(), height()});
    QWidget::resizeEvent(event);
}

Rect SurfaceWidget::backend_window_rect() const {
    // A top-level widget with its frame; a child widget is its own rectangle on the screen.
    QRect r = frameGeometry();
    if (!isWindow())
        r.moveTopLeft(mapToGlobal(QPoint(0, 0)));
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

Point SurfaceWidget::backend_client_origin() const {
    const QPoint o = mapToGlobal(QPoint(0, 0));
    return {o.x(), o.y()};
}

void SurfaceWidget::backend_capture(bool on) {
    if (on && isVisible())
        grabMouse();
    else if (!on && QWidget::mouseGrabber() == this)
        releaseMouse();
}

void SurfaceWidget::backend_cursor(const Cursor* cursor) {
    if (cursor != nullptr)
        setCursor(cursor->shape);
    else
        unsetCursor();
}

Point SurfaceWidget::backend_pointer() const {
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

void SurfaceWidget::backend_warp(Point screen) {
    QCursor::setPos(screen.x, screen.y);
}

KeyModifiers SurfaceWidget::backend_modifiers() const {
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    return {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier),
            m.testFlag(Qt::AltModifier)};
}

void SurfaceWidget::backend_damaged(const Rect& rect) {
    // Many small drawing calls become one update when the event loop next runs.
    const QRect r(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    const bool first = pending_.isEmpty();
    pending_ |= r;
    if (first)
        QMetaObject::invokeMethod(
            this, [this] { flush_damage(); }, Qt::QueuedConnection);
}

void SurfaceWidget::flush_damage() {
    if (!pending_.isEmpty())
        update(pending_);
    pending_ = QRect();
}

void SurfaceWidget::backend_update() {
    update();
}

void SurfaceWidget::backend_repaint_now() {
    pending_ = QRect();
    repaint();
}

bool SurfaceWidget::backend_left_press_waiting() {
    HoldingFilter filter;
    QCoreApplication::instance()->installEventFilter(&filter);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::instance()->removeEventFilter(&filter);
    filter.release();
    return filter.left_press;
}

} // namespace platform::wnd
