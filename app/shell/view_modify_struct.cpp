// The modification commands on constructions: trimming lines at a cutting line, dissolving
// symbols, deleting the guide lines and rebuilding a multiline with the current definition.
//
// The picks run in a point loop of their own (state 2, ended at every exit), outside any engine
// call; the work on each picked element runs in one. Nothing stays selected afterwards.
#include "app/model/workspace_loop.h"
#include "app/res/resource_ids.h"
#include "app/shell/velmar_view.h"
#include "app/shell/view_engine_call.h"
#include "app/shell/view_point_loop.h"
#include "platform/appkit/message_box.h"
#include "platform/appkit/resources.h"

#include <QPointer>

namespace velmar {

namespace appkit = platform::appkit;

void CVelmarView::OnAendernTrimmen() {
    if (TrimAtCuttingLines())
        SetStatusPane(status_bar, 0, QStringLiteral(" "));
}

// The cutting lines one after another, each with the lines trimmed at it. False when the command
// ends without the blank status text: a cutting line that is no line, or the view gone.
bool CVelmarView::TrimAtCuttingLines() {
    const QPointer<CVelmarView> self(this);
    PointLoop loop(*this);
    CDrawingWorkspace& ws = *workspace_;
    const QString cutting_prompt = appkit::load_string(res::IDS_CUTTING_LINE_PROMPT);
    const QString trimmed_prompt = appkit::load_string(res::IDS_TRIMMED_LINE_PROMPT);
    SetStatusPane(status_bar, 0, cutting_prompt);
    for (;;) {
        if (ws.PickLineInteractive(this, cutting_prompt, status_bar, 1) == 0 || self == nullptr)
            return self != nullptr;
        kelvo_point a{0.0, 0.0};
        kelvo_point b{0.0, 0.0};
        {
            EngineCall call(*this);
            ws.InquirePicked(0);
            Kelvo_pick_clear(&ws.last_status);
            if (ws.element.kind == KELVO_LINE) {
                a = ws.element.points[0];
                b = ws.element.points[1];
            }
        }
        if (ws.element.kind != KELVO_LINE) {
            // The prompt stays in the status bar.
            appkit::message_box(res::IDS_LINES_ONLY);
            return false;
        }
        while (ws.PickLineInteractive(this, trimmed_prompt, status_bar, 1) != 0) {
            if (self == nullptr)
                return false;
            EngineCall call(*this);
            // The pick's highlight stays on the changed line: the picture is drawn anew.
            ws.TrimLine(a, b, ws.last_pick_point);
            Kelvo_pick_clear(&ws.last_status);
            ws.UpdateView();
        }
        if (self == nullptr)
            return false;
    }
}

void CVelmarView::OnBearbeitenSymbolAufloesen() {
    const QPointer<CVelmarView> self(this);
    PointLoop loop(*this);
    CDrawingWorkspace& ws = *workspace_;
    while (ws.PickSymbolInteractive(this, 1) != 0 && self != nullptr) {
        EngineCall call(*this);
        ws.DissolveSymbol();
        Kelvo_pick_clear(&ws.last_status);
    }
}

void CVelmarView::OnBearbeitenHilfslinienLoeschen() {
    // A drag, a rotation or a join owns the selection: it ends (cancelled) first.
    EndSelectionState();
    EngineCall call(*this);
    workspace_->DeleteGuideLines();
    workspace_->UpdateView();
}

void CVelmarView::OnBearbeitenMultilinieAendern() {
    const QPointer<CVelmarView> self(this);
    PointLoop loop(*this);
    CDrawingWorkspace& ws = *workspace_;
    if (ws.PickMultilineInteractive(this, 1) == 0 || self == nullptr)
        return;
    EngineCall call(*this);
    ApplyObjectBar();
    ws.RebuildMultiline();
    ws.UpdateView();
    Kelvo_pick_clear(&ws.last_status);
}

} // namespace velmar
