// "S&ymbol": a symbol chosen in the symbol chooser, placed at the origin and then dragged to its
// place by the drag state.
#include "app/res/resource_ids.h"
#include "app/shell/velmar_view.h"
#include "app/shell/view_engine_call.h"
#include "app/workspace_dialogs/symbolauswahl_dlg.h"
#include "platform/appkit/message_box.h"

namespace velmar {

void CVelmarView::OnErzeugenSymbol() {
    // A drag still running ends as its cancel ends it, before anything else is selected.
    if (interaction_state == 5)
        SetInteractionState(0);
    CDrawingWorkspace& ws = *workspace_;
    std::string symbol;
    {
        // The view waits while the chooser works in its own engine drawing.
        EngineCall call(*this);
        CSymbolauswahlDlg chooser(ws, CSymbolauswahlDlg::kChoose, window());
        const int answer = chooser.DoModal();
        ws.SelectDrawing(1);
        if (answer != platform::appkit::IDOK)
            return;
        symbol = chooser.m_symbolName;
    }
    {
        EngineCall call(*this);
        int32_t status = 0;
        Kelvo_pick_clear(&status);
        // The new symbol stays selected: the drag moves it.
        if (ws.PlaceSymbol(0.0, 0.0, symbol, 0.0, 0) == 0)
            return;
        ws.InquirePicked(0);
        ws.HidePicked();
        ws.UpdateView();
    }
    CreateBackgroundBuffer();
    SetInteractionState(5);
    new_symbol = 1;
    ApplyObjectBar();
}

void CVelmarView::OnUpdateErzeugenSymbol(platform::appkit::CmdUI& ui) {
    // Not while a command's own input loop runs.
    ui.Enable(interaction_state != 2);
}

} // namespace velmar
