// The symbol cache.
//
// Loading a file (symbol_cache_load):
// 1. Without a cache drawing: 14.
// 2. The key is the directory and the file name joined.
// 3. When the first picked entry is named exactly like the key, the file is present: 0.
// 4. Otherwise the selection is cleared and the top-level entry named exactly like the key (the
//    whole key compared, so a key holding the level delimiter is found too) is picked: 0.
// 5. A key that is being loaded right now (a drawing that pictures itself, directly or through
//    others) is reported as an unresolved reference and answers 2.
// 6. A directory starting with an underscore is a logical reference, resolved through the
//    configuration (9 when it cannot be).
// 7. The file is read into a scratch drawing from the directory (the drawing reader also tries
//    the drawings directory), else from KV_PIC_PTH, else from KV_SYM_PTH, each attempt on a
//    fresh drawing. When none succeeds: reported as an unresolved reference, 2.
// 8. A KV_SYMBOL container is made from the scratch drawing's points, with the symbol code and
//    the whole info text of its head, named with the key, given the scratch drawing's elements,
//    and inserted into the cache drawing with an empty selection, so it becomes the one picked
//    element (and never lands inside an entry a nested load left picked).
#include "engine/core/symbol_cache.h"

#include "engine/core/attribs.h"
#include "engine/core/config_file.h"
#include "engine/core/device/view.h"
#include "engine/core/drawing.h"
#include "engine/core/elem_names.h"
#include "engine/core/element.h"
#include "engine/core/element_types.h"
#include "engine/core/engine_globals.h"
#include "engine/core/error_report.h"
#include "engine/core/klv_file.h"
#include "engine/core/text_helpers.h"
#include "engine/view/drawing_view.h"
#include "engine/view/pick.h"
#include "engine/view/pick_names.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace kelvo {

namespace {

// The keys whose files are being read right now, innermost last.
std::vector<std::string> keys_loading;

struct drawing_deleter {
    void operator()(kv_drawing* d) const { drawing_free(d); }
};
using scratch_drawing = std::unique_ptr<kv_drawing, drawing_deleter>;

kv_drawing* cache() {
    return engine_globals().symbol_cache;
}

int name_length(std::string_view key) {
    return static_cast<int>(key.size());
}

kv_element* entry_named(kv_drawing* drawing, std::string_view key) {
    for (kv_list n = drawing->elements; n != nullptr; n = n->next) {
        auto* e = reinterpret_cast<kv_element*>(n->value);
        if (elem_name_equals(e, key.data(), name_length(key)) != 0)
            return e;
    }
    return nullptr;
}

// The configured directory of the slot; empty when it has no value.
std::string configured(int slot) {
    const char* value = nullptr;
    int type = 0;
    int index = 0;
    if (log_id_get(slot, value, type, index) != 0 || value == nullptr)
        return {};
    return value;
}

// Reads the file into a fresh drawing from the directory; null when the read fails.
scratch_drawing read_from(const std::string& directory, const std::string& file_name) {
    scratch_drawing d(drawing_new());
    if (d == nullptr || drawing_read(d.get(), directory.c_str(), file_name.c_str()) == 0)
        return nullptr;
    return d;
}

// Makes the entry from the scratch drawing and inserts it; 0 or 91.
int entry_insert(kv_drawing* target, kv_drawing* scratch, const std::string& key) {
    std::int32_t code = 0;
    int info_length = 0;
    const char* info = nullptr;
    drawing_get_info_ref(scratch, &code, &info_length, &info);
    kv_attribs record{};
    record.symbol_code = code;
    record.symbol_info_length = info != nullptr ? info_length : 0;
    record.symbol_info = const_cast<char*>(info);
    kv_element* entry = nullptr;
    if (elem_new(&entry, KV_SYMBOL, 0, 0, 0, scratch->snap.count, 0, scratch->snap.points, nullptr,
                 &record) == 0) {
        error_report(KV_ERR_MEMORY, "Loading symbol in cache", KV_DRAWING);
        return KV_CACHE_NO_ENTRY;
    }
    if (elem_set_name(entry, key.data(), name_length(key), 1) == 0) {
        // Without its name the entry could never be found: it goes, and nothing is picked.
        elem_free(entry);
        pick_clear(target);
        return KV_CACHE_OK;
    }
    elem_set_sublist(entry, scratch->elements);
    drawing_elements_set(scratch, nullptr);
    pick_clear(target);
    if (drawing_insert_element(target, entry) == 0) {
        elem_free(entry);
        return KV_CACHE_NO_ENTRY;
    }
    return KV_CACHE_OK;
}

} // namespace

int symbol_cache_init(kv_view* view) {
    kv_globals& g = engine_globals();
    if (g.symbol_cache == nullptr) {
        kv_drawing* d = drawing_new();
        if (d == nullptr)
            return KV_CACHE_NO_DRAWING;
        g.symbol_cache = d;
        drawing_attach_view(d, view);
        return KV_CACHE_OK;
    }
    kv_drawing* renewed = drawing_renew(g.symbol_cache);
    if (renewed == nullptr)
        return KV_CACHE_NO_DRAWING;
    g.symbol_cache = renewed;
    return KV_CACHE_OK;
}

int symbol_cache_load(std::string_view directory, std::string_view file_name) {
    kv_drawing* target = cache();
    if (target == nullptr)
        return KV_CACHE_NONE;
    std::string key;
    std::string dir;
    std::string name;
    try {
        key = path_join(directory, file_name);
        dir = directory;
        name = file_name;
    } catch (const std::bad_alloc&) {
        return KV_CACHE_NO_ENTRY;
    }
    if (pick_first_name_equals(target, key.c_str()) != 0)
        return KV_CACHE_OK;
    pick_clear(target);
    if (kv_element* e = entry_named(target, key); e != nullptr) {
        pick_toggle_element(target, e, 0);
        return KV_CACHE_OK;
    }
    if (std::find(keys_loading.begin(), keys_loading.end(), key) != keys_loading.end()) {
        error_report(KV_ERR_UNRESOLVED, key, KV_DRAWING);
        return KV_CACHE_NOT_FOUND;
    }
    if (!dir.empty() && dir[0] == '_') {
        const char* value = nullptr;
        int type = 0;
        int index = 0;
        if (log_name_get(dir, value, type, index) != 0 || value == nullptr)
            return KV_CACHE_BAD_REFERENCE;
        dir = value;
    }

    try {
        keys_loading.push_back(key);
    } catch (const std::bad_alloc&) {
        return KV_CACHE_NO_ENTRY;
    }
    scratch_drawing scratch = read_from(dir, name);
    for (int slot : {KV_PIC_PTH, KV_SYM_PTH}) {
        if (scratch != nullptr)
            break;
        const std::string other = configured(slot);
        if (!other.empty())
            scratch = read_from(other, name);
    }
    keys_loading.pop_back();
    if (scratch == nullptr) {
        error_report(KV_ERR_UNRESOLVED, key, KV_DRAWING);
        return KV_CACHE_NOT_FOUND;
    }
    // A nested load may have renewed nothing, but the cache drawing is read again: the reads
    // above may have added entries to it.
    return entry_insert(cache(), scratch.get(), key);
}

bool symbol_cache_found_element(kv_element** out) {
    kv_drawing* target = cache();
    kv_list picked = nullptr;
    if (target == nullptr || pick_get_list(target, &picked) == 0 || picked == nullptr)
        return false;
    *out = reinterpret_cast<kv_element*>(picked->value);
    return true;
}

int symbol_cache_print(const char* file_name) {
    kv_drawing* target = cache();
    if (target == nullptr)
        return KV_CACHE_NONE;
    if (file_name == nullptr)
        return KV_CACHE_NOT_WRITTEN;
    return drawing_write_element_names(target, file_name) == 0 ? KV_CACHE_OK : KV_CACHE_NOT_WRITTEN;
}

void symbol_cache_free() {
    kv_globals& g = engine_globals();
    if (g.symbol_cache == nullptr)
        return;
    view_ctx_drawing_detach(g.symbol_cache->view, g.symbol_cache);
    drawing_free(g.symbol_cache);
    g.symbol_cache = nullptr;
}

} // namespace kelvo
