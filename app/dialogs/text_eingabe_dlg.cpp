#include "app/dialogs/text_eingabe_dlg.h"

#include <QLineEdit>
#include <QValidator>

#include "app/res/resource_ids.h"
#include "app/res/shell_resources.h"
#include "platform/appkit/data_exchange.h"
#include "platform/appkit/dialog_template.h"
#include "platform/appkit/message_box.h"
#include "platform/base/cp1252.h"

namespace velmar {

namespace appkit = platform::appkit;
using namespace velmar::res;

namespace {

// Refuses a text with a character that has no byte in the code page of the drawings, so what
// the user sees is what the drawing stores (nothing turns into '?').
class Cp1252Validator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        for (const char32_t ch : input.toUcs4())
            if (platform::cp1252_encode(ch) < 0)
                return Invalid;
        return Acceptable;
    }
};

} // namespace

CTextEingabeDlg::CTextEingabeDlg(const QString& prompt, QWidget* parent)
    : CDialog(parent), m_prompt(prompt) {
    appkit::build_dialog(this, text_eingabe_template());
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(IDC_TEXT_EINGABE_EDIT)))
        edit->setValidator(new Cp1252Validator(edit));
}

bool CTextEingabeDlg::OnInitDialog() {
    m_text = m_preset;
    CDialog::OnInitDialog();
    // What the user types replaces the preset.
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(IDC_TEXT_EINGABE_EDIT)))
        edit->selectAll();
    return true;
}

void CTextEingabeDlg::DoDataExchange(appkit::DataExchange& dx) {
    appkit::DDX_Text(dx, IDC_TEXT_EINGABE_PROMPT, m_prompt);
    appkit::DDX_Text(dx, IDC_TEXT_EINGABE_EDIT, m_text);
    if (m_maxLength > 0)
        appkit::DDV_MaxChars(dx, m_text, m_maxLength);
}

void CTextEingabeDlg::OnOK() {
    if (!UpdateData(true))
        return;
    m_notEmpty = m_text.empty() ? 0 : 1;
    EndDialog(appkit::IDOK);
}

} // namespace velmar
