// A scratch folder for fuzz entry points whose readers open files by folder and name (the
// folder form of fuzz_scratch_file.h): one per process, removed with its files when the process
// ends.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace velmar_fuzz {

class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view reader)
        : path_(std::filesystem::temp_directory_path() /
                ("velmar-" + std::string(reader) + "-fuzz-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string dir() const { return path_.string(); }
    // Replaces the file of that name with the bytes.
    void write(const char* name, std::string_view bytes) const {
        std::ofstream(path_ / name, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path path_;
};

} // namespace velmar_fuzz
