// Little-endian binary streams over files and over memory.
//
// Records on disk keep their byte widths and are read and written field by field. Every stream
// has a sticky failure state: a short read or a failed write fails that call (a read leaves its
// out value untouched) and every later call until clear_failure(), so a reader can run through a
// record and check once at its end.
//
// The field encoding lives once, in LittleEndianReader and LittleEndianWriter; the file stream
// and the memory reader and writer only supply read_bytes and write_bytes.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/base/posix_file.h"

namespace platform {

// The unsigned integer type of N bytes (1, 2, 4 or 8).
template <std::size_t N>
using UnsignedOfSize = std::conditional_t<
    N == 1, std::uint8_t,
    std::conditional_t<N == 2, std::uint16_t,
                       std::conditional_t<N == 4, std::uint32_t, std::uint64_t>>>;

// A value of 1, 2, 4 or 8 bytes (an integer or a floating-point number) stored in or taken from
// little-endian bytes. On a little-endian host each is one plain copy, which the compiler turns
// into a single store or load.
template <class T>
void le_store(unsigned char* p, T value) {
    static_assert(std::is_trivially_copyable_v<T>);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &value, sizeof value);
    } else {
        using Bits = UnsignedOfSize<sizeof(T)>;
        const Bits bits = std::bit_cast<Bits>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i)
            p[i] = static_cast<unsigned char>(bits >> (8 * i));
    }
}

template <class T>
T le_load(const unsigned char* p) {
    static_assert(std::is_trivially_copyable_v<T>);
    using Bits = UnsignedOfSize<sizeof(T)>;
    Bits bits = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&bits, p, sizeof bits);
    } else {
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bits = static_cast<Bits>(bits | static_cast<Bits>(Bits{p[i]} << (8 * i)));
    }
    return std::bit_cast<T>(bits);
}

template <class Source>
class LittleEndianReader {
public:
    bool read_u8(std::uint8_t& v) { return read_value(v); }
    bool read_i8(std::int8_t& v) { return read_value(v); }
    bool read_u16(std::uint16_t& v) { return read_value(v); }
    bool read_i16(std::int16_t& v) { return read_value(v); }
    bool read_u32(std::uint32_t& v) { return read_value(v); }
    bool read_i32(std::int32_t& v) { return read_value(v); }
    bool read_f32(float& v) { return read_value(v); }
    bool read_f64(double& v) { return read_value(v); }

private:
    template <class T>
    bool read_value(T& v) {
        unsigned char b[sizeof(T)];
        if (!static_cast<Source*>(this)->read_bytes(b, sizeof b))
            return false;
        v = le_load<T>(b);
        return true;
    }
};

template <class Sink>
class LittleEndianWriter {
public:
    bool write_u8(std::uint8_t v) { return write_value(v); }
    bool write_i8(std::int8_t v) { return write_value(v); }
    bool write_u16(std::uint16_t v) { return write_value(v); }
    bool write_i16(std::int16_t v) { return write_value(v); }
    bool write_u32(std::uint32_t v) { return write_value(v); }
    bool write_i32(std::int32_t v) { return write_value(v); }
    bool write_f32(float v) { return write_value(v); }
    bool write_f64(double v) { return write_value(v); }

private:
    template <class T>
    bool write_value(T v) {
        unsigned char b[sizeof(T)];
        le_store(b, v);
        return static_cast<Sink*>(this)->write_bytes(b, sizeof b);
    }
};

enum class BinaryMode {
    read,   // an existing file, read only
    write,  // a new or emptied file, write only
    update, // an existing file, read and write
    append, // a new or existing file, write only, starting at its end
};

class BinaryFile : public LittleEndianReader<BinaryFile>, public LittleEndianWriter<BinaryFile> {
public:
    using BinaryMode = platform::BinaryMode;

    // Null if the file cannot be opened (read and update need an existing file). Append starts
    // at the end of the file; seek() may move it elsewhere.
    static std::unique_ptr<BinaryFile> open(const std::filesystem::path& path, BinaryMode mode);
    // Writes into a new empty file opened elsewhere (the new file of a FileReplacement); null
    // when it is not open.
    static std::unique_ptr<BinaryFile> write_to(PosixFile file);

    ~BinaryFile();
    BinaryFile(BinaryFile&&) noexcept = default;
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;

    // Reads exactly n bytes; on a short read the call fails (dst then holds what was there).
    bool read_bytes(void* dst, std::size_t n) {
        if (state_ == State::reading && !failed_ && end_ - pos_ >= n) {
            std::memcpy(dst, buf_.get() + pos_, n);
            pos_ += n;
            return true;
        }
        return read_slow(dst, n);
    }
    bool write_bytes(const void* src, std::size_t n) {
        if (state_ == State::writing && !failed_ && cap_ - end_ >= n) {
            std::memcpy(buf_.get() + end_, src, n);
            end_ += n;
            return true;
        }
        return write_slow(src, n);
    }

    // Room for n more bytes straight in the write buffer, for a caller that assembles a record
    // in place; null when write_bytes is needed instead (not writing yet, failed, or no room).
    // The caller fills all n bytes and then calls commit_room(n).
    unsigned char* write_room(std::size_t n) {
        if (state_ == State::writing && !failed_ && cap_ - end_ >= n)
            return reinterpret_cast<unsigned char*>(buf_.get() + end_);
        return nullptr;
    }
    void commit_room(std::size_t n) { end_ += n; }

    std::int64_t tell() const;
    // Moves to a byte offset (beyond the end is allowed for writing); false if negative.
    bool seek(std::int64_t offset);
    // Size of the file including what is still buffered; -1 on an error. A file opened for
    // reading is measured once.
    std::int64_t size();

    bool failed() const { return failed_; }
    void clear_failure() { failed_ = false; }
    // Writes what is buffered; false if that fails.
    bool flush();
    // Writes what is buffered and closes; false if any write failed.
    bool close();

private:
    enum class State { idle, reading, writing };

    BinaryFile(PosixFile file, BinaryMode mode);
    bool read_slow(void* dst, std::size_t n);
    bool write_slow(const void* src, std::size_t n);
    // Leaves the reading or writing state; the descriptor then stands at tell().
    bool settle();

    PosixFile file_;
    BinaryMode mode_ = BinaryMode::read;
    State state_ = State::idle;
    std::unique_ptr<char[]> buf_;
    std::size_t cap_ = 0;
    std::size_t pos_ = 0;         // reading: next byte in the buffer
    std::size_t end_ = 0;         // reading: bytes in the buffer; writing: bytes waiting
    std::int64_t buf_off_ = 0;    // file offset of buf_[0]
    std::int64_t read_size_ = -1; // the size of a file opened for reading, once measured
    bool failed_ = false;
    bool write_failed_ = false;
};

// Reads little-endian fields from memory.
class ByteReader : public LittleEndianReader<ByteReader> {
public:
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}

    bool read_bytes(void* dst, std::size_t n) {
        if (failed_ || remaining() < n) {
            failed_ = true;
            return false;
        }
        if (n > 0)
            std::memcpy(dst, data_.data() + pos_, n);
        pos_ += n;
        return true;
    }

    std::size_t offset() const { return pos_; }
    std::size_t remaining() const { return data_.size() - pos_; }
    bool failed() const { return failed_; }
    void clear_failure() { failed_ = false; }

private:
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

// Appends little-endian fields to a string or a byte vector.
class ByteWriter : public LittleEndianWriter<ByteWriter> {
public:
    explicit ByteWriter(std::string& out) : text_(&out) {}
    explicit ByteWriter(std::vector<std::uint8_t>& out) : bytes_(&out) {}

    bool write_bytes(const void* src, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(src);
        if (text_ != nullptr)
            text_->append(reinterpret_cast<const char*>(p), n);
        else
            bytes_->insert(bytes_->end(), p, p + n);
        return true;
    }

    std::size_t size() const { return text_ != nullptr ? text_->size() : bytes_->size(); }

private:
    std::string* text_ = nullptr;
    std::vector<std::uint8_t>* bytes_ = nullptr;
};

} // namespace platform
