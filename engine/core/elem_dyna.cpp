// The element's hooks into its dynamics container. KV_FLAG_HAS_DYNA is kept in step with the
// container pointer on every path.
#include "engine/core/element.h"

namespace kelvo {

namespace {

// dyna_free clears the pointer in the extra part before elem_extra_settle is called on the
// element. The flag is cleared even when there is no extra part.
void drop_container(kv_element* e) {
    if (e->extra != nullptr) {
        dyna_free(&e->extra->dyna);
        elem_extra_settle(e);
    }
    e->flags &= static_cast<std::uint16_t>(~KV_FLAG_HAS_DYNA);
}

} // namespace

int elem_dyna_add(kv_element* element, int kind, std::int32_t count, const kv_point* parameters) {
    // The kind is tested before anything is made, so a number out of range never creates an extra
    // part or a container.
    if (element == nullptr || kind < 0 || kind >= KV_DYNA_NKINDS)
        return 0;
    // Remembered for the way back: when the record cannot be made, a container created by this
    // call is dropped again, while an older one keeps its other records and its flag.
    const bool created = elem_dyna_of(element) == nullptr;
    if (created) {
        kv_element_extra* extra = elem_extra(element);
        if (extra == nullptr)
            return 0;
        extra->dyna = dyna_new();
        if (extra->dyna == nullptr) {
            elem_extra_settle(element);
            return 0;
        }
        element->flags |= KV_FLAG_HAS_DYNA;
    }
    if (dyna_kind_set(elem_dyna_of(element), kind, count, parameters) == 0) {
        if (created)
            drop_container(element);
        return 0;
    }
    return 1;
}

int elem_dyna_remove(kv_element* element, int kind) {
    if (element == nullptr || elem_dyna_of(element) == nullptr)
        return 0;
    // The container goes with its last record. The answer 1 below means that the element had a
    // container, even if this kind was absent from it.
    if (dyna_kind_remove(elem_dyna_of(element), kind) != 0)
        drop_container(element);
    return 1;
}

void elem_dyna_delete(kv_element* element) {
    if (element != nullptr)
        drop_container(element);
}

int elem_dyna_has(const kv_element* element, int kind) {
    return element != nullptr ? dyna_has_kind(elem_dyna_of(element), kind) : 0;
}

int elem_dyna_get(const kv_element* element, int kind, std::int32_t capacity, std::int32_t* count,
                  kv_point* parameters) {
    return element != nullptr
               ? dyna_params_get(elem_dyna_of(element), kind, capacity, count, parameters)
               : KV_DYNA_PARAMS_ABSENT;
}

int elem_dyna_get_value(const kv_element* element, double value[2]) {
    return element != nullptr ? dyna_get_value(elem_dyna_of(element), value) : 0;
}

int elem_dyna_set_value(kv_element* element, const double* value, int values, std::int32_t extra,
                        std::int32_t tick) {
    if (element == nullptr || elem_dyna_of(element) == nullptr)
        return 0;
    // The answer is the joined kv_dyna_apply bits; the 0 given above for an element without
    // dynamics equals KV_DYNA_UNCHANGED.
    return dyna_apply_value(elem_dyna_of(element), value, values, extra, element, tick);
}

int elem_dyna_blink(kv_element* element) {
    if (element == nullptr || elem_dyna_of(element) == nullptr)
        return 0;
    return dyna_blink_step(elem_dyna_of(element));
}

} // namespace kelvo
