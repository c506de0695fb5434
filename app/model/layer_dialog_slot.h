// The layer dialog that lets the user tick layers in the layer table: a slot the program's
// dialogs fill. Without one, the dialog answers as a cancelled one.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace velmar {

class CLayerTable;

// Shows the layer dialog over table with caption as its title, modal to parent, and answers
// true for OK; the dialog writes the ticked layers into the table's visibility then.
using LayerDialog =
    std::function<bool(CLayerTable& table, const QString& caption, QWidget* parent)>;

// Installs a dialog (an empty one removes it); answers the previous one.
LayerDialog SetLayerDialog(LayerDialog dialog);
// False, table untouched, when no dialog is installed or it was cancelled.
bool RunLayerDialog(CLayerTable& table, const QString& caption, QWidget* parent);
// True while a dialog is installed: the commands that need one are enabled.
bool HasLayerDialog();

} // namespace velmar
