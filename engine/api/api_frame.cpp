// The frame's trace output and the trace window's formatter.
#include "engine/api/api_frame.h"

#include "engine/core/error_report.h"
#include "engine/types/type_room.h"
#include "kelvo.h"
#include "platform/base/c_format.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <string>

namespace kelvo::api {

namespace {

// The trace window takes at most 255 characters a line.
constexpr std::size_t kTraceLineMax = 255;

// Prints one line to the trace window and answers its full formatted length, negated when the line
// was cut: 300 characters print as 255 and give -300. A null format prints an empty line and gives
// 0. The argument list is used up here, while va_end stays with the caller that started it.
int format_line(const char* format, std::va_list ap) {
    std::string line;
    platform::vformat_append(line, format != nullptr ? format : "", ap);
    int length = static_cast<int>(line.size());
    if (line.size() > kTraceLineMax) {
        line.resize(kTraceLineMax);
        length = -length;
    }
    debug_window_print(line);
    return length;
}

} // namespace

void trace_line(const char* format, ...) {
    std::va_list ap;
    va_start(ap, format);
    format_line(format, ap);
    va_end(ap);
}

// The size counts the terminator and must be at least 1: with size 4, "abcd" is stored as "abc"
// and gives 90, while "abc" fits and gives 0. A null value stores the empty text.
int copy_out(char* buffer, std::size_t size, const char* value) {
    if (buffer == nullptr)
        return 0;
    const std::size_t length = value != nullptr ? std::strlen(value) : 0;
    const std::size_t n = std::min(length, size - 1);
    if (n > 0)
        std::memcpy(buffer, value, n);
    buffer[n] = '\0';
    return n < length ? 90 : 0;
}

bool finite_all(const double* values, std::int64_t n) {
    if (values == nullptr)
        return true;
    // A negative count is taken as 0, so the range is empty and passes.
    return std::all_of(values, values + std::max<std::int64_t>(n, 0),
                       [](double v) { return std::isfinite(v); });
}

// The counts are reread as unsigned 16-bit numbers, so a stored -1 asks for the size of 65535
// items.
bool element_data_finite(int type, std::int16_t first, std::int16_t second, const void* data) {
    return finite_all(
        static_cast<const double*>(data),
        type_data_in(type, static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(second)));
}

// Runs inside the catch handler of run(), so a second exception raised while reporting is
// swallowed here; otherwise it would leave the exported function.
void report_exception(const char* name) {
    try {
        error_report(KV_ERR_MEMORY, name, 0);
    } catch (...) {
    }
}

} // namespace kelvo::api

extern "C" KELVO_API int32_t Kelvo_debug_printf(const char* format, ...) {
    std::va_list ap;
    va_start(ap, format);
    int length = 0;
    try {
        length = kelvo::api::format_line(format, ap);
    } catch (...) {
        length = 0;
    }
    va_end(ap);
    return length;
}
