// Element names, name paths, name patterns and name lists.
#include "engine/core/elem_names.h"

#include "engine/core/error_report.h"
#include "engine/core/part_pool.h"
#include "platform/base/text_file.h"

#include <cctype>
#include <cstring>
#include <new>
#include <string>

namespace kelvo {

namespace {

// Stores an element's name in a pool buffer hung on its extra record, and finds, selects or writes
// elements by name through nested lists. The length sits in the element and the bytes in the extra
// record, and the two must change together, because the length also gives the size handed back to
// the pool. Searches walk a list in order, skip invalid elements and recurse into what
// elem_get_sublist returns, taking one level off the path or pattern at each step. Path and
// pattern delimiters are read again at each level.
kv_element* element_of(const kv_list_node* node) {
    return reinterpret_cast<kv_element*>(list_value(node));
}

// The view borrows the element's own buffer, so it ends with the next drop or assign. Its size
// comes from name_length, so NUL bytes inside a name count as part of it.
std::string_view name_of(const kv_element* element) {
    const char* name = elem_name(element);
    return name != nullptr ? std::string_view(name, static_cast<std::size_t>(element->name_length))
                           : std::string_view{};
}

char delimiter(int selector) {
    int c = 0;
    delimiter_get(selector, c);
    return static_cast<char>(c);
}

} // namespace

int elem_set_name(kv_element* element, const char* bytes, int n, int replace) {
    if (element == nullptr)
        return 0;
    // The test looks at the length and not at the buffer pointer, so replace matters only for a
    // name of at least one byte.
    if (element->name_length > 0 && replace == 0)
        return 0;
    // These checks come before the drop, so a refused call leaves the old name in place. The upper
    // limit is also the largest value the 16-bit name_length can hold.
    if (n > KV_NAME_MAX || (n >= 1 && bytes == nullptr))
        return 0;
    // From here on the old name is gone, even if the new one finds no memory. The bytes passed in
    // must therefore not lie in the element's current name buffer.
    elem_name_drop(element);
    if (n < 1)
        return 1;
    return elem_name_assign(element, bytes, n) ? 1 : 0;
}

bool elem_name_assign(kv_element* element, const char* bytes, int n) {
    // After elem_set_name this second drop finds nothing; it is needed for direct callers, whose
    // old buffer would otherwise be lost when extra->name is overwritten.
    elem_name_drop(element);
    const auto length = static_cast<std::size_t>(n);
    kv_element_extra* extra = elem_extra(element);
    auto* copy = extra != nullptr ? static_cast<char*>(pool_alloc(length + 1)) : nullptr;
    if (copy == nullptr) {
        // The drop has already set the length to 0, so the element reads as nameless. The extra
        // record is settled as in elem_name_drop, since it ends up holding no name.
        elem_extra_settle(element);
        return false;
    }
    if (bytes != nullptr)
        std::memcpy(copy, bytes, length);
    else
        std::memset(copy, 0, length);
    // The terminator is not part of name_length: a 5-byte name takes 6 bytes from the pool, and
    // elem_name_drop gives back 5 + 1.
    copy[length] = '\0';
    extra->name = copy;
    element->name_length = static_cast<std::int16_t>(n);
    return true;
}

void elem_name_drop(kv_element* element) {
    if (kv_element_extra* extra = element->extra; extra != nullptr && extra->name != nullptr) {
        // The pool needs the size of the block, so this must run while name_length still holds the
        // old value.
        pool_free(extra->name, static_cast<std::size_t>(element->name_length) + 1);
        extra->name = nullptr;
        elem_extra_settle(element);
    }
    element->name_length = 0;
}

int elem_get_name(const kv_element* element, char* buffer, int size, int* length) {
    if (element == nullptr)
        return 0;
    const char* name = elem_name(element);
    if (element->name_length <= 0 || name == nullptr)
        return 1;
    const int n = element->name_length;
    // The full length is reported even when the copy is cut: a 10-byte name with size 4 gives
    // *length 10, three bytes plus a NUL, and 3. When the answer is 1, neither *length nor the
    // buffer is touched.
    if (length != nullptr)
        *length = n;
    if (size < 1 || buffer == nullptr)
        return 3;
    if (n <= size - 1) {
        std::memcpy(buffer, name, static_cast<std::size_t>(n));
        buffer[n] = '\0';
        return 2;
    }
    std::memcpy(buffer, name, static_cast<std::size_t>(size - 1));
    buffer[size - 1] = '\0';
    return 3;
}

int elem_name_equals(const kv_element* element, const char* bytes, int n) {
    if (!elem_is_valid(element) || element->name_length != n || n < 0)
        return 0;
    // An element without a name buffer does not equal the empty name; bytes is not looked at in
    // this case.
    if (n == 0)
        return elem_name(element) != nullptr ? 1 : 0;
    return bytes != nullptr &&
                   std::memcmp(elem_name(element), bytes, static_cast<std::size_t>(n)) == 0
               ? 1
               : 0;
}

kv_element* elem_list_find_path_name(kv_list list, std::string_view path) {
    if (path.empty())
        return nullptr;
    const std::size_t cut = path.find(delimiter(1));
    const std::string_view level = path.substr(0, cut);
    const bool further = cut != std::string_view::npos;
    // Without the test, npos + 1 would wrap to 0 and rest would be the whole path again. With '-'
    // as delimiter, "A-B-C" gives level "A" and rest "B-C"; "A-" gives an empty rest, which finds
    // nothing.
    const std::string_view rest = further ? path.substr(cut + 1) : std::string_view{};
    for (kv_list_node* node = list; node != nullptr; node = list_next(node)) {
        kv_element* e = element_of(node);
        if (!elem_is_valid(e) || e->name_length <= 0 || name_of(e) != level)
            continue;
        if (!further)
            return e;
        kv_list contents = nullptr;
        // A failed search in one container does not end the walk: a later sibling with the same
        // name is tried too.
        if (elem_get_sublist(e, &contents, 0, 0) == 1) {
            if (kv_element* found = elem_list_find_path_name(contents, rest))
                return found;
        }
    }
    return nullptr;
}

kv_list elem_list_select_name(kv_list list, std::string_view pattern, kv_list result) {
    return elem_list_match_names(list, pattern, result, 0, 1, 1);
}

// The pattern is read one level at a time: the bytes up to the wildcard or the level delimiter
// are a literal prefix. A wildcard makes the level a prefix match of named elements; a second
// one right after it makes this level and every level below match every element. Letters after
// the wildcard up to the level delimiter are options, in either case: U takes elements without a
// name too, T the containers themselves, not only the leaves. A matching container holding valid
// elements is searched with the rest of the pattern when there are further levels (or everything
// matches); it is pushed itself unless only leaves are wanted and it was searched into or the
// pattern goes on.
kv_list elem_list_match_names(kv_list list, std::string_view pattern, kv_list result, int match_all,
                              int named_only, int leaves_only) {
    bool prefix_match = false;
    bool further = false;
    std::string_view prefix;
    std::string_view rest;
    // Once match_all is set by an outer level the pattern is no longer read, and the two options
    // keep the values they were passed.
    if (match_all == 0) {
        if (pattern.empty())
            return result;
        const char level = delimiter(1);
        const char wildcard = delimiter(2);
        std::size_t i = 0;
        while (i < pattern.size() && pattern[i] != wildcard && pattern[i] != level)
            ++i;
        prefix = pattern.substr(0, i);
        if (i < pattern.size() && pattern[i] == wildcard) {
            prefix_match = true;
            // U must be repeated at each level with a wildcard, because it is reset here; T
            // carries on to the levels below, because leaves_only is not.
            named_only = 1;
            ++i;
            if (i < pattern.size() && pattern[i] == wildcard) {
                match_all = 1;
                ++i;
            }
            for (; i < pattern.size() && pattern[i] != level; ++i) {
                const int option = std::toupper(static_cast<unsigned char>(pattern[i]));
                if (option == 'U')
                    named_only = 0;
                else if (option == 'T')
                    leaves_only = 0;
            }
        }
        // The scan stopped either at the end or on a level delimiter, so i + 1 skips just that
        // delimiter. "P*T-X" gives prefix "P", leaves_only 0 and rest "X".
        if (i < pattern.size()) {
            further = true;
            rest = pattern.substr(i + 1);
        }
    }
    for (kv_list_node* node = list; node != nullptr; node = list_next(node)) {
        kv_element* e = element_of(node);
        if (!elem_is_valid(e) || (named_only != 0 && e->name_length <= 0))
            continue;
        const std::string_view name = name_of(e);
        // An empty level without wildcard accepts each element that passed the filter above, so
        // "-B" looks for B inside every named container.
        const bool matches =
            match_all != 0 ||
            (prefix_match ? name.substr(0, prefix.size()) == prefix && name.size() >= prefix.size()
                          : prefix.empty() || name == prefix);
        if (!matches)
            continue;
        bool searched = false;
        kv_list contents = nullptr;
        if ((match_all != 0 || further) && elem_get_sublist(e, &contents, 0, 0) == 1) {
            // The contents are pushed before their container, and pushes go to the front, so a
            // selected container stands ahead of its contents in the result.
            result =
                elem_list_match_names(contents, rest, result, match_all, named_only, leaves_only);
            searched = true;
        }
        // With leaves only, pattern "A" still yields a container named A, because it was not
        // searched; with "A-B", a leaf named A is left out, because the pattern goes on.
        if (leaves_only == 0 || (!searched && !further))
            result = list_push(result, reinterpret_cast<std::uintptr_t>(e));
    }
    return result;
}

namespace {

// A failure clears the result but does not stop the walk, so the remaining elements are still
// written.
int write_names(kv_list list, platform::TextFile& file, const std::string& prefix) {
    int all = 1;
    for (kv_list_node* node = list; node != nullptr; node = list_next(node)) {
        const kv_element* e = element_of(node);
        if (!elem_is_valid(e) || e->name_length <= 0)
            continue;
        std::string full = prefix;
        full.append(name_of(e));
        // The whole name counts here, including bytes after an inner NUL: 255 bytes plus
        // terminator still fit, 256 do not.
        if (full.size() + 1 > KV_NAME_LINE_MAX) {
            all = 0;
            continue;
        }
        // The line is written as text: it ends at a NUL byte inside the name.
        const std::string_view line(full.c_str());
        if (!file.write(line) || !file.put('\n'))
            all = 0;
        kv_list contents = nullptr;
        // The joining '-' is fixed and does not follow delimiter 1. With an empty prefix, B inside
        // A is written as "A-B".
        if (elem_get_sublist(e, &contents, 0, 0) == 1 &&
            write_names(contents, file, full + '-') == 0)
            all = 0;
    }
    return all;
}

} // namespace

int elem_list_write_names(kv_list list, platform::TextFile& file, const char* prefix,
                          std::size_t prefix_length) {
    // Exactly prefix_length bytes are taken, so the prefix needs no terminator; for a null prefix
    // the length is ignored.
    const std::string start =
        prefix != nullptr ? std::string(prefix, prefix_length) : std::string{};
    return write_names(list, file, start);
}

} // namespace kelvo
