// What the workspace benchmarks share: the run's Qt application, a start directory copied from the
// workspace fixture, and a workspace started on a 1920 x 1080 headless window; the engine stopped
// and the folder removed at the end.
#pragma once

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/model/drawing_workspace.h"
#include "app/res/shell_resources.h"
#include "bench_session.h"
#include "platform/appkit/application.h"
#include "platform/window/window.h"

namespace velmar_bench {

class WorkspaceSession {
public:
    // prefix names the temporary start directory; prepare, when given, adds to it before the
    // engine starts (symbol folders, tables).
    explicit WorkspaceSession(const std::string& prefix,
                              void (*prepare)(const std::filesystem::path& dir) = nullptr) {
        app_ = offscreen_app<QApplication>();
        velmar::res::install_resources();
        dir_ = make_temp_folder(prefix);
        std::filesystem::copy(std::filesystem::path(VELMAR_FIXTURES) / "model" / "workspace", dir_,
                              std::filesystem::copy_options::recursive);
        if (prepare != nullptr)
            prepare(dir_);
        platform::appkit::set_start_directory(dir_);
        window_ = platform::wnd::HeadlessWindow::create({1920, 1080});
        ws_ = std::make_unique<velmar::CDrawingWorkspace>();
        if (ws_->InitEngine(reinterpret_cast<kelvo_window>(window_), nullptr) != 1)
            std::abort();
    }
    ~WorkspaceSession() {
        ws_->ExitEngine();
        ws_.reset();
        platform::appkit::set_start_directory({});
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    WorkspaceSession(const WorkspaceSession&) = delete;
    WorkspaceSession& operator=(const WorkspaceSession&) = delete;

    velmar::CDrawingWorkspace& ws() { return *ws_; }
    const std::filesystem::path& dir() const { return dir_; }
    platform::wnd::Window* window() const { return window_; }

private:
    std::unique_ptr<QApplication> app_;
    std::filesystem::path dir_;
    platform::wnd::Window* window_ = nullptr;
    std::unique_ptr<velmar::CDrawingWorkspace> ws_;
};

} // namespace velmar_bench
