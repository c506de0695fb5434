// The widget side of a window record, and the look at waiting events for the drawing break.
#include "platform/window/surface_widget.h"

#include "platform/base/cp1252.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace platform::wnd {

namespace {

// During one pass of the event loop, holds input, timer and deferred-delete events back, so that
// no handler runs and no object goes away under the code that asked (a widget being shown walks
// its children), and notes whether a left press was among them; release() posts them again in
// their order. Paints go through: what changed meanwhile (a progress bar) is shown.
class HoldingFilter : public QObject {
public:
    // Set by eventFilter() and not reset by release(), so it can be read after the pass.
    bool left_press = false;

    // Installed on the application, this sees events for other objects too. Returning true stops
    // an event here, false lets it reach its receiver.
    bool eventFilter(QObject* receiver, QEvent* event) override {
        switch (event->type()) {
        // The second press of a quick pair comes as a double click, so both types count as a
        // press.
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
        case QEvent::Timer:
        case QEvent::DeferredDelete:
            break;
        default:
            return false;
        }
        // Qt keeps ownership of the event it passes in, so a clone is what can be posted later.
        held_.emplace_back(receiver, event->clone());
        return true;
    }

    void release() {
        // postEvent() takes ownership of the clone. A receiver destroyed in the meantime reads as
        // null, and its clone is deleted here instead.
        for (auto& [receiver, event] : held_) {
            if (receiver != nullptr)
                QCoreApplication::postEvent(receiver, event);
            else
                delete event;
        }
        held_.clear();
    }

private:
    std::vector<std::pair<QPointer<QObject>, QEvent*>> held_;
};

// Floor, not a plain cast, keeps points just outside the edge outside: -0.5 becomes -1, where a
// cast would give 0 and count as inside.
Point client_point(const QPointF& p) {
    return {static_cast<std::int32_t>(std::floor(p.x())),
            static_cast<std::int32_t>(std::floor(p.y()))};
}

std::uint32_t time_of(const QInputEvent* event) {
    return static_cast<std::uint32_t>(event->timestamp());
}

} // namespace

int virtual_key_of(int qt_key) {
    if ((qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) ||
        (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z))
        return qt_key; // the same numbers
    // F1 gives 112, F5 gives 116 and F12 gives 123.
    if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F12)
        return 112 + (qt_key - Qt::Key_F1);
    switch (qt_key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Delete:
        return 46;
    default:
        return 0;
    }
}

SurfaceWidget::SurfaceWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends moves only while a button is held, and the record would miss
    // plain motion.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    record_ = Window::create(this, {width(), height()});
}

// The record outlives the widget. Detaching clears its backend pointer, so later calls on the
// record do not reach a destroyed widget.
SurfaceWidget::~SurfaceWidget() {
    record_->detach();
}

SurfaceWidget* SurfaceWidget::of(const Window* window) {
    if (window == nullptr || window->backend() == nullptr)
        return nullptr;
    // A record may have another kind of backend, such as a headless one; the cast then gives null.
    return dynamic_cast<SurfaceWidget*>(window->backend());
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect r = event->rect();
    // Qt does not erase an opaque widget first, so the white fill covers whatever the image leaves
    // bare. The image is then copied unscaled, exposed part only.
    p.fillRect(r, Qt::white);
    p.drawImage(r.topLeft(), record_->surface(), r);
    record_->painted();
}

void SurfaceWidget::resizeEvent(QResizeEvent* event) {
    record_->resize_surface({width(), height()});
    QWidget::resizeEvent(event);
}

// Qt's default double click handler calls this too, so the second click of a pair arrives as
// another press. Buttons other than these three are not delivered.
void SurfaceWidget::mousePressEvent(QMouseEvent* event) {
    InputKind kind = InputKind::LeftDown;
    switch (event->button()) {
    case Qt::LeftButton:
        break;
    case Qt::MiddleButton:
        kind = InputKind::MiddleDown;
        break;
    case Qt::RightButton:
        kind = InputKind::RightDown;
        break;
    default:
        return;
    }
    record_->deliver({kind, client_point(event->position()), time_of(event), 0, false});
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* event) {
    InputKind kind = InputKind::LeftUp;
    switch (event->button()) {
    case Qt::LeftButton:
        break;
    case Qt::MiddleButton:
        kind = InputKind::MiddleUp;
        break;
    case Qt::RightButton:
        kind = InputKind::RightUp;
        break;
    default:
        return;
    }
    record_->deliver({kind, client_point(event->position()), time_of(event), 0, false});
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* event) {
    record_->deliver(
        {InputKind::Motion, client_point(event->position()), time_of(event), 0, false});
}

void SurfaceWidget::keyPressEvent(QKeyEvent* event) {
    const std::uint32_t time = time_of(event);
    const bool repeat = event->isAutoRepeat();
    // One press can give two events: the A key without shift sends KeyDown 65, then Char 97. Enter
    // sends only KeyDown 13, since its text lies below 32.
    if (const int key = virtual_key_of(event->key()); key != 0)
        record_->deliver({InputKind::KeyDown, {}, time, key, repeat});
    // The typed text, one character event per character the code page holds from 32 on (not the
    // delete control some systems give the delete key).
    for (const char32_t c : event->text().toUcs4()) {
        const int byte = cp1252_encode(c);
        if (byte >= 32 && byte != 127)
            record_->deliver({InputKind::Char, {}, time, byte, repeat});
    }
}

void SurfaceWidget::keyReleaseEvent(QKeyEvent* event) {
    if (const int key = virtual_key_of(event->key()); key != 0)
        record_->deliver({InputKind::KeyUp, {}, time_of(event), key, event->isAutoRepeat()});
}

void SurfaceWidget::enterEvent(QEnterEvent* event) {
    record_->deliver({InputKind::Enter, client_point(event->position()), time_of(event), 0, false});
}

// Qt gives no position or time with a leave event; the record fills in its last known point.
void SurfaceWidget::leaveEvent(QEvent* /*event*/) {
    record_->deliver({InputKind::Leave, {}, 0, 0, false});
}

Rect SurfaceWidget::backend_window_rect() const {
    // A top-level widget with its frame; a child widget is its own rectangle on the screen.
    QRect r = frameGeometry();
    // A child's frameGeometry() is relative to its parent, so its corner has to be moved to screen
    // coordinates.
    if (!isWindow())
        r.moveTopLeft(mapToGlobal(QPoint(0, 0)));
    // The right and bottom edges are exclusive: left 100 and width 50 give 150, while
    // QRect::right() would answer 149.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

Point SurfaceWidget::backend_client_origin() const {
    const QPoint o = mapToGlobal(QPoint(0, 0));
    return {o.x(), o.y()};
}

// The grab is given up only if this widget holds it, so another widget's grab is left alone. A
// hidden widget does not grab.
void SurfaceWidget::backend_capture(bool on) {
    if (on && isVisible())
        grabMouse();
    else if (!on && QWidget::mouseGrabber() == this)
        releaseMouse();
}

void SurfaceWidget::backend_cursor(const Cursor* cursor) {
    // Without a cursor of its own, the widget shows its parent's.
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
    // This asks for the keys held at this moment, not those recorded with the last event handled.
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    return {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier),
            m.testFlag(Qt::AltModifier)};
}

void SurfaceWidget::backend_damaged(const Rect& rect) {
    // Many small drawing calls become one update when the event loop next runs.
    const QRect r(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    // Only the first rectangle since the last flush queues a call; later ones just widen pending_
    // to the bounding box. Corners 0,0 to 10,10 and 90,90 to 100,100 thus update the full 100 x
    // 100 area. The queued call is dropped if the widget is destroyed first.
    const bool first = pending_.isEmpty();
    pending_ |= r;
    if (first)
        QMetaObject::invokeMethod(
            this, [this] { flush_damage(); }, Qt::QueuedConnection);
}

void SurfaceWidget::flush_damage() {
    // pending_ can be empty here when backend_repaint_now() cleared it after the call was queued.
    if (!pending_.isEmpty())
        update(pending_);
    pending_ = QRect();
}

void SurfaceWidget::backend_update() {
    update();
}

void SurfaceWidget::backend_repaint_now() {
    // The full repaint covers the waiting damage, so a flush still in the queue finds nothing to
    // do.
    pending_ = QRect();
    repaint();
}

// The order matters: the held events are posted again only after the pass has ended, since posting
// them during it would bring them straight back to the filter. They are handled when the event
// loop next runs. Paints do run inside this call, so the record's state may change under the
// caller.
bool SurfaceWidget::backend_left_press_waiting() {
    HoldingFilter filter;
    QCoreApplication::instance()->installEventFilter(&filter);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::instance()->removeEventFilter(&filter);
    filter.release();
    return filter.left_press;
}

} // namespace platform::wnd
