// Typed point entry while an interaction runs: two numbers in a dialog without caption, an
// absolute point, an offset from the last point or an angle and a length. The caller chooses the
// texts of the group box and the two labels.
#pragma once

#include <QString>

#include "platform/appkit/dialog.h"

namespace velmar {

class CPunkteingabeDlg : public platform::appkit::CDialog {
public:
    // The group box keeps its template text "Punkteingabe (Absolut)"; both labels are emptied.
    explicit CPunkteingabeDlg(QWidget* parent = nullptr);
    CPunkteingabeDlg(const QString& group_text, const QString& first_label,
                     const QString& second_label, QWidget* parent = nullptr);

    // Runs the dialog from fresh values, as every opening of the dialog window does.
    int DoModal();
    // The window is made: not accepted, both values 0.
    void OnCreate();
    void DoDataExchange(platform::appkit::DataExchange& dx) override;
    // Accepted only when both fields hold numbers; a field that does not keeps the dialog open.
    void OnOK() override;

    QString m_groupText;      // group box 1031; the template's text while empty
    QString m_firstLabel;     // static 1116
    QString m_secondLabel;    // static 1009
    int m_accepted = 0;       // 1 after a successful OK
    double m_firstValue = 0;  // edit 1030
    double m_secondValue = 0; // edit 1008
};

} // namespace velmar
