// "Tip des Tages": one tip of the tip file per opening, continued where the last opening (also
// of an earlier run) stopped, and the choice whether it shows at start-up.
//
// Profile section "Tip": "StartUp" (0 shows the dialog at start-up), "FilePos" (the byte where
// the next tip is searched) and "TimeStamp" (the tip file's status-change time; a new one starts
// again at the first tip).
#pragma once

#include <QString>

#include <optional>

#include "app/dialogs/tip_file.h"
#include "platform/appkit/dialog.h"

class QPushButton;

namespace velmar {

class CTipDesTagesDlg : public platform::appkit::CDialog {
public:
    // Reads the profile, opens "Velmar.TIP" of the start directory and reads the first tip.
    explicit CTipDesTagesDlg(QWidget* parent = nullptr);
    // Stores where the next tip is searched, when the file was opened.
    ~CTipDesTagesDlg() override;

    bool OnInitDialog() override;
    void DoDataExchange(platform::appkit::DataExchange& dx) override;
    // Closes and stores the check box as "StartUp".
    void OnOK() override;
    // "&Nächster Tip": the following tip of the file.
    void OnNextTip();
    // The next tip into text; false (text empty) when there is no file or the file holds none.
    bool GetNextTipString(QString& text);

    int m_startup = 1; // check box 1001: show at start-up
    QString m_tipText; // static 1004

private:
    std::optional<TipFile> file_; // none when the tip file could not be opened
    QPushButton* next_ = nullptr;
};

} // namespace velmar
