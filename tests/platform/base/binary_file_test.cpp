/*
 * Checks binary reading and writing, on disk and in memory, against one 28-byte little-endian
 * image. One template helper writes a value of every width through whichever writer it is given
 * and another reads them back, so files and memory are held to the same bytes. The other tests
 * cover what depends on a stream's position: binary data continued behind a text header,
 * appending, and reads that cross the end of a buffer. Written streams are closed before the file
 * is read again, since output may still sit in the buffer.
 */
#include "platform/base/binary_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/text_file.h"
#include "temp_dir.h"

namespace {

using platform::BinaryFile;
using platform::BinaryMode;
using platform::ByteReader;
using platform::ByteWriter;

std::string raw_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One value of every width, written by any writer.
template <class Writer>
void write_all_widths(Writer& w) {
    EXPECT_TRUE(w.write_u8(0xAB));
    EXPECT_TRUE(w.write_i8(-2));
    EXPECT_TRUE(w.write_u16(0x1234));
    EXPECT_TRUE(w.write_i16(-2));
    EXPECT_TRUE(w.write_u32(0x89ABCDEFu));
    EXPECT_TRUE(w.write_i32(-40000));
    EXPECT_TRUE(w.write_f32(1.0f));
    EXPECT_TRUE(w.write_f64(1.0));
    EXPECT_TRUE(w.write_bytes("xy", 2));
}

// 1 + 1 + 2 + 2 + 4 + 4 + 4 + 8 + 2 bytes make 28, one piece per value, lowest byte first: -40000
// is 0xFFFF63C0 and stands as C0 63 FF FF. The length is passed because the text holds zero bytes,
// at which a plain C string would end.
const std::string kImage("\xAB"
                         "\xFE"
                         "\x34\x12"
                         "\xFE\xFF"
                         "\xEF\xCD\xAB\x89"
                         "\xC0\x63\xFF\xFF"
                         "\x00\x00\x80\x3F"
                         "\x00\x00\x00\x00\x00\x00\xF0\x3F"
                         "xy",
                         28);

// The reader has to stand at the start of exactly this image; the failing read below relies on
// nothing being left after it.
template <class Reader>
void expect_all_widths(Reader& r) {
    std::uint8_t u8 = 0;
    std::int8_t i8 = 0;
    std::uint16_t u16 = 0;
    std::int16_t i16 = 0;
    std::uint32_t u32 = 0;
    std::int32_t i32 = 0;
    float f32 = 0;
    double f64 = 0;
    char xy[2] = {};
    // The && chain keeps the reads in the order the values were written and stops at the first
    // failure.
    ASSERT_TRUE(r.read_u8(u8) && r.read_i8(i8) && r.read_u16(u16) && r.read_i16(i16) &&
                r.read_u32(u32) && r.read_i32(i32) && r.read_f32(f32) && r.read_f64(f64) &&
                r.read_bytes(xy, 2));
    EXPECT_EQ(u8, 0xAB);
    EXPECT_EQ(i8, -2);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(i16, -2);
    EXPECT_EQ(u32, 0x89ABCDEFu);
    EXPECT_EQ(i32, -40000);
    EXPECT_EQ(f32, 1.0f);
    EXPECT_EQ(f64, 1.0);
    EXPECT_EQ(std::string(xy, 2), "xy");
    // A short read fails, leaves the value as it was and sticks.
    double more = 7.5;
    EXPECT_FALSE(r.read_f64(more));
    EXPECT_EQ(more, 7.5);
    EXPECT_TRUE(r.failed());
    std::uint8_t none = 9;
    EXPECT_FALSE(r.read_u8(none));
    EXPECT_EQ(none, 9);
}

TEST(BinaryFile, LittleEndianImageAndRoundTrip) {
    velmar_test::TempDir dir;
    const auto path = dir / "widths.bin";
    {
        auto f = BinaryFile::open(path, BinaryMode::write);
        ASSERT_NE(f, nullptr);
        write_all_widths(*f);
        EXPECT_EQ(f->tell(), 28);
        EXPECT_EQ(f->size(), 28);
        std::uint8_t b = 0;
        EXPECT_FALSE(f->read_u8(b)); // a write-only stream cannot read
        EXPECT_TRUE(f->failed());
        EXPECT_FALSE(f->write_u8(1)); // the failure sticks ...
        f->clear_failure();
        EXPECT_TRUE(f->close()); // ... but wrote nothing wrong
    }
    EXPECT_EQ(raw_bytes(path), kImage);
    auto f = BinaryFile::open(path, BinaryMode::read);
    ASSERT_NE(f, nullptr);
    expect_all_widths(*f);
    EXPECT_FALSE(f->write_u8(1));
}

TEST(BinaryFile, MemoryReaderAndWriterShareTheImage) {
    std::string text;
    // The writer appends straight to the caller's container, so text holds the bytes without a
    // closing step.
    ByteWriter to_text(text);
    write_all_widths(to_text);
    EXPECT_EQ(text, kImage);
    std::vector<std::uint8_t> bytes;
    ByteWriter to_bytes(bytes);
    write_all_widths(to_bytes);
    EXPECT_EQ(to_bytes.size(), 28u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), kImage);

    ByteReader r(bytes);
    expect_all_widths(r);
    // The failed reads at the end of the helper did not move the position.
    EXPECT_EQ(r.offset(), 28u);
    EXPECT_EQ(r.remaining(), 0u);
}

// A KLV writer puts the two text header lines first and continues in binary right behind them.
TEST(BinaryFile, UpdateBehindATextHeader) {
    velmar_test::TempDir dir;
    const auto path = dir / "drawing.klv";
    EXPECT_EQ(BinaryFile::open(path, BinaryMode::update), nullptr); // needs an existing file
    {
        auto t = platform::TextFile::open(path, platform::TextMode::write);
        ASSERT_NE(t, nullptr);
        // Text mode writes the line end as CRLF: 35 characters, 2 for the line end and 12 of the
        // second line put the binary part at 49.
        t->write("parvolinder velstrandomarkeiten (c)\nkelvo b 4 0 ");
        ASSERT_TRUE(t->close());
    }
    {
        auto f = BinaryFile::open(path, BinaryMode::update);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->size(), 49);
        ASSERT_TRUE(f->seek(49));
        // 2 + 2 + 8 bytes end at 61. The second 16-bit value lies at 51, so after reading it the
        // stream stands at 53, and the next write replaces the 2.5 there without growing the file.
        EXPECT_TRUE(f->write_i16(4) && f->write_i16(0) && f->write_f64(2.5));
        EXPECT_EQ(f->tell(), 61);
        ASSERT_TRUE(f->seek(51)); // back over buffered output: it is written first
        std::int16_t sub = -1;
        EXPECT_TRUE(f->read_i16(sub));
        EXPECT_EQ(sub, 0);
        EXPECT_TRUE(f->write_f64(-1.0)); // overwrite in place after a read
        EXPECT_EQ(f->size(), 61);
        EXPECT_TRUE(f->close());
    }
    const std::string raw = raw_bytes(path);
    ASSERT_EQ(raw.size(), 61u);
    EXPECT_EQ(raw.substr(35, 2), "\r\n");
    EXPECT_EQ(raw.substr(49, 4), std::string("\x04\x00\x00\x00", 4));
    EXPECT_EQ(raw.substr(53), std::string("\x00\x00\x00\x00\x00\x00\xF0\xBF", 8));
}

TEST(BinaryFile, AppendWritesBehindTheEnd) {
    velmar_test::TempDir dir;
    const auto path = dir / "log.bin";
    for (std::uint8_t v : {1, 2}) {
        auto f = BinaryFile::open(path, BinaryMode::append); // made when missing
        ASSERT_NE(f, nullptr);
        // The position starts at the end of what is there: 0 for the new file, 1 on the second
        // pass.
        EXPECT_EQ(f->tell(), v - 1);
        EXPECT_TRUE(f->write_u8(v));
        std::uint8_t back = 0;
        EXPECT_FALSE(f->read_u8(back)); // write only
        // The refused read does not spoil close, which still reports success for the byte written.
        EXPECT_TRUE(f->close());
    }
    EXPECT_EQ(raw_bytes(path), std::string("\x01\x02", 2));
}

// Blocks larger than the buffer and reads across buffer ends keep their order.
TEST(BinaryFile, LargeFileReadsInOrder) {
    velmar_test::TempDir dir;
    const auto path = dir / "large.bin";
    const int count = 50000;
    const std::size_t large = 1000000; // several times the stream's buffer
    {
        auto f = BinaryFile::open(path, BinaryMode::write);
        ASSERT_NE(f, nullptr);
        std::vector<char> block(large, 'z');
        EXPECT_TRUE(f->write_bytes(block.data(), 3)); // odd start: values straddle buffers
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE(f->write_f64(i * 0.5));
        EXPECT_TRUE(f->write_bytes(block.data(), block.size()));
        EXPECT_TRUE(f->close());
    }
    auto f = BinaryFile::open(path, BinaryMode::read);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->size(), static_cast<std::int64_t>(3 + count * 8 + large));
    ASSERT_TRUE(f->seek(3));
    for (int i = 0; i < count; ++i) {
        double v = -1;
        ASSERT_TRUE(f->read_f64(v));
        // Halves of whole numbers this small are exact in binary, so the values can be compared
        // for equality.
        ASSERT_EQ(v, i * 0.5);
    }
    // One byte fewer than was written, so that the read of 2 below finds just 1 left and has to
    // fail.
    std::vector<char> block(large - 1);
    ASSERT_TRUE(f->read_bytes(block.data(), block.size()));
    EXPECT_EQ(std::count(block.begin(), block.end(), 'z'), static_cast<std::ptrdiff_t>(large - 1));
    EXPECT_FALSE(f->read_bytes(block.data(), 2));
    EXPECT_TRUE(f->failed());
}

} // namespace
