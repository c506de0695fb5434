// The engine configuration file and the logical-id table.
#include "engine/core/config_file.h"

#include "engine/core/element_types.h"
#include "engine/core/error_report.h"
#include "engine/core/text_helpers.h"
#include "engine/core/variable_store.h"
#include "platform/base/c_format.h"
#include "platform/base/path_resolver.h"
#include "platform/base/text_file.h"

#include <cstdlib>
#include <filesystem>
#include <new>
#include <optional>
#include <span>

namespace kelvo {

// Loads configured paths, fonts and pictures into the logical-id table of engine_globals() and
// answers lookups on it. config_read picks a file name and splits the lines into words; store_key
// passes a value to log_id_set, which records the slot, defines its mirror variable and expands
// that variable back into the slot's value. Later reads through log_id_get expand again, so the
// mirror variable holds the source text and the slot just the latest result. An index of -1 marks
// a slot as undefined throughout. The position of a key in the table below is its slot number, so
// the order must match kv_config_slot.
const std::array<std::string_view, KV_NLOGIDS> kv_config_keys = {
    "KV_INI_PTH", "KV_DAT_PTH", "KV_FNT_PTH", "KV_DRV_PTH", "KV_PRN_PTH", "KV_DRW_PTH",
    "KV_MAC_PTH", "KV_SYM_PTH", "KV_PIC_PTH", "KV_PRC_PTH", "KV_PRL_PTH", "KV_COL_PTH",
    "KV_FNT_001", "KV_FNT_002", "KV_FNT_003", "KV_FNT_004", "KV_FNT_005", "KV_FNT_006",
    "KV_FNT_007", "KV_FNT_008", "KV_FNT_009", "KV_FNT_010", "KV_FNT_011", "KV_FNT_012",
    "KV_FNT_013", "KV_FNT_014", "KV_FNT_015", "KV_FNT_016", "KV_FNT_017", "KV_FNT_018",
    "KV_FNT_019", "KV_FNT_020", "KV_FNT_021", "KV_FNT_022", "KV_FNT_023", "KV_FNT_024",
    "KV_FNT_025", "KV_FNT_026", "KV_FNT_027", "KV_FNT_028", "KV_FNT_029", "KV_FNT_030",
    "KV_FNT_031", "KV_FNT_032", "KV_FNT_033", "KV_FNT_034", "KV_FNT_035", "KV_FNT_036",
    "KV_FNT_037", "KV_FNT_038", "KV_PIC_001", "KV_PIC_002", "KV_PIC_003", "KV_PIC_004",
    "KV_PIC_005", "KV_PIC_006", "KV_PIC_007", "KV_PIC_008", "KV_PIC_009", "KV_PIC_010",
    "",           "KV_BINFONT", "KV_QCK_ON",  "KV_QCK_FG",  "KV_QCK_BG",  "KV_QCK_FNT",
    "KV_PIX_PTH"};

// Used as a whole when no file can be opened; a file that merely omits a key does not get that
// key's default from here.
const std::array<kv_config_default, 16> kv_config_defaults = {{
    {KV_DAT_PTH, "../data/"},
    {KV_FNT_PTH, "../fonts/"},
    {KV_DRV_PTH, "../drivers/"},
    {KV_PRN_PTH, "../prints/"},
    {KV_PIC_PTH, "../pics/"},
    {KV_COL_PTH, "../fonts/"},
    {KV_FNT_001 + 0, "litt.txt"},
    {KV_FNT_001 + 1, "sans.txt"},
    {KV_FNT_001 + 2, "trip.txt"},
    {KV_FNT_001 + 3, "goth.txt"},
    {KV_FNT_001 + 4, "euro.txt"},
    {KV_FNT_001 + 5, "TimesRoman.txt"},
    {KV_FNT_001 + 6, "Helvetica.txt"},
    {KV_FNT_001 + 7, "Courier.txt"},
    {KV_PIC_001, "../pics/"},
    {KV_PIX_PTH, "../pixmaps/"},
}};

namespace {

constexpr int KV_STATUS_ALREADY = 5;
constexpr int KV_STATUS_TOO_LONG = 43;
constexpr int KV_STATUS_UNDEFINED = 44;
constexpr int KV_STATUS_BAD_SLOT = 45;
constexpr int KV_STATUS_CONFIG = 88;
constexpr int KV_STATUS_NO_MEMORY = 90;

constexpr std::size_t KV_LOGID_NAME_MAX = 11;
constexpr std::size_t KV_LOGID_VALUE_MAX = 256;
constexpr std::size_t KV_CONFIG_LINE_MAX = 255;
constexpr std::size_t KV_CONFIG_NAME_MAX = 255;

// The mirror variables are text constants that definitions through log_id_var_define replace.
constexpr std::uint32_t KV_LOGID_VAR_FLAGS =
    KV_VAR_CASE | KV_VAR_SAME_TYPE | KV_VAR_WHOLE_NAME | KV_VAR_CONST | KV_VAR_REPLACE_CONST;

bool slot_valid(int slot) {
    return slot >= 0 && slot < KV_NLOGIDS;
}

// Does no range check: callers pass a slot through slot_valid first or take it from a bounded loop
// or the key table.
kv_log_id& slot_record(int slot) {
    return engine_globals().log_ids[static_cast<std::size_t>(slot)];
}

// The type and index a key's value is stored with: fonts and pictures are numbered entries.
void slot_kind(int slot, int& type, int& index) {
    // Numbered entries count from 1: slot 14 is font 14 - 12 + 1 = 3, and slot 59 is picture 59 -
    // 50 + 1 = 10.
    if (slot >= KV_FNT_001 && slot < KV_FNT_001 + KV_NFONTS) {
        type = KV_LOGID_NUMBERED;
        index = slot - KV_FNT_001 + 1;
    } else if (slot >= KV_PIC_001 && slot < KV_PIC_001 + KV_NPICS) {
        type = KV_LOGID_NUMBERED;
        index = slot - KV_PIC_001 + 1;
    } else {
        type = KV_LOGID_PLAIN;
        index = 1;
    }
}

// The answer of a slot operation; a slot the variable store could not take or expand for want of
// memory throws std::bad_alloc, which fails the whole reading.
int unless_out_of_memory(int status) {
    if (status == KV_VAR_NO_MEMORY)
        throw std::bad_alloc();
    return status;
}

int store_key(int slot, std::string_view value) {
    int type = 0;
    int index = 0;
    slot_kind(slot, type, index);
    return unless_out_of_memory(
        log_id_set(slot, kv_config_keys[static_cast<std::size_t>(slot)], value, type, index));
}

// Reads the lines of an open configuration file into the slots; false at an unknown key or an
// overlong line, which are reported.
bool config_read_lines(platform::TextFile& file, const std::string& file_name) {
    std::string line;
    while (file.read_line(line)) {
        if (!line.empty() && line.back() == '\r') // a last line ended by CR alone
            line.pop_back();
        // Checked after the carriage return is dropped, so that character does not count towards
        // the 255.
        if (line.size() > KV_CONFIG_LINE_MAX) {
            error_report(KV_ERR_CONFIG, file_name, KV_GLOBAL);
            return false;
        }
        // A '#' marks a comment in the first column only; behind a leading blank it would be read
        // as a key.
        if (line.empty() || line[0] == '#')
            continue;
        std::size_t pos = 0;
        std::optional<std::string> key = config_word(line, pos);
        if (!key || key->empty())
            continue;
        int slot = -1;
        // An unknown key ends the reading, but the slots filled from earlier lines keep their
        // values.
        if (!str_table_find(*key, kv_config_keys, slot)) {
            error_report(KV_ERR_CONFIG, file_name, KV_GLOBAL);
            return false;
        }
        // A key alone on its line leaves the slot untouched, while a key followed by "" stores an
        // empty value. The status of store_key is not examined here: a value that does not expand
        // yet, say because it refers to a key further down, gets another try in read_config's
        // final loop.
        std::optional<std::string> value = config_word(line, pos);
        if (value)
            store_key(slot, *value);
    }
    return true;
}

// Reads as config_read does; out of memory throws std::bad_alloc.
int read_config(std::string_view file_name) {
    kv_globals& g = engine_globals();
    std::string name;
    // Stays true for a name from the environment as well, so "none" silences the error report from
    // either source.
    bool named_by_caller = true;
    const char* env = std::getenv("KelvoConfig");
    if (!file_name.empty() && file_name.size() <= KV_CONFIG_NAME_MAX)
        name = file_name;
    else if (env != nullptr && std::string_view(env).size() <= KV_CONFIG_NAME_MAX)
        name = env;
    else {
        name = "../init/config";
        named_by_caller = false;
    }
    // Stored before the file is opened, so the slot names the file that was tried even when
    // opening fails.
    store_key(KV_INI_PTH, name);

    std::unique_ptr<platform::TextFile> file;
    if (std::optional<std::filesystem::path> path = platform::resolve_existing(name)) {
        std::error_code ec;
        // Opening a directory for reading can succeed on some platforms, so it is ruled out first
        // and treated like a missing file. The error-code overload keeps a failing check from
        // throwing.
        if (!std::filesystem::is_directory(*path, ec))
            file = platform::TextFile::open(*path, platform::TextMode::read);
    }
    if (file == nullptr) {
        for (const kv_config_default& d : kv_config_defaults)
            store_key(d.slot, d.value);
        if (!(named_by_caller && name == "none"))
            error_report(KV_ERR_OPEN_FILE, name, KV_GLOBAL);
        return KV_STATUS_CONFIG;
    }

    const bool complete = config_read_lines(*file, name);
    file.reset();
    if (!complete)
        return KV_STATUS_CONFIG;

    bool ok = true;
    // Without a colour path of its own, the slot takes over the font path's value, already
    // expanded when that line was stored.
    if (slot_record(KV_COL_PTH).index == -1) {
        const kv_log_id& fonts = slot_record(KV_FNT_PTH);
        if (fonts.index == -1)
            ok = false;
        else
            unless_out_of_memory(log_id_set(KV_COL_PTH, kv_config_keys[KV_COL_PTH],
                                            std::string(fonts.value), KV_LOGID_PLAIN, 1));
    }
    // With every line stored, references to keys that came later in the file can now be resolved.
    // A value that still fails to expand makes the whole reading fail.
    for (int slot = 0; slot < KV_NLOGIDS; ++slot) {
        if (slot_record(slot).index > 0 && unless_out_of_memory(log_id_expand(slot)) != 0) {
            ok = false;
            break;
        }
    }
    if (!ok)
        return KV_STATUS_CONFIG;
    // Set only after complete success, so config_read may be called again after any failure.
    g.config_read = 1;
    return 0;
}

} // namespace

// The end of the line gives no word, whereas "" gives an empty one. Quotes may open inside a word:
// from ab"c d"e the result is abc d, with pos left on the e, which starts the next word. An
// unclosed quote runs to the end of the line.
std::optional<std::string> config_word(std::string_view line, std::size_t& pos) {
    while (pos < line.size() && line[pos] == ' ')
        ++pos;
    if (pos >= line.size())
        return std::nullopt;
    std::string word;
    while (pos < line.size() && line[pos] != ' ') {
        const char c = line[pos++];
        if (c != '"') {
            word += c;
            continue;
        }
        while (pos < line.size() && line[pos] != '"')
            word += line[pos++];
        if (pos < line.size())
            ++pos;
        break;
    }
    return word;
}

int config_read(std::string_view file_name, int /*init_flags*/) {
    if (engine_globals().config_read != 0)
        return KV_STATUS_ALREADY;
    try {
        return read_config(file_name);
    } catch (const std::bad_alloc&) {
        return KV_STATUS_NO_MEMORY;
    }
}

int log_id_get(int slot, const char*& value, int& type, int& index) {
    value = nullptr;
    type = -1;
    index = -1;
    if (!slot_valid(slot))
        return KV_STATUS_BAD_SLOT;
    kv_log_id& id = slot_record(slot);
    if (id.index == -1)
        return KV_STATUS_UNDEFINED;
    // Expanding at each request picks up changes to variables the value refers to. If it fails,
    // the caller gets the failing status together with the slot's previous text.
    int status = log_id_expand(slot);
    // Points into the slot's own string, which the next successful expansion of this slot
    // replaces; a caller that needs the text longer should use log_id_inquire.
    value = id.value.c_str();
    type = id.type;
    index = id.index;
    return status;
}

int log_id_inquire(int slot, std::string& value, int& type, int& index) {
    const char* text = nullptr;
    int status = log_id_get(slot, text, type, index);
    value = text != nullptr ? text : "";
    return status;
}

int log_id_set(int slot, std::string_view name, std::string_view value, int type, int index) {
    if (!slot_valid(slot))
        return KV_STATUS_BAD_SLOT;
    if (value.size() >= KV_LOGID_VALUE_MAX || name.size() > KV_LOGID_NAME_MAX)
        return KV_STATUS_TOO_LONG;
    kv_log_id& id = slot_record(slot);
    // The slot counts as defined from here on, even if defining or expanding the variable fails
    // below; it then keeps its former value and can be expanded later.
    id.index = index;
    id.type = type;
    id.name = name;
    int status = log_id_var_define(slot, value);
    if (status == 0)
        status = log_id_expand(slot);
    return status;
}

int log_name_get(std::string_view reference, const char*& value, int& type, int& index) {
    value = nullptr;
    type = -1;
    index = -1;
    // The prefix is not compared: from the reference's fifth character and the slot name's
    // fourth on, seven characters agree (the comparison stops at the end of either text).
    constexpr std::size_t compared = 7;
    // At least one character must remain to compare after the four that are skipped.
    if (reference.size() < 5)
        return KV_STATUS_UNDEFINED;
    // "_KV_FNT_001" yields "FNT_001", which equals the slot name "KV_FNT_001" from its fourth
    // character on.
    const std::string_view wanted = reference.substr(4, compared);
    for (int slot = KV_NLOGIDS - 1; slot >= 0; --slot) {
        const kv_log_id& id = slot_record(slot);
        // A removed slot keeps its name, so the index has to be tested; substr would throw for a
        // name shorter than three characters.
        if (id.index == -1 || id.name.size() < 3)
            continue;
        if (std::string_view(id.name).substr(3, compared) == wanted)
            return log_id_get(slot, value, type, index);
    }
    return KV_STATUS_UNDEFINED;
}

int log_name_remove(int slot) {
    if (!slot_valid(slot) || slot_record(slot).index == -1)
        return KV_STATUS_BAD_SLOT;
    kv_log_id& id = slot_record(slot);
    // The mirror variable is left alone, so other values referring to it still expand. Removing
    // the slot a second time answers 45.
    id.value.clear();
    id.type = -1;
    id.index = -1;
    return 0;
}

int log_id_var_name(int slot, std::string& name) {
    if (!slot_valid(slot))
        return KV_STATUS_BAD_SLOT;
    name = platform::format("KV_LOGID_NAME_%03d", slot);
    return 0;
}

int log_id_var_define(int slot, std::string_view value) {
    std::string name;
    int status = log_id_var_name(slot, name);
    if (status != 0)
        return status;
    // The store takes a C string, and a string_view need not end in a null character, hence the
    // copy.
    const std::string text(value);
    return Variable_define(nullptr, name, KV_LOGID_VAR_FLAGS, text.c_str(), KV_VT_STRING);
}

int log_id_expand(int slot) {
    std::string name;
    int status = log_id_var_name(slot, name);
    if (status != 0)
        return status;
    std::string text;
    // Expands into a local text so that a failure leaves the slot's value as it was; the limit of
    // 257 lets 256 characters through.
    status = Variable_expand(nullptr, name, text, KV_LOGID_VALUE_MAX + 1, nullptr);
    if (status == 0)
        slot_record(slot).value = std::move(text);
    return status;
}

} // namespace kelvo
