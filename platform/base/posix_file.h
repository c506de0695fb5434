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

    // Takes over a descriptor opened elsewhere (for writing); it is closed with this object.
    static PosixFile adopt(int fd) {
        PosixFile file;
        file.fd_ = fd;
        return file;
    }

    // Opens a file; false on failure. Reading takes regular files only (a folder, device, pipe or
    // socket is refused without blocking) and ends at the size the file had when it was opened,
    // so a file that grows while it is read cannot keep a reader going. Writing takes any file
    // but a folder (a device given as the output is written to as it is).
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
    // Reading: the size measured at opening and the offset of the next byte read; -1 when no
    // such limit holds.
    std::int64_t limit_ = -1;
    std::int64_t offset_ = 0;
};

// Opens a regular file for reading: a folder, device, pipe or socket is refused (a pipe without
// waiting for a writer). Answers the descriptor (close-on-exec) and the size at opening, or -1.
int open_regular_for_reading(const std::filesystem::path& path, std::int64_t& size);

} // namespace platform
