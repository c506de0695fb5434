// Scrolling the world window: the zoom centre moves, the scale stays.
#include "app/model/drawing_workspace.h"

#include "app/res/resource_ids.h"
#include "platform/appkit/wait_cursor.h"

namespace velmar {

namespace {

// Both axes share one routine: the public methods pass their zoom centre coordinate by reference,
// it is shifted in place and ShowZoom applies it, with 0 returned once a failure is reported.
int scroll_to(CDrawingWorkspace& ws, double& centre, double distance) {
    // No movement counts as success, without a redraw or wait cursor.
    if (distance == 0.0)
        return 1;
    platform::appkit::WaitCursor wait;
    centre += distance;
    ws.ShowZoom();
    ws.ForgetFeedback();
    if (ws.last_status != 0) {
        ws.ReportErrorId(res::IDS_WS_SCROLL_FAILED);
        return 0;
    }
    return 1;
}

} // namespace

int CDrawingWorkspace::ScrollHorizontal(double distance) {
    return scroll_to(*this, zoom_center_x, distance);
}

int CDrawingWorkspace::ScrollVertical(double distance) {
    return scroll_to(*this, zoom_center_y, distance);
}

} // namespace velmar
