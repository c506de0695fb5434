// The engine session: start and end, the current drawing, loading, clearing and unloading.
#include "engine/api/session.h"

#include "engine/core/attribs_set.h"
#include "engine/core/config_file.h"
#include "engine/core/device/view.h"
#include "engine/core/drawing.h"
#include "engine/core/engine_globals.h"
#include "engine/core/error_report.h"
#include "engine/core/klv_file.h"
#include "engine/core/symbol_cache.h"
#include "engine/core/variable_store.h"
#include "engine/core/vfont.h"
#include "engine/script/kisp.h"
#include "engine/view/drawing_view.h"
#include "engine/view/pick.h"
#include "engine/view/state.h"
#include "platform/window/debug_window_hook.h"

#include <algorithm>

namespace kelvo {

namespace {

// The one session of the process. Functions outside reach it through session() as a reference, so
// a change made there is seen here at once.
kv_session the_session;

// Running out of memory has two codes: 90 while starting and 91 afterwards. start turns a 91 from
// engine_globals_init into 90 for that reason.
constexpr int KV_STATUS_NO_MEMORY_START = 90;
constexpr int KV_STATUS_NO_MEMORY = 91;

// Form of session_load for the script interpreter's load hook. The drawing handed out is the
// current one after the load: null after a failure for memory, but still a drawing when only the
// file could not be read.
int session_load_by_name(const char* name, int drawing_id, kv_drawing** drawing) {
    const int status = session_load(nullptr, name, drawing_id);
    if (drawing != nullptr)
        *drawing = the_session.drawing;
    return status;
}

// Frees a view formed for a window together with its input state and script context.
void view_free(kv_view* view) {
    // State and context are taken off the view as they are freed, so that view_ctx_free does not
    // meet pointers to freed objects. The root view does not pass through here; release_engine
    // frees it directly.
    kv_state* state = view_ctx_state_get(view);
    if (state != nullptr) {
        state_destroy(state);
        view_ctx_state_set(view, nullptr);
    }
    kv_kisp_context* context = view_ctx_kisp_get(view);
    if (context != nullptr) {
        kisp_context_free(&context);
        view_ctx_kisp_set(view, nullptr);
    }
    view_ctx_free(view);
}

// Input states that work on the drawing let go of it before it is freed or renewed.
void states_forget(const kv_drawing* drawing) {
    // Only views in the list are visited, so the root view's state is not among them.
    for (kv_view* view : the_session.views)
        if (kv_state* state = view_ctx_state_get(view);
            state != nullptr && state->drawing == drawing)
            state_set_drawing(state, nullptr);
}

void forget_current() {
    kv_session& s = the_session;
    s.drawing = nullptr;
    s.view = nullptr;
    s.state = nullptr;
    s.kisp = nullptr;
}

// Frees what a start makes (the symbol cache, the root view, the attribute records, the
// interpreter and its process store, the engine globals); answers the globals' end status.
int release_engine() {
    // Serves both session_exit and a start that stopped early, so parts may not exist yet; hence
    // the null tests. Pointers are cleared after freeing, which lets it run again. The symbol
    // cache goes before the root view it was set up with, and the globals end last.
    kv_session& s = the_session;
    forget_current();
    symbol_cache_free();
    if (s.root != nullptr)
        view_ctx_free(s.root);
    s.root = nullptr;
    attribs_stack_free(&s.attribs_stack);
    if (s.attribs != nullptr)
        attribs_free(&s.attribs);
    kisp_interpreter_stop();
    Variable_store_exit_global();
    return engine_globals_exit();
}

// Undoes a start that stopped half-way: the session stays not started.
void undo_start() {
    release_engine();
}

} // namespace

kv_session& session() {
    return the_session;
}

namespace {

// The steps of a start; each one that fails undoes what the earlier ones made.
int start(const char* config_name, int flags) {
    kv_session& s = the_session;
    s.init_flags = flags;
    int status = engine_globals_init();
    if (status != 0) {
        undo_start();
        return status == KV_STATUS_NO_MEMORY ? KV_STATUS_NO_MEMORY_START : status;
    }
    // Only 90 stops the start. Another nonzero status is kept and returned at the very end, so a
    // caller can get a nonzero answer from a session that did start.
    const int config_status = config_read(config_name != nullptr ? config_name : "", flags);
    if (config_status == KV_STATUS_NO_MEMORY_START) {
        undo_start();
        return KV_STATUS_NO_MEMORY_START;
    }
    status = attribs_new(&s.attribs);
    if (status != 0) {
        undo_start();
        return KV_STATUS_NO_MEMORY_START;
    }
    status =
        attribs_set_defaults(s.attribs, s.symbol_info.data(), s.curves_unit.data(), s.extra.data());
    if (status != 0) {
        undo_start();
        return 98;
    }
    engine_fonts_init();
    if (view_ctx_new(s.root) == 0 || s.root == nullptr) {
        undo_start();
        return KV_STATUS_NO_MEMORY_START;
    }
    // Without the window flag the start ends here: dev_init supplies the status and everything
    // made so far is undone. The session is not started afterwards, even when the status is 0.
    if ((flags & KV_INIT_FLAG_WINDOW) == 0) {
        status = dev_init(s.root);
        undo_start();
        return status;
    }
    if (symbol_cache_init(s.root) != 0) {
        undo_start();
        return KV_STATUS_NO_MEMORY_START;
    }
    s.layer = 0;
    s.group = 0;
    s.drawings.clear();
    s.views.clear();
    attribs_stack_free(&s.attribs_stack);
    forget_current();
    status = config_status;
    // The interpreter and the engine's built-ins fail only for want of memory.
    if (kisp_interpreter_start() != 0 || kisp_builtins_engine_register() != 0) {
        undo_start();
        return KV_STATUS_NO_MEMORY_START;
    }
    kisp_load_hook_set(&session_load_by_name);
    platform::wnd::install_debug_window_hook();
    // Set last, so that each earlier return leaves the session not started and session_init can be
    // tried again.
    s.started = true;
    return status;
}

} // namespace

int session_init(const char* config_name, int flags) {
    if (the_session.started)
        return 5;
    try {
        return start(config_name, flags);
    } catch (...) {
        // A start cut short by an exception (out of memory) is undone like one that stopped.
        undo_start();
        the_session.init_flags = 0;
        throw;
    }
}

int session_exit() {
    kv_session& s = the_session;
    // Drawings go first, while the views and their input states still exist to let go of them. The
    // views follow with their script contexts, before release_engine stops the interpreter.
    for (auto& [id, drawing] : s.drawings) {
        states_forget(drawing);
        drawing_free(drawing);
    }
    s.drawings.clear();
    for (kv_view* view : s.views)
        view_free(view);
    s.views.clear();
    const int status = release_engine();
    s.started = false;
    s.drawing_id = 0;
    s.init_flags = 0;
    return status;
}

void session_switch(kv_drawing* drawing) {
    kv_session& s = the_session;
    s.drawing = drawing;
    s.view = drawing != nullptr ? drawing_get_view(drawing) : nullptr;
    // With a null drawing both getters are handed a null view. State and context belong to the
    // view, which several drawings may share, so they are pointed at the new drawing below.
    s.state = view_ctx_state_get(s.view);
    s.kisp = view_ctx_kisp_get(s.view);
    if (s.state != nullptr)
        state_set_drawing(s.state, drawing);
    if (s.kisp != nullptr)
        kisp_context_drawing_set(s.kisp, drawing);
}

kv_drawing* session_find(int id) {
    const auto found = the_session.drawings.find(id);
    return found != the_session.drawings.end() ? found->second : nullptr;
}

int session_load(const char* directory, const char* file_name, int id) {
    kv_session& s = the_session;
    if (id < 0)
        return 32;
    kv_drawing* old = session_find(id);
    kv_drawing* drawing = nullptr;
    if (old != nullptr) {
        // Must come before the renewal, which may replace the drawing and leave the states with an
        // old pointer.
        states_forget(old);
        drawing = drawing_renew(old);
    } else {
        // A new drawing starts on the root view; Kelvo_view_assign later moves it to a window's
        // view.
        drawing = drawing_new();
        if (drawing != nullptr)
            drawing_attach_view(drawing, s.root);
    }
    if (drawing == nullptr) {
        // A failed renew keeps the old drawing under its id; nothing is current.
        s.drawing_id = id;
        forget_current();
        return KV_STATUS_NO_MEMORY;
    }
    s.drawings[id] = drawing;
    s.drawing_id = id;
    session_switch(drawing);
    // Stays before the reading, because the test for unresolved parts below looks at the error
    // left in the engine globals.
    error_report(-1, "", -1);
    if ((s.init_flags & KV_INIT_FLAG_KEEP_CACHE) == 0)
        symbol_cache_init(s.root);
    int status = 0;
    // Here 0 means that the file could not be read. The drawing remains registered and current all
    // the same, and the status is 2.
    if (drawing_read(drawing, directory, file_name) == 0) {
        drawing_set_name(drawing, directory, file_name);
        status = 2;
    } else if (engine_globals().error.code == KV_ERR_UNRESOLVED) {
        status = 19;
    }
    if ((s.init_flags & KV_INIT_FLAG_BLINK) != 0)
        drawing_dyna_blink_init(drawing);
    return status;
}

int session_clear() {
    kv_session& s = the_session;
    if (s.drawing == nullptr)
        return 1;
    if ((s.init_flags & KV_INIT_FLAG_KEEP_CACHE) == 0)
        symbol_cache_init(s.root);
    states_forget(s.drawing);
    kv_drawing* renewed = drawing_renew(s.drawing);
    if (renewed == nullptr)
        return KV_STATUS_NO_MEMORY;
    s.drawings[s.drawing_id] = renewed;
    session_switch(renewed);
    return 0;
}

int session_unload() {
    kv_session& s = the_session;
    if (s.drawing == nullptr)
        return 1;
    kv_drawing* drawing = s.drawing;
    // The entry is found by its pointer and not by drawing_id. The loop ends right after the
    // erase, which makes the iterator invalid.
    for (auto it = s.drawings.begin(); it != s.drawings.end(); ++it) {
        if (it->second == drawing) {
            s.drawings.erase(it);
            break;
        }
    }
    // Read before the drawing is detached, since afterwards the drawing no longer knows its view.
    kv_view* view = drawing_get_view(drawing);
    states_forget(drawing);
    drawing_attach_view(drawing, nullptr);
    drawing_free(drawing);
    forget_current();
    if (view != nullptr && view != s.root) {
        // Counted after the detaching. With two drawings on a view the first unload leaves 1 and
        // only clears the context's drawing; the second leaves 0, and the view is taken from the
        // list and freed.
        if (view_ctx_drawing_count(view) == 0) {
            s.views.erase(std::remove(s.views.begin(), s.views.end(), view), s.views.end());
            view_free(view);
        } else if (kv_kisp_context* context = view_ctx_kisp_get(view); context != nullptr) {
            kisp_context_drawing_set(context, nullptr);
        }
    }
    return 0;
}

void session_reset() {
    if (the_session.started)
        session_exit();
    // Needed for a session that was not started, where session_exit does not run.
    the_session.drawing_id = 0;
    the_session.init_flags = 0;
}

} // namespace kelvo
