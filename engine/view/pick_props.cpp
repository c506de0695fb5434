// State, identity, contents, attributes and measures of the picked elements.
#include "engine/view/pick_props.h"

#include "engine/core/elem_snap.h"
#include "engine/core/element.h"
#include "engine/core/element_types.h"
#include "engine/types/elem_diagram.h"
#include "engine/types/elem_text.h"
#include "engine/view/drawing_view.h"
#include "engine/view/pick_internal.h"

#include <algorithm>

namespace kelvo {

namespace {

// Runs the setter over the pick set after the common checks.
template <typename Setter>
int pick_set_all(kv_drawing* drawing, bool mark, Setter setter) {
    // pick_precondition answers a status of 0 or more when the call must stop, and a negative
    // value when the pick set may be used. The setter therefore runs on a usable pick set, and the
    // drawing is marked after it.
    const int pre = pick_precondition(drawing);
    if (pre >= 0)
        return pre;
    setter(drawing->pick_set);
    if (mark)
        drawing_mark_modified(drawing);
    return 0;
}

// Writes 0 to the out value, then the getter's answer for the first picked element.
template <typename T, typename Getter>
int pick_get_first(const kv_drawing* drawing, T* out, Getter getter) {
    // Zeroed before the checks, so a caller that ignores the status reads 0 and not an old value.
    if (out != nullptr)
        *out = 0;
    const int pre = pick_precondition(drawing);
    if (pre >= 0)
        return pre;
    // With a null out value the getter is not called, and the answer only tells whether the pick
    // set could be used. The cast fits the getter's own type to the caller's.
    if (out != nullptr)
        *out = static_cast<T>(getter(pick_first_element(drawing)));
    return 0;
}

} // namespace

// The pickable, changeable and modifiable setters pass false for the mark, so switching these
// states does not count as a modification of the drawing. The mask, id, layer and group setters
// pass true.
int pick_set_pickable(kv_drawing* drawing, int value) {
    return pick_set_all(drawing, false, [&](kv_list l) { elem_list_set_pickable(l, value); });
}

int pick_set_changeable(kv_drawing* drawing, int value) {
    return pick_set_all(drawing, false, [&](kv_list l) { elem_list_set_changeable(l, value); });
}

int pick_set_modifiable(kv_drawing* drawing, int value) {
    return pick_set_all(drawing, false, [&](kv_list l) { elem_list_set_modifiable(l, value); });
}

int pick_get_state(const kv_drawing* drawing, int* bits) {
    return pick_get_first(drawing, bits, elem_get_state);
}

int pick_set_mask(kv_drawing* drawing, std::uint32_t mask) {
    return pick_set_all(drawing, true, [&](kv_list l) { elem_list_set_mask(l, mask); });
}

int pick_set_id(kv_drawing* drawing, std::uint32_t id) {
    return pick_set_all(drawing, true, [&](kv_list l) { elem_list_set_id(l, id); });
}

int pick_get_id(const kv_drawing* drawing, std::uint32_t* id) {
    return pick_get_first(drawing, id, elem_get_id);
}

int pick_set_layer(kv_drawing* drawing, std::uint16_t layer) {
    return pick_set_all(drawing, true, [&](kv_list l) { elem_list_set_layer(l, layer); });
}

int pick_get_layer(const kv_drawing* drawing, int* layer) {
    return pick_get_first(drawing, layer, elem_get_layer);
}

int pick_set_group(kv_drawing* drawing, std::uint16_t group) {
    return pick_set_all(drawing, true, [&](kv_list l) { elem_list_set_group(l, group); });
}

int pick_get_group(const kv_drawing* drawing, int* group) {
    return pick_get_first(drawing, group, elem_get_group);
}

int pick_change_color(kv_drawing* drawing, int selector, int color) {
    // Accepts 0 to 127. The test comes before the drawing is looked at, so a bad color is reported
    // even without a drawing.
    if (color < 0 || color >= 128)
        return KV_PROPS_BAD_COLOR;
    // The view is read inside the setter, which runs only after the precondition has accepted the
    // drawing. The update follows the attribute change so that the projection is made with the new
    // color.
    return pick_set_all(drawing, true, [&](kv_list l) {
        elem_list_attr_change(l, selector, color);
        elem_list_update(l, drawing->view);
    });
}

int pick_change_element(kv_drawing* drawing, std::uint32_t id, std::uint32_t mask,
                        std::uint16_t count, std::uint16_t second_count, const kv_point* points,
                        const char* characters) {
    const int pre = pick_precondition(drawing);
    if (pre >= 0)
        return pre;
    drawing_mark_modified(drawing);
    // Only the first picked element is changed, however many are picked. elem_change answers
    // nonzero on success, which is turned round here into 0 for success and 52 for failure.
    return elem_change(pick_first_element(drawing), id, mask, count, second_count, points,
                       characters) != 0
               ? 0
               : 52;
}

int pick_change_text(kv_drawing* drawing, const char* text) {
    // The text is replaced before the update, because the projection has to be made from the new
    // characters.
    return pick_set_all(drawing, true, [&](kv_list l) {
        elem_list_set_text(l, text);
        elem_list_update(l, drawing->view);
    });
}

int pick_change_attr(kv_drawing* drawing, const kv_attribs* record) {
    return pick_set_all(drawing, true, [&](kv_list l) { elem_list_attr_set(l, record); });
}

int pick_inquire_attr(const kv_drawing* drawing, kv_attribs* record) {
    const int pre = pick_precondition(drawing);
    if (pre >= 0)
        return pre;
    elem_attr_get(pick_first_element(drawing), record);
    return 0;
}

int pick_inquire_element(const kv_drawing* drawing, int* type, std::uint32_t* id,
                         std::uint32_t* mask, int* count, int* second_count, kv_point* points,
                         int capacity, char* characters, kv_data_room* needed) {
    if (drawing == nullptr)
        return 1;
    // These starting values are what the caller gets when there is no first picked element: type
    // -1, zero counts, zero room and the answer 0. That case is not reported as a separate status.
    std::int16_t t = -1;
    std::uint32_t i = 0;
    std::uint32_t m = 0;
    // second_count is read as input and written as output. The asked value is kept apart because
    // elem_get writes over the variable it is given.
    const auto asked = static_cast<std::uint16_t>(second_count != nullptr ? *second_count : 0);
    std::uint16_t first = 0;
    std::uint16_t second = 0;
    kv_data_room room{};
    int answer = 0;
    // Emptied at once, so the caller has a terminated string on the paths that copy nothing.
    if (characters != nullptr)
        characters[0] = '\0';
    const kv_element* element = pick_first_element(drawing);
    if (element != nullptr) {
        // The counts first: the data is copied only when the buffers have room for it.
        second = asked;
        answer = elem_get(element, &t, &i, &m, &first, &second, nullptr, nullptr);
        // Works out the space for the data from the counts and the asked second count. It goes out
        // through needed even when nothing is copied, so a caller can ask with null buffers,
        // allocate, and call again.
        if (answer != 0)
            room = type_data_room(t, elem_get_prim(element), first, second, asked);
        // The data is copied only when both buffers exist and are large enough: a room of 10
        // points with a capacity of 8 is refused. The answer is then 0, while the type, counts and
        // room are still written out below.
        if (answer == 0 || points == nullptr || characters == nullptr || capacity < room.points ||
            room.bytes > KV_DATA_TEXT_ROOM) {
            answer = 0;
        } else {
            // Restored because the counting call has replaced it; the second call must start from
            // the same request as the first.
            second = asked;
            answer = elem_get(element, &t, &i, &m, &first, &second, points, characters);
        }
    }
    if (type != nullptr)
        *type = t;
    if (id != nullptr)
        *id = i;
    if (mask != nullptr)
        *mask = m;
    if (count != nullptr)
        *count = first;
    if (second_count != nullptr)
        *second_count = second;
    if (needed != nullptr)
        *needed = room;
    return answer;
}

int pick_get_bounds(const kv_drawing* drawing, kv_point* first, kv_point* second) {
    if (drawing == nullptr)
        return 1;
    kv_point a{};
    kv_point b{};
    // The pick set is handed over without a precondition, so an empty one is left to
    // drawing_list_box. When there is no box, both outputs keep their old values.
    if (!drawing_list_box(drawing, drawing->pick_set, a, b))
        return KV_PROPS_NO_BOUNDS;
    if (first != nullptr)
        *first = a;
    if (second != nullptr)
        *second = b;
    return 0;
}

int pick_inquire_distance(const kv_drawing* drawing, kv_point point, double* distance) {
    // On a refusal the function returns before writing, so the distance keeps its old value. The
    // length and area inquiries behave the same way, unlike pick_get_first.
    const int pre = pick_precondition(drawing);
    if (pre >= 0)
        return pre;
    *distance = elem_list_distance(drawing->pick_set, drawing->view, point, 0);
    return 0;
}

int pick_inquire_intersects(const kv_drawing* drawing, kv_point* points, int capacity, int* count) {
    const int pre = pick_precondition(drawing);
    if (pre >= 0)
        return pre;
    // A negative capacity converted to size_t would become a huge number, so a null array or a
    // capacity below 1 is turned into a room of 0 first.
    const std::size_t room =
        points == nullptr || capacity < 1 ? 0 : static_cast<std::size_t>(capacity);
    // The total is reported as the search returns it, not cut to the capacity, only limited to fit
    // an int. A caller must therefore not read more than capacity points, whatever the count says.
    const std::size_t total = elem_list_intersections_get(drawing->pick_set, points, room);
    *count = static_cast<int>(std::min<std::size_t>(total, INT32_MAX));
    return 0;
}

int pick_inquire_length(const kv_drawing* drawing, double* length) {
    const int pre = pick_precondition(drawing);
    if (pre >= 0)
        return pre;
    *length = elem_list_measure(drawing->pick_set, 1, nullptr, nullptr);
    return 0;
}

int pick_inquire_area(const kv_drawing* drawing, double* area) {
    const int pre = pick_precondition(drawing);
    if (pre >= 0)
        return pre;
    *area = elem_list_measure(drawing->pick_set, 2, nullptr, nullptr);
    return 0;
}

int pick_inquire_point(const kv_drawing* drawing, double length, kv_point* point) {
    const int pre = pick_precondition(drawing);
    if (pre >= 0)
        return pre;
    // The selector 3 asks for a point, where 1 and 2 in the inquiries above ask for length and
    // area. The address passed is that of the local parameter, so the caller's length cannot
    // change.
    elem_measure(pick_first_element(drawing), 3, &length, point);
    return 0;
}

int pick_inquire_lines(const kv_drawing* drawing, int index, int stroke, int room, kv_point* points,
                       int* count) {
    const int pre = pick_precondition(drawing);
    if (pre >= 0)
        return pre;
    // Starts at 0 and is written out before the answer is translated, so the count is set on
    // failures too.
    int n = 0;
    const int answer = elem_text_line_box(pick_first_element(drawing), drawing->view, index, stroke,
                                          room, points, n);
    *count = n;
    // Translates the text element's answers into this interface's status codes. Only 1 means
    // success; the codes do not rise with the answers (3 gives 62, 4 gives 60), and an unlisted
    // answer gives 77.
    switch (answer) {
    case 1:
        return 0;
    case 2:
        return 61;
    case 3:
        return 62;
    case 4:
        return 60;
    case 5:
        return 18;
    default:
        return 77;
    }
}

int pick_text_char_at(const kv_drawing* drawing, kv_point point, int* index) {
    const int pre = pick_precondition(drawing);
    if (pre >= 0)
        return pre;
    // A nonzero answer means a character was found and becomes 0; zero becomes 10.
    // pick_text_char_pos uses the same pair.
    return elem_text_char_at(pick_first_element(drawing), drawing->view, point, *index) != 0 ? 0
                                                                                             : 10;
}

int pick_text_char_pos(const kv_drawing* drawing, int* index, kv_point cell[4], int* count) {
    const int pre = pick_precondition(drawing);
    if (pre >= 0)
        return pre;
    return elem_text_char_pos(pick_first_element(drawing), drawing->view, *index, cell, *count) != 0
               ? 0
               : 10;
}

int pick_update_data(const kv_drawing* drawing, int plane, int count, const double* values,
                     const char* const* labels) {
    const int pre = pick_precondition(drawing);
    if (pre >= 0)
        return pre;
    // The diagram's own status is passed on unchanged, so callers may see values other than those
    // of the precondition.
    return elem_diagram_update_data(pick_first_element(drawing), drawing->view, plane, count,
                                    values, labels);
}

int pick_get_data(const kv_drawing* drawing, int plane, int capacity, int* count, double* values,
                  int word) {
    // Cleared before the checks, so a refused call reports no values. A null count is allowed here
    // and is passed on to the element as null.
    if (count != nullptr)
        *count = 0;
    const int pre = pick_precondition(drawing);
    if (pre >= 0)
        return pre;
    return elem_diagram_get_data(pick_first_element(drawing), plane, capacity, count, values, word);
}

// Searches depth first: the element's own type is tested, then its contents through the same
// function, so a text inside a nested group is found. The first hit ends the search at every
// level.
int elem_has_circle_or_text(const kv_element* element) {
    const int type = elem_get_type(element);
    if (type == KV_CIRCLE || type == KV_TEXT)
        return 1;
    // Stays null when elem_get_sublist delivers nothing, so an element without contents skips the
    // loop and answers 0.
    kv_list contents = nullptr;
    elem_get_sublist(element, &contents, 0, 0);
    for (; contents != nullptr; contents = list_next(contents))
        if (elem_has_circle_or_text(pick_element_of(contents)) != 0)
            return 1;
    return 0;
}

int pick_has_circle_or_text(const kv_drawing* drawing, int* flag) {
    *flag = 0;
    if (drawing == nullptr)
        return 1;
    // An empty pick set is not an error here: the loop does not run, the flag stays 0 and the
    // answer is 0. One hit settles the flag, so the remaining elements are not searched.
    for (kv_list node = drawing->pick_set; node != nullptr; node = list_next(node))
        if (elem_has_circle_or_text(pick_element_of(node)) != 0) {
            *flag = 1;
            break;
        }
    return 0;
}

} // namespace kelvo
