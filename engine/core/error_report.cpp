// Internal error report, warn level, debug list window, printer info, progress callback and
// delimiters.
#include "engine/core/error_report.h"

#include "engine/core/element_types.h"
#include "engine/core/engine_globals.h"
#include "platform/base/c_format.h"

#include <algorithm>

namespace kelvo {

namespace {

// These functions are thin accessors over the globals record, so their state shares its lifetime;
// the window hook alone is kept here. An error is stored by error_report and consumed by
// error_get, with printing as a side effect ruled by the warn level. For progress, the drawing
// loops call start, enter, element-done and exit in that order on the slot that cb_set filled.
// Most setters answer 0, and bad arguments give a status before anything is changed.
constexpr int KV_STATUS_NO_ERROR = 46;
constexpr int KV_STATUS_BAD_CALLBACK = 10;
constexpr int KV_STATUS_BAD_SELECTOR = 12;
constexpr int KV_STATUS_NO_RECORD = 98;
constexpr int KV_STATUS_NO_WINDOW = 102;
constexpr int KV_WARN_PRINT = 2;

// The title buffer of the debug list window holds 200 characters with its terminator.
constexpr std::size_t KV_DEBUG_TITLE_MAX = 199;
constexpr int KV_DEBUG_WIDTH = 400;
constexpr int KV_DEBUG_LINES = 5;

// The window side is wiring of the platform, not engine state: a reset of the engine keeps it.
const kv_debug_window_hook* debug_hook = nullptr;

} // namespace

int error_report(int code, std::string_view context, int where) {
    kv_pending_error& e = engine_globals().error;
    // Either value being negative is enough to clear, so a valid code with where -1 also drops the
    // pending error.
    if (code < 0 || where < 0) {
        e.code = -1;
        e.where = -1;
        e.context.clear();
        return 0;
    }
    e.context.assign(context.substr(0, KV_ERROR_CONTEXT_MAX));
    // Clamping keeps both values usable as indexes into the text tables. Code 20 is stored as 16,
    // whose text is empty, yet the printed line still shows 20.
    e.code = std::min(code, KV_NERRORS);
    e.where = std::min(where, static_cast<int>(KV_NWHERE));
    const kv_globals& g = engine_globals();
    // Level 1, set at engine start, lacks this bit and prints nothing; levels 2 and 3 print.
    if ((g.warn_level & KV_WARN_PRINT) != 0 && g.log_stream != nullptr) {
        const std::string_view text = kv_error_texts[static_cast<std::size_t>(e.code)];
        const std::string_view name = kv_type_names[static_cast<std::size_t>(e.where)];
        // A string_view need not end in a zero byte, so the texts are passed with explicit
        // lengths.
        std::string line = platform::format(
            "KELVO ERROR (internal %d) '%.*s : %.*s %s'\n", code, static_cast<int>(text.size()),
            text.data(), static_cast<int>(name.size()), name.data(), e.context.c_str());
        std::fwrite(line.data(), 1, line.size(), g.log_stream);
        std::fflush(g.log_stream);
    }
    return 1;
}

int error_get(int& code, int& where, std::string* text, std::string* context) {
    kv_pending_error& e = engine_globals().error;
    if (e.code < 0) {
        code = 0;
        where = 0;
        if (text != nullptr)
            text->clear();
        if (context != nullptr)
            context->clear();
        return KV_STATUS_NO_ERROR;
    }
    code = e.code;
    where = e.where;
    // Asking for the text consumes the error. With a null text the code stays pending and the next
    // call reports it again. The lookup must come before the code is set to -1, which is no valid
    // index.
    if (text != nullptr) {
        text->assign(kv_error_texts[static_cast<std::size_t>(e.code)]);
        e.code = -1;
        e.where = -1;
    }
    // Once the code is cleared, a later call answers an empty context, so a caller wanting both
    // text and context must ask for them in one call.
    if (context != nullptr) {
        *context = std::move(e.context);
        // A moved-from string has unspecified content, so it is emptied explicitly.
        e.context.clear();
    }
    return 0;
}

int warn_level_set(int level) {
    engine_globals().warn_level = level;
    return 0;
}

int warn_level_get(int& level) {
    level = engine_globals().warn_level;
    return 0;
}

int printer_info_set(std::int16_t fit, double left, double top, double right, double bottom) {
    engine_globals().printer = {fit, left, top, right, bottom};
    return 0;
}

int printer_info_get(std::int16_t& fit, double& left, double& top, double& right, double& bottom) {
    const kv_printer_info& p = engine_globals().printer;
    fit = p.fit;
    left = p.left;
    top = p.top;
    right = p.right;
    bottom = p.bottom;
    return 1;
}

void debug_window_hook_set(const kv_debug_window_hook* hook) {
    // Just the pointer is kept, so the hook structure must outlive its installation.
    debug_hook = hook;
}

void* debug_window_init(void* module, void* parent, std::string_view title, int& status) {
    kv_debug_window& w = engine_globals().debug_window;
    w.module = module;
    std::string full = "Kelvo Debug Output: ";
    // The prefix takes 20 characters, which leaves 179 for the title. The inner min keeps the
    // unsigned subtraction from wrapping should the prefix ever outgrow the limit.
    full.append(title.substr(0, KV_DEBUG_TITLE_MAX - std::min(full.size(), KV_DEBUG_TITLE_MAX)));
    void* window = nullptr;
    if (debug_hook != nullptr && debug_hook->open != nullptr)
        window = debug_hook->open(parent, full, KV_DEBUG_WIDTH, KV_DEBUG_LINES);
    if (window == nullptr) {
        status = KV_STATUS_NO_WINDOW;
        return nullptr;
    }
    // The window must be stored before the first print, because debug_window_print finds it
    // through the globals.
    w.window = window;
    debug_window_print("debug output initialized");
    status = 0;
    return window;
}

void debug_window_print(std::string_view text) {
    void* window = engine_globals().debug_window.window;
    if (window != nullptr && debug_hook != nullptr && debug_hook->append != nullptr)
        debug_hook->append(window, std::string(text));
}

int cb_set(int id, kv_progress_fn function, int interval, std::uintptr_t /*unused*/,
           std::uintptr_t client) {
    // The interval is checked even when the callback is being removed, so a null function still
    // needs an interval of at least 1.
    if (id != 0 || interval < 1)
        return KV_STATUS_BAD_CALLBACK;
    // Depth and counter are left alone, so a change made during a drawing does not disturb the
    // nesting count.
    kv_progress_callback& cb = engine_globals().progress;
    if (function != nullptr) {
        cb.flags |= KV_PROGRESS_ENABLED;
        cb.interval = interval;
        cb.function = function;
        cb.client = client;
    } else {
        // The complement is computed as int, hence the cast back to 16 bits; other flag bits
        // survive.
        cb.flags &= static_cast<std::uint16_t>(~KV_PROGRESS_ENABLED);
        cb.interval = 0;
        cb.function = nullptr;
        cb.client = 0;
    }
    return 0;
}

int cb_enable(int /*id*/, int on) {
    kv_progress_callback& cb = engine_globals().progress;
    if (on != 0)
        cb.flags |= KV_PROGRESS_ENABLED;
    else
        cb.flags &= static_cast<std::uint16_t>(~KV_PROGRESS_ENABLED);
    return 0;
}

kv_progress_callback* cb_slot_get(int /*id*/) {
    return &engine_globals().progress;
}

void progress_draw_start(kv_progress_callback* cb) {
    if (cb != nullptr) {
        cb->depth = 0;
        cb->counter = 0;
    }
}

void progress_list_enter(kv_progress_callback* cb) {
    // Depth stops at 65535 instead of wrapping to 0, and the exit function likewise stops at 0.
    if (cb != nullptr && cb->depth < UINT16_MAX)
        ++cb->depth;
}

void progress_list_exit(kv_progress_callback* cb) {
    if (cb != nullptr && cb->depth > 0)
        --cb->depth;
}

int progress_element_done(kv_progress_callback* cb) {
    // Elements of nested lists run at depth 2 or more and are not counted, so a nested list adds
    // nothing until its own element is done in the outermost list.
    if (cb == nullptr || (cb->flags & KV_PROGRESS_ENABLED) == 0 || cb->depth != 1)
        return 1;
    // With interval 3, the first two elements return here and the third goes on to the call. An
    // interval of 0, left by clearing the slot, lets each element through to the null check below.
    if (++cb->counter < cb->interval)
        return 1;
    cb->counter = 0;
    // A slot enabled without a function (cb_enable after clearing) has nothing to call.
    if (cb->function == nullptr)
        return 1;
    return cb->function(0, 0, cb->client) == 0 ? 0 : 1;
}

int delimiter_set(int selector, char c) {
    if (selector < 1 || selector > 3)
        return KV_STATUS_BAD_SELECTOR;
    engine_globals().delimiters[static_cast<std::size_t>(selector - 1)] = c;
    return 0;
}

int delimiter_get(int selector, int& c) {
    if (selector < 1 || selector > 3)
        return KV_STATUS_BAD_SELECTOR;
    // Whether char is signed depends on the platform. Going through int8_t gives one result
    // everywhere: byte 0xE9 comes out as -23.
    c = static_cast<std::int8_t>(
        engine_globals().delimiters[static_cast<std::size_t>(selector - 1)]);
    return 0;
}

int drawing_format_set(kv_drawing* /*drawing*/, int /*format*/, int /*unit*/, int /*orientation*/) {
    return KV_STATUS_NO_RECORD;
}

} // namespace kelvo
