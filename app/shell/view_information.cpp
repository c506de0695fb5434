// The information commands: the drawing totalled by line or area definition in the object
// information list.
#include "app/res/resource_ids.h"
#include "app/shell/velmar_view.h"
#include "app/shell/view_engine_call.h"
#include "app/workspace_dialogs/objekt_info_dlg.h"

namespace velmar {

namespace {

using platform::appkit::CommandEntry;
using V = CVelmarView;

constexpr CommandEntry<CVelmarView> kInformationCommands[] = {
    {res::ID_INFO_FLAECHENOBJEKTE, &V::OnInformationFlaechenobjekte, &V::OnUpdateInformation},
    {res::ID_INFO_STRECKENOBJEKTE, &V::OnInformationStreckenobjekte, &V::OnUpdateInformation},
};

} // namespace

std::span<const CommandEntry<CVelmarView>> CVelmarView::InformationCommands() {
    return kInformationCommands;
}

void CVelmarView::OnInformationFlaechenobjekte() {
    // The list selects and measures in the engine while it opens: the view waits.
    EngineCall call(*this);
    CObjektInfoDlg dialog(*workspace_, 1, window());
    dialog.DoModal();
}

void CVelmarView::OnInformationStreckenobjekte() {
    EngineCall call(*this);
    CObjektInfoDlg dialog(*workspace_, 0, window());
    dialog.DoModal();
}

void CVelmarView::OnUpdateInformation(platform::appkit::CmdUI& ui) {
    ui.Enable(started_ && interaction_state != 2);
}

} // namespace velmar
