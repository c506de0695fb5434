// The bytes of the record files of the CADdy drawing program: drawings (PIC) and symbols (SYB).
//
// A record is an 8-byte head (area marker, colour and layer as little-endian int16, two reserved
// bytes), a letter, and for every letter but 'E' a length byte n and n data bytes. One table of
// the 15 letters gives each its data length, the kind number the import dispatches on and the
// offsets and types of its fields; decoding and encoding a record both walk it, so reader and
// writer cannot drift. Points are stored y first, x second.
//
// Also here: the colour table of the INF files that accompany drawings, and the symbol name cut.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace velmar::caddy {

inline constexpr std::size_t kHeadSize = 8;
// The head and the letter; the length byte follows for every letter but 'E'.
inline constexpr std::size_t kLetterEnd = kHeadSize + 1;
inline constexpr std::size_t kMaxText = 80;

enum class FieldType : std::uint8_t { real, word, code, text };

// One field: its byte offset in the data block, its type, the slot of the record it fills (index
// into real or word; for a text its byte size).
struct Field {
    std::uint8_t offset;
    FieldType type;
    std::uint8_t slot;
};

struct Letter {
    char letter;
    std::uint8_t length; // data length written; 0 for 'E', which has no data
    std::uint8_t kind;
    std::uint8_t field_count;
    std::array<Field, 9> fields;
};

// The decoded record. real and word hold the letter's doubles and int16 values in the order of
// its layout; text the version, name or text up to its first zero.
struct Record {
    std::int16_t marker = 0;
    std::int16_t color = 0;
    std::int16_t layer = 0;
    char letter = 0;
    std::array<double, 7> real{};
    std::array<std::int16_t, 3> word{};
    std::array<std::uint8_t, 2> code{};
    std::array<char, kMaxText + 1> text{};

    std::string_view Text() const;
    // Copies at most the letter's text field (and at most 80 bytes) of t, zero-terminated.
    void SetText(std::string_view t);
    friend bool operator==(const Record&, const Record&) = default;
};

// The letter's row, null for an invalid letter.
const Letter* FindLetter(char letter);
// The data length the writer uses: 0 for an invalid letter, 16 for 'E' (nothing follows it).
int DataLength(char letter);

// Fills the record's fields from n data bytes (the head and letter already set): fields the block
// does not reach stay 0, a text ends at its first zero, its field's end or the block's end.
// False when a double among the letter's fields is not finite.
bool DecodeData(Record& record, std::span<const std::uint8_t> data);
// The data block of the letter's length with the fields at their offsets, zeros elsewhere.
void EncodeData(const Record& record, std::span<std::uint8_t> out);

// The longest record: head, letter, length byte and the longest data block.
inline constexpr std::size_t kMaxRecord = kLetterEnd + 1 + 136;

// The head and letter of a record (the rest cleared); false for an invalid letter.
bool DecodeHead(std::span<const std::uint8_t, kLetterEnd> head, Record& record);
// A whole record from bytes: the number of bytes it took, or 0 when the bytes end inside it,
// the letter is invalid or a double is not finite.
std::size_t DecodeRecord(std::span<const std::uint8_t> bytes, Record& record);
// The whole record into out: its size, 0 for an invalid letter.
std::size_t EncodeRecord(const Record& record, std::span<std::uint8_t, kMaxRecord> out);

// The version text as the file number: "7.00" is 700; the text times 100, rounded, saturated
// into int32. False when the text does not start with a number.
bool ParseVersion(std::string_view text, std::int32_t& version);

// A symbol name as looked up: the bytes up to the first blank or zero.
std::string_view TrimName(std::string_view name);

// The colours an INF file assigns to CADdy layers 1..999 (index layer - 1), -1 where none.
inline constexpr int kInfLayers = 999;
using InfTable = std::array<int, kInfLayers>;
// Reads the table from the file's bytes. The line after the one holding "ZUORDNUNG" is skipped;
// the next decides the layout: longer than 65 characters (line end not counted), two lines of
// 255 fields for layers 1..510, else 32 lines of 16 fields for layers 1..512. Fields are four
// characters wide, a decimal number after blanks; one that is not a number or lies outside
// 0..126 leaves its layer unassigned. Without "ZUORDNUNG" the table stays empty.
InfTable ParseInf(std::string_view content);

} // namespace velmar::caddy
