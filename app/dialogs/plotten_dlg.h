// The plot settings: which window of the drawing goes on the sheet, where and at which scale,
// whether the sheet is filled on its own, the frame and the drawing unit.
#pragma once

#include "platform/appkit/dialog.h"

class QButtonGroup;

namespace velmar {

class CPlottenDlg : public platform::appkit::CDialog {
public:
    explicit CPlottenDlg(QWidget* parent = nullptr);

    // Opening shows the members, then selects "mit akt. Linienobjekt" and ticks "Blatt
    // optimiert plotten" whatever they hold; the scale stays read-only while the box is ticked.
    bool OnInitDialog() override;
    void DoDataExchange(platform::appkit::DataExchange& dx) override;
    // The scale field is writable only while the box is not ticked.
    void OnBlattOptimiert();
    // Frame and unit from their controls, then the fields; closes only when every field holds
    // a number in its range.
    void OnOK() override;

    int m_frame = 0;      // 0 none, 1 current line object, 2 current multiline object
    int m_unit = 0;       // 0 m, 1 cm, 2 mm
    double m_scale = 0;   // n of 1 : n
    double m_height = 0;  // window height
    double m_length = 0;  // window length
    int m_fitToSheet = 1; // 1: the window is fitted to the sheet
    double m_windowX = 0; // lower-left corner of the window
    double m_originX = 0; // where it lands on the sheet, millimetres
    double m_windowY = 0;
    double m_originY = 0;

private:
    QButtonGroup* frames_ = nullptr;
};

} // namespace velmar
