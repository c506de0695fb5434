// Element hooks into the text element: the few type operations the selection and text-input
// code reach directly. Each checks that the element is a valid KV_TEXT and passes the call to
// the text element's operation (text_element.h).
#pragma once

#include "engine/core/geometry.h"
#include "engine/core/list.h"

namespace kelvo {

struct kv_element;
struct kv_view;

// The points of one stroke of the glyph at the character index; count 0 first. 5 unless the
// element is a valid KV_TEXT, 2 when the index is not below the text length, else 1 (the
// stroke fit), 3 (no such stroke or glyph, a line end) or 4 (room ran out).
int elem_text_line_box(kv_element* element, kv_view* view, int index, int stroke, int room,
                       kv_point* out, int& count);

// The caret index nearest to the world point; index 0 first. 0 unless the element is a valid
// KV_TEXT, else 1.
int elem_text_char_at(kv_element* element, kv_view* view, kv_point point, int& index);

// The cell of the character at the index (brought into the text), as four world points; count
// 0 first. 0 unless the element is a valid KV_TEXT with a vector font, else 1 with count 4.
int elem_text_char_pos(kv_element* element, kv_view* view, int& index, kv_point out[4], int& count);

// Replaces the text of a valid KV_TEXT element (null: the empty text); other elements are left
// alone.
void elem_set_text(kv_element* element, const char* text);
// elem_set_text on every element of the list.
void elem_list_set_text(kv_list list, const char* text);

} // namespace kelvo
