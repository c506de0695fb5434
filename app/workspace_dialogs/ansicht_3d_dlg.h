// Dialog 199 "3D-Ansicht": the edited drawing as walls and outlines seen from two angles, turned
// by two sliders, set by the views of menu 148 or typed angles, shown as lines or as white faces
// in depth order, and saved as a drawing file.
//
// The picture is drawn into engine drawing 4 on the canvas; drawing 1 is never changed. The
// workspace's two 3-D angles keep the values last set here.
#pragma once

#include "app/model/view3d_render.h"
#include "app/workspace_dialogs/canvas_preview.h"
#include "platform/appkit/dialog.h"

class QCheckBox;
class QSlider;

namespace velmar {

class CCanvasCtrl;
class CDrawingWorkspace;

class C3DAnsichtDlg : public platform::appkit::CDialog {
public:
    explicit C3DAnsichtDlg(CDrawingWorkspace& workspace, QWidget* parent = nullptr);
    ~C3DAnsichtDlg() override;

    // Open, run, Close: IDOK or IDCANCEL. Drawing 1 is current afterwards, the workspace's
    // extents and zoom as before.
    int DoModal();
    // Sliders at 22, the preview opened on drawing 4 (its bounds the extents enlarged by 40 %),
    // both angles 315 and the picture rendered. False when the engine formed no view: the dialog
    // then shows no picture.
    bool Open();
    // Drawing 4 unloaded, drawing 1 current, extents and zoom given back. Later calls do nothing.
    void Close();

    // Store the angle (degrees) in the workspace and render.
    void SetHorizontalAngle(double angle);
    void SetVerticalAngle(double angle);
    // The sliders moved by the user: a position not handled before in this opening turns the
    // picture to 360 - 2p.
    void OnHScroll();
    void OnVScroll();
    void OnFlaechenhafteDarstellung(); // 1029
    void OnAls2dBildSpeichern();       // 1143
    void OnAnsichtOben();              // 32949
    void OnAnsichtUnten();             // 32950
    void OnAnsichtRechts();            // 32951
    void OnAnsichtLinks();             // 32952
    void OnAnsichtVorne();             // 32953
    void OnAnsichtHinten();            // 32954
    void OnAnsichtWinkelEingeben();    // 32948

    QSlider* VerticalSlider() const { return vertical_; }
    QSlider* HorizontalSlider() const { return horizontal_; }
    CCanvasCtrl* Canvas() const { return canvas_; }
    int face_mode = 0;
    int renders = 0; // renders done since construction

private:
    // A view of menu 148: both angles, one render, then the slider positions.
    void Preset(double horizontal, double vertical, int horizontal_pos, int vertical_pos);
    void SetSliders(int horizontal_pos, int vertical_pos);
    // Renders at the workspace's angles; a request during a render waits for its end.
    void Render();

    CDrawingWorkspace& workspace_;
    CCanvasCtrl* canvas_ = nullptr;
    QSlider* vertical_ = nullptr;
    QSlider* horizontal_ = nullptr;
    QCheckBox* faces_ = nullptr;
    CanvasPreview preview_;
    View3DRenderer renderer_;
    RenderGate gate_;
    PictureFrame frame_;
    // The slider positions last handled in this opening; -1 none.
    int last_horizontal_ = -1;
    int last_vertical_ = -1;
};

} // namespace velmar
