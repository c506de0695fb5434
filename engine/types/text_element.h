// The editing operations of the text element, which the element hooks (elem_text.h) reach for
// valid KV_TEXT elements; p is the element's primitive part, a its attribute part.
#pragma once

#include "engine/core/geometry.h"

namespace kelvo {

struct kv_view;

// Replaces the text by a copy of the zero-terminated string (the empty text for null). A string
// longer than 32767 bytes, or a shortage of memory, leaves the text unchanged and answers 0;
// else 1.
int text_elem_set_string(void* p, const char* text);

// The points of one stroke of the glyph at the character index: 2 when the index is not below
// the text's length, else as text_char_strokes.
int text_elem_inquire_lines(const void* p, const void* a, kv_view* view, int index, int stroke,
                            int room, kv_point* out, int& count);

// The caret index nearest to the world point (text_char_at_point); answers 1.
int text_elem_char_at_point(const void* p, const void* a, kv_view* view, kv_point point,
                            int& index);

// The cell of the character at the index (text_char_cell): four world points in the order
// (0, -0.3 H), (W, H), (W, -0.3 H), (0, H); count 4 and 1, or count 0 and 0 without a vector
// font.
int text_elem_char_position(const void* p, const void* a, kv_view* view, int& index,
                            kv_point out[4], int& count);

} // namespace kelvo
