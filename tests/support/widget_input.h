// Mouse events sent straight to a widget and handled before the call returns (QTest's events may
// wait in the window system's queue).
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QPointF>
#include <QWidget>

namespace velmar_test {

// A press, release or move at the widget-local point, as the toolkit sends it: a press holds its
// button, a release or a move none.
inline void send_mouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, QPoint at) {
    const QPointF local(at);
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::MouseButtons();
    QMouseEvent event(type, local, widget->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace velmar_test
