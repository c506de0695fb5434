// Levels among the picked elements: making a level of them, dissolving picked levels into their
// contents, moving the buffered elements to a level, and writing a level as a drawing file.
#include "engine/view/pick.h"
#include "engine/view/pick_internal.h"
#include "engine/view/pick_select.h"

#include "engine/core/elem_names.h"
#include "engine/core/element_types.h"
#include "engine/core/error_report.h"
#include "engine/core/klv_file.h"
#include "engine/view/drawing_part.h"
#include "engine/view/drawing_view.h"
#include "engine/view/list_builder.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace kelvo {

namespace {

// A parent list goes back to its container, or becomes the drawing's element list (nodes of
// which may have been freed).
void store_parent_list(kv_drawing* drawing, kv_element* parent, kv_list list) {
    if (parent != nullptr)
        elem_set_sublist(parent, list);
    else
        drawing_elements_set(drawing, list);
}

// A list of the elements in the given order; null when a node cannot be had (nothing leaks).
kv_list list_of_elements(const std::vector<kv_element*>& elements) {
    kv_list_builder list;
    for (kv_element* element : elements)
        if (!list.add(pick_value_of(element))) {
            list.discard();
            break;
        }
    return list.take();
}

} // namespace

int pick_create_level(kv_drawing* drawing, std::uint16_t layer, std::uint16_t group,
                      std::uint32_t id, int count, const kv_point* points,
                      const kv_attribs* attribs) {
    if (drawing == nullptr)
        return 1;
    if (drawing->pick_set == nullptr)
        return KV_SELECT_NOTHING;
    kv_element* parent = nullptr;
    kv_list parent_list = nullptr;
    if (pick_path_level(drawing, &parent, &parent_list, nullptr, nullptr) == 0 ||
        list_contains_all(parent_list, drawing->pick_set) == 0)
        return KV_SELECT_NO_LEVEL;
    if (count < 0 || count > 0xFFFF || (count > 0 && points == nullptr))
        return KV_SELECT_NO_LEVEL;
    static const char empty_name[] = "";
    kv_element* level = nullptr;
    if (elem_new(&level, KV_SYMBOL, layer, group, id, static_cast<std::uint16_t>(count), 0, points,
                 empty_name, attribs) != 1 ||
        level == nullptr || elem_set_sublist(level, drawing->pick_set) == 0) {
        if (level != nullptr)
            elem_free(level); // the pick set's list was not taken
        error_report(KV_ERR_DATABASE, "can't create new level", KV_DRAWING);
        return KV_SELECT_NO_LEVEL;
    }
    pick_restyle(drawing, drawing->pick_set, 1);
    parent_list = list_replace_members(parent_list, drawing->pick_set, pick_value_of(level));
    store_parent_list(drawing, parent, parent_list);
    elem_update(level, drawing->view);
    // The pick set's nodes now belong to the level.
    drawing->pick_set = nullptr;
    pick_path_clear(drawing);
    drawing_mark_modified(drawing);
    pick_toggle_element(drawing, level, 0);
    return KV_SELECT_OK;
}

int pick_dissolve_level(kv_drawing* drawing) {
    if (drawing == nullptr)
        return 1;
    if (drawing->pick_set == nullptr)
        return KV_SELECT_NOTHING;
    std::vector<kv_element*> collected;
    while (drawing->pick_set != nullptr) {
        kv_element* element = pick_first_element(drawing);
        kv_list contents = nullptr;
        kv_element* parent = nullptr;
        kv_list parent_list = nullptr;
        bool dissolved = false;
        if (elem_get_sublist(element, &contents, 1, KV_SYMBOL) != 0) {
            pick_path_clear(drawing);
            if (pick_path_level(drawing, &parent, &parent_list, nullptr, nullptr) != 0) {
                for (kv_list_node* n = contents; n != nullptr; n = list_next(n))
                    collected.push_back(pick_element_of(n));
                // The level's node takes its contents; an empty level's node goes.
                parent_list = list_replace_with_list(parent_list, contents, pick_value_of(element));
                store_parent_list(drawing, parent, parent_list);
                elem_set_sublist(element, nullptr);
                drawing->pick_set = list_pop(drawing->pick_set);
                pick_purge_element(drawing, element);
                elem_free(element);
                dissolved = true;
            }
        }
        if (!dissolved) {
            collected.push_back(element);
            drawing->pick_set = list_pop(drawing->pick_set);
        }
    }
    pick_path_clear(drawing);
    pick_add_list(drawing, list_of_elements(collected), 0);
    drawing_mark_modified(drawing);
    return KV_SELECT_OK;
}

int pick_move_level(kv_drawing* drawing) {
    if (drawing == nullptr)
        return 1;
    kv_element* anchor = pick_first_element(drawing);
    if (anchor == nullptr)
        return KV_SELECT_NOTHING;
    if (drawing->buffer == nullptr)
        return KV_SELECT_BUFFER_EMPTY;
    pick_clear(drawing);
    kv_list copy = list_copy(drawing->buffer);
    for (kv_list_node* node = copy; node != nullptr; node = list_next(node)) {
        kv_element* element = pick_element_of(node);
        pick_clear(drawing);
        pick_path_clear(drawing);
        pick_toggle_element(drawing, element, 0);
        kv_element* unlinked = nullptr;
        if (pick_unlink_current(drawing, &unlinked) == 0)
            continue;
        // Into the anchor when it is an empty level or frame, else right after it; without a
        // path to the anchor (it was moved itself) at the end of the element list.
        pick_clear(drawing);
        pick_toggle_element(drawing, anchor, 0);
        if (drawing_insert_element(drawing, unlinked) != 0)
            anchor = unlinked;
    }
    list_free(copy);
    pick_clear(drawing);
    pick_path_clear(drawing);
    pick_add_list(drawing, drawing->buffer, 0);
    drawing->buffer = nullptr;
    drawing_mark_modified(drawing);
    return KV_SELECT_OK;
}

int pick_save_level(kv_drawing* drawing, const char* directory, const char* file_name, int format) {
    if (drawing == nullptr)
        return 1;
    kv_element* level = pick_first_element(drawing);
    if (level == nullptr)
        return KV_SELECT_NOTHING;
    kv_list contents = nullptr;
    if (elem_get_sublist(level, &contents, 0, 0) != 1)
        return KV_SELECT_NOT_A_LEVEL;
    // The counts first, then buffers of that size.
    std::int16_t type = -1;
    std::uint32_t id = 0;
    std::uint32_t mask = 0;
    std::uint16_t count = 0;
    std::uint16_t second = 0;
    if (elem_get(level, &type, &id, &mask, &count, &second, nullptr, nullptr) == 0)
        return KV_SELECT_NOTHING;
    if (count > KV_SNAP_POINTS_MAX)
        return KV_SELECT_TOO_MANY_POINTS;
    const std::size_t room = std::max<std::size_t>(count + 3u, 4u);
    std::unique_ptr<kv_point[]> points(new (std::nothrow) kv_point[room]{});
    std::unique_ptr<char[]> text(new (std::nothrow) char[512]{});
    if (points == nullptr || text == nullptr)
        return KV_SELECT_NOTHING;
    if (elem_get(level, &type, &id, &mask, &count, &second, points.get(), text.get()) == 0)
        return KV_SELECT_NOTHING;

    return drawing_write_part(drawing, contents, points.get(), count,
                              static_cast<std::int32_t>(mask), directory, file_name, format);
}

} // namespace kelvo
