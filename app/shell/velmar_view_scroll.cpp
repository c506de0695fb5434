// The scroll bars, the zoom commands and the snap distance.
#include "app/shell/velmar_view.h"
#include "app/shell/view_engine_call.h"
#include "app/shell/view_points.h"
#include "platform/base/numeric.h"

#include <QLayout>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace velmar {

namespace {

// The scroll code of a slider action.
int scroll_code(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return kScrollLineUp;
    case QAbstractSlider::SliderSingleStepAdd:
        return kScrollLineDown;
    case QAbstractSlider::SliderPageStepSub:
        return kScrollPageUp;
    case QAbstractSlider::SliderPageStepAdd:
        return kScrollPageDown;
    case QAbstractSlider::SliderToMinimum:
        return kScrollTop;
    case QAbstractSlider::SliderToMaximum:
        return kScrollBottom;
    case QAbstractSlider::SliderMove:
        return kScrollThumbTrack;
    default:
        return kScrollEnd;
    }
}

// The new position of a scroll code from the stored one.
int scroll_position(int code, int thumb, int pos, int page, int range) {
    switch (code) {
    case kScrollLineUp:
    case kScrollTop:
        return std::max(pos - 1, 0);
    case kScrollLineDown:
    case kScrollBottom:
        return std::min(pos + 1, range);
    case kScrollPageUp:
        return std::max(pos - page, 0);
    case kScrollPageDown:
        return std::min(pos + page, range);
    case kScrollThumbTrack:
        return thumb;
    default:
        return pos;
    }
}

void set_bar(QScrollBar* bar, int range, int page, int pos) {
    const QSignalBlocker block(bar);
    bar->setRange(0, range);
    bar->setPageStep(page);
    bar->setValue(pos);
}

} // namespace

void CVelmarView::UpdateScrollBars() {
    const platform::wnd::Rect client = record()->client_rect();
    const kelvo_point p0 = to_world(0, client.bottom);
    const kelvo_point p1 = to_world(client.right, 0);
    const double w = p1.x - p0.x;
    const double h = p1.y - p0.y;
    if (workspace_->zoom_scale < 1.0) {
        HideScrollBars();
        return;
    }
    // A window without a visible area (or an engine without a view) gives no unit.
    if (!(w > 0.0) || !(h > 0.0))
        return;
    const CDrawingWorkspace& ws = *workspace_;
    h_unit = 0.1 * w;
    h_range = platform::trunc_sat<int>((ws.sheet_x_max - ws.sheet_x_min) / h_unit);
    h_pos = platform::trunc_sat<int>((p0.x - ws.sheet_x_min) / h_unit + 1);
    h_page = h_range / 10;
    v_unit = 0.1 * h;
    v_range = platform::trunc_sat<int>((ws.sheet_y_max - ws.sheet_y_min) / v_unit);
    v_pos = platform::trunc_sat<int>((p0.y - ws.sheet_y_min) / v_unit + 1);
    v_page = v_range / 10;
    set_bar(hbar_, h_range, h_page, h_pos);
    set_bar(vbar_, v_range, v_page, v_pos);
    // The zoom has drawn already: the repaint that showing the bars asks for is skipped.
    first_paint = 0;
    ShowScrollBars();
}

void CVelmarView::HideScrollBars() {
    hbar_->hide();
    vbar_->hide();
}

void CVelmarView::ShowScrollBars() {
    hbar_->show();
    vbar_->show();
}

// The bars take room from the view, and the engine grows its world window to a new size from
// the window's top-left corner: a zoom made before the bars come or go would be off the view's
// middle afterwards. So the bars a zoom will leave are set first and the pane laid out at once
// (the view adapts to its size), and then the zoom is made for the final size.
void CVelmarView::PrepareScrollBars(bool shown) {
    if (hbar_->isHidden() != shown)
        return;
    if (shown)
        ShowScrollBars();
    else
        HideScrollBars();
    pane_->layout()->activate();
}

void CVelmarView::OnScrollAction(Qt::Orientation orientation, int action) {
    const bool horizontal = orientation == Qt::Horizontal;
    QScrollBar* bar = horizontal ? hbar_ : vbar_;
    const int code = scroll_code(action);
    const int thumb = bar->sliderPosition();
    RunWhenIdle([this, horizontal, code, thumb] { Scroll(horizontal, code, thumb); });
    // The bar lands where the handler put it (or stays while the handler waits).
    bar->setSliderPosition(horizontal ? h_pos : v_pos);
}

void CVelmarView::OnHScroll(int code, int thumb) {
    RunWhenIdle([this, code, thumb] { Scroll(true, code, thumb); });
}

void CVelmarView::OnVScroll(int code, int thumb) {
    RunWhenIdle([this, code, thumb] { Scroll(false, code, thumb); });
}

void CVelmarView::Scroll(bool horizontal, int code, int thumb) {
    int& pos = horizontal ? h_pos : v_pos;
    const int page = horizontal ? h_page : v_page;
    const int range = horizontal ? h_range : v_range;
    const double unit = horizontal ? h_unit : v_unit;
    const int old = pos;
    pos = scroll_position(code, thumb, pos, page, range);
    {
        QScrollBar* bar = horizontal ? hbar_ : vbar_;
        const QSignalBlocker block(bar);
        bar->setValue(pos);
    }
    const double distance = static_cast<double>(pos - old) * unit;
    {
        EngineCall call(*this);
        // Window rows grow downwards, world y upwards.
        if (horizontal)
            workspace_->ScrollHorizontal(distance);
        else
            workspace_->ScrollVertical(-distance);
    }
    SaveBackground();
}

void CVelmarView::UpdateSnapDistance() {
    const kelvo_point a = to_world(0, 0);
    const kelvo_point b = to_world(8, 8);
    workspace_->SetDrawingSnap(std::fabs(b.x - a.x));
}

// ---- Zoom commands ----

void CVelmarView::OnZoomenVergroessern() {
    PrepareScrollBars(workspace_->zoom_scale * 1.5 >= 1.0);
    {
        EngineCall call(*this);
        workspace_->ZoomIn();
    }
    UpdateScrollBars();
    SaveBackground();
}

void CVelmarView::OnZoomenVerkleinern() {
    PrepareScrollBars(workspace_->zoom_scale / 1.5 >= 1.0);
    {
        EngineCall call(*this);
        workspace_->ZoomOut();
    }
    UpdateScrollBars();
    SaveBackground();
}

void CVelmarView::OnZoomenOriginal() {
    PrepareScrollBars(false);
    {
        EngineCall call(*this);
        workspace_->ZoomAll(1);
    }
    SaveBackground();
}

void CVelmarView::OnBildNeuZeichnen() {
    EngineCall call(*this);
    workspace_->UpdateView();
}

void CVelmarView::OnAllesLoeschen() {
    {
        EngineCall call(*this);
        int32_t status = 0;
        Kelvo_drawing_clear(&status);
    }
    OnZoomenOriginal();
}

} // namespace velmar
