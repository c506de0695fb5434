// The auxiliary-line commands of Erzeugen > Hilfslinie: a horizontal, vertical or turned line
// across the sheet through every point given, until the input is cancelled.
#include "app/model/value_prompt.h"
#include "app/res/resource_ids.h"
#include "app/shell/velmar_view.h"
#include "app/shell/view_engine_call.h"
#include "platform/appkit/resources.h"

#include <QPointer>

#include <functional>

namespace velmar {

namespace {

// The command's own input loop: interaction state 2 while it asks for points with "Punkt
// bestimmen", one line per point, state 0 when the input is cancelled. Nothing is touched once
// the view has gone with its window.
void guide_line_loop(CVelmarView& view,
                     const std::function<void(CDrawingWorkspace&, const kelvo_point&)>& create) {
    const QString prompt = platform::appkit::load_string(res::IDS_POINT_PROMPT);
    QPointer<CVelmarView> self(&view);
    for (;;) {
        kelvo_point point{0.0, 0.0};
        const int given =
            view.Workspace().InputPoint(point, prompt, &view, view.status_bar, &view.snap_mode);
        if (self == nullptr)
            return;
        if (given == 0) {
            view.SetInteractionState(0);
            return;
        }
        EngineCall call(view);
        create(view.Workspace(), point);
    }
}

void start_loop(CVelmarView& view) {
    view.SetInteractionState(2);
    view.Workspace().snap_mode = view.snap_mode;
}

} // namespace

void CVelmarView::OnErzeugenHilfslinieHorizontal() {
    start_loop(*this);
    guide_line_loop(*this, [](CDrawingWorkspace& ws, const kelvo_point& p) {
        ws.CreateGuideLineHorizontal(p.x, p.y);
    });
}

void CVelmarView::OnErzeugenHilfslinieVertikal() {
    start_loop(*this);
    guide_line_loop(*this, [](CDrawingWorkspace& ws, const kelvo_point& p) {
        ws.CreateGuideLineVertical(p.x, p.y);
    });
}

void CVelmarView::OnErzeugenHilfslinieGedreht() {
    start_loop(*this);
    double angle = 0.0;
    QPointer<CVelmarView> self(this);
    const bool given =
        RunValuePrompt(platform::appkit::load_string(res::IDS_ROTATION_PROMPT), angle);
    if (self == nullptr)
        return;
    if (!given) {
        SetInteractionState(0);
        return;
    }
    guide_line_loop(*this, [angle](CDrawingWorkspace& ws, const kelvo_point& p) {
        ws.CreateGuideLineRotated(p.x, p.y, angle);
    });
}

// Enabled while no command runs a loop of its own; the turned line also needs a prompt for its
// angle.
void CVelmarView::OnUpdateHilfslinie(platform::appkit::CmdUI& ui) {
    ui.Enable(interaction_state != 2);
}

void CVelmarView::OnUpdateHilfslinieGedreht(platform::appkit::CmdUI& ui) {
    ui.Enable(interaction_state != 2 && HasValuePrompt());
}

} // namespace velmar
