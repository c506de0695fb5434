// State 12, the multiline: from the second vertex on the multiline along the points so far shows
// as a preview of its real pieces, made anew for each vertex; the right button makes the
// multiline with its axis in a group no element of the drawing has yet. Left in any other way,
// the multiline leaves nothing behind.
#include "app/res/resource_ids.h"
#include "app/shell/velmar_view.h"
#include "app/shell/view_engine_call.h"

#include <algorithm>

namespace velmar {

namespace {

// The object association of multiline pieces.
constexpr int kMultilineKind = 6;
// Kelvo_pick_bounds: elements that overlap the box.
constexpr int32_t kOverlapping = 1;

} // namespace

void CVelmarView::OnErzeugenMehrfachlinie() {
    SetInteractionState(12);
}

void CVelmarView::MultilinePreview(const kelvo_point* vertices, int count) {
    EngineCall call(*this);
    RemoveMultilinePreview();
    // The pieces stay in the element buffer until the next vertex or the end.
    workspace_->CreateMultiline(vertices, count, 0);
    multiline_preview_ = true;
    int32_t status = 0;
    Kelvo_pick_clear(&status);
    Kelvo_buffer_paste(&status);
    GrowBySelection(multiline_area_, multiline_area_empty_);
    Kelvo_pick_clear(&status);
}

void CVelmarView::MultilineFinish(const kelvo_point* vertices, int count) {
    CDrawingWorkspace& ws = *workspace_;
    EngineCall call(*this);
    RemoveMultilinePreview();
    const int group = ws.UnusedGroupNumber();
    ws.CreateMultilineAxis(vertices, count, group);
    int32_t status = 0;
    Kelvo_buffer_clear(&status);
    ws.CreateMultiline(vertices, count, 0);
    Kelvo_pick_clear(&status);
    Kelvo_buffer_paste(&status);
    Kelvo_pick_set_group(group, &status);
    // The number is taken now: a dimension, which groups by the current number, gets another.
    ws.NewGroupNumber();
    ws.SetObjectAssociation(kMultilineKind);
    GrowBySelection(multiline_area_, multiline_area_empty_);
    Kelvo_pick_clear(&status);
    Kelvo_buffer_clear(&status);
    RedrawMultilineArea();
}

void CVelmarView::RemoveMultilinePreview() {
    if (!multiline_preview_)
        return;
    EngineCall call(*this);
    int32_t status = 0;
    Kelvo_pick_clear(&status);
    Kelvo_buffer_paste(&status);
    Kelvo_pick_undraw(&status);
    // Killed, not deleted: the user's undelete list stays, and an undo never brings a preview
    // back as loose pieces.
    Kelvo_pick_kill(&status);
    Kelvo_pick_clear(&status);
    Kelvo_buffer_clear(&status);
    multiline_preview_ = false;
}

void CVelmarView::RedrawMultilineArea() {
    if (multiline_area_empty_)
        return;
    // Erasing the previews left gaps in what they crossed, and the axis was drawn over what lies
    // above it in the drawing.
    RedrawElementsIn(multiline_area_);
    multiline_area_empty_ = true;
}

void CVelmarView::GrowBySelection(std::array<kelvo_point, 2>& box, bool& empty) {
    kelvo_point corners[2] = {};
    int32_t status = 0;
    Kelvo_pick_inquire_bounds(&corners[0], &corners[1], &status);
    if (status != 0)
        return;
    const kelvo_point low{std::min(corners[0].x, corners[1].x),
                          std::min(corners[0].y, corners[1].y)};
    const kelvo_point high{std::max(corners[0].x, corners[1].x),
                           std::max(corners[0].y, corners[1].y)};
    if (empty) {
        box = {low, high};
        empty = false;
        return;
    }
    box[0] = {std::min(box[0].x, low.x), std::min(box[0].y, low.y)};
    box[1] = {std::max(box[1].x, high.x), std::max(box[1].y, high.y)};
}

void CVelmarView::RedrawElementsIn(const std::array<kelvo_point, 2>& box) {
    EngineCall call(*this);
    int32_t status = 0;
    Kelvo_pick_clear(&status);
    Kelvo_pick_bounds(box.data(), kOverlapping, &status);
    if (status == 0) {
        Kelvo_pick_sort_view(&status);
        Kelvo_pick_draw(&status);
    }
    Kelvo_pick_clear(&status);
}

} // namespace velmar
