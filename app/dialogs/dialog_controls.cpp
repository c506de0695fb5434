/*
 * Makes the OK and cancel buttons as a Qt button box, gives them their control ids and ties them
 * to the dialog that the caller passes.
 */
#include "app/dialogs/dialog_controls.h"

#include <QDialog>

#include "platform/appkit/message_box.h"

namespace velmar {

namespace appkit = platform::appkit;

OkCancelRow MakeOkCancelRow(QDialog* dialog, const QString& cancel_text) {
    auto* box = new QDialogButtonBox;
    QPushButton* ok = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = box->addButton(cancel_text, QDialogButtonBox::RejectRole);
    for (const auto& [button, id] :
         {std::pair{ok, int(appkit::IDOK)}, std::pair{cancel, int(appkit::IDCANCEL)}}) {
        appkit::set_control_id(button, id);
        button->setObjectName(QString::number(id));
    }
    // The dialog is also the context object, so the connection ends when the dialog is destroyed.
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, [dialog] { dialog->accept(); });
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, [dialog] { dialog->reject(); });
    return {box, ok};
}

} // namespace velmar
