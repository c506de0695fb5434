// Runs a piece of a test in a forked child under caps of memory, file size and processor time,
// so that a fault that would allocate or write without end or loop for ever ends the child
// instead of filling the machine or stalling the test run. The memory cap is address space
// beyond what the child has mapped at the fork (the sanitizers reserve terabytes up front, so an
// absolute cap would not do).
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace velmar_test {

struct capped_end {
    bool finished = false; // the body ran to its end in the child
    bool passed = false;   // ... and answered true
    std::string how;       // how the child ended, for the failure message
};

// The address space the process has mapped now, in bytes (0 if unknown).
inline unsigned long long mapped_bytes() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return 0;
    char line[256];
    unsigned long long kb = 0;
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::strncmp(line, "VmSize:", 7) == 0)
            kb = std::strtoull(line + 7, nullptr, 10);
    std::fclose(status);
    return kb * 1024;
}

// Runs body in a child with at most extra_bytes more address space, files of at most
// extra_bytes and cpu_seconds of processor time.
inline capped_end run_capped(const std::function<bool()>& body, unsigned long long extra_bytes,
                             unsigned cpu_seconds) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return {false, false, "fork failed"};
    if (child == 0) {
        const rlimit memory{mapped_bytes() + extra_bytes, mapped_bytes() + extra_bytes};
        const rlimit file{extra_bytes, extra_bytes};
        const rlimit cpu{cpu_seconds, cpu_seconds};
        if (::setrlimit(RLIMIT_AS, &memory) != 0 || ::setrlimit(RLIMIT_FSIZE, &file) != 0 ||
            ::setrlimit(RLIMIT_CPU, &cpu) != 0)
            ::_exit(90);
        ::_exit(body() ? 0 : 91);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return {false, false, "waitpid failed"};
    if (WIFSIGNALED(status))
        return {false, false, "killed by signal " + std::to_string(WTERMSIG(status))};
    const int code = WEXITSTATUS(status);
    if (code == 0 || code == 91)
        return {true, code == 0, code == 0 ? "passed" : "body answered false"};
    return {false, false, "exit code " + std::to_string(code) + " (out of memory or a crash)"};
}

} // namespace velmar_test
