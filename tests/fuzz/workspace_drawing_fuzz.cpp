// Reads arbitrary bytes as the drawing of a started workspace on a headless window, hands each
// top-level element to the element record (full inquiry, object association, heights, writing it
// back), then saves the drawing and loads the saving again. Message boxes are answered at once.
#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/model/drawing_workspace.h"
#include "app/res/resource_ids.h"
#include "fuzz_scratch_folder.h"
#include "include/kelvo.h"
#include "platform/appkit/application.h"
#include "platform/appkit/message_box.h"
#include "platform/window/window.h"

namespace {

// Elements looked at per input: enough for every seed, few enough to stay fast.
constexpr int kMaxElements = 64;

struct World {
    World() {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        app = new QApplication(argc, argv);
        velmar::res::install_resources();
        platform::appkit::set_message_box_hook(
            [](const platform::appkit::MessageBoxRequest&) { return int(platform::appkit::IDOK); });
        std::filesystem::copy(std::filesystem::path(VELMAR_FIXTURES) / "model" / "workspace",
                              scratch.path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        platform::appkit::set_start_directory(scratch.path());
        window = platform::wnd::HeadlessWindow::create({320, 240});
        workspace = new velmar::CDrawingWorkspace;
        if (workspace->InitEngine(reinterpret_cast<kelvo_window>(window), nullptr) != 1)
            std::abort();
    }
    int argc = 1;
    char name[24] = "workspace_drawing_fuzz";
    char* argv[2] = {name, nullptr};
    QApplication* app = nullptr;
    velmar_fuzz::ScratchFolder scratch{"workspace_drawing"};
    platform::wnd::Window* window = nullptr;
    velmar::CDrawingWorkspace* workspace = nullptr;
};

World* g_world = nullptr;

// At the process's end: the engine stopped, the workspace gone (its tables written into the
// scratch start directory), the folder removed, Qt ended.
void end_world() {
    g_world->workspace->ExitEngine();
    delete g_world->workspace;
    delete g_world;
}

World& world() {
    if (g_world == nullptr) {
        g_world = new World;
        std::atexit(end_world);
    }
    return *g_world;
}

// The workspace's members on the picked element; the walk goes on from it afterwards.
void use_element(velmar::CDrawingWorkspace& ws) {
    int32_t status = 0;
    int32_t stored = -1;
    Kelvo_pick_store(&stored, &status);
    ws.InquirePicked(1);
    std::string name;
    ws.GetObjectAssociation(name, -1);
    ws.StorePickedHeights();
    ws.ChangePicked();
    Kelvo_pick_clear(&status);
    if (stored != -1)
        Kelvo_pick_restore(stored, &status);
}

} // namespace

// The Qt application lives until the process ends (a fuzzer has no last input), so the font
// configuration Qt loaded for the texts drawn is never given back; that is not a leak of ours.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    World& w = world();
    velmar::CDrawingWorkspace& ws = *w.workspace;
    const std::string dir = w.scratch.dir() + "/";
    w.scratch.write("in.vlm", std::string_view(reinterpret_cast<const char*>(data), size));

    int32_t status = 0;
    ws.LoadDrawing(dir, "in.vlm");

    // The top-level elements in list order: first, down into the drawing's list, then next.
    int32_t depth = 0;
    int32_t type = -1;
    uint32_t mask = 0;
    Kelvo_pick_first(&depth, &type, &mask, &status);
    int32_t step = Kelvo_pick_down(&depth, &type, &mask, &status);
    for (int n = 0; n < kMaxElements && step == 0; ++n) {
        use_element(ws);
        step = Kelvo_pick_next(&depth, &type, &mask, &status);
    }
    Kelvo_pick_clear(&status);

    // What the workspace saved (binary, with its view record) it reads back.
    if (ws.SaveDrawingTo(dir, "out.vlm") == 1 && ws.LoadDrawing(dir, "out.vlm") != 1)
        std::abort();
    return 0;
}
