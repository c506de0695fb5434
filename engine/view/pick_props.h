// Properties of the picked elements: the first picked element's contents and the bounds of the
// picked elements.
#pragma once

#include "engine/core/attribs.h"
#include "engine/core/drawing.h"
#include "engine/core/geometry.h"
#include "engine/types/type_room.h"

#include <cstdint>

namespace kelvo {

inline constexpr int KV_PROPS_NO_BOUNDS = 49;
inline constexpr int KV_PROPS_BAD_COLOR = 30;

// ---- State, identity and grouping ------------------------------------------------------------
// Unless said otherwise: 1 without drawing, 52 with nothing picked, else 0. The state setters act
// on every picked element and leave the drawing's unchanged flag alone; the identity setters mark
// the drawing modified. The getters read the first picked element; their out value is 0 first.

int pick_set_pickable(kv_drawing* drawing, int value);
int pick_set_changeable(kv_drawing* drawing, int value);
int pick_set_modifiable(kv_drawing* drawing, int value);
int pick_get_state(const kv_drawing* drawing, int* bits);
int pick_set_mask(kv_drawing* drawing, std::uint32_t mask);
int pick_set_id(kv_drawing* drawing, std::uint32_t id);
int pick_get_id(const kv_drawing* drawing, std::uint32_t* id);
int pick_set_layer(kv_drawing* drawing, std::uint16_t layer);
int pick_get_layer(const kv_drawing* drawing, int* layer);
int pick_set_group(kv_drawing* drawing, std::uint16_t group);
int pick_get_group(const kv_drawing* drawing, int* group);

// ---- Contents and attributes -----------------------------------------------------------------

// A colour index outside 0..127 answers 30 before anything else. The colours the selector mask
// chooses (1 colour, 2 line colour, 4 text colour) change on every picked element, containers
// passing it on to their contents; the elements are projected again; marks modified.
int pick_change_color(kv_drawing* drawing, int selector, int color);
// Marks the drawing modified, then gives the first picked element the id, mask and geometry
// (elem_change): 0, or 52 when it was refused.
int pick_change_element(kv_drawing* drawing, std::uint32_t id, std::uint32_t mask,
                        std::uint16_t count, std::uint16_t second_count, const kv_point* points,
                        const char* characters);
// The text of every picked text element; marks modified.
int pick_change_text(kv_drawing* drawing, const char* text);
// Every picked element takes the record's attribute values; marks modified.
int pick_change_attr(kv_drawing* drawing, const kv_attribs* record);
// The first picked element's attribute values into the record.
int pick_inquire_attr(const kv_drawing* drawing, kv_attribs* record);

// The first picked element's type, id, mask, counts, points and text (elem_get). The second
// count goes in and out: the caller's value is handed to both reads (a spline takes it as the
// representation wanted) and the element's second count comes back. The point buffer holds
// `capacity` points and the character buffer 512 bytes; the room the element's data needs comes
// from its type's room entry (type_room.h) and is reported in `needed` when given. When it
// exceeds either buffer (or a buffer is null) nothing is copied, the counts are given, answer 0.
// Nothing picked: type -1, counts, id and mask 0, the character buffer emptied, no room, 0. Else
// the answer of elem_get (1 when read); 1 without drawing.
int pick_inquire_element(const kv_drawing* drawing, int* type, std::uint32_t* id,
                         std::uint32_t* mask, int* count, int* second_count, kv_point* points,
                         int capacity, char* characters, kv_data_room* needed = nullptr);
// The union of the bounds of the valid picked elements turned like the drawing bounds: corner 1
// (xmin, first y), corner 2 (xmax, second y); 49 when no picked element has bounds, else 0.
int pick_get_bounds(const kv_drawing* drawing, kv_point* first, kv_point* second);

// ---- Measures and text geometry --------------------------------------------------------------

// The smallest distance from the point to the valid picked elements, 1.7e38 for none.
int pick_inquire_distance(const kv_drawing* drawing, kv_point point, double* distance);
// Up to capacity intersection points of the picked elements; the count is their total number.
int pick_inquire_intersects(const kv_drawing* drawing, kv_point* points, int capacity, int* count);
// The summed length or area of the valid picked elements.
int pick_inquire_length(const kv_drawing* drawing, double* length);
int pick_inquire_area(const kv_drawing* drawing, double* area);
// The point at the length along the first picked element.
int pick_inquire_point(const kv_drawing* drawing, double length, kv_point* point);
// One stroke of the glyph at the line index of the first picked text (elem_text_line_box): 0
// when it fit, 61 beyond the last character, 62 no such stroke, 60 room ran out, 18 not a valid
// text element, 77 otherwise.
int pick_inquire_lines(const kv_drawing* drawing, int index, int stroke, int room, kv_point* points,
                       int* count);
// The caret index nearest to the world point in the first picked text: 0, or 10 when none.
int pick_text_char_at(const kv_drawing* drawing, kv_point point, int* index);
// The cell of the character at the index (brought into the text) of the first picked text as
// four world points and their count: 0, or 10 when none.
int pick_text_char_pos(const kv_drawing* drawing, int* index, kv_point cell[4], int* count);

// Passes the data values to the first picked element with the drawing's view
// (elem_diagram_update_data): its answer, 0 when it is no diagram.
int pick_update_data(const kv_drawing* drawing, int plane, int count, const double* values,
                     const char* const* labels);
// Reads data values of the first picked element (elem_diagram_get_data): its answer, 0 when it
// is no diagram (count 0).
int pick_get_data(const kv_drawing* drawing, int plane, int capacity, int* count, double* values,
                  int word);
// 1 when the element is a circle or a text, or holds one in its contents at any depth.
int elem_has_circle_or_text(const kv_element* element);
// *flag 1 when a picked element is or holds a circle or a text, else 0; answers 0 (1 without
// drawing).
int pick_has_circle_or_text(const kv_drawing* drawing, int* flag);

} // namespace kelvo
