// Kind 8 of the input state machine: placing a new text, or editing the picked text character by
// character. While no figure runs the hover looks for a text under the pointer; a press starts
// the text with a text cursor, and every key then asks the application what to do with it.
#include "engine/view/pick.h"
#include "engine/view/pick_internal.h"
#include "engine/view/pick_props.h"
#include "engine/view/state_internal.h"

#include "engine/core/element_types.h"
#include "engine/core/geo_intersect.h"

#include <algorithm>
#include <string>

namespace kelvo {

namespace {

// Texts take no further character at this length (a longer one can only shrink).
constexpr std::size_t KV_TEXT_MAX = 255;

enum kv_text_key : int {
    TK_BACKSPACE = 8,
    TK_RETURN = 13,
    TK_END = 35,
    TK_HOME = 36,
    TK_LEFT = 37,
    TK_UP = 38,
    TK_RIGHT = 39,
    TK_DOWN = 40,
    TK_DELETE = 46,
};

enum kv_key_answer : int {
    KA_FINISH = 1,
    KA_CANCEL = 2,
    KA_EDIT = 3,
};

bool text_editing_allowed(const kv_state* state) {
    return state_flag(state, KV_SF_EDIT_TEXT) != 0;
}

// The cell of the character at the index in the first picked text: 4 (or 2) world points, 0
// when there is none.
int text_cell(const kv_state* state, std::uint32_t at, kv_point cell[4]) {
    int index = static_cast<int>(std::min<std::uint32_t>(at, 0x7FFFFFFFu));
    int count = 0;
    if (state->drawing == nullptr || pick_text_char_pos(state->drawing, &index, cell, &count) != 0)
        return 0;
    return count;
}

// The text cursor, drawn once (again to remove it), only while the text runs.
void text_cursor(kv_state* state) {
    if (state->kind != KV_KIND_TEXT || state_running(state) == 0 ||
        state_flag(state, KV_SF_FEEDBACK) == 0)
        return;
    kv_point cell[4]{};
    const int count = text_cell(state, state->key_value, cell);
    if (count < 2)
        return;
    const kv_device_point a = state_project(state, cell[0]);
    kv_device_point b = state_project(state, cell[count == 2 ? 1 : 3]);
    if (count == 2)
        b.x = a.x;
    state_feedback(state, [&](gdi::Dc* dc) {
        gdi::move_to(dc, a.x, a.y);
        gdi::line_to(dc, b.x, b.y);
    });
}

void text_cursor_if_inside(kv_state* state) {
    if (state->inside != 0)
        text_cursor(state);
}

void text_finish(kv_state* state) {
    state->points = 1;
    text_cursor_if_inside(state);
    state_raise(state, KV_REASON_FINISHED);
    state_restart(state, KV_SF_REPEAT_FINISHED);
}

// The handlers stay armed: the application restarts or resets the state.
void text_cancel(kv_state* state) {
    text_cursor_if_inside(state);
    state_raise(state, KV_REASON_CANCELLED);
}

void text_enter(kv_state* state) {
    text_cursor(state);
    state_raise(state, KV_REASON_ENTER);
}

void text_leave(kv_state* state) {
    text_cursor(state);
    state_raise(state, KV_REASON_LEAVE);
}

// The whole string of a text element, however long.
std::string text_of(const kv_element* element) {
    std::int16_t type = -1;
    std::uint16_t first = 0;
    std::uint16_t length = 0;
    elem_get(element, &type, nullptr, nullptr, &first, &length, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(length) + 1, '\0');
    elem_get(element, &type, nullptr, nullptr, &first, &length, nullptr, s.data());
    s.resize(std::min<std::size_t>(length, s.size() - 1));
    return s;
}

// Changes the string and the index by the key; true when the string changed.
bool text_apply_key(kv_state* state, std::string& s, std::size_t& i, const kv_point cell[4],
                    int cells) {
    const std::uint32_t m = state->event.message;
    const int k = state->key;
    const std::size_t length = s.size();
    if (m == KV_MSG_CHAR) {
        if (k < 32 || k > 255)
            return false;
        const char c = static_cast<char>(k);
        if (state_flag(state, KV_SF_INSERT) != 0) {
            if (length >= KV_TEXT_MAX)
                return false;
            s.insert(i, 1, c);
        } else if (i < length) {
            s[i] = c;
        } else if (length < KV_TEXT_MAX) {
            s.push_back(c);
        } else {
            return false;
        }
        ++i;
        return true;
    }
    if (m != KV_MSG_KEY_DOWN)
        return false;
    switch (k) {
    case TK_RETURN:
        if (length >= KV_TEXT_MAX)
            return false;
        s.insert(i, 1, '\r');
        return true;
    case TK_BACKSPACE:
        if (i == 0)
            return false;
        s.erase(--i, 1);
        return true;
    case TK_DELETE:
        if (i >= length)
            return false;
        s.erase(i, 1);
        return true;
    case TK_END:
        i = length;
        return false;
    case TK_HOME:
        i = 0;
        return false;
    case TK_LEFT:
        if (i > 0)
            --i;
        return false;
    case TK_RIGHT:
        if (i < length)
            ++i;
        return false;
    case TK_UP:
    case TK_DOWN: {
        if (cells < 2 || (k == TK_UP ? i == 0 : i >= length))
            return false;
        // A line up or down from the cursor's cell: above its top, or below its bottom.
        const kv_point p = cell[0];
        const kv_point q = cell[1];
        const double f = k == TK_UP ? 1.5 : -0.5;
        int index = 0;
        if (pick_text_char_at(state->drawing, {p.x, p.y + f * (q.y - p.y)}, &index) == 0)
            i = static_cast<std::size_t>(std::max(index, 0));
        return false;
    }
    default:
        return false;
    }
}

// The engine edits the first picked text with the key at the index the application asked for;
// the text cursor is still shown at the key value.
void text_edit(kv_state* state, std::uint32_t asked) {
    kv_drawing* d = state->drawing;
    const kv_element* element = d != nullptr ? pick_first_element(d) : nullptr;
    if (element == nullptr || elem_get_type(element) != KV_TEXT)
        return;
    std::string s = text_of(element);
    // The application may have asked for any index: it is brought into the text.
    std::size_t i = std::min<std::size_t>(asked, s.size());
    kv_point cell[4]{};
    const int cells = text_cell(state, static_cast<std::uint32_t>(i), cell);
    state_undraw(state, d);
    state->key_value = static_cast<std::uint32_t>(i);
    if (state->init_pending != 0)
        return;
    if (text_apply_key(state, s, i, cell, cells)) {
        pick_undraw(d);
        pick_change_text(d, s.c_str());
        pick_draw(d);
    }
    state->key_value = static_cast<std::uint32_t>(std::min<std::size_t>(i, s.size()));
    state_draw(state, d);
}

void text_key(kv_state* state) {
    state->key_answer = 0;
    // The text cursor stands where it was drawn until it is removed, whatever index the
    // application gives with its answer.
    const std::uint32_t shown = state->key_value;
    if (state_raise_stops(state, KV_REASON_KEY))
        return;
    const std::uint32_t asked = state->key_value;
    state->key_value = shown;
    switch (state->key_answer) {
    case KA_FINISH:
        text_finish(state);
        break;
    case KA_CANCEL:
        text_cancel(state);
        break;
    case KA_EDIT:
        text_edit(state, asked);
        break;
    default:
        if (asked != shown) {
            text_cursor_if_inside(state);
            state->key_value = asked;
            text_cursor_if_inside(state);
        }
        break;
    }
    if (state->key_answer == KA_FINISH || state->key_answer == KA_CANCEL)
        state->key_value = asked;
}

void text_start(kv_state* state) {
    if (state->sub_mode == 1)
        state_track_pointer(state, state->current_dev, state->current, 1);
    state->points = 1;
    state_take_point(state, 0);
    state_reference_from_current(state);
    state->key_value = 0;
    if (state_raise_stops(state, KV_REASON_FIRST))
        return;
    state_handler(state, KV_SLOT_LEFT_DOWN, &text_finish);
    state_handler(state, KV_SLOT_END, &text_finish);
    state_handler(state, KV_SLOT_EXIT, &text_cancel);
    state_handler(state, KV_SLOT_ENTER, &text_enter);
    state_handler(state, KV_SLOT_LEAVE, &text_leave);
    state_handler(state, KV_SLOT_KEY_DOWN, &text_key);
    state_flag_store(state, KV_SF_RUNNING, 1);
    state_cursor_set(state, KV_CURSOR_IBEAM);
    int index = 0;
    if (pick_text_char_at(state->drawing, state->world[0], &index) != 0) {
        state_raise(state, KV_REASON_CANCELLED);
        state_restart(state, KV_SF_REPEAT_CANCELLED);
        return;
    }
    state->key_value = static_cast<std::uint32_t>(std::max(index, 0));
    text_cursor_if_inside(state);
}

void text_motion(kv_state* state) {
    if (state_running(state) != 0) {
        state_raise(state, KV_REASON_MOTION);
        return;
    }
    state->hit.searched = 0;
    state_kind8_setup(state);
}

} // namespace

void state_kind8_setup(kv_state* state) {
    state_hit_search(state, 0, 1);
    const kv_state_hit& h = state->hit;
    int cursor = KV_CURSOR_ARROW;
    if (text_editing_allowed(state)) {
        const bool on_text = h.found != 0 && h.type == KV_TEXT &&
                             (h.cursor == KV_CURSOR_IBEAM ||
                              (h.cursor == KV_CURSOR_MOVE &&
                               geo_point_in_box(h.box.xmin, h.box.ymin, h.box.xmax, h.box.ymax,
                                                state->current.x, state->current.y) != 0));
        cursor = on_text ? KV_CURSOR_IBEAM : KV_CURSOR_ELEMENT;
        state->sub_mode = on_text ? 2 : 1;
    } else {
        state->sub_mode = 0;
    }
    state->app_cursor = 0;
    if (state_raise_stops(state, KV_REASON_MOTION))
        return;
    if (state->app_cursor != 0)
        cursor = state->cursor;
    if (!text_editing_allowed(state)) {
        state_handler(state, KV_SLOT_LEFT_DOWN, nullptr);
        state->sub_mode = 0;
        cursor = KV_CURSOR_ARROW;
    } else if (cursor == KV_CURSOR_ARROW) {
        state_handler(state, KV_SLOT_LEFT_DOWN, nullptr);
        state->sub_mode = 0;
    } else if (cursor == KV_CURSOR_IBEAM || cursor == KV_CURSOR_ELEMENT) {
        state_handler(state, KV_SLOT_LEFT_DOWN, &text_start);
        state->sub_mode = cursor == KV_CURSOR_IBEAM ? 2 : 1;
    }
    state_cursor_set(state, cursor);
}

int state_setup_text(kv_state* state) {
    return state_setup_hover(state, &text_motion, &state_kind8_setup);
}

} // namespace kelvo
