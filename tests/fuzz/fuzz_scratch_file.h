// A scratch file for fuzz entry points whose reader takes a file name: one per process, named
// after the reader and the process id, rewritten for every input and removed when the process
// ends.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace velmar_fuzz {

class ScratchFile {
public:
    explicit ScratchFile(const std::string& reader)
        : path_(std::filesystem::temp_directory_path() /
                ("velmar-" + reader + "-fuzz-" + std::to_string(::getpid()))) {}
    ~ScratchFile() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // Replaces the file's bytes; answers its path.
    const std::filesystem::path& write(std::string_view bytes) {
        std::ofstream(path_, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path_;
    }

private:
    std::filesystem::path path_;
};

} // namespace velmar_fuzz
