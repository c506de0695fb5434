// The engine session: the one process-wide record behind the exported functions of kelvo.h. It
// keeps the loaded drawings under the host's ids, the views formed for windows, the current
// drawing with its view, input state and script context, the root view that carries the symbol
// cache, the attribute record new elements take and the init flags.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace kelvo {

struct kv_drawing;
struct kv_view;
struct kv_state;
struct kv_kisp_context;
struct kv_attribs;
struct kv_list_node;

// Init flags of Kelvo_init.
inline constexpr std::int32_t KV_INIT_FLAG_WINDOW = 0x001;
inline constexpr std::int32_t KV_INIT_FLAG_BLINK = 0x002;
inline constexpr std::int32_t KV_INIT_FLAG_KEEP_CACHE = 0x004;
inline constexpr std::int32_t KV_INIT_FLAG_CHANNEL_FLUSH = 0x010;
inline constexpr std::int32_t KV_INIT_FLAG_TRACE = 0x100;

struct kv_session {
    kv_drawing* drawing = nullptr;   // the current drawing
    kv_state* state = nullptr;       // the input state of the current view
    kv_view* view = nullptr;         // the view of the current drawing
    kv_kisp_context* kisp = nullptr; // the script context of the current view
    kv_view* root = nullptr;         // made at start-up; carries the symbol cache
    std::int32_t drawing_id = 0;     // the host's id of the current drawing
    std::int32_t init_flags = 0;     // Kelvo_init's flags; 0x100 follows the warn level
    std::int16_t layer = 0;          // layer of new elements
    std::int16_t group = 0;          // group of new elements
    std::map<std::int32_t, kv_drawing*> drawings; // by the host's id, ascending
    std::vector<kv_view*> views;                  // formed for windows, newest first
    kv_list_node* attribs_stack = nullptr;        // stored attribute records by id
    kv_attribs* attribs = nullptr;                // the attributes of new elements
    // Side storage handed to the attribute record: the symbol-info text, the curves unit text and
    // one further 8-byte value.
    std::array<char, 1024> symbol_info{};
    std::array<char, 8> curves_unit{};
    std::array<char, 8> extra{};
    bool started = false;
};

// The process's session.
kv_session& session();

// Starts and ends the session (the work of Kelvo_init and Kelvo_exit); the status.
int session_init(const char* config_name, int flags);
int session_exit();

// Makes the drawing current: its view, that view's input state and script context become
// current and are told the drawing; without a view both are null.
void session_switch(kv_drawing* drawing);

// Loads a KLV drawing file into the drawing under the id and makes it current; the load status.
int session_load(const char* directory, const char* file_name, int id);
// Replaces the current drawing by an empty one with its settings; 0, 1 or 91.
int session_clear();
// Removes the current drawing, and its view when no drawing shows it any more; 0 or 1.
int session_unload();

// The drawing under the host's id, or null.
kv_drawing* session_find(int id);

// Ends a started session and forgets everything, for in-process tests.
void session_reset();

} // namespace kelvo
