// The about box "Info über Quendal-CAD  Version 1.0": the program's picture, its name and
// version, and "&OK".
#pragma once

#include <QString>

#include "platform/appkit/dialog.h"

namespace velmar {

class CInfoDlg : public platform::appkit::CDialog {
public:
    explicit CInfoDlg(QWidget* parent = nullptr);

    QString m_text; // kept empty; the box exchanges no data
};

} // namespace velmar
