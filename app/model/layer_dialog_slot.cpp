/*
 * Holds one replaceable callback in a function-local static, through which callers reach the
 * dialog without depending on its code.
 */
#include "app/model/layer_dialog_slot.h"

namespace velmar {

namespace {

// Built on first use, so installing works even during static initialisation.
LayerDialog& dialog_store() {
    static LayerDialog dialog;
    return dialog;
}

} // namespace

LayerDialog SetLayerDialog(LayerDialog dialog) {
    LayerDialog previous = std::move(dialog_store());
    dialog_store() = std::move(dialog);
    return previous;
}

bool RunLayerDialog(CLayerTable& table, const QString& caption, QWidget* parent) {
    return dialog_store() ? dialog_store()(table, caption, parent) : false;
}

bool HasLayerDialog() {
    return static_cast<bool>(dialog_store());
}

} // namespace velmar
