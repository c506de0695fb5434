// The dialog 223 "Koordinaten lesen": reads a coordinate file into the drawing, one survey point
// a line, each with the point definition its code names (the first one when none has that name,
// the current one when the line has no code), and may fit the sheet around the points.
#pragma once

#include <QString>

#include <cstdint>

#include "platform/appkit/dialog.h"

class QLabel;
class QListWidget;

namespace velmar {

class CDrawingWorkspace;

class CKoordinatenLesenDlg : public platform::appkit::CDialog {
public:
    CKoordinatenLesenDlg(CDrawingWorkspace* workspace, QWidget* parent);

    void DoDataExchange(platform::appkit::DataExchange& dx) override;
    // "&Browse": the file chosen in the open dialog becomes the file name.
    void OnBrowse();
    // "&Start": reads the file; the dialog stays open for the lists, "&Start" disabled.
    void OnStart();

    CDrawingWorkspace* m_workspace;
    QListWidget* m_readObjects = nullptr;    // 1207: the codes found, each once
    QListWidget* m_missingObjects = nullptr; // 1206: the codes no definition has, each once
    QString m_fileName;                      // 1205
    QString m_minimum;                       // 1193
    QString m_maximum;                       // 1201
    int m_adaptSheet = 1;                    // 1208
    int m_codeLength = 2;                    // 1028, 1..20

private:
    // The extents and line counter in the statics.
    void ShowProgress(double x_min, double y_min, double x_max, double y_max, int line);

    QLabel* status_ = nullptr;
};

} // namespace velmar
