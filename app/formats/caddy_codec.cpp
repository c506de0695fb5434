/*
 * Translates between Record values and their binary form, and parses small texts: a version
 * number, a padded name and a table of layer colours. One constant table says for each letter
 * where its reals, words and texts lie in the data block; decoding and encoding both walk it, so
 * changing an entry alters both directions. A record is the head, the letter, a length byte and
 * the data, except that E ends after its letter. Compile-time checks keep the table's offsets and
 * slots in bounds, so the loops index record slots without tests.
 */
#include "app/formats/caddy_codec.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace velmar::caddy {
namespace {

constexpr Field R(std::uint8_t offset, std::uint8_t slot) {
    return {offset, FieldType::real, slot};
}
constexpr Field W(std::uint8_t offset, std::uint8_t slot) {
    return {offset, FieldType::word, slot};
}
// Here the slot member carries the size in bytes; for R and W it is an array index.
constexpr Field T(std::uint8_t offset, std::uint8_t size) {
    return {offset, FieldType::text, size};
}
constexpr Field kCode{30, FieldType::code, 0};

// The 15 letters with their data length, kind and fields.
constexpr Letter kLetters[] = {
    {'V', 25, 0, 1, {T(0, 25)}},
    {'Q', 32, 0, 2, {R(0, 0), R(8, 1)}},
    {'X', 32, 0, 2, {R(0, 0), R(8, 1)}},
    {'E', 0, 0, 0, {}},
    {'K', 72, 1, 7, {R(0, 0), R(8, 1), R(16, 2), R(24, 3), W(32, 0), W(34, 1), R(36, 4)}},
    {'k',
     80,
     2,
     9,
     {R(0, 0), R(8, 1), R(16, 2), R(24, 3), W(32, 0), W(34, 1), R(36, 4), R(44, 5), R(52, 6)}},
    {'N', 48, 3, 4, {R(0, 0), R(8, 1), R(16, 2), R(24, 3)}},
    {'m', 64, 4, 6, {R(0, 0), R(8, 1), R(16, 2), R(24, 3), R(32, 4), R(40, 5)}},
    {'M', 64, 5, 6, {R(0, 0), R(8, 1), R(16, 2), R(24, 3), R(32, 4), R(40, 5)}},
    {'L', 64, 6, 6, {R(0, 0), R(8, 1), R(16, 2), R(24, 3), W(32, 0), W(34, 1)}},
    {'O', 32, 7, 2, {R(0, 0), R(8, 1)}},
    {'A', 80, 8, 6, {R(0, 0), R(8, 1), R(16, 2), R(24, 3), R(32, 4), T(40, 8)}},
    {'C', 88, 9, 8, {R(0, 0), R(8, 1), R(16, 2), W(24, 0), W(26, 1), W(28, 2), kCode, T(32, 16)}},
    {'d', 72, 9, 8, {R(0, 0), R(8, 1), R(16, 2), W(24, 0), W(26, 1), W(28, 2), kCode, T(32, 16)}},
    {'D', 136, 9, 8, {R(0, 0), R(8, 1), R(16, 2), W(24, 0), W(26, 1), W(28, 2), kCode, T(32, 80)}},
};
static_assert(std::size(kLetters) == 15);

constexpr int kEndLength = 16;

constexpr std::size_t FieldSize(const Field& f) {
    switch (f.type) {
    case FieldType::real:
        return 8;
    case FieldType::word:
    case FieldType::code:
        return 2;
    case FieldType::text:
        return f.slot;
    }
    return 0;
}

// Evaluated by the compiler, so an entry that would reach outside a record or data block stops the
// build. For letter D the text starts at 32 and takes 80 bytes, ending at 112 of 136.
constexpr bool TableFits() {
    for (const Letter& l : kLetters) {
        for (std::size_t i = 0; i < l.field_count; ++i) {
            const Field& f = l.fields[i];
            if (f.offset + FieldSize(f) > l.length)
                return false;
            if (f.type == FieldType::real && f.slot >= 7)
                return false;
            if (f.type == FieldType::word && f.slot >= 3)
                return false;
            if (f.type == FieldType::text && f.slot > kMaxText)
                return false;
        }
    }
    return true;
}
static_assert(TableFits(), "every field lies inside its letter's data block and record");

constexpr bool LongestFits() {
    for (const Letter& l : kLetters)
        if (kLetterEnd + 1 + l.length > kMaxRecord)
            return false;
    return true;
}
static_assert(LongestFits());

// Low byte first whatever the host's order: the bytes 34 12 in hex give 0x1234, and FF FF gives -1
// through the unsigned step.
std::int16_t GetWord(const std::uint8_t* p) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}
void PutWord(std::uint8_t* p, std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    p[0] = static_cast<std::uint8_t>(u & 0xFF);
    p[1] = static_cast<std::uint8_t>(u >> 8);
}
double GetReal(const std::uint8_t* p) {
    std::uint64_t u = 0;
    for (int i = 7; i >= 0; --i)
        u = (u << 8) | p[i];
    return std::bit_cast<double>(u);
}
void PutReal(std::uint8_t* p, double v) {
    auto u = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i, u >>= 8)
        p[i] = static_cast<std::uint8_t>(u & 0xFF);
}

// Gives 8 for A, 16 for C and 80 for D; a letter without a text field, or an unknown one, gets
// kMaxText.
std::size_t TextCapacity(char letter) {
    if (const Letter* l = FindLetter(letter)) {
        for (std::size_t i = 0; i < l->field_count; ++i)
            if (l->fields[i].type == FieldType::text)
                return l->fields[i].slot;
    }
    return kMaxText;
}

} // namespace

std::string_view Record::Text() const {
    return {text.data(), ::strnlen(text.data(), text.size())};
}

// The letter must be set first, because it decides the length kept: 20 characters are cut to 16
// for C but kept whole for D. t must not view this record's own text, which is cleared before the
// copy.
void Record::SetText(std::string_view t) {
    text.fill(0);
    const std::size_t n = std::min({t.size(), TextCapacity(letter), kMaxText});
    std::copy_n(t.data(), n, text.data());
}

const Letter* FindLetter(char letter) {
    for (const Letter& l : kLetters)
        if (l.letter == letter)
            return &l;
    return nullptr;
}

int DataLength(char letter) {
    const Letter* l = FindLetter(letter);
    if (l == nullptr)
        return 0;
    return letter == 'E' ? kEndLength : l->length;
}

bool DecodeData(Record& record, std::span<const std::uint8_t> data) {
    const Letter* l = FindLetter(record.letter);
    if (l == nullptr)
        return false;
    for (std::size_t i = 0; i < l->field_count; ++i) {
        const Field& f = l->fields[i];
        // Data shorter than the table is accepted: a number that is missing or cut off keeps the
        // value the record had. For K with 34 bytes the four reals and the first word are read,
        // while the word at 34 and the real at 36 are passed over. Bytes past the last field are
        // ignored.
        if (f.offset >= data.size())
            continue;
        const std::uint8_t* p = data.data() + f.offset;
        const std::size_t left = data.size() - f.offset;
        switch (f.type) {
        case FieldType::real:
            if (left >= 8) {
                const double v = GetReal(p);
                // Infinity and NaN reject the record; fields decoded before this one stay changed.
                if (!std::isfinite(v))
                    return false;
                record.real[f.slot] = v;
            }
            break;
        case FieldType::word:
            if (left >= 2)
                record.word[f.slot] = GetWord(p);
            break;
        case FieldType::code:
            if (left >= 2)
                record.code = {p[0], p[1]};
            break;
        case FieldType::text: {
            // A cut-off text is taken as far as it goes: with 40 data bytes of C, 8 of its 16
            // characters are left. A zero byte ends it sooner.
            const std::size_t n = std::min<std::size_t>(f.slot, left);
            const auto* end = std::find(p, p + n, std::uint8_t{0});
            record.text.fill(0);
            std::copy(p, end, record.text.begin());
            break;
        }
        }
    }
    return true;
}

void EncodeData(const Record& record, std::span<std::uint8_t> out) {
    // Zeroing first gives the gaps between fields and the rest after a short text a fixed content;
    // an unknown letter or too small a span leaves only zeros.
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    const Letter* l = FindLetter(record.letter);
    if (l == nullptr || out.size() < l->length)
        return;
    for (std::size_t i = 0; i < l->field_count; ++i) {
        const Field& f = l->fields[i];
        std::uint8_t* p = out.data() + f.offset;
        switch (f.type) {
        case FieldType::real:
            PutReal(p, record.real[f.slot]);
            break;
        case FieldType::word:
            PutWord(p, record.word[f.slot]);
            break;
        case FieldType::code:
            p[0] = record.code[0];
            p[1] = record.code[1];
            break;
        case FieldType::text: {
            const std::string_view t = record.Text();
            std::copy_n(t.data(), std::min<std::size_t>(t.size(), f.slot), p);
            break;
        }
        }
    }
}

bool DecodeHead(std::span<const std::uint8_t, kLetterEnd> head, Record& record) {
    record = Record{};
    record.marker = GetWord(&head[0]);
    record.color = GetWord(&head[2]);
    record.layer = GetWord(&head[4]);
    record.letter = static_cast<char>(head[kHeadSize]);
    return FindLetter(record.letter) != nullptr;
}

// Returns the bytes used; 0 covers input that ends early as well as an unknown letter or a bad
// real, and the record may then be partly filled.
std::size_t DecodeRecord(std::span<const std::uint8_t> bytes, Record& record) {
    record = Record{};
    if (bytes.size() < kLetterEnd || !DecodeHead(bytes.first<kLetterEnd>(), record))
        return 0;
    if (record.letter == 'E')
        return kLetterEnd;
    if (bytes.size() < kLetterEnd + 1)
        return 0;
    // The stored length, not the table's, decides how far to advance: a Q with 40 data bytes uses
    // the first 16 and still skips all 40.
    const std::size_t n = bytes[kLetterEnd];
    if (bytes.size() < kLetterEnd + 1 + n)
        return 0;
    if (!DecodeData(record, bytes.subspan(kLetterEnd + 1, n)))
        return 0;
    return kLetterEnd + 1 + n;
}

std::size_t EncodeRecord(const Record& record, std::span<std::uint8_t, kMaxRecord> out) {
    const Letter* l = FindLetter(record.letter);
    if (l == nullptr)
        return 0;
    std::uint8_t* p = out.data();
    PutWord(p, record.marker);
    PutWord(p + 2, record.color);
    PutWord(p + 4, record.layer);
    p[6] = 0;
    p[7] = 0;
    p[kHeadSize] = static_cast<std::uint8_t>(record.letter);
    if (record.letter == 'E')
        return kLetterEnd;
    // A record read from a shorter or longer block is written with the table's length.
    p[kLetterEnd] = l->length;
    EncodeData(record, {p + kLetterEnd + 1, l->length});
    return kLetterEnd + 1 + l->length;
}

bool ParseVersion(std::string_view text, std::int32_t& version) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    double value = 0.0;
    // Parsing stops at the first character that is not part of the number, so "1.02b" gives 102.
    const auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value,
                                           std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) {
        version = value < 0 ? std::numeric_limits<std::int32_t>::min()
                            : std::numeric_limits<std::int32_t>::max();
        return true;
    }
    if (ec != std::errc{} || !std::isfinite(value))
        return false;
    // Rounded, not cut: 2.3 times 100 is slightly below 230 in binary and would become 229. The
    // clamp comes before the cast, which is undefined for values outside the target's range.
    const double scaled = std::round(value * 100.0);
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    version = static_cast<std::int32_t>(std::clamp(scaled, lo, hi));
    return true;
}

std::string_view TrimName(std::string_view name) {
    // The length 2 is needed, or the literal would end at its zero byte. "AB CD" gives "AB", a
    // leading blank gives an empty name, and with neither byte present end is npos and the whole
    // name stays.
    const std::size_t end = name.find_first_of(std::string_view(" \0", 2));
    return name.substr(0, end);
}

namespace {

// One line after another, without its LF or CR LF.
class Lines {
public:
    // Keeps only a view, so the content must outlive this object and the lines it hands out.
    explicit Lines(std::string_view content) : rest_(content) {}
    bool Next(std::string_view& line) {
        if (rest_.empty())
            return false;
        const std::size_t lf = rest_.find('\n');
        line = rest_.substr(0, lf);
        rest_ = lf == std::string_view::npos ? std::string_view{} : rest_.substr(lf + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return true;
    }

private:
    std::string_view rest_;
};

constexpr std::size_t kInfFieldWidth = 4;
constexpr std::size_t kInfWideLine = 65;
constexpr int kInfLargestColour = 126;

// A field: blanks, then digits, then blanks; -1 for anything else or a colour out of range.
int InfField(std::string_view f) {
    std::size_t i = 0;
    while (i < f.size() && f[i] == ' ')
        ++i;
    int value = 0;
    const auto [ptr, ec] = std::from_chars(f.data() + i, f.data() + f.size(), value);
    if (ec != std::errc{} || ptr == f.data() + i)
        return -1;
    for (const char* p = ptr; p != f.data() + f.size(); ++p)
        if (*p != ' ')
            return -1;
    return value >= 0 && value <= kInfLargestColour ? value : -1;
}

void InfLine(InfTable& table, std::string_view line, int first_layer, int fields) {
    for (int k = 0; k < fields; ++k) {
        const std::size_t at = static_cast<std::size_t>(k) * kInfFieldWidth;
        if (at >= line.size())
            return;
        const int layer = first_layer + k;
        if (layer > kInfLayers)
            return;
        // Layers count from 1, the table from 0. A last field cut by the line's end is parsed from
        // what is left.
        table[static_cast<std::size_t>(layer - 1)] = InfField(line.substr(at, kInfFieldWidth));
    }
}

} // namespace

InfTable ParseInf(std::string_view content) {
    InfTable table;
    table.fill(-1);
    Lines lines(content);
    std::string_view line;
    bool found = false;
    while (!found && lines.Next(line))
        found = line.find("ZUORDNUNG") != std::string_view::npos;
    // The line straight after the heading is read and dropped; the second one is the first with
    // data.
    if (!found || !lines.Next(line) || !lines.Next(line))
        return table;
    // Sixteen fields of 4 make 64 characters, so a line longer than 65 selects the layout with 255
    // fields a line, whose second line begins at layer 256.
    if (line.size() > kInfWideLine) {
        constexpr int kWide = 255;
        InfLine(table, line, 1, kWide);
        if (lines.Next(line))
            InfLine(table, line, kWide + 1, kWide);
        return table;
    }
    constexpr int kNarrow = 16;
    constexpr int kNarrowLines = 32;
    for (int row = 0; row < kNarrowLines; ++row) {
        // Row 0 is already in line. Row 1 starts at layer 17 and row 31 at 497; missing rows leave
        // their layers at -1.
        if (row > 0 && !lines.Next(line))
            break;
        InfLine(table, line, 1 + row * kNarrow, kNarrow);
    }
    return table;
}

} // namespace velmar::caddy
