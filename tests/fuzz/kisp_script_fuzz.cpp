// Runs arbitrary bytes as a script in a context whose drawing, three named lines with code and a
// channel, is shown in a headless view: every built-in, a loader, a host for tasks (at most 8
// ticks), a data folder with two script files and a step budget of 10,000. The bytes are also
// parsed as a prototype. Every run must end with a clean status and the depth back at 0.
#include "engine/core/attribs.h"
#include "engine/core/config_file.h"
#include "engine/core/device/view.h"
#include "engine/core/elem_names.h"
#include "engine/core/element.h"
#include "engine/core/engine_globals.h"
#include "engine/core/klv_asso.h"
#include "engine/script/kisp.h"
#include "engine/view/drawing_view.h"
#include "engine/view/pick.h"
#include "fuzz_scratch_folder.h"
#include "platform/window/window.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace kelvo;

// Built on the first call and kept for the whole process, so the view outlives every input;
// whatever a run hangs on it, such as the script context, has to be taken off again before that
// run ends.
kv_view* fuzz_view() {
    static kv_view* view = [] {
        kv_view* v = nullptr;
        view_ctx_new(v);
        platform::wnd::Window* window = platform::wnd::HeadlessWindow::create({64, 64});
        dev_view_form(v, window, "/nonexistent");
        dev_view_assign(v, window);
        dev_view_resize(v, KV_BUFFER_BASE | KV_BUFFER_DISPLAY);
        return v;
    }();
    return view;
}

// A horizontal line from x 5 to x 40 at height y, registered under the given name so that scripts
// can address it; an answer other than 1 from the element constructor aborts the run.
kv_element* named_line(double y, const char* name) {
    kv_attribs a{};
    a.bytes[KV_LINE_TYPE] = 1;
    a.bytes[KV_LINE_COLOR] = 1;
    const kv_point points[2] = {{5, y}, {40, y}};
    kv_element* e = nullptr;
    if (elem_new(&e, KV_LINE, 1, 0, 0, 0, 2, points, nullptr, &a) != 1)
        std::abort();
    elem_set_name(e, name, static_cast<int>(std::strlen(name)), 1);
    return e;
}

void code(kv_element* e, int number, std::string_view text) {
    elem_asso_set(e, number, 0, text.data(), static_cast<int>(text.size()), 1);
}

// The caller owns the result. The first two lines have code for start and run events, the third
// for start only, and L1 also carries a channel with a write handler, so one drawing gives the
// script engine several kinds of attached code.
kv_drawing* make_drawing(const char* name) {
    kv_drawing* d = drawing_new();
    kv_element* l1 = named_line(10, "L1");
    kv_element* l2 = named_line(20, "L2");
    kv_element* pic = named_line(30, KV_KISP_TAGNAME);
    code(l1, KV_ASSO_CHANNEL, "K1");
    code(l1, KV_EV_DYN_WRITE, "AttrSet(\"$SYSPICK\", KV_LINE_COLOR, VAL);");
    code(l1, KV_EV_START, "VarDef(\"c\", KV_VT_INT, KV_SL_CODE);");
    code(l1, KV_EV_RUN, "AttrSet(\"L1\", KV_LINE_WIDTH, \"1\");");
    code(l2, KV_EV_START, "Trace(90);");
    code(l2, KV_EV_RUN, "GUP(VIEW, PIC, \"L*\", 2);");
    code(pic, KV_EV_START, "PickName(\"L2\");");
    // Inserting after null starts the list, and the node returned is its head; each later insert
    // goes after the last node, which keeps the order L1, L2, tag element.
    kv_list_node* last = list_insert_after(nullptr, reinterpret_cast<std::uintptr_t>(l1));
    d->elements = last;
    last = list_insert_after(last, reinterpret_cast<std::uintptr_t>(l2));
    list_insert_after(last, reinterpret_cast<std::uintptr_t>(pic));
    drawing_set_name(d, "", name);
    return d;
}

// A host callback registered by name: called through its own type.
template <typename F>
kv_kisp_callback host_fn(F* fn) {
    return reinterpret_cast<kv_kisp_callback>(reinterpret_cast<void (*)()>(fn));
}

// Global because the load hook receives no context argument; it must be set before fuzz_load runs.
kv_kisp_context* context = nullptr;
// Every drawing made during one input, including those a script loads, kept here until the
// teardown frees them.
std::vector<kv_drawing*> drawings;

// Serves both as the load hook and for the first drawing. The name only labels the drawing: no
// file is opened, and each load yields the same three lines.
int fuzz_load(const char* name, int, kv_drawing** out) {
    kv_drawing* d = make_drawing(name);
    drawings.push_back(d);
    drawing_attach_view(d, fuzz_view());
    drawing_set_bounds(d, KV_INIT_WINDOW, 0, 0, 64, 64);
    kisp_context_drawing_set(context, d);
    *out = d;
    return 0;
}

struct pending_task {
    kv_kisp_runner runner;
    kv_kisp_task* task;
    std::uintptr_t handle;
};
// Timers and work procedures share this queue, so they run in the order of their installation.
std::vector<pending_task> pending;
std::uintptr_t next_handle = 1;

// The interval is ignored. The handle stored is the one returned: the first call stores and
// returns 1, the next 2, and the count goes on across inputs.
std::uintptr_t timer_install(std::uint32_t, kv_kisp_runner runner, kv_kisp_task* task,
                             std::uintptr_t) {
    pending.push_back({runner, task, next_handle});
    return next_handle++;
}
std::uintptr_t workp_install(kv_kisp_runner runner, kv_kisp_task* task, std::uintptr_t) {
    return timer_install(0, runner, task, 0);
}
// Serves both kinds of task; a handle no longer queued removes nothing.
void host_remove(std::uintptr_t handle, std::uintptr_t) {
    std::erase_if(pending, [&](const pending_task& p) { return p.handle == handle; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const velmar_fuzz::ScratchFolder scratch("kisp_script");
    [[maybe_unused]] static const std::string scripts[] = {
        scratch.write("a.ksp", "VarDef(\"x\", KV_VT_STRING, KV_SL_CODE);"
                               "AssozGet(\"L1\", 4040, x);"),
        scratch.write("b.ksp", "ExecFile(\"a.ksp\"); Return();")};
    static const std::string klv = scratch.write("next.klv", "x");
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    engine_globals_reset();
    engine_globals().log_stream = nullptr;
    engine_globals_init();
    engine_globals().log_stream = nullptr;
    // Script files are read by their plain names from the data folder.
    log_id_set(KV_DAT_PTH, "KV_DAT_PTH", scratch.dir() + "/", 0, 0);
    kisp_step_budget_set(10000);
    if (kisp_builtins_engine_register() != 0 || kisp_context_new(&context, 0) != 0)
        std::abort();
    const std::int32_t init_flags = 0x011;
    // The context keeps the address of this local, which therefore has to live until the context
    // is freed below.
    context->init_flags = &init_flags;
    kisp_load_hook_set(fuzz_load);
    kisp_function_register(nullptr, "KvTimerInstall", host_fn(timer_install), 0, nullptr);
    kisp_function_register(nullptr, "KvTimerRemove", host_fn(host_remove), 0, nullptr);
    kisp_function_register(nullptr, "KvWorkPInstall", host_fn(workp_install), 0, nullptr);
    kisp_function_register(nullptr, "KvWorkPRemove", host_fn(host_remove), 0, nullptr);
    kv_drawing* start = nullptr;
    fuzz_load(klv.c_str(), 1, &start);
    fuzz_view()->kisp = context;

    kv_kisp_frame* frame = nullptr;
    if (kisp_frame_new_with_vars(&frame, context, "L1", 0) != 0)
        std::abort();
    const std::int32_t zero = 0;
    // Gives the input two ready variables: n is 0 and s names the script that in turn executes
    // a.ksp.
    Variable_define(frame->store, "n", 14, &zero, KV_VT_INT);
    Variable_define(frame->store, "s", 14, "b.ksp", KV_VT_STRING);
    const int status = Kisp_execute(frame, text, KV_EXEC_COPY);
    if (status != 0 && status != 321 && status != 399)
        std::abort();
    // A task may install itself again, so the tick count bounds the loop. Each entry is copied and
    // erased before its runner is called, because the runner can add to or remove from the queue.
    for (int tick = 0; tick < 8 && !pending.empty(); ++tick) {
        const pending_task t = pending.front();
        pending.erase(pending.begin());
        t.runner(t.task, t.handle);
    }
    if (context->depth != 0)
        std::abort();

    kv_kisp_prototype proto;
    kv_kisp_msg_list messages;
    kisp_parse_prototype(text, proto, &messages);

    kisp_frame_free(&frame);
    // The view stays for the next input, so it must let go of the context before that is freed.
    fuzz_view()->kisp = nullptr;
    kisp_context_free(&context);
    pending.clear();
    for (kv_drawing* d : drawings) {
        // Detached first because all these drawings share the one lasting view.
        d->view = nullptr;
        drawing_free(d);
    }
    drawings.clear();
    engine_globals_reset();
    return 0;
}
