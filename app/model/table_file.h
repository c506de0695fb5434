// What the program's table files share: reading a file of the start directory, splitting its
// lines, writing it anew without losing the old one, and the tables' messages.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

#include "platform/appkit/message_box.h"

namespace velmar {

// Tag of a table that is neither read from nor written to its file (tests, tools).
struct Detached {};
inline constexpr Detached kDetached{};

// The bytes of a file of the start directory (any letter case of its name), CR LF read as LF;
// nullopt when it does not exist or cannot be opened.
std::optional<std::string> read_table_file(const char* name);

// Writes text (LF line ends, written as CR LF) as a file of the start directory, under an
// existing case variant of its name. The text goes to a new file beside it first
// (platform::FileReplacement), which replaces the old file only when every write succeeded;
// false when nothing was replaced.
bool write_table_file(const char* name, std::string_view text);

// A table that could not take every line of its file is written at exit beside the file, under
// this name, so that the user's file keeps what the program did not understand.
std::string side_file_name(const char* name);

// Writes a table at exit: over its file when the file was read whole, else beside it.
bool write_table_back(const char* name, std::string_view text, bool read_whole);

// Tells the user, once per file, how many lines of the table file were not taken and that the
// file stays as it is.
void report_lines_not_taken(const char* name, int count);

// The number of lines of a text as LineReader splits it.
int count_lines(std::string_view text);

// The lines of a text, LF or CR LF. A line ends at its first NUL or CR: a C string stopped at a
// NUL, and a CR cannot belong to a name or value.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}
    // The next line; false at the end. full_length is the line's length before the cut.
    bool next(std::string_view& line, std::size_t* full_length = nullptr);

private:
    std::string_view text_;
};

// Shows a string-table text of the program in a message box.
int show_message(int string_id,
                 platform::appkit::MbButtons buttons = platform::appkit::MbButtons::ok);

// True for the white space that ends a word in a scanned line.
inline bool is_scan_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Takes the next word (a run of bytes that are not white space) from rest; false when none is
// left.
bool take_word(std::string_view& rest, std::string_view& word);

// QString of CP1252 bytes.
QString from_cp1252(std::string_view bytes);

} // namespace velmar
