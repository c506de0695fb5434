// The one-line number prompt without caption: the caller's prompt above an edit with the value.
#pragma once

#include <QString>

#include "platform/appkit/dialog.h"

namespace velmar {

class CWertEingabeDlg : public platform::appkit::CDialog {
public:
    // The prompt keeps at most its first 40 characters.
    explicit CWertEingabeDlg(const QString& prompt, QWidget* parent = nullptr);

    // Shows the value selected, so that what the user types replaces it.
    bool OnInitDialog() override;
    void DoDataExchange(platform::appkit::DataExchange& dx) override;
    // Takes the value; a text that is no number keeps the dialog open with the kit's message.
    void OnOK() override;

    int m_confirmed = 0;  // 1 after a successful OK
    double m_value = 0.0; // edit 1032; the caller may preset it
    QString m_prompt;     // static 1033
};

} // namespace velmar
