/*
 * Checks TextFile, which turns CR LF on disk into a single LF in memory and back. Lines, formatted
 * fields, single characters and counted blocks share one read position, while tell and seek count
 * raw bytes of the file, so an offset moves by two over a CR LF. Helpers write and read the same
 * files as raw bytes to show what is really stored. The last tests cover what open refuses and
 * that reading keeps to the size found at opening.
 */
#include "platform/base/text_file.h"

#include "platform/base/binary_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "temp_dir.h"

namespace {

using platform::TextFile;
using platform::TextMode;

std::string raw_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_raw(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

struct Parsed {
    std::vector<std::string> lines;
    int count = 0;
    int number = 0;
    double value = 0;
    std::string chars;
    std::int64_t end_offset = 0;
};

// Reads a fixture three ways: lines, then scanf fields, then a counted read.
Parsed parse(const std::filesystem::path& path) {
    Parsed r;
    auto f = TextFile::open(path, TextMode::read);
    // ASSERT_NE cannot be used in a function that returns a value, hence the check and the return
    // by hand.
    EXPECT_NE(f, nullptr);
    if (f == nullptr)
        return r;
    std::string line;
    while (f->read_line(line))
        r.lines.push_back(line);
    EXPECT_TRUE(f->eof());
    r.end_offset = f->tell();
    EXPECT_TRUE(f->seek(0));
    // The %7s field adds a NUL and so needs eight bytes; %6c adds none, and the zeroed seventh
    // byte of six ends the string.
    char word[8] = {};
    char six[7] = {};
    r.count = f->scanf("%7s b 4 0 %d %lf %6c", word, &r.number, &r.value, six);
    r.chars = six;
    return r;
}

TEST(TextFile, CrLfAndLfFixturesReadAlike) {
    const Parsed crlf = parse(velmar_test::fixture("platform/lines_crlf.txt"));
    const Parsed lf = parse(velmar_test::fixture("platform/lines_lf.txt"));
    const std::vector<std::string> want = {"kelvo b 4 0 ", "  12   3.5 Baum   x", "",
                                           "letzte Zeile"};
    EXPECT_EQ(crlf.lines, want);
    EXPECT_EQ(lf.lines, want);
    for (const Parsed* p : {&crlf, &lf}) {
        EXPECT_EQ(p->count, 4);
        EXPECT_EQ(p->number, 12);
        EXPECT_EQ(p->value, 3.5);
        EXPECT_EQ(p->chars, "Baum  "); // %6c keeps the blanks after the word
    }
    // The four lines hold 12, 19, 0 and 12 characters, 43 in all; two bytes for each line end make
    // 51, one byte makes 47.
    EXPECT_EQ(crlf.end_offset, 51);
    EXPECT_EQ(lf.end_offset, 47);
}

TEST(TextFile, WritesCrLfAndTellsRawOffsets) {
    velmar_test::TempDir dir;
    const auto path = dir / "header.klv";
    {
        auto f = TextFile::open(path, TextMode::write);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->write("parvolinder velstrandomarkeiten (c)\n"));
        EXPECT_EQ(f->printf("kelvo %c %d %d ", 'b', 4, 0), 12); // line 2 has no line end
        // 35 characters and CR LF are 37 bytes, and the 12 just written end at 49.
        EXPECT_EQ(f->tell(), 49);
        EXPECT_TRUE(f->put('\x1a'));
        EXPECT_TRUE(f->put('\r'));
        EXPECT_EQ(f->printf("%1.16e", 1.0), 22);
        EXPECT_TRUE(f->close());
    }
    EXPECT_EQ(raw_bytes(path), "parvolinder velstrandomarkeiten (c)\r\nkelvo b 4 0 \x1a\r"
                               "1.0000000000000000e+00");

    auto f = TextFile::open(path, TextMode::read);
    ASSERT_NE(f, nullptr);
    std::string line;
    ASSERT_TRUE(f->read_line(line));
    EXPECT_EQ(f->tell(), 37);
    // Zeroed and one byte longer than the field, because %5c writes no NUL and the comparison
    // below needs one.
    char word[6] = {};
    char letter = 0;
    int version = 0, sub = 0;
    EXPECT_EQ(f->scanf("%5c %1c %d %d", word, &letter, &version, &sub), 4);
    EXPECT_STREQ(word, "kelvo");
    EXPECT_EQ(f->get(), ' ');
    EXPECT_EQ(f->tell(), 49);
    EXPECT_EQ(f->get(), 0x1a); // 0x1A is data, not the end
    EXPECT_EQ(f->get(), '\r'); // a CR without LF stays
    double d = 0;
    EXPECT_EQ(f->scanf("%lf", &d), 1);
    EXPECT_EQ(d, 1.0);
    // At the end of the data, before a field is read, scanf answers -1 and not 0.
    EXPECT_EQ(f->scanf("%lf", &d), -1);
    EXPECT_TRUE(f->eof());
    EXPECT_TRUE(f->seek(37));
    EXPECT_FALSE(f->eof());
    ASSERT_TRUE(f->read_line(line));
    EXPECT_EQ(line, "kelvo b 4 0 \x1a\r1.0000000000000000e+00");
}

TEST(TextFile, BytesCountsAndPushBack) {
    velmar_test::TempDir dir;
    const auto path = dir / "bytes.txt";
    // These 15 bytes read as 13 characters, as the two CR LF pairs count once each.
    write_raw(path, std::string("ab\r\ncd\r\r\n\rx\x1a\0y\r", 15));
    auto f = TextFile::open(path, TextMode::read);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->get(), 'a');
    EXPECT_EQ(f->get(), 'b');
    EXPECT_EQ(f->get(), '\n'); // CR LF counts once
    EXPECT_EQ(f->tell(), 4);
    EXPECT_TRUE(f->unget('\n'));
    EXPECT_FALSE(f->unget('z')); // one byte of push-back only
    // Pushing back the line end goes back over both of its bytes, from 4 to 2.
    EXPECT_EQ(f->tell(), 2);
    char buf[32];
    const std::size_t n = f->read(buf, sizeof buf);
    // CR CR LF gives a CR and one line end: only the CR right before the LF is dropped.
    EXPECT_EQ(std::string(buf, n), std::string("\ncd\r\n\rx\x1a\0y\r", 11));
    EXPECT_TRUE(f->eof());
    EXPECT_EQ(f->get(), -1);
    EXPECT_EQ(f->tell(), 15);
    // Push-back works at the end too, and with a byte that was not in the file; it also clears the
    // end mark.
    EXPECT_TRUE(f->unget('q'));
    EXPECT_FALSE(f->eof());
    EXPECT_EQ(f->get(), 'q');
    EXPECT_FALSE(f->error());
}

// A CR at the end of one read block and its LF at the start of the next still form one line end.
TEST(TextFile, LineEndsAcrossReadBlocks) {
    velmar_test::TempDir dir;
    const auto path = dir / "long.txt";
    // Has to equal the size TextFile reads at a time; with another value the line ends would miss
    // the boundary and the test would pass without trying it.
    const std::size_t block = 256 * 1024;
    const std::string a(block - 1, 'a');
    const std::string b(block - 2, 'b');
    // The CR after a is at offset block - 1 and its LF at block. The text b starts at block + 1,
    // so the CR after it is at 2 * block - 1, again the last byte of a block, but c follows and
    // the CR is kept.
    write_raw(path, a + "\r\n" + b + "\r" + "c\r\nlast\r");
    auto f = TextFile::open(path, TextMode::read);
    ASSERT_NE(f, nullptr);
    std::string line;
    ASSERT_TRUE(f->read_line(line));
    EXPECT_EQ(line, a);
    ASSERT_TRUE(f->read_line(line));
    EXPECT_EQ(line, b + "\rc");
    ASSERT_TRUE(f->read_line(line));
    EXPECT_EQ(line, "last\r");
    EXPECT_FALSE(f->read_line(line));

    ASSERT_TRUE(f->seek(static_cast<std::int64_t>(block - 2)));
    EXPECT_EQ(f->get(), 'a');
    EXPECT_EQ(f->get(), '\n');
    EXPECT_EQ(f->tell(), static_cast<std::int64_t>(block + 1));
}

TEST(TextFile, OpenFailures) {
    velmar_test::TempDir dir;
    EXPECT_EQ(TextFile::open(dir / "missing.txt", TextMode::read), nullptr);
    EXPECT_EQ(TextFile::open(dir.path(), TextMode::read), nullptr);
    EXPECT_EQ(TextFile::open(dir / "no/such/folder.txt", TextMode::write), nullptr);
    // Only regular files are read: a pipe is refused without waiting for a writer, a device
    // that never ends is refused as well, also behind a link.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "zero.txt");
    for (const char* name : {"pipe", "zero.txt"}) {
        EXPECT_EQ(TextFile::open(dir / name, TextMode::read), nullptr) << name;
        EXPECT_EQ(platform::BinaryFile::open(dir / name, platform::BinaryMode::read), nullptr)
            << name;
    }
}

TEST(TextFile, ReadingEndsAtTheSizeMeasuredAtOpening) {
    velmar_test::TempDir dir;
    const auto path = dir / "growing.txt";
    write_raw(path, "one\ntwo\n");
    auto text = TextFile::open(path, TextMode::read);
    auto binary = platform::BinaryFile::open(path, platform::BinaryMode::read);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(binary, nullptr);
    std::ofstream(path, std::ios::binary | std::ios::app) << std::string(300000, 'x');
    std::string line;
    std::vector<std::string> lines;
    while (text->read_line(line))
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));
    char bytes[16] = {};
    // Nine bytes are one more than the eight present at opening, though the file now holds 300008.
    EXPECT_FALSE(binary->read_bytes(bytes, 9));
    // Offset 4 is just behind the first line and its LF; the measured end still holds after a
    // seek.
    EXPECT_TRUE(text->seek(4));
    EXPECT_TRUE(text->read_line(line));
    EXPECT_EQ(line, "two");
    EXPECT_FALSE(text->read_line(line));
}

} // namespace
