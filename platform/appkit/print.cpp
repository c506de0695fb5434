/*
 * Keeps one printer for the whole run and shows the page set-up and print dialogs on it, so what
 * one dialog changes is there for the next. Both dialog functions suspend the running modal loop,
 * then ask their hook, and answer false, as for a cancelled dialog, when there is neither hook nor
 * QApplication.
 */
#include "platform/appkit/print.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/appkit/modal_loop.h"

namespace platform::appkit {

namespace {

PrinterDialogHook& setup_hook() {
    static PrinterDialogHook hook;
    return hook;
}

PrinterDialogHook& print_hook() {
    static PrinterDialogHook hook;
    return hook;
}

bool have_gui() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

// The inner function runs once, at the first call; later calls return the printer with the
// settings it has by then.
QPrinter& printer() {
    // The run's printer starts on A4 portrait, whatever the locale's default paper.
    static QPrinter& p = []() -> QPrinter& {
        static QPrinter q(QPrinter::HighResolution);
        q.setPageSize(QPageSize(QPageSize::A4));
        q.setPageOrientation(QPageLayout::Portrait);
        return q;
    }();
    return p;
}

PrinterDialogHook set_page_setup_hook(PrinterDialogHook hook) {
    PrinterDialogHook previous = std::move(setup_hook());
    setup_hook() = std::move(hook);
    return previous;
}

PrinterDialogHook set_print_dialog_hook(PrinterDialogHook hook) {
    PrinterDialogHook previous = std::move(print_hook());
    print_hook() = std::move(hook);
    return previous;
}

bool page_setup_dialog() {
    const ModalSuspend suspend;
    if (setup_hook())
        return setup_hook()(printer());
    if (!have_gui())
        return false;
    QPageSetupDialog dialog(&printer(), QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

bool print_dialog() {
    const ModalSuspend suspend;
    // Set on every call and before the hook, so a page range left from an earlier print never
    // carries over.
    printer().setFromTo(1, 1);
    if (print_hook())
        return print_hook()(printer());
    if (!have_gui())
        return false;
    QPrintDialog dialog(&printer(), QApplication::activeWindow());
    dialog.setMinMax(1, 1);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace platform::appkit
