// Printing: one printer per run, set up with the page set-up dialog and printed through the
// print dialog (one page).
#pragma once

#include <functional>

class QPrinter;

namespace platform::appkit {

// The run's printer, A4 portrait at first.
QPrinter& printer();

// The dialogs answer true for OK. Hooks answer in their place (and may change the printer).
using PrinterDialogHook = std::function<bool(QPrinter&)>;
PrinterDialogHook set_page_setup_hook(PrinterDialogHook hook);
PrinterDialogHook set_print_dialog_hook(PrinterDialogHook hook);

bool page_setup_dialog();
bool print_dialog();

} // namespace platform::appkit
