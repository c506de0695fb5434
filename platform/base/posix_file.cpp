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

PosixFile::PosixFile(PosixFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

PosixFile& PosixFile::operator=(PosixFile&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

bool PosixFile::open(const std::filesystem::path& path, Access access) {
    close();
    int flags = O_CLOEXEC;
    switch (access) {
    case Access::read:
        flags |= O_RDONLY;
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
    for (;;) {
        const ssize_t r = ::read(fd_, dst, n);
        if (r >= 0)
            return r;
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
    return fd_ >= 0 && offset >= 0 && ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) == offset;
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
    const int r = ::close(std::exchange(fd_, -1));
    return r == 0 || errno == EINTR;
}

} // namespace platform
