// Accessors of the element head and the dispatchers: one call through the element's column for
// each row of the operation tables.
#include "engine/core/element.h"

#include "engine/core/elem_ops.h"
#include "engine/core/error_report.h"
#include "engine/core/spatial_index.h"

#include <cstring>

namespace kelvo {

namespace {

// The null test is included, so a caller that has passed this test may use the element directly.
bool valid(const kv_element* e) {
    return e != nullptr && (e->flags & KV_FLAG_VALID) != 0;
}
// One bit of the group is enough to hide the element. There is no null test here, so callers make
// their own first.
bool shown(const kv_element* e) {
    return (e->flags & KV_FLAGS_NOT_SHOWN) == 0;
}

} // namespace

// ---- Tests and accessors -----------------------------------------------------------------

int elem_is_valid(const kv_element* element) {
    return valid(element) ? 1 : 0;
}
int elem_exists(const kv_element* element) {
    return valid(element) ? 1 : 0;
}
int elem_is_shown(const kv_element* element) {
    return element != nullptr && shown(element) ? 1 : 0;
}
// This and the accessors below test only for null, so they also answer for an element whose valid
// flag is off, where elem_get answers 0.
int elem_get_type(const kv_element* element) {
    return element != nullptr ? element->type : 0;
}
int elem_get_layer(const kv_element* element) {
    return element != nullptr ? element->layer : 0;
}
int elem_get_group(const kv_element* element) {
    return element != nullptr ? element->group : 0;
}
std::uint32_t elem_get_id(const kv_element* element) {
    return element != nullptr ? element->id : 0;
}
std::uint32_t elem_get_mask(const kv_element* element) {
    return element != nullptr ? element->mask : 0;
}
void* elem_get_prim(const kv_element* element) {
    return element != nullptr ? element->prim : nullptr;
}
void* elem_get_attr(const kv_element* element) {
    return element != nullptr ? element->attr : nullptr;
}

int elem_get(const kv_element* element, std::int16_t* type, std::uint32_t* id, std::uint32_t* mask,
             std::uint16_t* first, std::uint16_t* second, void* first_buffer, void* second_buffer) {
    // The results are preset before the validity test, so a caller that ignores the answer 0 finds
    // type -1 and id 0 rather than old values.
    if (type != nullptr)
        *type = -1;
    if (id != nullptr)
        *id = 0;
    if (mask != nullptr)
        *mask = 0;
    if (first != nullptr)
        *first = 0;
    // One byte is written here even for an invalid element, so a buffer that is given needs room
    // for at least one.
    if (second_buffer != nullptr)
        *static_cast<char*>(second_buffer) = '\0';
    if (!valid(element))
        return 0;
    if (type != nullptr)
        *type = element->type;
    if (id != nullptr)
        *id = element->id;
    if (mask != nullptr)
        *mask = element->mask;
    prim_ops(element->type).prim_get(element->prim, first, second, first_buffer, second_buffer);
    return 1;
}

// The row receives the address of the prim pointer and may put other storage there, so a pointer
// from elem_get_prim should be fetched again after this call. The row's status 0 becomes the
// answer 1.
int elem_change(kv_element* element, std::uint32_t id, std::uint32_t mask, std::uint16_t first,
                std::uint16_t second, const void* first_data, const void* second_data) {
    if (!valid(element))
        return 0;
    elem_note_shape(element);
    // Both are stored before the row judges the geometry, so they keep their new values when the
    // answer is 0.
    element->id = id;
    element->mask = mask;
    // A row that refuses the geometry answers its status; the caller learns of it.
    return prim_ops(element->type)
                       .prim_set(&element->prim, first, second, first_data, second_data) == 0
               ? 1
               : 0;
}

// ---- Dispatchers -------------------------------------------------------------------------

void* elem_display(kv_element* element) {
    if (element == nullptr)
        return nullptr;
    // The drawable is made when first needed and kept in the element. After a failure the pointer
    // is still null, so the next call tries again and reports again.
    if (element->disp == nullptr) {
        prim_ops(element->type).prim_drawable_new(&element->disp, element->prim);
        if (element->disp == nullptr)
            error_report(KV_ERR_MEMORY, "new drawable", element->type);
    }
    return element->disp;
}

void elem_draw(kv_element* element, kv_view* view) {
    // elem_display answers null for a null element, so this one test covers both a missing element
    // and a missing drawable.
    void* display = elem_display(element);
    if (display == nullptr)
        return;
    const kv_prim_draw_fn draw = prim_ops(element->type).prim_draw;
    // An element with a fill level is painted through it: outline everywhere, fill to the level.
    if (kv_dyna* dyna = elem_dyna_of(element);
        dyna != nullptr && dyna->slots[KV_DYNA_FILL] != nullptr)
        dyna_draw_clipped(dyna, element, display, view, draw);
    else
        draw(display, view);
}

void elem_style(kv_element* element, kv_view* view) {
    // Hidden elements leave before elem_display, so styling never makes a drawable for them.
    if (element == nullptr || !shown(element))
        return;
    if (void* display = elem_display(element))
        prim_ops(element->type).prim_drawable_style(display, element->attr, view);
}

void elem_update(kv_element* element, kv_view* view) {
    if (!valid(element))
        return;
    void* display = elem_display(element);
    // A missing drawable counts as 0, like a row that cannot compute one: both set
    // KV_FLAG_NOT_COMPUTABLE. The bit is not permanent, since the next update that succeeds clears
    // it.
    const int drawable =
        display == nullptr ? 0
                           : prim_ops(element->type)
                                 .prim_drawable_update(display, element->prim, element->attr, view);
    if (drawable == 0)
        element->flags |= KV_FLAG_NOT_COMPUTABLE;
    else
        element->flags &= static_cast<std::uint16_t>(~KV_FLAG_NOT_COMPUTABLE);
}

// A null element gives the empty rectangle. Otherwise out goes to the row as it came, so a row
// must cope with a null one.
int elem_bounds(const kv_element* element, kv_view* view, kv_rect* out) {
    if (element == nullptr) {
        if (out != nullptr)
            *out = KV_RECT_EMPTY;
        return 0;
    }
    return prim_ops(element->type).prim_bounds(element->prim, element->attr, view, out);
}

int elem_nearest_point(const kv_element* element, const kv_point& point, kv_point* out) {
    if (element == nullptr)
        return 0;
    const kv_point p = prim_ops(element->type).prim_nearest_point(element->prim, point);
    if (out != nullptr)
        *out = p;
    // A row reports that it has no point through a coordinate of KV_FAR or more, and one such
    // coordinate is enough for the answer 0. The point has already been stored in out by then.
    return p.x < KV_FAR && p.y < KV_FAR ? 1 : 0;
}

// Unlike elem_nearest_point this leaves the far test to the caller: 1 only says that there was an
// element to ask.
int elem_nearest_point_any(const kv_element* element, const kv_point& point, kv_point* out) {
    if (element == nullptr)
        return 0;
    const kv_point p = prim_ops(element->type).prim_nearest_point(element->prim, point);
    if (out != nullptr)
        *out = p;
    return 1;
}

double elem_distance(const kv_element* element, kv_view* view, const kv_point& point,
                     int only_shown) {
    // At KV_FAR a null element loses to every nearer one in a search for the smallest distance.
    if (element == nullptr)
        return KV_FAR;
    return prim_ops(element->type)
        .prim_distance(element->prim, element->attr, view, point, only_shown);
}

// What in_out points to depends on the selector; elem_map_subworld, for one, passes a matrix
// through it.
double elem_measure(const kv_element* element, std::int16_t selector, void* in_out, kv_point* out) {
    if (element == nullptr)
        return 0.0;
    return prim_ops(element->type).prim_measure(element->prim, selector, in_out, out);
}

int elem_contains(const kv_element* element, kv_view* view, const kv_point& point) {
    if (element == nullptr)
        return 0;
    // Types answer -2 inside and -1 on the boundary; both count as contained.
    return prim_ops(element->type).prim_contains(element->prim, element->attr, view, point) != 0
               ? 1
               : 0;
}

// Only the primitive moves. The points of the dynamics records stay where they are, which is the
// difference from elem_translate; the two transform functions differ in the same way.
void elem_translate_geometry(kv_element* element, double dx, double dy) {
    if (element == nullptr)
        return;
    elem_note_shape(element);
    prim_ops(element->type).prim_translate(element->prim, dx, dy);
}

void elem_transform_geometry(kv_element* element, const kv_matrix& m) {
    if (element == nullptr)
        return;
    elem_note_shape(element);
    prim_ops(element->type).prim_transform(element->prim, m);
}

void elem_translate(kv_element* element, const kv_vector& v) {
    if (element == nullptr)
        return;
    elem_note_shape(element);
    prim_ops(element->type).prim_translate(element->prim, v.dx, v.dy);
    // The records' points get the same offset as the primitive, so they keep their place relative
    // to the element.
    if (kv_dyna* dyna = elem_dyna_of(element))
        dyna_translate(dyna, v.dx, v.dy);
}

void elem_transform(kv_element* element, const kv_matrix& m) {
    if (element == nullptr)
        return;
    elem_note_shape(element);
    prim_ops(element->type).prim_transform(element->prim, m);
    if (kv_dyna* dyna = elem_dyna_of(element))
        dyna_transform(dyna, m);
}

kv_list elem_points(kv_element* element, kv_list list) {
    // An invalid element hands the list back unchanged, so one list can be passed through a run of
    // elements without testing each.
    if (!valid(element))
        return list;
    return prim_ops(element->type).prim_points(element->prim, list);
}

int elem_points_set_ex(kv_element* element, kv_point* control, double x, double y, int selector,
                       int flags) {
    // This comes before the validity test, so elem_note_shape is called with a null element too
    // and must accept it. The same holds for elem_points_moved, elem_config, elem_attr_set and
    // elem_attr_change.
    elem_note_shape(element);
    if (!valid(element))
        return 108;
    return prim_ops(element->type)
        .prim_points_set_ex(element->prim, control, x, y, selector, flags);
}

void elem_points_moved(kv_element* element, kv_list moved) {
    // The points were moved in place before this call, whatever the element's state.
    elem_note_shape(element);
    if (!valid(element))
        return;
    // As in elem_change, the row gets the address of prim and may replace what it points to.
    prim_ops(element->type).prim_points_moved(&element->prim, moved);
}

void elem_config(kv_element* element) {
    elem_note_shape(element);
    if (!valid(element))
        return;
    prim_ops(element->type).prim_config(element->prim, element->attr);
}

int elem_set_sublist(kv_element* element, kv_list list) {
    if (!valid(element))
        return 0;
    // Elements may move between depths; a deep one keeps bits the filter walks did not reach.
    elem_pick_settle();
    // Both notes follow the settling, so the held filters are walked while the old sublist is
    // still in place, and the list is replaced last.
    elem_note_pick_bar();
    elem_note_edit();
    return prim_ops(element->type).prim_sublist_set(element->prim, elem_display(element), list);
}

// The answer is 0 when a type is asked for and differs, 1 when the list holds at least one valid
// element, and -2 for a null element or a list without a valid one. In that last case out still
// receives the list. With type_filter 0 the type is ignored.
int elem_get_sublist(const kv_element* element, kv_list* out, int type_filter, int type) {
    kv_list list = nullptr;
    int answer = -2;
    if (element != nullptr) {
        if (type_filter != 0 && type != element->type) {
            answer = 0;
        } else {
            list = prim_ops(element->type).prim_sublist_get(element->prim);
            for (kv_list_node* node = list; node != nullptr; node = list_next(node)) {
                // List values are element addresses kept as integers, hence the cast. One valid
                // element settles the answer, so the walk stops there.
                if (valid(reinterpret_cast<const kv_element*>(list_value(node)))) {
                    answer = 1;
                    break;
                }
            }
        }
    }
    if (out != nullptr)
        *out = list;
    return answer;
}

void elem_attr_get(const kv_element* element, kv_attribs* record) {
    // For an invalid element the record is left as the caller had it, so it should be filled
    // beforehand if it is read regardless.
    if (!valid(element))
        return;
    attr_ops(element->type).attr_get(element->attr, record);
}

void elem_attr_set(kv_element* element, const kv_attribs* record) {
    elem_note_shape(element);
    if (!valid(element))
        return;
    attr_ops(element->type).attr_set(element->attr, record);
}

void elem_attr_change(kv_element* element, int selector, int value) {
    elem_note_shape(element);
    // Only null stops the change here; unlike elem_attr_set, an element whose valid flag is off is
    // changed as well.
    if (element == nullptr)
        return;
    attr_ops(element->type).attr_change(element->attr, selector, value);
}

// This is the call that KV_DYNA_GREW asks for, where KV_DYNA_CHANGED asks for an update and
// redraw. It answers 0 when no drawable can be had.
int elem_draw_append(kv_element* element, kv_view* view, const kv_point& value, int first_word,
                     int second_word) {
    if (!valid(element))
        return 0;
    void* display = elem_display(element);
    if (display == nullptr)
        return 0;
    return prim_ops(element->type)
        .prim_draw_append(display, element->prim, view, value, first_word, second_word);
}

int elem_map_subworld(const kv_element* element, const kv_point* in, int n, kv_point* out,
                      std::int16_t selector) {
    if (!valid(element))
        return 0;
    // Starting from the identity means that a row which leaves the matrix alone maps each point to
    // itself: (3, 4) stays (3, 4).
    kv_matrix m = KV_MATRIX_IDENTITY;
    kv_point unused{};
    prim_ops(element->type).prim_measure(element->prim, selector, &m, &unused);
    // Each point is read before its result is stored, so in and out may be the same array. With
    // either one null, or n at 0, nothing is mapped and the answer is still 1.
    if (in != nullptr && out != nullptr) {
        for (int i = 0; i < n; ++i)
            out[i] = geo_point_transformed(in[i], m);
    }
    return 1;
}

} // namespace kelvo
