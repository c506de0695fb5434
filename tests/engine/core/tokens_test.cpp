/*
 * Runs the token readers over short byte strings, once through a file opened as a text stream and
 * once through memory, and holds both to one table of expected tokens. Two small adapters hide the
 * difference between the forms, and a common loop calls the reader until it raises its end flag,
 * checking length and terminator on the way. The remaining tests cover the comment skippers, the
 * quoted writer and its error flag, and the trip of the 256 byte values through writer and
 * readers.
 */
#include "engine/core/tokens.h"

#include "platform/base/text_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using kelvo::tok_read;
using kelvo::tok_read_mem;
using kelvo::tok_write_quoted;
using platform::TextFile;
using TextMode = platform::TextFile::TextMode;
using Tokens = std::vector<std::string>;

// Reads tokens until the end flag is set (which must come with an empty token).
template <class ReadOne>
Tokens read_all(std::size_t n, ReadOne read_one) {
    // The reader is told a capacity of n without the terminator, so a token of n characters puts
    // its NUL at buf[n] and the buffer needs n + 1 bytes. The 'Z' fill makes a missing terminator
    // show up.
    Tokens out;
    std::vector<char> buf(n + 1, 'Z');
    // The cap turns a reader that never reports the end into a failed test instead of an endless
    // loop.
    for (int guard = 0; guard < 100; ++guard) {
        bool end = false;
        const std::size_t len = read_one(buf.data(), n, end);
        EXPECT_LE(len, n);
        EXPECT_EQ(buf[len], '\0');
        if (end) {
            EXPECT_EQ(len, 0u);
            return out;
        }
        // Built from the length, not as a C string, so that a token with a NUL inside stays whole.
        out.emplace_back(buf.data(), len);
    }
    ADD_FAILURE() << "end flag never set";
    return out;
}

void write_raw(const std::filesystem::path& path, std::string_view bytes) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a caller opens it again.
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

std::string read_raw(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Tokens stream_tokens(const velmar_test::TempDir& dir, std::string_view input, std::size_t n) {
    const auto path = dir / "tokens.txt";
    write_raw(path, input);
    auto in = TextFile::open(path, TextMode::read);
    EXPECT_NE(in, nullptr);
    if (!in)
        return {};
    return read_all(
        n, [&](char* buf, std::size_t cap, bool& end) { return tok_read(*in, buf, cap, end); });
}

Tokens memory_tokens(std::string_view input, std::size_t n) {
    // A heap copy of exactly the input, so any read past its end is caught.
    std::vector<char> copy(input.begin(), input.end());
    // The reader moves this view forward as it consumes text. The lambda therefore captures it by
    // reference; with a copy per call the first token would come back again and again.
    std::string_view text(copy.data(), copy.size());
    return read_all(n, [&](char* buf, std::size_t cap, bool& end) {
        return tok_read_mem(text, buf, cap, end);
    });
}

struct TokenCase {
    const char* name;
    std::string input;
    // Capacity in characters, terminator not counted.
    std::size_t n;
    Tokens stream;
    std::optional<Tokens> memory; // when the memory form differs
};

const std::vector<TokenCase>& token_cases() {
    // With n = 3 "abcdef" yields "abc" and the rest is dropped, so the next token is "gh". With n
    // = 0 tokens are still delivered, but empty, which is why the end needs its own flag. Octal
    // 777 is 511, and 511 modulo 256 gives 0xFF. In the last column {} means the same as the
    // stream, while Tokens{} is a real expectation of no tokens.
    static const std::vector<TokenCase> cases = {
        {"separators", "a\tb\n\n c  ", 80, {"a", "b", "c"}, {}},
        {"empty quotes", "\"\" x", 80, {"", "x"}, {}},
        {"quoted blank", "\" \" \"a b\tc\nd\"", 80, {" ", "a b\tc\nd"}, {}},
        {"quote inside a token ends it", "ab\"c d\"e", 80, {"abc d", "e"}, {}},
        {"unterminated quote", "\"ab c", 80, {"ab c"}, {}},
        {"comment inside a token", "ab/*x y*/cd ef", 80, {"abcd", "ef"}, {}},
        {"comments between tokens", "/* a */ b /* c */\n/**/d/* open", 80, {"b", "d"}, {}},
        {"asterisk of the opener does not close", "/*/ x */y", 80, {"y"}, {}},
        {"comment inside quotes is text", "\"a/*b*/\"", 80, {"a/*b*/"}, {}},
        {"lone slash", "12/5/96 / a/ /b", 80, {"12/5/96", "/", "a/", "/b"}, {}},
        {"octal escape", "\\101B \"\\101 \\042\"", 80, {"AB", "A \""}, {}},
        {"escape modulo 256", "\\777", 80, {"\xff"}, {}},
        {"byte 0xFF is data", "\xff\xff\x61 \xff", 80, {"\xff\xff\x61", "\xff"}, {}},
        {"escape at the end", "ab \\", 80, {"ab"}, {}},
        {"escape without digit", "ab \\q x", 80, {"ab"}, {}},
        {"short escape", "\\12x a\\1", 80, {"\nx", "a\x01"}, Tokens{"\n"}},
        {"escape of NUL", "a\\000b c", 80, {std::string("a\0b", 3), "c"}, Tokens{}},
        {"overlong token then a next token", "abcdef gh", 3, {"abc", "gh"}, {}},
        {"overlong quoted token", "\"abcd ef\" g", 3, {"abc", "g"}, {}},
        {"zero-length buffer", "abc d", 0, {"", ""}, {}},
        {"last token without line end", "x\ny", 80, {"x", "y"}, {}},
        {"empty input", "", 80, {}, {}},
    };
    return cases;
}

TEST(Tokens, TableOverStreamAndMemory) {
    velmar_test::TempDir dir;
    for (const auto& c : token_cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stream_tokens(dir, c.input, c.n), c.stream);
        EXPECT_EQ(memory_tokens(c.input, c.n), c.memory.value_or(c.stream));
    }
}

TEST(Tokens, MemoryFormStopsAtNulAndAdvances) {
    const char text[] = "one \"tw\0o\" three";
    // Subtracting 1 drops the literal's own terminator but keeps the NUL in the middle, where a
    // view built from the bare pointer would stop.
    std::string_view view(text, sizeof text - 1);
    char buf[16];
    bool end = false;
    ASSERT_EQ(tok_read_mem(view, buf, 15, end), 3u);
    EXPECT_FALSE(end);
    // The blank after "one" has been consumed along with the token, so the view now begins at the
    // quote.
    EXPECT_EQ(view, std::string_view("\"tw\0o\" three", 12));
    // The NUL ends the text inside the quote: the token so far is delivered, then the end.
    EXPECT_EQ(tok_read_mem(view, buf, 15, end), 2u);
    EXPECT_EQ(std::string(buf), "tw");
    EXPECT_EQ(tok_read_mem(view, buf, 15, end), 0u);
    EXPECT_TRUE(end);
    // A cut escape never reads past the NUL either.
    const char cut[] = "\\1\0"
                       "23";
    // The literal is split in two because "\0" directly followed by 23 would be one octal escape,
    // and the NUL would be gone.
    std::string_view cut_view(cut, sizeof cut - 1);
    EXPECT_EQ(tok_read_mem(cut_view, buf, 15, end), 0u);
    EXPECT_TRUE(end);
}

TEST(Tokens, CommentSkippersLeaveOtherInputAlone) {
    std::string_view text = "x/*y";
    // The skipper gets the character already taken and the text after it. Here '/' is followed by
    // 'x', so no comment starts and the view must not move.
    EXPECT_FALSE(kelvo::tok_skip_comment_mem('/', text));
    EXPECT_EQ(text, "x/*y");
    text = "*a*/b";
    EXPECT_TRUE(kelvo::tok_skip_comment_mem('/', text));
    EXPECT_EQ(text, "b");

    velmar_test::TempDir dir;
    write_raw(dir / "c.txt", "x*/b");
    auto in = TextFile::open(dir / "c.txt", TextMode::read);
    ASSERT_NE(in, nullptr);
    EXPECT_FALSE(kelvo::tok_skip_comment('/', *in));
    // Getting 'x' proves that the stream form's look ahead took nothing from the file.
    EXPECT_EQ(in->get(), 'x');
}

TEST(Tokens, QuotedWriteOfThePartsExample) {
    velmar_test::TempDir dir;
    const auto path = dir / "q.txt";
    auto out = TextFile::open(path, TextMode::write);
    ASSERT_NE(out, nullptr);
    bool error = false;
    // The result counts source characters, not bytes written: 3 here, against 11 in the file,
    // where the control byte and the quote each became a four-character escape.
    EXPECT_EQ(tok_write_quoted(*out, "a\x07\"", error), 3u);
    ASSERT_TRUE(out->close());
    EXPECT_FALSE(error);
    EXPECT_EQ(read_raw(path), "\"a\\007\\042\"");
    EXPECT_EQ(stream_tokens(dir, read_raw(path), 3), Tokens{"a\x07\""});
}

TEST(Tokens, QuotedRoundTripOfAllBytes) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    velmar_test::TempDir dir;
    const auto path = dir / "all.txt";
    {
        auto out = TextFile::open(path, TextMode::write);
        ASSERT_NE(out, nullptr);
        bool error = false;
        EXPECT_EQ(tok_write_quoted(*out, all, error), 256u);
        EXPECT_TRUE(out->write(" next\n"));
        ASSERT_TRUE(out->close());
        EXPECT_FALSE(error);
    }
    auto in = TextFile::open(path, TextMode::read);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(read_all(256, [&](char* buf, std::size_t n,
                                bool& end) { return tok_read(*in, buf, n, end); }),
              (Tokens{all, "next"}));

    // The memory form reads the same text back, all bytes but NUL (which it refuses).
    in = TextFile::open(path, TextMode::read);
    ASSERT_NE(in, nullptr);
    // Large enough for the whole file: four characters for each of 256 bytes is 1024, plus the
    // quotes and the short tail.
    std::string text(4096, '\0');
    text.resize(in->read(text.data(), text.size()));
    EXPECT_EQ(text.substr(0, 6), "\"\\000\\");
    EXPECT_EQ(memory_tokens(text, 256), Tokens{});
    // Offset 5 skips the opening quote and the four characters of the NUL escape; a new quote in
    // front leaves a token of the bytes 1 to 255.
    EXPECT_EQ(memory_tokens(std::string("\"") + text.substr(5), 256),
              (Tokens{all.substr(1), "next"}));
}

TEST(Tokens, QuotedWriteFailureSetsTheFlag) {
    velmar_test::TempDir dir;
    write_raw(dir / "r.txt", "x");
    auto in = TextFile::open(dir / "r.txt", TextMode::read);
    ASSERT_NE(in, nullptr);
    bool error = false;
    // The stream was opened for reading, so the write fails and no character counts as written.
    EXPECT_EQ(tok_write_quoted(*in, "abc", error), 0u);
    EXPECT_TRUE(error);

    // The flag is never cleared by a later write, so a writer checks it once at the end.
    auto out = TextFile::open(dir / "w.txt", TextMode::write);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(tok_write_quoted(*out, "abc", error), 3u);
    EXPECT_TRUE(error);
}

} // namespace
