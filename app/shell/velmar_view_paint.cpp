// Painting from the window surface, resizing and the drawing break.
#include "app/shell/velmar_view.h"
#include "app/shell/view_engine_call.h"
#include "platform/base/clock.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace velmar {

void CVelmarView::paintEvent(QPaintEvent* event) {
    // An expose only shows the surface. A repaint request is answered by a redraw after this
    // paint, outside any paint event, and its picture comes with the next paint.
    if (record()->repaint_requested() && !redraw_posted_) {
        redraw_posted_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                redraw_posted_ = false;
                RunWhenIdle([this] {
                    if (record()->repaint_requested())
                        DrawRequested();
                });
            },
            Qt::QueuedConnection);
    }
    QPainter p(this);
    const QRect r = event->rect();
    p.fillRect(r, Qt::white);
    // During an engine call the picture stays as it was when the call began.
    p.drawImage(r.topLeft(), InEngineCall() ? shown_ : record()->surface(), r);
}

void CVelmarView::backend_damaged(const platform::wnd::Rect& rect) {
    // Paints during the call show the picture as it was when the call began.
    if (!InEngineCall())
        SurfaceWidget::backend_damaged(rect);
}

void CVelmarView::DrawRequested() {
    record()->repaint_answered();
    if (first_paint == 0) {
        first_paint = 1;
        return;
    }
    if (!started_)
        return;
    // The 3-D picture ends with a repaint: the drawing comes back in its place.
    if (view3d_shown_) {
        LeaveView3D();
        return;
    }
    EngineCall call(*this);
    workspace_->SelectDrawing(1);
    int32_t status = 0;
    Kelvo_view_clear(&status);
    Kelvo_view_draw(&status);
    workspace_->ForgetFeedback();
}

void CVelmarView::resizeEvent(QResizeEvent* event) {
    // The surface keeps its size while the engine draws on it; the last size is applied once
    // the call has returned.
    if (InEngineCall() || !deferred_.empty()) {
        if (!resize_deferred_) {
            resize_deferred_ = true;
            deferred_.push_back([this] { ApplyResize(); });
            if (!InEngineCall())
                ScheduleDeferred();
        }
        return;
    }
    SurfaceWidget::resizeEvent(event);
    OnSize();
}

void CVelmarView::ApplyResize() {
    resize_deferred_ = false;
    QResizeEvent event(size(),
                       QSize(record()->client_rect().right, record()->client_rect().bottom));
    SurfaceWidget::resizeEvent(&event);
    OnSize();
}

void CVelmarView::OnSize() {
    if (!started_)
        return;
    LeaveView3D();
    EngineCall call(*this);
    record()->repaint_answered();
    workspace_->SelectDrawing(1);
    workspace_->AdaptView();
    // A drag or a rotation goes on over the picture of the new size.
    if (interaction_state == 5 || interaction_state == 14)
        CreateBackgroundBuffer();
}

bool CVelmarView::BreakTest() {
    if (record()->repaint_requested())
        return true;
    // A look runs an event pass: not more often than the interval allows.
    const std::int64_t now = platform::monotonic_ms();
    if (break_interval_ms_ > 0 && now - last_look_ms_ < break_interval_ms_)
        return false;
    last_look_ms_ = now;
    return record()->input_pending();
}

bool CVelmarView::ImportCancelTest() {
    const std::int64_t now = platform::monotonic_ms();
    if (break_interval_ms_ > 0 && now - last_look_ms_ < break_interval_ms_)
        return false;
    last_look_ms_ = now;
    return record()->left_press_pending();
}

} // namespace velmar
