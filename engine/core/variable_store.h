// Named-variable stores: the engine-wide store, which mirrors every configuration value so that
// values can refer to each other, and the stores of the script language (its variables,
// constants and registered host functions). Texts in values can refer to variables with dollar
// signs ("$name", "$(name)", "${name}"); Variable_expand replaces those references.
//
// The module keeps the engine-wide store as module state and is not reentrant.
#pragma once

#include "engine/core/list.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kelvo {

// Status codes of the store.
enum kv_var_status : int {
    KV_VAR_OK = 0,
    KV_VAR_NO_MEMORY = 91,
    KV_VAR_EXPAND_FAILED = 301, // also out of memory while registering a function
    KV_VAR_NOT_FOUND = 302,
    KV_VAR_NULL = 304, // no store, no name or no argument
    KV_VAR_TOO_DEEP = 306,
    KV_VAR_BAD_TYPE = 310,
    KV_VAR_TYPE_MISMATCH = 312,
    KV_VAR_CONSTANT = 314
};

// Value types.
enum kv_var_type : std::int16_t {
    KV_VT_VOID = 1,
    KV_VT_STRING = 3,     // an owned text
    KV_VT_INT = 4,        // i32
    KV_VT_DOUBLE = 5,     // f64
    KV_VT_FUNCTION = 6,   // a pointer, not owned
    KV_VT_CALLBACK = 10,  // a registered host function (kv_var_callback)
    KV_VT_TEXT_PTR = 13,  // a pointer to a text held elsewhere
    KV_VT_INT_PTR = 14,   // a pointer to an i32 held elsewhere
    KV_VT_DOUBLE_PTR = 15 // a pointer to an f64 held elsewhere
};

// Call flags of the define, get and find operations.
enum kv_var_flags : std::uint32_t {
    KV_VAR_UNESCAPE = 0x01,      // a string value has its backslash escapes decoded first
    KV_VAR_CASE = 0x02,          // names compare with case
    KV_VAR_SAME_TYPE = 0x04,     // an existing variable must have the type given
    KV_VAR_WHOLE_NAME = 0x08,    // the whole given name is compared, not only the part before "("
    KV_VAR_CONST = 0x10,         // the new variable is a constant
    KV_VAR_REPLACE_CONST = 0x20, // a constant may be replaced
    KV_VAR_LIST_HEADER = 0x40,   // Variable_store_list prints a header
    KV_VAR_NO_ENV = 0x80         // a name no variable has is unknown (the environment is not asked)
};

// A registered host function; the script interpreter calls it through its own signature.
using kv_var_fn = void (*)();

inline constexpr int KV_CB_PARAMS = 16;

// One parameter slot of a registered function: an owned text (the parameter name) or none, and
// two words (value type and pointer flag).
struct kv_cb_param {
    std::optional<std::string> text;
    std::intptr_t word1 = 0;
    std::intptr_t word2 = 0;
};
using kv_cb_params = std::array<kv_cb_param, KV_CB_PARAMS>;

struct kv_var_callback {
    kv_var_fn function = nullptr;
    std::uintptr_t client = 0;
    std::optional<std::string> prototype; // owned copy of the prototype text, or none
    std::int32_t count = 0;               // parameter count
    kv_cb_params params{};
};

// The value of a variable; which member holds it depends on the variable's type.
struct kv_var_value {
    std::string text;        // KV_VT_STRING
    std::int32_t i = 0;      // KV_VT_INT
    double d = 0.0;          // KV_VT_DOUBLE
    void* pointer = nullptr; // KV_VT_FUNCTION, KV_VT_TEXT_PTR, KV_VT_INT_PTR, KV_VT_DOUBLE_PTR
    kv_var_callback cb;      // KV_VT_CALLBACK
};

struct kv_variable {
    kv_var_value value;
    std::int16_t type = 0;
    std::uint32_t flags = 0; // the call flags it was created with; KV_VAR_CONST marks a constant
    std::string name;
    std::uint32_t name_key = 0; // set by the store: equal names, in either case, have equal keys
};

// A store: a heap cell holding the list of its variables (kv_variable*), the newest in front,
// and beside it the variables by name key, each key's oldest first, so that a lookup compares
// only the names that can match.
struct kv_var_store {
    kv_list vars = nullptr;
    std::unordered_map<std::uint32_t, std::vector<kv_variable*>> by_key;
};

// ---- Store life cycle ---------------------------------------------------------------------

// Makes an empty store into *store; 0, or 91 when out of memory (*store null).
int Variable_store_create(kv_var_store** store);
// Releases every variable and the store; clears the pointer.
void Variable_store_free(kv_var_store** store);
// Releases every variable; the store becomes empty.
void Variable_store_clear(kv_var_store* store);
// Creates the engine-wide store when there is none; 0 or the creation status.
int Variable_store_init_global();
// Frees the engine-wide store when there is one.
void Variable_store_exit_global();
// The engine-wide store, or null.
kv_var_store* Variable_store_global();

// ---- Variables ----------------------------------------------------------------------------

// The first variable of the store (null: the engine-wide one) whose whole name equals the
// compared part of the given name, with case by KV_VAR_CASE, else without regard to ASCII case.
// The compared part is the whole name with KV_VAR_WHOLE_NAME, else the part before its first
// "(" (so a prototype text finds its function). Null when there is none.
kv_variable* Variable_find(kv_var_store* store, std::string_view name, std::uint32_t flags);

// Defines or sets a variable. value points at the value by type: a NUL-terminated text for
// KV_VT_STRING (null: the empty text), an i32 for KV_VT_INT, a double for KV_VT_DOUBLE (null: 0),
// or is the pointer itself for the pointer types. With KV_VAR_UNESCAPE a text has its backslash
// escapes decoded (in a copy; the caller's text is not touched). An existing variable keeps its
// old value unless the new one could be stored. Answers 0, 304 (no store or no name), 312 (type
// differs with KV_VAR_SAME_TYPE, or a constant of another type), 314 (a constant would change),
// 310 (a type without a value of its own; a variable made by this call stays with that type and
// an empty value) or 91 (out of memory).
int Variable_define(kv_var_store* store, std::string_view name, std::uint32_t flags,
                    const void* value, int type);

// Looks a variable up. *value gets the text (KV_VT_STRING, a NUL-terminated text), the address
// of the value (KV_VT_INT, KV_VT_DOUBLE) or the stored pointer (13, 14, 15); *type its type.
// A name no variable has is asked of the process environment (not with KV_VAR_NO_ENV): its
// text is answered as type KV_VT_STRING. Both outs are cleared first. Answers 0, 302 (known
// nowhere), 304 (no store or an empty name) or 310 (any other type: type 0, value null).
int Variable_get(kv_var_store* store, std::string_view name, std::uint32_t flags,
                 const void** value, int* type);

// The value as text, looked up as Variable_get does with the flags: a text itself, an integer
// written with "%d", a double with "%g"; none for other types, null pointers and unknown names.
std::optional<std::string> Variable_get_text(kv_var_store* store, std::string_view name,
                                             std::uint32_t flags = 0);

// Where an expansion looks names up: the stores in order (a null entry is skipped; a chain of one
// null store is the engine-wide store), the first that has the name, then the environment unless
// flags hold KV_VAR_NO_ENV.
struct kv_var_chain {
    std::array<kv_var_store*, 3> stores{};
    int count = 1;
    std::uint32_t flags = 0;
};
// The chain of the one store.
inline kv_var_chain Variable_chain(kv_var_store* store, std::uint32_t flags = 0) {
    return kv_var_chain{{store, nullptr, nullptr}, 1, flags};
}
// The value as text through the chain, as Variable_get_text.
std::optional<std::string> Variable_chain_text(const kv_var_chain& chain, std::string_view name);

// Releases what the value owns and clears it.
void Variable_value_clear(kv_variable* var, int type);
// Sets the type and clears the value.
void Variable_value_init(kv_variable* var, int type);
// 1 when the given value (as for Variable_define) equals the stored one for the variable's type:
// texts by content (null as the empty text), numbers by value (null as 0), pointers by pointer.
int Variable_value_equals(const kv_variable* var, const void* value);

// Registers a function under the name (compared with case, whole name): 312 when the name holds
// another kind of variable; an earlier registration is replaced. The slots move from the given
// array, which is left cleared, or are cleared when none is given. The prototype text is copied
// (none: no prototype). Answers 0, 304 (no store or no name) or 301 (out of memory).
int Variable_set_cb(kv_var_store* store, std::string_view name, kv_var_fn function,
                    std::uintptr_t client, int count, kv_cb_params* params, const char* prototype);

// Hands out a registered function's record (each out optional); params gets the variable's own
// slots and prototype its prototype text or null. 302 when the name (with case, whole name) is
// no registered function, else 0.
int Variable_get_cb(kv_var_store* store, std::string_view name, kv_var_fn* function,
                    std::uintptr_t* client, int* count, kv_cb_params** params,
                    const char** prototype);

// Clears a new callback variable's record.
void Variable_cb_init(kv_variable* var);
// Releases and clears the text of each of the 16 slots; 304 for null, else 0.
int Variable_cb_params_free(kv_cb_params* params);

// The listing name of a type ("VOI", "STR", "INT", "DBL", "FCT", "CAB"), else "?" and the type
// in two digits.
std::string Variable_type_name(int type);

// Prints the store to the standard output: with KV_VAR_LIST_HEADER a header and a rule, then one
// row per variable in list order with name, type, constant mark, the level and the content.
void Variable_store_list(kv_var_store* store, int level, std::uint32_t flags);
// The same rows, each ending with a line feed, appended to out.
void Variable_store_rows(kv_var_store* store, int level, std::uint32_t flags, std::string& out);

// ---- Expansion ------------------------------------------------------------------------------

// Expands the dollar-sign references of a text: without a name (empty) the text in `text`, with
// a name the named variable's value; the result replaces `text` when it has at most size - 1
// characters and the expansion did not fail. A doubled "$" stands for one. The expansion stops
// as soon as a text it builds (the result or a name built from references) passes size - 1
// characters, and fails with the length it had reached then. Answers 0, or 301 (with the reason
// in *message, which may be null), 306 (nested more than 10 deep) or 91.
int Variable_expand(kv_var_store* store, std::string_view name, std::string& text, std::size_t size,
                    std::string* message);
int Variable_expand(const kv_var_chain& chain, std::string_view name, std::string& text,
                    std::size_t size, std::string* message);

inline constexpr int KV_VAR_MAX_DEPTH = 10;

// One expansion under way: where names are looked up, the length no text it builds may pass,
// and the value each name that holds references had at each depth once it was expanded whole, so
// that such a name referred to many times is expanded once (the stores do not change during an
// expansion; a value without references is looked up again, which costs no more). over is set,
// with the length reached, when a text passed its budget: every level then stops.
struct kv_var_expansion {
    // Looked up by a view of the name, without a copy.
    struct name_hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    using values = std::unordered_map<std::string, std::string, name_hash, std::equal_to<>>;

    kv_var_expansion(const kv_var_chain& c, std::size_t l) : chain(c), limit(l) {}
    kv_var_chain chain;
    std::size_t limit;
    bool over = false;
    std::size_t reached = 0;
    std::array<values, KV_VAR_MAX_DEPTH + 1> done;
};

// The recursive worker: expands the named variable's value (name not empty) or `text` (name
// empty) into `text`; nullopt means no result. depth counts the nesting; budget is what the
// result may hold before the expansion stops (what the enclosing result has left of the limit).
int Variable_expand_text(kv_var_expansion& run, std::string_view name,
                         std::optional<std::string>& text, std::string& message, int& depth,
                         std::size_t budget);

// Parses the reference whose "$" stands just before text[pos]: the name, plain (letters, digits,
// "_") or in "( )" or "{ }" with nested parentheses; pos moves behind it and its closer. A name
// that itself holds references is expanded, within the expansion's limit. Answers the status of
// that expansion.
int Variable_ref_parse(kv_var_expansion& run, std::string_view text, std::size_t& pos,
                       std::string& name, std::string& message, int& depth);

// Expands at most the first 299 characters of the text within 300 characters and answers the
// result (the cut text unchanged when the expansion failed); *status gets the status.
std::string Variable_expand_static(kv_var_store* store, std::string_view text, int* status,
                                   std::string* message);
std::string Variable_expand_static(const kv_var_chain& chain, std::string_view text, int* status,
                                   std::string* message);

} // namespace kelvo
