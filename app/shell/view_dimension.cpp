// The dimensioning commands of tool bar 187: single horizontal, vertical and aligned dimensions by
// three points, horizontal and vertical chains, and the command that only plays a sound.
//
// The handlers only collect points; the workspace's builders make the dimensions from the current
// dimension definition. While a command runs the view is in interaction state 2, and every way
// out of it removes the point markers and sets the state back to 0.
#include "app/model/plane_geometry.h"
#include "app/res/resource_ids.h"
#include "app/shell/velmar_view.h"
#include "app/shell/view_engine_call.h"
#include "app/shell/view_point_loop.h"
#include "platform/appkit/resources.h"
#include "platform/appkit/sound.h"

namespace velmar {

namespace {

namespace appkit = platform::appkit;
using V = CVelmarView;

constexpr appkit::CommandEntry<CVelmarView> kDimensionCommands[] = {
    {res::ID_STRECKE_BEMASSEN, &V::OnStreckeBemassen, &V::OnUpdateDimensionCommand},
    {res::ID_KETTENBEMASSUNG_HORIZONTAL, &V::OnKettenbemassungHorizontal,
     &V::OnUpdateDimensionCommand},
    {res::ID_BEMASSUNG_VERTIKAL, &V::OnBemassungVertikal, &V::OnUpdateDimensionCommand},
    {res::ID_KETTENBEMASSUNG_VERTIKAL, &V::OnKettenbemassungVertikal, &V::OnUpdateDimensionCommand},
    {res::ID_BELIEBIGES_BEMASSEN, &V::OnBeliebigesBemassen, &V::OnUpdateDimensionCommand},
    {res::ID_KREIS_BEMASSEN, &V::OnKreisBemassen, &V::OnUpdateDimensionCommand},
};

// The prompts of the three-point commands, in the order the points are asked.
constexpr std::array<int, 3> kThreePointPrompts = {res::IDS_DIM_FIRST_POINT_PROMPT,
                                                   res::IDS_DIM_SECOND_POINT_PROMPT,
                                                   res::IDS_DIM_POSITION_PROMPT};

} // namespace

std::span<const appkit::CommandEntry<CVelmarView>> CVelmarView::DimensionCommands() {
    return kDimensionCommands;
}

void CVelmarView::OnUpdateDimensionCommand(appkit::CmdUI& ui) {
    ui.Enable(workspace_->engine_started != 0 && interaction_state != 2);
}

void CVelmarView::OnStreckeBemassen() {
    RunThreePointLoop(kThreePointPrompts, true,
                      [](CDrawingWorkspace& ws, kelvo_point(&p)[3]) { ws.DimensionHorizontal(p); });
}

void CVelmarView::OnBemassungVertikal() {
    RunThreePointLoop(kThreePointPrompts, true,
                      [](CDrawingWorkspace& ws, kelvo_point(&p)[3]) { ws.DimensionVertical(p); });
}

void CVelmarView::OnBeliebigesBemassen() {
    RunThreePointLoop(kThreePointPrompts, true,
                      [](CDrawingWorkspace& ws, kelvo_point(&p)[3]) { ws.DimensionAligned(p); });
}

void CVelmarView::OnKettenbemassungHorizontal() {
    RunDimensionChain(&CDrawingWorkspace::DimensionHorizontal);
}

void CVelmarView::OnKettenbemassungVertikal() {
    RunDimensionChain(&CDrawingWorkspace::DimensionVertical);
}

void CVelmarView::RunDimensionChain(int (CDrawingWorkspace::*builder)(kelvo_point (&)[3])) {
    PointLoop loop(*this);
    ApplyObjectBar();
    CDrawingWorkspace& ws = *workspace_; // touched only while the loop reports the view alive
    const QString first_prompt = appkit::load_string(res::IDS_DIM_FIRST_POINT_PROMPT);
    const QString second_prompt = appkit::load_string(res::IDS_DIM_SECOND_POINT_PROMPT);
    const QString position_prompt = appkit::load_string(res::IDS_DIM_POSITION_PROMPT);
    // First point, second point, position of the dimension line.
    kelvo_point points[3]{};
    if (!loop.Ask(points[2], position_prompt))
        return;
    ws.DrawWorldMarker(points[2].x, points[2].y, 1);
    if (!loop.Ask(points[0], first_prompt))
        return;
    ws.DrawWorldMarker(points[0].x, points[0].y, 1);
    if (!loop.Ask(points[1], second_prompt))
        return;
    for (;;) {
        // Removes the first point's marker for the chain's first dimension and marks each later
        // chain point.
        ws.DrawWorldMarker(points[0].x, points[0].y, 1);
        ApplyObjectBar();
        {
            EngineCall call(*this);
            (ws.*builder)(points);
        }
        // The second point begins the next dimension.
        geometry::SwapPoints(points[0], points[1]);
        if (!loop.Ask(points[1], second_prompt))
            return;
    }
}

void CVelmarView::OnKreisBemassen() {
    appkit::play_sound("WAV\\PIG.WAV");
}

} // namespace velmar
