// The settings commands: dialogs that set up colours, layers, fill patterns, fonts and filters.
#include "app/res/resource_ids.h"
#include "app/shell/velmar_view.h"
#include "app/workspace_dialogs/folieneinstellung_dlg.h"

namespace velmar {

namespace {

using platform::appkit::CommandEntry;
using V = CVelmarView;

} // namespace

// ---- layers ----

void CVelmarView::OnAktuelleArbeitsfolieEinstellen() {
    // The example layer tree keeps nothing: whatever the user does in it leaves the drawing.
    CFolieneinstellungDlg dialog(nullptr);
    dialog.DoModal();
}

// ---- command table ----

namespace {

constexpr CommandEntry<CVelmarView> kSettingsCommands[] = {
    {res::ID_AKTUELLE_ARBEITSFOLIE, &V::OnAktuelleArbeitsfolieEinstellen, nullptr},
};

} // namespace

std::span<const CommandEntry<CVelmarView>> CVelmarView::SettingsCommands() {
    return kSettingsCommands;
}

} // namespace velmar
