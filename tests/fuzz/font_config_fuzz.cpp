// Reads arbitrary bytes as the engine configuration of the font assignment. Every slot must
// select an entry of the list; the rewrite must keep every other line in its order and place,
// give the ten slot lines once, and read back to the same fonts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialogs/font_config.h"

namespace {

[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "%s\n", why);
    std::abort();
}

std::vector<std::string> font_list() {
    std::vector<std::string> names = velmar::VectorFontNames();
    names.insert(names.end(), {"Arial Black", "Arial", "litt.txt"});
    return names;
}

// The lines of a text, each with its LF.
std::vector<std::string_view> raw_lines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t newline = bytes.find('\n');
        const std::size_t end = newline == std::string_view::npos ? bytes.size() : newline + 1;
        lines.push_back(bytes.substr(0, end));
        bytes.remove_prefix(end);
    }
    return lines;
}

// A line as the engine reads it: without its LF, a CR before that and one more CR at its end.
std::string_view text_of(std::string_view line) {
    if (!line.empty() && line.back() == '\n') {
        line.remove_suffix(1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
    }
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

// The font names the slots show.
std::vector<std::string> shown(std::string_view config) {
    std::vector<std::string> names = font_list();
    const velmar::FontSlotTable slots = velmar::ReadFontSlots(config, names);
    std::vector<std::string> result;
    for (const int index : slots) {
        if (index < 0 || static_cast<std::size_t>(index) >= names.size())
            fail("a slot beyond the list");
        result.push_back(names[static_cast<std::size_t>(index)]);
    }
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> before = shown(bytes);

    std::vector<std::string> names = font_list();
    const velmar::FontSlotTable slots = velmar::ReadFontSlots(bytes, names);
    velmar::FontSlotValues values;
    for (std::size_t slot = 0; slot < values.size(); ++slot)
        values[slot] = velmar::FontSlotValue(names, slots[slot]);
    const std::string ten_lines = velmar::RewriteFontSlots("", values);
    const std::string rewritten = velmar::RewriteFontSlots(bytes, values);

    if (shown(rewritten) != before)
        fail("the rewritten file shows other fonts");

    // The lines that stay: those that a rewrite of the line alone keeps.
    std::vector<std::string_view> kept;
    for (const std::string_view line : raw_lines(bytes))
        if (velmar::RewriteFontSlots(line, values) != ten_lines)
            kept.push_back(text_of(line));
    std::vector<std::string_view> out = raw_lines(rewritten);
    const std::size_t block = rewritten.find(ten_lines);
    if (block == std::string::npos)
        fail("no slot lines written");
    std::vector<std::string_view> others;
    std::size_t at = 0;
    for (const std::string_view line : out) {
        if (at < block || at >= block + ten_lines.size())
            others.push_back(text_of(line));
        at += line.size();
    }
    if (others != kept)
        fail("a line that is no slot line was lost, changed or moved");
    return 0;
}
