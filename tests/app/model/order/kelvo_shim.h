// The recording shim of the engine interface: every Kelvo_* function (but the variadic
// Kelvo_debug_printf) is defined in the test executable, records its call while a recording runs
// and forwards to the library's own function. The program code under test is unchanged: its
// calls bind to these definitions at link time.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "include/kelvo.h"

namespace kelvo_shim {

// The library's function of that name (the next definition after the executable's).
void* next(const char* name);

// Starts a recording anew; calls answers what was recorded since, as "Name(arg,arg,...)".
void start();
void stop();
bool recording();
const std::vector<std::string>& calls();
// Only the calls of the given function names, in order.
std::vector<std::string> calls_of(const std::vector<std::string>& names);
void add(std::string call);
// The calls the function makes, recorded from a fresh start.
inline std::vector<std::string> calls_during(const std::function<void()>& run) {
    start();
    run();
    stop();
    return calls();
}

// Arguments as recorded: numbers as numbers (doubles shortest), texts quoted, points "(x;y)",
// every other pointer "*".
inline std::string arg(const char* text) {
    return text == nullptr ? "null" : '"' + std::string(text) + '"';
}
inline std::string arg(double value) {
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}
inline std::string arg(kelvo_point p) {
    return '(' + arg(p.x) + ';' + arg(p.y) + ')';
}
template <class T>
std::string arg(const T& value) {
    if constexpr (std::is_integral_v<T>)
        return std::to_string(value);
    else if constexpr (std::is_floating_point_v<T>)
        return arg(static_cast<double>(value));
    else
        return "*";
}

template <class... A>
void record(const char* name, const A&... args) {
    if (!recording())
        return;
    std::string text = name;
    text += '(';
    bool first = true;
    ((text += (first ? "" : ","), text += arg(args), first = false), ...);
    text += ')';
    add(std::move(text));
}

// From now on every call of the function answers the status code without reaching the library
// (recorded all the same); start() lifts every refusal.
void refuse(const std::string& name, int32_t code);
// Whether a refusal of the function is set; then *status holds its code.
bool refused(const char* name, int32_t* status);

// The names of the shimmed functions.
extern const char* const kShimmed[];
extern const std::size_t kShimmedCount;

} // namespace kelvo_shim
