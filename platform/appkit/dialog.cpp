/*
 * Runs dialogs whose members go to the controls at the first show and come back on OK. The accept
 * and reject overrides lead to OnOK and OnCancel, so EndDialog must call the QDialog versions by
 * name; the overrides would recurse without end.
 */
#include "platform/appkit/dialog.h"

#include <QApplication>

#include "platform/appkit/message_box.h"
#include "platform/appkit/modal_loop.h"

namespace platform::appkit {

CDialog::CDialog(QWidget* parent) : QDialog(parent) {}

int CDialog::DoModal() {
    const ModalSuspend suspend;
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

bool CDialog::UpdateData(bool save) {
    DataExchange dx(this, save);
    DoDataExchange(dx);
    return !dx.failed();
}

bool CDialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

void CDialog::DoDataExchange(DataExchange&) {}

void CDialog::OnOK() {
    if (UpdateData(true))
        EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int result) {
    if (result == IDOK)
        QDialog::accept();
    else
        QDialog::reject();
}

void CDialog::showEvent(QShowEvent* event) {
    // Filled once only, so hiding and showing again keeps what the user typed.
    if (!initialised_) {
        initialised_ = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

} // namespace platform::appkit
