#include "platform/base/file_replacement.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

constexpr std::string_view kMarker = ".~";
constexpr std::size_t kRandomLength = 8;
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Eight letters and digits nobody can foresee: from the kernel's random source, or (should it
// fail) from the clock, the process and a counter.
std::string random_suffix() {
    std::array<unsigned char, kRandomLength> bytes{};
    if (::getrandom(bytes.data(), bytes.size(), GRND_NONBLOCK) !=
        static_cast<ssize_t>(bytes.size())) {
        static std::atomic<std::uint64_t> counter{0};
        std::uint64_t x = static_cast<std::uint64_t>(
                              std::chrono::steady_clock::now().time_since_epoch().count()) ^
                          (static_cast<std::uint64_t>(::getpid()) << 32) ^
                          (++counter * 0x9E3779B97F4A7C15ull);
        for (unsigned char& b : bytes) {
            x ^= x >> 33;
            x *= 0xFF51AFD7ED558CCDull;
            b = static_cast<unsigned char>(x >> 56);
        }
    }
    std::string s;
    for (unsigned char b : bytes)
        s += kAlphabet[b % kAlphabet.size()];
    return s;
}

bool is_random_suffix(std::string_view s) {
    return s.size() == kRandomLength && s.find_first_not_of(kAlphabet) == std::string_view::npos;
}

void close_fd(int fd) {
    if (fd >= 0)
        ::close(fd);
}

// Removes the new files that replacements of the target named name left in the folder when they
// were killed. A file is removed only when its lock can be taken: a living writer holds the lock
// of its new file until it has renamed it, so a save running at the same time keeps its file.
void clear_stale(const std::filesystem::path& folder, const std::string& name) {
    const int dir =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    DIR* listing = ::fdopendir(dir);
    if (listing == nullptr) {
        ::close(dir);
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view entry_name = entry->d_name;
        if (entry_name.size() != name.size() + kMarker.size() + kRandomLength ||
            !entry_name.starts_with(name) ||
            entry_name.substr(name.size(), kMarker.size()) != kMarker ||
            !is_random_suffix(entry_name.substr(name.size() + kMarker.size())))
            continue;
        const int fd = ::openat(dir, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {};
        struct stat named {};
        // Only a regular file that is still the one under this name, held by nobody.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dir, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
            ::unlinkat(dir, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(listing);
}

// Makes the new file beside target, exclusively and without following a link, and locks it.
// A file that a concurrent cleaner removed before the lock was taken is given up for another.
int create_new_file(const std::filesystem::path& target, std::filesystem::path& made) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path candidate = target;
        candidate += std::string(kMarker) + random_suffix();
        int fd;
        do {
            fd =
                ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        int locked;
        do {
            locked = ::flock(fd, LOCK_EX);
        } while (locked != 0 && errno == EINTR);
        struct stat st {};
        if (locked != 0 || ::fstat(fd, &st) != 0) {
            const int error = errno;
            ::unlink(candidate.c_str());
            ::close(fd);
            errno = error;
            return -1;
        }
        if (st.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        made = std::move(candidate);
        return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

FileReplacement::~FileReplacement() {
    discard();
}

bool FileReplacement::fail(int error) {
    discard();
    error_ = error != 0 ? error : EIO;
    return false;
}

bool FileReplacement::begin(const std::filesystem::path& target) {
    discard();
    error_ = 0;
    target_ = target;
    target_exists_ = false;
    target_mode_ = 0;
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            // The file the link leads to is replaced where it lies; the link stays.
            char* resolved = ::realpath(target.c_str(), nullptr);
            if (resolved == nullptr)
                return fail(errno == ENOENT ? ELOOP : errno);
            target_ = resolved;
            std::free(resolved);
            if (::stat(target_.c_str(), &st) != 0)
                return fail(errno);
        }
        if (S_ISDIR(st.st_mode))
            return fail(EISDIR);
        if (!S_ISREG(st.st_mode))
            return fail(EINVAL);
        // A file nobody may write is kept, also when the saver could replace it (root).
        if ((st.st_mode & 0222) == 0)
            return fail(EACCES);
        if (::access(target_.c_str(), W_OK) != 0)
            return fail(errno);
        target_exists_ = true;
        target_mode_ = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return fail(errno);
    }
    // Leftovers are looked for where a file is replaced, not where one is made: making many new
    // files in a large folder (the picture files of a conversion) reads the folder not once for
    // each of them.
    if (target_exists_)
        clear_stale(target_.parent_path(), target_.filename().string());
    fd_ = create_new_file(target_, temporary_);
    if (fd_ < 0)
        return fail(errno);
    return true;
}

PosixFile FileReplacement::writer() const {
    if (fd_ < 0)
        return {};
    return PosixFile::adopt(::fcntl(fd_, F_DUPFD_CLOEXEC, 0));
}

bool FileReplacement::commit() {
    if (fd_ < 0)
        return fail(error_ != 0 ? error_ : EBADF);
    // The new contents reach the disk before they take the old file's place, so that a crash
    // cannot leave an empty file where the old one was. A new file replaces nothing and is left
    // to the system's own write-back (a flush costs milliseconds, too much for each of thousands
    // of picture files).
    if (target_exists_ && (::fsync(fd_) != 0 || ::fchmod(fd_, target_mode_) != 0))
        return fail(errno);
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        return fail(errno);
    temporary_.clear();
    // Closing releases the lock: the file now stands under the target's name.
    close_fd(std::exchange(fd_, -1));
    return true;
}

void FileReplacement::discard() {
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
    close_fd(std::exchange(fd_, -1));
}

} // namespace platform
