/*
 * Runs the helpers for escapes, paths, numbers, word tables, line splitting and comparison over
 * tables of inputs with their exact results. Most tests loop over a local list of cases and name
 * the failing input in the message. Outputs passed by reference often start at 99, a value no case
 * expects, so a helper that forgets to write one is noticed. The tests share no data, but the
 * locale test changes a setting of the whole process and has to put it back.
 */
#include "engine/core/text_helpers.h"

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <string>
#include <vector>

namespace {

using namespace kelvo;

TEST(TextHelpers, Unescape) {
    struct Case {
        std::string in;
        char escape;
        std::string out;
    };
    // An octal escape takes at most three digits, so \1012 is 65, the letter A, followed by a
    // plain 2. The first digit must be a real octal one: \8 is just 8, while the 8 in \18 counts
    // as 0 and gives 1*8 + 0. Hex 141 is 321, and 321 - 256 is again A. A lone escape character at
    // the end stays. The expected text for \7777 is written as two literals because C++ would read
    // "\xff7" as one hex escape.
    const std::vector<Case> cases = {
        {"\\x41", '\\', "A"},
        {"abc\\", '\\', "abc\\"},
        {"\\b\\f\\n\\r\\t", '\\', "\b\f\n\r\t"},
        {"\\101\\1012", '\\', "AA2"},
        {"\\18", '\\', "\x08"}, // further digits taken modulo 8
        {"\\199", '\\', "I"},   // 1*64 + 1*8 + 1
        {"\\7777", '\\',
         "\xff"
         "7"},                               // 511 stored as a byte, at most three digits
        {"\\x", '\\', std::string(1, '\0')}, // no hex digit: the byte 0
        {"\\x1g\\x141", '\\', "\x01gA"},     // hex digits without limit, modulo 256
        {"\\q\\\\\\8\\\"", '\\', "q\\8\""},  // any other character stands for itself
        {"%n%%%", '%', "\n%%"},              // another escape character
        {"plain", '\\', "plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        std::string text = c.in;
        str_unescape(text, c.escape);
        EXPECT_EQ(text, c.out);
    }

    // The C-text form stops at the first NUL of its input and terminates its result.
    char buf[] = "a\\0b\\101\0\\101";
    // The input ends at the NUL after \101, yet \0 also produces a NUL inside the result. The
    // returned length of 4 counts it, where strlen would stop after 1.
    EXPECT_EQ(str_unescape_backslash(buf), 4u);
    EXPECT_EQ(std::string(buf, 5), std::string("a\0bA\0", 5));
    EXPECT_EQ(std::string(buf + 9), "\\101");
    EXPECT_EQ(str_unescape(nullptr, '\\'), 0u);
    std::string s = "\\x41";
    str_unescape_backslash(s);
    EXPECT_EQ(s, "A");
}

TEST(TextHelpers, PathSplit) {
    struct Case {
        std::string path;
        std::optional<std::string> name;
        std::size_t dir_len;
        std::size_t name_len;
    };
    // The directory part ends behind the last slash, backslash or colon, whichever comes last:
    // "a\b/c:" is 6 characters. A final "." or ".." belongs to the directory and leaves no name,
    // just as a trailing separator does. The empty path differs: it has a name, which is empty.
    const std::vector<Case> cases = {
        {"a/b/c.txt", "c.txt", 4, 5},
        {"a/b/..", std::nullopt, 6, 0},
        {"a/b/.", std::nullopt, 5, 0},
        {"a/b/", std::nullopt, 4, 0},
        {"..", std::nullopt, 2, 0},
        {"c.txt", "c.txt", 0, 5},
        {"", "", 0, 0},
        {"C:x.vlm", "x.vlm", 2, 5},
        {"symbole\\BAUM.vlm", "BAUM.vlm", 8, 8},
        {"a\\b/c:d", "d", 6, 1},
        {"a/.hidden", ".hidden", 2, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::size_t dir_len = 99;
        std::size_t name_len = 99;
        const auto name = path_split(c.path, dir_len, name_len);
        ASSERT_EQ(name.has_value(), c.name.has_value());
        if (name) {
            EXPECT_EQ(*name, *c.name);
            // The name is the tail of the given path, not a copy.
            EXPECT_EQ(name->data(), c.path.data() + dir_len);
        }
        EXPECT_EQ(dir_len, c.dir_len);
        EXPECT_EQ(name_len, c.name_len);
    }
}

TEST(TextHelpers, PathJoinAndExtension) {
    struct Join {
        std::string dir, name, out;
    };
    // Trailing slashes shrink to a single one, also when the directory consists of nothing else,
    // so the root stays a root. An empty directory adds no slash, and an empty name returns the
    // directory unchanged.
    const std::vector<Join> joins = {
        {"a/b//", "c.txt", "a/b/c.txt"},
        {"", "c.txt", "c.txt"},
        {"a", "c", "a/c"},
        {"///", "c", "/c"},
        {"a//", "", "a//"},
        {"", "", ""},
    };
    for (const auto& j : joins)
        EXPECT_EQ(path_join(j.dir, j.name), j.out) << j.dir << " + " << j.name;

    // A path that already contains a dot gets the extension appended as it is; otherwise a dot is
    // put between them. Nothing is cut off the path.
    EXPECT_EQ(path_ext_set("litt.txt", "bin"), "litt.txtbin");
    EXPECT_EQ(path_ext_set("litt", "bin"), "litt.bin");
    EXPECT_EQ(path_ext_set("", "bin"), ".bin");
}

TEST(TextHelpers, NumbersFromText) {
    EXPECT_EQ(str_to_int("42"), 42);
    EXPECT_EQ(str_to_int("  -7x"), -7);
    EXPECT_EQ(str_to_int("abc"), 0);
    EXPECT_EQ(str_to_int(""), 0);
    EXPECT_EQ(str_to_int("99999999999"), 0); // beyond int: no field, never a wrapped value
    EXPECT_EQ(str_to_double("2.25"), 2.25);
    EXPECT_EQ(str_to_double(" 1e3 "), 1000.0);
    // The comma is no decimal sign, so the number ends before it.
    EXPECT_EQ(str_to_double("2,5"), 2.0);
    EXPECT_EQ(str_to_double("x1"), 0.0);
}

// Under this locale strtod would take the comma as the decimal sign, reading "2,5" as 2.5 and
// "2.25" as 2. The results must be the same as in the C locale.
TEST(TextHelpers, NumbersIgnoreTheGermanLocale) {
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    ASSERT_NE(german, nullptr) << "locale de_DE.UTF-8 missing: run scripts/velmar.sh install";
    EXPECT_EQ(str_to_double("2.25"), 2.25);
    EXPECT_EQ(str_to_double("2,5"), 2.0);
    // The locale belongs to the process, so tests running later would inherit the German one. If
    // the assertion above fails, nothing needs restoring, as a failed setlocale changes nothing.
    std::setlocale(LC_ALL, "C");
}

TEST(TextHelpers, TableFind) {
    // The repeated entry shows that the first match wins: KV_A is found at 0, not 2. Case matters,
    // and a mere prefix such as KV_ is no match.
    constexpr std::array<std::string_view, 3> table = {"KV_A", "KV_B", "KV_A"};
    struct Case {
        std::string_view word;
        int index;
    };
    for (const Case c :
         {Case{"KV_A", 0}, Case{"KV_B", 1}, Case{"kv_a", -1}, Case{"KV_", -1}, Case{"", -1}}) {
        int index = 99;
        EXPECT_EQ(str_table_find(c.word, table, index), c.index >= 0) << c.word;
        EXPECT_EQ(index, c.index) << c.word;
    }
}

TEST(TextHelpers, NextWord) {
    struct Case {
        std::string line;
        std::vector<std::string> words; // up to and including the first empty word
    };
    // Blanks and line feeds end a word, but a tab does not. A quote may open in the middle of a
    // word, which then ends at the closing quote, so ab"c d"e gives two words. An unclosed quote
    // runs to the line feed. An empty quoted word looks like the end of the line and stops the
    // loop.
    const std::vector<Case> cases = {
        {"  KV_FNT_001 \"Courier New\" rest\n", {"KV_FNT_001", "Courier New", "rest", ""}},
        {"\"\" x", {""}},
        {"a\tb  c", {"a\tb", "c", ""}},
        {"ab\"c d\"e f", {"abc d", "e", "f", ""}},
        {"\"open ended\nx", {"open ended", ""}},
        {"", {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::size_t pos = 0;
        std::vector<std::string> words;
        // The limit of 10 words ends the loop even if the position never advances.
        do
            words.push_back(str_next_word(c.line, pos));
        while (!words.back().empty() && words.size() < 10);
        EXPECT_EQ(words, c.words);
        EXPECT_LE(pos, c.line.size());
    }
    // The position moves behind the closing quote; a position past the line is clamped.
    std::size_t pos = 0;
    EXPECT_EQ(str_next_word("\"x\" y", pos), "x");
    EXPECT_EQ(pos, 3u);
    pos = 50;
    EXPECT_EQ(str_next_word("abc", pos), "");
    EXPECT_EQ(pos, 3u);
    // Words longer than any fixed buffer come back whole.
    const std::string longword(5000, 'w');
    pos = 0;
    EXPECT_EQ(str_next_word(longword + " x", pos), longword);
}

TEST(TextHelpers, CompareNoCaseAndCharPos) {
    struct Cmp {
        std::string_view a, b;
        std::size_t n;
        int result;
    };
    // The result is the difference of the first unequal bytes after folding, taken as unsigned:
    // 0xc4 - 0xe4 is -32. A text that ends early counts as a 0 byte there, hence -'c'. The
    // characters [ and { also lie 32 apart, like a letter and its capital, but must not be folded.
    const std::vector<Cmp> cmps = {
        {"ABC", "abc", 3, 0},     {"ABC", "abd", 3, 'c' - 'd'},
        {"abcx", "ABCy", 3, 0},   {"ab", "abc", 5, -'c'},
        {"abc", "ab", 5, 'c'},    {"", "", 4, 0},
        {"a", "b", 0, 0},         {"\xc4", "\xe4", 1, 0xc4 - 0xe4}, // only ASCII letters fold
        {"[", "{", 1, '[' - '{'},
    };
    for (const auto& c : cmps)
        EXPECT_EQ(str_ncompare_nocase(c.a, c.b, c.n), c.result) << c.a << " / " << c.b;

    // Positions count from 1, and a missing character gives the length of the text. The result 3
    // for "abc" therefore means either its last character or none.
    EXPECT_EQ(str_char_pos("abc", 'c'), 3u);
    EXPECT_EQ(str_char_pos("abc", 'x'), 3u);
    EXPECT_EQ(str_char_pos("abca", 'a'), 1u);
    EXPECT_EQ(str_char_pos("", 'a'), 0u);
}

} // namespace
