// The commands that import drawings and points of other programs' files into the drawing and
// export the drawing to them.
#include "app/res/resource_ids.h"
#include "app/shell/velmar_view.h"

namespace velmar {

using platform::appkit::CommandEntry;

std::span<const CommandEntry<CVelmarView>> CVelmarView::ImportCommands() {
    return {};
}

} // namespace velmar
