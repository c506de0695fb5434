// The settings commands of the view.
#include "app/dialogs/farbpalette_dlg.h"
#include "app/res/resource_ids.h"
#include "app/shell/velmar_view.h"

namespace velmar {

namespace {

using platform::appkit::CommandEntry;
using V = CVelmarView;

} // namespace

// ---- Colour palette ----

void CVelmarView::OnEinstellungenGlobaleEinstellungenFarbpalette() {
    // The editor stands alone: it writes the palette file, which the engine reads at the next
    // start.
    CFarbpaletteDlg dialog;
    dialog.DoModal();
}

// ---- Command table ----

namespace {

constexpr CommandEntry<CVelmarView> kSettingsCommands[] = {
    {res::ID_FARBPALETTE, &V::OnEinstellungenGlobaleEinstellungenFarbpalette, nullptr},
};

} // namespace

std::span<const CommandEntry<CVelmarView>> CVelmarView::SettingsCommands() {
    return kSettingsCommands;
}

} // namespace velmar
