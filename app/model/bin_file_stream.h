// Streams that read and write a file value by value.
//
// CDataStream declares one operation per value type (its own versions do nothing and answer 0),
// CFileStream adds a path, an open mode and opening and closing, and CBinFileStream is the binary
// file. Every read and write answers 0 when it moved all its bytes and 1 otherwise, and 1 at once
// on a closed stream; a failed read leaves its target as it was. The stream keeps no error
// state: the call after a failed one starts afresh.
//
// Byte order: 16- and 32-bit values are little-endian in the file, or big-endian with the swap
// flag, on every host; doubles are always little-endian and never swapped.
#pragma once

#include <cstdint>
#include <memory>

#include "app/model/file_path.h"

namespace platform {
class BinaryFile;
}

namespace velmar {

class CDataStream {
public:
    CDataStream() = default;
    CDataStream(const CDataStream&) = delete;
    CDataStream& operator=(const CDataStream&) = delete;
    virtual ~CDataStream() = default;

    virtual int WriteBlock(int n, const void* data);
    virtual int WriteDouble(double value);
    virtual int WriteULong(std::uint32_t value);
    virtual int WriteLong(std::int32_t value);
    virtual int WriteUChar(std::uint8_t value);
    virtual int WriteChar(std::int8_t value);
    // Two operations without arguments that no stream gives a meaning; both answer 0.
    virtual int Spare1();
    virtual int Spare2();
    virtual int ReadBlock(int n, void* data);
    virtual int ReadDouble(double* value);
    virtual int ReadULong(std::uint32_t* value);
    virtual int ReadLong(std::int32_t* value);
    virtual int ReadUChar(std::uint8_t* value);
    virtual int ReadChar(std::int8_t* value);
};

class CFileStream : public CDataStream {
public:
    enum Mode { modeRead = 1, modeWrite = 2, modeAppend = 3 };

    // 0 when the file is open afterwards (also when it already was), 1 when opening failed or
    // the mode is none of the three.
    virtual int Open() = 0;
    // Closes the file if it is open; 0.
    virtual int Close() = 0;
    virtual int Kind() = 0;
    // Skips bytes up to and including the first 0x1A, then reads a double.
    virtual int SkipToMarkReadDouble(double* value) = 0;

protected:
    CFileStream(const CFilePath& path, int mode);
    ~CFileStream() override;

    CFilePath path_;
    std::unique_ptr<platform::BinaryFile> file_;
    int mode_;
};

class CBinFileStream : public CFileStream {
public:
    // The path is resolved against the start directory when the stream opens.
    CBinFileStream(const CFilePath& path, int mode, int swap);
    ~CBinFileStream() override;

    int WriteBlock(int n, const void* data) override;
    int WriteDouble(double value) override;
    int WriteULong(std::uint32_t value) override;
    int WriteLong(std::int32_t value) override;
    int WriteUChar(std::uint8_t value) override;
    int WriteChar(std::int8_t value) override;
    int ReadBlock(int n, void* data) override;
    int ReadDouble(double* value) override;
    int ReadULong(std::uint32_t* value) override;
    int ReadLong(std::int32_t* value) override;
    int ReadUChar(std::uint8_t* value) override;
    int ReadChar(std::int8_t* value) override;

    int Open() override;
    int Close() override;
    int Kind() override { return 1; }
    int SkipToMarkReadDouble(double* value) override;

    virtual int WriteUShort(std::uint16_t value);
    virtual int WriteShort(std::int16_t value);
    virtual int ReadUShort(std::uint16_t* value);
    virtual int ReadShort(std::int16_t* value);
    // The position, 0 for a closed stream.
    virtual long Tell();
    // Origin 1 from the start, 2 from the position, 3 from the end: 0 when moved, 1 when closed
    // or the move fails; another origin answers 0 and does not move.
    virtual int Seek(long offset, int origin);

private:
    template <class T>
    int write_value(T value);
    template <class T>
    int read_value(T* value);
    int write_bytes(const void* data, std::size_t n);
    int read_bytes(void* data, std::size_t n);

    int swap_;
};

} // namespace velmar
