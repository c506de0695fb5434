// Transformation strings: rules that map an input text to an output text, such as value ranges
// mapped linearly onto other ranges, single values or texts mapped onto texts, and a rule for
// everything else.
#include "engine/core/text_helpers.h"
#include "engine/script/kisp.h"
#include "engine/script/kisp_internal.h"
#include "platform/base/c_format.h"

namespace kelvo {

namespace {

// Reads rules of the form "source:target", optionally in parentheses, from left to right and
// applies the first whose source matches the input. rule_parser fills a source and a target part,
// matches tests the source, and output builds the result. The last rule applies even without a
// match. Rules are parsed only as far as needed, so an error behind the applied rule goes
// unnoticed.
constexpr int KV_TR_TEXT_STEPS = 246;

// ANY is written "*": as a source it matches every input, as a target it hands the input through
// unchanged.
enum part_kind { ANY, NUMBER, TEXT };

// The bounds keep their written order. It matters for a target, where "200-100" falls as the input
// rises; a source is sorted when used.
struct part {
    part_kind kind = ANY;
    double a = 0.0; // a range's bounds; equal for a single number
    double b = 0.0;
    std::string text;
};

class rule_parser {
public:
    explicit rule_parser(std::string_view s) : s_(s) {}

    std::size_t pos() const { return pos_; }
    // Skips blanks first, so trailing blanks do not hide that the rule just read was the last one.
    bool at_end() {
        blanks();
        return pos_ >= s_.size();
    }

    // One rule; false on a parse error (pos() is where it stopped).
    bool rule(part& source, part& target) {
        blanks();
        const bool paren = peek('(');
        if (paren)
            ++pos_;
        if (!read_part(source))
            return false;
        blanks();
        if (!peek(':'))
            return false;
        ++pos_;
        if (!read_part(target))
            return false;
        if (paren) {
            blanks();
            if (!peek(')'))
                return false;
            ++pos_;
        }
        return true;
    }

private:
    bool peek(char c) const { return pos_ < s_.size() && s_[pos_] == c; }
    void blanks() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t'))
            ++pos_;
    }
    static bool ends_text(char c) { return c == ' ' || c == '\t' || c == ':' || c == ')'; }

    bool read_part(part& p) {
        p = part{};
        blanks();
        if (pos_ >= s_.size())
            return false;
        const char c = s_[pos_];
        if (c == '*') {
            ++pos_;
            return true;
        }
        if (c == '\'' || c == '"')
            return quoted(p);
        const std::size_t start = pos_;
        // A number counts only when a blank, ":", ")" or the end follows. For "12ab" the reader
        // goes back to the start and takes the whole word as text.
        if (number(p) && (pos_ >= s_.size() || ends_text(s_[pos_])))
            return true;
        pos_ = start;
        return unquoted(p);
    }

    // A number or a range "n-m", blanks allowed around the "-".
    bool number(part& p) {
        kv_kisp_number n = kisp_number_read(s_, pos_);
        std::size_t len = std::max(n.int_length, n.double_length);
        if (len == 0)
            return false;
        p.kind = NUMBER;
        // The longer of the two readings wins, and the double reading wins a tie.
        p.a = p.b = n.double_length >= n.int_length ? n.d : n.i;
        pos_ += len;
        const std::size_t after = pos_;
        blanks();
        if (peek('-')) {
            ++pos_;
            blanks();
            n = kisp_number_read(s_, pos_);
            len = std::max(n.int_length, n.double_length);
            if (len > 0) {
                p.b = n.double_length >= n.int_length ? n.d : n.i;
                pos_ += len;
                return true;
            }
        }
        // A "-" without a number behind it is not part of a range, so the position returns to just
        // after the first number. "5-x" is then refused by the caller's check and read as text.
        pos_ = after;
        return true;
    }

    bool quoted(part& p) {
        const char quote = s_[pos_++];
        const char escape = quote == '\'' ? '\\' : '|';
        const std::size_t start = pos_;
        // An escaped character is skipped together with its escape sign, so an escaped quote does
        // not end the text; the pair counts as one step. The length test keeps an escape sign at
        // the very end from moving the position past the string. A missing closing quote is
        // accepted.
        for (int steps = 0; steps < KV_TR_TEXT_STEPS && pos_ < s_.size() && s_[pos_] != quote;
             ++steps)
            pos_ += s_[pos_] == escape && pos_ + 1 < s_.size() ? 2 : 1;
        p.kind = TEXT;
        p.text.assign(s_.substr(start, pos_ - start));
        str_unescape(p.text, escape);
        if (peek(quote))
            ++pos_;
        return true;
    }

    bool unquoted(part& p) {
        const std::size_t start = pos_;
        for (int steps = 0; steps < KV_TR_TEXT_STEPS && pos_ < s_.size() && !ends_text(s_[pos_]);
             ++steps)
            ++pos_;
        // An empty part is an error, as in ":x"; an empty text has to be written with quotes.
        if (pos_ == start)
            return false;
        p.kind = TEXT;
        p.text.assign(s_.substr(start, pos_ - start));
        return true;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
};

bool matches(const part& source, std::string_view input, double value) {
    switch (source.kind) {
    case ANY:
        return true;
    case TEXT:
        return input == source.text;
    default:
        // Both bounds belong to the range and may stand in either order: "10-1" matches 1 through
        // 10.
        return value >= std::min(source.a, source.b) && value <= std::max(source.a, source.b);
    }
}

std::string output(const part& source, const part& target, std::string_view input, double value) {
    switch (target.kind) {
    case ANY:
        return std::string(input);
    case TEXT:
        return target.text;
    default:
        break;
    }
    if (target.a == target.b)
        return platform::format("%g", target.a);
    const double s1 = std::min(source.a, source.b);
    const double s2 = std::max(source.a, source.b);
    // A text or "*" source, and a single number (s1 = s2), give the target's first bound.
    if (source.kind != NUMBER || s1 == s2)
        return platform::format("%g", target.a);
    // Linear mapping: with "0-10:100-200" the input 2.5 gives 2.5 * 100 / 10 + 100 = 125. As a
    // last rule it may be used outside its range and then extrapolates, so 20 gives 300. "%g"
    // keeps six significant digits.
    return platform::format("%g", (value - s1) * (target.b - target.a) / (s2 - s1) + target.a);
}

} // namespace

// Returns 1 when a rule was applied. On a parse error, or when there are no rules, out stays a
// copy of the input, the position is logged and 0 is returned.
int kisp_tr_apply(std::string_view rules, std::string_view input, std::string& out) {
    out.assign(input);
    const double value = kisp_text_number(input);
    rule_parser parser(rules);
    part source;
    part target;
    while (!parser.at_end()) {
        if (!parser.rule(source, target))
            break;
        if (parser.at_end() || matches(source, input, value)) {
            out = output(source, target, input, value);
            return 1;
        }
    }
    kisp_log_line(platform::format("Error in transformation-string \"%s\" at pos %d\n",
                                   std::string(rules).c_str(), static_cast<int>(parser.pos())));
    return 0;
}

} // namespace kelvo
