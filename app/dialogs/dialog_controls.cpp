#include "app/dialogs/dialog_controls.h"

#include <QDialogButtonBox>
#include <QPushButton>

#include "platform/appkit/dialog.h"

namespace velmar {

OkCancelButtons MakeOkCancelButtons(platform::appkit::CDialog* dialog, const QString& cancel) {
    auto* box = new QDialogButtonBox;
    QPushButton* ok = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* no = box->addButton(cancel, QDialogButtonBox::RejectRole);
    for (auto [button, id] : {std::pair{ok, 1}, std::pair{no, 2}}) {
        platform::appkit::set_control_id(button, id);
        button->setObjectName(QString::number(id));
    }
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, [dialog] { dialog->accept(); });
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, [dialog] { dialog->reject(); });
    return {box, ok};
}

} // namespace velmar
