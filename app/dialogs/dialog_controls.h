// The pieces every dialog built on Qt layouts makes: controls with their ids, the "OK" and
// "Abbrechen" row.
#pragma once

#include <QDialogButtonBox>
#include <QPushButton>
#include <QString>

#include <utility>

#include "platform/appkit/data_exchange.h"

class QDialog;

namespace velmar {

// A control of a dialog with its id as control id and as object name.
template <class W, class... A>
W* MakeControl(int id, A&&... args) {
    auto* w = new W(std::forward<A>(args)...);
    platform::appkit::set_control_id(w, id);
    w->setObjectName(QString::number(id));
    return w;
}

// The row of the buttons with the control ids 1 and 2.
struct OkCancelRow {
    QDialogButtonBox* box;
    QPushButton* ok;
};

// The row, connected to the dialog's accept() and reject(); cancel is the second button's text.
// The caller puts it into the dialog's layout, then makes ok the default button (made default
// outside the dialog, it would not stay).
OkCancelRow MakeOkCancelRow(QDialog* dialog, const QString& cancel = QStringLiteral("Abbrechen"));

} // namespace velmar
