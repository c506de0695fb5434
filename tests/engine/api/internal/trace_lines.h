// The exports' trace lines, recorded by a debug window of the tests' own.
#pragma once

#include "engine/core/error_report.h"

#include <string>
#include <vector>

namespace api_trace {

inline std::vector<std::string> g_lines;
inline void* record_open(void*, const std::string&, int, int) {
    return &g_lines;
}
inline void record_append(void*, const std::string& line) {
    g_lines.push_back(line);
}
inline const kelvo::kv_debug_window_hook g_recorder{&record_open, &record_append};

} // namespace api_trace
