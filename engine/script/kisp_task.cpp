// Tasks: element code run again and again by a timer or whenever the host is idle. The engine
// has no timer of its own: the host drives the runners through the four callbacks it registers
// by name.
#include "engine/core/engine_globals.h"
#include "engine/script/kisp.h"
#include "engine/script/kisp_internal.h"
#include "engine/view/drawing_view.h"
#include "platform/base/c_format.h"

#include <new>

namespace kelvo {

namespace {

// Runs element code as tasks held in the context's list under their ids. kisp_task_start builds a
// task, runs its start code and registers it at the host, which then calls Kisp_ti_do or
// Kisp_wp_do; both go through task_tick. A timer is registered anew after each successful run,
// while an idle registration lasts until a tick answers 1. A task killed while its code runs is
// only marked, and is freed when its running count drops to zero. The host callbacks are cached in
// one table for all contexts, indexed by this enum.
enum host_callback : int { TIMER_INSTALL, TIMER_REMOVE, WORKP_INSTALL, WORKP_REMOVE };

// found is kept apart from function because a lookup can succeed with a null function; that result
// is remembered too, and callback_get answers KV_VAR_NOT_FOUND for it.
struct remembered {
    kv_var_fn function = nullptr;
    std::uintptr_t client = 0;
    bool found = false;
};

// The order must match host_callback, whose values index both this array and the cache below.
constexpr const char* callback_names[] = {"KvTimerInstall", "KvTimerRemove", "KvWorkPInstall",
                                          "KvWorkPRemove"};
remembered callbacks[4];

// The host's callback, looked up once in the engine-wide store and remembered; its lookup status.
int callback_get(int which, remembered& out) {
    remembered& cb = callbacks[which];
    if (!cb.found) {
        kv_var_store* global = Variable_store_global();
        if (global == nullptr)
            return KV_VAR_NOT_FOUND;
        const int status = Variable_get_cb(global, callback_names[which], &cb.function, &cb.client,
                                           nullptr, nullptr, nullptr);
        // A failed lookup is not remembered, so a callback the host registers later is found by
        // the next call.
        if (status != 0)
            return status;
        cb.found = true;
    }
    out = cb;
    return cb.function != nullptr ? 0 : KV_VAR_NOT_FOUND;
}

kv_kisp_task* task_of(const kv_list_node* node) {
    return reinterpret_cast<kv_kisp_task*>(list_value(node));
}

// Frees the frame and the task only. The context's list and the host registration are left alone,
// so nothing may refer to the task any more.
void task_free(kv_kisp_task* task) {
    kisp_frame_free(&task->frame);
    delete task;
}

// Removes the task's host registration when one is in force.
int host_remove(kv_kisp_task* task) {
    if (task->handle == 0)
        return 0;
    const int which = task->kind == KV_TASK_TIMER      ? TIMER_REMOVE
                      : task->kind == KV_TASK_WORKPROC ? WORKP_REMOVE
                                                       : -1;
    if (which < 0)
        return KV_KISP_BAD_TASK_KIND;
    remembered cb;
    const int status = callback_get(which, cb);
    if (status != 0)
        return status;
    const std::uintptr_t handle = task->handle;
    // Zeroed before the host is called: should the call lead back here, the second pass sees no
    // registration and does not remove it twice.
    task->handle = 0;
    reinterpret_cast<kv_kisp_host_remove>(cb.function)(handle, cb.client);
    return 0;
}

// The status tells only whether the callback was found; whatever the host returns is stored as the
// handle, and 0 there reads as "not registered" in host_remove.
int host_install(kv_kisp_task* task) {
    remembered cb;
    if (task->kind == KV_TASK_TIMER) {
        const int status = callback_get(TIMER_INSTALL, cb);
        if (status != 0)
            return status;
        task->handle = reinterpret_cast<kv_kisp_timer_install>(cb.function)(
            task->interval, Kisp_ti_do, task, cb.client);
        return 0;
    }
    const int status = callback_get(WORKP_INSTALL, cb);
    if (status != 0)
        return status;
    task->handle =
        reinterpret_cast<kv_kisp_workp_install>(cb.function)(Kisp_wp_do, task, cb.client);
    return 0;
}

// Runs the start code, fetches the run code and registers the task at the host.
int task_arm(kv_kisp_task* task, const std::string& object) {
    kv_kisp_context* ctx = task->context;
    host_remove(task);
    std::string start;
    int status = kisp_element_code(ctx, object.c_str(), KV_EV_START, start);
    if (status == 0)
        status = Kisp_execute(task->frame, start, KV_EXEC_COPY);
    std::string run;
    const int run_status = kisp_element_code(ctx, object.c_str(), KV_EV_RUN, run);
    // The run code is fetched even after a failed start, so that missing code gets its own
    // message. KV_KISP_NO_CODE from the start step counts as missing code as well; other start
    // errors are returned unchanged below.
    if (status == KV_KISP_NO_CODE || run_status != 0) {
        kisp_msg_add(task->frame->messages, "no code in assoz", KV_KISP_ERROR);
        return KV_KISP_ERROR;
    }
    if (status != 0)
        return status;
    task->code = std::move(run);
    // Set before the registration, because a host that ticks at once would otherwise meet an
    // inactive task and be told that it is finished.
    task->active = 1;
    status = host_install(task);
    if (status != 0)
        task->active = 0;
    return status;
}

int count_tasks(const kv_kisp_context* ctx) {
    return static_cast<int>(list_length(ctx->tasks));
}

// The tick of a timer or work procedure: 1 when the task is inactive afterwards.
int task_tick(kv_kisp_task* task, bool timer) {
    // Kept in a local because the task may be freed below, before kisp_context_leave needs the
    // context.
    kv_kisp_context* ctx = task->context;
    kisp_context_enter(ctx);
    // While this count is above zero, kisp_task_kill called from the task's own code only marks
    // the task, so the frame and code in use here stay alive.
    ++task->running;
    if (task->active == 0 || task->code.empty()) {
        task->active = 0;
    } else {
        if (timer)
            task->handle = 0; // the host's registration is spent by this call
        int status = Kisp_execute(task->frame, task->code, 0);
        // Messages left in the frame make the run a failure even when Kisp_execute returned 0. A
        // failed run ends the task, and its messages move to the context under a heading that
        // names it.
        if (task->frame->messages->count > 0)
            status = KV_KISP_ERROR;
        task->status = status;
        if (status != 0) {
            kisp_msg_add(ctx->messages,
                         platform::format("Error in %s(%s)", timer ? "Kisp_ti_do" : "Kisp_wp_do",
                                          task->text.c_str()),
                         KV_KISP_ERROR);
            kisp_msg_list_move(ctx->messages, task->frame->messages);
            task->active = 0;
        }
        // A timer is registered again only after its code has run, so a slow run is not overtaken
        // by its own next tick. Failed or killed tasks are left out.
        if (timer && task->active != 0 && task->delete_pending == 0)
            host_install(task);
    }
    // Read before the possible task_free, since the return value must not touch the task
    // afterwards.
    const int finished = task->active == 0 ? 1 : 0;
    if (finished != 0 && !timer)
        task->handle = 0; // the host ends an idle registration that answers 1
    if (--task->running == 0 && task->delete_pending != 0)
        task_free(task);
    kisp_context_leave(ctx);
    return finished;
}

} // namespace

// Creates, lists and arms a task. *id is set as soon as the task is listed, so after a failed
// start it names a task already removed; callers must go by the status.
int kisp_task_start(kv_kisp_frame* frame, int kind, std::string_view object, std::uint32_t interval,
                    int* id) {
    *id = 0;
    if (frame == nullptr || frame->context == nullptr)
        return KV_VAR_NULL;
    kv_kisp_context* ctx = frame->context;
    if (count_tasks(ctx) >= KV_KISP_MAX_TASKS)
        return KV_KISP_NO_MEMORY;
    const std::string name(object);
    auto* task = new (std::nothrow) kv_kisp_task;
    if (task == nullptr)
        return KV_KISP_NO_MEMORY;
    task->context = ctx;
    task->kind = kind;
    task->interval = interval;
    if (kisp_frame_new_with_vars(&task->frame, ctx, name.c_str(), KV_EV_RUN) != 0) {
        delete task;
        return KV_KISP_NO_MEMORY;
    }
    const char* dir = nullptr;
    const char* file = nullptr;
    drawing_get_name(ctx->drawing, &dir, &file);
    dir = dir != nullptr ? dir : "";
    file = file != nullptr ? file : "";
    task->text = kind == KV_TASK_TIMER
                     ? platform::format("Timer(%s%s, %s, %d)", dir, file, name.c_str(),
                                        static_cast<int>(interval))
                     : platform::format("WorkProc(%s%s, %s)", dir, file, name.c_str());
    task->id = static_cast<int>(ctx->last_task_id + 1);
    const kv_list tasks = list_keyed_set(ctx->tasks, reinterpret_cast<std::uintptr_t>(task),
                                         static_cast<std::uint32_t>(task->id));
    // An unchanged list head does not prove failure, since an entry may have been added behind it;
    // only when the id cannot be found either was the insertion refused. last_task_id advances
    // after this test, so a refused id is used again.
    if (tasks == ctx->tasks && list_keyed_find(tasks, static_cast<std::uint32_t>(task->id)) == 0) {
        task_free(task);
        return KV_KISP_NO_MEMORY;
    }
    ctx->tasks = tasks;
    ctx->last_task_id = task->id;
    *id = task->id;
    const std::int32_t tskid = task->id;
    // Defined before task_arm, so that the start code can already read its own task id.
    Variable_define(task->frame->store, "TSKID", KV_KISP_HOST_FLAGS, &tskid, KV_VT_INT);

    ++task->running; // the start code may end the task: it is freed here, not under it
    const int status = task_arm(task, name);
    if (task->frame->messages->count > 0) {
        kisp_msg_add(ctx->messages,
                     platform::format("Error in %s(%s)",
                                      kind == KV_TASK_TIMER ? "StartTimer" : "StartWorkProc",
                                      task->text.c_str()),
                     KV_KISP_ERROR);
        kisp_msg_list_move(ctx->messages, task->frame->messages);
    }
    --task->running;
    if (task->delete_pending != 0) {
        task_free(task);
        return status;
    }
    if (status != 0)
        kisp_task_kill(ctx, task->id);
    return status;
}

// The task leaves the list at once, even when the host callback fails or the code is still
// running, so its id is unknown from then on. The returned status is that of the host removal.
int kisp_task_kill(kv_kisp_context* context, int id) {
    if (context == nullptr)
        return KV_VAR_NULL;
    auto* task = reinterpret_cast<kv_kisp_task*>(
        list_keyed_find(context->tasks, static_cast<std::uint32_t>(id)));
    if (task == nullptr)
        return KV_KISP_NO_TASK;
    const int status = host_remove(task);
    context->tasks = list_keyed_remove(context->tasks, static_cast<std::uint32_t>(id));
    if (task->running == 0) {
        task_free(task);
    } else {
        task->delete_pending = 1;
        task->active = 0;
    }
    return status;
}

// Takes the head again each time rather than following next pointers, because kisp_task_kill
// removes the entry and may free the task.
void kisp_task_kill_all(kv_kisp_context* context) {
    while (context != nullptr && context->tasks != nullptr)
        kisp_task_kill(context, task_of(context->tasks)->id);
}

int Kisp_ti_do(kv_kisp_task* task, std::uintptr_t /*handle*/) {
    return task != nullptr ? task_tick(task, true) : 1;
}

int Kisp_wp_do(kv_kisp_task* task, std::uintptr_t /*handle*/) {
    return task != nullptr ? task_tick(task, false) : 1;
}

// The "aud" column packs active, running and delete_pending: 110 is a live task inside its own
// run, 100 one waiting for its next tick. "sts" is the status of the last tick, and names are cut
// to 40 characters.
std::string kisp_task_listing(const kv_kisp_context* context) {
    std::string out = "id  ty timot aud sts name\n";
    if (context == nullptr || context->tasks == nullptr)
        return out + "<no entry>\n";
    for (const kv_list_node* node = context->tasks; node != nullptr; node = list_next(node)) {
        const kv_kisp_task* t = task_of(node);
        platform::format_append(out, "%3d %2d %5lu %1d%1d%1d %3d %-40.40s\n", t->id, t->kind,
                                static_cast<unsigned long>(t->interval), t->active, t->running,
                                t->delete_pending, t->status, t->text.c_str());
    }
    return out;
}

// Found callbacks are never looked up again, so this must run when the host's registrations
// change; the next use then reads the store afresh.
void kisp_task_callbacks_reset() {
    for (remembered& cb : callbacks)
        cb = remembered{};
}

} // namespace kelvo
