// Named-variable stores and the expansion of dollar-sign references.
#include "engine/core/variable_store.h"

#include "engine/core/text_helpers.h"
#include "platform/base/c_format.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace kelvo {

namespace {

// The engine-wide store.
kv_var_store* global_store = nullptr;

constexpr std::size_t KV_EXPAND_STATIC_SIZE = 300;

kv_variable* node_variable(const kv_list_node* node) {
    return reinterpret_cast<kv_variable*>(list_value(node));
}

// A hash of the name with ASCII letters folded to lower case, up to its first NUL (where the
// comparison without case stops): names that compare equal either way have equal keys, so a
// lookup compares the texts of few variables only.
std::uint32_t name_key(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (const char c : name) {
        if (c == '\0')
            break;
        const char folded = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        h = (h ^ static_cast<unsigned char>(folded)) * 16777619u;
    }
    return h;
}

void variable_delete(std::uintptr_t value) {
    delete reinterpret_cast<kv_variable*>(value);
}

kv_var_store* store_or_global(kv_var_store* store) {
    return store != nullptr ? store : global_store;
}

// The types Variable_define can give a value.
bool type_has_value(int type) {
    return type == KV_VT_STRING || type == KV_VT_INT || type == KV_VT_DOUBLE ||
           type == KV_VT_FUNCTION || type == KV_VT_TEXT_PTR || type == KV_VT_INT_PTR ||
           type == KV_VT_DOUBLE_PTR;
}

// A new variable with the name and flags, pushed in front of the store; null when out of memory.
kv_variable* variable_push(kv_var_store* store, std::string_view name, int type,
                           std::uint32_t flags) {
    auto* var = new (std::nothrow) kv_variable;
    if (var == nullptr)
        return nullptr;
    try {
        var->name.assign(name);
    } catch (const std::bad_alloc&) {
        delete var;
        return nullptr;
    }
    var->name_key = name_key(name);
    std::vector<kv_variable*>* same_key = nullptr;
    try {
        same_key = &store->by_key[var->name_key];
        same_key->push_back(var);
    } catch (const std::bad_alloc&) {
        delete var;
        return nullptr;
    }
    kv_list head = list_push(store->vars, reinterpret_cast<std::uintptr_t>(var));
    if (head == store->vars) { // no node could be had
        same_key->pop_back();
        delete var;
        return nullptr;
    }
    store->vars = head;
    var->type = static_cast<std::int16_t>(type);
    var->flags = flags;
    return var;
}

bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

int clamp_int(std::size_t n) {
    return static_cast<int>(std::min<std::size_t>(n, INT_MAX));
}

} // namespace

// ---- Store life cycle ---------------------------------------------------------------------

int Variable_store_create(kv_var_store** store) {
    *store = new (std::nothrow) kv_var_store;
    return *store != nullptr ? KV_VAR_OK : KV_VAR_NO_MEMORY;
}

void Variable_store_free(kv_var_store** store) {
    if (store == nullptr || *store == nullptr)
        return;
    Variable_store_clear(*store);
    delete *store;
    *store = nullptr;
}

void Variable_store_clear(kv_var_store* store) {
    if (store == nullptr)
        return;
    store->by_key.clear();
    store->vars = list_free_each(store->vars, variable_delete);
}

int Variable_store_init_global() {
    if (global_store != nullptr)
        return KV_VAR_OK;
    return Variable_store_create(&global_store);
}

void Variable_store_exit_global() {
    Variable_store_free(&global_store);
}

kv_var_store* Variable_store_global() {
    return global_store;
}

// ---- Variables ----------------------------------------------------------------------------

kv_variable* Variable_find(kv_var_store* store, std::string_view name, std::uint32_t flags) {
    store = store_or_global(store);
    if (store == nullptr)
        return nullptr;
    std::string_view part = name;
    if ((flags & KV_VAR_WHOLE_NAME) == 0)
        part = part.substr(0, part.find('('));
    const auto same_key = store->by_key.find(name_key(part));
    if (same_key == store->by_key.end())
        return nullptr;
    // Newest first, as in the list.
    for (auto it = same_key->second.rbegin(); it != same_key->second.rend(); ++it) {
        kv_variable* var = *it;
        if (var->name.size() != part.size())
            continue;
        if ((flags & KV_VAR_CASE) != 0 ? var->name == part
                                       : str_ncompare_nocase(var->name, part, part.size()) == 0)
            return var;
    }
    return nullptr;
}

int Variable_define(kv_var_store* store, std::string_view name, std::uint32_t flags,
                    const void* value, int type) {
    store = store_or_global(store);
    if (store == nullptr || name.empty())
        return KV_VAR_NULL;
    try {
        // The text to store, escapes decoded in a copy.
        std::string unescaped;
        if (type == KV_VT_STRING) {
            unescaped = value != nullptr ? static_cast<const char*>(value) : "";
            if ((flags & KV_VAR_UNESCAPE) != 0) {
                str_unescape_backslash(unescaped.data());
                unescaped.resize(std::strlen(unescaped.c_str()));
            }
            value = unescaped.c_str();
        }

        kv_variable* var = Variable_find(store, name, flags);
        if (var != nullptr) {
            if (var->type != type && (flags & KV_VAR_SAME_TYPE) != 0)
                return KV_VAR_TYPE_MISMATCH;
            if ((var->flags & KV_VAR_CONST) != 0 && (flags & KV_VAR_REPLACE_CONST) == 0) {
                if (var->type != type)
                    return KV_VAR_TYPE_MISMATCH;
                return Variable_value_equals(var, value) != 0 ? KV_VAR_OK : KV_VAR_CONSTANT;
            }
            // A value replacing one of the same type is stored in place.
            if (var->type == type && type == KV_VT_INT) {
                var->value.i = value != nullptr ? *static_cast<const std::int32_t*>(value) : 0;
                return KV_VAR_OK;
            }
            if (var->type == type && type == KV_VT_DOUBLE) {
                var->value.d = value != nullptr ? *static_cast<const double*>(value) : 0.0;
                return KV_VAR_OK;
            }
            if (var->type == type && type == KV_VT_STRING) {
                var->value.text.swap(unescaped);
                return KV_VAR_OK;
            }
        } else {
            var = variable_push(store, name, type, flags);
            if (var == nullptr)
                return KV_VAR_NO_MEMORY;
        }
        if (!type_has_value(type))
            return KV_VAR_BAD_TYPE;

        kv_var_value fresh;
        switch (type) {
        case KV_VT_STRING:
            fresh.text = std::move(unescaped);
            break;
        case KV_VT_INT:
            fresh.i = value != nullptr ? *static_cast<const std::int32_t*>(value) : 0;
            break;
        case KV_VT_DOUBLE:
            fresh.d = value != nullptr ? *static_cast<const double*>(value) : 0.0;
            break;
        default:
            fresh.pointer = const_cast<void*>(value);
            break;
        }
        // The old value goes only once the new one is in place.
        std::swap(var->value, fresh);
        var->type = static_cast<std::int16_t>(type);
        return KV_VAR_OK;
    } catch (const std::bad_alloc&) {
        return KV_VAR_NO_MEMORY;
    }
}

int Variable_get(kv_var_store* store, std::string_view name, std::uint32_t flags,
                 const void** value, int* type) {
    *value = nullptr;
    *type = 0;
    store = store_or_global(store);
    if (store == nullptr || name.empty())
        return KV_VAR_NULL;
    const kv_variable* var = Variable_find(store, name, flags);
    if (var == nullptr) {
        if ((flags & KV_VAR_NO_ENV) != 0)
            return KV_VAR_NOT_FOUND;
        const char* env = std::getenv(std::string(name).c_str());
        if (env == nullptr)
            return KV_VAR_NOT_FOUND;
        *value = env;
        *type = KV_VT_STRING;
        return KV_VAR_OK;
    }
    switch (var->type) {
    case KV_VT_STRING:
        *value = var->value.text.c_str();
        break;
    case KV_VT_INT:
        *value = &var->value.i;
        break;
    case KV_VT_DOUBLE:
        *value = &var->value.d;
        break;
    case KV_VT_TEXT_PTR:
    case KV_VT_INT_PTR:
    case KV_VT_DOUBLE_PTR:
        *value = var->value.pointer;
        break;
    default:
        return KV_VAR_BAD_TYPE;
    }
    *type = var->type;
    return KV_VAR_OK;
}

std::optional<std::string> Variable_chain_text(const kv_var_chain& chain, std::string_view name) {
    for (int i = 0; i + 1 < chain.count; ++i)
        if (chain.stores[i] != nullptr &&
            Variable_find(chain.stores[i], name, chain.flags) != nullptr)
            return Variable_get_text(chain.stores[i], name, chain.flags);
    return Variable_get_text(chain.stores[chain.count - 1], name, chain.flags);
}

std::optional<std::string> Variable_get_text(kv_var_store* store, std::string_view name,
                                             std::uint32_t flags) {
    const void* value = nullptr;
    int type = 0;
    if (Variable_get(store, name, flags, &value, &type) != KV_VAR_OK || value == nullptr)
        return std::nullopt;
    switch (type) {
    case KV_VT_STRING:
    case KV_VT_TEXT_PTR:
        return std::string(static_cast<const char*>(value));
    case KV_VT_INT:
    case KV_VT_INT_PTR:
        return platform::format("%d", *static_cast<const std::int32_t*>(value));
    case KV_VT_DOUBLE:
    case KV_VT_DOUBLE_PTR:
        return platform::format("%g", *static_cast<const double*>(value));
    default:
        return std::nullopt;
    }
}

void Variable_value_clear(kv_variable* var, int /*type*/) {
    if (var != nullptr)
        var->value = kv_var_value{};
}

void Variable_value_init(kv_variable* var, int type) {
    if (var == nullptr)
        return;
    var->type = static_cast<std::int16_t>(type);
    var->value = kv_var_value{};
}

int Variable_value_equals(const kv_variable* var, const void* value) {
    switch (var->type) {
    case KV_VT_STRING:
        return var->value.text == (value != nullptr ? static_cast<const char*>(value) : "") ? 1 : 0;
    case KV_VT_INT:
        return var->value.i == (value != nullptr ? *static_cast<const std::int32_t*>(value) : 0);
    case KV_VT_DOUBLE:
        return var->value.d == (value != nullptr ? *static_cast<const double*>(value) : 0.0);
    case KV_VT_FUNCTION:
    case KV_VT_TEXT_PTR:
    case KV_VT_INT_PTR:
    case KV_VT_DOUBLE_PTR:
        return var->value.pointer == value ? 1 : 0;
    default:
        return 0;
    }
}

int Variable_set_cb(kv_var_store* store, std::string_view name, kv_var_fn function,
                    std::uintptr_t client, int count, kv_cb_params* params, const char* prototype) {
    store = store_or_global(store);
    if (store == nullptr || name.empty())
        return KV_VAR_NULL;
    try {
        kv_var_value fresh;
        fresh.cb.function = function;
        fresh.cb.client = client;
        fresh.cb.count = count;
        if (prototype != nullptr)
            fresh.cb.prototype = prototype;

        constexpr std::uint32_t exact = KV_VAR_CASE | KV_VAR_SAME_TYPE | KV_VAR_WHOLE_NAME;
        kv_variable* var = Variable_find(store, name, exact);
        if (var != nullptr && var->type != KV_VT_CALLBACK)
            return KV_VAR_TYPE_MISMATCH;
        if (var == nullptr) {
            var = variable_push(store, name, KV_VT_CALLBACK, 0);
            if (var == nullptr)
                return KV_VAR_EXPAND_FAILED;
        }
        // The slot texts now belong to the variable.
        if (params != nullptr)
            for (std::size_t i = 0; i < KV_CB_PARAMS; ++i)
                fresh.cb.params[i] = std::exchange((*params)[i], kv_cb_param{});
        std::swap(var->value, fresh);
        var->type = KV_VT_CALLBACK;
        return KV_VAR_OK;
    } catch (const std::bad_alloc&) {
        return KV_VAR_EXPAND_FAILED;
    }
}

int Variable_get_cb(kv_var_store* store, std::string_view name, kv_var_fn* function,
                    std::uintptr_t* client, int* count, kv_cb_params** params,
                    const char** prototype) {
    store = store_or_global(store);
    if (store == nullptr || name.empty())
        return KV_VAR_NULL;
    kv_variable* var =
        Variable_find(store, name, KV_VAR_CASE | KV_VAR_SAME_TYPE | KV_VAR_WHOLE_NAME);
    if (var == nullptr || var->type != KV_VT_CALLBACK)
        return KV_VAR_NOT_FOUND;
    kv_var_callback& cb = var->value.cb;
    if (function != nullptr)
        *function = cb.function;
    if (client != nullptr)
        *client = cb.client;
    if (count != nullptr)
        *count = cb.count;
    if (params != nullptr)
        *params = &cb.params;
    if (prototype != nullptr)
        *prototype = cb.prototype ? cb.prototype->c_str() : nullptr;
    return KV_VAR_OK;
}

void Variable_cb_init(kv_variable* var) {
    if (var != nullptr)
        var->value.cb = kv_var_callback{};
}

int Variable_cb_params_free(kv_cb_params* params) {
    if (params == nullptr)
        return KV_VAR_NULL;
    for (kv_cb_param& p : *params)
        p.text.reset();
    return KV_VAR_OK;
}

std::string Variable_type_name(int type) {
    switch (type) {
    case KV_VT_VOID:
        return "VOI";
    case KV_VT_STRING:
        return "STR";
    case KV_VT_INT:
        return "INT";
    case KV_VT_DOUBLE:
        return "DBL";
    case KV_VT_FUNCTION:
        return "FCT";
    case KV_VT_CALLBACK:
        return "CAB";
    default:
        return platform::format("?%02d", type);
    }
}

void Variable_store_list(kv_var_store* store, int level, std::uint32_t flags) {
    std::string out;
    Variable_store_rows(store, level, flags, out);
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

void Variable_store_rows(kv_var_store* store, int level, std::uint32_t flags, std::string& out) {
    store = store_or_global(store);
    if ((flags & KV_VAR_LIST_HEADER) != 0) {
        out += "Varname              typ c lv content\n";
        out += std::string(70, '-') + "\n";
    }
    for (kv_list_node* node = store != nullptr ? store->vars : nullptr; node != nullptr;
         node = list_next(node)) {
        const kv_variable* var = node_variable(node);
        platform::format_append(out, "%-20.20s %s %c %2d ", var->name.c_str(),
                                Variable_type_name(var->type).c_str(),
                                (var->flags & KV_VAR_CONST) != 0 ? 'C' : ' ', level);
        switch (var->type) {
        case KV_VT_STRING:
            platform::format_append(out, "%-50.50s\n", var->value.text.c_str());
            break;
        case KV_VT_CALLBACK:
            platform::format_append(
                out, "%-50.50s\n", var->value.cb.prototype ? var->value.cb.prototype->c_str() : "");
            break;
        case KV_VT_INT:
            platform::format_append(out, "%d\n", var->value.i);
            break;
        case KV_VT_DOUBLE:
            platform::format_append(out, "%g\n", var->value.d);
            break;
        default:
            out += '\n';
            break;
        }
    }
}

// ---- Expansion ------------------------------------------------------------------------------

int Variable_expand(kv_var_store* store, std::string_view name, std::string& text, std::size_t size,
                    std::string* message) {
    return Variable_expand(Variable_chain(store), name, text, size, message);
}

int Variable_expand(const kv_var_chain& chain, std::string_view name, std::string& text,
                    std::size_t size, std::string* message) {
    std::string msg;
    std::optional<std::string> result;
    if (name.empty())
        result = text;
    const std::size_t limit = size > 0 ? size - 1 : 0;
    int status = KV_VAR_OK;
    int depth = 0;
    try {
        kv_var_expansion run(chain, limit);
        status = Variable_expand_text(run, name, result, msg, depth, limit);
        if (run.over || (result && result->size() > limit)) {
            // The length the text had when it passed the limit: the expansion stopped there.
            const std::size_t length =
                result && result->size() > limit ? result->size() : run.reached;
            msg = platform::format("length of variable exceeds internal limit (%d > %d)",
                                   clamp_int(length), clamp_int(limit));
            status = KV_VAR_EXPAND_FAILED;
        } else if (!result && msg.empty()) {
            msg = "internal error (no VarContent)";
            status = KV_VAR_EXPAND_FAILED;
        } else if (status == KV_VAR_OK && !msg.empty()) {
            status = KV_VAR_EXPAND_FAILED;
        } else if (status == KV_VAR_OK) {
            text = std::move(*result);
        }
    } catch (const std::bad_alloc&) {
        msg = "Out of memory";
        status = KV_VAR_NO_MEMORY;
    }
    if (message != nullptr)
        *message = std::move(msg);
    return status;
}

namespace {

// Notes a text that passed its budget: the expansion stops.
bool passed(kv_var_expansion& run, const std::string& text, std::size_t budget) {
    if (text.size() <= budget)
        return false;
    run.over = true;
    run.reached = text.size();
    return true;
}

} // namespace

int Variable_expand_text(kv_var_expansion& run, std::string_view name,
                         std::optional<std::string>& text, std::string& message, int& depth,
                         std::size_t budget) {
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
    } guard(depth);
    if (depth > KV_VAR_MAX_DEPTH) {
        message = platform::format("too many recursions (max=%d)", KV_VAR_MAX_DEPTH);
        return KV_VAR_TOO_DEEP;
    }

    try {
        kv_var_expansion::values& done = run.done[static_cast<std::size_t>(depth)];
        std::string work;
        if (!name.empty()) {
            // A name met before at this depth expands as it did then.
            if (const auto known = done.find(name); known != done.end()) {
                text = known->second;
                return KV_VAR_OK;
            }
            std::optional<std::string> value = Variable_chain_text(run.chain, name);
            if (!value) {
                message = platform::format("unknown referenced variable \"%-.30s\"",
                                           std::string(name).c_str());
                text.reset();
                return KV_VAR_OK;
            }
            work = std::move(*value);
        } else if (text) {
            work = std::move(*text);
        } else {
            message = "internal error (no name, no content)";
            return KV_VAR_EXPAND_FAILED;
        }

        // The result is built behind the scanned part of work, which stays as it is; on a
        // failure the part not scanned yet follows the result unexpanded.
        std::string out;
        int status = KV_VAR_OK;
        bool references = false;
        std::size_t i = 0;
        while (i < work.size() && message.empty() && status == KV_VAR_OK && !run.over) {
            const std::size_t dollar = work.find('$', i);
            out.append(work, i, dollar == std::string::npos ? std::string::npos : dollar - i);
            if (dollar == std::string::npos) {
                i = work.size();
                break;
            }
            i = dollar;
            if (i + 1 < work.size() && work[i + 1] == '$') {
                out += '$';
                i += 2;
                continue;
            }
            if (passed(run, out, budget))
                break;
            std::size_t end = i + 1;
            std::string ref;
            status = Variable_ref_parse(run, work, end, ref, message, depth);
            if (status != KV_VAR_OK || !message.empty() || run.over)
                break;
            // The value may fill what the result has left of the budget.
            references = true;
            std::optional<std::string> value;
            status = Variable_expand_text(run, ref, value, message, depth, budget - out.size());
            if (!value)
                break;
            // The inserted value is not scanned again at this level.
            out += *value;
            i = end;
            if (passed(run, out, budget))
                break;
        }
        const bool whole = i >= work.size() && status == KV_VAR_OK && message.empty() &&
                           !run.over && !passed(run, out, budget);
        if (i < work.size() && !run.over)
            out.append(work, i);
        if (whole && references && !name.empty())
            done.emplace(std::string(name), out);
        text = std::move(out);
        return status;
    } catch (const std::bad_alloc&) {
        message = "Out of memory";
        return KV_VAR_NO_MEMORY;
    }
}

int Variable_ref_parse(kv_var_expansion& run, std::string_view text, std::size_t& pos,
                       std::string& name, std::string& message, int& depth) {
    char closer = 0;
    if (pos < text.size() && (text[pos] == '(' || text[pos] == '{')) {
        closer = text[pos] == '(' ? ')' : '}';
        ++pos;
    }
    const std::size_t start = pos;
    if (pos < text.size()) {
        ++pos; // the first character always belongs to the name
        int open = 0;
        for (; pos < text.size(); ++pos) {
            const char c = text[pos];
            if (open == 0 && (closer != 0 ? c == closer : !is_name_char(c)))
                break;
            if (c == '(')
                ++open;
            else if (c == ')' && open > 0)
                --open;
        }
    }
    name.assign(text.substr(start, pos - start));
    if (closer != 0 && pos < text.size() && text[pos] == closer)
        ++pos;
    if (name.empty())
        return KV_VAR_OK;
    // A name may itself be built from references; it keeps to the limit of the whole result.
    std::optional<std::string> expanded = std::move(name);
    int status = Variable_expand_text(run, {}, expanded, message, depth, run.limit);
    name = expanded ? std::move(*expanded) : std::string();
    return status;
}

std::string Variable_expand_static(kv_var_store* store, std::string_view text, int* status,
                                   std::string* message) {
    return Variable_expand_static(Variable_chain(store), text, status, message);
}

std::string Variable_expand_static(const kv_var_chain& chain, std::string_view text, int* status,
                                   std::string* message) {
    std::string buffer(text.substr(0, KV_EXPAND_STATIC_SIZE - 1));
    int st = Variable_expand(chain, {}, buffer, KV_EXPAND_STATIC_SIZE, message);
    if (status != nullptr)
        *status = st;
    return buffer;
}

} // namespace kelvo
