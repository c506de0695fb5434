// The interpreter's start: the engine-wide store, the constants every script sees and the
// standard built-ins for variables, tasks, files and the script's own selection.
#include "engine/core/attr_names.h"
#include "engine/core/config_file.h"
#include "engine/core/engine_globals.h"
#include "engine/core/text_helpers.h"
#include "engine/script/kisp.h"
#include "engine/script/kisp_internal.h"
#include "engine/view/pick.h"
#include "engine/view/pick_select.h"
#include "platform/base/c_format.h"
#include "platform/base/path_resolver.h"
#include "platform/base/plain_name.h"
#include "platform/base/text_file.h"

#include <cstdio>
#include <filesystem>
#include <optional>

namespace kelvo {

namespace {

// Brings the script interpreter up and supplies its basic built-ins. kisp_interpreter_start opens
// the engine-wide store, fills it with named constants and registers a table pairing script
// prototypes with C++ functions; the flag below remembers a complete start. The built-ins get the
// calling frame through their argument block, read arguments by 1-based position and answer
// through output arguments, the frame status or the frame's message list. ExecFile relies on
// kisp_file_read, which looks for a plain file name in two places and charges the file's length to
// the context's step count.
int started = 0;

// The null store argument stands for the engine-wide store. A failure is logged here and also
// returned, so callers need no message of their own.
int int_const(const char* name, std::int32_t value) {
    const int status = Variable_define(nullptr, name, KV_KISP_HOST_FLAGS, &value, KV_VT_INT);
    if (status != 0)
        kisp_log_line(
            platform::format("Error at const_def %s=%d, status=%d\n", name, value, status));
    return status;
}

int text_const(const char* name, const char* value) {
    const int status = Variable_define(nullptr, name, KV_KISP_HOST_FLAGS, value, KV_VT_STRING);
    if (status != 0)
        kisp_log_line(
            platform::format("Error at const_def %s=\"%s\", status=%d\n", name, value, status));
    return status;
}

// Defines the attribute ids, then the fixed list, then the one text constant, and returns the
// first nonzero status. What was defined before a failure stays in the store.
int constants_define() {
    // A row's index is the value of its constant. attr_type in the engine built-ins uses the same
    // number to index this table, so the two must agree.
    for (int id = 0; id < KV_SCRIPT_ATTR_ROWS; ++id) {
        const kv_util_attr_row& row = kv_util_attr_table[static_cast<std::size_t>(id)];
        // A skipped row still uses up its number: with row 3 unsupported, row 4 is defined as 4,
        // not 3.
        if (row.type == KV_ATTR_UNSUPPORTED)
            continue;
        // The temporary string gives the name a terminating NUL and lives until int_const has
        // returned.
        if (int s = int_const(std::string(row.name).c_str(), id); s != 0)
            return s;
    }
    // KV_SL_WIDGET carries the value of KV_SL_VIEW, so a script reaches the context's store under
    // either name.
    static constexpr struct {
        const char* name;
        std::int32_t value;
    } ints[] = {
        {"KV_VT_STRING", KV_VT_STRING},
        {"KV_VT_DOUBLE", KV_VT_DOUBLE},
        {"KV_VT_INT", KV_VT_INT},
        {"KV_SL_PROCESS", KV_SL_PROCESS},
        {"KV_SL_VIEW", KV_SL_VIEW},
        {"KV_SL_WIDGET", KV_SL_VIEW},
        {"KV_SL_CODE", KV_SL_CODE},
        {"KV_SL_SEARCH", KV_SL_SEARCH},
        {"KV_TR_NONE", KV_TR_NONE},
        {"KV_TR_ERROR", KV_TR_ERROR},
        {"KV_TR_ALL", KV_TR_ALL},
        {"KV_EV_BTN_1", KV_EV_BTN_1},
        {"KV_EV_BTN_2", KV_EV_BTN_2},
        {"KV_EV_BTN_3", KV_EV_BTN_3},
        {"KV_EV_START", KV_EV_START},
        {"KV_EV_RUN", KV_EV_RUN},
        {"KV_EV_DYN_WRITE", KV_EV_DYN_WRITE},
    };
    for (const auto& c : ints)
        if (int s = int_const(c.name, c.value); s != 0)
            return s;
    return text_const("KV_KISP_TAGNAME", KV_KISP_TAGNAME);
}

// ---- The standard built-ins -------------------------------------------------------------------

void bi_trace(std::uintptr_t, std::uintptr_t, kv_kisp_args* args) {
    std::int32_t level = 0;
    kisp_args_int(args, 1, &level);
    // The level is kept in the context, not the frame, so it outlasts the script that set it.
    args->frame->context->trace_level = level;
}

// Defines a variable in the scope given by argument 3, passing no value. With the search scope
// kisp_var_set has to find the name first, so VarDef can then reach an existing variable but not
// create one.
void bi_var_def(std::uintptr_t, std::uintptr_t, kv_kisp_args* args) {
    kv_kisp_frame* frame = args->frame;
    const char* name = nullptr;
    std::int32_t type = 0;
    std::int32_t level = 0;
    kisp_args_str(args, 1, &name);
    kisp_args_int(args, 2, &type);
    kisp_args_int(args, 3, &level);
    // Stays the answer for a type other than the three below; no store is touched then.
    int status = KV_VAR_BAD_TYPE;
    if (type == KV_VT_STRING || type == KV_VT_INT || type == KV_VT_DOUBLE)
        status = kisp_var_set(frame->context, frame, level, name, KV_KISP_VAR_FLAGS, nullptr, type,
                              nullptr);
    if (status != 0)
        kisp_msg_add(frame->messages,
                     platform::format("VarDef: error %d, name=%s, type=%d, level=%d", status, name,
                                      type, level),
                     KV_KISP_ERROR);
    // Set on success too, so that the script doesn't read the status of an earlier call.
    kisp_frame_status_set(frame, status);
}

// A lookup that fails for whatever reason counts as not existing. The answer goes to argument 2
// alone; the frame status is left as it was.
void bi_var_exist(std::uintptr_t, std::uintptr_t, kv_kisp_args* args) {
    const char* name = nullptr;
    kisp_args_str(args, 1, &name);
    const void* value = nullptr;
    int type = 0;
    const int status = kisp_var_find(args->frame->context, args->frame, KV_SL_SEARCH, name,
                                     KV_KISP_VAR_FLAGS, &value, &type, nullptr);
    kisp_args_int_set(args, 2, status == 0 ? 1 : 0);
}

// Expands the text through the chain of frame, context and engine-wide stores. A failure is
// logged, yet the result string and the status are still handed to the script.
void bi_var_parse(std::uintptr_t, std::uintptr_t, kv_kisp_args* args) {
    kv_kisp_frame* frame = args->frame;
    const char* text = nullptr;
    kisp_args_str(args, 1, &text);
    int status = 0;
    std::string message;
    const std::string result =
        Variable_expand_static(kisp_var_chain(frame->context, frame), text, &status, &message);
    if (status != 0)
        kisp_log_line(platform::format("Error %d at VarParse(\"%s\", *VarContent): %s\n", status,
                                       text, message.c_str()));
    kisp_args_str_set(args, 2, result);
    kisp_frame_status_set(frame, status);
}

// Prints line by line because kisp_debug_print cuts what it gets at 255 characters. Each piece
// keeps its newline: for "a\nbc" the first end is 2 and prints "a\n", the second is 4 and prints
// "bc". Empty text prints nothing.
void print_lines(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        kisp_debug_print(std::string_view(text).substr(start, end - start));
        start = end;
    }
}

void bi_var_disp(std::uintptr_t, std::uintptr_t, kv_kisp_args* args) {
    kv_kisp_frame* frame = args->frame;
    std::string rows;
    // The listing runs from the innermost scope outwards, and the header flag goes with the first
    // store so that the header is asked for once.
    Variable_store_rows(frame->store, KV_SL_CODE, KV_VAR_LIST_HEADER, rows);
    Variable_store_rows(frame->context->store, KV_SL_VIEW, 0, rows);
    // A null store pointer means the engine-wide store, so the call is made only once that store
    // exists.
    if (Variable_store_global() != nullptr)
        Variable_store_rows(nullptr, KV_SL_PROCESS, 0, rows);
    print_lines(rows);
}

void bi_return(std::uintptr_t, std::uintptr_t, kv_kisp_args* args) {
    args->frame->stop = 1;
}

void bi_tsk_disp(std::uintptr_t, std::uintptr_t, kv_kisp_args* args) {
    print_lines(kisp_task_listing(args->frame->context));
}

void bi_tsk_kill(std::uintptr_t, std::uintptr_t, kv_kisp_args* args) {
    std::int32_t id = 0;
    kisp_args_int(args, 1, &id);
    // Any negative id, such as -1, ends all tasks of the context; 0 is passed on like an ordinary
    // id.
    if (id < 0)
        kisp_task_kill_all(args->frame->context);
    else
        kisp_task_kill(args->frame->context, id); // an unknown id is not reported
}

// Hands the text to kisp_execute_file together with the caller's own frame. The failures of
// kisp_file_read are told apart for their messages, and after each of them nothing is executed.
void bi_exec_file(std::uintptr_t, std::uintptr_t, kv_kisp_args* args) {
    kv_kisp_frame* frame = args->frame;
    const char* name = nullptr;
    kisp_args_str(args, 1, &name);
    std::string text;
    const int status = kisp_file_read(frame->context, name, text);
    if (status == KV_KISP_NO_MEMORY) {
        kisp_msg_add(frame->messages, "ExecFile: Out of memory", KV_KISP_NO_MEMORY);
        return;
    }
    if (status == KV_KISP_STEP_LIMIT) {
        kisp_step_limit_report(frame);
        return;
    }
    // A name that isn't accepted, a missing file and one that can't be opened all end here with
    // the same message.
    if (status != 0) {
        kisp_msg_add(frame->messages, platform::format("ExecFile: Can't open %s", name),
                     KV_KISP_ERROR);
        return;
    }
    kisp_execute_file(frame, text);
}

// The user selection is the one worked on; the host's selection stays as it was.
void bi_pick_name(std::uintptr_t, std::uintptr_t, kv_kisp_args* args) {
    kv_kisp_frame* frame = args->frame;
    const char* name = nullptr;
    kisp_args_str(args, 1, &name);
    kv_kisp_names names;
    int status = kisp_names_begin(names, frame->context, "$USRPICK", KV_NAME_ATTR);
    // kisp_names_end is owed only after a successful begin, and it must run before the function
    // leaves.
    if (status == 0) {
        // An empty name gets its own status and never reaches pick_by_name.
        status = name[0] != '\0' ? pick_by_name(names.drawing, name, 1) : KV_SELECT_NO_NAME;
        kisp_names_end(names);
    }
    kisp_frame_status_set(frame, status);
}

// Empties the selection that PickName fills, inside the same begin and end pair, and reports the
// result as the frame status.
void bi_pick_clear(std::uintptr_t, std::uintptr_t, kv_kisp_args* args) {
    kv_kisp_frame* frame = args->frame;
    kv_kisp_names names;
    int status = kisp_names_begin(names, frame->context, "$USRPICK", KV_NAME_ATTR);
    if (status == 0) {
        status = pick_clear(names.drawing);
        kisp_names_end(names);
    }
    kisp_frame_status_set(frame, status);
}

// Argument numbers in the functions follow the prototype's order from 1, so in VarDef the type is
// argument 2. A parameter with a star, such as Exist, is written back with a _set call. Changing a
// prototype means changing the numbers in its function.
constexpr kv_kisp_builtin_row standard_builtins[] = {
    {"void Trace(int Status);", bi_trace},
    {"void VarDef(string VarName, int VarTyp, int VarLevel);", bi_var_def},
    {"void VarExist(string VarName, int *Exist);", bi_var_exist},
    {"void VarParse(string Var, string * VarContent);", bi_var_parse},
    {"void VarDisp(void);", bi_var_disp},
    {"void Return(void);", bi_return},
    {"void TskDisp(void);", bi_tsk_disp},
    {"void TskKill(int TaskId);", bi_tsk_kill},
    {"void ExecFile(string FileName);", bi_exec_file},
    {"void PickName(string ObjName);", bi_pick_name},
    {"void PickClear(void);", bi_pick_clear},
};

kv_kisp_load_hook load_hook = nullptr;

// Also serves as the reset hook of the engine globals. Afterwards the next start defines the
// constants and registers the built-ins again, and a load hook has to be set anew.
void interpreter_reset() {
    started = 0;
    load_hook = nullptr;
    kisp_task_callbacks_reset();
}

} // namespace

// Without a log stream the line is dropped. The flush after each line keeps the log current even
// if the program ends abruptly.
void kisp_log_line(const std::string& line) {
    std::FILE* stream = engine_globals().log_stream;
    if (stream == nullptr)
        return;
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

// Stops at the first row that fails and returns its status; the rows before it remain registered.
int kisp_builtins_register(const kv_kisp_builtin_row* rows, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const int status =
            kisp_function_register(nullptr, rows[i].prototype, rows[i].function, 0, nullptr);
        if (status != 0) {
            kisp_log_line(
                platform::format("Error at fudef %s, status=%d\n", rows[i].prototype, status));
            return status;
        }
    }
    return 0;
}

// May be called repeatedly: after a complete start it returns 0 at once. Creating a context and
// registering the engine built-ins both go through it.
int kisp_interpreter_start() {
    if (started != 0)
        return 0;
    // Registered before the first step, so a reset of the globals also reaches a start that got
    // stuck halfway.
    engine_globals_reset_hook_set(interpreter_reset);
    int status = Variable_store_init_global();
    if (status != 0)
        return status;
    // A failed constant stops the rest of the constants; the built-ins are still registered.
    // The names and prototypes are the interpreter's own, so a failure here means memory ran
    // out: the start fails, and the next one tries again.
    const int constants = constants_define();
    const int builtins = kisp_builtins_register(standard_builtins, std::size(standard_builtins));
    if (constants != 0 || builtins != 0)
        return KV_VAR_NO_MEMORY;
    // Set last, so that a failed start leaves it 0 and the next call repeats all the steps.
    started = 1;
    return 0;
}

int kisp_interpreter_started() {
    return started;
}

void kisp_interpreter_stop() {
    interpreter_reset();
}

void kisp_load_hook_set(kv_kisp_load_hook hook) {
    // A load hook can be set before the interpreter starts. Without this registration a reset of
    // the globals would then leave the old hook in place.
    engine_globals_reset_hook_set(interpreter_reset);
    load_hook = hook;
}

kv_kisp_load_hook kisp_load_hook_get() {
    return load_hook;
}

namespace {

// Script files come from the start directory (the current one) or the data folder, named by a
// plain file name; a path to anywhere else is no script file.
std::optional<std::filesystem::path> script_file_find(const char* name) {
    if (name == nullptr || !platform::plain_file_name(name))
        return std::nullopt;
    // With an error code, is_regular_file answers false when the query fails instead of throwing.
    std::error_code ec;
    // A pipe or a device would block the program: regular files only.
    auto regular = [&](const std::optional<std::filesystem::path>& path) {
        return path && std::filesystem::is_regular_file(*path, ec);
    };
    // The start directory comes first, so a regular file there hides one of the same name in the
    // data folder.
    if (auto path = platform::resolve_existing(name); regular(path))
        return path;
    const char* folder = nullptr;
    int type = 0;
    int index = 0;
    if (log_id_get(KV_DAT_PTH, folder, type, index) != 0 || folder == nullptr)
        return std::nullopt;
    if (auto path = platform::resolve_existing(path_join(folder, name)); regular(path))
        return path;
    return std::nullopt;
}

} // namespace

// Returns 0, 2 when the file can't be found, measured or opened, or a KV_KISP code for the step
// limit or lack of memory. A null context reads without being charged.
int kisp_file_read(kv_kisp_context* context, const char* name, std::string& text) {
    text.clear();
    const auto path = script_file_find(name);
    if (!path)
        return 2;
    std::error_code ec;
    const auto size = std::filesystem::file_size(*path, ec);
    if (ec)
        return 2;
    // The file's length counts toward the run's steps before it is read.
    if (context != nullptr) {
        const std::int64_t length = static_cast<std::int64_t>(size);
        // Subtracting avoids an overflow of the sum. With a budget of 1000 and 900 steps used, a
        // file of 200 bytes exceeds the 100 left, and the count becomes 1001. From then on even an
        // empty file is refused, since 0 is greater than -1.
        if (length > kisp_step_budget_get() - context->steps) {
            context->steps = kisp_step_budget_get() + 1;
            return KV_KISP_STEP_LIMIT;
        }
        context->steps += length;
    }
    auto file = platform::TextFile::open(*path, platform::TextMode::read);
    if (!file)
        return 2;
    try {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = file->read(buffer, sizeof buffer)) > 0)
            text.append(buffer, n);
    } catch (const std::bad_alloc&) {
        // The text may hold the part read so far, so callers use it only with status 0.
        return KV_KISP_NO_MEMORY;
    }
    return 0;
}

// Reports the budget, not the steps used. The cast makes the argument match %lld whatever type the
// 64-bit integer has on the platform.
void kisp_step_limit_report(kv_kisp_frame* frame) {
    kisp_msg_add(frame->messages,
                 platform::format("step limit exceeded (cnt=%lld)",
                                  static_cast<long long>(kisp_step_budget_get())),
                 KV_KISP_ERROR);
}

} // namespace kelvo
