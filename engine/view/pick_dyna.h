// Dynamics and associations of the picked elements, and process values sent to element lists.
#pragma once

#include "engine/core/drawing.h"
#include "engine/core/geometry.h"

#include <cstdint>

namespace kelvo {

// Unless said otherwise: 1 without drawing, 52 with nothing picked; they act on the first picked
// element.

// Frees the element's dynamics and takes it out of the blink list; marks modified; 0.
int pick_dyna_delete(kv_drawing* drawing);
// Gives the element a dynamics record of the kind: 0, or 16 when refused. A blinking record
// (kind 3) with init flag 2 set puts the element in front of the blink list unless it is there.
// Marks modified in every case.
int pick_dyna_add(kv_drawing* drawing, int kind, std::int32_t count, const kv_point* parameters,
                  int init_flags);
// The parameters of the kind's record into a buffer of `capacity` points: 0, 16 when absent, or
// 90 when the points did not fit (the count is written, no point). dyna_params_room(count)
// points (max(2 * count + 1, 6)) always suffice.
int pick_dyna_inquire(const kv_drawing* drawing, int kind, std::int32_t capacity,
                      std::int32_t* count, kv_point* parameters);
// The current process value as two doubles (kind 9's pair, else the value and 0.0): 0, or 16
// without one.
int pick_dyna_inquire_value(const kv_drawing* drawing, double value[2]);
// Removes the kind's record: 16 when refused; else marks modified (kind 3 also leaves the blink
// list); 0.
int pick_dyna_remove(kv_drawing* drawing, int kind);
// Stores the association (replacing one of the number): 0, or 91 when refused. Marks modified
// unless flag bit 0 (transient) is set.
int pick_set_assoz(kv_drawing* drawing, int number, int flags, const void* bytes, int length);
// The association of the number: 0, or 46 when absent. Data and length are null and 0 first.
int pick_get_assoz(const kv_drawing* drawing, int number, int* flags, void** bytes, int* length);

// The value functions below take `values` doubles at value (1 or 2: two for the two-value move
// kind, which keeps its second value when given one).
//
// Sends the process value and the integer beside it to every element of the list that has
// bounds, brings the changed ones up to date on the view and appends values to growing ones.
// 1 without drawing, 52 for an empty list; else marks modified and answers 0, or from the last
// append 23 (full), 24 or 77.
int dyna_update_list(kv_drawing* drawing, kv_list list, const double* value, int values,
                     std::int32_t extra);
// dyna_update_list over the pick set.
int pick_dyna_update(kv_drawing* drawing, const double* value, int values, std::int32_t extra);
// The view's base buffer rendered without the picked elements first (when there is one), then
// the picked elements updated as dyna_update_list does; marks modified.
int pick_dyna_update_base(kv_drawing* drawing, const double* value, int values, std::int32_t extra);
// The value for every picked element with the blink counter; changed elements are projected
// again, growing ones take the value without painting. Paints nothing; marks modified.
int pick_dyna_set_value(kv_drawing* drawing, const double* value, int values, std::int32_t extra);

} // namespace kelvo
