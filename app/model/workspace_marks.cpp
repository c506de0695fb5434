// Blinking, showing and hiding the selection, the angle of the picked element, the inverting point
// markers and the snap along the reference line.
#include "app/model/drawing_workspace.h"

#include "app/model/feedback_overlay.h"
#include "app/model/plane_geometry.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace velmar {

namespace {

void wait_ms(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

// ---- The selection on the screen ----

void CDrawingWorkspace::BlinkPicked() {
    // The engine draws on the window: the inverting figures leave it meanwhile.
    const OverlayPause pause(view_window);
    Kelvo_pick_undraw(&last_status);
    wait_ms(3);
    Kelvo_pick_draw(&last_status);
    wait_ms(5);
    Kelvo_pick_undraw(&last_status);
    wait_ms(3);
    Kelvo_pick_draw(&last_status);
}

int CDrawingWorkspace::ShowPicked() {
    Kelvo_pick_set_visible(1, &last_status);
    return last_status;
}

int CDrawingWorkspace::HidePicked() {
    Kelvo_pick_set_visible(-1, &last_status);
    return last_status;
}

double CDrawingWorkspace::GetPickedAngle() {
    InquirePicked(0);
    if (last_status != 0)
        return 0.0;
    const int count = std::min(element.point_count, static_cast<int>(element.points.size()));
    if (element.kind == KELVO_LINE && count >= 2)
        return geometry::DirectionAngle(element.points[0].x, element.points[0].y,
                                        element.points[1].x, element.points[1].y);
    // A text's second point holds its angle in radians.
    if (element.kind == KELVO_TEXT && count >= 2)
        return geometry::RadToDeg(element.points[1].x);
    return 0.0;
}

// ---- Markers and the snap along a line ----

void CDrawingWorkspace::DrawMarker(int x, int y) {
    FeedbackOverlay* overlay = FeedbackOverlay::Of(view_window);
    if (overlay == nullptr)
        return;
    // Inverting: a marker drawn again at its place goes away.
    const Figure marker{FigureShape::marker, x, y, x, y};
    if (overlay->IsShown(kSlotMarker) && overlay->Shown(kSlotMarker) == marker)
        overlay->Hide(kSlotMarker);
    else
        overlay->Show(kSlotMarker, marker);
}

std::size_t CDrawingWorkspace::WorldPointHash::operator()(const kelvo_point& p) const {
    // Adding 0.0 makes -0.0 into 0.0, which compares equal to it.
    const std::size_t hx = std::hash<double>{}(p.x + 0.0);
    const std::size_t hy = std::hash<double>{}(p.y + 0.0);
    return hx ^ (hy + 0x9e3779b97f4a7c15ULL + (hx << 6) + (hx >> 2));
}

bool CDrawingWorkspace::WorldPointEqual::operator()(const kelvo_point& a,
                                                    const kelvo_point& b) const {
    return a.x == b.x && a.y == b.y;
}

void CDrawingWorkspace::DrawWorldMarker(double x, double y, int /*unused*/) {
    FeedbackOverlay* overlay = FeedbackOverlay::Of(view_window);
    // The overlay shows the held markers in their order: one marker is drawn or erased alone.
    const bool in_step = overlay != nullptr && overlay == marker_overlay_ &&
                         overlay->Count(kSlotWorldMarkers) == world_markers_.size();
    const kelvo_point p{x, y};
    const auto [held, added] = world_marker_index_.try_emplace(p, world_markers_.size());
    if (added) {
        world_markers_.push_back(p);
        if (in_step) {
            kelvo_device_point at{0, 0};
            Kelvo_world_to_view(x, y, &at, &last_status);
            overlay->Add(kSlotWorldMarkers, {FigureShape::marker, at.x, at.y, at.x, at.y});
            return;
        }
    } else {
        // The last marker takes the removed one's place, as in the overlay.
        const std::size_t index = held->second;
        world_marker_index_.erase(held);
        if (index + 1 != world_markers_.size()) {
            world_markers_[index] = world_markers_.back();
            world_marker_index_[world_markers_[index]] = index;
        }
        world_markers_.pop_back();
        if (in_step) {
            overlay->RemoveAt(kSlotWorldMarkers, index);
            return;
        }
    }
    ShowWorldMarkers();
}

void CDrawingWorkspace::ClearWorldMarkers() {
    world_markers_.clear();
    world_marker_index_.clear();
    ShowWorldMarkers();
}

void CDrawingWorkspace::ShowWorldMarkers() {
    FeedbackOverlay* overlay = FeedbackOverlay::Of(view_window);
    if (overlay == nullptr)
        return;
    if (overlay != marker_overlay_) {
        // A full redraw took the markers with the old picture: they go back at their places,
        // which a zoom or a resize may have moved.
        overlay->SetForgetListener(kSlotWorldMarkers, [this] { ShowWorldMarkers(); });
        marker_overlay_ = overlay;
    }
    std::vector<Figure> figures;
    figures.reserve(world_markers_.size());
    for (const kelvo_point& p : world_markers_) {
        kelvo_device_point at{0, 0};
        Kelvo_world_to_view(p.x, p.y, &at, &last_status);
        figures.push_back({FigureShape::marker, at.x, at.y, at.x, at.y});
    }
    overlay->Show(kSlotWorldMarkers, std::move(figures));
}

void CDrawingWorkspace::SnapAlongLine(int x, int y, kelvo_device_point& point) {
    kelvo_point q{0.0, 0.0};
    Kelvo_view_to_world(x, y, &q, &last_status);
    kelvo_point foot{0.0, 0.0};
    FootOfPerpendicular({reference_line[0], reference_line[1]},
                        {reference_line[2], reference_line[3]}, q, foot);
    Kelvo_world_to_view(foot.x, foot.y, &point, &last_status);
}

} // namespace velmar
