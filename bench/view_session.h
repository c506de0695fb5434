// What the benchmarks of the program's window share: the run's Qt application, a start directory
// copied from the shell tests' one, message boxes answered in their place and a started view of
// 1920 x 1080 over drawings of many lines.
#pragma once

#include <QApplication>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/res/resource_ids.h"
#include "app/shell/velmar_doc.h"
#include "app/shell/velmar_view.h"
#include "bench_session.h"
#include "platform/appkit/application.h"
#include "platform/appkit/message_box.h"

namespace velmar_bench {

class ViewSession {
public:
    explicit ViewSession(const std::string& name) {
        namespace fs = std::filesystem;
        app_ = offscreen_app<QApplication>();
        velmar::res::install_resources();
        dir_ = make_temp_folder(name);
        fs::copy(fs::path(VELMAR_FIXTURES) / "app", dir_, fs::copy_options::recursive);
        platform::appkit::set_start_directory(dir_);
        platform::appkit::set_message_box_hook(
            [](const platform::appkit::MessageBoxRequest&) { return int(platform::appkit::IDOK); });
        view_ = new velmar::CVelmarView(doc_);
        view_->Pane()->resize(1920, 1080);
        view_->Pane()->show();
        QApplication::processEvents();
        view_->OnInitialUpdate(QString(), {});
        QApplication::processEvents();
        if (view_->record()->client_rect().right != 1920)
            std::abort();
    }
    ~ViewSession() {
        delete view_->Pane();
        platform::appkit::set_message_box_hook({});
        platform::appkit::set_start_directory({});
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ViewSession(const ViewSession&) = delete;
    ViewSession& operator=(const ViewSession&) = delete;

    velmar::CVelmarView& view() { return *view_; }
    velmar::CDrawingWorkspace& ws() { return view_->Workspace(); }

    // Drawing 1 with n lines, fitted into the window and drawn; made again only when n changes
    // (true then).
    bool drawing(std::int64_t n) {
        if (n == lines_)
            return false;
        view_->SetInteractionState(0);
        fill_with_lines(n);
        if (n > 0)
            ws().FitDrawingBounds();
        // The whole drawing, and the snap distance of 8 pixels at that scale.
        view_->OnZoomenOriginal();
        lines_ = n;
        return true;
    }

private:
    std::unique_ptr<QApplication> app_;
    std::filesystem::path dir_;
    velmar::CVelmarDoc doc_;
    velmar::CVelmarView* view_ = nullptr;
    std::int64_t lines_ = -1;
};

} // namespace velmar_bench
