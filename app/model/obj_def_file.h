// The object-definition files: one field table per file kind drives both the reader and the
// writer, so the two cannot drift apart.
//
// A file is a header line "<keyword> <current index>", then per definition a name line (the
// whole line) and the kind's value lines of blank-separated fields: integers, doubles written
// with six decimals, and words.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmar {

class CObjDefTable;

enum class FieldKind {
    integer,
    real,
    word,      // one word of at most 119 characters (symbol file names)
    axis_line, // an integer kept in 0..5 when read
};

struct DefField {
    FieldKind kind;
    // The field of a slot (and of member line 0..5 on per-member lines).
    void* (*at)(CObjDefTable& table, int slot, int member);
};

struct DefLine {
    std::span<const DefField> fields;
    bool per_member;     // written six times, once per member line 0..5
    bool trailing_blank; // a blank before the line end
};

struct DefFileFormat {
    const char* file_name;
    const char* keyword;
    std::span<const DefLine> lines;
    // Fields that the file does not hold but that move with their definition.
    std::span<const DefField> unstored;
    int bad_header_id; // string-table id, or 0 for the fixed text
    const char* bad_header_text;
    int read_error_id;
    const char* read_error_text;
    // Makes the five default definitions (the table is empty).
    void (*make_defaults)(CObjDefTable& table);
};

inline constexpr int kMaxWordLength = 119;

// Fills the table from a file's bytes (nullopt: there is no file) as the table's constructor
// does, with its messages: a missing file or a bad one gives the defaults. Lines the table does
// not take (a bad header, a value that is not a number of its field, a name already present, a
// refused definition, definitions beyond the most the table holds) are counted, and the user is
// told their number once.
void read_definitions(CObjDefTable& table, const DefFileFormat& format,
                      std::optional<std::string_view> bytes);
// The file's text with LF line ends.
std::string write_definitions(const CObjDefTable& table, const DefFileFormat& format);

// Copies every field of the format from slot from to slot to.
void copy_definition_fields(CObjDefTable& table, const DefFileFormat& format, int to, int from);

} // namespace velmar
