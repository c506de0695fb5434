// Engine-wide small facilities: the internal error report with its warn level, the debug list
// window of the call trace, the printer info, the host's progress callback and the loop rule the
// drawing loops follow with it, the delimiters of element path names and the page-format setter.
// Their state lives in the engine globals (engine_globals.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelvo {

struct kv_drawing;

// Texts of the internal error codes 0..15; code 16 (and every higher code) has the empty text.
inline constexpr int KV_NERRORS = 16;
inline constexpr std::array<std::string_view, KV_NERRORS + 1> kv_error_texts = {
    "insufficient memory",
    "reading file",
    "writing file",
    "creating element",
    "unresolved reference",
    "opening file",
    "empty symbol",
    "opening font",
    "in graphics database",
    "opening symbol",
    "in config file",
    "string too long",
    "in data file",
    "missing env. variable",
    "creating font",
    "convert drawing",
    ""};

// Internal error codes the engine reports.
enum kv_error_code : int {
    KV_ERR_MEMORY = 0,
    KV_ERR_READ = 1,
    KV_ERR_WRITE = 2,
    KV_ERR_CREATE_ELEMENT = 3,
    KV_ERR_UNRESOLVED = 4,
    KV_ERR_OPEN_FILE = 5,
    KV_ERR_EMPTY_SYMBOL = 6,
    KV_ERR_OPEN_FONT = 7,
    KV_ERR_DATABASE = 8,
    KV_ERR_OPEN_SYMBOL = 9,
    KV_ERR_CONFIG = 10,
    KV_ERR_STRING_LENGTH = 11,
    KV_ERR_DATA_FILE = 12,
    KV_ERR_ENV_VARIABLE = 13,
    KV_ERR_CREATE_FONT = 14,
    KV_ERR_CONVERT = 15
};

// The last internal error: code and where code (-1 = none) and a context text of at most 255
// characters.
inline constexpr std::size_t KV_ERROR_CONTEXT_MAX = 255;
struct kv_pending_error {
    std::int32_t code = -1;
    std::int32_t where = -1;
    std::string context;
};

// Printing: fit flag (non-zero fits the world rectangle onto the page, 0 prints one world unit
// per millimetre) and a box in millimetres from the top-left corner of the printable page.
struct kv_printer_info {
    std::int16_t fit = 1;
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

// The host's progress function: called as function(0, 0, client word); answers 0 to stop.
using kv_progress_fn = int (*)(int, int, std::uintptr_t client);

inline constexpr std::uint16_t KV_PROGRESS_ENABLED = 1;

// The one progress callback slot (id 0).
struct kv_progress_callback {
    std::uint16_t flags = 0;   // KV_PROGRESS_ENABLED
    std::uint16_t depth = 0;   // nesting of the element-list drawing loop
    std::int32_t interval = 0; // elements between calls, at least 1 while a function is set
    std::int32_t counter = 0;  // elements since the last call
    kv_progress_fn function = nullptr;
    std::uintptr_t client = 0;
};

// The debug list window: the module instance it was made for and the window itself.
struct kv_debug_window {
    void* module = nullptr;
    void* window = nullptr;
};

// The window side of the debug list window, provided by the platform's window layer. open makes
// a list window owned by parent with the given title, width in pixels and height in text lines,
// shows it and gives the focus back to the parent; it answers the window or null. append adds a
// line, dropping the oldest line when the list is full, and shows the newest line.
struct kv_debug_window_hook {
    void* (*open)(void* parent, const std::string& title, int width, int text_lines);
    void (*append)(void* window, const std::string& line);
};

// ---- Internal error report ------------------------------------------------------------------

// Records an internal error: a negative code or where code clears the pending error and answers
// 0. Otherwise the context (cut to 255 characters), the code (16 for 16 and more) and the where
// code (28 for 28 and more) become the pending error, and with warn-level bit 2 the line
// "KELVO ERROR (internal <code as passed>) '<text> : <where name> <context>'" goes to the log
// stream. Answers 1.
int error_report(int code, std::string_view context, int where);

// Hands out the pending error: code and where code, and when text is given the error text (the
// pending code and where code are then cleared), when context is given the context (which is
// then cleared). Answers 46 with code and where 0 and empty texts when no error is pending,
// else 0.
int error_get(int& code, int& where, std::string* text, std::string* context);

// The warn level: a bit set; bit 2 prints every internal error to the log stream. Answer 0.
int warn_level_set(int level);
int warn_level_get(int& level);

// ---- Printer info -------------------------------------------------------------------------

// Stores the printer info; answers 0.
int printer_info_set(std::int16_t fit, double left, double top, double right, double bottom);
// Hands out the printer info; answers 1.
int printer_info_get(std::int16_t& fit, double& left, double& top, double& right, double& bottom);

// ---- Debug list window ----------------------------------------------------------------------

// Installs the window side of the debug list window (null removes it).
void debug_window_hook_set(const kv_debug_window_hook* hook);

// Opens the debug list window, titled "Kelvo Debug Output: " and the title cut so that the whole
// fits 199 characters, 400 pixels wide and five text lines high, and adds the line "debug output
// initialized". Answers the window with status 0, or null with status 102 when there is no
// window side or it cannot make the window.
void* debug_window_init(void* module, void* parent, std::string_view title, int& status);

// Appends a line to the debug list window; does nothing when there is none.
void debug_window_print(std::string_view text);

// ---- Progress callback ----------------------------------------------------------------------

// Sets the slot: 10 when id is not 0 or interval is below 1 (nothing changes). A function enables
// the slot with that interval, function and client word; a null function disables it and clears
// interval, function and client word. The fourth argument is not read. Answers 0.
int cb_set(int id, kv_progress_fn function, int interval, std::uintptr_t unused,
           std::uintptr_t client);
// Sets (on non-zero) or clears the enabled bit of the one slot; answers 0.
int cb_enable(int id, int on);
// The one progress slot (the id is not looked at: there is only slot 0).
kv_progress_callback* cb_slot_get(int id);

// The loop rule of the element-list drawing loops. A draw entry point resets depth and counter;
// every list loop enters on start and exits on end; after each element of the outermost list
// (depth 1) of an enabled slot the counter rises, and when it reaches the interval it is reset
// and the function is called. progress_element_done answers 0 when the function answered 0 (stop
// drawing), else 1. Every one accepts a null slot.
void progress_draw_start(kv_progress_callback* cb);
void progress_list_enter(kv_progress_callback* cb);
void progress_list_exit(kv_progress_callback* cb);
int progress_element_done(kv_progress_callback* cb);

// ---- Delimiters and page format -----------------------------------------------------------

// Delimiters of element path names: 1 the level delimiter ('-'), 2 the wildcard ('*'), 3 a third
// character kept for the host ('^'). Answer 12 for another selector (nothing changes), else 0;
// delimiter_get hands the character out as a signed 8-bit value widened.
int delimiter_set(int selector, char c);
int delimiter_get(int selector, int& c);

// There is no page-format table: answers 98 and changes nothing.
int drawing_format_set(kv_drawing* drawing, int format, int unit, int orientation);

} // namespace kelvo
