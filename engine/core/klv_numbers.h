// Numbers of ASCII drawing files: read from a text stream the way "%d" and "%lf" read them and
// written the way "%d" and "%1.16e" write them, locale-free, without a format string to parse
// per number (drawing files hold millions of them).
#pragma once

#include <cstdint>
#include <limits>
#include <string>

namespace platform {
class BinaryFile;
class TextFile;
} // namespace platform

namespace kelvo {

// Skips white space and reads an optionally signed decimal integer; the byte after it stays in
// the stream. False when no digit comes or the number does not fit 64 bits.
bool klv_read_integer(platform::TextFile& in, std::int64_t& value);

// klv_read_integer, and false unless lo <= value <= hi.
bool klv_read_integer_in(platform::TextFile& in, std::int64_t lo, std::int64_t hi,
                         std::int64_t& value);

// A field of 16 bits: -32768..65535, the low 16 bits kept (40000 gives -25536).
bool klv_read_i16(platform::TextFile& in, std::int16_t& value);
// A field of 32 bits: -2^31..2^32-1, the low 32 bits kept.
bool klv_read_i32(platform::TextFile& in, std::int32_t& value);

// Skips white space and reads a decimal floating-point number ("inf" and "nan" included); the
// byte after it stays in the stream. False when none comes.
bool klv_read_double(platform::TextFile& in, double& value);

// Writes "%d" and "%1.16e" of the value at p and answers the end; p must have room for
// KV_NUMBER_ROOM bytes.
inline constexpr int KV_NUMBER_ROOM = 32;
char* klv_put_integer(char* p, std::int64_t value);
char* klv_put_double(char* p, double value);

// Appends "%d" and "%1.16e" of the value.
void klv_append_integer(std::string& out, std::int64_t value);
void klv_append_double(std::string& out, double value);

// A coordinate as compact files store it: the nearest float, with values beyond the float range
// kept at the largest float of their sign instead of turning infinite.
inline float klv_compact_float(double value) {
    constexpr double biggest = std::numeric_limits<float>::max();
    if (value > biggest)
        return std::numeric_limits<float>::max();
    if (value < -biggest)
        return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

// Counted texts: the bytes land in `out` first, so a caller allocates their final buffer only
// after all of them were there.
// Reads exactly n bytes; false on a short read.
bool klv_read_bytes(platform::BinaryFile& in, std::size_t n, std::string& out);
// Skips white space, then reads exactly n characters (so the text may hold blanks but cannot
// begin with white space); false when the input ends before or the text does not end its line.
bool klv_read_counted_text(platform::TextFile& in, std::size_t n, std::string& out);

} // namespace kelvo
