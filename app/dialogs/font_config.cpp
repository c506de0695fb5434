/*
 * Maps the font slots of the configuration to positions in a font name list and back again.
 * Reading cuts the bytes into lines, keeps the last value given for a slot and looks that value up
 * in the caller's list, which can grow on the way. The indices mean something only together with
 * that grown list, so the same list has to go to FontSlotValue later. Writing reads the file from
 * disk again and swaps only the slot lines, so changes made to other lines in the meantime
 * survive.
 */
#include "app/dialogs/font_config.h"

#include <cstddef>

#include "app/dialogs/tip_file.h"
#include "engine/core/config_file.h"
#include "platform/base/file_replacement.h"
#include "platform/base/path_resolver.h"

namespace velmar {

namespace {

constexpr const char* kConfigPath = "INIT\\CONFIG";

constexpr std::array<const char*, kVectorFontCount> kVectorFonts = {"Vektor1", "Vektor2", "Vektor3",
                                                                    "Vektor4", "Vektor5"};

// The key of slot 0..9.
std::string_view slot_key(std::size_t slot) {
    // The sum works only while the ten font keys follow one another in the engine's key order:
    // slot 3 takes the key at KV_FNT_001 + 3.
    return kelvo::kv_config_keys[kelvo::KV_FNT_001 + slot];
}

// The engine's own font file of slot 0..9, stored while the configuration names none; empty
// for a slot without one.
std::string_view engine_default_font(std::size_t slot) {
    // The entry's slot is a key number of the whole configuration, not a font slot 0..9, hence the
    // offset in the comparison.
    for (const kelvo::kv_config_default& entry : kelvo::kv_config_defaults)
        if (entry.slot == kelvo::KV_FNT_001 + static_cast<int>(slot))
            return entry.value;
    return {};
}

// One line of the configuration: its bytes with the line end, and its text as the engine reads it.
struct ConfigLine {
    std::string_view raw;
    std::string_view text;
};

// Takes the next line off bytes. A CR before the LF is dropped, and one more at the end of the
// text, as the engine's reader drops the CR of a line ended by CR alone.
ConfigLine next_line(std::string_view& bytes) {
    // For "A\r\nB" the LF is at 2 and end is 3: raw is "A\r\n", text becomes "A", and "B" stays in
    // bytes for the next call. Both views point into the caller's buffer and are good only as long
    // as it lives.
    const std::size_t newline = bytes.find('\n');
    const std::size_t end = newline == std::string_view::npos ? bytes.size() : newline + 1;
    // Without an LF newline is npos, which substr cuts to the length, so raw and text both take
    // all that is left.
    ConfigLine line{bytes.substr(0, end), bytes.substr(0, newline)};
    bytes.remove_prefix(end);
    if (newline != std::string_view::npos && !line.text.empty() && line.text.back() == '\r')
        line.text.remove_suffix(1);
    // Two CRs at most are dropped, so "A\r\r\n" gives "A" while a third CR would stay in the text.
    // The raw view keeps them all, which lets a line be copied out unchanged.
    if (!line.text.empty() && line.text.back() == '\r')
        line.text.remove_suffix(1);
    return line;
}

// The slot 0..9 whose key is the line's first word, or -1. Comment lines name none.
int slot_of_line(std::string_view text, std::size_t& pos) {
    // After a match pos stands behind the key, and the caller's next config_word call with it
    // takes the value.
    pos = 0;
    if (text.empty() || text.front() == '#')
        return -1;
    const std::optional<std::string> key = kelvo::config_word(text, pos);
    if (!key)
        return -1;
    for (std::size_t slot = 0; slot < kFontConfigSlots; ++slot)
        if (*key == slot_key(slot))
            return static_cast<int>(slot);
    return -1;
}

bool equal_any_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only A to Z are folded, without regard to the locale; umlauts and other bytes must match
        // exactly.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// True when entry index of names is the vector font at that place.
bool is_vector_font(const std::vector<std::string>& names, std::size_t index) {
    // The place counts as well as the name: "Vektor2" at index 1 is a vector font, the same text
    // at index 7 an ordinary name. The index must lie inside names, which is not tested here.
    return index < kVectorFonts.size() && names[index] == kVectorFonts[index];
}

bool names_entry(const std::vector<std::string>& names, std::size_t index, std::string_view value) {
    if (is_vector_font(names, index))
        return equal_any_case(value, names[index]) || equal_any_case(value, names[index] + ".TXT");
    return value == names[index];
}

int index_of(std::vector<std::string>& names, std::string_view value) {
    // The first match wins, so a duplicate name further down is not reached. Since an unknown
    // value is appended, a second slot with the same value finds the entry the first one added.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names_entry(names, i, value))
            return static_cast<int>(i);
    names.emplace_back(value);
    return static_cast<int>(names.size() - 1);
}

} // namespace

std::vector<std::string> VectorFontNames() {
    return {kVectorFonts.begin(), kVectorFonts.end()};
}

FontSlotTable ReadFontSlots(std::string_view config, std::vector<std::string>& names) {
    // An entry without a value means that no line gave one, and only then does the engine's
    // default come in.
    std::array<std::optional<std::string>, kFontConfigSlots> values;
    while (!config.empty()) {
        const ConfigLine line = next_line(config);
        std::size_t pos = 0;
        const int slot = slot_of_line(line.text, pos);
        if (slot < 0)
            continue;
        // A later line replaces the value, but a key standing alone on its line leaves an earlier
        // value in force.
        if (std::optional<std::string> value = kelvo::config_word(line.text, pos))
            values[static_cast<std::size_t>(slot)] = std::move(*value);
    }
    FontSlotTable slots{};
    // The lookup waits until all lines are read, so a value that a later line replaced does not
    // get into names. New names are appended in slot order, not in line order.
    for (std::size_t slot = 0; slot < values.size(); ++slot) {
        if (values[slot])
            slots[slot] = index_of(names, *values[slot]);
        else if (const std::string_view font = engine_default_font(slot); !font.empty())
            slots[slot] = index_of(names, font);
        else
            slots[slot] = 0;
    }
    return slots;
}

std::string FontSlotValue(const std::vector<std::string>& names, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= names.size())
        return {};
    const std::string& name = names[static_cast<std::size_t>(index)];
    if (is_vector_font(names, static_cast<std::size_t>(index)))
        return name + ".TXT";
    return name;
}

std::string RewriteFontSlots(std::string_view config, const FontSlotValues& values) {
    std::string slot_lines;
    // The quotes keep a name with blanks together as one word when the line is read again.
    for (std::size_t slot = 0; slot < values.size(); ++slot)
        slot_lines += std::string(slot_key(slot)) + " \"" + values[slot] + "\"\r\n";
    std::string out;
    out.reserve(config.size() + slot_lines.size());
    bool written = false;
    while (!config.empty()) {
        const ConfigLine line = next_line(config);
        std::size_t pos = 0;
        // With the lines X, KV_FNT_003, Y, KV_FNT_001 the result is X, the ten new lines, Y.
        if (slot_of_line(line.text, pos) < 0) {
            out += line.raw;
        } else if (!written) {
            // Only the last line of the input can lack its LF, so the block put in here starts at
            // the beginning of a line.
            out += slot_lines;
            written = true;
        }
    }
    if (!written) {
        // An unfinished last line is ended first, or the first key would be joined to its text. An
        // empty configuration gets no blank line in front.
        if (!out.empty() && out.back() != '\n')
            out += "\r\n";
        out += slot_lines;
    }
    return out;
}

std::optional<std::string> ReadFontConfigIn(const std::filesystem::path& start_directory) {
    const std::optional<std::filesystem::path> path =
        platform::resolve_existing(kConfigPath, start_directory);
    if (!path)
        return std::nullopt;
    return read_tip_bytes(*path);
}

FontConfigWrite WriteFontSlotsIn(const std::filesystem::path& start_directory,
                                 const FontSlotValues& values) {
    const std::optional<std::filesystem::path> path =
        platform::resolve_existing(kConfigPath, start_directory);
    // A missing file and an unreadable one both end as not_read, so the file is not created here.
    const std::optional<std::string> config = path ? read_tip_bytes(*path) : std::nullopt;
    if (!config)
        return FontConfigWrite::not_read;
    const std::string text = RewriteFontSlots(*config, values);
    platform::FileReplacement replacement;
    if (!replacement.begin(*path))
        return FontConfigWrite::not_written;
    platform::PosixFile file = replacement.writer();
    const bool written = file.write_all(text.data(), text.size());
    // The file is closed even after a failed write, and an error that shows only on closing still
    // prevents the commit below.
    const bool closed = file.close();
    if (!written || !closed || !replacement.commit())
        return FontConfigWrite::not_written;
    return FontConfigWrite::written;
}

} // namespace velmar
