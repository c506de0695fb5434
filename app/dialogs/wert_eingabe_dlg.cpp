/*
 * Asks for one number. The exchange puts prompt and value into the controls on opening and brings
 * the value back on OK; the confirmed flag is set only when that succeeds, so the caller can tell
 * OK from cancel.
 */
#include "app/dialogs/wert_eingabe_dlg.h"

#include <QLineEdit>

#include "app/res/resource_ids.h"
#include "app/res/shell_resources.h"
#include "platform/appkit/data_exchange.h"
#include "platform/appkit/dialog_template.h"
#include "platform/appkit/message_box.h"

namespace velmar {

namespace appkit = platform::appkit;
using namespace velmar::res;

namespace {

constexpr int kPromptChars = 40;

} // namespace

CWertEingabeDlg::CWertEingabeDlg(const QString& prompt, QWidget* parent)
    : CDialog(parent), m_prompt(prompt.left(kPromptChars)) {
    appkit::build_dialog(this, wert_eingabe_template());
}

bool CWertEingabeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Done after the base call, because setting the edit's text later would drop the selection.
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(IDC_WERT_EINGABE_EDIT)))
        edit->selectAll();
    return true;
}

void CWertEingabeDlg::DoDataExchange(appkit::DataExchange& dx) {
    appkit::DDX_Text(dx, IDC_WERT_EINGABE_PROMPT, m_prompt);
    appkit::DDX_Text(dx, IDC_WERT_EINGABE_EDIT, m_value);
}

void CWertEingabeDlg::OnOK() {
    if (!UpdateData(true))
        return;
    m_confirmed = 1;
    EndDialog(appkit::IDOK);
}

} // namespace velmar
