// Script contexts, execution frames, variables by scope and message lists.
#include "engine/core/error_report.h"
#include "engine/script/kisp.h"
#include "engine/script/kisp_internal.h"
#include "platform/base/c_format.h"

#include <new>

namespace kelvo {

namespace {

// Manages the data a running script depends on: a context that lasts across scripts, a frame for
// one execution, and a message list in each. Variables live in three stores, the frame's, the
// context's and the engine-wide one, and a search goes through them in that order. Functions that
// take a scope first turn it into a store and then read or define the name there. A context can be
// freed while its code is running; the enter and leave count then puts the real release off until
// the last leave. The name below is a variable that holds the drawing-changed flag in the
// context's store.
constexpr const char* KV_DRAWING_CHANGED = "KV_DRAWING_CHANGED";

// Also called by kisp_context_new for a context that was only partly built. Other callers must
// first make sure that no code is running in the context.
void context_release(kv_kisp_context* context) {
    Variable_store_free(&context->store);
    kisp_msg_list_free(&context->messages);
    context->tag = 0;
    delete context;
}

} // namespace

// Shorter text passes whole. In longer text the end is lost, including a final newline, so long
// listings are split into lines beforehand.
void kisp_debug_print(std::string_view text) {
    debug_window_print(text.substr(0, 255));
}

// ---- Contexts -------------------------------------------------------------------------------

int kisp_context_new(kv_kisp_context** context, std::uintptr_t client) {
    if (context == nullptr)
        return KV_VAR_NULL;
    *context = nullptr;
    int status = kisp_interpreter_start();
    if (status != 0)
        return status;
    auto* c = new (std::nothrow) kv_kisp_context;
    if (c == nullptr)
        return KV_KISP_NO_MEMORY;
    c->client = client;
    if (Variable_store_create(&c->store) != 0 || kisp_msg_list_new(&c->messages) != 0) {
        context_release(c);
        return KV_KISP_NO_MEMORY;
    }
    // Defines the flag as 0 at once, so scripts find the variable before the first change to the
    // drawing.
    const std::int32_t zero = 0;
    status = Variable_define(c->store, KV_DRAWING_CHANGED, KV_KISP_HOST_FLAGS, &zero, KV_VT_INT);
    if (status != 0) {
        context_release(c);
        return status;
    }
    *context = c;
    return KV_KISP_OK;
}

// The caller's pointer is cleared in either case and must not be used again, even if the release
// is postponed. Tasks are ended right away.
void kisp_context_free(kv_kisp_context** context) {
    if (context == nullptr || *context == nullptr)
        return;
    kv_kisp_context* c = *context;
    *context = nullptr;
    kisp_task_kill_all(c);
    // Code is still running in the context, so only a mark is left; kisp_context_leave does the
    // release when the count reaches 0.
    if (c->active > 0) {
        c->free_pending = 1;
        return;
    }
    context_release(c);
}

// Neither the old drawing nor the new one is changed or freed here. The user selection goes back
// to 0 along with the pointer.
int kisp_context_drawing_set(kv_kisp_context* context, kv_drawing* drawing) {
    if (context == nullptr)
        return KV_VAR_NULL;
    context->drawing = drawing;
    context->user_pick = 0;
    return KV_KISP_OK;
}

// Must be paired with kisp_context_leave. The calls nest: with two entered, the first leave takes
// the count from 2 to 1 and releases nothing.
void kisp_context_enter(kv_kisp_context* context) {
    if (context != nullptr)
        ++context->active;
}

// May delete the context, so the caller must not touch it after this call if a free could have
// been requested meanwhile.
void kisp_context_leave(kv_kisp_context* context) {
    if (context == nullptr)
        return;
    if (--context->active == 0 && context->free_pending != 0)
        context_release(context);
}

// ---- Frames -----------------------------------------------------------------------------------

int kisp_frame_new(kv_kisp_frame** frame, kv_kisp_context* context) {
    if (frame == nullptr)
        return KV_VAR_NULL;
    *frame = nullptr;
    if (context == nullptr)
        return KV_VAR_NULL;
    auto* f = new (std::nothrow) kv_kisp_frame;
    if (f == nullptr)
        return KV_KISP_NO_MEMORY;
    f->context = context;
    if (Variable_store_create(&f->store) != 0 || kisp_msg_list_new(&f->messages) != 0) {
        kisp_frame_free(&f);
        return KV_KISP_NO_MEMORY;
    }
    *frame = f;
    return KV_KISP_OK;
}

// The messages go with the frame; whoever needs them moves them to another list first, as
// kisp_exec_code does.
int kisp_frame_free(kv_kisp_frame** frame) {
    if (frame == nullptr || *frame == nullptr)
        return KV_KISP_NO_FRAME;
    Variable_store_free(&(*frame)->store);
    kisp_msg_list_free(&(*frame)->messages);
    delete *frame;
    *frame = nullptr;
    return KV_KISP_OK;
}

int kisp_frame_status_set(kv_kisp_frame* frame, int status) {
    if (frame == nullptr)
        return KV_VAR_NULL;
    frame->status = status;
    // Bit 0 records that a status was set at all, which the value 0 alone couldn't show.
    frame->flags |= 1;
    return KV_KISP_OK;
}

int kisp_frame_status_get(const kv_kisp_frame* frame) {
    return frame != nullptr ? frame->status : KV_VAR_NULL;
}

// ---- Variables by scope ---------------------------------------------------------------------

namespace {

// The store of a single scope; *status 311 when it is missing, 330 for another scope.
kv_var_store* scope_store(kv_kisp_context* context, kv_kisp_frame* frame, int scope, int* status) {
    kv_var_store* store = nullptr;
    switch (scope) {
    case KV_SL_PROCESS:
        // Null until the interpreter's start has opened the store, which then gives the status for
        // a missing store.
        store = Variable_store_global();
        break;
    case KV_SL_VIEW:
        store = context != nullptr ? context->store : nullptr;
        break;
    case KV_SL_CODE:
        store = frame != nullptr ? frame->store : nullptr;
        break;
    default:
        *status = KV_KISP_BAD_SCOPE;
        return nullptr;
    }
    *status = store != nullptr ? KV_KISP_OK : KV_KISP_STORE_MISSING;
    return store;
}

// The scope whose store has the name in the search order, 0 when none.
int search_scope(kv_kisp_context* context, kv_kisp_frame* frame, std::string_view name,
                 std::uint32_t flags) {
    // The innermost store comes first, so a frame variable hides a context variable of the same
    // name, and that one hides an engine-wide one. Missing stores are passed over.
    for (const int scope : {KV_SL_CODE, KV_SL_VIEW, KV_SL_PROCESS}) {
        int status = 0;
        kv_var_store* store = scope_store(context, frame, scope, &status);
        if (store != nullptr && Variable_find(store, name, flags) != nullptr)
            return scope;
    }
    return 0;
}

} // namespace

namespace {

// The store of the scope, 90 resolved to where the name is; *status 302, 311 or 330 without one.
kv_var_store* resolve(kv_kisp_context* context, kv_kisp_frame* frame, int& scope,
                      std::string_view name, std::uint32_t flags, int* status) {
    if (scope == KV_SL_SEARCH) {
        scope = search_scope(context, frame, name, flags);
        if (scope == 0) {
            *status = KV_VAR_NOT_FOUND;
            return nullptr;
        }
    }
    return scope_store(context, frame, scope, status);
}

} // namespace

// Value and type are cleared first, so a failed lookup leaves null and 0 behind. The search and
// the reading use the same flags.
int kisp_var_find(kv_kisp_context* context, kv_kisp_frame* frame, int scope, std::string_view name,
                  std::uint32_t flags, const void** value, int* type, int* scope_found) {
    *value = nullptr;
    *type = 0;
    if (scope_found != nullptr)
        *scope_found = 0;
    flags |= KV_VAR_NO_ENV;
    int status = 0;
    kv_var_store* store = resolve(context, frame, scope, name, flags, &status);
    if (store == nullptr)
        return status;
    status = Variable_get(store, name, flags, value, type);
    if (status == KV_VAR_OK && scope_found != nullptr)
        *scope_found = scope;
    return status;
}

// With the search scope the variable must already exist; otherwise the status is not found and
// nothing is defined. A definite scope goes straight to its store, which then receives the
// definition.
int kisp_var_set(kv_kisp_context* context, kv_kisp_frame* frame, int scope, std::string_view name,
                 std::uint32_t flags, const void* value, int type, int* scope_used) {
    if (scope_used != nullptr)
        *scope_used = 0;
    int status = 0;
    kv_var_store* store = resolve(context, frame, scope, name, flags, &status);
    if (store == nullptr)
        return status;
    status = Variable_define(store, name, flags, value, type);
    if (status == KV_VAR_OK && scope_used != nullptr)
        *scope_used = scope;
    return status;
}

kv_var_chain kisp_var_chain(kv_kisp_context* context, kv_kisp_frame* frame) {
    kv_var_chain chain;
    // The order is the search order. A missing frame or context leaves a null entry, so the
    // engine-wide store stays at index 2, where the test below expects it.
    chain.stores = {frame != nullptr ? frame->store : nullptr,
                    context != nullptr ? context->store : nullptr, Variable_store_global()};
    chain.count = 3;
    chain.flags = KV_VAR_NO_ENV;
    if (chain.stores[2] == nullptr) // no engine-wide store: nothing to find there
        chain.count = 2;
    return chain;
}

int kisp_drawing_changed_set(kv_kisp_context* context, int value) {
    if (context == nullptr)
        return KV_VAR_NULL;
    // The value is handed over by address as KV_VT_INT, so it has to be a 32-bit integer.
    const std::int32_t v = value;
    return Variable_define(context->store, KV_DRAWING_CHANGED, KV_KISP_HOST_FLAGS, &v, KV_VT_INT);
}

// ---- Message lists ----------------------------------------------------------------------------

int kisp_msg_list_new(kv_kisp_msg_list** list) {
    *list = new (std::nothrow) kv_kisp_msg_list;
    return *list != nullptr ? KV_KISP_OK : KV_KISP_NO_MEMORY;
}

void kisp_msg_list_free(kv_kisp_msg_list** list) {
    if (list == nullptr)
        return;
    delete *list;
    *list = nullptr;
}

int kisp_msg_list_clear(kv_kisp_msg_list* list) {
    if (list == nullptr)
        return KV_VAR_NULL;
    // Overwriting the used entries lets go of their texts; the entries past the count hold none.
    for (int i = 0; i < list->count; ++i)
        list->entries[static_cast<std::size_t>(i)] = kv_kisp_msg{};
    list->count = 0;
    list->cursor = 0;
    return KV_KISP_OK;
}

int kisp_msg_add(kv_kisp_msg_list* list, std::string_view text, int code) {
    if (list == nullptr)
        return KV_VAR_NULL;
    // A full list keeps its oldest messages and turns the new one away.
    if (list->count >= KV_KISP_MAX_MESSAGES)
        return KV_KISP_LIST_FULL;
    try {
        kv_kisp_msg& msg = list->entries[static_cast<std::size_t>(list->count)];
        msg.text.assign(text);
        msg.code = code;
    } catch (const std::bad_alloc&) {
        return KV_KISP_NO_MEMORY;
    }
    // Counted only after the text is stored, so a copy that ran out of memory leaves no visible
    // entry.
    ++list->count;
    return KV_KISP_OK;
}

int kisp_msg_first(kv_kisp_msg_list* list, const char** text, int* code) {
    if (list == nullptr)
        return KV_VAR_NULL;
    list->cursor = 0;
    return kisp_msg_next(list, text, code);
}

// Steps through the list with its own cursor, so two walks over one list disturb each other. Past
// the end it returns 46 with null text and code 0. A text pointer holds until the list is cleared
// or freed.
int kisp_msg_next(kv_kisp_msg_list* list, const char** text, int* code) {
    if (list == nullptr)
        return KV_VAR_NULL;
    if (list->cursor >= list->count) {
        *text = nullptr;
        *code = 0;
        return 46;
    }
    const kv_kisp_msg& msg = list->entries[static_cast<std::size_t>(list->cursor++)];
    *text = msg.text.c_str();
    *code = msg.code;
    return KV_KISP_OK;
}

// The source is emptied even if some messages didn't fit. With one place left and three messages
// to move, the first arrives, two are lost and the list-full status is returned.
int kisp_msg_list_move(kv_kisp_msg_list* to, kv_kisp_msg_list* from) {
    if (to == nullptr || from == nullptr)
        return KV_VAR_NULL;
    // Without this test a list moved onto itself would be cleared at the end.
    if (to == from)
        return KV_KISP_OK;
    int status = KV_KISP_OK;
    for (int i = 0; i < from->count; ++i) {
        const kv_kisp_msg& msg = from->entries[static_cast<std::size_t>(i)];
        const int s = kisp_msg_add(to, msg.text, msg.code);
        if (s != KV_KISP_OK)
            status = s;
    }
    kisp_msg_list_clear(from);
    return status;
}

int kisp_msg_list_print(const kv_kisp_msg_list* list, std::string_view name) {
    if (list == nullptr)
        return KV_VAR_NULL;
    // The copy supplies the terminating NUL that a string view need not have.
    const std::string title(name);
    for (int i = 0; i < list->count; ++i) {
        const kv_kisp_msg& msg = list->entries[static_cast<std::size_t>(i)];
        // The name is padded or cut to 10 characters and appears on the first row; later rows are
        // indented by the same width. A row beyond 255 characters is cut by kisp_debug_print.
        kisp_debug_print(platform::format("%10.10s %3d: %s\n", i == 0 ? title.c_str() : "",
                                          msg.code, msg.text.c_str()));
    }
    return KV_KISP_OK;
}

} // namespace kelvo
