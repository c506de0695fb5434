/*
 * Shows one colour list over an OK/Abbrechen row, fills it when the dialog is initialised and
 * hands its position to m_color on OK.
 */
#include "app/dialogs/farbauswahl_dlg.h"

#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs/dialog_controls.h"
#include "app/dialogs/farb_combo_box.h"
#include "app/res/resource_ids.h"
#include "platform/appkit/data_exchange.h"
#include "platform/appkit/message_box.h"

namespace velmar {

namespace appkit = platform::appkit;

CFarbauswahlDlg::CFarbauswahlDlg(QWidget* parent) : CDialog(parent) {
    setWindowTitle(QStringLiteral("Farbauswahl"));
    list_ = MakeControl<CFarbComboBox>(res::IDC_FARBAUSWAHL_LIST);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Farbe :"), list_);
    const OkCancelRow buttons = MakeOkCancelRow(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons.box);
    buttons.ok->setDefault(true);
}

bool CFarbauswahlDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    list_->FillColors(false);
    return true;
}

void CFarbauswahlDlg::OnOK() {
    // Filled without "Ohne", the list has position and palette entry as the same number: the third
    // swatch gives 2.
    m_color = list_->currentIndex();
    EndDialog(appkit::IDOK);
}

} // namespace velmar
