// The engine's globals record, its start, end and reset, and the association-change handler.
#include "engine/core/engine_globals.h"

#include "engine/core/drawing.h"
#include "engine/core/symbol_cache.h"
#include "engine/core/variable_store.h"
#include "engine/core/vfont.h"
#include "engine/types/elem_diagram.h"

#include <cstdlib>
#include <cstring>

namespace kelvo {

namespace {

// One static record holds the engine state that other files reach through engine_globals(), so
// each caller works on the same live object. Start and end are guarded by its initialised flag,
// while the reset runs in any state and also drops the engine-wide variable store, which the
// normal end leaves alone. The association handler lives in the record as a pair with its user
// word, and assoz_handler_call joins the two again at each call.
constexpr int KV_STATUS_ALREADY = 5;
constexpr int KV_STATUS_NOT_INITIALISED = 11;

kv_globals globals_record;
void (*reset_hook)() = nullptr;

} // namespace

kv_globals& engine_globals() {
    return globals_record;
}

int engine_globals_init() {
    kv_globals& g = globals_record;
    if (g.initialised != 0)
        return KV_STATUS_ALREADY;
    // This runs before the record is touched, so a failed start leaves initialised at 0 and the
    // start can be tried again.
    int status = Variable_store_init_global();
    if (status != 0)
        return status;
    g.error = kv_pending_error{};
    g.log_stream = stderr;
    g.warn_level = 1;
    g.symbol_cache = nullptr;
    engine_fonts_free();
    elem_diagram_workers_set(diagram_data_workers());
    for (kv_log_id& id : g.log_ids)
        id.index = -1;
    g.printer = kv_printer_info{};
    g.config_read = 0;
    g.fonts_loaded = 0;
    g.assoz_handler = assoz_handler_default;
    g.assoz_user = 0;
    g.progress = kv_progress_callback{};
    // The flag is set last, after every step above has run.
    g.initialised = 1;
    return 0;
}

int engine_globals_exit() {
    kv_globals& g = globals_record;
    if (g.initialised == 0)
        return KV_STATUS_NOT_INITIALISED;
    engine_fonts_free();
    symbol_cache_free();
    g.initialised = 0;
    return 0;
}

void engine_globals_reset() {
    // The hook runs while the record is still intact. It is kept outside the record, so it stays
    // installed for later resets.
    if (reset_hook != nullptr)
        reset_hook();
    drawing_pick_forget();
    symbol_cache_free();
    Variable_store_exit_global();
    engine_fonts_free();
    // Overwriting the record loses the symbol_cache pointer, so this must follow the releases
    // above. The log stream becomes null until the next start.
    globals_record = kv_globals{};
    elem_diagram_workers_set(diagram_data_workers());
}

void engine_globals_reset_hook_set(void (*hook)()) {
    reset_hook = hook;
}

int assoz_handler_set(kv_assoz_handler handler, std::uintptr_t user) {
    kv_globals& g = globals_record;
    if (handler == nullptr) {
        g.assoz_handler = assoz_handler_default;
        g.assoz_user = 0;
    } else {
        g.assoz_handler = handler;
        g.assoz_user = user;
    }
    return 0;
}

std::uintptr_t assoz_handler_call(int number, int flags, void* data, int length, int mode,
                                  std::uintptr_t reserved) {
    const kv_globals& g = globals_record;
    // The record can be written through engine_globals(), so a null handler is still possible here
    // and falls back to the default.
    kv_assoz_handler handler = g.assoz_handler != nullptr ? g.assoz_handler : assoz_handler_default;
    return handler(number, flags, data, length, g.assoz_user, mode, reserved);
}

std::uintptr_t assoz_handler_default(int /*number*/, int /*flags*/, void* data, int length,
                                     std::uintptr_t /*user*/, int mode,
                                     std::uintptr_t /*reserved*/) {
    if (data == nullptr)
        return 0;
    if (mode == 0) {
        std::free(data);
        return 0;
    }
    // A negative length must stop here, because the cast to size_t would turn it into a huge
    // count. Length 0 passes and gives a one-byte copy holding just the terminator.
    if (mode != 1 || length < 0)
        return 0;
    // The copy keeps the zero byte behind the data.
    auto* copy = static_cast<char*>(std::malloc(static_cast<std::size_t>(length) + 1));
    if (copy == nullptr)
        return 0;
    std::memcpy(copy, data, static_cast<std::size_t>(length));
    copy[length] = '\0';
    // The caller owns this block; mode 0 of this handler releases it with std::free.
    return reinterpret_cast<std::uintptr_t>(copy);
}

} // namespace kelvo
