// Kind 8: the hover over texts, the text cursor, the key answers and the engine's editing of the
// picked text.
#include "state_test_support.h"

#include "engine/core/vfont.h"
#include "engine/types/elem_text.h"
#include "engine/view/pick_props.h"
#include "engine/view/state_internal.h"

#include "temp_dir.h"

#include <string>

namespace {

using namespace state_test;

// Edits a text element through the input state and compares its string, the index and the window's
// pixels with what each key should give. The fixture loads a font, adds the text and installs a
// hook that picks the text on reason 0 and replies to reason 7 with the members answer and value.
// A test steers the engine by setting those two before it sends a key. Editing has to be begun
// with start, which hovers over the text and then presses on it; keys sent after that raise reason
// 7.
constexpr int kFont = 5;

class TextTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        // An ASSERT that fails in the base set-up returns only from that function, so without this
        // check the code below would use a view or state that was never made.
        if (HasFatalFailure())
            return;
        // The texts are drawn with a vector font of the test fixtures.
        kv_font_slots* slots = nullptr;
        engine_font_table_get(slots);
        // The font goes into slot 5 before the text that refers to it is added and drawn.
        ASSERT_GT(
            vfont_read_asc((*slots)[kFont], velmar_test::fixture("types").string(), "vtest.txt"),
            0);
        text = add_text("ABI", {100, 100});
        repaint();
        // Reason 0 picks the text, reason 7 answers with the action and value asked for.
        rec.hook = [this](int reason) {
            // The test on pick_set keeps a text that is already picked from being added twice, as
            // in KeyAnswers, which picks it beforehand.
            if (reason == KV_REASON_FIRST && pick_on_start && d()->pick_set == nullptr)
                pick_text();
            // The members are read when the key arrives, so a change made by a test applies from
            // the next key on.
            if (reason == KV_REASON_KEY)
                state_key_return_set(state, answer, value);
        };
    }
    kv_element* add_text(const char* s, kv_point at) {
        kv_element* e = text_element(s, at);
        kv_attribs a{};
        // The attributes are read first so that only the bytes set below change and the rest keep
        // their values.
        elem_attr_get(e, &a);
        a.bytes[KV_TEXT_FONT] = kFont;
        a.bytes[KV_TEXT_SIZE] = 200; // 20 units high, 12 units a character
        a.bytes[KV_TEXT_WIDTH] = 120;
        a.bytes[KV_TEXT_LFEED] = 10;
        a.bytes[KV_TEXT_COLOR] = 1;
        elem_attr_set(e, &a);
        kv_list_node* last = d()->elements;
        // Walks to the last node, so the new text goes to the end of the drawing's elements.
        while (list_next(last) != nullptr)
            last = list_next(last);
        list_insert_after(last, v(e));
        elem_update(e, view);
        return e;
    }
    // The application picks the text and shows its handles.
    void pick_text() {
        pick_add_list(d(), list_of({text}), 0);
        pick_draw_handles(d());
    }
    // What the host does when the window needs painting: the view's picture shown, then the
    // state's handles and crosshair.
    QImage host_paint() {
        drawing_flush_view(d(), KV_INIT_WINDOW);
        const kv_state_event paint{window, 15, 0, 0, 0, 0, 0};
        state_expose(state, d(), &paint);
        return image();
    }
    // The window as a fresh redraw shows it, handles included.
    QImage fresh() {
        repaint();
        // The repaint covers the whole window without handles, so they are drawn again when
        // something is picked.
        if (d()->pick_set != nullptr)
            pick_draw_handles(d());
        return image();
    }
    std::string text_now() const {
        std::int16_t type = 0;
        std::uint16_t first = 0;
        std::uint16_t length = 0;
        // This first call passes no buffer and only fetches the length; the second fills a string
        // that has one byte more for a terminator, which the resize drops.
        elem_get(text, &type, nullptr, nullptr, &first, &length, nullptr, nullptr);
        std::string s(length + 1u, '\0');
        elem_get(text, &type, nullptr, nullptr, &first, &length, nullptr, s.data());
        s.resize(length);
        return s;
    }
    void set_text(const std::string& s) {
        elem_set_text(text, s.c_str());
        elem_update(text, view);
        repaint();
    }
    // Starts editing the text with a press on it.
    void start() {
        ASSERT_EQ(init(KV_KIND_TEXT), 0);
        // The point is 5 units from the text's origin in both directions, less than the 12 by 20
        // units of one character. The move comes first because it is the hover that arms the press
        // handler.
        click({105, 105});
        ASSERT_EQ(state_running(state), 1);
    }
    // A key with the pointer where it is.
    void key_here(int vk) {
        // The position is already in device pixels and is the state's own, whereas the base helper
        // key sends the window's origin.
        headless->send(
            {wnd::InputKind::KeyDown, {state->current_dev.x, state->current_dev.y}, 0, vk, false});
    }
    void char_here(int byte) {
        // Characters and key presses are separate events with overlapping codes: 46 is a full stop
        // when sent here and the delete key when sent by key_here.
        headless->send(
            {wnd::InputKind::Char, {state->current_dev.x, state->current_dev.y}, 0, byte, false});
    }
    std::uint32_t key_value() const {
        std::uint32_t value = 0;
        state_key_get(state, nullptr, &value);
        return value;
    }

    kv_element* text = nullptr;
    bool pick_on_start = true;
    // With 3 the engine carries out the edit itself. KeyAnswers covers the others: 1 finishes, 2
    // cancels, and 0 or 7 do nothing with the key.
    int answer = 3;
    // The index at which the key acts. All ones leaves the engine's own index in force, so
    // successive keys continue from each other.
    std::uint32_t value = 0xFFFFFFFFu;
};

TEST_F(TextTest, HoverChoosesBetweenEditingAndPlacing) {
    struct Case {
        const char* what;
        kv_point at;
        bool allowed;
        int app_cursor; // -1: the application leaves the cursor
        int cursor;
        // In the rows below 2 goes with the I-beam, 1 with the element and move cursors, and 0
        // with the arrow, which also leaves the press unarmed.
        int sub_mode;
        bool armed;
    };
    const Case cases[] = {
        {"on the text", {105, 105}, true, -1, KV_CURSOR_IBEAM, 2, true},
        {"elsewhere", {300, 250}, true, -1, KV_CURSOR_ELEMENT, 1, true},
        {"editing not allowed", {105, 105}, false, -1, KV_CURSOR_ARROW, 0, false},
        {"application's arrow", {105, 105}, true, KV_CURSOR_ARROW, KV_CURSOR_ARROW, 0, false},
        {"application's I-beam", {300, 250}, true, KV_CURSOR_IBEAM, KV_CURSOR_IBEAM, 2, true},
        {"application's other cursor", {300, 250}, true, KV_CURSOR_MOVE, KV_CURSOR_MOVE, 1, true},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(init(KV_KIND_TEXT), 0);
        int flag = 0;
        state_flag_get(state, KV_SF_EDIT_TEXT, &flag);
        EXPECT_EQ(flag, 1) << "set by the start of the kind";
        EXPECT_EQ(state->snap_on, 0);
        // Has to follow init, since starting the kind sets the flag again.
        state_flag_set(state, KV_SF_EDIT_TEXT, c.allowed ? 1 : 0);
        move({200, 200}); // the hover starts from "elsewhere"
        // The cursor is changed from inside the motion callback, and the engine takes its sub-mode
        // from what the callback leaves. An I-beam set far from the text therefore arms editing,
        // and an arrow set over it disarms the press.
        rec.hook = [&](int reason) {
            if (reason == KV_REASON_MOTION && c.app_cursor >= 0)
                state_cursor_set(state, c.app_cursor);
        };
        move(c.at);
        rec.hook = nullptr;
        int cursor = -1;
        state_cursor_get(state, &cursor);
        EXPECT_EQ(cursor, c.cursor) << c.what;
        EXPECT_EQ(state->sub_mode, c.sub_mode) << c.what;
        EXPECT_EQ(state_handler_of(state, KV_SLOT_LEFT_DOWN) != nullptr, c.armed) << c.what;
    }
    // The hit search's results are what the application may ask for.
    ASSERT_EQ(init(KV_KIND_TEXT), 0);
    move({300, 250});
    EXPECT_EQ(state_inquire_element(state, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr),
              KV_INPUT_NO_INFO);
    move({105, 105});
    int type = -1;
    int in_pick_set = -1;
    int cursor = -1;
    EXPECT_EQ(state_inquire_element(state, &type, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    &in_pick_set, &cursor),
              KV_INPUT_OK);
    EXPECT_EQ(type, KV_TEXT);
    // Hovering finds the text but does not pick it, so the element is known while the pick set
    // stays empty.
    EXPECT_EQ(in_pick_set, 0);
    EXPECT_EQ(cursor, KV_CURSOR_IBEAM);
}

TEST_F(TextTest, EditingByKeys) {
    // A text of 255 characters takes no further insertion, but a character inside it can still be
    // overwritten.
    const std::string long_text(255, 'I');
    struct Case {
        const char* what;
        std::string before;
        int insert;
        std::uint32_t at;
        bool is_char;
        int code;
        std::string after;
        std::uint32_t index;
    };
    // The at column is the index given back with reason 7, and index is the one expected
    // afterwards. Inserting A at 2 in ABI gives ABAI and 3. An index of 1000 is cut to the length
    // 3, so B is appended and the index becomes 4. In AAA, return, BBB the second line begins at
    // 4, so going up from 5 keeps the column and lands on 1.
    const Case cases[] = {
        {"insert", "ABI", 1, 2, true, 'A', "ABAI", 3},
        {"overwrite", "ABI", 0, 2, true, 'A', "ABA", 3},
        {"overwrite at the end appends", "ABI", 0, 3, true, 'A', "ABIA", 4},
        {"typed full stop", "ABI", 1, 1, true, 46, "A.BI", 2},
        {"delete key", "ABI", 1, 1, false, 46, "AI", 1},
        {"delete at the end", "ABI", 1, 3, false, 46, "ABI", 3},
        {"backspace", "ABI", 1, 2, false, 8, "AI", 1},
        {"backspace at 0", "ABI", 1, 0, false, 8, "ABI", 0},
        {"enter", "ABI", 1, 1, false, 13, "A\rBI", 1},
        {"home", "ABI", 1, 2, false, 36, "ABI", 0},
        {"end", "ABI", 1, 1, false, 35, "ABI", 3},
        {"left", "ABI", 1, 2, false, 37, "ABI", 1},
        {"left at 0", "ABI", 1, 0, false, 37, "ABI", 0},
        {"right", "ABI", 1, 2, false, 39, "ABI", 3},
        {"right at the end", "ABI", 1, 3, false, 39, "ABI", 3},
        {"up to the first line", "AAA\rBBB", 1, 5, false, 38, "AAA\rBBB", 1},
        {"down to the second line", "AAA\rBBB", 1, 1, false, 40, "AAA\rBBB", 5},
        {"up on the first line", "AAA\rBBB", 1, 0, false, 38, "AAA\rBBB", 0},
        {"a control character", "ABI", 1, 1, true, 9, "ABI", 1},
        {"value beyond the text", "ABI", 1, 1000, true, 'B', "ABIB", 4},
        {"255 characters take no more", long_text, 1, 3, true, 'A', long_text, 3},
        {"255 characters take no return", long_text, 1, 3, false, 13, long_text, 3},
        {"255 characters overwritten", long_text, 0, 0, true, 'A', "A" + long_text.substr(1), 1},
        {"255 characters no append", long_text, 0, 255, true, 'A', long_text, 255},
    };
    for (const Case& c : cases) {
        set_text(c.before);
        state_flag_set(state, KV_SF_INSERT, c.insert);
        start();
        // Set after the press, so the key acts at the row's index wherever the press put the text
        // cursor.
        value = c.at;
        if (c.is_char)
            char_here(c.code);
        else
            key_here(c.code);
        EXPECT_EQ(text_now(), c.after) << c.what;
        EXPECT_EQ(key_value(), c.index) << c.what;
        value = 0xFFFFFFFFu;
        // Ends the editing so that no text cursor remains in the picture compared below.
        state_exit(state, d(), nullptr);
        // The picked text shows its new string as a fresh redraw does.
        const QImage shown = host_paint();
        // The host's picture is copied first because fresh repaints the same window.
        EXPECT_EQ(shown, fresh()) << c.what;
        // With the pick set empty, the hook picks the text again in the next round, with its new
        // string.
        pick_clear(d());
    }
}

TEST_F(TextTest, TypingAndBackspaceLeaveTheWindowAsAFreshRedraw) {
    start();
    const QImage with_cursor = image();
    // Index 3 is the end of ABI, so the first A is appended. From there the engine keeps count:
    // ABIA at 4, ABIAB at 5, ABIA at 4 after the backspace, ABIAI at 5.
    value = 3;
    char_here('A');
    value = 0xFFFFFFFFu;
    char_here('B');
    key_here(8);
    char_here('I');
    EXPECT_EQ(text_now(), "ABIAI");
    EXPECT_EQ(key_value(), 5u);
    answer = 1;
    key_here(13);
    // Five keys give five times reason 7. The last is answered with 1, so the return ends the
    // editing and is not inserted.
    EXPECT_EQ(rec.reasons(), "0 7 7 7 7 7 1");
    EXPECT_EQ(state_running(state), 0);
    // No text cursor is left, and the view holds the edited text.
    const QImage shown = host_paint();
    EXPECT_EQ(shown, fresh());
    EXPECT_NE(with_cursor, shown);
}

TEST_F(TextTest, KeyAnswers) {
    struct Case {
        int answer;
        const char* reasons;
        bool running;
    };
    const Case cases[] = {
        {1, "0 7 1", false},
        {2, "0 7 3", false},
        {0, "0 7", true},
        {7, "0 7", true},
    };
    // Picked before the picture is taken, so that clean already holds the handles and differs from
    // later pictures only by the text cursor.
    pick_text();
    const QImage clean = image();
    for (const Case& c : cases) {
        rec.log.clear();
        answer = 3;
        start();
        EXPECT_NE(image(), clean) << "the text cursor is shown";
        answer = c.answer;
        char_here('A');
        EXPECT_EQ(rec.reasons(), c.reasons) << c.answer;
        EXPECT_EQ(state_running(state), c.running ? 1 : 0) << c.answer;
        // None of these answers lets the engine edit, so the A must not appear in any round.
        EXPECT_EQ(text_now(), "ABI") << c.answer;
        if (!c.running) {
            EXPECT_EQ(image(), clean) << c.answer;
        }
        if (c.answer == 2) {
            // The text handlers stay armed: the next press finishes.
            press({105, 105});
            EXPECT_EQ(rec.reasons(), "0 7 3 1");
            EXPECT_EQ(image(), clean);
        }
        state_exit(state, d(), nullptr);
        EXPECT_EQ(image(), clean) << c.answer;
        // Going idle here lets any reason 8 for the old kind fall before the log is cleared at the
        // top of the next round.
        state_init(state, KV_KIND_IDLE, 0, nullptr, 0);
    }
}

TEST_F(TextTest, CallbackStartingAnotherKindStopsTheKey) {
    start();
    // Replaces the fixture's hook only after start, which needed it to pick the text on reason 0.
    rec.hook = [this](int reason) {
        if (reason == KV_REASON_KEY) {
            // Asks for an edit at index 0 on purpose: once the callback has started another kind,
            // that answer must not be applied and the text stays ABI.
            state_key_return_set(state, 3, 0);
            state_init(state, KV_KIND_LINE, 0, recorded, reinterpret_cast<std::uintptr_t>(&rec));
        }
    };
    char_here('A');
    EXPECT_EQ(text_now(), "ABI");
    int kind = -1;
    state_get_kind(state, &kind);
    EXPECT_EQ(kind, KV_KIND_LINE);
    // The 8 comes from the line started inside the key callback. It follows the 7 because the
    // recorder logs an entry before it runs the hook.
    EXPECT_EQ(rec.reasons(), "0 7 8");
}

TEST_F(TextTest, PressBesideThePickedTextCancels) {
    // Nothing picked: there is no character under the press.
    pick_on_start = false;
    ASSERT_EQ(init(KV_KIND_TEXT), 0);
    const QImage clean = image();
    click({300, 250});
    EXPECT_EQ(rec.reasons(), "0 3");
    EXPECT_EQ(state_running(state), 0);
    EXPECT_EQ(image(), clean);
    // The kind started again: the next hover arms it.
    EXPECT_NE(state_handler_of(state, KV_SLOT_LEFT_DOWN), nullptr);
}

TEST_F(TextTest, LongTextIsEditedWithoutOverflow) {
    std::string s(600, 'I');
    set_text(s);
    start();
    // 600 is the end of the text, so the backspace removes the last character and leaves 599,
    // still beyond the 255 at which growth stops.
    value = 600;
    key_here(8);
    value = 0xFFFFFFFFu;
    EXPECT_EQ(text_now().size(), 599u);
    char_here('A'); // too long to grow
    EXPECT_EQ(text_now().size(), 599u);
    key_here(36);
    // The key before moved the index to 0, so this delete removes the first character and 598
    // remain.
    key_here(46);
    EXPECT_EQ(text_now().size(), 598u);
    state_flag_set(state, KV_SF_INSERT, 0);
    char_here('B');
    EXPECT_EQ(text_now().substr(0, 2), "BI");
    EXPECT_EQ(key_value(), 1u);
}

} // namespace
