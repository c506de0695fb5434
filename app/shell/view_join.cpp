// Joining: the vertex of a selected element nearest to the selecting click follows a rubber band
// from the vertex before it (state 13) and is placed at the band's snapped end point. The
// command selects again after every placement or cancel, until a selection is cancelled.
#include "app/shell/velmar_view.h"
#include "app/shell/view_engine_call.h"
#include "app/shell/view_points.h"
#include "platform/appkit/sound.h"

#include <QPointer>

#include <algorithm>
#include <array>

namespace velmar {

namespace {

// The vertices the record holds.
int vertex_count(const CElementInfo& element) {
    return std::min(element.point_count, static_cast<int>(element.points.size()));
}

} // namespace

void CVelmarView::OnAendernAnschliessen() {
    SetInteractionState(0);
    const QPointer<CVelmarView> self(this);
    CDrawingWorkspace& ws = *workspace_;
    for (;;) {
        {
            EngineCall call(*this);
            Kelvo_pick_clear(&ws.last_status);
        }
        const int chosen = ws.SelectLoop(this, status_bar, 1);
        if (self == nullptr || chosen == 0)
            return;
        const CElementInfo& element = ws.element;
        const int count = vertex_count(element);
        // A text's later points hold its angle, size and justification: it has no vertex to move.
        if (element.kind == KELVO_TEXT)
            platform::appkit::beep();
        if (element.kind == KELVO_TEXT || count < 1)
            continue;
        const kelvo_point click = to_world(ws.last_cursor.x, ws.last_cursor.y);
        join_vertex = ws.FindNearestPoint(click.x, click.y, element.points.data(), count);
        const int anchor = join_vertex > 0 ? join_vertex - 1 : count - 1;
        // The state first: entering it clears the band's flags.
        SetInteractionState(13);
        start_point = element.points[static_cast<std::size_t>(anchor)];
        band_start = band_current = to_window(start_point);
        rubber_band = 1;
        last_point = 1;
        return;
    }
}

void CVelmarView::FinishJoin(int commit) {
    CDrawingWorkspace& ws = *workspace_;
    if (commit != 0 && join_vertex >= 0 && join_vertex < vertex_count(ws.element)) {
        std::array<kelvo_point, 2> box{};
        bool empty = true;
        {
            EngineCall call(*this);
            GrowBySelection(box, empty);
            Kelvo_pick_undraw(&ws.last_status);
            ws.element.points[static_cast<std::size_t>(join_vertex)] = end_point;
            ws.UpdatePickedElement();
            GrowBySelection(box, empty);
        }
        // The undraw painted the old place in the background colour, through whatever crosses
        // it: everything reaching into the old or the new place is drawn again.
        if (!empty)
            RedrawElementsIn(box);
    }
    // Leaving state 13 clears the selection.
    SetInteractionState(0);
    OnAendernAnschliessen();
}

} // namespace velmar
