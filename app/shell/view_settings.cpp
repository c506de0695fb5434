// The settings commands: the global settings of the program in their dialogs.
#include "app/dialogs/textfont_dlg.h"
#include "app/res/resource_ids.h"
#include "app/shell/velmar_view.h"

namespace velmar {

// ---- fonts ----

// The font assignment rewrites the font slots of the engine configuration, which the engine
// reads at its next start; the drawing is not touched.
void CVelmarView::OnEinstellungenGlobaleEinstellungenTextfontZuordnung() {
    CTextfontDlg dialog(nullptr);
    dialog.DoModal();
}

// ---- command table ----

namespace {

using platform::appkit::CommandEntry;
using V = CVelmarView;

constexpr CommandEntry<CVelmarView> kSettingsCommands[] = {
    {res::ID_TEXTFONT_ZUORDNUNG, &V::OnEinstellungenGlobaleEinstellungenTextfontZuordnung, nullptr},
};

} // namespace

std::span<const CommandEntry<CVelmarView>> CVelmarView::SettingsCommands() {
    return kSettingsCommands;
}

} // namespace velmar
