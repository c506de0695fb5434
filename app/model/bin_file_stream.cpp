/*
 * Moves single values and blocks between memory and a binary file. The typed reads and writes of
 * CBinFileStream go through read_value and write_value, which handle the byte order, and these end
 * in read_bytes and write_bytes, as the block calls do directly. The open file in file_ is the
 * shared state: Open fills it, Close empties it, and without it the transfers fail. The
 * constructor opens nothing, so Open has to come before the first transfer.
 */
#include "app/model/bin_file_stream.h"

#include <type_traits>

#include "platform/appkit/application.h"
#include "platform/base/binary_file.h"

namespace velmar {

namespace {

// Reverses the bytes by taking them off the low end and pushing them into the result: 0x1234
// becomes 0x3412. The work is done unsigned so that a negative value brings no sign bits into the
// shifts.
template <class T>
T reversed(T value) {
    using U = std::make_unsigned_t<T>;
    U bits = static_cast<U>(value);
    U out = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        out = static_cast<U>((out << 8) | (bits & 0xFF));
        bits = static_cast<U>(bits >> 8);
    }
    return static_cast<T>(out);
}

} // namespace

int CDataStream::WriteBlock(int, const void*) {
    return 0;
}
int CDataStream::WriteDouble(double) {
    return 0;
}
int CDataStream::WriteULong(std::uint32_t) {
    return 0;
}
int CDataStream::WriteLong(std::int32_t) {
    return 0;
}
int CDataStream::WriteUChar(std::uint8_t) {
    return 0;
}
int CDataStream::WriteChar(std::int8_t) {
    return 0;
}
int CDataStream::Spare1() {
    return 0;
}
int CDataStream::Spare2() {
    return 0;
}
int CDataStream::ReadBlock(int, void*) {
    return 0;
}
int CDataStream::ReadDouble(double*) {
    return 0;
}
int CDataStream::ReadULong(std::uint32_t*) {
    return 0;
}
int CDataStream::ReadLong(std::int32_t*) {
    return 0;
}
int CDataStream::ReadUChar(std::uint8_t*) {
    return 0;
}
int CDataStream::ReadChar(std::int8_t*) {
    return 0;
}

CFileStream::CFileStream(const CFilePath& path, int mode) : path_(path), mode_(mode) {}

// Defined here because the unique_ptr needs the complete BinaryFile to delete it, and the header
// only declares that class.
CFileStream::~CFileStream() = default;

CBinFileStream::CBinFileStream(const CFilePath& path, int mode, int swap)
    : CFileStream(path, mode), swap_(swap) {}

CBinFileStream::~CBinFileStream() {
    // Closing has to happen at this level: once the base destructor runs, the override is gone and
    // Close is pure virtual there.
    CBinFileStream::Close();
}

int CBinFileStream::Open() {
    // A second Open keeps the file and its position; in write mode it does not start the file
    // again.
    if (file_)
        return 0;
    const std::string& name = path_.GetFullPath();
    switch (mode_) {
    case modeRead: {
        const std::filesystem::path found = platform::appkit::resolve_existing(name);
        if (!found.empty())
            file_ = platform::BinaryFile::open(found, platform::BinaryMode::read);
        break;
    }
    case modeWrite:
        file_ = platform::BinaryFile::open(platform::appkit::resolve_for_create(name),
                                           platform::BinaryMode::write);
        break;
    case modeAppend:
        file_ = platform::BinaryFile::open(platform::appkit::resolve_for_create(name),
                                           platform::BinaryMode::append);
        break;
    default:
        break;
    }
    // This one test covers a path that was not found, an open that failed and an unknown mode, as
    // each leaves file_ empty.
    return file_ ? 0 : 1;
}

int CBinFileStream::Close() {
    // An explicit Close followed by the destructor is fine, because the second call finds file_
    // empty.
    if (file_) {
        file_->close();
        file_.reset();
    }
    return 0;
}

int CBinFileStream::write_bytes(const void* data, std::size_t n) {
    if (!file_)
        return 1;
    if (file_->write_bytes(data, n))
        return 0;
    file_->clear_failure();
    return 1;
}

int CBinFileStream::read_bytes(void* data, std::size_t n) {
    if (!file_)
        return 1;
    if (file_->read_bytes(data, n))
        return 0;
    file_->clear_failure();
    return 1;
}

template <class T>
int CBinFileStream::write_value(T value) {
    // Reversing before the little-endian store gives big-endian bytes: 0x0102 becomes 0x0201 and
    // is stored as 01 02. The compile-time test also keeps doubles away from reversed, whose
    // make_unsigned_t does not accept them.
    if constexpr (sizeof(T) > 1 && std::is_integral_v<T>)
        if (swap_)
            value = reversed(value);
    unsigned char b[sizeof(T)];
    platform::le_store(b, value);
    return write_bytes(b, sizeof b);
}

template <class T>
int CBinFileStream::read_value(T* value) {
    // The bytes go into a local buffer first, so a short read never leaves half a value in the
    // target.
    unsigned char b[sizeof(T)];
    if (read_bytes(b, sizeof b) != 0)
        return 1;
    T v = platform::le_load<T>(b);
    if constexpr (sizeof(T) > 1 && std::is_integral_v<T>)
        if (swap_)
            v = reversed(v);
    // A null target still consumes the bytes, which lets a caller skip a value.
    if (value != nullptr)
        *value = v;
    return 0;
}

int CBinFileStream::WriteBlock(int n, const void* data) {
    // A negative count must be refused before the cast to size_t, which would turn it into a huge
    // length. A null pointer is accepted only with a count of 0.
    if (n < 0 || (n > 0 && data == nullptr))
        return 1;
    return write_bytes(data, static_cast<std::size_t>(n));
}
int CBinFileStream::WriteDouble(double value) {
    return write_value(value);
}
int CBinFileStream::WriteULong(std::uint32_t value) {
    return write_value(value);
}
int CBinFileStream::WriteLong(std::int32_t value) {
    return write_value(value);
}
int CBinFileStream::WriteUChar(std::uint8_t value) {
    return write_value(value);
}
int CBinFileStream::WriteChar(std::int8_t value) {
    return write_value(value);
}
int CBinFileStream::WriteUShort(std::uint16_t value) {
    return write_value(value);
}
int CBinFileStream::WriteShort(std::int16_t value) {
    return write_value(value);
}

int CBinFileStream::ReadBlock(int n, void* data) {
    if (n < 0 || (n > 0 && data == nullptr))
        return 1;
    return read_bytes(data, static_cast<std::size_t>(n));
}
int CBinFileStream::ReadDouble(double* value) {
    return read_value(value);
}
int CBinFileStream::ReadULong(std::uint32_t* value) {
    return read_value(value);
}
int CBinFileStream::ReadLong(std::int32_t* value) {
    return read_value(value);
}
int CBinFileStream::ReadUChar(std::uint8_t* value) {
    return read_value(value);
}
int CBinFileStream::ReadChar(std::int8_t* value) {
    return read_value(value);
}
int CBinFileStream::ReadUShort(std::uint16_t* value) {
    return read_value(value);
}
int CBinFileStream::ReadShort(std::int16_t* value) {
    return read_value(value);
}

int CBinFileStream::SkipToMarkReadDouble(double* value) {
    if (!file_)
        return 1;
    unsigned char c = 0;
    // The search ends at the first 0x1A of any origin, even one that is part of another value's
    // bytes. Without a mark it runs until a read fails and answers 1, with the target untouched.
    do {
        if (read_bytes(&c, 1) != 0)
            return 1;
    } while (c != 0x1A);
    return ReadDouble(value);
}

long CBinFileStream::Tell() {
    return file_ ? static_cast<long>(file_->tell()) : 0;
}

int CBinFileStream::Seek(long offset, int origin) {
    if (!file_)
        return 1;
    std::int64_t base = 0;
    // Origins count from 1, unlike the usual values of SEEK_SET, SEEK_CUR and SEEK_END: passing 1
    // for SEEK_CUR would move from the start.
    switch (origin) {
    case 1:
        break;
    case 2:
        base = file_->tell();
        break;
    case 3:
        base = file_->size();
        if (base < 0)
            return 1;
        break;
    default:
        return 0;
    }
    // Every origin is turned into an absolute position first: in a file of 100 bytes, origin 3
    // with offset -8 goes to 92.
    if (file_->seek(base + offset))
        return 0;
    file_->clear_failure();
    return 1;
}

} // namespace velmar
