#include "engine/core/tokens.h"

#include "platform/base/text_file.h"

#include <string>

namespace kelvo {

namespace {

constexpr int kEnd = -1;

bool is_octal_digit(int c) {
    return c >= '0' && c <= '7';
}

// Byte source over a text stream.
class StreamSource {
public:
    explicit StreamSource(platform::TextFile& in) : in_(in) {}
    int get() { return in_.get(); }
    bool skip_comment(int c) { return tok_skip_comment(c, in_); }
    int read_escape(int c) { return tok_read_escape(c, in_); }
    // A stream escape may decode to a NUL byte inside the token.
    static constexpr bool zero_escape_fails = false;

private:
    platform::TextFile& in_;
};

// Byte source over text in memory; a NUL byte ends the text like the end of the view.
class MemorySource {
public:
    explicit MemorySource(std::string_view& text) : text_(text) {}
    int get() {
        if (text_.empty() || text_.front() == '\0')
            return kEnd;
        const int c = static_cast<unsigned char>(text_.front());
        text_.remove_prefix(1);
        return c;
    }
    bool skip_comment(int c) { return tok_skip_comment_mem(c, text_); }
    int read_escape(int c) { return tok_read_escape_mem(c, text_); }
    // The memory form's callers take the token as a C text: a NUL cannot be part of it.
    static constexpr bool zero_escape_fails = true;

private:
    std::string_view& text_;
};

// The tokenizer shared by both forms. The first byte of a token, an opening quote or a stored
// byte, "starts" it; until then separators and comments are skipped, and the end of the input
// sets `end`. A started token ends at a separator, at its closing quote or at the end of input.
template <class Source>
std::size_t read_token(Source& src, char* buf, std::size_t n, bool& end) {
    std::size_t len = 0;
    bool started = false;
    bool quoted = false;
    end = false;
    for (;;) {
        const int c = src.get();
        if (c == kEnd)
            break;
        int byte = c;
        if (quoted) {
            if (c == '"')
                break;
        } else if (tok_is_delimiter(c)) {
            if (started)
                break;
            continue;
        } else if (c == '"') {
            quoted = true;
            started = true;
            continue;
        } else if (c == '/' && src.skip_comment(c)) {
            continue;
        }
        if (c == '\\') {
            byte = src.read_escape(c);
            if (byte < 0 || (Source::zero_escape_fails && byte == 0)) {
                buf[0] = '\0';
                end = true;
                return 0;
            }
        }
        started = true;
        if (len < n)
            buf[len++] = static_cast<char>(byte);
    }
    if (!started)
        end = true;
    buf[len] = '\0';
    return len;
}

} // namespace

std::size_t tok_read(platform::TextFile& in, char* buf, std::size_t n, bool& end) {
    StreamSource src(in);
    return read_token(src, buf, n, end);
}

std::size_t tok_read_mem(std::string_view& text, char* buf, std::size_t n, bool& end) {
    MemorySource src(text);
    return read_token(src, buf, n, end);
}

bool tok_is_delimiter(int c) {
    return c == ' ' || c == '\t' || c == '\n';
}

bool tok_skip_comment(int c, platform::TextFile& in) {
    if (c != '/')
        return false;
    const int next = in.get();
    if (next != '*') {
        if (next != kEnd)
            in.unget(next);
        return false;
    }
    // The asterisk of "/*" cannot also close the comment: "/*/" is still open.
    int prev = kEnd;
    for (int d = in.get(); d != kEnd; d = in.get()) {
        if (prev == '*' && d == '/')
            return true;
        prev = d;
    }
    return true;
}

bool tok_skip_comment_mem(int c, std::string_view& text) {
    if (c != '/' || text.empty() || text.front() != '*')
        return false;
    // Skip to behind the next "*/"; a NUL ends the text, and with it the comment.
    std::size_t i = 1;
    char prev = '\0';
    while (i < text.size() && text[i] != '\0') {
        const char ch = text[i++];
        if (prev == '*' && ch == '/')
            break;
        prev = ch;
    }
    text.remove_prefix(i);
    return true;
}

int tok_read_escape(int c, platform::TextFile& in) {
    if (c != '\\')
        return -1;
    int value = 0;
    int digits = 0;
    while (digits < 3) {
        const int d = in.get();
        if (!is_octal_digit(d)) {
            if (d != kEnd)
                in.unget(d);
            break;
        }
        value = value * 8 + (d - '0');
        ++digits;
    }
    return digits == 0 ? -1 : value % 256;
}

int tok_read_escape_mem(int c, std::string_view& text) {
    if (c != '\\')
        return -1;
    std::size_t avail = 0;
    while (avail < 3 && avail < text.size() && text[avail] != '\0')
        ++avail;
    const std::string_view chars = text.substr(0, avail);
    text.remove_prefix(avail);
    if (avail < 3)
        return -1;
    int value = 0;
    int digits = 0;
    while (digits < 3 && is_octal_digit(chars[digits])) {
        value = value * 8 + (chars[digits] - '0');
        ++digits;
    }
    return digits == 0 ? -1 : value % 256;
}

std::size_t tok_write_quoted(platform::TextFile& out, std::string_view data, bool& error) {
    std::string quoted;
    quoted.reserve(data.size() + 2);
    quoted.push_back('"');
    for (const char ch : data) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == '"' || b == '\\' || (b < 32 && b != '\n') || b > 127) {
            quoted.push_back('\\');
            quoted.push_back(static_cast<char>('0' + (b >> 6)));
            quoted.push_back(static_cast<char>('0' + ((b >> 3) & 7)));
            quoted.push_back(static_cast<char>('0' + (b & 7)));
        } else {
            quoted.push_back(ch);
        }
    }
    quoted.push_back('"');
    if (!out.write(quoted)) {
        error = true;
        return 0;
    }
    return data.size();
}

} // namespace kelvo
