/*
 * Owns one descriptor and does its opening, reading, writing and closing; a move hands it over and
 * leaves -1 behind, which stands for closed throughout. open() sets the limit and the offset that
 * read_some() works with, so a reader stops at the size measured at opening. Interrupted opens,
 * reads and writes are tried again; other errors go back to the caller as false or -1.
 */
#include "platform/base/posix_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

PosixFile::~PosixFile() {
    close();
}

PosixFile::PosixFile(PosixFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), limit_(other.limit_), offset_(other.offset_) {}

PosixFile& PosixFile::operator=(PosixFile&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        limit_ = other.limit_;
        offset_ = other.offset_;
    }
    return *this;
}

int open_regular_for_reading(const std::filesystem::path& path, std::int64_t& size) {
    int fd;
    // Without O_NONBLOCK opening a pipe would wait for a writer.
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat st {};
    // The type is checked on the open descriptor, not on the path, so the file tested is the file
    // read. O_NONBLOCK served only the opening and is taken off again.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    size = st.st_size;
    return fd;
}

bool PosixFile::open(const std::filesystem::path& path, Access access) {
    close();
    limit_ = -1;
    offset_ = 0;
    if (access == Access::read) {
        std::int64_t size = 0;
        fd_ = open_regular_for_reading(path, size);
        if (fd_ < 0)
            return false;
        limit_ = size;
        return true;
    }
    int flags = O_CLOEXEC;
    switch (access) {
    case Access::read:
        break;
    case Access::write_truncate:
        flags |= O_WRONLY | O_CREAT | O_TRUNC;
        break;
    case Access::read_write_existing:
        flags |= O_RDWR;
        break;
    case Access::write_create:
        flags |= O_WRONLY | O_CREAT;
        break;
    }
    int fd;
    do {
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

std::ptrdiff_t PosixFile::read_some(void* dst, std::size_t n) {
    if (fd_ < 0)
        return -1;
    if (limit_ >= 0) {
        // With a limit of 100 and an offset of 90, a request for 50 bytes is cut to 10 and the
        // next one answers 0. An offset beyond the limit counts as nothing left, not as a negative
        // number.
        const std::int64_t left = offset_ < limit_ ? limit_ - offset_ : 0;
        if (static_cast<std::uint64_t>(left) < n)
            n = static_cast<std::size_t>(left);
        if (n == 0)
            return 0;
    }
    for (;;) {
        const ssize_t r = ::read(fd_, dst, n);
        if (r >= 0) {
            offset_ += r;
            return r;
        }
        if (errno != EINTR)
            return -1;
    }
}

bool PosixFile::write_all(const void* src, std::size_t n) {
    if (fd_ < 0)
        return false;
    const char* p = static_cast<const char*>(src);
    while (n > 0) {
        const ssize_t r = ::write(fd_, p, n);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += r;
        n -= static_cast<std::size_t>(r);
    }
    return true;
}

bool PosixFile::seek(std::int64_t offset) {
    if (fd_ < 0 || offset < 0 || ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) != offset)
        return false;
    offset_ = offset;
    return true;
}

std::int64_t PosixFile::size() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return -1;
    return st.st_size;
}

bool PosixFile::close() {
    if (fd_ < 0)
        return true;
    // fd_ is -1 before the system call runs, so a second close() cannot hit a number given out
    // anew. Linux frees the descriptor even when close is interrupted, so EINTR counts as closed.
    const int r = ::close(std::exchange(fd_, -1));
    return r == 0 || errno == EINTR;
}

} // namespace platform
