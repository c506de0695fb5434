// String and path helpers of the engine's readers and writers: escape decoding, file-path
// splitting and joining, number conversion, table lookup, word splitting of configuration lines
// and the two comparisons of the variable store. Texts are CP1252 bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kelvo {

// Decodes the escapes introduced by `escape` in place, left to right. For the escape character
// followed by c:
// - the end of the text: the escape character is kept;
// - b, f, n, r, t: backspace, form feed, line feed, carriage return, tab;
// - x: the hexadecimal digits that follow form a byte (modulo 256; no digit gives the byte 0);
// - a digit 0 to 7: it and up to two further decimal digits form an octal number, each further
//   digit taken modulo 8 ("\18" is the byte 8), stored as a byte (modulo 256);
// - any other c: c itself.
// The char* form works on a NUL-terminated text, terminates the result and answers its length;
// the std::string form also decodes past NUL bytes and keeps the ones it makes.
std::size_t str_unescape(char* text, char escape);
void str_unescape(std::string& text, char escape);
std::size_t str_unescape_backslash(char* text);
void str_unescape_backslash(std::string& text);

// Splits a path at its last ':', '/' or '\\'. dir_len gets the length of the directory part
// (separator included), name_len that of the file-name part, which is answered. There is no
// name (nullopt) when the separator is the last character (name_len 0), or when the name is
// exactly "." or ".." (name_len 0, dir_len the whole length). An empty path answers an empty
// name with both lengths 0.
std::optional<std::string_view> path_split(std::string_view path, std::size_t& dir_len,
                                           std::size_t& name_len);

// The name with the extension appended: directly when the name already holds a '.', else after
// a new '.' ("litt.txt" + "bin" is "litt.txtbin", "litt" + "bin" is "litt.bin").
std::string path_ext_set(std::string_view name, std::string_view ext);

// Joins directory and file name with one '/': trailing slashes of the directory are dropped
// first (a directory of slashes only gives "/" and the name). An empty directory gives the name
// alone, an empty name the directory as it is. '/' is the separator on every platform.
std::string path_join(std::string_view dir, std::string_view name);

// The integer read with "%d" and the double read with "%lf", locale-free; 0 when none.
int str_to_int(std::string_view text);
double str_to_double(std::string_view text);

// Looks the word up in the table (exact, case-sensitive). index is the position of the first
// equal entry, or -1; answers whether there was one.
bool str_table_find(std::string_view word, std::span<const std::string_view> table, int& index);

// The next word of a configuration line from pos on; pos moves behind it. Blanks (only the
// blank character) are skipped; a word ends at a blank, a line feed or the end of the line. A
// double quote, at the start of the word or inside it, opens a quoted part that may hold blanks
// and runs to the next double quote (or to a line feed or the end of the line); the quotes are
// dropped and the word ends behind the closing quote. Two quotes in a row give the empty word;
// at the end of the line the word is empty too.
std::string str_next_word(std::string_view line, std::size_t& pos);

// Compares at most n characters, ASCII letters without regard to case, stopping at the end of
// either text (a NUL byte also ends a text). Answers 0 when equal, else the difference of the
// first differing characters (both folded to lower case).
int str_ncompare_nocase(std::string_view a, std::string_view b, std::size_t n);

// The 1-based position of the first c in the text; when c does not occur, the length of the
// text (the caller checks the character found there).
std::size_t str_char_pos(std::string_view text, char c);

} // namespace kelvo
