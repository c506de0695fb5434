// The engine configuration file and the logical ids: 67 slots of configured values, one per key,
// each mirrored into the engine-wide variable store as the text variable KV_LOGID_NAME_<nnn>, so
// that values can refer to each other and to the environment with dollar-sign references.
#pragma once

#include "engine/core/engine_globals.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelvo {

// Slots of the configuration keys; slot n of the logical-id table holds key n.
enum kv_config_slot : int {
    KV_INI_PTH = 0, // the configuration file's name
    KV_DAT_PTH = 1,
    KV_FNT_PTH = 2,
    KV_DRV_PTH = 3,
    KV_PRN_PTH = 4,
    KV_DRW_PTH = 5,
    KV_MAC_PTH = 6,
    KV_SYM_PTH = 7,
    KV_PIC_PTH = 8,
    KV_PRC_PTH = 9,
    KV_PRL_PTH = 10,
    KV_COL_PTH = 11,
    KV_FNT_001 = 12, // fonts 1 to 38 in slots 12 to 49
    KV_PIC_001 = 50, // pictures 1 to 10 in slots 50 to 59
    KV_RESERVED_SLOT = 60,
    KV_BINFONT = 61,
    KV_QCK_ON = 62,
    KV_QCK_FG = 63,
    KV_QCK_BG = 64,
    KV_QCK_FNT = 65,
    KV_PIX_PTH = 66
};

inline constexpr int KV_NFONTS = 38;
inline constexpr int KV_NPICS = 10;

// Slot types: plain values and numbered entries (fonts and pictures).
inline constexpr int KV_LOGID_PLAIN = 1;
inline constexpr int KV_LOGID_NUMBERED = 3;

// The key names in slot order; slot 60 has none.
extern const std::array<std::string_view, KV_NLOGIDS> kv_config_keys;

// The built-in defaults, stored when the configuration file cannot be opened.
struct kv_config_default {
    int slot;
    std::string_view value;
};
extern const std::array<kv_config_default, 16> kv_config_defaults;

// Reads the configuration file: the name given when it has 1 to 255 characters, else the
// environment variable KelvoConfig when it has fewer than 256, else "../init/config", opened
// through the path resolver. Each line holds a key and its value; the value is stored in the
// key's slot. Answers 0, 5 when a configuration was read completely before, or 88: the file
// cannot be opened (the built-in defaults are stored and "opening file" is reported unless the
// name is "none"), a key is unknown or a line longer than 255 characters (reading stops there
// and "in config file" is reported), neither KV_COL_PTH nor KV_FNT_PTH is set, or a value does
// not expand; 90 when memory runs out (the configuration counts as not read). init_flags are not
// used.
int config_read(std::string_view file_name, int init_flags);

// The next word of a configuration line from pos on, or none at its end; pos moves behind it.
// Only the blank separates words. A double quote opens a quoted part that may hold blanks and
// runs to the next double quote; the quotes are dropped and the word ends behind the closing
// quote.
std::optional<std::string> config_word(std::string_view line, std::size_t& pos);

// The slot's value after a fresh expansion, its type and index; the value stays valid until the
// slot changes. 45 for a slot outside 0..66; 44 for an undefined slot (value null, type and
// index -1); else the status of the expansion.
int log_id_get(int slot, const char*& value, int& type, int& index);

// As log_id_get, with the value copied out (the empty text for an undefined slot).
int log_id_inquire(int slot, std::string& value, int& type, int& index);

// Stores a slot: 45 for a slot outside 0..66, 43 for a value of 256 or more characters or a name
// of 12 or more (the slot unchanged); else the name, type and index are stored, the value is
// mirrored into the engine-wide store and expanded into the slot. Answers the first failing
// status.
int log_id_set(int slot, std::string_view name, std::string_view value, int type, int index);

// Resolves a logical reference (an underscore and a key name): from slot 66 down, the first
// defined slot whose name from its fourth character agrees in seven characters with the
// reference from its fifth character; then as log_id_get. 44 (value null, type and index -1)
// when no slot matches.
int log_name_get(std::string_view reference, const char*& value, int& type, int& index);

// Makes a defined slot undefined (empty value, type and index -1; name and mirror stay); 45 for
// a slot outside 0..66 or an undefined one.
int log_name_remove(int slot);

// The name of a slot's mirror variable, "KV_LOGID_NAME_" and the slot in three digits; 45 for a
// slot outside 0..66.
int log_id_var_name(int slot, std::string& name);

// Defines the slot's mirror variable as a text constant that later definitions through this
// function replace; answers the store's status.
int log_id_var_define(int slot, std::string_view value);

// Expands the mirror variable into the slot's value (at most 256 characters; a longer result is
// 301 and the slot keeps its value); answers the expansion's status.
int log_id_expand(int slot);

} // namespace kelvo
