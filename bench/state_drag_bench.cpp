// The cost of one pointer motion while the selection is dragged, on a full-HD view over 10,000
// and 1,000,000 lines of which 1,000 lie picked within about 200 x 200 pixels: a live move, a
// live rotation and kind 1 dragging a copy of those 1,000 (pick type 0, steps of a few pixels).
// Each must not depend on the drawing's size (within 25 %) and should cost at most three times
// updating and drawing the 1,000 into the display buffer alone. Reported without a goal: a
// frame-mode motion, a drag start (one render of the base image), a live motion with snapping
// on (one snap search more) and the hover motions of kind 15 and the edit mode (one hit search
// each). The crosshair is off: its cost is the feedback benchmark's.
#include "state_bench_support.h"

#include "engine/view/pick.h"
#include "engine/view/pick_hit.h"

#include <array>

namespace {

using namespace state_bench;

constexpr std::int64_t picked = 1000;
constexpr std::int64_t columns = 32;
constexpr double step = 6.25;        // 32 columns: 200 units wide, 32 rows high
constexpr double x0 = 800, y0 = 400; // the picked block's lower left, world units = pixels

// The elements from the node to the end of its list become the drawing's pick set.
void pick_from(kv_drawing* drawing, kv_list_node* first) {
    kv_list pick = nullptr;
    kv_list_node* last = nullptr;
    for (kv_list_node* node = first; node != nullptr; node = list_next(node)) {
        last = list_insert_after(last, list_value(node));
        if (pick == nullptr)
            pick = last;
    }
    pick_add_list(drawing, pick, 0);
}

// The drawing's first n - 1,000 lines spread out, then the 1,000 of the block, picked.
struct DragScene : Scene {
    explicit DragScene(std::int64_t n) : Scene(n - picked) {
        kv_list_node* tail = drawing->elements;
        while (list_next(tail) != nullptr)
            tail = list_next(tail);
        append_lines(drawing->elements, tail, picked, columns, step, x0, y0);
        pick_from(drawing, list_next(tail));
        drawing_set_bounds(drawing, KV_INIT_WINDOW, 0, 0, width, height);
        pick_set_type(drawing, 0, 0xFFFFFFFFu);
        state_flag_set(state, KV_SF_HANDLES, 0);
        state_flag_set(state, KV_SF_CROSSHAIR, 0);
    }
    // The device point of a world point.
    static kv_device_point at(double x, double y) {
        return {static_cast<std::int32_t>(x), static_cast<std::int32_t>(height - y)};
    }
    // Hovers over the block's first line and presses there.
    void grab() {
        const kv_device_point p = at(x0, y0);
        send(KV_MSG_MOTION, p.x, p.y);
        press(p.x, p.y);
    }
    void steps(benchmark::State& s) {
        const kv_device_point p = at(x0, y0);
        motions(s, {p.x + 4, p.y - 3}, {p.x - 3, p.y + 4});
        s.SetComplexityN(s.range(0));
    }
};

void drag_bench(benchmark::State& s, int kind, int live_flag, std::uint32_t pick_type) {
    DragScene scene(s.range(0));
    pick_set_type(scene.drawing, 1, pick_type);
    if (live_flag != 0)
        state_flag_set(scene.state, live_flag, 1);
    state_init(scene.state, kind, 0, nullptr, 0);
    scene.grab();
    scene.steps(s);
}

void BM_LiveMove(benchmark::State& s) {
    drag_bench(s, KV_KIND_MOVE, KV_SF_LIVE_MOVE, 0);
}
void BM_LiveRotate(benchmark::State& s) {
    drag_bench(s, KV_KIND_ROTATE, KV_SF_LIVE_ROTATE, 0);
}
void BM_FrameMove(benchmark::State& s) {
    drag_bench(s, KV_KIND_MOVE, 0, 0);
}
// With the default pick type: one snap search more.
void BM_LiveMoveSnapping(benchmark::State& s) {
    drag_bench(s, KV_KIND_MOVE, KV_SF_LIVE_MOVE, KV_PICK_TYPE_DEFAULT);
}
BENCHMARK(BM_LiveMove)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LiveRotate)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameMove)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LiveMoveSnapping)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// Kind 1 dragging a copy of another drawing's 1,000 picked lines.
void BM_CopyDrag(benchmark::State& s) {
    DragScene scene(s.range(0));
    kv_drawing* source = drawing_new();
    append_lines(source->elements, nullptr, picked, columns, step, x0, y0);
    pick_from(source, source->elements);
    state_flag_set(scene.state, KV_SF_DRAG_COPY, 1);
    state_init(scene.state, KV_KIND_POINTS, 1, nullptr, 0);
    state_pick_copy(scene.state, source);
    scene.steps(s);
    state_init(scene.state, KV_KIND_IDLE, 0, nullptr, 0);
    drawing_free(source);
}
BENCHMARK(BM_CopyDrag)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// A live move started and cancelled: the base image rendered once.
void BM_DragStart(benchmark::State& s) {
    DragScene scene(s.range(0));
    state_flag_set(scene.state, KV_SF_LIVE_MOVE, 1);
    state_init(scene.state, KV_KIND_MOVE, 0, nullptr, 0);
    for (auto _ : s) {
        scene.grab();
        state_exit(scene.state, scene.drawing, nullptr);
    }
    s.SetComplexityN(s.range(0));
}
BENCHMARK(BM_DragStart)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The hover of kind 15 at every motion: one hit search.
void BM_ResizeHover(benchmark::State& s) {
    DragScene scene(s.range(0));
    state_init(scene.state, KV_KIND_RESIZE, 0, nullptr, 0);
    scene.steps(s);
}
BENCHMARK(BM_ResizeHover)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// The hover of the edit mode at every motion: one hit search as well.
void BM_EditHover(benchmark::State& s) {
    DragScene scene(s.range(0));
    state_init(scene.state, KV_KIND_EDIT, 0, nullptr, 0);
    scene.steps(s);
}
BENCHMARK(BM_EditHover)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// The baseline: the 1,000 picked lines updated and drawn into the display buffer.
void BM_UpdateAndDrawPicked(benchmark::State& s) {
    DragScene scene(10'000);
    for (auto _ : s) {
        elem_list_update(scene.drawing->pick_set, scene.view);
        dev_elements_draw(scene.view, scene.drawing->pick_set, KV_DRAW_ALL);
    }
}
BENCHMARK(BM_UpdateAndDrawPicked)->Unit(benchmark::kMicrosecond);

} // namespace
