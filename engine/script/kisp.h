// The script interpreter: value types, tokens, statuses and the records of the command language
// that drawings, host macros and script files are written in, and the operations of its scanner,
// parsers, contexts, frames, message lists, execution, built-ins, tasks, transformation strings
// and view handle texts.
//
// A script is a sequence of calls "Name(arg, ...);" without expressions or control statements.
// Functions are registered by prototype texts ("void VarDef(string VarName, int VarTyp, int
// VarLevel);") as callback variables of the variable store and called as fn(context client word,
// registration client word, argument block). Scripts are outside input (drawings carry them):
// they never see the process environment, never start a program, and every outermost run has a
// step budget.
#pragma once

#include "engine/core/list.h"
#include "engine/core/variable_store.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct kelvo_kisp_args;

namespace kelvo {

using kv_kisp_args = ::kelvo_kisp_args;

struct kv_drawing;
struct kv_element;

// ---- Value types, tokens, scopes, statuses ----------------------------------------------------

// Value types of variables, parameters and arguments (1, 3, 4 and 5 are the store's own).
inline constexpr int KV_VT_VARARGS = 2;

enum kv_kisp_token : int {
    KV_TK_UNKNOWN = 0,
    KV_TK_END = 1,
    KV_TK_LPAREN = 4,
    KV_TK_RPAREN = 5,
    KV_TK_SEMICOLON = 6,
    KV_TK_STAR = 7,
    KV_TK_COMMA = 8,
    KV_TK_COMMENT = 9,
    KV_TK_ELLIPSIS = 11,
    KV_TK_VOID = 12,
    KV_TK_INT = 13,
    KV_TK_DOUBLE = 14,
    KV_TK_STRING = 15,
    KV_TK_IDENT = 17,
    KV_TK_INT_CONST = 18,
    KV_TK_DOUBLE_CONST = 19,
    KV_TK_STRING_CONST = 20,
};

struct kv_kisp_token_row {
    std::string_view text;
    int token;
};
// Punctuation and keywords in search order; the first match wins.
extern const std::array<kv_kisp_token_row, 11> kv_kisp_token_table;

enum kv_kisp_scope : int {
    KV_SL_PROCESS = 20,
    KV_SL_VIEW = 30,
    KV_SL_CODE = 40,
    KV_SL_SEARCH = 90,
};

enum kv_kisp_trace : int {
    KV_TR_NONE = 0,
    KV_TR_ERROR = 30,
    KV_TR_ALL = 90,
};

enum kv_kisp_status : int {
    KV_KISP_OK = 0,
    KV_KISP_STORE_MISSING = 311,
    KV_KISP_ERROR = 321,
    KV_KISP_NO_FRAME = 323,
    KV_KISP_LIST_FULL = 324,
    KV_KISP_BAD_SCOPE = 330,
    KV_KISP_BAD_TASK_KIND = 340,
    KV_KISP_NO_TASK = 341,
    KV_KISP_BAD_VIEW_TEXT = 342,
    KV_KISP_NO_CODE = 350,
    KV_KISP_NO_MEMORY = 399,
    KV_KISP_NOT_SUPPORTED = 999,
};

// Scanner errors.
enum kv_kisp_scan_error : int {
    KV_SCAN_NO_MEMORY = 1001,
    KV_SCAN_STRING_OPEN = 1002,
    KV_SCAN_COMMENT_OPEN = 1003,
};

// Event codes: the association numbers of element code.
enum kv_kisp_event : int {
    KV_EV_BTN_1 = 4002,
    KV_EV_BTN_2 = 4022,
    KV_EV_BTN_3 = 4023,
    KV_EV_START = 4025,
    KV_EV_RUN = 4026,
    KV_EV_DYN_WRITE = 4028,
};
// The association of an element's channel name.
inline constexpr int KV_ASSO_CHANNEL = 4040;
// The element under whose name a drawing keeps its own code.
inline constexpr const char* KV_KISP_TAGNAME = "KISP_PICTURE";

inline constexpr std::uintptr_t KV_KISP_TAG = 0x12345678;
inline constexpr int KV_KISP_MAX_ARGS = 16;
inline constexpr std::size_t KV_KISP_NAME_MAX = 50;
inline constexpr int KV_KISP_MAX_MESSAGES = 20;
inline constexpr int KV_KISP_MAX_DEPTH = 5;
inline constexpr int KV_KISP_MAX_TASKS = 1000;
inline constexpr std::int64_t KV_KISP_STEP_BUDGET = 10'000'000;

// Execution flags of Kisp_execute.
inline constexpr int KV_EXEC_COPY = 1;
inline constexpr int KV_EXEC_PARSE_ONLY = 2;

// ---- Records ------------------------------------------------------------------------------------

struct kv_kisp_msg {
    std::string text;
    int code = 0;
};

struct kv_kisp_msg_list {
    int count = 0;
    int cursor = 0;
    std::array<kv_kisp_msg, KV_KISP_MAX_MESSAGES> entries{};
};

struct kv_kisp_frame;

// One script context per view. The first twelve fields are the record's own, pointer-sized;
// the bookkeeping of runs and deferred freeing follows them.
struct kv_kisp_context {
    std::uintptr_t tag = KV_KISP_TAG;         // 0
    kv_var_store* store = nullptr;            // 1: the view store (scope 30)
    std::intptr_t depth = 0;                  // 2: nesting depth of running executions
    kv_kisp_msg_list* messages = nullptr;     // 3: what the host reads
    kv_kisp_frame* running = nullptr;         // 4: the frame whose function is being called
    std::intptr_t last_task_id = 0;           // 5
    kv_list tasks = nullptr;                  // 6: kv_kisp_task* keyed by id
    kv_drawing* drawing = nullptr;            // 7
    const std::int32_t* init_flags = nullptr; // 8: the session's init flags
    std::uintptr_t client = 0;                // 9: first argument of every called function
    std::intptr_t user_pick = 0;              // 10: stored selection of the scripts; <= 0 none
    std::intptr_t trace_level = 0;            // 11

    int active = 0;         // runs and task runners in progress
    int free_pending = 0;   // freed while active: freed when the outermost one returns
    std::int64_t steps = 0; // steps of the current outermost run
    int out_of_memory = 0;  // an out-of-memory message stopped the current run
};

// An execution frame: one per host request, code-running built-in or task tick.
struct kv_kisp_frame {
    std::string name;
    kv_kisp_context* context = nullptr;
    kv_var_store* store = nullptr; // the local store (scope 40)
    kv_kisp_msg_list* messages = nullptr;
    int stop = 0; // set by Return
    int status = 0;
    int flags = 0; // 1: the status was set by the last call
    // The argument block of the function this frame is calling, null between calls; the host's
    // argument functions accept no other block.
    kv_kisp_args* args = nullptr;
};

// One argument of a call.
struct kv_kisp_arg {
    int type = 0;
    std::int32_t i = 0;
    double d = 0.0;
    std::string s;
    std::string var_name; // the variable given as the argument, empty for a constant
    int var_type = 0;
    int var_scope = 0;
    int output = 0; // the parameter is an output ("*")
};

} // namespace kelvo

// The arguments of one call. Declared outside the namespace: it is the block the host's
// functions receive (kelvo.h's opaque kelvo_kisp_args), so that a registered host function and
// the interpreter's callback type are one function type.
struct kelvo_kisp_args {
    int count = 0;
    std::array<kelvo::kv_kisp_arg, kelvo::KV_KISP_MAX_ARGS> args{};
    std::string name; // the called function
    kelvo::kv_kisp_frame* frame = nullptr;
};

namespace kelvo {

struct kv_kisp_param {
    int type = 0;
    int pointer = 0;
    std::string name;
};

// A parsed prototype; count 0 with an empty return type is a bare name.
struct kv_kisp_prototype {
    std::string name;
    int return_type = 0;
    int count = 0;
    std::array<kv_kisp_param, KV_KISP_MAX_ARGS> params{};
};

// A registered function.
using kv_kisp_callback = void (*)(std::uintptr_t context_client, std::uintptr_t client,
                                  kv_kisp_args* args);

struct kv_kisp_task;
// A task runner the host calls: 1 when the task is finished, 0 to be called again.
using kv_kisp_runner = int (*)(kv_kisp_task* task, std::uintptr_t handle);
// The four host callbacks, registered by bare name in the global store.
using kv_kisp_timer_install = std::uintptr_t (*)(std::uint32_t interval, kv_kisp_runner runner,
                                                 kv_kisp_task* task, std::uintptr_t client);
using kv_kisp_workp_install = std::uintptr_t (*)(kv_kisp_runner runner, kv_kisp_task* task,
                                                 std::uintptr_t client);
using kv_kisp_host_remove = void (*)(std::uintptr_t handle, std::uintptr_t client);

enum kv_kisp_task_kind : int { KV_TASK_TIMER = 1, KV_TASK_WORKPROC = 2 };

struct kv_kisp_task {
    int kind = 0;
    int id = 0;
    std::string text;
    int active = 0;
    int running = 0;
    int delete_pending = 0;
    std::string code;
    kv_kisp_frame* frame = nullptr;
    int status = 0;
    std::uint32_t interval = 0;
    std::uintptr_t handle = 0; // 0: no host registration in force
    kv_kisp_context* context = nullptr;
};

// ---- Scanner (kisp_lexer.cpp) -------------------------------------------------------------------

struct kv_kisp_lexer {
    std::string_view text; // up to the first NUL
    std::size_t line_start = 0;
    std::size_t token_line_start = 0;
    int token_line = 1;
    int token_col = 1;
    std::size_t pos = 0;
    int line = 1;
    int col = 1;
    int token = KV_TK_END;
    int error = 0;
    std::int32_t ivalue = 0;
    double dvalue = 0.0;
    std::string value; // the text of the last token
    int pushed = 0;
    bool quote = true; // the position report quotes the source line
};

// Starts scanning the text (up to its first NUL).
void kisp_lexer_init(kv_kisp_lexer& lexer, std::string_view text);
// The next token (its code, also in lexer.token).
int kisp_lex(kv_kisp_lexer& lexer);
// The next kisp_lex answers the current token again.
void kisp_lex_push_back(kv_kisp_lexer& lexer);

// The locale-free reader of decimal numbers shared by scripts, casts and transformation strings:
// at text[pos], an optional sign and digits read as an integer (saturated to 32 bits) and as a
// double; the lengths each reading consumed (0 when none).
struct kv_kisp_number {
    std::size_t int_length = 0;
    std::size_t double_length = 0;
    std::int32_t i = 0;
    double d = 0.0;
};
kv_kisp_number kisp_number_read(std::string_view text, std::size_t pos);
// The whole text (leading blanks allowed) as an integer / a double; false when it is none.
bool kisp_text_to_int(std::string_view text, std::int32_t& out);
bool kisp_text_to_double(std::string_view text, double& out);
// The longest number at the start of the text after blanks, as a double; 0 when none.
double kisp_text_number(std::string_view text);

// ---- Parsers (kisp_parse.cpp) -------------------------------------------------------------------

// Parses one call into name and args (strings owned, no lookup); adds the message with 321 and
// the position report to the list on an error. 0 or 321.
int kisp_parse_call(kv_kisp_lexer& lexer, std::string& name, kv_kisp_args& args,
                    kv_kisp_msg_list* messages);
// Parses a prototype or a bare name; 0 or 321 with the messages.
int kisp_parse_prototype(std::string_view text, kv_kisp_prototype& proto,
                         kv_kisp_msg_list* messages);
// The position report of the lexer's last token: the scanner error (then cleared), the source
// line and the pointer line, each with code 0; without quote the line and column alone instead
// of the two lines.
void kisp_report_position(kv_kisp_lexer& lexer, kv_kisp_msg_list* messages);

// ---- Contexts, frames, variables, messages (kisp_context.cpp) -----------------------------------

int kisp_context_new(kv_kisp_context** context, std::uintptr_t client);
void kisp_context_free(kv_kisp_context** context);
int kisp_context_drawing_set(kv_kisp_context* context, kv_drawing* drawing);
// A run or runner begins / ends; the end frees a context whose freeing was deferred.
void kisp_context_enter(kv_kisp_context* context);
void kisp_context_leave(kv_kisp_context* context);

int kisp_frame_new(kv_kisp_frame** frame, kv_kisp_context* context);
int kisp_frame_free(kv_kisp_frame** frame);
int kisp_frame_status_set(kv_kisp_frame* frame, int status);
int kisp_frame_status_get(const kv_kisp_frame* frame);

// Scope 20, 30, 40 or 90; never the environment.
int kisp_var_find(kv_kisp_context* context, kv_kisp_frame* frame, int scope, std::string_view name,
                  std::uint32_t flags, const void** value, int* type, int* scope_found);
int kisp_var_set(kv_kisp_context* context, kv_kisp_frame* frame, int scope, std::string_view name,
                 std::uint32_t flags, const void* value, int type, int* scope_used);
// The lookup chain of scope 90 for expansions (no environment).
kv_var_chain kisp_var_chain(kv_kisp_context* context, kv_kisp_frame* frame);
int kisp_drawing_changed_set(kv_kisp_context* context, int value);

int kisp_msg_list_new(kv_kisp_msg_list** list);
void kisp_msg_list_free(kv_kisp_msg_list** list);
int kisp_msg_list_clear(kv_kisp_msg_list* list);
int kisp_msg_add(kv_kisp_msg_list* list, std::string_view text, int code);
int kisp_msg_first(kv_kisp_msg_list* list, const char** text, int* code);
int kisp_msg_next(kv_kisp_msg_list* list, const char** text, int* code);
int kisp_msg_list_move(kv_kisp_msg_list* to, kv_kisp_msg_list* from);
int kisp_msg_list_print(const kv_kisp_msg_list* list, std::string_view name);

// A trace line through the debug window, cut at 255 characters.
void kisp_debug_print(std::string_view text);

// ---- Execution (kisp_execute.cpp) ---------------------------------------------------------------

int Kisp_execute(kv_kisp_frame* frame, std::string_view text, int flags);
// Registers a function by prototype or bare name in the store (null: the engine-wide one): 0,
// 321 with the parse messages in the list, 312 or 301 from the store.
int kisp_function_register(kv_var_store* store, std::string_view prototype,
                           kv_kisp_callback function, std::uintptr_t client,
                           kv_kisp_msg_list* messages);
// The step budget of each outermost run (for tests and the fuzzer); the default when below 1.
void kisp_step_budget_set(std::int64_t steps);
std::int64_t kisp_step_budget_get();

// Argument accessors (numbers from 1): 304 outside 1..count or for a wrong type.
int kisp_args_count(const kv_kisp_args* args, int* count);
int kisp_args_type(const kv_kisp_args* args, int n, int* type);
int kisp_args_str(const kv_kisp_args* args, int n, const char** text);
int kisp_args_int(const kv_kisp_args* args, int n, std::int32_t* value);
int kisp_args_dbl(const kv_kisp_args* args, int n, double* value);
int kisp_args_str_set(kv_kisp_args* args, int n, std::string_view text);
int kisp_args_int_set(kv_kisp_args* args, int n, std::int32_t value);
int kisp_args_dbl_set(kv_kisp_args* args, int n, double value);
int kisp_args_status_get(const kv_kisp_args* args, int* status);
int kisp_args_status_set(kv_kisp_args* args, int status);
int kisp_args_error_add(kv_kisp_args* args, std::string_view text, int code);

// ---- Built-ins (kisp_builtins.cpp, kisp_engine_builtins.cpp) ------------------------------------

// Starts the interpreter once: the engine-wide store, the constants and the standard built-ins.
int kisp_interpreter_start();
int kisp_interpreter_started();
// Ends the interpreter with the session: the process store goes away with it, so the next start
// defines the constants and registers the built-ins again.
void kisp_interpreter_stop();
// Registers the nine engine built-ins in the engine-wide store.
int kisp_builtins_engine_register();

// The session's drawing loader: loads the KLV drawing file by name under the drawing id, makes it
// current and answers the load status and the drawing.
using kv_kisp_load_hook = int (*)(const char* name, int drawing_id, kv_drawing** drawing);
void kisp_load_hook_set(kv_kisp_load_hook hook);

// A frame of the context with the element code's variables: VIEW, PIC, OBJ (when given), ACODE
// and VAL.
int kisp_frame_new_with_vars(kv_kisp_frame** frame, kv_kisp_context* context, const char* object,
                             int event);
// Runs the code of an element for the event: by name (null: the drawing's own code), or at the
// device position (by_position). 350 no element or no code, 52 nothing at the position, 399,
// else the execution's status. The frame's messages move to the context.
int kisp_exec_code(kv_kisp_context* context, const char* name, int by_position, int x, int y,
                   int depth, int event, int flags);

// ---- Object names (kisp_objnames.cpp) -----------------------------------------------------------

enum kv_kisp_name_mode : int { KV_NAME_ATTR = 0, KV_NAME_EXACT = 1, KV_NAME_PATTERN = 2 };

// Resolves an element name for a built-in, keeping the host's selection: begin, act on the
// selection (or the pattern for mode 0), end.
struct kv_kisp_names {
    kv_kisp_context* context = nullptr;
    kv_drawing* drawing = nullptr;
    std::string name; // the name as the operation sees it ("$PICK..." forms)
    int user = 0;     // the user selection is used
    int stored = 0;   // the host's selection was set aside
    int host_id = 0;  // the stored host selection, 0 none
    int status = 0;   // of picking by name
};
int kisp_names_begin(kv_kisp_names& names, kv_kisp_context* context, std::string_view name,
                     int mode);
void kisp_names_end(kv_kisp_names& names);
// The pattern for the attribute operations: null for the selection.
const char* kisp_names_pattern(const kv_kisp_names& names);

// ---- Tasks (kisp_task.cpp) ----------------------------------------------------------------------

int kisp_task_start(kv_kisp_frame* frame, int kind, std::string_view object, std::uint32_t interval,
                    int* id);
int kisp_task_kill(kv_kisp_context* context, int id);
// Ends every task of the context (its freeing).
void kisp_task_kill_all(kv_kisp_context* context);
int Kisp_ti_do(kv_kisp_task* task, std::uintptr_t handle);
int Kisp_wp_do(kv_kisp_task* task, std::uintptr_t handle);
// The task list as TskDisp prints it.
std::string kisp_task_listing(const kv_kisp_context* context);
// Forgets the remembered host callbacks.
void kisp_task_callbacks_reset();

// ---- Transformation strings and view handle texts -----------------------------------------------

// 1 when a rule matched (out set), else 0 with out = input and the error on the log stream.
int kisp_tr_apply(std::string_view rules, std::string_view input, std::string& out);

std::string kisp_view_handle_encode(std::uint32_t window, std::uint32_t dc);
int kisp_view_handle_decode(std::string_view text, std::uint32_t* window, std::uint32_t* dc);

} // namespace kelvo
