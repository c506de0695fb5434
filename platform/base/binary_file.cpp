/*
 * Runs reads and writes through one buffer that serves a single direction at a time. The inline
 * calls in the header handle what the buffer can satisfy; the slow paths here refill it, write it
 * out, or bypass it for blocks at least as large. The buffer stands at file offset buf_off_, and
 * settle() is the turning point between directions: it brings the descriptor to the logical
 * position and empties the buffer. A failed transfer sets failed_, which blocks further ones until
 * it is cleared, while write_failed_ stays set so that close() can still report it.
 */
#include "platform/base/binary_file.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

constexpr std::size_t kBufferSize = 256 * 1024;

PosixFile::Access access_for(BinaryMode mode) {
    switch (mode) {
    case BinaryMode::write:
        return PosixFile::Access::write_truncate;
    case BinaryMode::update:
        return PosixFile::Access::read_write_existing;
    case BinaryMode::append:
        return PosixFile::Access::write_create;
    default:
        return PosixFile::Access::read;
    }
}

} // namespace

std::unique_ptr<BinaryFile> BinaryFile::open(const std::filesystem::path& path, BinaryMode mode) {
    PosixFile file;
    if (!file.open(path, access_for(mode)))
        return nullptr;
    std::int64_t start = 0;
    if (mode == BinaryMode::append) {
        start = file.size();
        if (start < 0 || !file.seek(start))
            return nullptr;
    }
    std::unique_ptr<BinaryFile> f(new BinaryFile(std::move(file), mode));
    // The logical position must match the descriptor: appending to a 100-byte file makes tell()
    // answer 100 before anything is written.
    f->buf_off_ = start;
    return f;
}

std::unique_ptr<BinaryFile> BinaryFile::write_to(PosixFile file) {
    if (!file.is_open())
        return nullptr;
    return std::unique_ptr<BinaryFile>(new BinaryFile(std::move(file), BinaryMode::write));
}

BinaryFile::BinaryFile(PosixFile file, BinaryMode mode)
    : file_(std::move(file)), mode_(mode),
      buf_(std::make_unique_for_overwrite<char[]>(kBufferSize)), cap_(kBufferSize) {}

// The result of close() is lost here, so a caller that must know whether the data was written
// calls close() itself.
BinaryFile::~BinaryFile() {
    close();
}

std::int64_t BinaryFile::tell() const {
    switch (state_) {
    case State::reading:
        return buf_off_ + static_cast<std::int64_t>(pos_);
    case State::writing:
        return buf_off_ + static_cast<std::int64_t>(end_);
    default:
        return buf_off_;
    }
}

bool BinaryFile::settle() {
    bool ok = true;
    if (state_ == State::reading) {
        // Reading ahead left the descriptor at the buffer's end. With 100 bytes buffered from
        // offset 0 and 10 consumed, it goes back to 10, where a following write then lands.
        buf_off_ += static_cast<std::int64_t>(pos_);
        ok = file_.seek(buf_off_);
        if (!ok)
            failed_ = true;
    } else if (state_ == State::writing && end_ > 0) {
        ok = file_.write_all(buf_.get(), end_);
        buf_off_ += static_cast<std::int64_t>(end_);
        if (!ok)
            failed_ = write_failed_ = true;
    }
    state_ = State::idle;
    pos_ = end_ = 0;
    return ok;
}

bool BinaryFile::read_slow(void* dst, std::size_t n) {
    if (failed_ || mode_ == BinaryMode::write || mode_ == BinaryMode::append || !file_.is_open()) {
        failed_ = true;
        return false;
    }
    if (state_ == State::writing && !settle())
        return false;
    state_ = State::reading;
    char* out = static_cast<char*>(dst);
    std::size_t k = std::min(end_ - pos_, n);
    std::memcpy(out, buf_.get() + pos_, k);
    pos_ += k;
    out += k;
    n -= k;
    while (n > 0) {
        // The buffer is used up: start the next one where it ended.
        buf_off_ += static_cast<std::int64_t>(end_);
        pos_ = end_ = 0;
        // A remainder of at least a whole buffer goes straight to the caller; the buffer stays
        // empty, so buf_off_ alone carries the position.
        if (n >= cap_) {
            const std::ptrdiff_t r = file_.read_some(out, n);
            if (r <= 0)
                break;
            buf_off_ += r;
            out += r;
            n -= static_cast<std::size_t>(r);
            continue;
        }
        const std::ptrdiff_t r = file_.read_some(buf_.get(), cap_);
        if (r <= 0)
            break;
        end_ = static_cast<std::size_t>(r);
        k = std::min(end_, n);
        std::memcpy(out, buf_.get(), k);
        pos_ = k;
        out += k;
        n -= k;
    }
    if (n > 0) {
        failed_ = true;
        return false;
    }
    return true;
}

bool BinaryFile::write_slow(const void* src, std::size_t n) {
    if (failed_ || mode_ == BinaryMode::read || !file_.is_open()) {
        failed_ = true;
        return false;
    }
    if (state_ == State::reading && !settle())
        return false;
    // Afterwards nothing is waiting whenever n >= cap_, so the direct write below cannot overtake
    // buffered bytes.
    if (state_ == State::writing && cap_ - end_ < n && !settle())
        return false;
    state_ = State::writing;
    if (n >= cap_) {
        if (!file_.write_all(src, n)) {
            failed_ = write_failed_ = true;
            return false;
        }
        buf_off_ += static_cast<std::int64_t>(n);
        return true;
    }
    std::memcpy(buf_.get() + end_, src, n);
    end_ += n;
    return true;
}

bool BinaryFile::seek(std::int64_t offset) {
    if (offset < 0 || !file_.is_open())
        return false;
    // A target inside the buffer costs no system call. Its end counts too: pos_ then equals end_
    // and the next read refills.
    if (state_ == State::reading && offset >= buf_off_ &&
        offset <= buf_off_ + static_cast<std::int64_t>(end_)) {
        pos_ = static_cast<std::size_t>(offset - buf_off_);
        return true;
    }
    if (state_ == State::writing && !settle())
        return false;
    state_ = State::idle;
    pos_ = end_ = 0;
    if (!file_.seek(offset))
        return false;
    buf_off_ = offset;
    return true;
}

std::int64_t BinaryFile::size() {
    if (mode_ == BinaryMode::read) {
        if (read_size_ < 0)
            read_size_ = file_.size();
        return read_size_;
    }
    // Waiting bytes must reach the file first, or its size would not include them.
    if (state_ == State::writing && !settle())
        return -1;
    return file_.size();
}

bool BinaryFile::flush() {
    return state_ != State::writing || settle();
}

bool BinaryFile::close() {
    // A repeated close is harmless and still answers whether an earlier write failed.
    if (!file_.is_open())
        return !write_failed_;
    const bool flushed = flush();
    const bool closed = file_.close();
    return flushed && closed && !write_failed_;
}

} // namespace platform
