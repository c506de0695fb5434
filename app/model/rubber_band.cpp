#include "app/model/rubber_band.h"

#include "app/model/feedback_overlay.h"
#include "platform/appkit/sound.h"

#include <algorithm>

namespace velmar {

namespace {

Figure band_figure(const kelvo_device_point& a, const kelvo_device_point& b) {
    return Figure{FigureShape::xor_rectangle, a.x, a.y, b.x, b.y};
}

} // namespace

CRubberBand::CRubberBand(QWidget* window_widget)
    : window(window_widget), overlay_(FeedbackOverlay::Of(window_widget)) {
    // A full redraw of the window takes the band with the old picture.
    if (overlay_ != nullptr)
        overlay_->SetForgetListener(kSlotSelectBand, [this] { OnRepaint(); });
}

CRubberBand::~CRubberBand() {
    if (overlay_ == nullptr)
        return;
    overlay_->SetForgetListener(kSlotSelectBand, {});
    overlay_->Hide(kSlotSelectBand);
}

void CRubberBand::Click(int x, int y) {
    if (idle != 0) {
        // The band starts; it is drawn by the first move.
        start = {x, y};
        current = {x, y};
        idle = 0;
        return;
    }
    if (overlay_ != nullptr)
        overlay_->Hide(kSlotSelectBand);
    complete = 1;
    idle = 1;
    kelvo_point a{0.0, 0.0};
    kelvo_point b{0.0, 0.0};
    int32_t status = 0;
    Kelvo_view_to_world(start.x, start.y, &a, &status);
    Kelvo_view_to_world(current.x, current.y, &b, &status);
    world = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void CRubberBand::Move(int x, int y) {
    if (idle != 0)
        return;
    // After a redraw the old band is already gone: the overlay no longer shows it, so showing
    // the new one erases nothing.
    erased = 0;
    current = {x, y};
    if (overlay_ != nullptr)
        overlay_->Show(kSlotSelectBand, band_figure(start, current));
}

void CRubberBand::Cancel() {
    // Only a band that is on the surface is erased: one started but not yet drawn leaves none.
    if (overlay_ != nullptr)
        overlay_->Hide(kSlotSelectBand);
    idle = 1;
}

void CRubberBand::Reset() {
    if (overlay_ != nullptr)
        overlay_->Hide(kSlotSelectBand);
    idle = 1;
    complete = 0;
    erased = 0;
}

void CRubberBand::OnRepaint() {
    platform::appkit::beep();
    if (idle == 0)
        erased = 1;
}

void CRubberBand::Draw() {
    if (idle != 0 || overlay_ == nullptr)
        return;
    if (overlay_->IsShown(kSlotSelectBand))
        overlay_->Hide(kSlotSelectBand);
    else
        overlay_->Show(kSlotSelectBand, band_figure(start, current));
}

} // namespace velmar
