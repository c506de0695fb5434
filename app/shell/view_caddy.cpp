// The CADdy commands: drawings (PIC) and symbols (SYB) imported, the drawing exported as PIC.
#include <QPointer>
#include <QString>

#include <optional>

#include "app/formats/caddy_export.h"
#include "app/formats/caddy_import.h"
#include "app/formats/caddy_inf_map.h"
#include "app/model/drawing_workspace.h"
#include "app/model/file_path.h"
#include "app/res/shell_resources.h"
#include "app/shell/velmar_view.h"
#include "app/shell/view_engine_call.h"
#include "include/kelvo.h"
#include "platform/appkit/file_dialog.h"
#include "platform/appkit/message_box.h"
#include "platform/appkit/wait_cursor.h"

namespace velmar {

namespace appkit = platform::appkit;

namespace {

// The file dialog of a CADdy file kind (its extension, first name and filter); the chosen path as
// CP1252, nullopt when cancelled. A path the code page cannot hold names no file the program can
// reach: the command's failure text.
std::optional<std::string> ask_caddy_file(bool open, const char* extension, const char* pattern,
                                          const char* filter, const QString& failure) {
    const std::optional<QString> chosen = appkit::file_dialog(appkit::make_file_request(
        open, QString::fromUtf8(extension), QString::fromUtf8(pattern), QString::fromUtf8(filter)));
    if (!chosen)
        return std::nullopt;
    std::optional<std::string> path = CaddyPathFromDialog(*chosen);
    if (!path)
        appkit::message_box(failure);
    return path;
}

} // namespace

void CVelmarView::OnDateiImportCaddyPic() {
    const std::optional<std::string> path =
        ask_caddy_file(true, res::kCaddyPicExtension, res::kCaddyPicPattern, res::kCaddyPicFilter,
                       CaddyOpenFailedText());
    if (!path)
        return;
    CCaddyInfMap map;
    map.SelectAndLoad();
    CaddyCounts counts;
    int read = 1;
    {
        EngineCall call(*this);
        const appkit::WaitCursor wait;
        read = CaddyImportPic(CFilePath(path->c_str()), *workspace_, map, &counts);
    }
    // The summary over the drawing as it is now.
    if (read == 0)
        appkit::message_box(CaddySummary(counts));
}

void CVelmarView::OnDateiImportCaddySyb() {
    if (!AskSaveBeforeReplace())
        return;
    const std::optional<std::string> path =
        ask_caddy_file(true, res::kCaddySybExtension, res::kCaddySybPattern, res::kCaddySybFilter,
                       CaddyOpenFailedText());
    if (!path)
        return;
    bool has_elements = false;
    CaddyCounts counts;
    int read = 1;
    {
        EngineCall call(*this);
        const appkit::WaitCursor wait;
        CDrawingWorkspace& ws = *workspace_;
        // The drawing is emptied only once the file has shown itself a symbol file.
        read = CaddyImportSyb(
            CFilePath(path->c_str()), ws,
            [&ws] {
                int32_t status = 0;
                if (Kelvo_pick_all(1, &status) == 0)
                    ws.DeletePicked();
                return true;
            },
            &counts);
        int32_t status = 0;
        has_elements = read == 0 && Kelvo_pick_all(1, &status) == 0;
        Kelvo_pick_clear(&status);
    }
    if (read == 0)
        appkit::message_box(CaddySummary(counts));
    // An empty drawing has nothing to save as a symbol.
    if (has_elements)
        SavePickedAsPart();
}

void CVelmarView::OnDateiExportCaddy() {
    const std::optional<std::string> path =
        ask_caddy_file(false, res::kCaddyPicExtension, res::kCaddyPicPattern, res::kCaddyPicFilter,
                       CaddyWriteFailedText());
    if (!path)
        return;
    EngineCall call(*this);
    const appkit::WaitCursor wait;
    CaddyExportPic(CFilePath(path->c_str()), *workspace_);
}

} // namespace velmar
