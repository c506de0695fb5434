// A file descriptor with the few system calls the file streams need, retried on interruption.
// Shared by the text and the binary stream; not meant for use outside platform/base.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace platform {

class PosixFile {
public:
    enum class Access { read, write_truncate, read_write_existing, write_create };

    PosixFile() = default;
    ~PosixFile();
    PosixFile(PosixFile&& other) noexcept;
    PosixFile& operator=(PosixFile&& other) noexcept;
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    // Opens a regular file (or device); folders are refused. False on failure.
    bool open(const std::filesystem::path& path, Access access);
    bool is_open() const { return fd_ >= 0; }

    // Reads up to n bytes; answers the count, 0 at the end, -1 on an error.
    std::ptrdiff_t read_some(void* dst, std::size_t n);
    // Writes all n bytes; false on an error.
    bool write_all(const void* src, std::size_t n);
    // Moves the file offset; false on an error or a negative offset.
    bool seek(std::int64_t offset);
    // The file's size in bytes, -1 on an error.
    std::int64_t size() const;
    // Closes the descriptor; false if closing reported an error.
    bool close();

private:
    int fd_ = -1;
};

} // namespace platform
