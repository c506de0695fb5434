// The document: its title and the save question when the frame closes.
#include "app/shell/velmar_doc.h"

#include "app/res/resource_ids.h"
#include "app/res/shell_resources.h"
#include "app/shell/velmar_view.h"
#include "include/kelvo.h"
#include "platform/appkit/message_box.h"

#include <utility>

namespace velmar {

CVelmarDoc::CVelmarDoc() : title_(QString::fromUtf8(res::kUntitled)) {}

CVelmarDoc::~CVelmarDoc() = default;

bool CVelmarDoc::OnNewDocument() {
    SetTitle(QString::fromUtf8(res::kUntitled));
    return true;
}

void CVelmarDoc::OnCloseDocument() {}

bool CVelmarDoc::CanCloseFrame(QWidget* /*frame*/) {
    // Without a running engine there is no drawing to lose.
    if (view_ == nullptr || view_->Workspace().engine_started == 0)
        return true;
    // The question is about the drawing, not the 3-D picture shown in its place.
    view_->LeaveView3D();
    int32_t status = 0;
    if (Kelvo_drawing_status_get(&status) == 0)
        return true;
    if (platform::appkit::message_box(res::IDS_SAVE_QUESTION, platform::appkit::MbButtons::yes_no,
                                      platform::appkit::MbIcon::question) !=
        platform::appkit::IDYES)
        return true;
    // A save that was cancelled or failed keeps the window open: the drawing is not lost.
    return view_->OnFileSave();
}

void CVelmarDoc::SetTitle(const QString& title) {
    if (title == title_)
        return;
    title_ = title;
    if (title_handler_)
        title_handler_(title_);
}

void CVelmarDoc::SetTitleHandler(std::function<void(const QString&)> handler) {
    title_handler_ = std::move(handler);
}

bool CVelmarDoc::OnCmdMsg(int /*id*/, platform::appkit::CmdUI* /*ui*/) {
    return false;
}

} // namespace velmar
