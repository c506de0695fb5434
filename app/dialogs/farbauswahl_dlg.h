// The small colour choice: one colour list without "Ohne"; OK answers the chosen position.
#pragma once

#include "platform/appkit/dialog.h"

namespace velmar {

class CFarbComboBox;

class CFarbauswahlDlg : public platform::appkit::CDialog {
public:
    explicit CFarbauswahlDlg(QWidget* parent = nullptr);

    // Fills the list from the palette file, nothing chosen.
    bool OnInitDialog() override;
    // Takes the chosen position (-1 when none is chosen) and closes.
    void OnOK() override;

    int m_color = 0; // the palette entry chosen, -1 for none

private:
    CFarbComboBox* list_ = nullptr;
};

} // namespace velmar
