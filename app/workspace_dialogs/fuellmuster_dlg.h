// Dialog 211 "Füllmuster": the program's fill patterns 0..23 as samples the engine draws in
// eight columns and three rows; a click on a sample chooses its pattern.
#pragma once

#include "app/workspace_dialogs/canvas_preview.h"
#include "platform/appkit/dialog.h"

#include <QPoint>
#include <QSize>

namespace velmar {

class CCanvasCtrl;
class CDrawingWorkspace;

class CFuellmusterDlg : public platform::appkit::CDialog {
public:
    // The shown pattern number and the colour position the samples are filled with.
    CFuellmusterDlg(CDrawingWorkspace& workspace, int pattern, int colour_position,
                    QWidget* parent = nullptr);
    ~CFuellmusterDlg() override;

    // Opens the preview, runs the dialog and gives drawing 4 back: the chosen pattern after OK,
    // the given one otherwise.
    int DoModal();
    int CurrentPattern() const { return current_; }

    // The pattern of the sample under a point of the canvas with cells of that size, -1 off the
    // samples (past the eight columns or the three rows, or outside the canvas).
    static int PatternAt(QPoint canvas_point, QSize cell);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Draws the 24 samples into the cleared drawing 4, the current pattern framed.
    void DrawSamples();
    void ShowCaption();

    CDrawingWorkspace& workspace_;
    int given_;
    int current_;
    int colour_position_;
    QSize cell_;
    bool drawn_ = false;
    CCanvasCtrl* canvas_ = nullptr;
    CanvasPreview preview_;
};

} // namespace velmar
