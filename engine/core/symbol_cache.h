// The symbol cache: one drawing of the engine whose element list holds a KV_SYMBOL container for
// every drawing file loaded for pictures and symbols, named by its key (the directory and the
// file name joined, exactly as the caller gave them). A file is read once; the entry a load found
// or made is the first picked element of the cache drawing.
#pragma once

#include <string_view>

namespace kelvo {

struct kv_element;
struct kv_view;

enum kv_symbol_cache_status : int {
    KV_CACHE_OK = 0,
    KV_CACHE_NOT_FOUND = 2,     // the file cannot be read from any of the places, or it is being
                                // loaded already (a drawing that pictures itself)
    KV_CACHE_NOT_WRITTEN = 3,   // the listing file cannot be opened
    KV_CACHE_BAD_REFERENCE = 9, // a logical directory that cannot be resolved
    KV_CACHE_NONE = 14,         // no cache drawing
    KV_CACHE_NO_DRAWING = 90,   // the cache drawing cannot be made
    KV_CACHE_NO_ENTRY = 91,     // the entry element cannot be made
};

// Makes the cache drawing and attaches it to the view when there is none, else empties it; 90
// when no drawing results, else 0.
int symbol_cache_init(kv_view* view);

// Makes sure the cache holds the file and picks its entry (see symbol_cache.cpp); 0, 2, 9, 14 or
// 91.
int symbol_cache_load(std::string_view directory, std::string_view file_name);

// The entry picked by the last load into *out; false (out untouched) when nothing is picked.
bool symbol_cache_found_element(kv_element** out);

// Writes the names of the entries, and after '-' the named elements inside them, one per line;
// 0, or 3 when the file cannot be opened, 14 without cache.
int symbol_cache_print(const char* file_name);

// Frees the cache drawing (detached from its view) and clears the globals' slot.
void symbol_cache_free();

} // namespace kelvo
