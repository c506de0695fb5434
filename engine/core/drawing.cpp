// Creating, freeing, renewing and naming drawing objects.
#include "engine/core/drawing.h"

#include "engine/core/device/view.h"
#include "engine/core/element.h"
#include "engine/core/part_pool.h"
#include "engine/core/spatial_index.h"

#include <cstring>
#include <new>
#include <utility>

namespace kelvo {

namespace {

// One-shot switch: drawing_test_fail_next_new sets it and the next drawing_new clears it, whether
// that call comes directly or through drawing_renew.
bool fail_next_new = false;

// A NUL-terminated copy of a non-empty text, null for a null or empty one or without memory.
char* copy_text(const char* text, std::size_t& length) {
    // Without memory the length still holds the text's length while the result is null, so callers
    // must test the pointer and not the length.
    length = text != nullptr ? std::strlen(text) : 0;
    if (length == 0)
        return nullptr;
    char* copy = new (std::nothrow) char[length + 1];
    if (copy != nullptr)
        std::memcpy(copy, text, length + 1);
    return copy;
}

void free_text(char*& text) {
    delete[] text;
    text = nullptr;
}

} // namespace

void drawing_test_fail_next_new() {
    fail_next_new = true;
}

kv_drawing* drawing_new() {
    // Reads and clears the flag in one step, so exactly one creation fails and the one after it
    // goes ahead.
    if (std::exchange(fail_next_new, false))
        return nullptr;
    auto* drawing = new (std::nothrow) kv_drawing{};
    if (drawing == nullptr)
        return nullptr;
    kv_date today{};
    // When no date is to be had, created keeps its initial value, and modified is copied from it,
    // so a new drawing starts with both equal.
    if (date_today(today) != 0)
        drawing->head.created = today;
    drawing->head.modified = drawing->head.created;
    return drawing;
}

namespace {

// The drawing holding pick filters back, null when none does.
kv_drawing* holding = nullptr;

// Throws the held kinds away without applying them. Does nothing for a drawing that is not the
// holder, so drawing_free can call it for every drawing.
void drop_held(kv_drawing* drawing) {
    if (drawing != holding || drawing == nullptr)
        return;
    holding = nullptr;
    elem_pick_held = nullptr;
    drawing->held_off = 0;
    drawing->held_on = 0;
}

constexpr std::uint32_t KV_ALL_KINDS = 0xFFFFFFFFu;

// Applies the action of a pick filter to the kinds.
void hold_action(kv_drawing* drawing, int action, bool opposite, std::uint32_t kinds) {
    // Not pickable applied directly and pickable applied as the opposite both switch kinds off;
    // the other two combinations switch them on.
    const bool off = (action == KV_FILTER_NOT_PICKABLE) != opposite;
    std::uint32_t& set = off ? drawing->held_off : drawing->held_on;
    std::uint32_t& cleared = off ? drawing->held_on : drawing->held_off;
    // A kind is in at most one of the two sets, so the latest action wins. With held_off 0x6,
    // making kind 1 pickable gives held_on 0x2 and held_off 0x4.
    set |= kinds;
    cleared &= ~kinds;
}

} // namespace

int drawing_free(kv_drawing* drawing) {
    if (drawing == nullptr)
        return 1;
    // Must come before the delete, or holding would keep pointing at freed memory. Filters still
    // held are dropped, since the elements they were meant for go too.
    drop_held(drawing);
    spatial_index_free(drawing->index);
    elem_list_free(drawing->elements);
    elem_list_free(drawing->background);
    list_free(drawing->pick_path);
    list_free(drawing->pick_set);
    // The nodes of this list carry kv_pick_point objects owned by the drawing, so each value is
    // deleted along with its node.
    drawing->pick_points = list_free_each(drawing->pick_points, [](std::uintptr_t value) {
        delete reinterpret_cast<kv_pick_point*>(value);
    });
    list_free(drawing->buffer);
    list_free(drawing->blink_list);
    list_of_lists_free(drawing->pick_store);
    list_free(drawing->undelete);
    delete[] drawing->directory;
    delete[] drawing->file_name;
    delete[] drawing->name;
    delete[] drawing->info;
    delete[] drawing->snap.points;
    delete drawing;
    // The drawing's memory goes back to the system, not only to the pool.
    pool_trim();
    return 0;
}

// On failure the answer is null and the old drawing stays intact and still belongs to the caller.
// On success the old pointer is dead: what was not moved over, such as the elements, the name and
// the pick lists, is freed with it.
kv_drawing* drawing_renew(kv_drawing* drawing) {
    kv_drawing* renewed = drawing_new();
    if (renewed == nullptr || drawing == nullptr)
        return renewed;
    kv_drawing_head& to = renewed->head;
    kv_drawing_head& from = drawing->head;
    to.bounds = from.bounds;
    to.bg_color = from.bg_color;
    // Owned pointers are exchanged for null, not copied, because drawing_free below would
    // otherwise delete what the new drawing now holds.
    renewed->directory = std::exchange(drawing->directory, nullptr);
    to.dir_length = std::exchange(from.dir_length, 0);
    renewed->file_name = std::exchange(drawing->file_name, nullptr);
    to.file_length = std::exchange(from.file_length, 0);
    renewed->info = std::exchange(drawing->info, nullptr);
    to.info_length = std::exchange(from.info_length, 0);
    renewed->store_format = drawing->store_format;
    renewed->background = std::exchange(drawing->background, nullptr);
    renewed->pick_type = drawing->pick_type;
    renewed->snap_box = drawing->snap_box;
    renewed->grid = drawing->grid;
    renewed->view_window = drawing->view_window;
    renewed->view = std::exchange(drawing->view, nullptr);
    // The view moves to the new object: detached from the old one, attached to the new one, so
    // its attach count stays as it was.
    view_ctx_drawing_detach(renewed->view, drawing);
    view_ctx_drawing_attach(renewed->view, renewed);
    renewed->unchanged = 1;
    drawing_free(drawing);
    return renewed;
}

kv_list_node* drawing_elements_last(kv_drawing* drawing) {
    if (drawing == nullptr)
        return nullptr;
    // elements_end is only a starting point and may lag behind the true end; the walk goes on from
    // there and stores what it finds, so repeated additions need not start at the head.
    kv_list_node* last =
        drawing->elements_end != nullptr ? drawing->elements_end : drawing->elements;
    while (list_next(last) != nullptr)
        last = list_next(last);
    drawing->elements_end = last;
    return last;
}

kv_list_node* drawing_elements_add(kv_drawing* drawing, std::uintptr_t value) {
    if (drawing == nullptr)
        return nullptr;
    kv_list_node* added = list_insert_after(drawing_elements_last(drawing), value);
    if (added == nullptr)
        return nullptr;
    elem_note(kv_edit_kind::added, reinterpret_cast<const kv_element*>(value), drawing);
    if (drawing->elements == nullptr)
        drawing->elements = added;
    drawing->elements_end = added;
    return added;
}

// Links the given nodes themselves into the drawing, which owns them from then on; the caller must
// not free the list.
void drawing_elements_append(kv_drawing* drawing, kv_list list) {
    if (drawing == nullptr || list == nullptr)
        return;
    // Each element added is told apart while the edit log holds them all.
    std::size_t count = 0;
    for (kv_list_node* node = list; node != nullptr && count <= KV_EDIT_LOG; node = list_next(node))
        ++count;
    if (count > KV_EDIT_LOG) {
        elem_note_edit();
    } else {
        for (kv_list_node* node = list; node != nullptr; node = list_next(node))
            elem_note(kv_edit_kind::added, reinterpret_cast<const kv_element*>(list_value(node)),
                      drawing);
    }
    // elements_end is left at the old last node, or null for an empty drawing; the next
    // drawing_elements_last walks on over the appended nodes.
    kv_list_node* last = drawing_elements_last(drawing);
    if (last == nullptr)
        drawing->elements = list;
    else
        list_splice_after_head(last, list);
}

void drawing_pick_settle() {
    kv_drawing* drawing = holding;
    if (drawing == nullptr)
        return;
    // Both sets are copied first because drop_held zeroes them. Dropping before the walk means
    // that a settle reached from inside it finds nothing held.
    const std::uint32_t off = drawing->held_off;
    const std::uint32_t on = drawing->held_on;
    drop_held(drawing);
    elem_list_pick_kinds(drawing->elements, off, on, KV_FILTER_DEPTH);
    if (on == KV_ALL_KINDS)
        drawing->all_pickable_serial = elem_pick_bar_serial();
}

void drawing_pick_forget() {
    drop_held(holding);
}

// Takes over a filter that selects by type alone, gathering it in held_off and held_on so that
// several filters cost one walk of the elements. Answers 0, with nothing changed, for any other
// filter.
int drawing_pick_hold(kv_drawing* drawing, const kv_display_filter& f) {
    const bool by_kind = (f.action == KV_FILTER_PICKABLE || f.action == KV_FILTER_NOT_PICKABLE) &&
                         f.layer == KV_FILTER_ANY && f.group == KV_FILTER_ANY &&
                         f.mask == KV_FILTER_ANY_MASK && f.name_condition == KV_FILTER_ANY;
    if (drawing == nullptr || !by_kind)
        return 0;
    // Only one drawing holds filters at a time, so another drawing's are applied before this one
    // takes its place.
    if (holding != drawing) {
        drawing_pick_settle();
        holding = drawing;
        elem_pick_held = &drawing_pick_settle;
    }
    // The kinds the filter matches; a type number beyond the element types matches none.
    const int type = f.type & 0xFF;
    // Type 5 gives 0x20, type 40 gives no kinds. The test against 32 also keeps the shift within
    // the width of the mask.
    const std::uint32_t matching = f.type == KV_FILTER_ANY ? KV_ALL_KINDS
                                   : type < 32             ? 1U << type
                                                           : 0U;
    // With both mode bits, pickable and type 3, held_on first gains 0x8, then held_off gains
    // 0xFFFFFFF7 and held_on keeps only 0x8. For any type the opposite part is empty.
    if ((f.mode & KV_FILTER_APPLY_MATCHING) != 0)
        hold_action(drawing, f.action, false, matching);
    if ((f.mode & KV_FILTER_APPLY_OPPOSITE) != 0)
        hold_action(drawing, f.action, true, ~matching);
    // Every element pickable again where every one already is: nothing to walk.
    if (drawing->held_on == KV_ALL_KINDS && drawing->all_pickable_serial == elem_pick_bar_serial())
        drop_held(drawing);
    return 1;
}

// To be called while the node is still alive, as the value of the kept end node is read here. If
// that node carries this element it is forgotten, and the next search for the end starts at the
// head.
void drawing_elements_unlinking(kv_drawing* drawing, std::uintptr_t value) {
    elem_pick_settle();
    if (drawing != nullptr)
        elem_note(kv_edit_kind::unlinking, reinterpret_cast<const kv_element*>(value), drawing);
    else
        elem_note_edit();
    if (drawing != nullptr && drawing->elements_end != nullptr &&
        list_value(drawing->elements_end) == value)
        drawing->elements_end = nullptr;
}

// The previous list is not freed here. The kept end node belonged to it and has to be forgotten,
// or later additions would go to the old list.
void drawing_elements_set(kv_drawing* drawing, kv_list list) {
    if (drawing == nullptr)
        return;
    elem_pick_settle();
    elem_note_edit();
    drawing->elements = list;
    drawing->elements_end = nullptr;
    elem_note_pick_bar();
}

int drawing_config(kv_drawing* drawing) {
    if (drawing == nullptr)
        return 1;
    elem_list_config(drawing->elements);
    return 0;
}

int drawing_set_name(kv_drawing* drawing, const char* directory, const char* file_name) {
    if (drawing == nullptr)
        return KV_DRAWING_MISSING;
    // Copied before the old strings go: the arguments may be those strings themselves.
    std::size_t dir_length = 0;
    std::size_t file_length = 0;
    char* new_directory = copy_text(directory, dir_length);
    char* new_file_name = copy_text(file_name, file_length);
    free_text(drawing->directory);
    free_text(drawing->file_name);
    drawing->directory = new_directory;
    drawing->file_name = new_file_name;
    // The lengths are kept modulo 256; whether a string is set is told by the string itself.
    drawing->head.dir_length =
        drawing->directory != nullptr ? static_cast<std::uint8_t>(dir_length) : 0;
    // A name of 260 characters is stored with length 4.
    drawing->head.file_length =
        drawing->file_name != nullptr ? static_cast<std::uint8_t>(file_length) : 0;
    // One of the two strings is enough for success; a copy that failed for lack of memory counts
    // as not set.
    return drawing->directory != nullptr || drawing->file_name != nullptr ? KV_DRAWING_OK
                                                                          : KV_DRAWING_NO_NAME;
}

} // namespace kelvo
