/*
 * Writes an attribute record as lines of text and reads such lines back. Saving walks
 * kv_attribs_file_table, fetches values with attribs_get_by_id and writes the collected text in
 * one call. Loading splits the file into lines, finds the table row of the first word and stores
 * the number, through the attribute's setter or straight into its byte. Lines take effect in file
 * order, so a later one can override an earlier one.
 */
#include "engine/core/attribs_file.h"

#include "engine/core/attr_names.h"
#include "engine/core/attribs_set.h"
#include "engine/core/text_helpers.h"
#include "platform/base/c_format.h"
#include "platform/base/numeric.h"
#include "platform/base/path_resolver.h"
#include "platform/base/text_file.h"

#include <string>

namespace kelvo {

namespace {

constexpr int STATUS_NOT_OPENED = 2;
constexpr int STATUS_NOT_CREATED = 3;
constexpr std::size_t MAX_LINE = 255;

// Reads one line without its end into `line`, keeping at most MAX_LINE + 1 bytes; `too_long`
// tells that the line had more than MAX_LINE. False at the end of input with nothing read.
bool read_line(platform::TextFile& in, std::string& line, bool& too_long) {
    line.clear();
    too_long = false;
    int c = in.get();
    if (c < 0)
        return false;
    // An overlong line is still consumed up to its end, so the next call starts on a fresh line
    // and not in the middle of this one.
    for (; c >= 0 && c != '\n'; c = in.get()) {
        if (line.size() < MAX_LINE)
            line.push_back(static_cast<char>(c));
        else
            too_long = true;
    }
    return true;
}

// Two passes, so that a full name anywhere in the table wins over an equal short name in an
// earlier row. short_name is left alone when nothing matches.
const kv_attribs_file_row* find_row(std::string_view word, bool& short_name) {
    for (const auto& row : kv_attribs_file_table) {
        if (row.full_name == word) {
            short_name = false;
            return &row;
        }
    }
    for (const auto& row : kv_attribs_file_table) {
        if (row.short_name == word) {
            short_name = true;
            return &row;
        }
    }
    return nullptr;
}

void load_line(kv_attribs* record, std::string_view line) {
    if (line.empty() || line.front() == '#')
        return;
    std::size_t pos = 0;
    const std::string name = str_next_word(line, pos);
    bool short_name = false;
    const kv_attribs_file_row* row = find_row(name, short_name);
    if (row == nullptr)
        return;
    const std::string word = str_next_word(line, pos);
    double value = 0.0;
    if (platform::scan(word, "%lf", &value) != 1)
        return;
    int integer = platform::round_half_up_trunc<int>(value);
    // Stored directly, a short name has no side effects: text size 50 sets that byte alone, while
    // the full name with 5 stores 50 and also sets the text width to 40.
    if (short_name) {
        if (attribs_stored_in_range(row->id, integer))
            record->bytes[row->id] = static_cast<std::uint8_t>(integer);
        return;
    }
    // The setter reads through an untyped pointer, so the row's type must agree with
    // attribs_id_is_double. Its status is dropped: a refused value does not stop the load.
    if (row->type == KV_ATTR_DOUBLE)
        attribs_set_by_id(record, row->id, 0, &value);
    else
        attribs_set_by_id(record, row->id, 0, &integer);
}

} // namespace

int attribs_save(const kv_attribs* record, std::string_view file_name) {
    if (record == nullptr)
        return KV_ATTRIBS_MISSING;
    auto out = platform::TextFile::open(platform::resolve_for_create(file_name),
                                        platform::TextMode::write);
    if (!out)
        return STATUS_NOT_CREATED;
    std::string text;
    for (const auto& row : kv_attribs_file_table) {
        const std::string name(row.full_name);
        int known = 0;
        double value = 0.0;
        int integer = 0;
        // Any start value other than KV_ATTRIBS_OK will do: a row that is neither integer nor
        // double then gets the '#' line, which loading skips.
        int status = 310;
        if (row.type == KV_ATTR_INTEGER) {
            status = attribs_get_by_id(record, row.id, &known, &integer);
            value = integer;
        } else if (row.type == KV_ATTR_DOUBLE) {
            status = attribs_get_by_id(record, row.id, &known, &value);
        }
        if (status == KV_ATTRIBS_OK)
            platform::format_append(text, "%-20s %g\n", name.c_str(), value);
        else
            platform::format_append(text, "# at %s inval type %d\n", name.c_str(), row.type);
    }
    const bool written = out->write(text);
    // close() stands first so that the file is closed even after a failed write.
    return out->close() && written ? KV_ATTRIBS_OK : STATUS_NOT_CREATED;
}

int attribs_load(kv_attribs* record, std::string_view file_name) {
    if (record == nullptr)
        return KV_ATTRIBS_MISSING;
    const auto path = platform::resolve_existing(file_name);
    if (!path)
        return STATUS_NOT_OPENED;
    auto in = platform::TextFile::open(*path, platform::TextMode::read);
    if (!in)
        return STATUS_NOT_OPENED;
    std::string line;
    bool too_long = false;
    while (read_line(*in, line, too_long)) {
        if (!too_long)
            load_line(record, line);
    }
    return KV_ATTRIBS_OK;
}

} // namespace kelvo
