// The commands that import drawings and points of other programs' files into the drawing and
// export the drawing to them.
#include "app/formats/koordinaten_lesen_dlg.h"
#include "app/res/resource_ids.h"
#include "app/shell/velmar_view.h"

#include <QPointer>

namespace velmar {

using platform::appkit::CommandEntry;

namespace {

using V = CVelmarView;

constexpr CommandEntry<CVelmarView> kImportCommands[] = {
    {res::ID_IMPORT_KOORDINATENDATEI, &V::OnDateiImportKoordinatendatei, &V::OnUpdateLoopCommand},
};

} // namespace

std::span<const CommandEntry<CVelmarView>> CVelmarView::ImportCommands() {
    return kImportCommands;
}

void CVelmarView::OnDateiImportKoordinatendatei() {
    ApplyObjectBar();
    const QPointer<CVelmarView> self(this);
    // On the heap: it goes with the frame should the frame be closed while it runs.
    const QPointer<CKoordinatenLesenDlg> dialog =
        new CKoordinatenLesenDlg(workspace_.get(), window());
    dialog->DoModal();
    delete dialog.data();
    if (self == nullptr)
        return;
    // The sheet may have changed: the scroll bars follow it.
    UpdateScrollBars();
}

} // namespace velmar
