// Attributes by number over the picked elements or the elements named by a pattern.
#include "engine/view/util_attr.h"

#include "engine/core/attr_names.h"
#include "engine/core/attribs_set.h"
#include "engine/core/device/device_tools.h"
#include "engine/core/device/view.h"
#include "engine/core/elem_names.h"
#include "engine/core/element.h"
#include "engine/core/element_types.h"
#include "engine/types/elem_text.h"
#include "engine/view/drawing_view.h"
#include "engine/view/pick.h"
#include "engine/view/pick_dyna.h"
#include "engine/view/pick_internal.h"
#include "engine/view/pick_names.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace kelvo {

namespace {

// Sets, reads or formats one numbered attribute. For setting and reading, select_targets supplies
// the element list, a fresh one for a name pattern or else the borrowed pick set, and
// kv_util_attr_table tells which element types the number applies to. Setting hides the old look,
// changes the matching elements one by one up to the first error, and repaints after success.
// Reading goes through the matches until two differ, so the value buffer ends up with the last
// element read. Formatting works apart from these, on a single value.
inline constexpr int KV_UA_NO_MATCH = 41;
inline constexpr int KV_UA_RANGE = 12;
inline constexpr int KV_UA_TAKEN = 42;
inline constexpr int KV_UA_DIFFER = 51;
inline constexpr int KV_UA_NONE = 52;
inline constexpr int KV_UA_TYPE = 310;
inline constexpr int KV_UA_UNSUPPORTED = 999;
inline constexpr int KV_UA_COMPARED = 20; // leading characters of strings compared
inline constexpr int KV_UA_HIDDEN = 4;    // highlight type that erases
inline constexpr int KV_UA_NORMAL = 1;

// The elements to work on: a new list for a pattern (owned), else the pick set.
struct targets {
    kv_list list = nullptr;
    bool owned = false;
    // Covers each return path of the callers. Pass targets by reference: a copy of an owning one
    // would free the list twice.
    ~targets() {
        if (owned)
            list_free(list);
    }
};

// 0 with the targets, or 41 / 52.
int select_targets(const kv_drawing* drawing, const char* pattern, targets& out) {
    if (pattern != nullptr && pattern[0] != '\0') {
        out.list = elem_list_select_name(drawing->elements, pattern, nullptr);
        out.owned = true;
        return out.list == nullptr ? KV_UA_NO_MATCH : 0;
    }
    out.list = drawing->pick_set;
    return out.list == nullptr ? KV_UA_NONE : 0;
}

// Element types are coded as letters from 'A' for 0, so a text element, type 8, matches when the
// row's types contain 'I'. The number indexes the table unchecked; callers test its range first.
bool type_matches(const kv_element* element, int number) {
    const int type = elem_get_type(element);
    if (type < 0)
        return false;
    return kv_util_attr_table[static_cast<std::size_t>(number)].types.find(
               static_cast<char>('A' + type)) != std::string_view::npos;
}

// Restyles the list with the highlight type and repaints its area.
void repaint(kv_drawing* drawing, kv_list list, int highlight_type) {
    pick_restyle(drawing, list, highlight_type);
    if (drawing->view != nullptr)
        dev_area_redraw(drawing->view, list, nullptr, 1);
}

// Numbers up to 32 go through a copy of the element's attribute record; those above address the
// element itself.
int set_one(kv_drawing* drawing, kv_element* element, int number, void* value) {
    if (number <= 32) {
        kv_attribs record{};
        elem_attr_get(element, &record);
        // A refused value is a failure of this element: the record keeps the old value (or the
        // setter's default for doubles) and goes back, and the setter's status ends the work.
        const int answer = attribs_set_by_id(&record, number, 0, value);
        // An unsupported number leaves before the write-back, so the element stays untouched.
        if (answer == KV_UA_UNSUPPORTED)
            return answer;
        elem_attr_set(element, &record);
        return answer;
    }
    switch (number) {
    case KV_ELEM_LAYER:
        // The int is cut to 16 bits: 65537 would arrive as layer 1.
        elem_set_layer(element, static_cast<std::uint16_t>(*static_cast<const int*>(value)));
        return 0;
    case KV_ELEM_GROUP:
        elem_set_group(element, static_cast<std::uint16_t>(*static_cast<const int*>(value)));
        return 0;
    case KV_ELEM_ID:
        elem_set_id(element, *static_cast<const std::uint32_t*>(value));
        return 0;
    case KV_ELEM_MASK:
        elem_set_mask(element, *static_cast<const std::uint32_t*>(value));
        return 0;
    case KV_ELEM_NAME: {
        const char* name = static_cast<const char*>(value);
        const int n = name == nullptr ? 0 : static_cast<int>(std::strlen(name));
        if (n > 0 && drawing_name_taken(drawing, name, n) != 0)
            return KV_UA_TAKEN;
        elem_set_name(element, name, n, 1);
        return 0;
    }
    case KV_ELEM_TEXT:
        elem_set_text(element, static_cast<const char*>(value));
        return 0;
    // KV_ELEM_TYP ends up here: an element's type can be read but not set. KV_ELEM_VALUE was
    // handled by util_attr_set before its loop.
    default:
        return KV_UA_UNSUPPORTED;
    }
}

// The text of a text element cut into the buffer; the full length.
int read_text(const kv_element* element, char* buffer, int size) {
    std::uint16_t first = 0;
    std::uint16_t second = 0;
    if (elem_get(element, nullptr, nullptr, nullptr, &first, &second, nullptr, nullptr) == 0)
        return 0;
    // The buffers are sized from the counts of the first call, with minimums of 4 points and 512
    // bytes; a second count of 600 gives 601 bytes, leaving one for the terminator.
    std::vector<kv_point> points(static_cast<std::size_t>(std::max(first + 3, 4)));
    std::vector<char> text(std::max<std::size_t>(second + 1u, 512u), '\0');
    elem_get(element, nullptr, nullptr, nullptr, &first, &second, points.data(), text.data());
    const int length = static_cast<int>(std::strlen(text.data()));
    if (buffer != nullptr && size > 0) {
        // With a size of 5, an 8-character text is cut to 4 characters and a terminator, yet 8 is
        // returned so the caller can tell.
        const int n = std::min(length, size - 1);
        std::memcpy(buffer, text.data(), static_cast<std::size_t>(n));
        buffer[n] = '\0';
    }
    return length;
}

// Reads the one attribute into the value; the count.
int get_one(const kv_element* element, int number, void* value, int size) {
    if (number <= 32) {
        kv_attribs record{};
        elem_attr_get(element, &record);
        int known = 0;
        attribs_get_by_id(&record, number, &known, value);
        return known;
    }
    int* integer = static_cast<int*>(value);
    switch (number) {
    case KV_ELEM_LAYER:
        *integer = elem_get_layer(element);
        return 1;
    case KV_ELEM_GROUP:
        *integer = elem_get_group(element);
        return 1;
    case KV_ELEM_ID:
        *static_cast<std::uint32_t*>(value) = elem_get_id(element);
        return 1;
    case KV_ELEM_MASK:
        *static_cast<std::uint32_t*>(value) = elem_get_mask(element);
        return 1;
    case KV_ELEM_TYP:
        *integer = elem_get_type(element);
        return 1;
    case KV_ELEM_NAME: {
        int length = 0;
        if (size > 0)
            static_cast<char*>(value)[0] = '\0';
        return elem_get_name(element, static_cast<char*>(value), size, &length) >= 2 ? length : 0;
    }
    case KV_ELEM_TEXT:
        if (elem_get_type(element) != KV_TEXT)
            return 0;
        return read_text(element, static_cast<char*>(value), size);
    default: { // KV_ELEM_VALUE: the first of the element's values
        double pair[2] = {0.0, 0.0};
        if (elem_dyna_get_value(element, pair) == 0)
            return 0;
        *static_cast<double*>(value) = pair[0];
        return 1;
    }
    }
}

// The value of the first element, kept for comparing the others.
struct remembered {
    // For a text this is the full length, so it also tells apart long strings with the same start.
    int count = 0;
    std::string text;
    std::int64_t integer = 0;
    double real = 0.0;
};

// Fills the member for the type and leaves the others at their defaults, so same can compare them
// all. A count of 0 returns before value is read, since nothing may have been written there. Types
// other than text and integer are read as a double, so callers must keep foreign ones out.
remembered remember(int type, int count, const void* value) {
    remembered r;
    r.count = count;
    if (count == 0)
        return r;
    if (type == KV_ATTR_TEXT)
        r.text.assign(static_cast<const char*>(value),
                      strnlen(static_cast<const char*>(value), KV_UA_COMPARED));
    else if (type == KV_ATTR_INTEGER)
        r.integer = *static_cast<const std::int32_t*>(value);
    else
        r.real = *static_cast<const double*>(value);
    return r;
}

// Two texts of 25 and 30 characters with the same first 20 differ by count; two of 25 that part at
// character 23 pass as equal. Doubles are compared exactly.
bool same(const remembered& a, const remembered& b) {
    return a.count == b.count && a.text == b.text && a.integer == b.integer && a.real == b.real;
}

} // namespace

int util_attr_set(kv_drawing* drawing, int number, const char* pattern, int integer, void* value,
                  int /*unused*/) {
    if (drawing == nullptr)
        return 1;
    // The complement, unlike a minus sign, also covers attribute 0: -1 means 0 without repainting
    // and -15 means 14.
    const bool repainting = number >= 0;
    if (number < 0)
        number = ~number;
    targets elements;
    const int selected = select_targets(drawing, pattern, elements);
    if (selected != 0)
        return selected;
    // Tested after the selection, so a pattern without a match reports 41 even for a bad number.
    if (number > KV_ELEM_TYP)
        return KV_UA_RANGE;
    // The process value takes its own route: dyna_update_list gets the whole list, without the
    // type filter, hiding or modified mark below.
    if (number == KV_ELEM_VALUE)
        return dyna_update_list(drawing, elements.list, static_cast<const double*>(value), 1,
                                integer);
    kv_view* view = drawing->view;
    // Must come before the change: the area is redrawn in the hidden style while the elements
    // still have their old extent and look.
    if (repainting && view != nullptr)
        repaint(drawing, elements.list, KV_UA_HIDDEN);
    if (repainting)
        pick_restyle(drawing, elements.list, view != nullptr ? view->hl_default : 0);
    int error = 0;
    bool matched = false;
    for (kv_list node = elements.list; node != nullptr && error == 0; node = list_next(node)) {
        kv_element* element = pick_element_of(node);
        if (!type_matches(element, number))
            continue;
        matched = true;
        error = set_one(drawing, element, number, value);
        if (error == 0)
            elem_update(element, view);
    }
    if (error == 0 && repainting && view != nullptr) {
        repaint(drawing, elements.list, KV_UA_NORMAL);
        // The normal style above also went to selected elements of the list, so the pick set gets
        // the default highlight type back.
        pick_restyle(drawing, drawing->pick_set, view->hl_default);
    }
    if (!matched)
        return KV_UA_NONE;
    // Also reached after an error, because elements before the failing one may have changed
    // already.
    drawing_mark_modified(drawing);
    return error;
}

int util_attr_get(kv_drawing* drawing, int number, const char* pattern, int* count, void* value,
                  int /*unused*/) {
    // count must not be null, even without a drawing. It is zeroed at once so that the early
    // returns report nothing read.
    const int size = *count;
    *count = 0;
    if (drawing == nullptr)
        return 1;
    targets elements;
    const int selected = select_targets(drawing, pattern, elements);
    if (selected != 0)
        return selected;
    if (number < 0 || number > KV_ELEM_TYP)
        return KV_UA_RANGE;
    const int type = kv_util_attr_table[static_cast<std::size_t>(number)].type;
    int error = 0;
    bool matched = false;
    remembered first;
    for (kv_list node = elements.list; node != nullptr && error == 0; node = list_next(node)) {
        const kv_element* element = pick_element_of(node);
        if (!type_matches(element, number))
            continue;
        *count = 0;
        *count = get_one(element, number, value, size);
        if (*count != 0 && type != KV_ATTR_TEXT && type != KV_ATTR_INTEGER &&
            type != KV_ATTR_DOUBLE) {
            error = KV_UA_TYPE;
            break;
        }
        const remembered now = remember(type, *count, value);
        // The first match becomes the reference for the later ones; a difference stops the loop
        // with value holding the differing element's data.
        if (!matched)
            first = now;
        else if (!same(first, now))
            error = KV_UA_DIFFER;
        matched = true;
    }
    if (!matched)
        return KV_UA_NONE;
    return error;
}

int util_attr_format(int number, const void* value, const char** name, int* type,
                     const char** text) {
    // One static buffer serves all calls: *text holds until the next call overwrites it, and two
    // threads must not format at once.
    static char buffer[256];
    buffer[0] = '\0';
    *text = buffer;
    if (number < 0)
        number = ~number;
    if (number > KV_ELEM_TYP) {
        *name = "";
        *type = KV_ATTR_UNSUPPORTED;
        return KV_UA_UNSUPPORTED;
    }
    const kv_util_attr_row& row = kv_util_attr_table[static_cast<std::size_t>(number)];
    *name = row.name.data();
    *type = row.type;
    switch (row.type) {
    case KV_ATTR_TEXT:
        std::snprintf(buffer, sizeof buffer, "%s", static_cast<const char*>(value));
        return 0;
    case KV_ATTR_INTEGER:
        std::snprintf(buffer, sizeof buffer, "%d", *static_cast<const int*>(value));
        return 0;
    case KV_ATTR_DOUBLE:
        std::snprintf(buffer, sizeof buffer, "%f", *static_cast<const double*>(value));
        return 0;
    // Name and type are already filled in here; just the text stays empty.
    default:
        return KV_UA_UNSUPPORTED;
    }
}

} // namespace kelvo
