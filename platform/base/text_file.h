// Text-mode file stream with the line ends of the files the system exchanges.
//
// Writing turns every LF into CR LF. Reading drops a CR that stands directly before an LF and
// keeps every other byte as it is (a lone CR, 0x1A and NUL are data), so files with CR LF and
// with LF line ends read alike, and an old binary file read through this stream arrives byte for
// byte as the original text-mode reader saw it. tell() and seek() count raw file bytes: after
// the lines "abc" and "de" written here, tell() is 9.
//
// Reading and writing go through a large buffer; byte reads are inline.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/posix_file.h"

namespace platform {

enum class TextMode { read, write };

class TextFile {
public:
    using TextMode = platform::TextMode;

    // Opens for reading, or for writing (an existing file is replaced); null on failure.
    static std::unique_ptr<TextFile> open(const std::filesystem::path& path, TextMode mode);
    // Writes into a new empty file opened elsewhere (the new file of a FileReplacement); null
    // when it is not open.
    static std::unique_ptr<TextFile> write_to(PosixFile file);

    ~TextFile();
    TextFile(TextFile&&) noexcept = default;
    TextFile& operator=(TextFile&&) noexcept;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Next byte 0..255, or -1 at the end of input (then eof() is true).
    int get() {
        if (pushback_ < 0 && pos_ < end_) {
            const unsigned char c = static_cast<unsigned char>(buf_[pos_]);
            if (c != '\r') {
                ++pos_;
                last_raw_ = 1;
                return c;
            }
        }
        return get_slow();
    }
    // Gives one byte back to the stream (the next get() answers it). Only one byte can wait;
    // false for a second one or for -1. Clears the end state.
    bool unget(int c);

    // Reads a line without its end (LF or CR LF). False at the end of input with nothing read.
    bool read_line(std::string& line);
    // Reads up to n bytes; answers the count (less than n only at the end or on an error).
    std::size_t read(void* buf, std::size_t n);
    // C fscanf on the stream; answers the number of assigned fields, -1 if the input ended
    // before the first one.
    int scanf(const char* fmt, ...) __attribute__((format(scanf, 2, 3)));

    bool write(std::string_view bytes);
    bool put(int c);
    // Formatted output (C locale); answers the number of bytes formatted, or -1 on an error.
    int printf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

    // Raw file offset of the next byte read or written.
    std::int64_t tell() const;
    // Moves to a raw file offset; clears the end state and any byte given back.
    bool seek(std::int64_t raw_offset);

    bool eof() const { return eof_; }
    bool error() const { return error_; }
    bool flush();
    // Writes what is buffered and closes; false if any write failed.
    bool close();

private:
    TextFile(PosixFile file, TextMode mode);
    int get_slow();
    // Moves the unread bytes to the front and reads more behind them; false if none came.
    bool fill();
    bool put_raw(const char* p, std::size_t n);

    PosixFile file_;
    TextMode mode_ = TextMode::read;
    std::unique_ptr<char[]> buf_;
    std::size_t cap_ = 0;
    std::size_t pos_ = 0;      // next byte to read
    std::size_t end_ = 0;      // bytes in the buffer (read), bytes waiting to be written (write)
    std::int64_t buf_off_ = 0; // raw file offset of buf_[0]
    int pushback_ = -1;
    int pushback_raw_ = 0; // raw bytes the given-back byte stood for (2 for a CR LF)
    int last_raw_ = 0;     // raw bytes the last get() consumed
    bool source_end_ = false;
    bool eof_ = false;
    bool error_ = false;
};

} // namespace platform
