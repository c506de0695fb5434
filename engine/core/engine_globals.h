// The engine's process-wide globals: the initialised flags, the logical-id table of configured
// values, the pending internal error and its log stream, the warn level, the printer info, the
// association-change handler, the progress callback slot, the delimiters, the debug list window
// and the symbol-cache drawing. engine_globals_init sets them up once per engine start and
// engine_globals_exit releases what they own.
#pragma once

#include "engine/core/error_report.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

namespace kelvo {

struct kv_drawing;

// Number of logical-id slots (configuration keys).
inline constexpr int KV_NLOGIDS = 67;

// One logical id: a configured value.
struct kv_log_id {
    std::string name;        // the key name, at most 11 characters
    std::string value;       // the value after dollar-sign expansion, at most 256 characters
    std::int32_t type = -1;  // 1 plain value, 3 numbered entry (font or picture)
    std::int32_t index = -1; // 1 for plain values, the font or picture number; -1 undefined
};

// The association-change handler: called as handler(number, flags, data, length, user word,
// mode, reserved) when an element's association is freed (mode 0) or copied (mode 1). Mode 1
// answers the copy of the data.
using kv_assoz_handler = std::uintptr_t (*)(int number, int flags, void* data, int length,
                                            std::uintptr_t user, int mode, std::uintptr_t reserved);

// The default handler: null data answers 0; mode 0 frees the data (std::free) and answers 0;
// mode 1 answers a std::malloc copy of the length bytes (0 when out of memory or for a negative
// length); other modes answer 0.
std::uintptr_t assoz_handler_default(int number, int flags, void* data, int length,
                                     std::uintptr_t user, int mode, std::uintptr_t reserved);

struct kv_globals {
    std::int32_t initialised = 0;  // engine_globals_init ran and engine_globals_exit did not
    std::int32_t config_read = 0;  // a configuration file was read completely
    std::int32_t fonts_loaded = 0; // the vector fonts are loaded
    std::array<kv_log_id, KV_NLOGIDS> log_ids{};
    kv_pending_error error{};
    std::FILE* log_stream = nullptr; // where internal errors are printed; nothing when null
    std::int32_t warn_level = 1;
    kv_printer_info printer{};
    kv_assoz_handler assoz_handler = assoz_handler_default;
    std::uintptr_t assoz_user = 0;
    kv_progress_callback progress{};
    std::array<char, 3> delimiters{'-', '*', '^'};
    kv_debug_window debug_window{};
    kv_drawing* symbol_cache = nullptr; // the symbol-cache drawing, null until it is made
    std::int32_t spline_error = 0;      // the spline mathematics' error flag (0 or 1)
};

// The engine's one globals record.
kv_globals& engine_globals();

// Sets the globals up for an engine start: creates the engine-wide variable store, clears the
// pending error, sends the log to the standard error stream, sets warn level 1, clears the
// symbol cache, marks every logical id undefined, sets the printer info to fit to page with no
// margins, clears the configuration-read and fonts-loaded flags, installs the default
// association handler and clears the progress slot. Answers 5 when the engine is initialised
// already, else 0 (or the status of the variable store's creation).
int engine_globals_init();

// Ends the engine: 11 when it is not initialised; otherwise releases what the globals own and
// clears the initialised flag (the configuration-read and fonts-loaded flags stay), 0.
int engine_globals_exit();

// Returns the globals, the engine-wide variable store included, to their state before any
// engine start, releasing everything they own. For tests and for a host that starts over.
void engine_globals_reset();

// A part of the engine that keeps state of its own beside the globals (the script interpreter)
// installs the function that clears it; engine_globals_reset calls it first.
void engine_globals_reset_hook_set(void (*hook)());

// ---- Association-change handler -------------------------------------------------------------

// Installs the handler and its user word; a null handler reinstalls assoz_handler_default with
// user word 0. Answers 0.
int assoz_handler_set(kv_assoz_handler handler, std::uintptr_t user);

// Calls the installed handler as handler(number, flags, data, length, user word, mode, reserved)
// and answers its result.
std::uintptr_t assoz_handler_call(int number, int flags, void* data, int length, int mode,
                                  std::uintptr_t reserved);

} // namespace kelvo
