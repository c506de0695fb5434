/*
 * Forwards diagram data calls to a replaceable table of worker functions, handing over the
 * element's parts instead of the element. Both calls share the installed table and answer 0
 * without reaching a worker when it is null, the element is no valid diagram or it has no display
 * part.
 */
#include "engine/types/elem_diagram.h"

#include "engine/core/element.h"
#include "engine/core/element_types.h"
#include "engine/core/spatial_index.h"

namespace kelvo {

namespace {

const kv_diagram_data_workers* installed = diagram_data_workers();

// The order matters: the type is read only after the element has proved valid.
bool is_diagram(const kv_element* element) {
    return installed != nullptr && elem_is_valid(element) != 0 && element->type == KV_DIAGRAM;
}

} // namespace

const kv_diagram_data_workers* elem_diagram_workers_set(const kv_diagram_data_workers* workers) {
    // The pointer is kept, not the table's contents, so the table must outlive its installation.
    const kv_diagram_data_workers* before = installed;
    installed = workers;
    return before;
}

int elem_diagram_update_data(kv_element* element, kv_view* view, int plane, int count,
                             const double* values, const char* const* labels) {
    void* display = is_diagram(element) ? elem_display(element) : nullptr;
    if (display == nullptr)
        return 0;
    elem_note_shape(element);
    return installed->update_data(display, element->prim, element->attr, view, plane, count, values,
                                  labels);
}

int elem_diagram_get_data(kv_element* element, int plane, int capacity, int* count, double* values,
                          int word) {
    // Cleared before the checks, so a refused call still leaves a count of 0.
    if (count != nullptr)
        *count = 0;
    void* display = is_diagram(element) ? elem_display(element) : nullptr;
    if (display == nullptr)
        return 0;
    return installed->get_data(display, element->prim, plane, capacity, count, values, word);
}

} // namespace kelvo
