// The definitions of the converter interface that record, answer and forward.
#include "mtl10_shim.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

namespace mtl10_shim {

namespace {

// An entry is found by the function's exact name. The code is stored as a plain int and cast to
// mtlDxfResult only when it is answered.
struct Answer {
    int code;
    bool forward; // the library is called first
};

struct State {
    bool recording = false;
    std::vector<std::string> calls;
    std::map<std::string, Answer> answers;
    std::function<void(int)> watcher;
    std::vector<int> percents;
    std::vector<int> progress_answers;
    // start leaves this field alone, so a progress function registered before a recording is still
    // reached while one runs.
    mtlProgressCallback program_progress = nullptr;
};

// The static is built on first use, so a converter call made while other files' globals are still
// being initialised finds a finished State.
State& state() {
    static State s;
    return s;
}

void* next(const char* name) {
    // RTLD_NEXT searches only the objects behind this one in the lookup order. A plain lookup
    // could find the shim's own definition of the same name, and the call would then recurse
    // without end.
    void* f = dlsym(RTLD_NEXT, name);
    if (f == nullptr) {
        std::fprintf(stderr, "mtl10 shim: %s not found in the library\n", name);
        std::abort();
    }
    return f;
}

// A null text is recorded without quotes, which keeps it apart from the text "null".
std::string arg(const char* text) {
    return text == nullptr ? "null" : '"' + std::string(text) + '"';
}
// Without this overload a char* would match the pointer template below better than const char*,
// and the record would show "*" instead of the text.
std::string arg(char* text) {
    return arg(static_cast<const char*>(text));
}
std::string arg(int value) {
    return std::to_string(value);
}
std::string arg(double value) {
    return std::to_string(value);
}
// Takes out-parameters such as int* and also function pointers. The pointer is only compared with
// null, never read, and its address stays out of the record because it differs from run to run.
template <class T>
std::string arg(T* pointer) {
    return pointer == nullptr ? "null" : "*";
}

template <class... A>
void record(const char* name, const A&... args) {
    if (!state().recording)
        return;
    std::string text = name;
    text += '(';
    // The comma fold runs from left to right, so only the first argument goes without a comma: the
    // values 10 and 20 give "(10,20)", and a call without arguments gives "()". Doubles come from
    // std::to_string with six decimals, so 0.5 is recorded as 0.500000.
    bool first = true;
    ((text += (first ? "" : ","), text += arg(args), first = false), ...);
    text += ')';
    state().calls.push_back(std::move(text));
}

// Calls the library's function unless a refusal stands; then applies an overriding answer.
template <class... A>
mtlDxfResult call(const char* name, mtlDxfResult (*real)(A...), A... args) {
    // Recording comes before the lookup, so a refused call shows up in calls too. The lookup
    // doesn't ask whether a recording runs: answers stay in force after stop, until the next
    // start.
    record(name, args...);
    const auto found = state().answers.find(name);
    if (found == state().answers.end())
        return real(args...);
    if (found->second.forward)
        real(args...);
    return static_cast<mtlDxfResult>(found->second.code);
}

// Nothing checks Fn against the library's real signature; it has to match the declaration in the
// converter's header.
template <class Fn>
Fn real_of(const char* name) {
    return reinterpret_cast<Fn>(next(name));
}

// Stands between the converter and the program's progress function.
int progress_between(int percent, int client) {
    State& s = state();
    // The percent is stored before the watcher runs, so a watcher that reads percents already
    // finds it there. This happens outside a recording as well.
    s.percents.push_back(percent);
    if (s.watcher)
        s.watcher(percent);
    const int answer = s.program_progress != nullptr ? s.program_progress(percent, client) : 0;
    s.progress_answers.push_back(answer);
    return answer;
}

} // namespace

void start() {
    State& s = state();
    s.recording = true;
    s.calls.clear();
    s.answers.clear();
    s.watcher = nullptr;
    s.percents.clear();
    s.progress_answers.clear();
}

void stop() {
    state().recording = false;
}

// The reference is to the live list: later recorded calls extend it and start empties it, so copy
// it to keep a result.
const std::vector<std::string>& calls() {
    return state().calls;
}

// A later refuse or override_answer for the same name replaces the earlier one.
void refuse(const std::string& name, int code) {
    state().answers[name] = {code, false};
}

void override_answer(const std::string& name, int code) {
    state().answers[name] = {code, true};
}

void watch_progress(std::function<void(int)> watcher) {
    state().watcher = std::move(watcher);
}

const std::vector<int>& percents() {
    return state().percents;
}

const std::vector<int>& progress_answers() {
    return state().progress_answers;
}

} // namespace mtl10_shim

using mtl10_shim::call;
using mtl10_shim::real_of;

extern "C" {

// The name serves as the symbol to look up, as the key of the answers and as the recorded text.
// The real function is resolved once, on the first call and before any refusal is looked at, so a
// symbol absent from the library aborts even when the call is refused.
#define SHIM_NONE(name)                                                                            \
    mtlDxfResult name(void) {                                                                      \
        static const auto real = real_of<mtlDxfResult (*)()>(#name);                               \
        return call(#name, real);                                                                  \
    }
#define SHIM_ONE(name, T)                                                                          \
    mtlDxfResult name(T a) {                                                                       \
        static const auto real = real_of<mtlDxfResult (*)(T)>(#name);                              \
        return call<T>(#name, real, a);                                                            \
    }
#define SHIM_TWO(name, T, U)                                                                       \
    mtlDxfResult name(T a, U b) {                                                                  \
        static const auto real = real_of<mtlDxfResult (*)(T, U)>(#name);                           \
        return call<T, U>(#name, real, a, b);                                                      \
    }

SHIM_NONE(mtlDxfInit)
SHIM_TWO(mtlDxfToKlv, char*, const char*)
SHIM_ONE(mtlDxfSetProtoLevel, int)
SHIM_ONE(mtlDxfSetBlockConversion, int)
SHIM_TWO(mtlDxfSetMaxErrors, int, int)
SHIM_TWO(mtlDxfGetErrors, int*, int*)
SHIM_ONE(mtlDxfSetPictureDir, const char*)
SHIM_ONE(mtlDxfSetLayerFileName, const char*)
SHIM_TWO(mtlDxfEnableEntity, int, int)
SHIM_ONE(mtlDxfSetMarkerType, int)
SHIM_ONE(mtlDxfSetPrecision, double)
SHIM_ONE(mtlDxfSetProtocolFileName, const char*)
SHIM_ONE(mtlDxfSetColorFileName, const char*)
SHIM_ONE(mtlDxfSetLineFileName, const char*)
SHIM_ONE(mtlDxfSetConfigFileName, const char*)
SHIM_ONE(mtlDxfSetFontFileName, const char*)
SHIM_ONE(mtlDxfSetAsciiFileName, const char*)
SHIM_ONE(mtlDxfSetScratchFileName, const char*)

// The program's function is kept and the converter gets the shim's, which watches the percents.
mtlDxfResult mtlDxfRegisterProgressCB(mtlProgressCallback callback, int client) {
    using Fn = mtlDxfResult (*)(mtlProgressCallback, int);
    static const auto real = real_of<Fn>("mtlDxfRegisterProgressCB");
    // Stored before the library is called, so a percent reported during the registration already
    // reaches the program. It is stored even when the registration is refused.
    mtl10_shim::state().program_progress = callback;
    return call<mtlProgressCallback, int>(
        "mtlDxfRegisterProgressCB", real,
        callback != nullptr ? &mtl10_shim::progress_between : nullptr, client);
}

} // extern "C"
