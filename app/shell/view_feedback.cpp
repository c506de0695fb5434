// The feedback routines of the interaction states: rubber bands through the window's overlay,
// the drag over a saved picture of the window, and the creation of the element on the last
// point. Each routine takes (phase, x, y): 1 move, 2 click, 3 right button, 4 typed offset (in
// typed_point), 5 typed point (in typed_point, x, y its window point).
#include "app/model/feedback_overlay.h"
#include "app/model/plane_geometry.h"
#include "app/res/resource_ids.h"
#include "app/shell/velmar_view.h"
#include "app/shell/view_engine_call.h"
#include "app/shell/view_points.h"
#include "platform/appkit/message_box.h"
#include "platform/appkit/resources.h"
#include "platform/appkit/sound.h"
#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace velmar {

namespace gdi = platform::gdi;

namespace {

constexpr int kMaxPolygonPoints = 199;

using Routine = void (CVelmarView::*)(int phase, int x, int y);

// The routine of an interaction state; null for the states without one (0, 2, 11, 14).
Routine routine_of(int state) {
    switch (state) {
    case 1:
    case 6:
        return &CVelmarView::TrackRectangle;
    case 3:
    case 9:
    case 10:
    case 13:
        return &CVelmarView::TrackVector;
    case 4:
        return &CVelmarView::TrackCircle;
    case 5:
        return &CVelmarView::TrackDrag;
    case 7:
    case 8:
    case 12:
        return &CVelmarView::TrackPolygon;
    default:
        return nullptr;
    }
}

} // namespace

bool CVelmarView::HasStateRoutine(int state) {
    return routine_of(state) != nullptr;
}

void CVelmarView::RunStateRoutine(int phase, int x, int y) {
    if (const Routine routine = routine_of(interaction_state))
        (this->*routine)(phase, x, y);
}

// ---- Figures ----

void CVelmarView::ShowBand() {
    FeedbackOverlay* overlay = FeedbackOverlay::Of(this);
    if (overlay == nullptr)
        return;
    const int sx = band_start.x, sy = band_start.y;
    const int cx = band_current.x, cy = band_current.y;
    switch (interaction_state) {
    case 1:
    case 6:
        overlay->Show(kSlotTrackBand, Figure{FigureShape::xor_rectangle, sx, sy, cx, cy});
        break;
    case 4: {
        // The radius is the larger coordinate difference.
        const int r = std::max(std::abs(cx - sx), std::abs(cy - sy));
        overlay->Show(kSlotTrackBand,
                      Figure{FigureShape::xor_ellipse, sx - r, sy - r, sx + r, sy + r});
        break;
    }
    case 8: {
        // The sides placed so far stay shown with the band.
        std::vector<Figure> figures;
        figures.reserve(static_cast<std::size_t>(point_count));
        kelvo_device_point from = to_window(points[0]);
        for (int i = 1; i < point_count; ++i) {
            const kelvo_device_point to = to_window(points[static_cast<std::size_t>(i)]);
            figures.push_back(Figure{FigureShape::notxor_line, from.x, from.y, to.x, to.y});
            from = to;
        }
        figures.push_back(Figure{FigureShape::notxor_line, sx, sy, cx, cy});
        overlay->Show(kSlotTrackBand, std::move(figures));
        break;
    }
    default:
        overlay->Show(kSlotTrackBand, Figure{FigureShape::notxor_line, sx, sy, cx, cy});
        break;
    }
}

void CVelmarView::HideBand() {
    if (FeedbackOverlay* overlay = FeedbackOverlay::Of(this))
        overlay->Hide(kSlotTrackBand);
}

void CVelmarView::SnapToReferenceLine(int phase, int& x, int& y) {
    if (snap_mode != 10)
        return;
    FeedbackOverlay* overlay = FeedbackOverlay::Of(this);
    if (overlay != nullptr)
        overlay->Hide(kSlotTrackMarker);
    kelvo_device_point foot{x, y};
    workspace_->SnapAlongLine(x, y, foot);
    x = foot.x;
    y = foot.y;
    if (phase == 1 && overlay != nullptr)
        overlay->Show(kSlotTrackMarker, Figure{FigureShape::marker, x, y, x, y});
}

// ---- Two-point figures: rectangle, vector and circle ----

// Phases 1, 2, 4 and 5 of a figure from a first to a second point: the band follows the mouse,
// the first point (clicked and snapped, or typed) starts it, the second completes the input.
void CVelmarView::TrackTwoPoints(int phase, int x, int y, bool prompts, int first_grid,
                                 void (CVelmarView::*complete)()) {
    switch (phase) {
    case 1:
        if (prompts)
            ShowPane(0,
                     platform::appkit::load_string(rubber_band == 0 ? res::IDS_START_POINT_PROMPT
                                                                    : res::IDS_END_POINT_PROMPT));
        if (rubber_band != 0) {
            band_current = {x, y};
            ShowBand();
        }
        break;
    case 2:
    case 5: {
        // A click is snapped, a typed point taken as it is; the first point starts the band,
        // the second completes the input.
        const bool first = rubber_band == 0;
        kelvo_point& target = first ? start_point : end_point;
        kelvo_device_point point{x, y};
        if (phase == 5)
            target = typed_point;
        else if (workspace_->PickElementAt(point, target, snap_mode, first ? first_grid : 1) == 0)
            return;
        if (!first) {
            (this->*complete)();
            break;
        }
        band_start = band_current = point;
        ShowBand();
        rubber_band = 1;
        last_point = 1;
        break;
    }
    case 4:
        if (rubber_band != 0) {
            end_point = {start_point.x + typed_point.x, start_point.y + typed_point.y};
            (this->*complete)();
        }
        break;
    default:
        break;
    }
}

// ---- Rectangle: zoom window (1) and rectangle (6) ----

void CVelmarView::TrackRectangle(int phase, int x, int y) {
    SnapToReferenceLine(phase, x, y);
    if (phase == 3) {
        SetInteractionState(0);
        return;
    }
    // The zoom window takes its first corner off the grid.
    TrackTwoPoints(phase, x, y, false, interaction_state == 1 ? 0 : 1,
                   &CVelmarView::CompleteRectangle);
}

void CVelmarView::CompleteRectangle() {
    if (interaction_state == 1) {
        SetInteractionState(0);
        // A window the zoom refuses leaves the bars.
        const double scale =
            workspace_->ZoomWindowScale(start_point.x, start_point.y, end_point.x, end_point.y);
        if (std::isfinite(scale) && scale > 0.0)
            PrepareScrollBars(scale >= 1.0);
        {
            EngineCall call(*this);
            workspace_->ZoomWindow(start_point.x, start_point.y, end_point.x, end_point.y);
        }
        UpdateScrollBars();
        SaveBackground();
        return;
    }
    // The rectangle's state stays for the next rectangle.
    SetInteractionState(interaction_state);
    ApplyObjectBar();
    EngineCall call(*this);
    workspace_->CreateRectangle(start_point.x, start_point.y, end_point.x, end_point.y);
}

// ---- Vector: line (3), move (9), copy (10), join (13) ----

void CVelmarView::TrackVector(int phase, int x, int y) {
    SnapToReferenceLine(phase, x, y);
    if (phase == 3) {
        HideBand();
        if (interaction_state == 13) {
            FinishJoin(0);
            return;
        }
        SetInteractionState(0);
        return;
    }
    TrackTwoPoints(phase, x, y, true, 1, &CVelmarView::CompleteVector);
}

void CVelmarView::CompleteVector() {
    HideBand();
    const double dx = end_point.x - start_point.x;
    const double dy = end_point.y - start_point.y;
    int32_t status = 0;
    switch (interaction_state) {
    case 3: {
        // The line's state stays for the next line.
        SetInteractionState(3);
        ApplyObjectBar();
        EngineCall call(*this);
        workspace_->CreateLine(start_point.x, start_point.y, end_point.x, end_point.y, 1);
        break;
    }
    case 9:
        // Every selection made is moved by the vector; the selection loop runs outside any
        // engine call. The update clears the window and draws everything anew.
        SetInteractionState(0);
        while (workspace_->Select(this, status_bar, 0) != 0) {
            EngineCall call(*this);
            Kelvo_pick_translate(dx, dy, &status);
            Kelvo_pick_clear(&status);
            workspace_->UpdateView();
        }
        break;
    case 10:
        // The moved elements stand at the new place, their copies at the old one.
        SetInteractionState(0);
        while (workspace_->Select(this, status_bar, 0) != 0) {
            EngineCall call(*this);
            Kelvo_pick_translate(dx, dy, &status);
            Kelvo_pick_copy_translate(-dx, -dy, &status);
            Kelvo_pick_draw(&status);
            Kelvo_pick_clear(&status);
        }
        break;
    case 13:
        FinishJoin(1);
        break;
    default:
        SetInteractionState(interaction_state);
        break;
    }
}

// ---- Circle (4) ----

void CVelmarView::TrackCircle(int phase, int x, int y) {
    if (phase == 3) {
        SetInteractionState(0);
        return;
    }
    TrackTwoPoints(phase, x, y, true, 1, &CVelmarView::CompleteCircle);
}

void CVelmarView::CompleteCircle() {
    // The circle's state stays for the next circle.
    SetInteractionState(4);
    ApplyObjectBar();
    EngineCall call(*this);
    workspace_->CreateCircle(start_point.x, start_point.y, end_point.x, end_point.y, 1);
}

// ---- Drag of the picked elements (5) ----

void CVelmarView::TrackDrag(int phase, int x, int y) {
    SnapToReferenceLine(phase, x, y);
    int32_t status = 0;
    // The drag starts at the first point of the picked element (where the pick or the placement
    // put it): on the first move, or on a click that comes before any move.
    if (rubber_band == 0 && (phase == 1 || phase == 2)) {
        const CElementInfo& element = workspace_->element;
        start_point = element.points.empty() ? to_world(x, y) : element.points.front();
        drag_origin_ = start_point;
        band_start = {x, y};
        rubber_band = 1;
        if (phase == 1)
            return;
    }
    switch (phase) {
    case 1: {
        end_point = to_world(x, y);
        EngineCall call(*this);
        Kelvo_pick_translate(end_point.x - start_point.x, end_point.y - start_point.y, &status);
        RestoreBackground();
        workspace_->ShowPicked();
        Kelvo_pick_draw(&status);
        workspace_->HidePicked();
        start_point = end_point;
        band_start = {x, y};
        break;
    }
    case 2: {
        kelvo_device_point point{x, y};
        // The dragged elements themselves are no snap target.
        Kelvo_pick_set_pickable(2, &status);
        const int found = workspace_->PickElementAt(point, end_point, snap_mode, 1);
        Kelvo_pick_set_pickable(4, &status);
        if (found == 0)
            return;
        {
            EngineCall call(*this);
            Kelvo_pick_translate(end_point.x - start_point.x, end_point.y - start_point.y, &status);
            workspace_->ShowPicked();
            workspace_->UpdateView();
        }
        EndDrag();
        break;
    }
    case 3:
        CancelDrag();
        EndDrag();
        break;
    case 4:
        if (rubber_band == 0)
            return;
        end_point = {start_point.x + typed_point.x, start_point.y + typed_point.y};
        {
            EngineCall call(*this);
            Kelvo_pick_translate(typed_point.x, typed_point.y, &status);
            RestoreBackground();
            workspace_->ShowPicked();
            workspace_->UpdateView();
        }
        EndDrag();
        break;
    case 5:
        if (rubber_band == 0) {
            start_point = typed_point;
            drag_origin_ = start_point;
            band_start = band_current = {x, y};
            Kelvo_pick_highlight(&status);
            rubber_band = 1;
            last_point = 1;
        } else {
            end_point = typed_point;
            {
                EngineCall call(*this);
                RestoreBackground();
                Kelvo_pick_translate(end_point.x - start_point.x, end_point.y - start_point.y,
                                     &status);
                workspace_->ShowPicked();
                workspace_->UpdateView();
            }
            EndDrag();
        }
        break;
    default:
        break;
    }
}

void CVelmarView::CancelDrag() {
    int32_t status = 0;
    EngineCall call(*this);
    // Back to where the drag began: nothing has moved before the band started.
    if (rubber_band != 0)
        Kelvo_pick_translate(drag_origin_.x - start_point.x, drag_origin_.y - start_point.y,
                             &status);
    workspace_->ShowPicked();
    if (new_symbol != 0) {
        // Killed, not deleted: an undo must not bring back a symbol the user never placed.
        Kelvo_pick_kill(&status);
        new_symbol = 0;
    } else if (drag_copy_) {
        // The copy made in place stays; the originals go without touching the undelete list.
        Kelvo_pick_kill(&status);
        drag_copy_ = false;
    }
    workspace_->UpdateView();
}

void CVelmarView::CancelRotation() {
    EngineCall call(*this);
    RestoreBackground();
    rotate_tracker.End();
    workspace_->ShowPicked();
}

void CVelmarView::EndDrag() {
    drag_ending_ = true;
    SetInteractionState(0);
    drag_ending_ = false;
}

// ---- Polygon (7), area (8), multiline (12) ----

void CVelmarView::TrackPolygon(int phase, int x, int y) {
    SnapToReferenceLine(phase, x, y);
    switch (phase) {
    case 1:
        if (rubber_band == 0) {
            ShowPane(0, platform::appkit::load_string(res::IDS_START_POINT_PROMPT));
        } else {
            ShowPane(0, platform::appkit::load_string(res::IDS_END_POINT_PROMPT));
            band_current = {x, y};
            ShowBand();
        }
        break;
    case 2:
    case 4:
    case 5:
        if (rubber_band == 0) {
            // A typed first point acts like a click at its window point.
            int32_t status = 0;
            Kelvo_buffer_clear(&status);
            kelvo_device_point point{x, y};
            if (workspace_->PickElementAt(point, start_point, snap_mode, 1) == 0)
                return;
            rubber_band = 1;
            last_point = 1;
            band_start = band_current = point;
            points[0] = start_point;
            point_count = 1;
        } else {
            AddPolygonVertex(phase, x, y);
        }
        break;
    case 3:
        FinishPolygon();
        break;
    default:
        break;
    }
}

void CVelmarView::AddPolygonVertex(int phase, int x, int y) {
    CDrawingWorkspace& ws = *workspace_;
    const kelvo_point last = points[static_cast<std::size_t>(point_count - 1)];
    if (phase == 2) {
        kelvo_device_point point{x, y};
        if (ws.PickElementAt(point, end_point, snap_mode, 1) == 0) {
            band_current = {x, y};
            ShowBand();
            return;
        }
    } else if (phase == 5) {
        end_point = typed_point;
    } else {
        end_point = {last.x + typed_point.x, last.y + typed_point.y};
    }
    band_current = to_window(end_point);
    ShowBand();
    if (geometry::IsSamePoint(end_point.x, end_point.y, last.x, last.y) != 0) {
        platform::appkit::beep();
        return;
    }
    points[static_cast<std::size_t>(point_count)] = end_point;
    ++point_count;
    band_start = band_current;
    start_point = end_point;
    ApplyObjectBar();
    if (interaction_state == 7) {
        EngineCall call(*this);
        ws.CreateLine(last.x, last.y, end_point.x, end_point.y, 1);
    } else if (interaction_state == 12) {
        MultilinePreview(points.data(), point_count);
    }
    // A zero-length band from the new vertex (in state 8 with the new side).
    ShowBand();
    if (point_count >= kMaxPolygonPoints) {
        HideBand();
        platform::appkit::message_box(res::IDS_MAX_POINTS);
        FinishPolygon();
    }
}

void CVelmarView::FinishPolygon() {
    const int count = point_count;
    const int state = interaction_state;
    // The multiline's finish makes its pieces anew and redraws where its previews were.
    if (state == 12)
        RemoveMultilinePreview();
    // The points stay in the array while the figure is made from them.
    SetInteractionState(0);
    if (count <= 1)
        return;
    ApplyObjectBar();
    if (state == 8 && count > 2) {
        EngineCall call(*this);
        workspace_->CreateArea(points.data(), count, 1);
    } else if (state == 12) {
        MultilineFinish(points.data(), count);
    }
}

// ---- The background of drags and rotations ----

void CVelmarView::CreateBackgroundBuffer() {
    FreeBackgroundBuffer();
    const platform::wnd::Rect client = record()->client_rect();
    window_width_ = client.right;
    window_height_ = client.bottom;
    background_bitmap_ = gdi::bitmap_create(window_width_, window_height_);
    if (background_bitmap_ == nullptr)
        return;
    background_dc_ = gdi::dc_create_memory(record()->dc());
    gdi::select_object(background_dc_, background_bitmap_);
    // The picture without the inverting figures.
    OverlayPause pause(this);
    gdi::bit_blt(background_dc_, 0, 0, window_width_, window_height_, record()->dc(), 0, 0);
}

void CVelmarView::SaveBackground() {
    RefreshRubberBandPoints();
    UpdateSnapDistance();
    if ((interaction_state == 5 || interaction_state == 14) && background_dc_ != nullptr) {
        OverlayPause pause(this);
        gdi::bit_blt(background_dc_, 0, 0, window_width_, window_height_, record()->dc(), 0, 0);
    }
}

void CVelmarView::RestoreBackground() {
    if (background_dc_ == nullptr)
        return;
    OverlayPause pause(this);
    gdi::bit_blt(record()->dc(), 0, 0, window_width_, window_height_, background_dc_, 0, 0);
}

void CVelmarView::FreeBackgroundBuffer() {
    if (background_dc_ != nullptr)
        gdi::dc_delete(background_dc_);
    if (background_bitmap_ != nullptr)
        gdi::object_delete(background_bitmap_);
    background_dc_ = nullptr;
    background_bitmap_ = nullptr;
}

void CVelmarView::RefreshRubberBandPoints() {
    if (rubber_band != 0)
        band_start = to_window(start_point);
}

} // namespace velmar
