// Deleting (with one level of undo), destroying, restacking, moving, transforming, aligning and
// copying the picked elements.
#include "engine/view/pick.h"
#include "engine/view/pick_internal.h"

#include "engine/view/drawing_view.h"

#include <unordered_map>
#include <vector>

namespace kelvo {

namespace {

// Finds the first node of every pending element among the valid elements of the hierarchy
// (depth-limited, entering containers that hold a valid element), unlinks it from its list and
// records the element. A container whose list changed gets it handed back. Linear in the
// hierarchy.
void unlink_found(kv_list* list, kv_element* owner, int depth, kv_element_set& pending,
                  std::vector<kv_element*>& found) {
    bool changed = false;
    kv_list_node* previous = nullptr;
    kv_list_node* node = *list;
    while (node != nullptr && !pending.empty()) {
        kv_element* e = pick_element_of(node);
        if (elem_is_valid(e) && pending.erase(e) != 0) {
            found.push_back(e);
            changed = true;
            if (previous == nullptr) {
                *list = list_pop(node);
                node = *list;
            } else {
                node = list_drop_next(previous);
            }
            continue;
        }
        kv_list contents = nullptr;
        if (elem_is_valid(e) && depth != 1 && elem_get_sublist(e, &contents, 0, 0) == 1)
            unlink_found(&contents, e, depth - 1, pending, found);
        previous = node;
        node = list_next(node);
    }
    if (changed && owner != nullptr)
        elem_set_sublist(owner, *list);
}

// The container (null: the top level) each pending element is first found in, searched like
// unlink_found; found elements leave the pending set.
void find_containers(kv_list list, kv_element* owner, int depth, kv_element_set& pending,
                     std::unordered_map<const kv_element*, kv_element*>& containers) {
    for (kv_list_node* node = list; node != nullptr && !pending.empty(); node = list_next(node)) {
        kv_element* e = pick_element_of(node);
        if (!elem_is_valid(e))
            continue;
        if (pending.erase(e) != 0)
            containers.emplace(e, owner);
        kv_list contents = nullptr;
        if (depth != 1 && elem_get_sublist(e, &contents, 0, 0) == 1)
            find_containers(contents, e, depth - 1, pending, containers);
    }
}

// Moves the nodes of the elements (in the given order, each in the list once) to the end of the
// list in that order (to_back), or to its front in reverse order, as moving them one after the
// other would. Relinks the nodes; answers the new head.
kv_list restack_list(kv_list list, const std::vector<kv_element*>& moving, bool to_back) {
    std::unordered_map<const kv_element*, kv_list_node*> taken;
    for (kv_element* e : moving)
        taken.emplace(e, nullptr);
    kv_list kept = nullptr;
    kv_list_node* kept_last = nullptr;
    for (kv_list_node* node = list; node != nullptr;) {
        kv_list_node* next = list_next(node);
        node->next = nullptr;
        auto it = taken.find(pick_element_of(node));
        if (it != taken.end() && it->second == nullptr) {
            it->second = node;
        } else {
            if (kept_last == nullptr)
                kept = node;
            else
                kept_last->next = node;
            kept_last = node;
        }
        node = next;
    }
    kv_list moved = nullptr;
    kv_list_node* moved_last = nullptr;
    auto link = [&](kv_element* e) {
        kv_list_node* node = taken[e];
        if (node == nullptr)
            return;
        if (moved_last == nullptr)
            moved = node;
        else
            moved_last->next = node;
        moved_last = node;
    };
    if (to_back) {
        for (kv_element* e : moving)
            link(e);
        if (kept_last == nullptr)
            return moved;
        kept_last->next = moved;
        return kept;
    }
    for (auto it = moving.rbegin(); it != moving.rend(); ++it)
        link(*it);
    if (moved_last == nullptr)
        return kept;
    moved_last->next = kept;
    return moved;
}

bool changeable(const kv_element* element) {
    return elem_get_changeable(element) == KV_STATE_CHANGEABLE;
}

// Copies of the changeable picked elements, each changed by the function, appended at the end of
// the element list and projected.
template <class Change>
int copy_picked(kv_drawing* drawing, Change change) {
    if (const int status = pick_precondition(drawing); status >= 0)
        return status;
    kv_list copies = nullptr;
    kv_list_node* last = nullptr;
    for (kv_list_node* node = drawing->pick_set; node != nullptr; node = list_next(node)) {
        kv_element* e = pick_element_of(node);
        if (!changeable(e))
            continue;
        kv_element* copy = elem_copy(e, 0);
        if (copy == nullptr)
            continue;
        kv_list_node* added = list_insert_after(last, pick_value_of(copy));
        if (added == nullptr) {
            elem_free(copy);
            continue;
        }
        change(copy);
        last = added;
        if (copies == nullptr)
            copies = added;
    }
    if (copies == nullptr)
        return 0;
    elem_list_update(copies, drawing->view);
    drawing_elements_append(drawing, copies);
    drawing_mark_changed(drawing);
    return 0;
}

// Applies the function to each changeable picked element and projects it; marks modified.
template <class Change>
int change_picked(kv_drawing* drawing, Change change) {
    if (const int status = pick_precondition(drawing); status >= 0)
        return status;
    for (kv_list_node* node = drawing->pick_set; node != nullptr; node = list_next(node)) {
        kv_element* e = pick_element_of(node);
        if (!changeable(e))
            continue;
        change(e);
        elem_update(e, drawing->view);
    }
    drawing_mark_changed(drawing);
    return 0;
}

// The box of the rectangle turned like the drawing bounds.
kv_rect normalized_box(const kv_drawing* drawing, const kv_rect& r) {
    kv_point p1{r.xmin, r.ymin};
    kv_point p2{r.xmax, r.ymax};
    drawing_normalize_box(drawing, p1, p2);
    return {p1.x, p1.y, p2.x, p2.y};
}

} // namespace

int pick_delete(kv_drawing* drawing) {
    if (const int status = pick_precondition(drawing); status >= 0)
        return status;
    const kv_element* remembered = pick_first_element(drawing);
    // The picked elements become the undelete list; the former one is destroyed.
    const kv_list former = drawing->undelete;
    drawing->undelete = drawing->pick_set;
    drawing->pick_set = former;
    pick_kill(drawing);
    pick_path_clear(drawing);
    // The destruction may have taken the remembered element (picked again after an earlier
    // deletion): it then left the new undelete list too.
    if (list_contains(drawing->undelete, pick_value_of(remembered)) != 0) {
        pick_toggle_element(drawing, const_cast<kv_element*>(remembered), 0);
        pick_up(drawing, nullptr, nullptr, nullptr);
    }
    elem_list_delete(drawing->undelete);
    drawing_mark_changed(drawing);
    return 0;
}

int pick_undelete(kv_drawing* drawing) {
    if (drawing == nullptr)
        return 1;
    if (drawing->undelete == nullptr)
        return KV_PICK_NOTHING_DELETED;
    pick_restyle(drawing, drawing->pick_set, 1);
    elem_list_undelete(drawing->undelete);
    pick_restyle(drawing, drawing->undelete, 0);
    list_free(drawing->pick_set);
    drawing->pick_set = drawing->undelete;
    drawing->undelete = nullptr;
    pick_path_clear(drawing);
    return 0;
}

int pick_kill(kv_drawing* drawing) {
    if (drawing == nullptr)
        return 1;
    if (drawing->pick_set == nullptr)
        return 0;
    kv_list victims = drawing->pick_set;
    kv_element_set pending;
    for (kv_list_node* node = victims; node != nullptr; node = list_next(node)) {
        kv_element* e = pick_element_of(node);
        // Made valid again, so that a deleted element is found in the hierarchy.
        elem_undelete(e);
        pending.insert(e);
    }
    const kv_element_set unreferenced = pending;
    if (const kv_list_node* end = drawing->elements_end;
        end != nullptr && pending.count(pick_element_of(end)) != 0)
        drawing_elements_unlinking(drawing, list_value(end));
    std::vector<kv_element*> found;
    unlink_found(&drawing->elements, nullptr, KV_PICK_DEPTH, pending, found);
    // Every picked element leaves the blink list, the stored pick sets and the buffer; what was
    // found leaves every structure with its contents and is freed.
    drawing->pick_set = list_free(victims);
    pick_forget_elements(drawing, unreferenced);
    kv_element_set freed;
    for (kv_element* e : found)
        pick_collect_with_contents(e, freed);
    pick_purge_elements(drawing, freed);
    for (kv_element* e : found)
        elem_free(e);
    drawing_mark_changed(drawing);
    return 0;
}

int pick_restack(kv_drawing* drawing, int selector) {
    if (const int status = pick_precondition(drawing); status >= 0)
        return status;
    const kv_element_set top = pick_elements_of(drawing->elements);
    std::vector<kv_element*> top_moving;
    kv_element_set nested;
    for (kv_list_node* node = drawing->pick_set; node != nullptr; node = list_next(node)) {
        kv_element* e = pick_element_of(node);
        if (top.count(e) != 0)
            top_moving.push_back(e);
        else
            nested.insert(e);
    }
    const bool to_back = selector == 1;
    // Every node stays in the list, the remembered last one too.
    drawing->elements = restack_list(drawing->elements, top_moving, to_back);
    if (!nested.empty()) {
        std::unordered_map<const kv_element*, kv_element*> containers;
        find_containers(drawing->elements, nullptr, KV_PICK_DEPTH, nested, containers);
        // Per level, its elements in pick-set order; levels in the order first met.
        std::vector<kv_element*> levels;
        std::unordered_map<kv_element*, std::vector<kv_element*>> moving;
        for (kv_list_node* node = drawing->pick_set; node != nullptr; node = list_next(node)) {
            auto it = containers.find(pick_element_of(node));
            if (it == containers.end() || it->second == nullptr)
                continue;
            kv_element* level = it->second;
            if (elem_get_sublist(level, nullptr, 1, KV_SYMBOL) == 0)
                continue; // elements of pictures and other containers stay where they are
            auto [slot, added] = moving.try_emplace(level);
            if (added)
                levels.push_back(level);
            slot->second.push_back(pick_element_of(node));
        }
        for (kv_element* level : levels) {
            kv_list contents = nullptr;
            elem_get_sublist(level, &contents, 0, 0);
            elem_set_sublist(level, restack_list(contents, moving[level], to_back));
        }
    }
    // The path held nodes of the lists just relinked.
    pick_path_clear(drawing);
    drawing_mark_modified(drawing);
    return 0;
}

int pick_config(kv_drawing* drawing) {
    if (const int status = pick_precondition(drawing); status >= 0)
        return status;
    elem_list_config(drawing->pick_set);
    elem_list_update(drawing->pick_set, drawing->view);
    return 0;
}

int pick_translate(kv_drawing* drawing, double dx, double dy) {
    return change_picked(drawing, [dx, dy](kv_element* e) { elem_translate(e, {dx, dy}); });
}

int pick_transform(kv_drawing* drawing, const kv_matrix& m) {
    return change_picked(drawing, [&m](kv_element* e) { elem_transform(e, m); });
}

int pick_align_offset(const kv_rect& reference, const kv_rect& box, kv_vector* offset, int code) {
    kv_vector v{0.0, 0.0};
    int answer = 0;
    switch (code) {
    case 1:
        v.dx = reference.xmin - box.xmin;
        break;
    case 2:
        v.dx = reference.xmax - box.xmax;
        break;
    case 3:
        v.dx = ((reference.xmin + reference.xmax) - (box.xmin + box.xmax)) * 0.5;
        break;
    case 4:
        v.dy = reference.ymax - box.ymax;
        break;
    case 8:
        v.dy = reference.ymin - box.ymin;
        break;
    case 12:
        v.dy = ((reference.ymin + reference.ymax) - (box.ymin + box.ymax)) * 0.5;
        break;
    default:
        answer = KV_PICK_BAD_CODE;
        break;
    }
    if (offset != nullptr)
        *offset = v;
    return answer;
}

int pick_align(kv_drawing* drawing, int code) {
    if (const int status = pick_precondition(drawing); status >= 0)
        return status;
    kv_list_node* last = list_last(drawing->pick_set);
    // The reference: the last element of the pick set, as a one-element list.
    kv_list_node single{0, list_value(last), nullptr};
    kv_rect reference{};
    if (elem_list_bounds(&single, drawing->view, &reference) != 0) {
        reference = normalized_box(drawing, reference);
        for (kv_list_node* node = drawing->pick_set; node != last; node = list_next(node)) {
            kv_element* e = pick_element_of(node);
            kv_rect box{};
            if (!changeable(e) || elem_bounds(e, drawing->view, &box) == 0)
                continue;
            kv_vector offset{};
            pick_align_offset(reference, normalized_box(drawing, box), &offset, code);
            elem_translate(e, offset);
            elem_update(e, drawing->view);
        }
    }
    drawing_mark_modified(drawing);
    return 0;
}

int pick_copy_translate(kv_drawing* drawing, double dx, double dy) {
    return copy_picked(drawing, [dx, dy](kv_element* e) { elem_translate(e, {dx, dy}); });
}

int pick_copy_transform(kv_drawing* drawing, const kv_matrix& m) {
    return copy_picked(drawing, [&m](kv_element* e) { elem_transform(e, m); });
}

} // namespace kelvo
