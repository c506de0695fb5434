// The pieces the pages of the settings sheet share: edits with their ids, fixed lists, and the
// exchange of a list position that keeps a value the list has no entry for.
#pragma once

#include "app/dialogs/dialog_controls.h"
#include "platform/appkit/data_exchange.h"

#include <QString>

#include <span>

class QComboBox;
class QFormLayout;
class QLineEdit;
class QWidget;

namespace velmar {

// An edit with its id; a read-only one is a display field.
QLineEdit* PageEdit(int id, bool read_only = false);
// A drop-down list with its id and the entries (UTF-8) in position order.
QComboBox* PageList(int id, std::span<const char* const> entries);
// A form layout in a group box titled title (none when title is null), added to the page's
// vertical layout.
QFormLayout* PageGroup(QWidget* page, const char* title);

// The list position value - offset of list id. Loading selects it (no item when the list has
// none); saving takes the chosen position + offset, and keeps value while no item is chosen, so
// a stored number the list cannot show survives the page unless the user picks an entry.
void DDX_ListPosition(platform::appkit::DataExchange& dx, int id, int& value, int offset = 0);
// A display field: shows value when loading, reads nothing back.
void DDX_Display(platform::appkit::DataExchange& dx, int id, double value);

} // namespace velmar
