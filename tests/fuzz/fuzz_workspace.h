// A started drawing workspace for the fuzz entry points of the program's model: a Qt application,
// a scratch start directory holding a copy of the workspace fixture, and a workspace started on a
// headless window, with message boxes answered at once. Made on the first input of a process;
// at the process's end the engine is stopped, the workspace goes (its tables written into the
// scratch folder), the folder is removed and Qt ends.
#pragma once

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/model/drawing_workspace.h"
#include "app/res/resource_ids.h"
#include "fuzz_scratch_folder.h"
#include "platform/appkit/application.h"
#include "platform/appkit/message_box.h"
#include "platform/window/window.h"

namespace velmar_fuzz {

class FuzzWorkspace {
public:
    // The process's workspace, made on first use in a folder named after the reader, on a
    // window of width x height; prepare adds to the start directory before the engine starts.
    static FuzzWorkspace&
    get(const char* reader, int width, int height,
        const std::function<void(const std::filesystem::path& start)>& prepare = {}) {
        static FuzzWorkspace* one = nullptr;
        if (one == nullptr) {
            one = new FuzzWorkspace(reader, width, height, prepare);
            std::atexit([] {
                one->workspace->ExitEngine();
                delete one->workspace;
                delete one;
            });
        }
        return *one;
    }

    velmar::CDrawingWorkspace& ws() { return *workspace; }
    // The start directory, with a trailing "/".
    std::string dir() const { return scratch.dir() + "/"; }

    ScratchFolder scratch;

private:
    FuzzWorkspace(const char* reader, int width, int height,
                  const std::function<void(const std::filesystem::path&)>& prepare)
        : scratch(reader), name_(std::string(reader) + "_fuzz") {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        argv_[0] = name_.data();
        app_ = new QApplication(argc_, argv_);
        velmar::res::install_resources();
        platform::appkit::set_message_box_hook(
            [](const platform::appkit::MessageBoxRequest&) { return int(platform::appkit::IDOK); });
        std::filesystem::copy(std::filesystem::path(VELMAR_FIXTURES) / "model" / "workspace",
                              scratch.path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        if (prepare)
            prepare(scratch.path());
        platform::appkit::set_start_directory(scratch.path());
        window_ = platform::wnd::HeadlessWindow::create({width, height});
        workspace = new velmar::CDrawingWorkspace;
        if (workspace->InitEngine(reinterpret_cast<kelvo_window>(window_), nullptr) != 1)
            std::abort();
    }

    std::string name_;
    int argc_ = 1;
    char* argv_[2] = {nullptr, nullptr};
    QApplication* app_ = nullptr;
    platform::wnd::Window* window_ = nullptr;
    velmar::CDrawingWorkspace* workspace = nullptr;
};

} // namespace velmar_fuzz

// The Qt application lives until the process ends (a fuzzer has no last input), so the font
// configuration Qt loaded for the texts drawn is never given back; that is not a leak of ours.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
