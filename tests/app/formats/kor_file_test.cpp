// Coordinate files: the line scan (numbers, values, codes and what is skipped), the written line
// byte for byte in any locale, the reader's line count, the round trip, and a write that fails
// keeping the old file with nothing left beside it.
#include "app/formats/kor_file.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "german_locale.h"
#include "temp_dir.h"

namespace velmar {
namespace {

const std::filesystem::path kFixture =
    std::filesystem::path(VELMAR_FIXTURES) / "formats" / "punkte.kor";

std::string bytes_of(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The order of a directory iteration is unspecified, so the result is compared only where a single
// entry is expected.
std::vector<std::string> folder_entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    return names;
}

TEST(KorLineTest, NumbersValuesAndCodes) {
    // Longer than the 119 characters a number keeps; the rest of the word is dropped and the
    // values behind it are still read.
    const std::string long_number(150, 'N');
    const struct {
        // A std::string rather than a C string, because two lines contain a NUL. Their lengths of
        // 10 and 8 are given explicitly, as the literal would otherwise end at the NUL. A number
        // ends at the NUL, so "P4\0X" reads as P4, while a NUL at the very start leaves no number
        // and the line is skipped.
        std::string line;
        int code_length;
        // A line counts only with a number and three finite values. 1e400 overflows a double and
        // is refused like nan and inf. In "1.5,2" the value ends at the comma, and ",2" is no
        // number, so a decimal comma never passes.
        bool valid;
        std::string number;
        double x, y, height;
        // Cut to code_length characters, so BA with length 1 is "B" and 25 letters with length 20
        // leave 20. It is empty when nothing follows the height, and an empty code doesn't make
        // the line invalid.
        std::string code;
    } cases[] = {
        {"  P17 1000.5 2000.25 12.0 BA", 2, true, "P17", 1000.5, 2000.25, 12.0, "BA"},
        {"  P17 1000.5 2000.25 12.0 BA", 1, true, "P17", 1000.5, 2000.25, 12.0, "B"},
        {"P1\t1\t2\t-3\r", 2, true, "P1", 1.0, 2.0, -3.0, ""},
        {"7 1e2 2.5E1 .5 " + std::string(25, 'C'), 20, true, "7", 100.0, 25.0, 0.5,
         std::string(20, 'C')},
        // C's scan: the second value begins where the first one ends.
        {"P2 12.0-3.0 5 6", 2, true, "P2", 12.0, -3.0, 5.0, "6"},
        {long_number + " 1 2 3", 2, true, long_number.substr(0, 119), 1.0, 2.0, 3.0, ""},
        {"", 2, false, "", 0, 0, 0, ""},
        {"   \t", 2, false, "", 0, 0, 0, ""},
        {"Kommentar ohne Werte", 2, false, "", 0, 0, 0, ""},
        {"P3 1 2", 2, false, "", 0, 0, 0, ""},
        {"P3 nan 2 3", 2, false, "", 0, 0, 0, ""},
        {"P3 1 1e400 3", 2, false, "", 0, 0, 0, ""},
        {"P3 1 2 inf", 2, false, "", 0, 0, 0, ""},
        {"P3 1.5,2 3 4", 2, false, "", 0, 0, 0, ""},
        {std::string("P4\0X 1 2 3", 10), 2, true, "P4", 1.0, 2.0, 3.0, ""},
        {std::string("\0P 1 2 3", 8), 2, false, "", 0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        KorRecord record;
        record.number = "vorher";
        // Asserted rather than expected, since the checks below mean nothing if the verdict is
        // wrong.
        ASSERT_EQ(ParseKorLine(c.line, c.code_length, record), c.valid) << c.line;
        if (!c.valid) {
            // A skipped line leaves the record as it was.
            EXPECT_EQ(record.number, "vorher") << c.line;
            continue;
        }
        EXPECT_EQ(record.number, c.number) << c.line;
        EXPECT_DOUBLE_EQ(record.x, c.x) << c.line;
        EXPECT_DOUBLE_EQ(record.y, c.y) << c.line;
        EXPECT_DOUBLE_EQ(record.height, c.height) << c.line;
        EXPECT_EQ(record.code, c.code) << c.line;
    }
}

TEST(KorLineTest, WrittenLinesAreFixedWidthInAnyLocale) {
    // Sets a locale with a decimal comma for the scope of the test. The written numbers must keep
    // the point, because the line scan accepts nothing else.
    velmar_test::GermanLocale german;
    const std::string line = FormatKorLine("17", 612.4567, 45.5, 451.25);
    EXPECT_EQ(line, std::string(18, ' ') + "17" + std::string(6, ' ') + "612.457" +
                        std::string(7, ' ') + "45.500 451.250");
    // The number takes 20 characters, x and y take 13 each with their leading blanks, and the
    // height takes 8: 20 + 13 + 13 + 8 = 54.
    EXPECT_EQ(line.size(), 54u);
    // A longer number is written whole, the fields behind it move right.
    const std::string number(25, '9');
    EXPECT_EQ(FormatKorLine(number, -1.0, 0.0005, -12.5),
              number + "       -1.000        0.001 -12.500");
}

TEST(KorFileTest, ReaderTakesWholeLinesAndCountsSkippedOnes) {
    velmar_test::TempDir dir;
    const std::filesystem::path file = dir.path() / "lang.kor";
    // A line longer than any buffer: one point, not a second one from its tail.
    const std::string tail = " 7 8 9 X";
    // The first line holds the number, the values 1 2 3 and then 7 as its code; the words behind
    // the code are ignored. The last line has no line end and must still be read.
    write_bytes(file, std::string(200, 'A') + " 1 2 3" + tail + "\r\nB 4 5 6");
    KorReader reader;
    ASSERT_TRUE(reader.Open(file));
    KorRecord record;
    bool valid = false;
    std::vector<std::pair<bool, std::string>> seen;
    // Next answers whether there was a line at all and valid whether it held a point, so the loop
    // goes on past skipped lines.
    while (reader.Next(2, record, valid))
        seen.emplace_back(valid, valid ? record.number.substr(0, 3) + record.code : "");
    EXPECT_EQ(seen, (std::vector<std::pair<bool, std::string>>{{true, "AAA7"}, {true, "B"}}));

    // Opening a second file with the same reader starts the line count again.
    ASSERT_TRUE(reader.Open(kFixture));
    std::vector<int> valid_lines;
    while (reader.Next(2, record, valid))
        if (valid)
            valid_lines.push_back(reader.LineCount());
    EXPECT_EQ(valid_lines, (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(reader.LineCount(), 6);

    EXPECT_FALSE(reader.Open(dir.path() / "fehlt.kor"));
    // On Linux a directory can be opened for reading and fails only at the first read, so a folder
    // needs its own refusal.
    EXPECT_FALSE(reader.Open(dir.path()));
}

// Every prefix of the fixture, and the fixture with each byte patched, reads without a fault;
// what it takes is finite and within the number's length.
TEST(KorFileTest, CutAndPatchedFixturesReadCleanly) {
    const std::string bytes = bytes_of(kFixture);
    ASSERT_FALSE(bytes.empty());
    velmar_test::TempDir dir;
    const std::filesystem::path file = dir.path() / "x.kor";
    // ASSERT_TRUE leaves only this lambda, not the test: the loops below go on with the next
    // content after a failed open.
    const auto read_all = [&](const std::string& content) {
        write_bytes(file, content);
        KorReader reader;
        ASSERT_TRUE(reader.Open(file));
        KorRecord record;
        bool valid = false;
        while (reader.Next(2, record, valid)) {
            if (!valid)
                continue;
            EXPECT_TRUE(std::isfinite(record.x) && std::isfinite(record.y) &&
                        std::isfinite(record.height));
            EXPECT_LE(record.number.size(), kKorNumberLength);
            EXPECT_LE(record.code.size(), 2u);
        }
    };
    // Starts with the empty file and ends with the whole fixture, so cuts inside a number and
    // between CR and LF are covered.
    for (std::size_t n = 0; n <= bytes.size(); ++n)
        read_all(bytes.substr(0, n));
    // The patches break words, lines, exponents and signs. '\xFF' is negative where char is
    // signed, which matters to character tests that expect unsigned values.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        for (const char patch : {'\0', '\n', ' ', 'e', '-', '\xFF'}) {
            std::string patched = bytes;
            patched[i] = patch;
            read_all(patched);
        }
}

TEST(KorFileTest, WrittenPointsReadBackWithCrLf) {
    velmar_test::TempDir dir;
    const std::filesystem::path file = dir.path() / "Punkte.KOR";
    // An old file is there beforehand, so the commit has to replace it and not just create one.
    write_bytes(file, "alt\r\n");
    // Chosen for the edges of the format: -0.0004 rounds to zero with a sign, 1234567.8915 nearly
    // fills its field, and 25 letters are wider than the number's field. Each still has to come
    // back within half a unit of the third decimal.
    const KorRecord points[] = {{"P17", 100.0, 50.0, 12.347, ""},
                                {"P18", -0.0004, 1234567.8915, 0.0, ""},
                                {std::string(25, 'Z'), 1.5, 2.5, -3.5, ""}};
    KorWriter writer;
    ASSERT_EQ(writer.Begin(file), KorWriteStatus::ok);
    for (const KorRecord& p : points)
        writer.Write(p.number, p.x, p.y, p.height);
    ASSERT_EQ(writer.Commit(), KorWriteStatus::ok);
    // Whatever the writer used on the way must be gone after the commit.
    EXPECT_EQ(folder_entries(dir.path()), std::vector<std::string>{"Punkte.KOR"});

    const std::string bytes = bytes_of(file);
    // 54 characters of the line and two for CR LF.
    EXPECT_EQ(bytes.substr(0, 56), FormatKorLine("P17", 100.0, 50.0, 12.347) + "\r\n");
    KorReader reader;
    ASSERT_TRUE(reader.Open(file));
    KorRecord back;
    bool valid = false;
    for (const KorRecord& p : points) {
        ASSERT_TRUE(reader.Next(2, back, valid));
        ASSERT_TRUE(valid);
        EXPECT_EQ(back.number, p.number);
        EXPECT_NEAR(back.x, p.x, 0.0005);
        EXPECT_NEAR(back.y, p.y, 0.0005);
        EXPECT_NEAR(back.height, p.height, 0.0005);
        EXPECT_TRUE(back.code.empty());
    }
    // The CR LF behind the last point must not count as one more, empty line.
    EXPECT_FALSE(reader.Next(2, back, valid));
}

// Files of at most limit bytes for the scope: a write beyond fails (EFBIG) instead of raising
// SIGXFSZ.
class FileSizeCap {
public:
    explicit FileSizeCap(rlim_t limit) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // Ignored before the limit is lowered, because the signal's default action would end the
        // process.
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. An unprivileged process can't raise a lowered hard limit
        // again, so the destructor could not restore it.
        const rlimit capped{limit, old_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &capped);
    }
    // The limit goes back first, so the handler returns only when the cap is gone. Both settings
    // belong to the whole process, which is why the object should live no longer than the writing.
    ~FileSizeCap() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }
    // A copy would restore the settings a second time, possibly in the middle of another cap.
    FileSizeCap(const FileSizeCap&) = delete;
    FileSizeCap& operator=(const FileSizeCap&) = delete;

private:
    rlimit old_{};
    void (*old_handler_)(int) = nullptr;
};

TEST(KorFileTest, FailedWritesKeepTheOldFile) {
    velmar_test::TempDir dir;
    const std::filesystem::path file = dir.path() / "Punkte.KOR";
    const std::string old = bytes_of(kFixture);
    write_bytes(file, old);

    {
        // Points enough to overflow the stream's buffer many times over the cap.
        const FileSizeCap cap(4096);
        KorWriter writer;
        ASSERT_EQ(writer.Begin(file), KorWriteStatus::ok);
        // 20000 lines of 56 bytes are 1120000 bytes against a cap of 4096.
        for (int i = 0; i < 20000; ++i)
            writer.Write("P" + std::to_string(i), i, i, i);
        // Nothing is checked on the single writes; the failure comes out here, before the old file
        // is replaced.
        EXPECT_EQ(writer.Commit(), KorWriteStatus::write_failed);
    }
    EXPECT_EQ(bytes_of(file), old);
    EXPECT_EQ(folder_entries(dir.path()), std::vector<std::string>{"Punkte.KOR"});

    // A file nobody may write is not replaced.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    KorWriter refused;
    EXPECT_EQ(refused.Begin(file), KorWriteStatus::open_failed);
    // A commit after a failed begin repeats the reason of the begin and leaves the folder alone.
    EXPECT_EQ(refused.Commit(), KorWriteStatus::open_failed);
    EXPECT_EQ(bytes_of(file), old);
    EXPECT_EQ(folder_entries(dir.path()), std::vector<std::string>{"Punkte.KOR"});
}

} // namespace
} // namespace velmar
