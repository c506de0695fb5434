// Reads arbitrary bytes as the drawing of a started workspace on a headless window, hands each
// top-level element to the element record (full inquiry, object association, heights, writing it
// back), then saves the drawing and loads the saving again. Message boxes are answered at once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_workspace.h"
#include "include/kelvo.h"

namespace {

// Elements looked at per input: enough for every seed, few enough to stay fast.
constexpr int kMaxElements = 64;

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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velmar_fuzz::FuzzWorkspace& w = velmar_fuzz::FuzzWorkspace::get("workspace_drawing", 320, 240);
    velmar::CDrawingWorkspace& ws = w.ws();
    const std::string dir = w.dir();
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
