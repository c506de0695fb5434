// Timer tasks and work procedures driven by a fake host with a virtual clock.
#include "kisp_test_support.h"

#include <algorithm>

namespace {

using namespace kisp_test;

// The host: timers fire in time order as the clock advances, work procedures run on idle steps.
struct fake_host {
    // Timers and work procedures share one list and one handle sequence. The due time counts for
    // timers only.
    struct entry {
        std::uint64_t due;
        std::uintptr_t handle;
        kv_kisp_runner runner;
        kv_kisp_task* task;
        bool timer;
    };
    std::uint64_t now = 0;
    std::uintptr_t next = 1;
    std::vector<entry> pending;
    int removes = 0;

    // Timers are one-shot here: an entry is gone once it fires, and a repeating task has to
    // install itself again from its runner.
    void advance(std::uint64_t ms) {
        const std::uint64_t until = now + ms;
        while (true) {
            auto due = std::min_element(pending.begin(), pending.end(),
                                        [](const entry& a, const entry& b) {
                                            // Timers sort before work procedures, then by due
                                            // time. If the smallest entry is a work procedure, no
                                            // timer is left.
                                            return a.timer != b.timer ? a.timer : a.due < b.due;
                                        });
            if (due == pending.end() || !due->timer || due->due > until)
                break;
            // The entry is copied and erased before the call, since the runner may install or
            // remove entries and so invalidate the iterator.
            const entry e = *due;
            pending.erase(due);
            // The clock stands at the due time during the call, so a timer installed again counts
            // from its own tick and not from the end of the advance.
            now = e.due;
            e.runner(e.task, e.handle);
        }
        now = until;
    }
    void idle(int steps) {
        for (int i = 0; i < steps; ++i) {
            // Works on a copy because a runner may change the pending list. A result of 1 means
            // the work is finished and its entry is dropped.
            const std::vector<entry> work = pending;
            for (const entry& e : work)
                if (!e.timer && e.runner(e.task, e.handle) == 1)
                    std::erase_if(pending, [&](const entry& p) { return p.handle == e.handle; });
        }
    }
};
// Global because the install and remove callbacks are plain functions. SetUp resets it for each
// test.
fake_host host;

std::uintptr_t timer_install(std::uint32_t interval, kv_kisp_runner runner, kv_kisp_task* task,
                             std::uintptr_t) {
    // The sum is 64 bits wide, so an interval of -1, passed as 4294967295, lies far ahead instead
    // of wrapping. The stored handle is the one returned below.
    host.pending.push_back({host.now + interval, host.next, runner, task, true});
    return host.next++;
}
std::uintptr_t workp_install(kv_kisp_runner runner, kv_kisp_task* task, std::uintptr_t) {
    host.pending.push_back({0, host.next, runner, task, false});
    return host.next++;
}
void host_remove(std::uintptr_t handle, std::uintptr_t) {
    // Counts the calls, whether or not the handle is still pending, so the tests can tell a
    // removal from an entry that had already fired.
    ++host.removes;
    std::erase_if(host.pending, [&](const fake_host::entry& e) { return e.handle == handle; });
}

// A host callback registered by name: called through its own type.
template <typename F>
kv_kisp_callback host_fn(F* fn) {
    // A function pointer may be cast to another type and back, but must be called through its real
    // signature.
    return reinterpret_cast<kv_kisp_callback>(reinterpret_cast<void (*)()>(fn));
}

// Ends the task once the count reaches 3.
void limit(std::uintptr_t, std::uintptr_t, kv_kisp_args* args) {
    std::int32_t count = 0;
    std::int32_t id = 0;
    kisp_args_int(args, 1, &count);
    kisp_args_int(args, 2, &id);
    if (count >= 3)
        kisp_task_kill(args->frame->context, id);
}

// Points at the fixture's own pointer, so the test can see that freeing sets it to null. It must
// be set before FreeContext runs.
kv_kisp_context** freed_context = nullptr;
void free_context(std::uintptr_t, std::uintptr_t, kv_kisp_args*) {
    kisp_context_free(freed_context);
}

// Limits the nesting to one level, since the code run by the nested call reaches Reenter again.
int reentered = 0;
void reenter(std::uintptr_t, std::uintptr_t, kv_kisp_args* args) {
    if (reentered++ > 0)
        return;
    const std::int32_t* id = nullptr;
    int type = 0;
    // Reads the id from the variable TSKID in the calling frame, so this callback belongs in a
    // task's code only.
    kisp_var_find(args->frame->context, args->frame, KV_SL_CODE, "TSKID", 14,
                  reinterpret_cast<const void**>(&id), &type, nullptr);
    auto* task = reinterpret_cast<kv_kisp_task*>(
        list_keyed_find(args->frame->context->tasks, static_cast<std::uint32_t>(*id)));
    Kisp_ti_do(task, 0);
}

class Tasks : public ScriptViewTest {
protected:
    // The base comes first, as it creates the context and the lines used below. The start code of
    // L1 defines cnt and its run code adds 1, so cnt counts the ticks.
    void SetUp() override {
        ScriptViewTest::SetUp();
        host = fake_host{};
        reentered = 0;
        reg("void Add(int A, int B, int *Sum);", add);
        reg("void Limit(int Count, int Id);", limit);
        reg("void FreeContext(void);", free_context);
        reg("void Reenter(void);", reenter);
        asso(l1, KV_EV_START, "VarDef(\"cnt\", KV_VT_INT, KV_SL_CODE);");
        asso(l1, KV_EV_RUN, "Add(cnt, 1, cnt);");
        run("VarDef(\"id\", KV_VT_INT, KV_SL_CODE);");
    }
    void reg(const char* proto, kv_kisp_callback fn) {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(kisp_function_register(nullptr, proto, fn, 0, nullptr), 0);
    }
    // Kept out of SetUp so that StartFailures can first start a timer without any host callbacks.
    void host_callbacks() {
        reg("KvTimerInstall", host_fn(timer_install));
        reg("KvTimerRemove", host_fn(host_remove));
        reg("KvWorkPInstall", host_fn(workp_install));
        reg("KvWorkPRemove", host_fn(host_remove));
    }
    kv_kisp_task* task(int id) const {
        return reinterpret_cast<kv_kisp_task*>(
            list_keyed_find(ctx->tasks, static_cast<std::uint32_t>(id)));
    }
    std::string count_of(int id) const {
        const void* value = nullptr;
        int type = 0;
        // Looks in the task's own frame, so tasks started from the same line have separate
        // counters. The task must still be in the list.
        if (kisp_var_find(ctx, task(id)->frame, KV_SL_CODE, "cnt", 14, &value, &type, nullptr) != 0)
            return "<none>";
        return std::to_string(*static_cast<const std::int32_t*>(value));
    }
};

TEST_F(Tasks, TimersTickKillAndList) {
    host_callbacks();
    EXPECT_EQ(run("StartTimer(\"L1\", 100, id); StartTimer(\"L1\", -1, id);"), 0);
    EXPECT_EQ(text_of("id"), "2");
    // Task 9 does not exist, and killing it is not an error: the run returns 0 and the host sees
    // one removal, for task 1.
    EXPECT_EQ(run("TskKill(1); TskKill(9); TskDisp();"), 0);
    EXPECT_EQ(trace_lines(), (std::vector<std::string>{"id  ty timot aud sts name\n",
                                                       "  2  1 4294967295 100   0 Timer(, L1, -1)" +
                                                           std::string(25, ' ') + "\n"}));
    EXPECT_EQ(host.removes, 1);
    trace_lines().clear();
    EXPECT_EQ(run("StartTimer(\"L1\", 250, id);"), 0);
    EXPECT_EQ(text_of("id"), "3");
    // An interval of 250 fires at 250, 500, 750 and 1000, since a timer due exactly at the end
    // still runs. That gives 4 ticks.
    host.advance(1000);
    EXPECT_EQ(count_of(3), "4");
    EXPECT_EQ(count_of(2), "0");
    // The id -1 kills all tasks, here 2 and 3.
    EXPECT_EQ(run("TskKill(-1); TskDisp();"), 0);
    EXPECT_EQ(trace_lines(),
              (std::vector<std::string>{"id  ty timot aud sts name\n", "<no entry>\n"}));
    EXPECT_TRUE(host.pending.empty());
}

TEST_F(Tasks, StartFailures) {
    // Without host callbacks: the lookup's status, no task, the id given out kept.
    EXPECT_EQ(run("StartTimer(\"L1\", 100, id);"), 0);
    EXPECT_EQ(frame->status, 302);
    EXPECT_EQ(text_of("id"), "1");
    EXPECT_EQ(ctx->tasks, nullptr);
    host_callbacks();
    asso(l2, KV_EV_START, "Add(1, 1, x);");
    EXPECT_EQ(run("StartWorkProc(\"L2\", id);"), 0);
    EXPECT_EQ(frame->status, 321);
    EXPECT_EQ(ctx->tasks, nullptr);
    const messages m = list_of(ctx->messages);
    ASSERT_GE(m.size(), 2u);
    EXPECT_EQ(m[0].first, "Error in StartWorkProc(WorkProc(, L2))");
    EXPECT_EQ(m.back().first, "no code in assoz");
    EXPECT_TRUE(host.pending.empty());
}

TEST_F(Tasks, FailingTickStopsTheTimer) {
    host_callbacks();
    asso(l1, KV_EV_RUN, "Nobody();");
    EXPECT_EQ(run("StartTimer(\"L1\", 10, id);"), 0);
    // Ten ticks would fit into this time, but the first failure must prevent a new install. The
    // task stays in the list as inactive.
    host.advance(100);
    const messages m = list_of(ctx->messages);
    ASSERT_GE(m.size(), 2u);
    EXPECT_EQ(m[0], std::make_pair(std::string("Error in Kisp_ti_do(Timer(, L1, 10))"), 321));
    EXPECT_EQ(m.back().first, "function Nobody not declared/not found (302)");
    EXPECT_TRUE(host.pending.empty());
    EXPECT_EQ(task(1)->active, 0);
}

TEST_F(Tasks, SelfKillAndReenteredRunner) {
    host_callbacks();
    asso(l1, KV_EV_RUN, "Add(cnt, 1, cnt); TskKill(TSKID);");
    EXPECT_EQ(run("StartTimer(\"L1\", 10, id);"), 0);
    host.advance(100);
    EXPECT_EQ(ctx->tasks, nullptr);
    EXPECT_TRUE(host.pending.empty());
    EXPECT_EQ(host.removes, 0); // the spent handle is not removed

    // One tick counts twice: the outer run adds 1, Reenter runs the code again for another 1, and
    // the inner Reenter returns at once. Ids go on after a kill, so this task is 2.
    asso(l1, KV_EV_RUN, "Add(cnt, 1, cnt); Reenter();");
    EXPECT_EQ(run("StartTimer(\"L1\", 10, id);"), 0);
    host.advance(10);
    EXPECT_EQ(count_of(2), "2");
    EXPECT_EQ(task(2)->running, 0);
}

TEST_F(Tasks, WorkProcedureRunsUntilInactive) {
    host_callbacks();
    asso(l1, KV_EV_RUN, "Add(cnt, 1, cnt); Limit(cnt, TSKID);");
    EXPECT_EQ(run("StartWorkProc(\"L1\", id);"), 0);
    EXPECT_EQ(host.pending.size(), 1u);
    // Limit kills the task when the count reaches 3, so ten steps are more than enough.
    host.idle(10);
    EXPECT_TRUE(host.pending.empty());
    EXPECT_EQ(ctx->tasks, nullptr);
}

TEST_F(Tasks, ContextFreedWithLiveTasksAndDuringACallback) {
    host_callbacks();
    EXPECT_EQ(run("StartTimer(\"L1\", 10, id); StartWorkProc(\"L1\", id);"), 0);
    EXPECT_EQ(host.pending.size(), 2u);
    // The view's pointer is cleared first, because the context it refers to is freed below.
    view->kisp = nullptr;
    kisp_frame_free(&frame);
    kisp_context_free(&ctx);
    // Freeing the context must also take its tasks off the host, or their entries would refer to
    // freed tasks.
    EXPECT_TRUE(host.pending.empty());

    // The functions were registered without a context, so they need no new registration here, but
    // the variable id does.
    ASSERT_EQ(kisp_context_new(&ctx, 0), 0);
    kisp_context_drawing_set(ctx, drawing);
    ASSERT_EQ(kisp_frame_new(&frame, ctx), 0);
    run("VarDef(\"id\", KV_VT_INT, KV_SL_CODE);");
    // The context is freed in the middle of its own task's code, with a further call still to
    // come. The timer must not be installed again.
    asso(l1, KV_EV_RUN, "FreeContext(); Add(cnt, 1, cnt);");
    freed_context = &ctx;
    EXPECT_EQ(run("StartTimer(\"L1\", 10, id);"), 0);
    host.advance(10);
    EXPECT_EQ(ctx, nullptr);
    EXPECT_TRUE(host.pending.empty());
}

} // namespace
