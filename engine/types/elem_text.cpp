/*
 * Routes the text operations on an element to the text element's own code, after one shared test
 * of validity and type. The queries zero their count or index before that test, so a refused call
 * still leaves it defined. Setting text notes the shape on the element first and then replaces the
 * string.
 */
#include "engine/types/elem_text.h"

#include "engine/core/element.h"
#include "engine/core/element_types.h"
#include "engine/core/spatial_index.h"
#include "engine/types/text_element.h"

namespace kelvo {

namespace {

// The validity test runs first, so the type is read only from an element that passed it.
bool is_text(const kv_element* element) {
    return elem_is_valid(element) != 0 && element->type == KV_TEXT;
}

} // namespace

int elem_text_line_box(kv_element* element, kv_view* view, int index, int stroke, int room,
                       kv_point* out, int& count) {
    count = 0;
    // 5 lies outside the answers 1 to 4 of the text operation, so a refused element is not
    // mistaken for a missing stroke.
    if (!is_text(element))
        return 5;
    return text_elem_inquire_lines(element->prim, element->attr, view, index, stroke, room, out,
                                   count);
}

int elem_text_char_at(kv_element* element, kv_view* view, kv_point point, int& index) {
    index = 0;
    if (!is_text(element))
        return 0;
    return text_elem_char_at_point(element->prim, element->attr, view, point, index);
}

int elem_text_char_pos(kv_element* element, kv_view* view, int& index, kv_point out[4],
                       int& count) {
    count = 0;
    if (!is_text(element))
        return 0;
    return text_elem_char_position(element->prim, element->attr, view, index, out, count);
}

void elem_set_text(kv_element* element, const char* text) {
    if (!is_text(element))
        return;
    // Must come before the string is replaced, while the primitive still holds the old text.
    elem_note_shape(element);
    text_elem_set_string(element->prim, text);
}

void elem_list_set_text(kv_list list, const char* text) {
    for (kv_list node = list; node != nullptr; node = node->next)
        elem_set_text(reinterpret_cast<kv_element*>(node->value), text);
}

} // namespace kelvo
