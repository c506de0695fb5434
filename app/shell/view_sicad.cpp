// The SICAD import command.
#include "app/formats/sicad_import_dlg.h"
#include "app/model/drawing_workspace.h"
#include "app/shell/velmar_view.h"

namespace velmar {

namespace appkit = platform::appkit;

void CVelmarView::OnSicadSqdFileLesen() {
    // The dialog belongs to the frame; a click anywhere in the program stops a running import.
    CSicadImportDlg dlg(window());
    dlg.SetWorkspace(workspace_.get());
    dlg.click_test = [this] { return ImportCancelTest(); };
    dlg.DoModal();
}

void CVelmarView::OnUpdateSicadSqdFileLesen(appkit::CmdUI& ui) {
    ui.Enable(workspace_->engine_started != 0 && interaction_state != 2);
}

} // namespace velmar
