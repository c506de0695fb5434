// The scanner shared by scripts and prototypes, and the one reader of decimal numbers.
#include "engine/core/text_helpers.h"
#include "engine/script/kisp.h"
#include "platform/base/numeric.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace kelvo {

// Turns a text into tokens one at a time and reads decimal numbers for both the scanner and the
// casts of script values. kisp_lexer_init must come first; kisp_lex then returns the token pushed
// back or scans a new one, trying this table before identifiers, strings and numbers. Errors
// stick: once the lexer's error is set, further scans give KV_TK_END, so a caller has to look at
// the error to know a real end. The lexer keeps a view of the text, which must stay alive while it
// is used.
const std::array<kv_kisp_token_row, 11> kv_kisp_token_table = {{
    {"(", KV_TK_LPAREN},
    {")", KV_TK_RPAREN},
    {"...", KV_TK_ELLIPSIS},
    {";", KV_TK_SEMICOLON},
    {"*", KV_TK_STAR},
    {",", KV_TK_COMMA},
    {"/*", KV_TK_COMMENT},
    {"void", KV_TK_VOID},
    {"int", KV_TK_INT},
    {"double", KV_TK_DOUBLE},
    {"string", KV_TK_STRING},
}};

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_word_char(char c) {
    return is_letter(c) || is_digit(c) || c == '_';
}
// The C space class.
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Moves the position while keeping line, column and line start in step with it, so a token must be
// consumed through here and not by adding to pos. Columns start at 1 and count bytes.
void advance(kv_kisp_lexer& lx, std::size_t n) {
    for (std::size_t i = 0; i < n && lx.pos < lx.text.size(); ++i) {
        if (lx.text[lx.pos++] == '\n') {
            ++lx.line;
            lx.col = 1;
            lx.line_start = lx.pos;
        } else {
            ++lx.col;
        }
    }
}

// Skips blanks and comments; false (error 1003) for a comment without its end.
bool skip_blanks(kv_kisp_lexer& lx) {
    const std::string_view t = lx.text;
    while (lx.pos < t.size()) {
        const char c = t[lx.pos];
        if (is_space(c)) {
            advance(lx, 1);
        } else if (c == '/' && lx.pos + 1 < t.size() && t[lx.pos + 1] == '*') {
            // The search starts behind the two opening characters, so their star cannot also serve
            // as the star of the end mark.
            const std::size_t end = t.find("*/", lx.pos + 2);
            if (end == std::string_view::npos) {
                // The error points at the comment's start.
                lx.token_line = lx.line;
                lx.token_col = lx.col;
                lx.token_line_start = lx.line_start;
                lx.error = KV_SCAN_COMMENT_OPEN;
                return false;
            }
            advance(lx, end + 2 - lx.pos);
        } else if (c == '/' && lx.pos + 1 < t.size() && t[lx.pos + 1] == '/') {
            // Stops in front of the line break, which the next turn takes as a blank.
            const std::size_t end = t.find('\n', lx.pos);
            advance(lx, (end == std::string_view::npos ? t.size() : end) - lx.pos);
        } else {
            break;
        }
    }
    return true;
}

// Reads the quoted text at the position into out (escapes decoded); false (error 1002) when a
// control character or the end comes before the closing quote.
bool read_quoted(kv_kisp_lexer& lx, std::string& out) {
    const std::string_view t = lx.text;
    const char quote = t[lx.pos];
    // Each kind of quote has its own escape character: the backslash in double quotes, the bar in
    // single quotes.
    const char escape = quote == '"' ? '\\' : '|';
    std::size_t i = lx.pos + 1;
    while (true) {
        if (i >= t.size() || static_cast<unsigned char>(t[i]) < 0x20) {
            lx.error = KV_SCAN_STRING_OPEN;
            return false;
        }
        if (t[i] == quote)
            break;
        // Steps over the escaped character, so an escaped quote does not close the string.
        if (t[i] == escape) {
            ++i;
            if (i >= t.size() || static_cast<unsigned char>(t[i]) < 0x20) {
                lx.error = KV_SCAN_STRING_OPEN;
                return false;
            }
        }
        ++i;
    }
    std::string part(t.substr(lx.pos + 1, i - lx.pos - 1));
    str_unescape(part, escape);
    // Appended, not assigned, because scan_token() joins neighbouring strings in the same buffer.
    out += part;
    advance(lx, i + 1 - lx.pos);
    return true;
}

int scan_token(kv_kisp_lexer& lx) {
    if (lx.error != 0 || !skip_blanks(lx))
        return KV_TK_END;
    // Taken after the blanks, so that a reported position is that of the token and not of the
    // space before it.
    lx.token_line = lx.line;
    lx.token_col = lx.col;
    lx.token_line_start = lx.line_start;
    const std::string_view t = lx.text;
    if (lx.pos >= t.size())
        return KV_TK_END;
    const std::string_view rest = t.substr(lx.pos);
    for (const kv_kisp_token_row& row : kv_kisp_token_table) {
        if (rest[0] != row.text[0] || !rest.starts_with(row.text))
            continue;
        // For "integer" the row "int" fits, but the next character is "e", so the search ends and
        // the whole word is read below. For "int(" the keyword stands.
        if (row.token >= 10 && row.text.size() < rest.size() && is_word_char(rest[row.text.size()]))
            break; // a longer word: an identifier
        lx.value.assign(row.text);
        advance(lx, row.text.size());
        return row.token;
    }
    const char c = rest[0];
    if (is_letter(c) || c == '_') {
        std::size_t n = 1;
        while (n < rest.size() && is_word_char(rest[n]))
            ++n;
        lx.value.assign(rest.substr(0, n));
        advance(lx, n);
        return KV_TK_IDENT;
    }
    if (c == '"' || c == '\'') {
        lx.value.clear();
        if (!read_quoted(lx, lx.value))
            return KV_TK_END;
        // Strings that follow each other, separated by blanks and comments only, are one.
        while (true) {
            // Looking for a further string moves the position over blanks and comments, so the
            // place behind the current string is remembered in case none follows.
            const std::size_t pos = lx.pos;
            const std::size_t line_start = lx.line_start;
            const int line = lx.line;
            const int col = lx.col;
            if (!skip_blanks(lx) || lx.pos >= t.size() || (t[lx.pos] != '"' && t[lx.pos] != '\'')) {
                // Back to the end of the string: an open comment is met by the next token.
                lx.pos = pos;
                lx.line_start = line_start;
                lx.line = line;
                lx.col = col;
                lx.error = 0;
                break;
            }
            if (!read_quoted(lx, lx.value))
                return KV_TK_END;
        }
        return KV_TK_STRING_CONST;
    }
    if (is_digit(c) || c == '+' || c == '-') {
        const kv_kisp_number num = kisp_number_read(t, lx.pos);
        // A sign without a number behind it becomes an unknown token of one character.
        if (num.int_length == 0 && num.double_length == 0) {
            lx.value.assign(1, c);
            advance(lx, 1);
            return KV_TK_UNKNOWN;
        }
        // The longer reading wins and a tie goes to the int: "12" has lengths 2 and 2 and is an
        // int, "12.5" has 2 and 4 and is a double.
        if (num.int_length >= num.double_length) {
            lx.ivalue = num.i;
            lx.dvalue = num.i;
            lx.value.assign(rest.substr(0, num.int_length));
            advance(lx, num.int_length);
            return KV_TK_INT_CONST;
        }
        lx.dvalue = num.d;
        lx.ivalue = platform::trunc_sat<std::int32_t>(num.d);
        lx.value.assign(rest.substr(0, num.double_length));
        advance(lx, num.double_length);
        return KV_TK_DOUBLE_CONST;
    }
    lx.value.assign(1, c);
    advance(lx, 1);
    return KV_TK_UNKNOWN;
}

} // namespace

// Reads the text at pos both as an int and as a double and reports how many characters each
// reading used, the sign included. A length of 0 means that there is no such number.
kv_kisp_number kisp_number_read(std::string_view text, std::size_t pos) {
    kv_kisp_number num;
    std::size_t i = pos;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t digits_start = i;
    while (i < text.size() && is_digit(text[i]))
        ++i;
    const std::size_t int_digits = i - digits_start;
    if (int_digits > 0) {
        // The integer, saturated to 32 bits.
        std::int64_t v = 0;
        // Capped at 2147483648 after each digit, so a long row of digits cannot overflow v. That
        // cap is exact for the smallest negative int; a positive value is cut to 2147483647 below.
        for (std::size_t k = digits_start; k < i; ++k) {
            v = v * 10 + (text[k] - '0');
            if (v > std::int64_t{INT_MAX} + 1)
                v = std::int64_t{INT_MAX} + 1;
        }
        if (negative)
            v = -v;
        num.i = static_cast<std::int32_t>(v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : v));
        num.int_length = i - pos;
    }
    // The double: digits, an optional fraction, an optional exponent with digits.
    std::size_t frac_digits = 0;
    std::size_t j = i;
    if (j < text.size() && text[j] == '.') {
        ++j;
        while (j < text.size() && is_digit(text[j])) {
            ++j;
            ++frac_digits;
        }
    }
    // A sign or a point alone is no number, and both lengths stay 0.
    if (int_digits + frac_digits == 0)
        return num;
    if (j < text.size() && (text[j] == 'e' || text[j] == 'E')) {
        std::size_t k = j + 1;
        if (k < text.size() && (text[k] == '+' || text[k] == '-'))
            ++k;
        const std::size_t exp_start = k;
        while (k < text.size() && is_digit(text[k]))
            ++k;
        // The exponent counts only with digits: "1e5" is read to its end, while "1e+" stops after
        // the 1.
        if (k > exp_start)
            j = k;
    }
    double d = 0.0;
    // Starts behind the sign, because from_chars does not accept a plus; the minus is applied at
    // the end.
    const char* first = text.data() + digits_start;
    const char* last = text.data() + j;
    const auto result = std::from_chars(first, last, d, std::chars_format::general);
    // from_chars leaves d unchanged in this case, so the value is set by hand: "1e999" becomes
    // infinity and "1e-999" becomes 0.
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the double range: as the C reading, infinity or 0 by the exponent's sign.
        const std::string_view all(first, static_cast<std::size_t>(last - first));
        const std::size_t e = all.find_first_of("eE");
        const bool tiny = e != std::string_view::npos && e + 1 < all.size() && all[e + 1] == '-';
        d = tiny ? 0.0 : HUGE_VAL;
    }
    num.d = negative ? -d : d;
    num.double_length = j - pos;
    return num;
}

namespace {
std::size_t skip_leading(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && is_space(text[i]))
        ++i;
    return i;
}
} // namespace

// Leading blanks are allowed, trailing ones are not: " 12" passes, "12 " fails. Too large a number
// is saturated, not refused. out is written only on success, which cast_slot() relies on.
bool kisp_text_to_int(std::string_view text, std::int32_t& out) {
    const std::size_t start = skip_leading(text);
    const kv_kisp_number num = kisp_number_read(text, start);
    if (num.int_length == 0 || start + num.int_length != text.size())
        return false;
    out = num.i;
    return true;
}

// As strict as the int reader about what follows the number, but "1e5" and "12." pass.
bool kisp_text_to_double(std::string_view text, double& out) {
    const std::size_t start = skip_leading(text);
    const kv_kisp_number num = kisp_number_read(text, start);
    const std::size_t n = num.double_length > num.int_length ? num.double_length : num.int_length;
    if (n == 0 || start + n != text.size())
        return false;
    out = num.double_length > 0 ? num.d : num.i;
    return true;
}

// Ignores what follows the number and gives 0 when there is none, so a caller cannot tell "0" from
// "abc".
double kisp_text_number(std::string_view text) {
    const kv_kisp_number num = kisp_number_read(text, skip_leading(text));
    return num.double_length > 0 ? num.d : 0.0;
}

void kisp_lexer_init(kv_kisp_lexer& lexer, std::string_view text) {
    const std::size_t nul = text.find('\0');
    // A fresh lexer also clears an old error and a pushed token, so one object can serve several
    // texts.
    lexer = kv_kisp_lexer{};
    lexer.text = nul == std::string_view::npos ? text : text.substr(0, nul);
}

int kisp_lex(kv_kisp_lexer& lexer) {
    // The token's text and values are still in the lexer, since pushing back changes only this
    // mark.
    if (lexer.pushed != 0) {
        lexer.pushed = 0;
        return lexer.token;
    }
    try {
        lexer.token = scan_token(lexer);
    } catch (const std::bad_alloc&) {
        // Lack of memory becomes a scanner error, so it ends the scan like the others instead of
        // leaving as an exception.
        lexer.error = KV_SCAN_NO_MEMORY;
        lexer.token = KV_TK_END;
    }
    return lexer.token;
}

// Holds one token only: a second push before the next kisp_lex has no further effect.
void kisp_lex_push_back(kv_kisp_lexer& lexer) {
    lexer.pushed = 1;
}

} // namespace kelvo
