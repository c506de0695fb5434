// Reads arbitrary bytes as a palette. An even first byte picks the text file of the colour lists:
// the reader may take no more lines than the bytes hold and at most the table's 256, must leave
// every entry behind them as it was, give colours of three 8-bit components, and read the lines it
// took alike when the rest of the file is cut off; the table written out reads back equal. An odd
// first byte picks a CADdy RGB file: at most 256 colours, put into the table all or nothing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/dialogs/palette_file.h"

namespace {

constexpr std::uint32_t kUnset = 0xff000000;

[[noreturn]] void fail(const char* why, int entry) {
    std::fprintf(stderr, "%s: entry %d\n", why, entry);
    std::abort();
}

// How many lines a text holds: LF ends one, a last line without it counts too.
std::size_t line_count(std::string_view bytes) {
    std::size_t lines = 0;
    for (const char c : bytes)
        lines += c == '\n' ? 1 : 0;
    return lines + (bytes.empty() || bytes.back() == '\n' ? 0 : 1);
}

// The bytes of the first n lines, their line ends included.
std::string_view first_lines(std::string_view bytes, int n) {
    std::size_t end = 0;
    for (int i = 0; i < n && end < bytes.size(); ++i) {
        const std::size_t newline = bytes.find('\n', end);
        end = newline == std::string_view::npos ? bytes.size() : newline + 1;
    }
    return bytes.substr(0, end);
}

void check_caddy_rgb(std::string_view bytes) {
    const auto colours = velmar::ReadCaddyRgb(bytes);
    if (colours && colours->size() > 256)
        fail("more colours than the palette holds", static_cast<int>(colours->size()));
    velmar::PaletteTable table;
    table.fill(kUnset);
    const int taken = velmar::ReadCaddyRgbInto(bytes, table);
    if (taken != (colours ? static_cast<int>(colours->size()) : -1))
        fail("the import and the reader disagree", taken);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const bool given = colours && i < colours->size();
        if (table[i] != (given ? (*colours)[i] : kUnset))
            fail("an entry not given by the file's colour of that number", static_cast<int>(i));
    }
}

void check_written_back(const velmar::PaletteTable& table) {
    const std::string text = velmar::WritePaletteText(table);
    velmar::PaletteTable again;
    again.fill(kUnset);
    if (velmar::ReadPaletteFile(text, again) != 256 || again != table)
        fail("the written palette reads back different", 256);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if ((data[0] & 1) != 0) {
        check_caddy_rgb(bytes);
        return 0;
    }
    velmar::PaletteTable table;
    table.fill(kUnset);
    const int n = velmar::ReadPaletteFile(bytes, table);
    if (n < 0 || n > 256 || static_cast<std::size_t>(n) > line_count(bytes))
        fail("more lines taken than the file or the table holds", n);
    for (int i = 0; i < 256; ++i) {
        const std::uint32_t colour = table[static_cast<std::size_t>(i)];
        if (i < n && (colour & 0xff000000) != 0)
            fail("a colour beyond three 8-bit components", i);
        if (i >= n && colour != kUnset)
            fail("an entry behind the lines read was written", i);
    }
    velmar::PaletteTable again;
    again.fill(kUnset);
    if (velmar::ReadPaletteFile(first_lines(bytes, n), again) != n)
        fail("the lines taken read differently without the rest", n);
    for (int i = 0; i < n; ++i)
        if (again[static_cast<std::size_t>(i)] != table[static_cast<std::size_t>(i)])
            fail("a colour read differently without the rest", i);
    for (int i = n; i < 256; ++i)
        table[static_cast<std::size_t>(i)] = 0;
    check_written_back(table);
    return 0;
}
