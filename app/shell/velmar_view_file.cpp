// The file commands "&Neu", "Öffnen..." and "Speichern", and files dropped on the view.
#include "app/model/pictures_folder.h"
#include "app/res/resource_ids.h"
#include "app/res/shell_resources.h"
#include "app/shell/velmar_doc.h"
#include "app/shell/velmar_view.h"
#include "app/shell/view_engine_call.h"
#include "platform/appkit/application.h"
#include "platform/appkit/file_dialog.h"
#include "platform/appkit/message_box.h"
#include "platform/base/cp1252.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <string>

namespace velmar {

namespace {

using platform::appkit::IDYES;
using platform::appkit::MbButtons;
using platform::appkit::MbIcon;

std::optional<QString> ask_drawing_file(bool open) {
    const platform::appkit::FileDialogRequest request = platform::appkit::make_file_request(
        open, QString::fromUtf8(res::kDrawingExtension), QString::fromUtf8(res::kDrawingPattern),
        QString::fromUtf8(res::kDrawingFilter), PicturesFolder());
    return platform::appkit::file_dialog(request);
}

bool ask_save() {
    return platform::appkit::message_box(res::IDS_SAVE_QUESTION, MbButtons::yes_no,
                                         MbIcon::question) == IDYES;
}

// The engine's text of a path.
std::string engine_path(const QString& path) {
    return platform::utf16_to_cp1252(path.toStdU16String());
}

} // namespace

void CVelmarView::OnFileNew() {
    // Asked whatever the change status; a save that did not happen keeps the drawing.
    if (ask_save() && !OnFileSave())
        return;
    {
        EngineCall call(*this);
        int32_t status = 0;
        Kelvo_drawing_clear(&status);
        Kelvo_view_clear(&status);
        workspace_->ForgetFeedback();
        workspace_->SetDrawingBounds(0.0, 0.0, 210.0, 297.0);
    }
    doc_.SetTitle(QString::fromUtf8(res::kUntitled));
    ShowSettings(0);
}

bool CVelmarView::AskSaveBeforeReplace() {
    // Only a drawing with elements and changes is worth the question.
    int32_t status = 0;
    if (Kelvo_pick_all(1, &status) == 0) {
        Kelvo_pick_clear(&status);
        if (Kelvo_drawing_status_get(&status) != 0 && ask_save() && !OnFileSave())
            return false;
    }
    return true;
}

void CVelmarView::OnFileOpen() {
    if (!AskSaveBeforeReplace())
        return;
    const std::optional<QString> chosen = ask_drawing_file(true);
    if (!chosen)
        return;
    OpenFile(*chosen);
}

bool CVelmarView::OpenFile(const QString& path) {
    // The drawing shown stays until the file has been read: a file that cannot be read leaves
    // it, its picture and its title as they were.
    if (!LoadFile(path))
        return false;
    HideScrollBars();
    return true;
}

bool CVelmarView::LoadFile(const QString& path) {
    // Folder and name split at the last separator of either kind: a path from a command line may
    // use backslashes.
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
    const QString name = path.mid(cut);
    int loaded = 0;
    {
        EngineCall call(*this);
        loaded = workspace_->LoadDrawing(engine_path(path.left(cut)), engine_path(name));
    }
    if (loaded == 0)
        return false;
    doc_.SetTitle(name);
    UpdateSnapDistance();
    return true;
}

bool CVelmarView::OnFileSave() {
    const std::optional<QString> chosen = ask_drawing_file(false);
    if (!chosen)
        return false;
    int saved = 0;
    {
        EngineCall call(*this);
        saved = workspace_->SaveDrawing(engine_path(*chosen));
    }
    if (saved == 0)
        return false;
    doc_.SetTitle(QFileInfo(*chosen).fileName());
    return true;
}

// ---- Drops ----

void CVelmarView::OnDropFiles(const QStringList& paths) {
    if (paths.isEmpty())
        return;
    const QString first = QFileInfo(paths.front()).absoluteFilePath();
    RunWhenIdle([this, first] {
        LeaveView3D();
        OpenFile(first);
    });
}

void CVelmarView::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CVelmarView::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths.push_back(url.toLocalFile());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    OnDropFiles(paths);
}

} // namespace velmar
