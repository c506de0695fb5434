// A scratch folder for fuzz entry points whose readers take a file name or a folder and a name:
// one per process, named after the reader and the process id, removed with its files when the
// process ends.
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

    const std::filesystem::path& path() const { return path_; }
    std::string dir() const { return path_.string(); }
    // The path of the file of that name in the folder.
    std::string file(std::string_view name) const { return (path_ / name).string(); }
    // Replaces the file of that name with the bytes; answers its path.
    std::string write(std::string_view name, std::string_view bytes) const {
        std::string path = file(name);
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

private:
    std::filesystem::path path_;
};

} // namespace velmar_fuzz
