// The pieces every laid-out dialog is made of: controls named by their id, and the "OK" and
// cancel buttons.
#pragma once

#include <QString>

#include <utility>

#include "platform/appkit/data_exchange.h"

class QDialogButtonBox;
class QPushButton;

namespace platform::appkit {
class CDialog;
}

namespace velmar {

// A control of a dialog with its id as control id and as object name.
template <class W, class... A>
W* MakeControl(int id, A&&... args) {
    auto* w = new W(std::forward<A>(args)...);
    platform::appkit::set_control_id(w, id);
    w->setObjectName(QString::number(id));
    return w;
}

struct OkCancelButtons {
    QDialogButtonBox* box;
    QPushButton* ok;
};

// "OK" (id 1) and the cancel button (id 2, with its text) for dialog, which they accept and
// reject. The caller makes OK the default once the box is in the dialog's layout.
OkCancelButtons MakeOkCancelButtons(platform::appkit::CDialog* dialog, const QString& cancel);

} // namespace velmar
