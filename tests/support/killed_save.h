// A save killed halfway: a child process starts replacing the file, writes some bytes into the
// new file and is killed before it commits, as a crash or a power cut would stop it.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string_view>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/base/binary_file.h"
#include "platform/base/file_replacement.h"

namespace velmar_test {

inline void kill_a_save_of(const std::filesystem::path& target, std::string_view partial) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::FileReplacement r;
        if (r.begin(target)) {
            auto out = platform::BinaryFile::write_to(r.writer());
            out->write_bytes(partial.data(), partial.size());
            out->flush();
        }
        if (::write(ready[1], "x", 1) != 1)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    char c = 0;
    EXPECT_EQ(::read(ready[0], &c, 1), 1);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

} // namespace velmar_test
