// The columns the dynamics kind modules define, as the built-in dynamics table lists them, and
// the two entries of the kinds that the container calls beside the table. Each module defines
// its column with dyna_column_build (elem_ops.h); kind 11 shares kind 8's column but for its
// apply row.
#pragma once

#include "engine/core/elem_ops.h"

namespace kelvo {

extern const kv_dyna_column kv_dyna_rotate_column;
extern const kv_dyna_column kv_dyna_scale_column;
extern const kv_dyna_column kv_dyna_move_column;
extern const kv_dyna_column kv_dyna_blink_column;
extern const kv_dyna_column kv_dyna_color_column;
extern const kv_dyna_column kv_dyna_text_column;
extern const kv_dyna_column kv_dyna_visible_column;
extern const kv_dyna_column kv_dyna_append_column;
extern const kv_dyna_column kv_dyna_path_column;
extern const kv_dyna_column kv_dyna_move_xy_column;
extern const kv_dyna_column kv_dyna_fill_column;
extern const kv_dyna_column kv_dyna_path_turn_column;

// One blink tick of a blink record: 0 nothing to do, 1 the off phase begins (hide the element),
// 2 the on phase begins (show it).
int dyna3_blink_step(void* record);

// Paints the element through its fill-level record: the outline everywhere, the fill only in the
// part of the element's box up to the level. `draw` is the type's draw entry.
void dyna10_draw(void* record, kv_element* element, void* display, kv_view* view,
                 kv_prim_draw_fn draw);

} // namespace kelvo
