// The frame every exported function shares: the status written and returned, the exception
// barrier, the trace line after the work and the common argument checks.
#pragma once

#include "engine/api/session.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>

namespace kelvo::api {

// Writes the status when its address is given and answers it.
inline std::int32_t finish(std::int32_t* status, int value) {
    if (status != nullptr)
        *status = value;
    return value;
}

// True while the trace flag is set.
inline bool tracing() {
    return (session().init_flags & KV_INIT_FLAG_TRACE) != 0;
}

// Formats a trace line and appends it to the debug window.
void trace_line(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Reports an unexpected exception as internal error 0 with the export's name.
void report_exception(const char* name);

// Runs the work of an export: its status written and returned; std::bad_alloc (and any other
// exception, reported as an internal error) becomes the export's out-of-memory status.
template <class Work>
std::int32_t run(std::int32_t* status, int out_of_memory, const char* name, Work&& work) {
    int value = out_of_memory;
    try {
        value = work();
    } catch (const std::bad_alloc&) {
        value = out_of_memory;
    } catch (...) {
        report_exception(name);
        value = out_of_memory;
    }
    return finish(status, value);
}

// Argument checks.
inline bool finite(double v) {
    return std::isfinite(v);
}
template <class... D>
bool finite(double v, D... rest) {
    return std::isfinite(v) && finite(rest...);
}

// The first n doubles of a caller's array are finite (true for no array).
bool finite_all(const double* values, std::int64_t n);

// The numbers an element's first data array holds for the type and counts (type_room.h) are
// finite; true for no array.
bool element_data_finite(int type, std::int16_t first, std::int16_t second, const void* data);

// Texts: a null text is the empty text.
inline const char* text(const char* t) {
    return t != nullptr ? t : "";
}
// Texts in a trace line: a null text prints "(null)".
inline const char* shown(const char* t) {
    return t != nullptr ? t : "(null)";
}

// The current drawing, null when there is none.
inline kv_drawing* current() {
    return session().drawing;
}

// Writes an output value when its address is given.
template <class T>
void put(T* out, T value) {
    if (out != nullptr)
        *out = value;
}

// Copies a text into a caller buffer of the size, cut and terminated; 90 when it had to be cut,
// nothing for a null buffer.
int copy_out(char* buffer, std::size_t size, const char* value);

inline bool window_mode() {
    return (session().init_flags & KV_INIT_FLAG_WINDOW) != 0;
}

} // namespace kelvo::api

// Prints the trace line when tracing is on; the format is checked by the compiler.
#define KV_TRACE(...)                                                                              \
    do {                                                                                           \
        if (::kelvo::api::tracing())                                                               \
            ::kelvo::api::trace_line(__VA_ARGS__);                                                 \
    } while (0)
