// The pick path: the stack of list nodes from the first picked element up to the top level, how
// it is built and used to insert new elements, the walk through the hierarchy and the inquiry of
// what is picked.
#include "engine/view/pick.h"
#include "engine/view/pick_internal.h"

#include "engine/core/elem_search.h"
#include "engine/core/error_report.h"
#include "engine/view/drawing_view.h"

namespace kelvo {

namespace {

// Keeps the pick path, a stack whose entries are the addresses of list nodes: the head belongs to
// the first picked element, the entries behind it to its containers up to the top level, and
// pick_depth counts them. Moving, inserting and unlinking start with pick_path_build, which keeps
// a path that still matches the pick set and searches the hierarchy otherwise. A step then changes
// the path first and the pick set after it, so that both name the same element. Since entries
// point into living lists, the path must be cleared or given a new head when the node it names is
// freed.
kv_list_node* node_of(const kv_list_node* entry) {
    return reinterpret_cast<kv_list_node*>(list_value(entry));
}

void report(const char* text) {
    error_report(KV_ERR_DATABASE, text, KV_DRAWING);
}

// The answer of a walk step that reaches no element.
int no_element(int* type, std::uint32_t* mask, int* depth) {
    if (type != nullptr)
        *type = -1;
    if (mask != nullptr)
        *mask = 0;
    if (depth != nullptr)
        *depth = 0;
    return KV_PICK_NO_ELEMENT;
}

// Makes the element the only picked one and hands out its type, mask and the path depth.
int reached(kv_drawing* drawing, kv_element* element, int* type, std::uint32_t* mask, int* depth) {
    pick_clear(drawing);
    pick_toggle_element(drawing, element, 0);
    if (type != nullptr)
        *type = element->type;
    if (mask != nullptr)
        *mask = element->mask;
    // The depth is read from the path as it stands, so the walk functions adjust the path before
    // they call this.
    if (depth != nullptr)
        *depth = drawing->pick_depth;
    return 0;
}

// The first node from this one on whose element exists; a node without element stops the search
// (reported). Null when there is none.
kv_list_node* first_existing(kv_list_node* node) {
    for (; node != nullptr; node = list_next(node)) {
        const kv_element* e = pick_element_of(node);
        if (e == nullptr) {
            report("NULL - element");
            return nullptr;
        }
        // Deleted elements can stay linked in their list, so they are stepped over here rather
        // than ending the search.
        if (elem_exists(e) != 0)
            return node;
    }
    return nullptr;
}

// Whether a new element goes into the container rather than after it: an empty level, or an
// empty frame; its list (which may hold deleted elements) into *contents. A file picture holds
// only what its file holds and is stored as the reference alone, so an element put into it
// would be lost with the next save.
bool takes_insertion(const kv_element* current, kv_list* contents) {
    if (current->type != KV_SYMBOL && current->type != KV_PICTURE)
        return false;
    // The answer -2 is what counts as empty. *contents may still have nodes of deleted elements,
    // which is why the caller pushes onto it instead of starting a new list.
    if (elem_get_sublist(current, contents, 1, current->type) != -2)
        return false;
    std::uint16_t name_length = 0;
    // A frame takes the element only when its name length could be read and is 0; if elem_get
    // fails, the new element goes behind the frame.
    return current->type == KV_SYMBOL || (elem_get(current, nullptr, nullptr, nullptr, nullptr,
                                                   &name_length, nullptr, nullptr) != 0 &&
                                          name_length == 0);
}

} // namespace

// ---- The stack -------------------------------------------------------------------------------

int pick_path_clear(kv_drawing* drawing) {
    if (drawing == nullptr)
        return 1;
    // Frees the path's own nodes only; the list nodes they point to belong to the drawing or its
    // containers.
    drawing->pick_path = list_free(drawing->pick_path);
    drawing->pick_depth = 0;
    return 1;
}

int pick_path_push(kv_drawing* drawing, kv_list_node* node, int* depth) {
    // An unchanged head means no node was added, so path and depth stay as they were. Storing the
    // node rather than the element lets the walk reach siblings with list_next.
    const kv_list pushed = list_push(drawing->pick_path, reinterpret_cast<std::uintptr_t>(node));
    if (pushed == drawing->pick_path)
        return 0;
    drawing->pick_path = pushed;
    ++drawing->pick_depth;
    if (depth != nullptr)
        *depth = drawing->pick_depth;
    return 1;
}

int pick_path_pop(kv_drawing* drawing, kv_list_node** node, int* depth) {
    // Hands out the new head, not the entry removed: from depth 3 the caller gets the container's
    // node and depth 2, while from depth 1 the path becomes empty and the answer is 0.
    if (drawing->pick_path != nullptr) {
        drawing->pick_path = list_pop(drawing->pick_path);
        --drawing->pick_depth;
    }
    // Either sign of an empty path clears both, so that list and counter cannot disagree
    // afterwards.
    if (drawing->pick_path == nullptr || drawing->pick_depth < 1) {
        pick_path_clear(drawing);
        if (node != nullptr)
            *node = nullptr;
        if (depth != nullptr)
            *depth = 0;
        return 0;
    }
    if (node != nullptr)
        *node = node_of(drawing->pick_path);
    if (depth != nullptr)
        *depth = drawing->pick_depth;
    return 1;
}

int pick_path_replace_head(kv_drawing* drawing, kv_list_node* node, int* depth) {
    // Needs a non-empty path. Only the head changes, so the new node must be in the same list as
    // the old one, or the containers behind it would no longer fit.
    list_value_set(drawing->pick_path, reinterpret_cast<std::uintptr_t>(node));
    if (depth != nullptr)
        *depth = drawing->pick_depth;
    return 1;
}

int pick_path_head(const kv_drawing* drawing, kv_list_node** node, int* depth) {
    if (node != nullptr)
        *node = node_of(drawing->pick_path);
    if (depth != nullptr)
        *depth = drawing->pick_depth;
    return 1;
}

int pick_path_next_sibling(const kv_drawing* drawing, kv_list_node** node, int* depth) {
    // Only looks, leaving the path alone. The node is null at the end of the list and may hold a
    // deleted element, which pick_next would step over.
    if (node != nullptr)
        *node = list_next(node_of(drawing->pick_path));
    if (depth != nullptr)
        *depth = drawing->pick_depth;
    return 1;
}

int pick_path_is_current(const kv_drawing* drawing) {
    if (drawing == nullptr || drawing->pick_set == nullptr || drawing->pick_path == nullptr ||
        drawing->pick_depth < 1)
        return 0;
    // Reads through the stored node, so a path whose head node was freed must not be left
    // standing. Further picked elements play no part.
    return pick_element_of(node_of(drawing->pick_path)) == pick_first_element(drawing) ? 1 : 0;
}

// ---- Building and using the path -------------------------------------------------------------

int pick_path_build(kv_drawing* drawing, int max_depth, int type_filter, int type) {
    if (drawing == nullptr)
        return 0;
    // A path that is still current is kept whatever max_depth and the type filter say; they limit
    // a new search only.
    if (pick_path_is_current(drawing) != 0)
        return 1;
    pick_path_clear(drawing);
    const kv_element* target = pick_first_element(drawing);
    if (target == nullptr)
        return 0;
    int depth = 0;
    // The top level first, so that a top-level element is found without descending.
    if (elem_list_find_path(drawing->elements, target, 1, type_filter, type, &drawing->pick_path,
                            &depth) != nullptr ||
        (max_depth > 1 && elem_list_find_path(drawing->elements, target, max_depth, type_filter,
                                              type, &drawing->pick_path, &depth) != nullptr)) {
        drawing->pick_depth = depth;
        return 1;
    }
    // Reached only with something picked that the search did not find; an empty pick set has
    // returned quietly above.
    report("no path to element");
    return 0;
}

int pick_path_level(kv_drawing* drawing, kv_element** parent, kv_list* parent_list,
                    kv_list_node** node, kv_element** element) {
    kv_element* p = nullptr;
    kv_list list = nullptr;
    kv_list_node* n = nullptr;
    kv_element* e = nullptr;
    int answer = 0;
    if (pick_path_build(drawing, KV_PICK_DEPTH, 0, 0) != 0) {
        // Depth 1 means the element is in the drawing's own list, so the parent stays null;
        // callers tell the two kinds of list apart by that.
        if (drawing->pick_depth == 1) {
            list = drawing->elements;
            n = node_of(drawing->pick_path);
            e = pick_element_of(n);
            answer = 1;
        } else if (list_next(drawing->pick_path) != nullptr) {
            // The second entry is the container's node. With a path of n3, n2, n1 from the head,
            // the element comes from n3, the parent from n2 and the list is the contents of n2's
            // element.
            p = pick_element_of(node_of(list_next(drawing->pick_path)));
            if (elem_get_sublist(p, &list, 0, 0) == 0)
                report("corrupted hierarchy");
            n = node_of(drawing->pick_path);
            e = pick_element_of(n);
            answer = 1;
        } else {
            report("inconsistent pick path");
        }
    }
    // The outputs are written on failure too, as nulls, so a caller does not read stale values.
    if (parent != nullptr)
        *parent = p;
    if (parent_list != nullptr)
        *parent_list = list;
    if (node != nullptr)
        *node = n;
    if (element != nullptr)
        *element = e;
    return answer;
}

int pick_unlink_current(kv_drawing* drawing, kv_element** element) {
    kv_element* parent = nullptr;
    kv_list list = nullptr;
    kv_element* current = nullptr;
    if (element != nullptr)
        *element = nullptr;
    if (pick_path_level(drawing, &parent, &list, nullptr, &current) == 0)
        return 0;
    // Told before list_remove, while the element is still linked, and only for the top-level list.
    if (parent == nullptr)
        drawing_elements_unlinking(drawing, pick_value_of(current));
    // The removed node may have been the first, so the head answered here has to be stored back in
    // the container or the drawing.
    list = list_remove(list, pick_value_of(current));
    if (parent != nullptr)
        elem_set_sublist(parent, list);
    else
        drawing->elements = list;
    // The head entry names the node just removed. The element itself is not freed but handed to
    // the caller, and the pick set is not touched here.
    pick_path_clear(drawing);
    if (element != nullptr)
        *element = current;
    return 1;
}

// The first picked element decides the place: inside it if it is an empty level or frame, else
// right behind it, or at the end of the element list when there is no path. On 0 nothing was
// linked and the caller still holds the element; on 1 it is the only picked one.
int drawing_insert_element(kv_drawing* drawing, kv_element* element) {
    if (drawing == nullptr || element == nullptr)
        return 0;
    bool linked = false;
    if (pick_path_build(drawing, KV_PICK_DEPTH, 0, 0) != 0) {
        kv_list_node* head = node_of(drawing->pick_path);
        kv_element* current = pick_element_of(head);
        kv_list contents = nullptr;
        if (takes_insertion(current, &contents)) {
            // An empty level or frame takes the new element: one level deeper.
            const kv_list pushed = list_push(contents, pick_value_of(element));
            if (pushed == contents)
                return 0;
            elem_set_sublist(current, pushed);
            // The new node is the head of the container's list, so the path grows by one. If that
            // fails the insertion still stands, and the cleared path is searched for anew on the
            // next build.
            if (pick_path_push(drawing, pushed, nullptr) == 0)
                pick_path_clear(drawing);
        } else {
            // Behind the last node of the element list, the insertion is an addition at its end
            // (the place picked is most often the element added before); elsewhere the grid of
            // element bounds is made again.
            const bool at_end = head == drawing->elements_end && list_next(head) == nullptr;
            kv_list_node* added = list_insert_after(head, pick_value_of(element));
            if (added == nullptr)
                return 0;
            // elements_end has to move to the new node, or the next insertion behind it would not
            // be recognised as an addition at the end.
            if (at_end) {
                drawing->elements_end = added;
                elem_note(kv_edit_kind::added, element, drawing);
            } else {
                elem_note_edit();
            }
            // The new element is a sibling of the old head, so the depth stays the same.
            pick_path_replace_head(drawing, added, nullptr);
        }
        linked = true;
    }
    if (!linked) {
        kv_list_node* added = drawing_elements_add(drawing, pick_value_of(element));
        if (added == nullptr)
            return 0;
        pick_path_clear(drawing);
        if (pick_path_push(drawing, added, nullptr) == 0)
            pick_path_clear(drawing);
    }
    elem_update(element, drawing->view);
    drawing_mark_changed(drawing);
    pick_clear(drawing);
    pick_toggle_element(drawing, element, 0);
    return 1;
}

// On 0 the list still belongs to the caller. On 1 it is used up: the first node is popped, because
// drawing_insert_element made its own, and the others are linked into the drawing.
int pick_insert_list(kv_drawing* drawing, kv_list list) {
    if (drawing == nullptr || list == nullptr)
        return 0;
    kv_element* first = pick_element_of(list);
    if (drawing_insert_element(drawing, first) == 0)
        return 0;
    kv_list rest = list_pop(list);
    if (rest == nullptr)
        return 1;
    // The pick set gets nodes of its own for the further elements; their nodes go in as they
    // are, right after the first element's node.
    kv_list copy = list_copy(rest);
    // The copy has to be made before this step. Inserting A, B, C behind X with Y following gives
    // X, A, B, C, Y, so from here on the chain starting at B also runs through Y.
    list_splice_after_head(node_of(drawing->pick_path), rest);
    elem_note_edit();
    drawing->pick_set = list_append(drawing->pick_set, copy);
    // copy still points at the second element's node after the append, so the first element,
    // already updated on insertion, is not handled twice.
    pick_restyle(drawing, copy, 0);
    elem_list_update(copy, drawing->view);
    return 1;
}

// ---- The walk ------------------------------------------------------------------------------

int pick_first(kv_drawing* drawing, int* type, std::uint32_t* mask, int* depth) {
    // Comes before the null test so that the outputs are set even without a drawing. This call
    // only resets; pick_down then goes to the first top-level element, whereas pick_next finds
    // nothing until something is picked.
    no_element(type, mask, depth);
    if (drawing == nullptr)
        return 1;
    pick_clear(drawing);
    pick_path_clear(drawing);
    return 0;
}

int pick_next(kv_drawing* drawing, int* type, std::uint32_t* mask, int* depth) {
    if (drawing == nullptr)
        return 1;
    if (pick_path_build(drawing, KV_PICK_DEPTH, 0, 0) == 0)
        return no_element(type, mask, depth);
    // Stays within the current list and does not climb at its end; without a further element the
    // path and the pick set remain as they are.
    kv_list_node* next = first_existing(list_next(node_of(drawing->pick_path)));
    if (next == nullptr)
        return no_element(type, mask, depth);
    pick_path_replace_head(drawing, next, nullptr);
    return reached(drawing, pick_element_of(next), type, mask, depth);
}

int pick_prev(kv_drawing* drawing, int* type, std::uint32_t* mask, int* depth) {
    if (drawing == nullptr)
        return 1;
    if (pick_path_build(drawing, KV_PICK_DEPTH, 0, 0) == 0)
        return no_element(type, mask, depth);
    // Kept because going up and down changes the pick set, and the scan below needs the element it
    // started from.
    const kv_element* remembered = pick_first_element(drawing);
    // Up and down again picks the first existing element of the same list.
    pick_up(drawing, nullptr, nullptr, nullptr);
    // From the top level, pick_up empties path and pick set, and pick_down then starts in the
    // drawing's list; deeper down it goes through the container.
    if (pick_down(drawing, nullptr, nullptr, nullptr) != 0)
        return no_element(type, mask, depth);
    kv_list_node* before = nullptr;
    // The nodes are followed forwards only, so the predecessor is found by scanning from the
    // start. In A, B, C with B deleted and C picked, before becomes A, skips B and is A when C
    // ends the loop. With A picked it stays null, and pick_down has already left A picked.
    for (kv_list_node* node = node_of(drawing->pick_path); node != nullptr;
         node = list_next(node)) {
        const kv_element* e = pick_element_of(node);
        if (e == nullptr) {
            report("NULL - element");
            before = nullptr;
            break;
        }
        if (e == remembered)
            break;
        if (elem_exists(e) != 0)
            before = node;
    }
    if (before == nullptr)
        return no_element(type, mask, depth);
    pick_path_replace_head(drawing, before, nullptr);
    return reached(drawing, pick_element_of(before), type, mask, depth);
}

int pick_down(kv_drawing* drawing, int* type, std::uint32_t* mask, int* depth) {
    if (drawing == nullptr)
        return 1;
    kv_list_node* first = nullptr;
    if (pick_path_build(drawing, KV_PICK_DEPTH, 0, 0) != 0) {
        kv_list contents = nullptr;
        if (elem_get_sublist(pick_element_of(node_of(drawing->pick_path)), &contents, 0, 0) == 0)
            return no_element(type, mask, depth);
        first = first_existing(contents);
    } else {
        // Taken when nothing is picked or no path is found: the walk starts at the top level.
        pick_path_clear(drawing);
        first = first_existing(drawing->elements);
    }
    // A container without an existing element changes neither path nor pick set, so the container
    // stays picked.
    if (first == nullptr || pick_path_push(drawing, first, nullptr) == 0)
        return no_element(type, mask, depth);
    return reached(drawing, pick_element_of(first), type, mask, depth);
}

int pick_up(kv_drawing* drawing, int* type, std::uint32_t* mask, int* depth) {
    if (drawing == nullptr)
        return 1;
    if (pick_path_build(drawing, KV_PICK_DEPTH, 0, 0) == 0)
        return no_element(type, mask, depth);
    kv_list_node* node = nullptr;
    // Going up from the top level ends with nothing picked, so that the next pick_down starts over
    // at the first top-level element.
    if (pick_path_pop(drawing, &node, nullptr) == 0) {
        pick_clear(drawing);
        return no_element(type, mask, depth);
    }
    kv_element* container = pick_element_of(node);
    if (container == nullptr) {
        report("NULL - element");
        return no_element(type, mask, depth);
    }
    return reached(drawing, container, type, mask, depth);
}

// ---- Inquiry -------------------------------------------------------------------------------

int pick_inquire(kv_drawing* drawing, int* depth, int* type, std::uint32_t* mask, int* kind) {
    if (drawing == nullptr)
        return 1;
    kv_list parent_list = nullptr;
    // Builds the path when it is not current, so the inquiry can change the drawing's pick path.
    // The list found is the one holding the first picked element.
    const int found = pick_path_level(drawing, nullptr, &parent_list, nullptr, nullptr);
    const kv_element* first = pick_first_element(drawing);
    if (depth != nullptr)
        *depth = found != 0 ? drawing->pick_depth : 0;
    if (first == nullptr) {
        drawing->pick_kind = KV_PICK_KIND_NONE;
        if (type != nullptr)
            *type = -1;
        if (mask != nullptr)
            *mask = 0;
        if (kind != nullptr)
            *kind = KV_PICK_KIND_NONE;
        return KV_PICK_NOTHING_PICKED;
    }
    if (type != nullptr)
        *type = first->type;
    if (mask != nullptr)
        *mask = first->mask;
    // Two elements of one level give KV_PICK_KIND_ONE_LIST, one at the top and one inside a level
    // KV_PICK_KIND_MIXED. Several elements without a path to the first also count as mixed, since
    // parent_list is null then.
    if (list_next(drawing->pick_set) == nullptr)
        drawing->pick_kind = KV_PICK_KIND_ONE;
    else if (parent_list != nullptr && list_contains_all(parent_list, drawing->pick_set) != 0)
        drawing->pick_kind = KV_PICK_KIND_ONE_LIST;
    else
        drawing->pick_kind = KV_PICK_KIND_MIXED;
    if (kind != nullptr)
        *kind = drawing->pick_kind;
    return 0;
}

} // namespace kelvo
