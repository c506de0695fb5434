// What the interpreter's files share beyond kisp.h.
#pragma once

#include "engine/script/kisp.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelvo {

// Flags of script variables: names with case and whole, an existing variable's type kept.
inline constexpr std::uint32_t KV_KISP_VAR_FLAGS = 14;
// Flags of constants, host-defined and frame variables: as above, constants for scripts, which
// the engine itself may replace.
inline constexpr std::uint32_t KV_KISP_HOST_FLAGS = 62;
// The script attribute table: the first rows of the attribute names.
inline constexpr int KV_SCRIPT_ATTR_ROWS = 40;
// kisp_file_read: the file's length would exceed the run's step budget.
inline constexpr int KV_KISP_STEP_LIMIT = -2;

struct kv_kisp_builtin_row {
    const char* prototype;
    kv_kisp_callback function;
};

// Registers the rows in the engine-wide store; a failure is printed to the log stream and stops
// the rest. 0 or the failing status.
int kisp_builtins_register(const kv_kisp_builtin_row* rows, std::size_t count);

// A line to the engine's log stream.
void kisp_log_line(const std::string& line);

kv_kisp_load_hook kisp_load_hook_get();

// Reads a script file: a regular file named by a plain file name (no folder, drive or parent),
// found through the path resolver in the current directory, else in the data folder
// (KV_DAT_PTH); its length is counted toward the context's steps first. 0, 2 (no such script
// file), 399 or KV_KISP_STEP_LIMIT.
int kisp_file_read(kv_kisp_context* context, const char* name, std::string& text);

// Kisp_execute (flags 0) on the text of a script file. A file counts as a script once its first
// call has been read: a scanner or parser error before that reports its position but quotes
// nothing of the file, which need not be a script at all.
int kisp_execute_file(kv_kisp_frame* frame, std::string_view text);

// The code of the element with exactly that name for the event (the host's selection kept): 0,
// or 350 when there is no such element or code.
int kisp_element_code(kv_kisp_context* context, const char* name, int event, std::string& code);

// "step limit exceeded" into the frame's messages.
void kisp_step_limit_report(kv_kisp_frame* frame);

} // namespace kelvo
