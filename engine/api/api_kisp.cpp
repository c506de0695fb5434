// Exported functions on the script interpreter of the current view: functions registered by the
// host, variables by scope, script texts and element code run in a frame of the current script
// context, the context's messages, and, inside a registered function, its argument block.
#include "engine/api/api_frame.h"

#include "engine/core/device/view.h"
#include "engine/script/kisp.h"
#include "engine/script/kisp_internal.h"
#include "kelvo.h"
#include "platform/base/c_format.h"

#include <cstdlib>
#include <string>
#include <type_traits>

using namespace kelvo;
using kelvo::api::run;
using kelvo::api::shown;
using kelvo::api::text;

// A host function is called through the interpreter's own callback type.
static_assert(std::is_same_v<kelvo_kisp_function, kv_kisp_callback>);
// Host constants are handed to the interpreter unconverted, so each public number must equal its
// internal one; a mismatch stops the build.
static_assert([] {
    constexpr int pairs[][2] = {
        {KELVO_KISP_PROCESS, KV_SL_PROCESS}, {KELVO_KISP_VIEW, KV_SL_VIEW},
        {KELVO_KISP_FRAME, KV_SL_CODE},      {KELVO_KISP_SEARCH, KV_SL_SEARCH},
        {KELVO_KISP_STRING, KV_VT_STRING},   {KELVO_KISP_INT, KV_VT_INT},
        {KELVO_KISP_DOUBLE, KV_VT_DOUBLE},   {KELVO_KISP_PARSE_ONLY, KV_EXEC_PARSE_ONLY}};
    for (const auto& p : pairs)
        if (p[0] != p[1])
            return false;
    return true;
}());

namespace {

// Shared answer of the wrappers below when there is no context to work on; the work is then not
// called at all.
constexpr int kNoContext = KV_VAR_NULL;

// Runs the work with the current script context; 304 without one.
template <class Work>
int32_t on_context(int32_t* status, const char* name, Work&& work) {
    // The work's result becomes the status and the return value; an exception escaping it becomes
    // KV_KISP_NO_MEMORY.
    return run(status, KV_KISP_NO_MEMORY, name, [&] {
        kv_kisp_context* context = session().kisp;
        return context != nullptr ? work(context) : kNoContext;
    });
}

// Runs the work in scope 20 without a context, in any other scope with the current one; the
// process store lives only while the session does.
template <class Work>
int32_t in_scope(int32_t* status, const char* name, int scope, Work&& work) {
    return run(status, KV_KISP_NO_MEMORY, name, [&] {
        kv_kisp_context* context = session().kisp;
        // In the process scope the work may receive a null context, so it must test the pointer
        // before using it. In any other scope the pointer is set: KV_SL_VIEW without a context
        // ends here with kNoContext, KV_SL_PROCESS without one goes on.
        if (!session().started || (context == nullptr && scope != KV_SL_PROCESS))
            return kNoContext;
        return work(context);
    });
}

// The context whose running frame is calling a function with this block, null for any other
// block: a block is valid only during its call, and is compared, never read, before that.
kv_kisp_context* calling_context(const kelvo_kisp_args* args) {
    if (args == nullptr)
        return nullptr;
    // Only the address in args is compared with the block of the running frame. A block kept by
    // the host after its call has ended is therefore turned away without being read, as long as no
    // running frame uses that address.
    const auto calls = [args](kv_kisp_context* context) {
        return context != nullptr && context->running != nullptr && context->running->args == args;
    };
    // The current context is tried first; the walk over the views is needed only when the call
    // comes from another view's code.
    if (calls(session().kisp))
        return session().kisp;
    // A task's code runs in the context of its own view, which need not be the current one.
    for (kv_view* view : session().views)
        if (kv_kisp_context* context = view_ctx_kisp_get(view); calls(context))
            return context;
    return nullptr;
}

// Runs the work on a block of the running call; 304 for any other block.
template <class Work>
int32_t on_args(int32_t* status, const char* name, kelvo_kisp_args* args, Work&& work) {
    // The work gets the context that was matched to the block, not the session's current one, so
    // messages it moves land in the view whose script is running.
    return run(status, KV_KISP_NO_MEMORY, name, [&] {
        kv_kisp_context* context = calling_context(args);
        return context != nullptr ? work(args, context) : kNoContext;
    });
}

// Reads one value of the block: the worker's answer, written to out (its zero on a failure).
template <class T, class Read>
int32_t block_read(int32_t* status, const char* name, kelvo_kisp_args* args, T* out, Read&& read) {
    // Starts at zero or null, so out receives a defined value even when the block is refused and
    // the reader is never called. A null out is skipped by put.
    T found{};
    const int32_t answer = on_args(
        status, name, args, [&](kelvo_kisp_args* block, auto) { return read(block, &found); });
    api::put(out, found);
    return answer;
}

// The first or the next message of the context.
int32_t message_read(int32_t* status, const char* name, bool first, const char** message,
                     int32_t* code) {
    // Both outputs are preset, so without a context the host receives a null message and code 0
    // next to the status. The text pointer is passed on as it is found, not copied here.
    const char* found = nullptr;
    int found_code = 0;
    const int32_t answer = on_context(status, name, [&](kv_kisp_context* context) {
        return first ? kisp_msg_first(context->messages, &found, &found_code)
                     : kisp_msg_next(context->messages, &found, &found_code);
    });
    api::put(message, found);
    api::put(code, static_cast<int32_t>(found_code));
    return answer;
}

// The three types a host may give a variable; both the define and the set export test this before
// the interpreter sees the type.
bool value_type(int type) {
    return type == KV_VT_STRING || type == KV_VT_INT || type == KV_VT_DOUBLE;
}

// A value of the type as the trace prints it.
std::string shown_value(const void* value, int type) {
    switch (type) {
    case KV_VT_STRING:
        return text(static_cast<const char*>(value));
    case KV_VT_INT:
        return platform::format("%d", value != nullptr ? *static_cast<const int32_t*>(value) : 0);
    case KV_VT_DOUBLE:
        return platform::format("%g", value != nullptr ? *static_cast<const double*>(value) : 0.0);
    default:
        return "??";
    }
}

// Frees the frame of a run and ends the run of the context, also when the run is cut short.
class frame_run {
public:
    // Entering the context here and leaving it in the destructor keeps the two paired on every way
    // out, early returns and exceptions included.
    explicit frame_run(kv_kisp_context* context) : context_(context) {
        kisp_context_enter(context_);
    }
    // The frame goes first, while the context is still entered. It is null when its creation
    // failed, and then only the leave is left to do.
    ~frame_run() {
        if (frame != nullptr)
            kisp_frame_free(&frame);
        kisp_context_leave(context_);
    }
    // A copy would free the same frame and leave the same context a second time.
    frame_run(const frame_run&) = delete;
    frame_run& operator=(const frame_run&) = delete;

    // Filled in by the caller through its address and owned by this object from then on; nobody
    // else may free it.
    kv_kisp_frame* frame = nullptr;

private:
    kv_kisp_context* context_;
};

} // namespace

extern "C" {

// Registers a host function under its prototype in the view's or the process's store. The process
// scope works without a context, but the details of a failure are then lost, since there is no
// message list to hold them; the host has only the status.
KELVO_API int32_t Kelvo_kisp_callback_set(const char* prototype, kelvo_kisp_function fn,
                                          uintptr_t client, int32_t scope, int32_t* status) {
    const int32_t answer = in_scope(status, "Kelvo_kisp_callback_set", scope, [&](auto context) {
        // in_scope lets other scopes through when a context exists, KV_SL_CODE for example, so
        // they are refused here. The casts give all returns the one type that the lambda's deduced
        // result needs.
        if (scope != KV_SL_PROCESS && scope != KV_SL_VIEW)
            return static_cast<int>(KV_KISP_BAD_SCOPE);
        // The context can be read for the view scope without a test, because in_scope has already
        // refused that scope when it is null.
        kv_var_store* store = scope == KV_SL_VIEW ? context->store : Variable_store_global();
        if (store == nullptr)
            return static_cast<int>(KV_VAR_NULL);
        // Collected in a local list because a process-scope registration may have no context to
        // write to; the list is moved over only on a failure.
        kv_kisp_msg_list messages;
        const int result = kisp_function_register(store, text(prototype), fn, client, &messages);
        if (result != KV_KISP_OK && context != nullptr) {
            // The heading carries the error number and the prototype follows with code 0, so a
            // host reading the codes meets the number once before the registration's own messages.
            kisp_msg_add(context->messages,
                         platform::format("Error %d at _callback_set, Prototype:", result), result);
            kisp_msg_add(context->messages, text(prototype), 0);
            kisp_msg_list_move(context->messages, &messages);
        }
        return result;
    });
    KV_TRACE("_kisp_callback_set(%s, ptr, ptr, %d, %d)\n", shown(prototype), scope, answer);
    return answer;
}

// Looks a host function up by name. Unlike registering, this needs a current context even for a
// function of the process store, and answers kNoContext without one.
KELVO_API int32_t Kelvo_kisp_callback_get(const char* name, kelvo_kisp_function* fn,
                                          uintptr_t* client, int32_t* scope, const char** prototype,
                                          int32_t* status) {
    kv_var_fn found_fn = nullptr;
    uintptr_t found_client = 0;
    const char* found_prototype = nullptr;
    int found = 0;
    const int32_t answer = on_context(status, "Kelvo_kisp_callback_get", [&](auto context) {
        // The view's store is asked before the process's, so a function registered for the view
        // hides one of the same name registered for the process. The first match ends the search.
        for (const int where : {KV_SL_VIEW, KV_SL_PROCESS}) {
            kv_var_store* store = where == KV_SL_VIEW ? context->store : Variable_store_global();
            if (store != nullptr &&
                Variable_get_cb(store, text(name), &found_fn, &found_client, nullptr, nullptr,
                                &found_prototype) == KV_VAR_OK) {
                found = where;
                return static_cast<int>(KV_VAR_OK);
            }
        }
        return static_cast<int>(KV_VAR_NOT_FOUND);
    });
    // A found scope of 0 marks a failed search. The host then gets a null function, client 0,
    // scope 0 and an empty prototype, never a null one, so anything left by a lookup that failed
    // is not passed on.
    const char* shown_prototype = found != 0 ? text(found_prototype) : "";
    api::put(fn, found != 0 ? reinterpret_cast<kelvo_kisp_function>(found_fn) : nullptr);
    api::put(client, found != 0 ? found_client : uintptr_t{0});
    api::put(scope, static_cast<int32_t>(found));
    api::put(prototype, shown_prototype);
    KV_TRACE("_kisp_callback_get(%s, ptr, ptr, %d, %s, %d)\n", shown(name), found, shown_prototype,
             answer);
    return answer;
}

KELVO_API int32_t Kelvo_kisp_var_define(const char* name, int32_t type, int32_t scope,
                                        int32_t* status) {
    // The type is tested before the scope, so a call with both wrong answers KV_VAR_BAD_TYPE.
    const int32_t answer = in_scope(status, "Kelvo_kisp_var_define", scope, [&](auto context) {
        if (!value_type(type))
            return static_cast<int>(KV_VAR_BAD_TYPE);
        if (scope != KV_SL_PROCESS && scope != KV_SL_VIEW)
            return static_cast<int>(KV_KISP_BAD_SCOPE);
        // No value is given, only the type. The frame is null because only the process and view
        // scopes get this far, and neither belongs to a running frame.
        return kisp_var_set(context, nullptr, scope, text(name), KV_KISP_HOST_FLAGS, nullptr, type,
                            nullptr);
    });
    KV_TRACE("_kisp_var_define(%s, %d, %d, %d)\n", shown(name), type, scope, answer);
    return answer;
}

KELVO_API int32_t Kelvo_kisp_var_set(const char* name, const void* value, int32_t type,
                                     int32_t scope, int32_t* status) {
    const int32_t answer = in_scope(status, "Kelvo_kisp_var_set", scope, [&](auto context) {
        if (!value_type(type))
            return static_cast<int>(KV_VAR_BAD_TYPE);
        // While a script runs, for instance when it has called a host function, its frame is
        // passed along so that frame variables can be reached. With no script running or no
        // context the frame is null.
        kv_kisp_frame* frame = context != nullptr ? context->running : nullptr;
        return kisp_var_set(context, frame, scope, text(name), KV_KISP_HOST_FLAGS, value, type,
                            nullptr);
    });
    // The macro evaluates its arguments only while tracing, so the value is formatted only then.
    // The temporary string lives until the call ends, which keeps the c_str pointer valid, and at
    // most 40 characters of it are printed.
    KV_TRACE("_kisp_var_set(%s, %.40s, %d, %d, %d)\n", shown(name),
             shown_value(value, type).c_str(), type, scope, answer);
    return answer;
}

KELVO_API int32_t Kelvo_kisp_var_get(const char* name, const void** value, int32_t* type,
                                     int32_t* scope, int32_t* status) {
    // The scope is read here as the one to search and overwritten below with the one found, so a
    // host that loops over names must set it again before each call. A null address searches with
    // KV_SL_SEARCH.
    const int searched = scope != nullptr ? *scope : KV_SL_SEARCH;
    const void* found_value = nullptr;
    int found_type = 0;
    int found_scope = 0;
    const int32_t answer = in_scope(status, "Kelvo_kisp_var_get", searched, [&](auto context) {
        kv_kisp_frame* frame = context != nullptr ? context->running : nullptr;
        int result = kisp_var_find(context, frame, searched, text(name), KV_KISP_VAR_FLAGS,
                                   &found_value, &found_type, &found_scope);
        // This applies whichever scope was asked for: a name missing from the view scope alone
        // also falls through to the environment. Other failures are returned unchanged, and a null
        // or empty name is never looked up there.
        if (result == KV_VAR_NOT_FOUND && name != nullptr && *name != '\0') {
            // A name no scope has is read from the process environment (scripts never see it).
            if (const char* env = std::getenv(name); env != nullptr) {
                // The pointer leads into the process environment and is not copied. The host must
                // not free it, and a later change of that environment variable may invalidate it.
                found_value = env;
                found_type = KV_VT_STRING;
                result = KV_VAR_OK;
            }
        }
        return result;
    });
    // Written on every path, so without a context the host gets a null value with type 0 and scope
    // 0.
    api::put(value, found_value);
    api::put(type, static_cast<int32_t>(found_type));
    api::put(scope, static_cast<int32_t>(found_scope));
    KV_TRACE("_kisp_var_get(%s, %.40s, %d, (i%d o%d), %d)\n", shown(name),
             shown_value(found_value, found_type).c_str(), found_type, searched, found_scope,
             answer);
    return answer;
}

// Runs a script text in a fresh frame that lasts for this call only. The two unused parameters are
// accepted and ignored.
KELVO_API int32_t Kelvo_kisp_exec_string(const char* script, int32_t flags, const char* element,
                                         uintptr_t unused1, uintptr_t unused2, int32_t* status) {
    (void)unused1;
    (void)unused2;
    const int32_t answer = on_context(status, "Kelvo_kisp_exec_string", [&](auto context) {
        // Declared before the frame is made, so that the context is left again even when making
        // the frame fails.
        frame_run scope(context);
        int result = kisp_frame_new_with_vars(&scope.frame, context, element, 0);
        // No frame means no message list of its own, so this failure is reported by the status
        // alone.
        if (result != KV_KISP_OK)
            return result;
        result = Kisp_execute(scope.frame, text(script), flags);
        if (result != KV_KISP_OK)
            kisp_msg_add(scope.frame->messages,
                         platform::format("Error %d at _kisp_exec_string(\"%.40s\", %d)", result,
                                          text(script), flags),
                         result);
        // Must come before the return, since the frame is freed when the guard goes out of scope.
        // It is done after a success too, so messages from a script that ended well also reach the
        // host.
        kisp_msg_list_move(context->messages, scope.frame->messages);
        return result;
    });
    KV_TRACE("_kisp_exec_string(\"%.40s\", %d, %d)\n", shown(script), flags, answer);
    return answer;
}

KELVO_API int32_t Kelvo_kisp_exec_code_by_pos(int32_t x, int32_t y, int32_t depth, int32_t event,
                                              int32_t flags, int32_t* status) {
    // Shares its worker with the export by name: here the name is null and the flag after it is 1,
    // so the position and depth count.
    const int32_t answer = on_context(status, "Kelvo_kisp_exec_code_by_pos", [&](auto context) {
        return kisp_exec_code(context, nullptr, 1, x, y, depth, event, flags);
    });
    KV_TRACE("_kisp_exec_code_by_pos((%d,%d),%d,%d,%d,%d)\n", x, y, depth, event, flags, answer);
    return answer;
}

KELVO_API int32_t Kelvo_kisp_exec_code_by_name(const char* name, int32_t event, int32_t flags,
                                               int32_t* status) {
    // The counterpart by name: the flag is 0 and the position and depth are passed as zeros.
    const int32_t answer = on_context(status, "Kelvo_kisp_exec_code_by_name", [&](auto context) {
        return kisp_exec_code(context, name, 0, 0, 0, 0, event, flags);
    });
    KV_TRACE("_kisp_exec_code_by_name(%s,%d,%d,%d)\n", shown(name), event, flags, answer);
    return answer;
}

// Starts a walk over the current context's messages; Kelvo_kisp_error_get_next carries it on. Both
// use whichever context is current at the time of the call, so switching the view in between
// changes the list being read.
KELVO_API int32_t Kelvo_kisp_error_get_first(const char** message, int32_t* code, int32_t* status) {
    return message_read(status, "Kelvo_kisp_error_get_first", true, message, code);
}

KELVO_API int32_t Kelvo_kisp_error_get_next(const char** message, int32_t* code, int32_t* status) {
    return message_read(status, "Kelvo_kisp_error_get_next", false, message, code);
}

KELVO_API int32_t Kelvo_kisp_error_clear(int32_t* status) {
    return on_context(status, "Kelvo_kisp_error_clear",
                      [](auto context) { return kisp_msg_list_clear(context->messages); });
}

KELVO_API int32_t Kelvo_kisp_cbs_error_add(kelvo_kisp_args* args, const char* message, int32_t code,
                                           int32_t* status) {
    // The message goes through the argument block, so this works only while the registered
    // function is being called; at any other time the answer is kNoContext and nothing is added.
    const int32_t answer =
        on_args(status, "Kelvo_kisp_cbs_error_add", args, [&](kelvo_kisp_args* block, auto) {
            return kisp_args_error_add(block, text(message), code);
        });
    KV_TRACE("_kisp_error_add(%s,%d,%d)\n", shown(message), code, answer);
    return answer;
}

KELVO_API int32_t Kelvo_kisp_cbs_argc(kelvo_kisp_args* args, int32_t* count, int32_t* status) {
    return block_read(status, "Kelvo_kisp_cbs_argc", args, count,
                      [](kelvo_kisp_args* block, int32_t* n) { return kisp_args_count(block, n); });
}

KELVO_API int32_t Kelvo_kisp_cbs_typ_get(kelvo_kisp_args* args, int32_t number, int32_t* type,
                                         int32_t* status) {
    // The argument number is handed to the worker unchecked, here and in the other readers and
    // setters, so the answer for a number out of range is the worker's. The type comes back as 0
    // if the block is refused.
    return block_read(
        status, "Kelvo_kisp_cbs_typ_get", args, type,
        [number](kelvo_kisp_args* block, int32_t* t) { return kisp_args_type(block, number, t); });
}

KELVO_API int32_t Kelvo_kisp_cbs_str_get(kelvo_kisp_args* args, int32_t number, const char** value,
                                         int32_t* status) {
    // The text is handed out as a pointer without a copy made here, and is null if the block is
    // refused.
    return block_read(status, "Kelvo_kisp_cbs_str_get", args, value,
                      [number](kelvo_kisp_args* block, const char** t) {
                          return kisp_args_str(block, number, t);
                      });
}

KELVO_API int32_t Kelvo_kisp_cbs_int_get(kelvo_kisp_args* args, int32_t number, int32_t* value,
                                         int32_t* status) {
    return block_read(
        status, "Kelvo_kisp_cbs_int_get", args, value,
        [number](kelvo_kisp_args* block, int32_t* v) { return kisp_args_int(block, number, v); });
}

KELVO_API int32_t Kelvo_kisp_cbs_dbl_get(kelvo_kisp_args* args, int32_t number, double* value,
                                         int32_t* status) {
    return block_read(
        status, "Kelvo_kisp_cbs_dbl_get", args, value,
        [number](kelvo_kisp_args* block, double* v) { return kisp_args_dbl(block, number, v); });
}

KELVO_API int32_t Kelvo_kisp_cbs_str_set(kelvo_kisp_args* args, int32_t number, const char* value,
                                         int32_t* status) {
    // A null text is stored as the empty text, so a host function cannot hand a null string back
    // to the script.
    return on_args(status, "Kelvo_kisp_cbs_str_set", args, [&](kelvo_kisp_args* block, auto) {
        return kisp_args_str_set(block, number, text(value));
    });
}

KELVO_API int32_t Kelvo_kisp_cbs_int_set(kelvo_kisp_args* args, int32_t number, int32_t value,
                                         int32_t* status) {
    return on_args(status, "Kelvo_kisp_cbs_int_set", args, [&](kelvo_kisp_args* block, auto) {
        return kisp_args_int_set(block, number, value);
    });
}

KELVO_API int32_t Kelvo_kisp_cbs_dbl_set(kelvo_kisp_args* args, int32_t number, double value,
                                         int32_t* status) {
    return on_args(status, "Kelvo_kisp_cbs_dbl_set", args, [&](kelvo_kisp_args* block, auto) {
        return kisp_args_dbl_set(block, number, value);
    });
}

// Two statuses meet here: value receives the one kept in the argument block, while status and the
// return value tell whether reading it worked.
KELVO_API int32_t Kelvo_kisp_cbs_sts_get(kelvo_kisp_args* args, int32_t* value, int32_t* status) {
    return block_read(
        status, "Kelvo_kisp_cbs_sts_get", args, value,
        [](kelvo_kisp_args* block, int32_t* v) { return kisp_args_status_get(block, v); });
}

KELVO_API int32_t Kelvo_kisp_cbs_sts_set(kelvo_kisp_args* args, int32_t value, int32_t* status) {
    // The value is stored in the block for the calling script; the answer of this export tells
    // only whether storing it worked.
    return on_args(status, "Kelvo_kisp_cbs_sts_set", args, [&](kelvo_kisp_args* block, auto) {
        return kisp_args_status_set(block, value);
    });
}

// Runs a script text from inside a host function, in the frame of the script that called it. No
// frame is made or freed here, so frame_run is not used, and the work is refused unless the block
// belongs to a running call.
KELVO_API int32_t Kelvo_kisp_cbs_macro(kelvo_kisp_args* args, const char* script, int32_t flags,
                                       int32_t* status) {
    const int32_t answer =
        on_args(status, "Kelvo_kisp_cbs_macro", args,
                [&](kelvo_kisp_args* block, kv_kisp_context* context) {
                    // Read only after on_args has matched the block to a running frame; before
                    // that the pointer may be stale.
                    kv_kisp_frame* frame = block->frame;
                    const int result = Kisp_execute(frame, text(script), flags);
                    if (result != KV_KISP_OK)
                        kisp_msg_add(frame->messages,
                                     platform::format("Error %d at _kisp_cbs_macro(\"%s\", %d)",
                                                      result, text(script), flags),
                                     result);
                    // The calling script goes on: the messages are the context's now.
                    kisp_msg_list_move(context->messages, frame->messages);
                    // A failing macro does not stop the host function: it gets the error number
                    // back and decides itself what to do, for example to pass it on through
                    // Kelvo_kisp_cbs_sts_set.
                    return result;
                });
    KV_TRACE("_kisp_cbs_macro(%s,%d,%d)\n", shown(script), flags, answer);
    return answer;
}

} // extern "C"
