/*
 * Asks for a pair of numbers in a dialog built from a template. The caller's texts and both values
 * pass through one exchange, which fills the controls on opening and reads them back on OK. Only a
 * completed OK sets the accepted flag.
 */
#include "app/dialogs/punkteingabe_dlg.h"

#include "app/res/resource_ids.h"
#include "app/res/shell_resources.h"
#include "platform/appkit/data_exchange.h"
#include "platform/appkit/dialog_template.h"
#include "platform/appkit/message_box.h"

namespace velmar {

namespace appkit = platform::appkit;
using namespace velmar::res;

CPunkteingabeDlg::CPunkteingabeDlg(QWidget* parent) : CDialog(parent) {
    appkit::build_dialog(this, punkteingabe_template());
}

CPunkteingabeDlg::CPunkteingabeDlg(const QString& group_text, const QString& first_label,
                                   const QString& second_label, QWidget* parent)
    : CDialog(parent), m_groupText(group_text), m_firstLabel(first_label),
      m_secondLabel(second_label) {
    appkit::build_dialog(this, punkteingabe_template());
}

// Resets before the fields are filled, so a second run shows zeros, not the last entry.
int CPunkteingabeDlg::DoModal() {
    OnCreate();
    UpdateData(false);
    return CDialog::DoModal();
}

void CPunkteingabeDlg::OnCreate() {
    m_accepted = 0;
    m_firstValue = 0;
    m_secondValue = 0;
}

void CPunkteingabeDlg::DoDataExchange(appkit::DataExchange& dx) {
    // Skipped while empty, so the template's caption is not overwritten; the labels have no such
    // test.
    if (!m_groupText.isEmpty())
        appkit::DDX_Text(dx, IDC_PUNKT_GROUP, m_groupText);
    appkit::DDX_Text(dx, IDC_PUNKT_FIRST_LABEL, m_firstLabel);
    appkit::DDX_Text(dx, IDC_PUNKT_SECOND_LABEL, m_secondLabel);
    appkit::DDX_Text(dx, IDC_PUNKT_FIRST_VALUE, m_firstValue);
    appkit::DDX_Text(dx, IDC_PUNKT_SECOND_VALUE, m_secondValue);
}

void CPunkteingabeDlg::OnOK() {
    if (!UpdateData(true))
        return;
    m_accepted = 1;
    EndDialog(appkit::IDOK);
}

} // namespace velmar
