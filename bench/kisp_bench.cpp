// The script interpreter: a text of a million calls of a registered function through scanning,
// lookups, checks, the call and the write-back of its output; and a channel update that runs the
// code of every element of the channel in a view (must stay linear in the channel's size).
#include "engine/core/attribs.h"
#include "engine/core/device/view.h"
#include "engine/core/elem_names.h"
#include "engine/core/element.h"
#include "engine/core/engine_globals.h"
#include "engine/core/klv_asso.h"
#include "engine/script/kisp.h"
#include "engine/view/drawing_view.h"
#include "platform/base/c_format.h"
#include "platform/window/window.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace kelvo;

namespace {

// Works as the script's Add: arguments are numbered from 1, so 1 and 2 are the inputs A and B, and
// the sum leaves through argument 3, which the declaration marks as a pointer.
void add(std::uintptr_t, std::uintptr_t, kv_kisp_args* args) {
    std::int32_t a = 0;
    std::int32_t b = 0;
    kisp_args_int(args, 1, &a);
    kisp_args_int(args, 2, &b);
    kisp_args_int_set(args, 3, a + b);
}

// A started interpreter with the engine built-ins and the configuration's logical-id variables.
kv_kisp_context* start() {
    // Both benchmarks begin here and end with another reset, so neither builds on variables or
    // functions the other left in the engine globals.
    engine_globals_reset();
    engine_globals_init();
    // Defines KV_LOGID_NAME_000 to KV_LOGID_NAME_066; the number is padded to three digits.
    for (int id = 0; id < 67; ++id)
        Variable_define(nullptr, platform::format("KV_LOGID_NAME_%03d", id), 0, "../pics/",
                        KV_VT_STRING);
    kisp_builtins_engine_register();
    kv_kisp_context* ctx = nullptr;
    kisp_context_new(&ctx, 0);
    return ctx;
}

void BM_MillionCalls(benchmark::State& state) {
    kv_kisp_context* ctx = start();
    kisp_function_register(ctx->store, "void Add(int A, int B, int *Sum);", add, 0, nullptr);
    kv_kisp_frame* frame = nullptr;
    kisp_frame_new_with_vars(&frame, ctx, nullptr, 0);
    constexpr int calls = 1'000'000;
    std::string text;
    // n is both input and output, so each call needs the value the one before wrote back: after
    // three lines n is 3. The text is built once, outside the timed loop.
    for (int i = 0; i < calls; ++i)
        text += "Add(n, 1, n);\n";
    for (auto _ : state) {
        const std::int32_t zero = 0;
        // Each pass must start from 0 again, or the second would end at 2,000,000 and fail the
        // check below.
        Variable_define(frame->store, "n", 14, &zero, KV_VT_INT);
        if (Kisp_execute(frame, text, 0) != 0)
            std::abort();
        const kv_variable* n = Variable_find(frame->store, "n", 14);
        if (n == nullptr || n->value.i != calls)
            std::abort();
    }
    state.SetItemsProcessed(state.iterations() * calls);
    kisp_frame_free(&frame);
    kisp_context_free(&ctx);
    engine_globals_reset();
}
BENCHMARK(BM_MillionCalls)->Unit(benchmark::kMillisecond);

kv_view* bench_view() {
    // Made on the first call and then shared by every later run, so a drawing only borrows it.
    static kv_view* view = [] {
        kv_view* v = nullptr;
        view_ctx_new(v);
        platform::wnd::Window* window = platform::wnd::HeadlessWindow::create({400, 400});
        dev_view_form(v, window, "/nonexistent");
        dev_view_assign(v, window);
        dev_view_resize(v, KV_BUFFER_BASE | KV_BUFFER_DISPLAY);
        return v;
    }();
    return view;
}

// n short named lines of channel "K1" whose code sets and reads their colour.
kv_drawing* channel_drawing(std::int64_t n) {
    kv_drawing* d = drawing_new();
    kv_attribs a{};
    a.bytes[KV_LINE_TYPE] = 1;
    a.bytes[KV_LINE_COLOR] = 1;
    const std::string code =
        "AttrSet(\"$SYSPICK\", KV_LINE_COLOR, VAL); AttrGet(\"$SYSPICK\", KV_LINE_COLOR, c);";
    kv_list_node* last = nullptr;
    for (std::int64_t i = 0; i < n; ++i) {
        // Element 805 runs from (5, 2) to (7, 3). Rows hold 400 elements and the pattern starts
        // over after 160,000, so in the larger run the last 40,000 lie on top of the first.
        const double x = static_cast<double>(i % 400);
        const double y = static_cast<double>((i / 400) % 400);
        const kv_point points[2] = {{x, y}, {x + 2, y + 1}};
        kv_element* e = nullptr;
        elem_new(&e, KV_LINE, 1, 0, 0, 2, 0, points, nullptr, &a);
        std::string name = "E";
        name += std::to_string(i);
        elem_set_name(e, name.c_str(), static_cast<int>(name.size()), 1);
        elem_asso_set(e, KV_ASSO_CHANNEL, 0, "K1", 2, 1);
        elem_asso_set(e, KV_EV_DYN_WRITE, 0, code.data(), static_cast<int>(code.size()), 1);
        // Keeping the tail avoids walking the list for each insertion, so the set-up stays linear;
        // the first node becomes the head.
        last = list_insert_after(last, reinterpret_cast<std::uintptr_t>(e));
        if (d->elements == nullptr)
            d->elements = last;
    }
    drawing_attach_view(d, bench_view());
    drawing_set_bounds(d, KV_INIT_WINDOW, 0, 0, 400, 400);
    return d;
}

void BM_ChannelUpdate(benchmark::State& state) {
    kv_kisp_context* ctx = start();
    kv_drawing* d = channel_drawing(state.range(0));
    kisp_context_drawing_set(ctx, d);
    const std::int32_t init_flags = 1;
    // The context keeps a pointer to this local, which therefore has to outlive it; the context is
    // freed before the function returns.
    ctx->init_flags = &init_flags;
    kv_kisp_frame* frame = nullptr;
    kisp_frame_new_with_vars(&frame, ctx, nullptr, 0);
    // The elements' code reads the colour into c, so it is defined before the first update.
    Variable_define(frame->store, "c", 14, "", KV_VT_STRING);
    for (auto _ : state) {
        if (Kisp_execute(frame, "ChannelUpdate(\"K1\", \"3\");", 0) != 0 || frame->status != 0)
            std::abort();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
    kisp_frame_free(&frame);
    kisp_context_free(&ctx);
    // The next run uses the same view again, so the drawing lets go of it before being freed.
    d->view = nullptr;
    drawing_free(d);
    engine_globals_reset();
}
// Two sizes, one double the other, let the linear fit show growth: 200,000 elements should take
// about twice as long as 100,000.
BENCHMARK(BM_ChannelUpdate)
    ->Arg(100'000)
    ->Arg(200'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
