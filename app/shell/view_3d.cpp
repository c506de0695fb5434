// The 3-D picture of the drawing in the view: the 3-D dialog, and the picture it accepted shown
// in the view's window (drawing 2), turned by the keys, until anything else the view does brings
// the drawing back.
#include "app/res/resource_ids.h"
#include "app/shell/velmar_view.h"
#include "app/shell/view_engine_call.h"
#include "app/workspace_dialogs/ansicht_3d_dlg.h"
#include "platform/appkit/message_box.h"
#include "platform/appkit/wait_cursor.h"

#include <QScrollBar>
#include <QToolBar>

namespace velmar {

namespace {

using platform::appkit::CommandEntry;
using V = CVelmarView;

// The picture's drawing slot in the view.
constexpr int kPictureDrawing = 2;

constexpr CommandEntry<CVelmarView> kView3DCommands[] = {
    {res::ID_ANSICHT_3D, &V::OnAnsicht3dDarstellung, &V::OnUpdateAnsicht3d},
    {res::ID_3D_ZEICHNUNG, &V::OnMainDrawing, &V::OnUpdateIn3dView},
    {res::ID_3D_HORIZONTAL_DREHEN, &V::On3dAnsichtHorizontalDrehen, &V::OnUpdateIn3dView},
    {res::ID_3D_VERTIKAL_DREHEN, &V::On3dAnsichtVertikalDrehen, &V::OnUpdateIn3dView},
};

// The workspace fields the picture borrows: sheet extents, zoom centre and scale.
std::array<double*, 7> borrowed_fields(CDrawingWorkspace& ws) {
    return {&ws.sheet_x_min,   &ws.sheet_y_min,   &ws.sheet_x_max, &ws.sheet_y_max,
            &ws.zoom_center_x, &ws.zoom_center_y, &ws.zoom_scale};
}

} // namespace

std::span<const CommandEntry<CVelmarView>> CVelmarView::View3DCommands() {
    return kView3DCommands;
}

void CVelmarView::OnUpdateAnsicht3d(platform::appkit::CmdUI& ui) {
    ui.Enable(started_ && interaction_state != 2);
}

void CVelmarView::OnUpdateIn3dView(platform::appkit::CmdUI& ui) {
    ui.Enable(view3d_shown_);
}

void CVelmarView::OnAnsicht3dDarstellung() {
    {
        // The dialog renders into its own drawing: the view waits meanwhile.
        EngineCall call(*this);
        C3DAnsichtDlg dialog(*workspace_, window());
        if (dialog.DoModal() != platform::appkit::IDOK)
            return;
    }
    const std::array<double*, 7> fields = borrowed_fields(*workspace_);
    for (std::size_t i = 0; i < fields.size(); ++i)
        view3d_kept_[i] = *fields[i];
    // The bars go before the picture comes: the view's new size is applied to the drawing.
    view3d_bars_shown_ = !hbar_->isHidden();
    PrepareScrollBars(false);
    view3d_shown_ = true;
    ShowView3DBar(true);
    RenderView3D();
}

void CVelmarView::RenderView3D() {
    view3d_gate_.Request([this] {
        if (!view3d_shown_)
            return;
        EngineCall call(*this);
        const platform::appkit::WaitCursor wait;
        CDrawingWorkspace& ws = *workspace_;
        // Placed as in the dialog: drawing 1's extents enlarged by 40 %, the view zoomed to
        // them. Drawing 1's own bounds stay; its fields come back when the picture ends.
        const PictureFrame frame =
            FrameOfExtents(view3d_kept_[0], view3d_kept_[1], view3d_kept_[2], view3d_kept_[3]);
        if (ws.SelectDrawing(kPictureDrawing) == 0)
            return;
        ws.SetDrawingBounds(frame.bounds[0], frame.bounds[1], frame.bounds[2], frame.bounds[3]);
        ws.ShowZoom();
        CMatrix3D matrix;
        matrix.SetViewAngles(ws.view3d_vertical, ws.view3d_horizontal, 0.0, 0.0);
        View3DRenderer(ws).Render(kPictureDrawing, matrix, frame, false);
    });
}

void CVelmarView::ShowView3DBar(bool shown) {
    if (auto* bar = window()->findChild<QToolBar*>(QString::number(res::IDR_ANSICHT_3D)))
        bar->setVisible(shown);
}

void CVelmarView::LeaveView3D() {
    if (!view3d_shown_)
        return;
    view3d_shown_ = false;
    ShowView3DBar(false);
    EngineCall call(*this);
    CDrawingWorkspace& ws = *workspace_;
    ws.SelectDrawing(1);
    const std::array<double*, 7> fields = borrowed_fields(ws);
    for (std::size_t i = 0; i < fields.size(); ++i)
        *fields[i] = view3d_kept_[i];
    PrepareScrollBars(view3d_bars_shown_);
    ws.AdaptView();
    record()->repaint_answered();
    ws.ShowZoom();
    int32_t status = 0;
    Kelvo_view_clear(&status);
    Kelvo_view_draw(&status);
    ws.ForgetFeedback();
    if (view3d_bars_shown_)
        UpdateScrollBars();
}

void CVelmarView::OnMainDrawing() {
    LeaveView3D();
}

void CVelmarView::On3dAnsichtHorizontalDrehen() {
    if (!view3d_shown_ || workspace_->GetDrawingId() != kPictureDrawing)
        return;
    workspace_->view3d_horizontal += rotation_step_3d;
    RenderView3D();
}

void CVelmarView::On3dAnsichtVertikalDrehen() {
    if (!view3d_shown_ || workspace_->GetDrawingId() != kPictureDrawing)
        return;
    workspace_->view3d_vertical += rotation_step_3d;
    RenderView3D();
}

} // namespace velmar
