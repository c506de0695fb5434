// State bits of elements: deleting, showing, pickability, changeability, the state codes of the
// selection-state exports and the display filter.
#include "engine/core/element.h"

#include "engine/core/display_filter.h"
#include "engine/core/spatial_index.h"

namespace kelvo {

namespace {

// Null counts as not valid, so the setters that test this quietly ignore null and deleted elements
// alike.
bool valid(const kv_element* e) {
    return e != nullptr && (e->flags & KV_FLAG_VALID) != 0;
}

void set_bits(kv_element* e, std::uint16_t bits) {
    e->flags |= bits;
}
void clear_bits(kv_element* e, std::uint16_t bits) {
    e->flags &= static_cast<std::uint16_t>(~bits);
}

// Counts the events that may leave a valid element of some drawing not pickable at run time.
std::uint64_t pick_bar_serial = 1;

} // namespace

void (*elem_pick_held)() = nullptr;

std::uint64_t elem_pick_bar_serial() {
    return pick_bar_serial;
}

// The serial only goes up, and making an element pickable again does not take it back. A changed
// value therefore says that some element may have been barred, not that one still is.
void elem_note_pick_bar() {
    ++pick_bar_serial;
}

// Only bits change here; the record and its parts stay allocated, so elem_undelete can bring the
// element back. Until then the setters below that test valid() leave it alone.
void elem_delete(kv_element* element) {
    if (element == nullptr)
        return;
    elem_pick_settle();
    clear_bits(element, KV_FLAG_VALID);
    set_bits(element, KV_FLAGS_NOT_SHOWN | KV_FLAGS_NOT_PICKABLE);
}

// Validity is not tested, because the element to bring back normally lacks that bit. Both masks
// are cleared whole: elem_delete set all their bits, so what was hidden or barred beforehand is no
// longer known and the element returns shown and pickable.
void elem_undelete(kv_element* element) {
    if (element == nullptr)
        return;
    elem_pick_settle();
    elem_note_shape(element);
    set_bits(element, KV_FLAG_VALID);
    clear_bits(element, KV_FLAGS_NOT_SHOWN | KV_FLAGS_NOT_PICKABLE);
    // The contents of a container come back with the bits they had when it was deleted.
    elem_note_pick_bar();
}

// Zero and negative values both hide, so -1 acts like 0.
void elem_set_visible(kv_element* element, int visible) {
    if (!valid(element))
        return;
    if (visible > 0)
        clear_bits(element, KV_FLAGS_NOT_SHOWN);
    else
        set_bits(element, KV_FLAGS_NOT_SHOWN);
}

// Any state other than KV_STATE_CHANGEABLE, unknown codes included, bars the element; the
// modifiable and pickable setters treat their states the same way.
void elem_set_changeable(kv_element* element, int state) {
    if (!valid(element))
        return;
    if (state == KV_STATE_CHANGEABLE)
        clear_bits(element, KV_FLAG_NOT_CHANGEABLE);
    else
        set_bits(element, KV_FLAG_NOT_CHANGEABLE);
}

void elem_set_modifiable(kv_element* element, int state) {
    if (!valid(element))
        return;
    if (state == KV_STATE_MODIFIABLE)
        clear_bits(element, KV_FLAG_NOT_MODIFIABLE);
    else
        set_bits(element, KV_FLAG_NOT_MODIFIABLE);
}

void elem_set_pickable(kv_element* element, int state) {
    if (!valid(element))
        return;
    elem_pick_settle();
    if (state == KV_STATE_PICKABLE) {
        clear_bits(element, KV_FLAGS_NOT_PICKABLE);
    } else {
        set_bits(element, KV_FLAGS_NOT_PICKABLE);
        // Only the barring branch moves the serial, since clearing bits cannot leave an element
        // unpickable.
        elem_note_pick_bar();
    }
}

// The element stays shown for now. elem_list_draw_mode turns this bit into the not-shown bits once
// its walk has passed the element.
void elem_hide_deferred(kv_element* element) {
    if (valid(element))
        set_bits(element, KV_FLAG_HIDE_DEFERRED);
}

void elem_set_layer(kv_element* element, std::uint16_t layer) {
    if (valid(element))
        element->layer = layer;
}

void elem_set_group(kv_element* element, std::uint16_t group) {
    if (valid(element))
        element->group = group;
}

void elem_set_mask(kv_element* element, std::uint32_t mask) {
    if (valid(element))
        element->mask = mask;
}

void elem_set_id(kv_element* element, std::uint32_t id) {
    if (valid(element))
        element->id = id;
}

// A null or deleted element answers "not changeable" rather than an error, and the next two
// getters follow the same rule.
int elem_get_changeable(const kv_element* element) {
    return !valid(element) || (element->flags & KV_FLAG_NOT_CHANGEABLE) != 0
               ? KV_STATE_NOT_CHANGEABLE
               : KV_STATE_CHANGEABLE;
}

int elem_get_modifiable(const kv_element* element) {
    return !valid(element) || (element->flags & KV_FLAG_NOT_MODIFIABLE) != 0
               ? KV_STATE_NOT_MODIFIABLE
               : KV_STATE_MODIFIABLE;
}

int elem_get_pickable(const kv_element* element) {
    elem_pick_settle();
    return !valid(element) || (element->flags & KV_FLAGS_NOT_PICKABLE) != 0 ? KV_STATE_NOT_PICKABLE
                                                                            : KV_STATE_PICKABLE;
}

// The answer is a sum of codes. A hidden element adds nothing for showing, while each of the other
// four properties adds one of its two codes; 0 stands for a null or deleted element.
int elem_get_state(const kv_element* element) {
    elem_pick_settle();
    if (!valid(element))
        return 0;
    const std::uint16_t f = element->flags;
    int state = (f & KV_FLAGS_NOT_SHOWN) == 0 ? KV_STATE_SHOWN : 0;
    state += (f & KV_FLAGS_NOT_PICKABLE) == 0 ? KV_STATE_PICKABLE : KV_STATE_NOT_PICKABLE;
    state += (f & KV_FLAGS_BLINKING) == 0 ? KV_STATE_NOT_BLINKING : KV_STATE_BLINKING;
    state += (f & KV_FLAG_NOT_CHANGEABLE) == 0 ? KV_STATE_CHANGEABLE : KV_STATE_NOT_CHANGEABLE;
    state += (f & KV_FLAG_NOT_MODIFIABLE) == 0 ? KV_STATE_MODIFIABLE : KV_STATE_NOT_MODIFIABLE;
    return state;
}

namespace {

// Keeps the bit and the serial together, so that both filter actions that can bar an element are
// counted.
void set_not_pickable(kv_element* e) {
    set_bits(e, KV_FLAG_RT_NOT_PICKABLE);
    elem_note_pick_bar();
}

// A filter action on the run-time bits; `opposite` applies the action's opposite instead.
void filter_action(kv_element* e, int action, bool opposite) {
    // An opposite forces the other value of the bit and does not restore an earlier one. An
    // unknown action changes nothing.
    switch (action) {
    case KV_FILTER_HIDE:
        opposite ? clear_bits(e, KV_FLAG_RT_HIDDEN) : set_bits(e, KV_FLAG_RT_HIDDEN);
        break;
    case KV_FILTER_SHOW:
        opposite ? set_bits(e, KV_FLAG_RT_HIDDEN) : clear_bits(e, KV_FLAG_RT_HIDDEN);
        break;
    case KV_FILTER_NOT_PICKABLE:
        opposite ? clear_bits(e, KV_FLAG_RT_NOT_PICKABLE) : set_not_pickable(e);
        break;
    case KV_FILTER_PICKABLE:
        opposite ? set_not_pickable(e) : clear_bits(e, KV_FLAG_RT_NOT_PICKABLE);
        break;
    case KV_FILTER_BLINK:
        opposite ? clear_bits(e, KV_FLAG_RT_BLINKING) : set_bits(e, KV_FLAG_RT_BLINKING);
        break;
    case KV_FILTER_NO_BLINK:
        opposite ? set_bits(e, KV_FLAG_RT_BLINKING) : clear_bits(e, KV_FLAG_RT_BLINKING);
        break;
    default:
        break;
    }
}

bool filter_matches(const kv_element* e, const kv_display_filter& f) {
    // Only the low byte is compared with the element's type, so a filter type of 0x0103 matches
    // type 3; the test for "any" looks at the whole value.
    if (f.type != KV_FILTER_ANY && (f.type & 0xFF) != e->type)
        return false;
    if (f.layer != KV_FILTER_ANY && f.layer != e->layer)
        return false;
    if (f.group != KV_FILTER_ANY && f.group != e->group)
        return false;
    // One shared bit is enough: 0x6 against 0x4 matches, 0x6 against 0x1 does not.
    if (f.mask != KV_FILTER_ANY_MASK && (f.mask & e->mask) == 0)
        return false;
    // The condition only asks that the element has a name; its value is not compared with the
    // name's text.
    if (f.name_condition != KV_FILTER_ANY && e->name_length <= 0)
        return false;
    return true;
}

} // namespace

void elem_filter_apply(kv_element* element, const kv_display_filter& filter) {
    if (!valid(element))
        return;
    // A restricted mask leaves elements without filter bits alone.
    if (filter.mask != KV_FILTER_ANY_MASK && element->mask == 0)
        return;
    // The two mode bits are independent. With only the matching one set, other elements keep what
    // earlier filters left, so the order in which filters are applied matters.
    if (filter_matches(element, filter)) {
        if ((filter.mode & KV_FILTER_APPLY_MATCHING) != 0)
            filter_action(element, filter.action, false);
    } else if ((filter.mode & KV_FILTER_APPLY_OPPOSITE) != 0) {
        filter_action(element, filter.action, true);
    }
}

} // namespace kelvo
