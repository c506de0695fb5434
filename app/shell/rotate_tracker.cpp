#include "app/shell/rotate_tracker.h"

#include "app/model/drawing_workspace.h"
#include "app/model/plane_geometry.h"
#include "app/shell/velmar_view.h"
#include "app/shell/view_engine_call.h"
#include "app/shell/view_points.h"

#include <cmath>

namespace velmar {

namespace {

// A turn by the difference of two angles, kept within one turn either way (the engine refuses
// larger ones); the orientation it gives is the same.
double turn_of(double to, double from) {
    return std::fmod(to - from, 360.0);
}

// Turns the selection about the centre by the degrees and draws it; hidden, it stays out of the
// drawing and is only drawn as the moving image. True when the engine turned it.
bool turn_and_draw(CVelmarView& view, double cx, double cy, double degrees, bool hidden) {
    CDrawingWorkspace& ws = view.Workspace();
    EngineCall call(view);
    Kelvo_pick_rotate(cx, cy, geometry::DegToRad(degrees), &ws.last_status);
    const bool turned = ws.last_status == 0;
    ws.ShowPicked();
    Kelvo_pick_draw(&ws.last_status);
    if (hidden)
        ws.HidePicked();
    return turned;
}

} // namespace

void CRotateTracker::Attach(CVelmarView* view) {
    view_ = view;
}

void CRotateTracker::Begin(double x, double y) {
    center_x_ = x;
    center_y_ = y;
    angle_ = start_angle_ = view_ != nullptr ? view_->Workspace().GetPickedAngle() : 0.0;
}

void CRotateTracker::Track(int x, int y) {
    if (view_ == nullptr)
        return;
    const kelvo_point at = to_world(x, y);
    const double a = geometry::DirectionAngle(center_x_, center_y_, at.x, at.y);
    // A refused turn left the selection as it was: the angle stays with it.
    if (turn_and_draw(*view_, center_x_, center_y_, turn_of(a, angle_), true))
        angle_ = a;
}

void CRotateTracker::End() {
    if (view_ == nullptr)
        return;
    if (turn_and_draw(*view_, center_x_, center_y_, turn_of(start_angle_, angle_), false))
        angle_ = start_angle_;
}

} // namespace velmar
