/*
 * Turns raw file bytes into text with LF line ends and back, through one buffer that serves either
 * reading or writing. When reading, fill() loads blocks, and get_slow(), read_line() and read()
 * each join a CR LF, also one split between two blocks. When writing, write(), put() and printf()
 * all end in put_raw(), which collects bytes until flush() hands them to the file. buf_off_ ties
 * the buffer to the raw file offset, so each step that moves or empties the buffer must adjust it.
 * error_ stays set once a read or write has failed, and close() then answers false.
 */
#include "platform/base/text_file.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <utility>

#include "platform/base/c_format.h"

namespace platform {

namespace {

constexpr std::size_t kBufferSize = 256 * 1024;

// Lets the scanner read through get() and unget(), so a byte it gives back waits in the stream for
// the next read of whatever sort.
class StreamSource final : public ScanSource {
public:
    explicit StreamSource(TextFile& file) : file_(file) {}
    int get() override { return file_.get(); }
    void unget(int c) override { file_.unget(c); }

private:
    TextFile& file_;
};

} // namespace

std::unique_ptr<TextFile> TextFile::open(const std::filesystem::path& path, TextMode mode) {
    PosixFile file;
    if (!file.open(path, mode == TextMode::read ? PosixFile::Access::read
                                                : PosixFile::Access::write_truncate))
        return nullptr;
    return std::unique_ptr<TextFile>(new TextFile(std::move(file), mode));
}

std::unique_ptr<TextFile> TextFile::write_to(PosixFile file) {
    if (!file.is_open())
        return nullptr;
    // tell() starts from 0 here, which is right only for a file whose descriptor stands at its
    // beginning.
    return std::unique_ptr<TextFile>(new TextFile(std::move(file), TextMode::write));
}

TextFile::TextFile(PosixFile file, TextMode mode)
    : file_(std::move(file)), mode_(mode),
      buf_(std::make_unique_for_overwrite<char[]>(kBufferSize)), cap_(kBufferSize) {}

TextFile::~TextFile() {
    close();
}

TextFile& TextFile::operator=(TextFile&& other) noexcept {
    if (this != &other) {
        // Flushes and closes the file held so far. The result is dropped here, as in the
        // destructor, so a caller who must know of a failed write calls close() first.
        close();
        file_ = std::move(other.file_);
        mode_ = other.mode_;
        buf_ = std::move(other.buf_);
        cap_ = std::exchange(other.cap_, 0);
        pos_ = std::exchange(other.pos_, 0);
        end_ = std::exchange(other.end_, 0);
        buf_off_ = other.buf_off_;
        pushback_ = std::exchange(other.pushback_, -1);
        pushback_raw_ = other.pushback_raw_;
        last_raw_ = other.last_raw_;
        source_end_ = other.source_end_;
        eof_ = other.eof_;
        error_ = other.error_;
    }
    return *this;
}

bool TextFile::fill() {
    if (mode_ != TextMode::read || source_end_ || !file_.is_open())
        return false;
    // The callers come with at most one unread byte, a CR waiting for its LF. Moving it to the
    // front leaves room for the next block; positions and pointers into the buffer taken before
    // the call no longer hold afterwards.
    if (pos_ > 0) {
        std::memmove(buf_.get(), buf_.get() + pos_, end_ - pos_);
        buf_off_ += static_cast<std::int64_t>(pos_);
        end_ -= pos_;
        pos_ = 0;
    }
    const std::ptrdiff_t n = file_.read_some(buf_.get() + end_, cap_ - end_);
    if (n < 0)
        error_ = true;
    if (n <= 0) {
        source_end_ = true;
        return false;
    }
    end_ += static_cast<std::size_t>(n);
    return true;
}

int TextFile::get_slow() {
    // The given-back byte comes first and gets its raw length back, so it can be given back once
    // more and tell() stays right.
    if (pushback_ >= 0) {
        last_raw_ = pushback_raw_;
        return std::exchange(pushback_, -1);
    }
    if (pos_ == end_ && !fill()) {
        eof_ = true;
        last_raw_ = 0;
        return -1;
    }
    const unsigned char c = static_cast<unsigned char>(buf_[pos_]);
    if (c == '\r') {
        if (pos_ + 1 == end_)
            fill(); // the LF may be in the next block
        // Both bytes are looked up afresh through pos_, because fill() may have moved the CR to
        // the front. A CR without an LF behind it, or at the very end, is answered as it is.
        if (pos_ + 1 < end_ && buf_[pos_ + 1] == '\n') {
            pos_ += 2;
            last_raw_ = 2;
            return '\n';
        }
    }
    ++pos_;
    last_raw_ = 1;
    return c;
}

bool TextFile::unget(int c) {
    if (c < 0 || c > 255 || pushback_ >= 0 || mode_ != TextMode::read)
        return false;
    pushback_ = c;
    pushback_raw_ = last_raw_;
    last_raw_ = 0;
    eof_ = false;
    return true;
}

bool TextFile::read_line(std::string& line) {
    line.clear();
    last_raw_ = 0;
    bool any = false;
    if (pushback_ >= 0) {
        const int c = std::exchange(pushback_, -1);
        // A line end given back is a whole line end, even if it stood for CR LF, so the line is
        // empty and nothing more is read.
        if (c == '\n')
            return true;
        line += static_cast<char>(c);
        any = true;
    }
    for (;;) {
        if (pos_ == end_ && !fill()) {
            eof_ = true;
            return any;
        }
        const char* p = buf_.get() + pos_;
        const std::size_t avail = end_ - pos_;
        const void* nl = std::memchr(p, '\n', avail);
        if (nl != nullptr) {
            const std::size_t k = static_cast<std::size_t>(static_cast<const char*>(nl) - p);
            line.append(p, (k > 0 && p[k - 1] == '\r') ? k - 1 : k);
            pos_ += k + 1;
            return true;
        }
        any = true;
        if (p[avail - 1] != '\r') {
            line.append(p, avail);
            pos_ = end_;
            continue;
        }
        // The block ends in a CR: it is dropped only if the next block starts with an LF.
        line.append(p, avail - 1);
        pos_ = end_ - 1;
        if (!fill()) {
            line += '\r';
            ++pos_;
            eof_ = true;
            return true;
        }
        // With "ab" and a CR at the end of one block and an LF at the start of the next, the line
        // already holds "ab", the CR is now at pos_ and both bytes are skipped. If something else
        // follows, the CR is data and the search goes on behind it.
        if (end_ - pos_ >= 2 && buf_[pos_ + 1] == '\n') {
            pos_ += 2;
            return true;
        }
        line += '\r';
        ++pos_;
    }
}

std::size_t TextFile::read(void* buf, std::size_t n) {
    char* out = static_cast<char*>(buf);
    std::size_t got = 0;
    if (n > 0 && pushback_ >= 0) {
        out[got++] = static_cast<char>(std::exchange(pushback_, -1));
    }
    while (got < n) {
        if (pos_ == end_ && !fill()) {
            eof_ = true;
            break;
        }
        const char* p = buf_.get() + pos_;
        const std::size_t avail = std::min(end_ - pos_, n - got);
        const void* cr = std::memchr(p, '\r', avail);
        const std::size_t k =
            cr != nullptr ? static_cast<std::size_t>(static_cast<const char*>(cr) - p) : avail;
        std::memcpy(out + got, p, k);
        got += k;
        pos_ += k;
        // get_slow() decides whether the CR is data or half of a line end; either way it yields
        // one byte, for which there is room since the CR lay within the bytes asked for. Reading 3
        // bytes from "ab", CR, LF gives "ab" and an LF, and tell() moves by 4.
        if (cr != nullptr)
            out[got++] = static_cast<char>(get_slow());
    }
    last_raw_ = 0;
    return got;
}

int TextFile::scanf(const char* fmt, ...) {
    StreamSource src(*this);
    std::va_list ap;
    va_start(ap, fmt);
    const int r = vscan_source(src, nullptr, fmt, ap);
    va_end(ap);
    return r;
}

bool TextFile::put_raw(const char* p, std::size_t n) {
    if (mode_ != TextMode::write || !file_.is_open()) {
        error_ = true;
        return false;
    }
    if (n > cap_ - end_ && !flush())
        return false;
    // A piece as large as the buffer goes straight to the file. It cannot overtake earlier bytes:
    // if there were any, it did not fit behind them and they were flushed above.
    if (n >= cap_) {
        if (!file_.write_all(p, n)) {
            error_ = true;
            return false;
        }
        buf_off_ += static_cast<std::int64_t>(n);
        return true;
    }
    std::memcpy(buf_.get() + end_, p, n);
    end_ += n;
    return true;
}

bool TextFile::write(std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    while (n > 0) {
        // Each LF gets a CR in front whatever stands before it, so text that already has CR LF
        // comes out as CR CR LF.
        const void* nl = std::memchr(p, '\n', n);
        if (nl == nullptr)
            return put_raw(p, n);
        const std::size_t k = static_cast<std::size_t>(static_cast<const char*>(nl) - p);
        if (!put_raw(p, k) || !put_raw("\r\n", 2))
            return false;
        p += k + 1;
        n -= k + 1;
    }
    return true;
}

bool TextFile::put(int c) {
    if (c == '\n')
        return put_raw("\r\n", 2);
    const char ch = static_cast<char>(c);
    return put_raw(&ch, 1);
}

int TextFile::printf(const char* fmt, ...) {
    std::string text;
    std::va_list ap;
    va_start(ap, fmt);
    const int n = vformat_append(text, fmt, ap);
    va_end(ap);
    // The answer counts the bytes before line ends are turned: "a" and an LF answer 2 although 3
    // bytes are written.
    return n >= 0 && write(text) ? n : -1;
}

std::int64_t TextFile::tell() const {
    if (mode_ == TextMode::write)
        return buf_off_ + static_cast<std::int64_t>(end_);
    // After reading "a", CR, LF the position is 3; giving the LF back takes off its 2 raw bytes,
    // so tell() answers 1.
    return buf_off_ + static_cast<std::int64_t>(pos_) - (pushback_ >= 0 ? pushback_raw_ : 0);
}

bool TextFile::seek(std::int64_t raw_offset) {
    if (raw_offset < 0 || !file_.is_open())
        return false;
    pushback_ = -1;
    last_raw_ = 0;
    eof_ = false;
    if (mode_ == TextMode::write) {
        if (!flush() || !file_.seek(raw_offset))
            return false;
        buf_off_ = raw_offset;
        return true;
    }
    // A target inside the buffer, its end included, needs no system call. source_end_ stays as it
    // is, since the buffer still ends at the same place in the file.
    if (raw_offset >= buf_off_ && raw_offset <= buf_off_ + static_cast<std::int64_t>(end_)) {
        pos_ = static_cast<std::size_t>(raw_offset - buf_off_);
        return true;
    }
    if (!file_.seek(raw_offset))
        return false;
    buf_off_ = raw_offset;
    pos_ = end_ = 0;
    source_end_ = false;
    return true;
}

bool TextFile::flush() {
    if (mode_ != TextMode::write || end_ == 0)
        return !error_;
    if (!file_.write_all(buf_.get(), end_)) {
        error_ = true;
        return false;
    }
    buf_off_ += static_cast<std::int64_t>(end_);
    end_ = 0;
    return true;
}

bool TextFile::close() {
    if (!file_.is_open())
        return !error_;
    const bool flushed = flush();
    // Closes even after a failed flush, so the descriptor is not kept.
    const bool closed = file_.close();
    if (!closed)
        error_ = true;
    return flushed && closed && !error_;
}

} // namespace platform
