// Element hooks into the diagram element: the data operations hosts use to feed trend and gantt
// diagrams and to read their curves back. Each checks that the element is a valid KV_DIAGRAM
// and passes the call to the diagram's data workers.
#pragma once

namespace kelvo {

struct kv_element;
struct kv_view;

// The diagram module's data workers, reached through the element's parts (d = display part,
// p = primitive record, a = attribute part).
struct kv_diagram_data_workers {
    // Rebuilds the plane from the values (gantt: count x (row, start, end, colour index) with
    // count labels; trend: count x (x, y, marker value)) and updates its elements for the view.
    int (*update_data)(void* d, void* p, void* a, kv_view* view, int plane, int count,
                       const double* values, const char* const* labels);
    // Copies up to capacity (x, y, marker value) triples of the plane's curve and stores their
    // count.
    int (*get_data)(void* d, void* p, int plane, int capacity, int* count, double* values,
                    int word);
};

// The diagram module's own workers, installed from the start and by every engine reset.
const kv_diagram_data_workers* diagram_data_workers();

// Installs the diagram module's workers (null: none); answers the previous ones. The diagram
// module's workers are installed when the engine starts; tests install their own.
const kv_diagram_data_workers* elem_diagram_workers_set(const kv_diagram_data_workers* workers);

// Passes new data values to a valid KV_DIAGRAM element: the worker's answer; 0 for any other
// element, which is left alone.
int elem_diagram_update_data(kv_element* element, kv_view* view, int plane, int count,
                             const double* values, const char* const* labels);

// Reads data values of a valid KV_DIAGRAM element; count 0 first. The worker's answer; 0 for
// any other element.
int elem_diagram_get_data(kv_element* element, int plane, int capacity, int* count, double* values,
                          int word);

} // namespace kelvo
