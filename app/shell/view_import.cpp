// The commands that import drawings and points of other programs' files into the drawing and
// export the drawing to them.
#include "app/formats/dxf_import.h"
#include "app/formats/koordinaten_lesen_dlg.h"
#include "app/model/engine_progress.h"
#include "app/model/pictures_folder.h"
#include "app/res/resource_ids.h"
#include "app/res/shell_resources.h"
#include "app/shell/velmar_doc.h"
#include "app/shell/velmar_view.h"
#include "app/shell/view_engine_call.h"
#include "platform/appkit/application.h"
#include "platform/appkit/file_dialog.h"
#include "platform/appkit/message_box.h"

#include <optional>

#include <QPointer>

namespace velmar {

namespace {

namespace appkit = platform::appkit;
using appkit::CommandEntry;
using V = CVelmarView;

constexpr CommandEntry<CVelmarView> kImportCommands[] = {
    {res::ID_IMPORT_DXF, &V::OnDateiImportDxf, &V::OnUpdateImportCommand},
    {res::ID_IMPORT_KOORDINATENDATEI, &V::OnDateiImportKoordinatendatei, &V::OnUpdateLoopCommand},
    {res::ID_IMPORT_SICAD, &V::OnSicadSqdFileLesen, &V::OnUpdateSicadSqdFileLesen},
    {res::ID_IMPORT_CADDY_PIC, &V::OnDateiImportCaddyPic, &V::OnUpdateInformation},
    {res::ID_IMPORT_CADDY_SYB, &V::OnDateiImportCaddySyb, &V::OnUpdateInformation},
    {res::ID_EXPORT_CADDY, &V::OnDateiExportCaddy, &V::OnUpdateInformation},
};

} // namespace

std::span<const CommandEntry<CVelmarView>> CVelmarView::ImportCommands() {
    return kImportCommands;
}

void CVelmarView::OnUpdateImportCommand(appkit::CmdUI& ui) {
    ui.Enable(workspace_->engine_started != 0 && interaction_state != 2);
}

void CVelmarView::OnDateiImportDxf() {
    // The converted drawing replaces the one shown.
    if (!AskSaveBeforeReplace())
        return;
    const std::optional<QString> chosen = appkit::file_dialog(appkit::make_file_request(
        true, QString::fromUtf8(res::kDxfExtension), QString::fromUtf8(res::kDxfPattern),
        QString::fromUtf8(res::kDxfFilter), PicturesFolder()));
    if (!chosen)
        return;

    DxfImportResult result;
    {
        EngineCall call(*this);
        CDrawingWorkspace& ws = *workspace_;
        const DxfImportFolders folders{appkit::start_directory(), ws.GetScratchFolder(),
                                       ws.GetSymbolDirectory()};
        ShowPane(0, QString::fromUtf8(res::kDxfConverting));
        // The converter calls for every entity: the bar moves when the percent does, and a
        // waiting left press cancels (the test itself looks at most every few milliseconds).
        ws.progress.Begin(ProgressPhase::converting, 100);
        int shown = 0;
        const DxfProgress progress = [this, &ws, &shown](int percent) {
            if (percent != shown) {
                shown = percent;
                ws.progress.Advance(percent);
            }
            return ImportCancelTest();
        };
        result = ConvertDxf(*chosen, folders, progress);
        ws.progress.End();
        ShowPane(0, QString());
    }
    if (!result.message.isEmpty())
        appkit::message_box(result.message);
    if (result.drawing.empty())
        return;
    // Loaded as "Öffnen..." loads; the scratch file's name is no title for the drawing.
    if (OpenFile(QString::fromStdString(result.drawing.string())))
        doc_.SetTitle(QString::fromUtf8(res::kUntitled));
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
