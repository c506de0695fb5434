// The commands that import drawings and points of other programs' files into the drawing and
// export the drawing to them.
#include "app/res/resource_ids.h"
#include "app/shell/velmar_view.h"

namespace velmar {

using platform::appkit::CommandEntry;
using V = CVelmarView;

namespace {

constexpr CommandEntry<CVelmarView> kImportCommands[] = {
    {res::ID_IMPORT_SICAD, &V::OnSicadSqdFileLesen, &V::OnUpdateSicadSqdFileLesen},
};

} // namespace

std::span<const CommandEntry<CVelmarView>> CVelmarView::ImportCommands() {
    return kImportCommands;
}

} // namespace velmar
