// Tokenizer of the engine's text files and the writer of quoted byte strings it reads back.
//
// Token syntax (stream and memory form alike):
// - blank, tab and line feed separate tokens;
// - a token runs up to the next separator; from a double quote on it runs up to the next double
//   quote instead (the quotes are not part of the token, separators inside are ordinary bytes);
//   a quote may also open in the middle of a token, and the closing quote ends the token;
// - outside quotes "/*" starts a comment that ends after the next "*/"; a comment between or
//   inside tokens is skipped; any other slash is an ordinary byte ("12/5/96" stays as it is);
// - a backslash with up to three octal digits stands for the byte of that value, in quoted and
//   unquoted text; inside quotes every other byte is literal.
//
// Every byte value, 0xFF included, is data; only the real end of the input ends it.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {
class TextFile;
}

namespace kelvo {

// Reads one token from the stream into buf and answers its length. At most n bytes are stored,
// followed by a NUL (buf holds n + 1 bytes); the rest of a longer token is consumed and dropped.
// A decoded escape may put a NUL byte inside the token (the length tells).
// `end` is set when the input ends before any byte of a token, and when an escape cannot be read
// (a backslash not followed by an octal digit); the token is then empty. Otherwise it is cleared,
// so a last token without a line end is delivered with `end` false and the next call sets it.
std::size_t tok_read(platform::TextFile& in, char* buf, std::size_t n, bool& end);

// The same over text in memory, which ends at the end of the view or at a NUL byte; the view is
// advanced past what was read. Here an escape consumes the three characters after the backslash
// and decodes the octal digits they begin with; an escape that is cut by the end of the text,
// holds no digit or decodes to 0 empties the token and sets `end`.
std::size_t tok_read_mem(std::string_view& text, char* buf, std::size_t n, bool& end);

// True for the token separators blank, tab and line feed.
bool tok_is_delimiter(int c);

// When c is a slash and the next byte an asterisk, skips to the end of the comment (or of the
// input) and answers true. Otherwise answers false and leaves the input where it was.
bool tok_skip_comment(int c, platform::TextFile& in);
bool tok_skip_comment_mem(int c, std::string_view& text);

// For c a backslash: reads the escape that follows and answers its byte (0..255, the octal value
// modulo 256), or -1 when there is none. The stream form reads up to three octal digits right
// after the backslash; the memory form consumes three characters (fewer only at the end of the
// text, which answers -1) and decodes the octal digits at their start.
int tok_read_escape(int c, platform::TextFile& in);
int tok_read_escape_mem(int c, std::string_view& text);

// Writes data as a quoted byte string: a double quote, the bytes, a double quote. A line feed is
// written as it is; the double quote, the backslash and every byte below 32 or above 127 as a
// backslash and three octal digits; all other bytes as they are. Answers data.size(); when a
// write fails, sets `error` (it is never cleared here) and answers 0.
std::size_t tok_write_quoted(platform::TextFile& out, std::string_view data, bool& error);

} // namespace kelvo
