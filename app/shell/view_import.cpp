// The commands that import drawings and points of other programs' files into the drawing and
// export the drawing to them.
#include "app/res/resource_ids.h"
#include "app/shell/velmar_view.h"

namespace velmar {

using platform::appkit::CommandEntry;
using V = CVelmarView;

namespace {

constexpr CommandEntry<CVelmarView> kImportCommands[] = {
    {res::ID_IMPORT_CADDY_PIC, &V::OnDateiImportCaddyPic, &V::OnUpdateInformation},
    {res::ID_IMPORT_CADDY_SYB, &V::OnDateiImportCaddySyb, &V::OnUpdateInformation},
    {res::ID_EXPORT_CADDY, &V::OnDateiExportCaddy, &V::OnUpdateInformation},
};

} // namespace

std::span<const CommandEntry<CVelmarView>> CVelmarView::ImportCommands() {
    return kImportCommands;
}

} // namespace velmar
