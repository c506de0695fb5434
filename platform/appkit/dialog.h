// Dialogs with data exchange: OnInitDialog fills the controls from the members, OK takes them
// back and closes only when every field passed its checks.
#pragma once

#include <QDialog>

#include "platform/appkit/data_exchange.h"

namespace platform::appkit {

class CDialog : public QDialog {
public:
    explicit CDialog(QWidget* parent = nullptr);

    // Runs the dialog; IDOK or IDCANCEL (message_box.h).
    int DoModal();
    // Copies members to controls (save false) or back (save true); false when a field failed.
    bool UpdateData(bool save = true);
    // The control of a program control id, or null.
    QWidget* GetDlgItem(int id) { return find_control(this, id); }

    // Called once before the dialog first shows: exchanges the members into the controls.
    virtual bool OnInitDialog();
    virtual void DoDataExchange(DataExchange& dx);
    // OK: takes the values and closes when they pass. Cancel: closes.
    virtual void OnOK();
    virtual void OnCancel();

    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

protected:
    void showEvent(QShowEvent* event) override;
    // Ends the dialog with an answer.
    void EndDialog(int result);

private:
    bool initialised_ = false;
};

} // namespace platform::appkit
