#include "app/shell/rotate_tracker.h"

#include "app/model/drawing_workspace.h"
#include "app/model/plane_geometry.h"
#include "app/shell/velmar_view.h"
#include "app/shell/view_engine_call.h"

#include <cmath>
#include <optional>

namespace velmar {

namespace {

// A turn by the difference of two angles, kept within one turn either way (the engine refuses
// larger ones); the orientation it gives is the same.
double turn_of(double to, double from) {
    return std::fmod(to - from, 360.0);
}

} // namespace

void CRotateTracker::Attach(CVelmarView* view, CDrawingWorkspace* workspace) {
    view_ = view;
    workspace_ = workspace;
}

void CRotateTracker::Begin(double x, double y) {
    center_x_ = x;
    center_y_ = y;
    angle_ = start_angle_ = workspace_ != nullptr ? workspace_->GetPickedAngle() : 0.0;
}

void CRotateTracker::Track(int x, int y) {
    if (workspace_ == nullptr)
        return;
    std::optional<EngineCall> call;
    if (view_ != nullptr)
        call.emplace(*view_);
    int32_t& status = workspace_->last_status;
    kelvo_point at{0.0, 0.0};
    Kelvo_view_to_world(x, y, &at, &status);
    const double a = geometry::DirectionAngle(center_x_, center_y_, at.x, at.y);
    Kelvo_pick_rotate(center_x_, center_y_, geometry::DegToRad(turn_of(a, angle_)), &status);
    // A refused turn left the selection as it was: the angle stays with it.
    if (status == 0)
        angle_ = a;
    workspace_->ShowPicked();
    Kelvo_pick_draw(&status);
    workspace_->HidePicked();
}

void CRotateTracker::End() {
    if (workspace_ == nullptr)
        return;
    std::optional<EngineCall> call;
    if (view_ != nullptr)
        call.emplace(*view_);
    int32_t& status = workspace_->last_status;
    Kelvo_pick_rotate(center_x_, center_y_, geometry::DegToRad(turn_of(start_angle_, angle_)),
                      &status);
    if (status == 0)
        angle_ = start_angle_;
    workspace_->ShowPicked();
    Kelvo_pick_draw(&status);
}

} // namespace velmar
