// The one-line text prompt without caption: the caller's prompt above an edit that may hold a
// preset text. The edit takes only characters the drawings' code page holds.
#pragma once

#include <QString>

#include <string>

#include "platform/appkit/dialog.h"

namespace velmar {

class CTextEingabeDlg : public platform::appkit::CDialog {
public:
    explicit CTextEingabeDlg(const QString& prompt, QWidget* parent = nullptr);

    // Shows the preset in the edit, selected, and limits the edit to the maximum length.
    bool OnInitDialog() override;
    void DoDataExchange(platform::appkit::DataExchange& dx) override;
    // Takes the entered text and sets the flag when it is not empty.
    void OnOK() override;

    std::string m_preset; // CP1252, set before the run
    QString m_prompt;     // static 1007
    int m_maxLength = 0;  // characters of the edit 1006; 0 for no limit
    int m_notEmpty = 0;   // 1 after OK with a text
    std::string m_text;   // CP1252: the entered text after OK
};

} // namespace velmar
