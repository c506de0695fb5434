// Locale-free printf and scanf.
//
// Numbers in files and texts are written and read the way the C locale does it, whatever locale
// the process runs in: the formatter and the scanner below never look at the process locale.
// Format strings are checked by the compiler through the printf/scanf format attributes.
//
// Formatting: flags "- + space # 0", width and precision (also "*"), lengths hh h l ll z j t L,
// conversions d i u o x X c s p % e E f F g G a A. The output matches the C library's printf in
// the C locale byte for byte ("%1.16e" of 1 is "1.0000000000000000e+00").
//
// Scanning follows C's scanf: white space in the format skips any white space, other characters
// must match, conversions d i u o x X f e g E G a F c s [ n p and %%, "*" suppression, widths and
// the same lengths. The result is the number of assigned fields, or -1 when the input ends before
// the first field was assigned. Unlike the C library, an integer beyond its target type ("%hd" of
// 40000) is a matching failure, never a silent wrap or clamp; "%u" of a negative number is one too.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// printf into a new string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// printf appended to out; returns the number of bytes appended.
int format_append(std::string& out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
int vformat_append(std::string& out, const char* fmt, std::va_list ap);

// snprintf: writes at most size - 1 bytes and a NUL (when size > 0); returns the full length.
int format_to_buffer(char* buf, std::size_t size, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));

// sscanf over a byte range (no NUL needed).
int scan(std::string_view in, const char* fmt, ...) __attribute__((format(scanf, 2, 3)));

// As scan, and reports in *consumed (if not null) how many input bytes were consumed.
int scan_n(std::string_view in, std::size_t* consumed, const char* fmt, ...)
    __attribute__((format(scanf, 3, 4)));
int vscan(std::string_view in, std::size_t* consumed, const char* fmt, std::va_list ap);

// A byte source for the scanner: get() answers the next byte 0..255 or -1 at the end; unget(c)
// gives back the byte just read (the scanner never gives back more than one).
class ScanSource {
public:
    virtual int get() = 0;
    virtual void unget(int c) = 0;

protected:
    ~ScanSource() = default;
};

// The scanner over any byte source (text streams use it for their scanf).
int vscan_source(ScanSource& src, std::size_t* consumed, const char* fmt, std::va_list ap);

} // namespace platform
