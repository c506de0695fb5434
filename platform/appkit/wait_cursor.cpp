/*
 * Pushes and pops Qt's stack of override cursors, so a begin needs a matching end, and does
 * nothing without a QApplication.
 */
#include "platform/appkit/wait_cursor.h"

#include <QApplication>

namespace platform::appkit {

namespace {

bool have_gui() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

void BeginWaitCursor() {
    if (have_gui())
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void EndWaitCursor() {
    if (have_gui())
        QApplication::restoreOverrideCursor();
}

} // namespace platform::appkit
