// The binary file stream: byte order, failures without a remembered state, modes and seeking.
#include <gtest/gtest.h>

#include <cstring>

#include "app/model/bin_file_stream.h"
#include "model_support.h"

using namespace velmar;
using model_test::read_bytes;
using model_test::write_bytes;

namespace {

// Exercises CBinFileStream on real files in a temporary start directory. Each test makes its
// StartDir first, since the streams get bare or relative names that resolve against it. Bytes are
// then checked from both sides: what a stream writes is compared with the raw file, and raw files
// are read back through a stream. Calls report 0 for success and 1 for failure.
CFilePath path_of(const char* name) {
    return CFilePath(name);
}

} // namespace

TEST(BinFileStream, WritesBothByteOrders) {
    model_test::StartDir start;
    for (int swap : {0, 1}) {
        {
            // The writer is never closed explicitly; the block ends its life, so the bytes must be
            // in the file before read_bytes looks.
            CBinFileStream s(path_of("order.bin"), CFileStream::modeWrite, swap);
            ASSERT_EQ(s.Open(), 0);
            EXPECT_EQ(s.WriteULong(0x01020304), 0);
            EXPECT_EQ(s.WriteUShort(0x0102), 0);
            EXPECT_EQ(s.WriteDouble(1.0), 0);
            EXPECT_EQ(s.WriteShort(-2), 0);
        }
        // The length 16 (4 + 2 + 8 + 2) is passed because the literal holds NULs that would
        // otherwise end it. The double's bytes are the same in both strings: swap turns the
        // integers round but not doubles.
        const std::string little("\x04\x03\x02\x01\x02\x01\0\0\0\0\0\0\xF0\x3F\xFE\xFF", 16);
        const std::string big("\x01\x02\x03\x04\x01\x02\0\0\0\0\0\0\xF0\x3F\xFF\xFE", 16);
        EXPECT_EQ(read_bytes(start / "order.bin"), swap ? big : little) << swap;

        CBinFileStream r(path_of("order.bin"), CFileStream::modeRead, swap);
        ASSERT_EQ(r.Open(), 0);
        std::uint32_t u = 0;
        std::uint16_t h = 0;
        double d = 0;
        std::int16_t sh = 0;
        EXPECT_EQ(r.ReadULong(&u) + r.ReadUShort(&h) + r.ReadDouble(&d) + r.ReadShort(&sh), 0);
        EXPECT_EQ(u, 0x01020304u);
        EXPECT_EQ(h, 0x0102);
        EXPECT_EQ(d, 1.0);
        EXPECT_EQ(sh, -2);
    }
}

TEST(BinFileStream, ShortReadKeepsTheTargetAndLeavesNoErrorState) {
    model_test::StartDir start;
    write_bytes(start / "short.bin", std::string("\x11\x22\x33", 3));
    CBinFileStream s(path_of("short.bin"), CFileStream::modeRead, 0);
    ASSERT_EQ(s.Open(), 0);
    std::uint16_t v = 0xBEEF;
    // Origin 1 counts from the start, so 22 33 remain and read as 0x3322 in little-endian order.
    // That leaves the position at the end for the failing read below.
    EXPECT_EQ(s.Seek(1, 1), 0);
    EXPECT_EQ(s.ReadUShort(&v), 0);
    EXPECT_EQ(v, 0x3322);
    v = 0xBEEF;
    EXPECT_EQ(s.ReadUShort(&v), 1);
    EXPECT_EQ(v, 0xBEEF);
    // A seek after the failed read works at once, with nothing to clear first.
    EXPECT_EQ(s.Seek(0, 1), 0);
    std::uint8_t b = 0;
    EXPECT_EQ(s.ReadUChar(&b), 0);
    EXPECT_EQ(b, 0x11);
    char buf[4];
    EXPECT_EQ(s.ReadBlock(-1, buf), 1);
    EXPECT_EQ(s.WriteUChar(1), 1); // a read stream takes no writes
}

TEST(BinFileStream, OpensSeeksAndAppends) {
    model_test::StartDir start;
    CBinFileStream closed(path_of("none.bin"), CFileStream::modeRead, 0);
    std::uint8_t b = 0;
    EXPECT_EQ(closed.ReadUChar(&b), 1);
    EXPECT_EQ(closed.Tell(), 0);
    EXPECT_EQ(closed.Seek(0, 1), 1);
    EXPECT_EQ(closed.Open(), 1);
    EXPECT_EQ(closed.Kind(), 1);
    // An unknown mode is accepted by the constructor and refused only by Open.
    CBinFileStream bad_mode(path_of("x.bin"), 4, 0);
    EXPECT_EQ(bad_mode.Open(), 1);

    {
        CBinFileStream w(path_of("Data.BIN"), CFileStream::modeWrite, 0);
        ASSERT_EQ(w.Open(), 0);
        // Opening an open stream again succeeds and leaves it writable.
        EXPECT_EQ(w.Open(), 0);
        EXPECT_EQ(w.WriteBlock(5, "hello"), 0);
        EXPECT_EQ(w.Close(), 0);
        EXPECT_EQ(w.WriteUChar(1), 1);
    }
    {
        // Another letter case finds the file; append writes behind it.
        CBinFileStream a(path_of("DATA.bin"), CFileStream::modeAppend, 0);
        ASSERT_EQ(a.Open(), 0);
        EXPECT_EQ(a.Tell(), 5);
        EXPECT_EQ(a.WriteChar('!'), 0);
    }
    EXPECT_EQ(read_bytes(start / "Data.BIN"), "hello!");

    CBinFileStream r(path_of("data.bin"), CFileStream::modeRead, 0);
    ASSERT_EQ(r.Open(), 0);
    // Origins 1, 2 and 3 count from the start, the position and the end of the six bytes: 2, then
    // 2 + 1 = 3, then 6 - 2 = 4. Origin 7 reports success without moving; a target before the
    // start (4 - 10) fails and keeps 4, where the 'o' stands.
    EXPECT_EQ(r.Seek(2, 1), 0);
    EXPECT_EQ(r.Seek(1, 2), 0);
    EXPECT_EQ(r.Tell(), 3);
    EXPECT_EQ(r.Seek(-2, 3), 0);
    EXPECT_EQ(r.Tell(), 4);
    EXPECT_EQ(r.Seek(10, 7), 0);
    EXPECT_EQ(r.Tell(), 4);
    EXPECT_EQ(r.Seek(-10, 2), 1);
    EXPECT_EQ(r.Tell(), 4);
    std::int8_t c = 0;
    EXPECT_EQ(r.ReadChar(&c), 0);
    EXPECT_EQ(c, 'o');
}

TEST(BinFileStream, SkipsToTheMarkBeforeADouble) {
    model_test::StartDir start;
    std::string bytes = "Kopf\x1A";
    const double value = 12.5;
    bytes.append(reinterpret_cast<const char*>(&value), 8);
    write_bytes(start / "mark.bin", bytes);
    write_bytes(start / "nomark.bin", "no mark at all, but more than eight bytes");
    for (const auto& [name, result] : {std::pair{"mark.bin", 0}, std::pair{"nomark.bin", 1}}) {
        // Swap is on, yet the double stored in the host's order must come back as 12.5.
        CBinFileStream s(path_of(name), CFileStream::modeRead, 1);
        ASSERT_EQ(s.Open(), 0);
        double d = -1;
        EXPECT_EQ(s.SkipToMarkReadDouble(&d), result) << name;
        EXPECT_EQ(d, result == 0 ? 12.5 : -1) << name;
    }
}

TEST(BinFileStream, RelativePathsFollowTheStartDirectory) {
    model_test::StartDir start;
    std::filesystem::create_directory(start / "Sub");
    write_bytes(start / "Sub" / "Plan.Dat", "x");
    // The process's own directory holds no such file; the start directory decides.
    CBinFileStream s(path_of("sub\\PLAN.DAT"), CFileStream::modeRead, 0);
    EXPECT_EQ(s.Open(), 0);
}
