// Walks over element lists: the plain walkers, the walkers that answer, the display filter over
// contained lists, the collection of blinking elements and the painting loop.
#include "engine/core/element.h"

#include "engine/core/device/view.h"
#include "engine/core/elem_ops.h"
#include "engine/core/error_report.h"
#include "engine/core/geo_measure.h"

#include <unordered_set>

namespace kelvo {

namespace {

// The list holds element pointers as integers. A null entry comes back as null and is left to the
// caller to handle.
kv_element* element_of(const kv_list_node* node) {
    return reinterpret_cast<kv_element*>(list_value(node));
}

bool valid(const kv_element* e) {
    return e != nullptr && (e->flags & KV_FLAG_VALID) != 0;
}
// Reads the flags without a null test, so callers check the pointer first.
bool shown(const kv_element* e) {
    return (e->flags & KV_FLAGS_NOT_SHOWN) == 0;
}

// The link to the next node is read after op returns, so op must not unlink or free the node it is
// working on.
template <class Op>
void each(kv_list list, Op op) {
    for (kv_list_node* node = list; node != nullptr; node = list_next(node))
        op(element_of(node));
}

} // namespace

// ---- Plain walkers -------------------------------------------------------------------------

void elem_list_style(kv_list list, kv_view* view) {
    each(list, [view](kv_element* e) { elem_style(e, view); });
}
void elem_list_points_moved(kv_list list, kv_list moved) {
    each(list, [moved](kv_element* e) { elem_points_moved(e, moved); });
}
void elem_list_update(kv_list list, kv_view* view) {
    // The view's world box, which every element clips against, is worked out once for the list.
    const kv_update_pass pass(view);
    // The pass is a named local so that it lasts for the whole walk; a temporary would be gone
    // before the first element is updated.
    each(list, [view](kv_element* e) { elem_update(e, view); });
}
// Nodes and records remain, so the same list can later be handed to elem_list_undelete.
void elem_list_delete(kv_list list) {
    each(list, elem_delete);
}
void elem_list_undelete(kv_list list) {
    each(list, elem_undelete);
}
void elem_list_translate(kv_list list, double dx, double dy) {
    each(list, [dx, dy](kv_element* e) { elem_translate(e, kv_vector{dx, dy}); });
}
void elem_list_transform(kv_list list, const kv_matrix& m) {
    each(list, [&m](kv_element* e) { elem_transform(e, m); });
}
// The setters for single elements skip null and deleted entries themselves, so this walker and the
// similar ones below need no test.
void elem_list_set_layer(kv_list list, std::uint16_t layer) {
    each(list, [layer](kv_element* e) { elem_set_layer(e, layer); });
}
void elem_list_set_group(kv_list list, std::uint16_t group) {
    each(list, [group](kv_element* e) { elem_set_group(e, group); });
}
void elem_list_set_mask(kv_list list, std::uint32_t mask) {
    each(list, [mask](kv_element* e) { elem_set_mask(e, mask); });
}
void elem_list_set_id(kv_list list, std::uint32_t id) {
    each(list, [id](kv_element* e) { elem_set_id(e, id); });
}
void elem_list_set_visible(kv_list list, int visible) {
    each(list, [visible](kv_element* e) { elem_set_visible(e, visible); });
}
void elem_list_set_changeable(kv_list list, int state) {
    each(list, [state](kv_element* e) { elem_set_changeable(e, state); });
}
void elem_list_set_modifiable(kv_list list, int state) {
    each(list, [state](kv_element* e) { elem_set_modifiable(e, state); });
}
void elem_list_set_pickable(kv_list list, int state) {
    each(list, [state](kv_element* e) { elem_set_pickable(e, state); });
}
void elem_list_attr_set(kv_list list, const kv_attribs* record) {
    each(list, [record](kv_element* e) { elem_attr_set(e, record); });
}
void elem_list_config(kv_list list) {
    each(list, elem_config);
}

// ---- Walkers that answer -------------------------------------------------------------------

int elem_list_bounds(kv_list list, kv_view* view, kv_rect* out) {
    // Tells "no box yet" apart from a real box. Boxes (0, 0, 2, 1) and (5, -1, 6, 3), given as
    // xmin, ymin, xmax, ymax, unite to (0, -1, 6, 3).
    bool found = false;
    kv_rect total = KV_RECT_EMPTY;
    each(list, [&](const kv_element* e) {
        kv_rect r = KV_RECT_EMPTY;
        if (!valid(e) || elem_bounds(e, view, &r) == 0)
            return;
        // The union starts from the first box: widening the empty rectangle forms none.
        if (!found)
            total = r;
        else
            geo_rect_extend(total, r.xmin, r.ymin, r.xmax, r.ymax);
        found = true;
    });
    // Without any bounds *out stays untouched and the answer is 0; a null out merely asks whether
    // there are bounds.
    if (found && out != nullptr)
        *out = total;
    return found ? 1 : 0;
}

// The answer stays KV_FAR for an empty list or when no tested element is nearer than that.
double elem_list_distance(kv_list list, kv_view* view, const kv_point& point, int only_shown) {
    double best = KV_FAR;
    each(list, [&](const kv_element* e) {
        // The validity test must stay first, because shown() reads through the pointer.
        if (!valid(e) || (only_shown != 0 && !shown(e)))
            return;
        const double d = elem_distance(e, view, point, only_shown);
        if (d < best)
            best = d;
    });
    return best;
}

// The same in_out and out pointers go to every valid element in turn, so whatever one call leaves
// there is what the next one meets. Only the returned values are added up.
double elem_list_measure(kv_list list, std::int16_t selector, void* in_out, kv_point* out) {
    double sum = 0.0;
    each(list, [&](const kv_element* e) {
        if (valid(e))
            sum += elem_measure(e, selector, in_out, out);
    });
    return sum;
}

// A plain loop, since each() cannot stop at the first hit. Hidden elements count too, as only
// validity is tested here.
int elem_list_contains(kv_list list, kv_view* view, const kv_point& point) {
    for (kv_list_node* node = list; node != nullptr; node = list_next(node)) {
        const kv_element* e = element_of(node);
        if (valid(e) && elem_contains(e, view, point) != 0)
            return 1;
    }
    return 0;
}

void elem_list_attr_change(kv_list list, int selector, int value) {
    each(list, [=](kv_element* e) {
        kv_list contained = nullptr;
        // A container passes the change on to its contents, at any depth, and is not changed
        // itself. Only the answer 1 selects this branch.
        if (elem_get_sublist(e, &contained, 0, 0) == 1)
            elem_list_attr_change(contained, selector, value);
        else
            elem_attr_change(e, selector, value);
    });
}

// The depth counts this list as the first level: 1 filters only the list, 2 also the lists
// contained in it, and values below 1 act like 1. Contents are filtered whether or not their
// container matched, but a deleted container ends the descent.
void elem_list_filter(kv_list list, const kv_display_filter& filter, int depth) {
    each(list, [&](kv_element* e) {
        if (!valid(e))
            return;
        elem_filter_apply(e, filter);
        if (depth > 1) {
            // The answer of elem_get_sublist is not looked at here, so the null start value is
            // what marks an element without contents.
            kv_list contained = nullptr;
            elem_get_sublist(e, &contained, 0, 0);
            if (contained != nullptr)
                elem_list_filter(contained, filter, depth - 1);
        }
    });
}

void elem_list_pick_kinds(kv_list list, std::uint32_t off, std::uint32_t on, int depth) {
    each(list, [&](kv_element* e) {
        if (!valid(e))
            return;
        const std::uint32_t bit = elem_kind_bit(e);
        // Off is tested first and wins: with off 0x6 and on 0x4, an element of bit 0x4 becomes not
        // pickable. A kind in neither mask keeps its bit.
        if ((off & bit) != 0) {
            e->flags |= KV_FLAG_RT_NOT_PICKABLE;
            elem_note_pick_bar();
        } else if ((on & bit) != 0) {
            e->flags &= static_cast<std::uint16_t>(~KV_FLAG_RT_NOT_PICKABLE);
        }
        if (depth > 1) {
            kv_list contained = nullptr;
            elem_get_sublist(e, &contained, 0, 0);
            if (contained != nullptr)
                elem_list_pick_kinds(contained, off, on, depth - 1);
        }
    });
}

namespace {

// Contents are visited before the element that holds them. Neither deleted nor hidden elements are
// left out.
void collect_blinking(kv_list list, kv_list* result, std::unordered_set<std::uintptr_t>& taken) {
    each(list, [&](kv_element* e) {
        if (e == nullptr)
            return;
        collect_blinking(prim_ops(e->type).prim_sublist_get(e->prim), result, taken);
        const auto value = reinterpret_cast<std::uintptr_t>(e);
        // The set is touched only for blinking elements, and its insert answers true just once per
        // element, so one reached by several paths is still pushed only once.
        if (dyna_has_kind(elem_dyna_of(e), KV_DYNA_BLINK) != 0 && taken.insert(value).second)
            *result = list_push(*result, value);
    });
}

} // namespace

// Entries already in *result are kept and count as taken, so several lists can be gathered into
// one result without duplicates.
void elem_list_collect_blinking(kv_list list, kv_list* result) {
    if (result == nullptr)
        return;
    // The elements already collected, so that the walk stays linear in both lists.
    std::unordered_set<std::uintptr_t> taken;
    for (kv_list_node* node = *result; node != nullptr; node = list_next(node))
        taken.insert(list_value(node));
    collect_blinking(list, result, taken);
}

// ---- Painting ------------------------------------------------------------------------------

namespace {

// Set while a mode-4 draw is inside an element with dynamics: everything it contains is painted.
bool g_inside_dynamics = false;

void paint_dynamic(kv_element* e, kv_view* view) {
    if (!shown(e))
        return;
    // The old value is put back after drawing, because elem_draw can come back here for contained
    // lists. For a plain symbol holding a line with dynamics, the symbol is entered with the flag
    // off, the line turns it on for itself, and the line's siblings find it off again.
    const bool before = g_inside_dynamics;
    g_inside_dynamics = before || elem_dyna_of(e) != nullptr;
    // Without dynamics only symbols and pictures are painted: they draw their contained lists in
    // mode 4 in turn, so dynamics at any depth are reached.
    if (g_inside_dynamics || e->type == KV_SYMBOL || e->type == KV_PICTURE)
        elem_draw(e, view);
    g_inside_dynamics = before;
}

void hide_if_deferred(kv_element* e) {
    if ((e->flags & KV_FLAG_HIDE_DEFERRED) != 0) {
        e->flags |= KV_FLAGS_NOT_SHOWN;
        e->flags &= static_cast<std::uint16_t>(~KV_FLAG_HIDE_DEFERRED);
    }
}

} // namespace

void elem_list_draw_mode(kv_list list, kv_view* view, int mode) {
    const bool all = mode == KV_DRAW_ALL || mode == KV_DRAW_ALL_BASE;
    // An unknown mode leaves before the progress is entered, which keeps enter and exit paired.
    if (!all && mode != KV_DRAW_STATIC && mode != KV_DRAW_DYNAMIC)
        return;
    kv_progress_callback* progress = cb_slot_get(0);
    progress_list_enter(progress);
    for (kv_list_node* node = list; node != nullptr; node = list_next(node)) {
        kv_element* e = element_of(node);
        if (e == nullptr)
            continue;
        if (mode == KV_DRAW_DYNAMIC) {
            paint_dynamic(e, view);
        } else {
            // Breaking off instead of returning still reaches progress_list_exit. The elements
            // from here on keep their deferred hiding for a later draw.
            if (progress_element_done(progress) == 0)
                break;
            // A static draw passes over elements with dynamics and leaves them to the dynamic
            // mode.
            if (shown(e) && (all || elem_dyna_of(e) == nullptr))
                elem_draw(e, view);
        }
        // Comes after the drawing, so an element with deferred hiding can be painted one last
        // time. It is also hidden when the mode did not paint it.
        hide_if_deferred(e);
    }
    progress_list_exit(progress);
}

} // namespace kelvo
