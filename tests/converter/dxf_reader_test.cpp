/*
 * Feeds small DXF texts, and one large file, to the group reader and checks the code, the value,
 * the message numbers and the line counter that result. A Session takes the input and collects the
 * messages, while the reader keeps its position, release and stop state in the global g_mtl, so
 * the tests look at both. Many inputs put a sound group behind a broken one, because a reader that
 * lost step between code lines and value lines would take a value for a code. Where the release
 * matters, dxfSetRelease comes before the first read.
 */
#include "converter/dxf_reader.h"

#include "converter_session.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace mtl;
using converter_test::dxf;
using converter_test::Session;

struct GroupCase {
    const char* name;
    std::string input;
    int reads;        // groups read; the last one is checked
    int code;         // its code
    double value;     // its double or integer value
    std::string text; // its text
    // Message numbers in the order they are reported, those of the earlier reads included.
    std::vector<int> messages;
    long line; // line counter after the reads
};

TEST(DxfGroupReader, ReadsAndReportsAsOneTable) {
    const std::string long_text(700, 'a');
    // Rows with two reads mostly check recovery: the first group is faulty or unknown, and the
    // second must still arrive whole. In "comments and extended data" a single read passes over
    // 999, 1001 and 1071 and returns the 10 group, so the line counter has moved over eight lines,
    // from 1 to 9.
    const GroupCase cases[] = {
        {"blanks around a code", " 10 \n1.5\n", 1, 10, 1.5, "", {}, 3},
        {"letter after a code", "10x\n1.5\n", 1, 10, 1.5, "", {323}, 3},
        {"comments and extended data",
         dxf({"999", "note", "1001", "APP", "1071", "7", "10", "2"}),
         1,
         10,
         2.0,
         "",
         {},
         9},
        {"unknown code", dxf({"90", "5", "10", "1"}), 2, 10, 1.0, "", {631}, 5},
        {"code 1080 keeps the reader in step",
         dxf({"1080", "x", "10", "1"}),
         2,
         10,
         1.0,
         "",
         {300},
         5},
        {"code outside 16 bits", dxf({"70000", "1", "20", "3"}), 2, 20, 3.0, "", {300}, 5},
        {"700 characters", dxf({"1", long_text, "10", "4"}), 2, 10, 4.0, "", {322}, 5},
        {"599 characters",
         dxf({"1", std::string(599, 'b')}),
         1,
         1,
         0,
         std::string(599, 'b'),
         {},
         3},
        {"empty value line", dxf({"10", "", "20", "1"}), 2, 20, 1.0, "", {321}, 5},
        {"nan", dxf({"10", "nan"}), 1, 10, 0.0, "", {321}, 3},
        {"overflow", dxf({"10", "1e999"}), 1, 10, 0.0, "", {321}, 3},
        {"underflow", dxf({"10", "1e-999"}), 1, 10, 0.0, "", {}, 3},
        {"integer beyond 16 bits", dxf({"70", "70000"}), 1, 70, 0, "", {320}, 3},
        {"empty integer line", dxf({"70", "", "70", "5"}), 2, 70, 5, "", {320}, 5},
        {"integer with a fraction", dxf({"70", "1.5"}), 1, 70, 1, "", {323}, 3},
        {"no number on a code line", dxf({"abc", "x", "8", "L"}), 2, 8, 0, "L", {320}, 5},
        {"empty lines before a code", dxf({"", "  ", "8", "0"}), 1, 8, 0, "0", {}, 5},
        {"trailing blanks after a number", dxf({"40", " 2.5  "}), 1, 40, 2.5, "", {}, 3},
        {"CR LF", "0\r\nLINE\r\n40\r\n2.5\r\n", 2, 40, 2.5, "", {}, 5},
        {"blanks kept in texts", dxf({"1", " a b "}), 1, 1, 0, " a b ", {}, 3},
        {"last line without its end", "0\nEOF", 1, 0, 0, "EOF", {}, 2},
        {"cut inside a group", "10\n", 3, -1, 0, "", {1006}, 2},
    };
    for (const GroupCase& c : cases) {
        // A fresh session for each row, since messages and the line counter are compared as
        // totals.
        Session s;
        s.input(c.input);
        dxfGroup g;
        for (int i = 0; i < c.reads; ++i)
            dxfReadGroup(g);
        EXPECT_EQ(g.code, c.code) << c.name;
        // The code range decides which field holds the value: 10 to 59 rvalue, 60 to 79 ivalue, 0
        // to 9 text. The row that ends with code -1 matches no branch, so its value columns are
        // not compared.
        if (c.code >= 10 && c.code < 60) {
            EXPECT_DOUBLE_EQ(g.rvalue, c.value) << c.name;
        } else if (c.code >= 60 && c.code < 80) {
            EXPECT_EQ(g.ivalue, static_cast<int>(c.value)) << c.name;
        } else if (c.code >= 0 && c.code <= 9) {
            EXPECT_EQ(g.text, c.text) << c.name;
        }
        EXPECT_EQ(s.messages(), c.messages) << c.name;
        // The counter starts at 1 and grows with each line end: two whole groups give 5, while
        // "0\nEOF" has one line end and gives 2.
        EXPECT_EQ(g_mtl.input.line, c.line) << c.name;
    }
}

// Every plain decimal reads as the library's correctly rounded conversion gives it: shortest
// texts of random doubles of every magnitude coordinates have, 19-digit texts with the point
// anywhere, and texts halfway between two doubles, which round to the even one.
TEST(DxfGroupReader, RealsAreRoundedAsTheLibraryRoundsThem) {
    // Fixed halfway cases and near misses. Doubles just above 2^54 are 4 apart, so
    // 18014398509481986 lies midway between ...984 and ...988 and goes down to the even ...984,
    // while ...990 goes up to ...992. Cutting off the extra digits would get the second one wrong.
    std::vector<std::string> texts = {
        "18014398509481986.0", "18014398509481990.0",   "9007199254740993.0",
        "9007199254740995",    "-1.000000000000000111", "0.1000000000000000055511151231257827"};
    // A fixed seed gives the same texts on every run. It must not be zero, because the shifts and
    // XORs below would then yield zero forever.
    std::uint64_t state = 0x9e3779b97f4a7c15u;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int i = 0; i < 20000; ++i) {
        // The exponent runs from -20 to 39, so magnitudes lie between 2^-20 and 2^39.
        const double magnitude = std::ldexp(1.0, static_cast<int>(next() % 60) - 20);
        // The shift leaves 53 bits, which a double holds exactly. The factor 2^-53 brings them
        // into the range from 0 up to but not including 1, and scaling by a power of two adds no
        // rounding.
        const double v = static_cast<double>(next() >> 11) * 0x1.0p-53 * magnitude;
        char buffer[40];
        // Without a precision, to_chars writes the shortest text that reads back as the same
        // double, and the fixed format keeps exponents out of it.
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, i % 2 == 0 ? v : -v,
                                     std::chars_format::fixed);
        texts.emplace_back(buffer, r.ptr);
        std::string digits = std::to_string(next() % 10'000'000'000'000'000'000u);
        // There is one more place than there are digits, so the point may also stand before the
        // first digit or after the last.
        digits.insert(next() % (digits.size() + 1), ".");
        texts.push_back(digits);
    }
    std::string input;
    for (const std::string& t : texts)
        input += "10\n" + t + "\n";
    Session s;
    s.input(input);
    for (const std::string& t : texts) {
        dxfGroup g;
        dxfReadGroup(g);
        double expected = 0.0;
        std::from_chars(t.data(), t.data() + t.size(), expected);
        // Comparing bits leaves no tolerance and also tells -0.0 from 0.0, which == would not.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(g.rvalue), std::bit_cast<std::uint64_t>(expected))
            << t;
    }
    EXPECT_TRUE(s.messages().empty());
}

TEST(DxfGroupReader, CodeAndValueLinesStayInStepAfterErrors) {
    Session s;
    // Every broken group is followed by a good one that must come out right.
    s.input(dxf({"1080", "junk", "8", "A", "10", "x", "8", "B", "1", std::string(650, 'z'), "8",
                 "C", "70", "99999", "8", "D"}));
    dxfGroup g;
    std::vector<std::string> layers;
    // Eight reads for four broken and four sound groups. One line too many or too few after an
    // error would make a layer name be read as a code, and a letter would be missing from the
    // list.
    for (int i = 0; i < 8; ++i) {
        dxfReadGroup(g);
        if (g.code == 8)
            layers.push_back(g.text);
    }
    EXPECT_EQ(layers, (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(s.messages(), (std::vector<int>{300, 321, 322, 320}));
}

TEST(DxfGroupReader, EndOfFileIsReportedOnceAndStops) {
    Session s;
    s.input(dxf({"0", "LINE", "8", "0", "10"}));
    dxfGroup g;
    // Two whole groups come first, the third read meets a code line without its value, and the
    // seven reads after it must add no further message.
    for (int i = 0; i < 10; ++i)
        dxfReadGroup(g);
    EXPECT_EQ(g.code, -1);
    EXPECT_EQ(g_mtl.dxfState, DXF_STOP);
    EXPECT_EQ(s.messages(), std::vector<int>{1006});
    EXPECT_TRUE(g_mtl.fatal_reported);
}

TEST(DxfGroupReader, LaterReleasesPassTheirOwnCodes) {
    const std::string line = dxf({"0", "LINE", "5", "2F", "330", "1F", "100", "AcDbEntity", "8",
                                  "0", "370", "-1", "100", "AcDbLine", "10", "1", "20", "2"});
    {
        Session s;
        dxfSetRelease("AC1009");
        s.input(line);
        dxfGroup g;
        std::vector<int> codes;
        // The second condition ends the loop if the input runs out before group 20 is seen.
        do {
            dxfReadGroup(g);
            codes.push_back(g.code);
        } while (g.code != 20 && g_mtl.dxfState != DXF_STOP);
        // Under release 12 the codes 330 and 370 give message 300 and come back as -1, while 100
        // gives 631 but keeps its code. Each takes up one read.
        EXPECT_EQ(codes, (std::vector<int>{0, 5, -1, 100, 8, -1, 100, 10, 20}));
        EXPECT_EQ(s.messages(), (std::vector<int>{300, 631, 300, 631}));
        EXPECT_DOUBLE_EQ(g.rvalue, 2.0);
    }
    {
        Session s;
        dxfSetRelease("AC1015");
        s.input(line);
        dxfGroup g;
        std::vector<int> codes;
        do {
            dxfReadGroup(g);
            codes.push_back(g.code);
        } while (g.code != 20 && g_mtl.dxfState != DXF_STOP);
        // The same groups 330, 100 and 370 are now passed over inside a read, so nine groups yield
        // five results and no message.
        EXPECT_EQ(codes, (std::vector<int>{0, 5, 8, 10, 20}));
        EXPECT_TRUE(s.messages().empty());
    }
}

TEST(DxfGroupReader, Utf8TextsOfLaterReleasesBecomeCp1252) {
    Session s;
    dxfSetRelease("AC1021");
    // "Grünfläche", a character without a CP1252 byte, and a byte that starts nothing valid.
    s.input(dxf({"8",
                 "Gr\xC3\xBCnfl\xC3\xA4"
                 "che",
                 "1", "\xE4\xB8\xAD-\xFFx"}));
    dxfGroup g;
    dxfReadGroup(g);
    // The literal is split because the c of "che" is a hex digit and would be taken into the
    // escape before it. Each two-byte sequence has become one byte, such as C3 BC to FC.
    EXPECT_EQ(g.text, "Gr\xFCnfl\xE4"
                      "che");
    dxfReadGroup(g);
    // The three bytes of the first character give a single question mark, while the stray FF is
    // kept as it is.
    EXPECT_EQ(g.text, "?-\xFFx");
    // Release 12 texts are CP1252 already.
    Session r12;
    dxfSetRelease("AC1009");
    r12.input(dxf({"8", "Gr\xFCn"}));
    dxfReadGroup(g);
    EXPECT_EQ(g.text, "Gr\xFCn");
}

TEST(DxfGroupReader, RawReadingNeitherChecksNorReports) {
    Session s;
    // With dxfReadGroup the first three groups would give messages 631, 300 and 322.
    s.input(dxf({"90", "5", "1080", "x", "1", std::string(700, 'q'), "0", "ENDSEC"}));
    dxfGroup g;
    std::vector<int> codes;
    for (int i = 0; i < 4; ++i) {
        dxfReadGroupRaw(g);
        codes.push_back(g.code);
    }
    EXPECT_EQ(codes, (std::vector<int>{90, 1080, 1, 0}));
    EXPECT_EQ(g.text, "ENDSEC");
    EXPECT_TRUE(s.messages().empty());
}

TEST(DxfGroupReader, FilePositionsAreExactAcrossBufferRefills) {
    Session s;
    // Larger than one read buffer, with CR LF line ends.
    std::string text;
    // Makes about 1.5 MB, four lines for each point.
    for (int i = 0; i < 60000; ++i)
        text += "  0\r\nPOINT\r\n 10\r\n" + std::to_string(i) + ".5\r\n";
    text += "  0\r\nEOF\r\n";
    const auto path = s.path("big.dxf");
    converter_test::writeFile(path, text);
    ASSERT_TRUE(dxfOpenInput(path.string()));
    EXPECT_EQ(g_mtl.input.size, static_cast<std::int64_t>(text.size()));
    dxfGroup g;
    std::int64_t position_of_last = 0;
    long line_of_last = 0;
    for (int i = 0; i < 60000; ++i) {
        dxfReadGroup(g);
        ASSERT_EQ(g.text, "POINT");
        // Taken between the two reads, while the tracker still stands on the POINT group.
        position_of_last = g_mtl.tracker.position;
        line_of_last = g_mtl.tracker.line;
        dxfReadGroup(g);
        ASSERT_DOUBLE_EQ(g.rvalue, i + 0.5);
    }
    dxfReadGroup(g);
    EXPECT_EQ(g.text, "EOF");
    // 59999 points of four lines come first, then the code line and the value line of the last
    // POINT.
    EXPECT_EQ(line_of_last, 4 * 59999 + 2);
    // Seeking back far behind the buffer reads the value line again.
    ASSERT_TRUE(dxfSeekInput(position_of_last));
    std::string word;
    ASSERT_TRUE(dxfReadWord(word));
    EXPECT_EQ(word, "POINT");
    // The previous position leads to the last POINT as well, although its code 10 group was read
    // between POINT and EOF.
    ASSERT_TRUE(dxfSeekInput(g_mtl.tracker.previous_position));
    ASSERT_TRUE(dxfReadWord(word));
    EXPECT_EQ(word, "POINT");
    EXPECT_FALSE(dxfSeekInput(-1));
    EXPECT_TRUE(s.messages().empty());
    dxfCloseInput();

    // A small file gets a buffer of a few kB, not the megabyte of a large one.
    const auto small = s.path("small.dxf");
    converter_test::writeFile(small, "  0\r\nEOF\r\n");
    ASSERT_TRUE(dxfOpenInput(small.string()));
    EXPECT_LE(g_mtl.input.capacity, 4096u);
    dxfReadGroup(g);
    EXPECT_EQ(g.text, "EOF");
    dxfCloseInput();
}

// Opening reports the failure itself and sets the stop state, besides returning false.
TEST(DxfGroupReader, MissingFileIs1005) {
    Session s;
    EXPECT_FALSE(dxfOpenInput(s.path("nothing.dxf").string()));
    EXPECT_EQ(s.messages(), std::vector<int>{1005});
    EXPECT_EQ(g_mtl.dxfState, DXF_STOP);
}

} // namespace
