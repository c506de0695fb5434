// The recorder behind the shim.
#include "kelvo_shim.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace kelvo_shim {

namespace {

// Holds the state behind the shim: a flag, the log of calls and the refusal codes by function
// name. All of it is global and without locking, so recording is meant for one thread. start()
// empties log and refusals, while stop() only lowers the flag, so the log can be read afterwards
// and refusals last until the next start().
bool g_recording = false;
std::map<std::string, int32_t>& refusals() {
    static std::map<std::string, int32_t> codes;
    return codes;
}
std::vector<std::string>& log() {
    static std::vector<std::string> calls;
    return calls;
}

} // namespace

void* next(const char* name) {
    // RTLD_NEXT searches the objects loaded after the one containing this call, so the shim's own
    // definition is not found again.
    void* f = dlsym(RTLD_NEXT, name);
    if (f == nullptr) {
        std::fprintf(stderr, "kelvo shim: %s not found in the library\n", name);
        std::abort();
    }
    return f;
}

void start() {
    log().clear();
    refusals().clear();
    g_recording = true;
}

void stop() {
    g_recording = false;
}

bool recording() {
    return g_recording;
}

// Refers to the live log, which the next start() empties; copy it to keep it.
const std::vector<std::string>& calls() {
    return log();
}

std::vector<std::string> calls_of(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& call : log()) {
        const std::string name = call.substr(0, call.find('('));
        if (std::find(names.begin(), names.end(), name) != names.end())
            out.push_back(call);
    }
    return out;
}

void add(std::string call) {
    log().push_back(std::move(call));
}

void refuse(const std::string& name, int32_t code) {
    refusals()[name] = code;
}

bool refused(const char* name, int32_t* status) {
    if (refusals().empty() || status == nullptr)
        return false;
    const auto found = refusals().find(name);
    if (found == refusals().end())
        return false;
    *status = found->second;
    return true;
}

} // namespace kelvo_shim
