/*
 * Decodes escapes, splits and joins paths, and reads numbers and words out of text, keeping no
 * state between calls. Both forms of str_unescape run one in-place decoder and differ only in how
 * they set the new end. A line is split by repeated calls of str_next_word, with the position
 * carried in the caller's pos. The symbol cache builds its keys with path_join, so a change in how
 * that joins changes which entries are found.
 */
#include "engine/core/text_helpers.h"

#include "platform/base/c_format.h"

#include <cstring>

namespace kelvo {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The value of a hexadecimal digit, or -1.
int hex_value(char c) {
    if (is_digit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decodes the escapes of [first, last) in place and answers the new end.
char* unescape_range(char* first, char* last, char escape) {
    // out never passes p, since each round reads at least as many bytes as it writes; decoding
    // within the same buffer depends on this.
    char* out = first;
    char* p = first;
    while (p != last) {
        const char ch = *p++;
        if (ch != escape) {
            *out++ = ch;
            continue;
        }
        if (p == last) {
            *out++ = escape;
            break;
        }
        const char c = *p++;
        unsigned value = 0;
        switch (c) {
        case 'b':
            value = 8;
            break;
        case 'f':
            value = 12;
            break;
        case 'n':
            value = 10;
            break;
        case 'r':
            value = 13;
            break;
        case 't':
            value = 9;
            break;
        case 'x':
            // Takes as many digits as follow and keeps the low byte: "\x141" goes 1, 20, then 321
            // % 256 = 65, an 'A'.
            for (int d; p != last && (d = hex_value(*p)) >= 0; ++p)
                value = (value * 16 + static_cast<unsigned>(d)) % 256;
            break;
        default:
            if (c >= '0' && c <= '7') {
                value = static_cast<unsigned>(c - '0');
                for (int k = 0; k < 2 && p != last && is_digit(*p); ++k, ++p)
                    value = value * 8 + static_cast<unsigned>(*p - '0') % 8;
                // Three digits can exceed a byte: "\777" is 511 and becomes 255.
                value %= 256;
            } else {
                value = static_cast<unsigned char>(c);
            }
            break;
        }
        *out++ = static_cast<char>(value);
    }
    return out;
}

char fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::size_t str_unescape(char* text, char escape) {
    if (text == nullptr)
        return 0;
    // The result is never longer than the text, so the terminator lands at or before the old one.
    char* end = unescape_range(text, text + std::strlen(text), escape);
    *end = '\0';
    return static_cast<std::size_t>(end - text);
}

void str_unescape(std::string& text, char escape) {
    char* first = text.data();
    text.resize(
        static_cast<std::size_t>(unescape_range(first, first + text.size(), escape) - first));
}

std::size_t str_unescape_backslash(char* text) {
    return str_unescape(text, '\\');
}

void str_unescape_backslash(std::string& text) {
    str_unescape(text, '\\');
}

std::optional<std::string_view> path_split(std::string_view path, std::size_t& dir_len,
                                           std::size_t& name_len) {
    const std::size_t sep = path.find_last_of(":/\\");
    dir_len = sep == std::string_view::npos ? 0 : sep + 1;
    const std::string_view name = path.substr(dir_len);
    name_len = name.size();
    // An empty name without a separator means the path itself was empty, which still counts as a
    // name; "a/" ends here with dir_len 2 and no name.
    if (name.empty())
        return dir_len == 0 ? std::optional(path) : std::nullopt;
    if (name == "." || name == "..") {
        name_len = 0;
        dir_len = path.size();
        return std::nullopt;
    }
    return name;
}

std::string path_ext_set(std::string_view name, std::string_view ext) {
    std::string out(name);
    if (name.find('.') == std::string_view::npos)
        out.push_back('.');
    out.append(ext);
    return out;
}

std::string path_join(std::string_view dir, std::string_view name) {
    std::string out;
    if (name.empty()) {
        out.assign(dir);
        return out;
    }
    if (!dir.empty()) {
        // Only '/' is trimmed, so "a", "a/" and "a//" joined with "b" all give "a/b", while a
        // trailing backslash stays.
        const std::size_t last = dir.find_last_not_of('/');
        // A directory of slashes only keeps none of them; the one '/' below makes it the root.
        out.assign(dir.substr(0, last == std::string_view::npos ? 0 : last + 1));
        out.push_back('/');
    }
    out.append(name);
    return out;
}

int str_to_int(std::string_view text) {
    int value = 0;
    return platform::scan(text, "%d", &value) == 1 ? value : 0;
}

double str_to_double(std::string_view text) {
    double value = 0.0;
    return platform::scan(text, "%lf", &value) == 1 ? value : 0.0;
}

bool str_table_find(std::string_view word, std::span<const std::string_view> table, int& index) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i] == word) {
            index = static_cast<int>(i);
            return true;
        }
    }
    index = -1;
    return false;
}

std::string str_next_word(std::string_view line, std::size_t& pos) {
    std::string word;
    // A position behind the end is pulled back, as substr below would throw on it.
    if (pos > line.size())
        pos = line.size();
    while (pos < line.size() && line[pos] == ' ')
        ++pos;
    while (pos < line.size() && line[pos] != ' ' && line[pos] != '\n') {
        const char c = line[pos++];
        if (c != '"') {
            word.push_back(c);
            continue;
        }
        // The quoted part ends the word even when text follows directly: ab"c d"e gives "abc d"
        // and leaves pos on the e, which starts the next word. Without a closing quote pos stops
        // on the line feed, which no call steps over.
        std::size_t close = pos;
        while (close < line.size() && line[close] != '"' && line[close] != '\n')
            ++close;
        word.append(line.substr(pos, close - pos));
        pos = close;
        if (pos < line.size() && line[pos] == '"')
            ++pos;
        break;
    }
    return word;
}

int str_ncompare_nocase(std::string_view a, std::string_view b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        // A text that has ended reads as NUL, so the shorter one sorts first: "ab" against "abc"
        // with n = 3 gives 0 - 99 = -99.
        const char ca = i < a.size() ? fold(a[i]) : '\0';
        const char cb = i < b.size() ? fold(b[i]) : '\0';
        if (ca != cb)
            return static_cast<unsigned char>(ca) - static_cast<unsigned char>(cb);
        if (ca == '\0')
            return 0;
    }
    return 0;
}

std::size_t str_char_pos(std::string_view text, char c) {
    // A match on the last character and no match give the same number: 'c' and 'x' in "abc" both
    // answer 3.
    const std::size_t at = text.find(c);
    return at == std::string_view::npos ? text.size() : at + 1;
}

} // namespace kelvo
