// Saving the picked elements as a part file and loading a part file at a target point.
#include "engine/view/drawing_part.h"

#include "engine/core/element.h"
#include "engine/core/geometry.h"
#include "engine/core/klv_file.h"
#include "engine/view/drawing_view.h"
#include "engine/view/pick.h"
#include "engine/view/pick_internal.h"

namespace kelvo {

// The file is read into a drawing of its own, so a failed read or an empty part leaves the target
// untouched. The elements are then handed over to the target and shifted.
int drawing_part_load(kv_drawing* drawing, const char* directory, const char* file_name, double x,
                      double y) {
    if (drawing == nullptr)
        return 1;
    kv_drawing* part = drawing_new();
    if (part == nullptr)
        return KV_PART_UNREADABLE;
    if (drawing_read(part, directory, file_name) != 1) {
        drawing_free(part);
        return KV_PART_UNREADABLE;
    }
    if (part->elements == nullptr) {
        drawing_free(part);
        return KV_PART_NO_ELEMENTS;
    }
    // Kept by value, because the part and its snap points are freed before the shift is computed.
    // It stays at the origin when there is neither a snap point nor a box.
    kv_point reference{0.0, 0.0};
    kv_rect box{};
    if (part->snap.count > 0 && part->snap.points != nullptr)
        reference = part->snap.points[0];
    else if (elem_list_bounds(part->elements, drawing->view, &box) != 0)
        reference = {0.5 * (box.xmin + box.xmax), 0.5 * (box.ymin + box.ymax)};
    // The list is taken out of the part before the part is freed; otherwise the elements would go
    // with it.
    kv_list elements = part->elements;
    drawing_elements_set(part, nullptr); // the elements belong to this drawing from here on
    drawing_free(part);
    if (pick_insert_list(drawing, elements) == 0) {
        elem_list_free(elements); // no node to link them in with
        return KV_PART_UNREADABLE;
    }
    // Every inserted element moves, whether it may be changed or not: left behind it would stay
    // at the part's own coordinates.
    kv_matrix m{};
    // With the reference at (100, 50) and the target at (400, 300), every element moves by (300,
    // 250).
    geo_matrix_translation(m, x - reference.x, y - reference.y);
    // The insertion has made the new elements the pick set, so walking it reaches them and not the
    // older content.
    for (kv_list_node* node = drawing->pick_set; node != nullptr; node = list_next(node)) {
        kv_element* element = pick_element_of(node);
        elem_transform(element, m);
        // The transform changes the world coordinates, so the projection for the view has to be
        // renewed. Nothing is drawn here.
        elem_update(element, drawing->view);
    }
    drawing_mark_modified(drawing);
    return KV_PART_OK;
}

// A temporary drawing is wrapped around the caller's list just for writing. The source must not be
// null, and the snap count is stored in one byte, so it must not exceed 255.
int drawing_write_part(const kv_drawing* source, kv_list elements, kv_point* snap_points,
                       int snap_count, std::int32_t symbol_code, const char* directory,
                       const char* file_name, int format) {
    kv_drawing* part = drawing_new();
    if (part == nullptr)
        return KV_PART_NO_ELEMENTS;
    drawing_elements_set(part, elements);
    part->snap.count = static_cast<std::uint8_t>(snap_count);
    part->snap.points = snap_count > 0 ? snap_points : nullptr;
    kv_rect box{};
    // Without a box the bounds keep the values of a new drawing.
    if (elem_list_bounds(elements, source->view, &box) != 0)
        part->head.bounds = box;
    part->head.symbol_code = symbol_code;
    part->head.stored_b = source->head.stored_b;
    part->head.stored_c = source->head.stored_c;
    part->head.bg_color = source->head.bg_color;
    part->head.stored_byte = source->head.stored_byte;
    part->head.stored_word = source->head.stored_word;
    // The answer is held back until the borrowed list and points have been taken out again.
    // Freeing the temporary drawing with them still attached would destroy the caller's elements
    // and release points it does not own.
    const int answer = drawing_write(part, directory, file_name, format);
    // The list and the points are borrowed.
    drawing_elements_set(part, nullptr);
    part->snap.points = nullptr;
    part->snap.count = 0;
    drawing_free(part);
    return answer;
}

int drawing_part_save(kv_drawing* drawing, const char* directory, const char* file_name, double x,
                      double y, int format) {
    if (drawing == nullptr)
        return 1;
    if (drawing->pick_set == nullptr)
        return KV_PART_NO_ELEMENTS;
    // A local point is enough, because drawing_write_part only borrows it and detaches it before
    // returning.
    kv_point reference{x, y};
    return drawing_write_part(drawing, drawing->pick_set, &reference, 1, drawing->head.symbol_code,
                              directory, file_name, format);
}

} // namespace kelvo
