/*
 * Drives the error, progress, delimiter, printer and debug window calls and checks their return
 * codes and the state they leave behind. The fixture resets and initializes the globals before a
 * test and points their log stream at a temporary file, so printed messages can be compared as
 * text. Two fakes stand in for outside code: a progress function that counts its calls and a debug
 * window that records what it is given. Both keep their data in namespace variables that the
 * fixture doesn't touch, so a test that relies on them must set them first.
 */
#include "engine/core/element_types.h"
#include "engine/core/engine_globals.h"
#include "engine/core/error_report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace kelvo;

class ErrorReport : public ::testing::Test {
protected:
    void SetUp() override {
        engine_globals_reset();
        ASSERT_EQ(engine_globals_init(), 0);
        log_ = std::tmpfile();
        ASSERT_NE(log_, nullptr);
        engine_globals().log_stream = log_;
    }
    void TearDown() override {
        // The globals still hold this stream, so they are reset before it is closed; the other
        // order would leave them with a dangling pointer.
        engine_globals_reset();
        std::fclose(log_);
    }
    std::string log_text() {
        // Reading starts at the beginning and ends at end of file, so later reports are appended
        // and each call returns everything logged so far in the test.
        std::fflush(log_);
        std::rewind(log_);
        std::string text;
        // An int keeps EOF distinct from a byte of value 0xFF.
        for (int c; (c = std::fgetc(log_)) != EOF;)
            text += static_cast<char>(c);
        return text;
    }
    std::FILE* log_ = nullptr;
};

TEST_F(ErrorReport, RecordsLimitedCodesAndPrintsAtWarnLevelTwo) {
    ASSERT_EQ(warn_level_set(3), 0);
    // The log shows the raw code 20, while error_get below answers the limited values: 16 for code
    // 20 and 28 for place 40.
    EXPECT_EQ(error_report(20, "element bin data", 40), 1);
    EXPECT_EQ(log_text(), "KELVO ERROR (internal 20) ' :  element bin data'\n");
    // Start values that differ from the expected results, so an output left unwritten fails the
    // test.
    int code = -5, where = -5;
    std::string text = "x", context;
    EXPECT_EQ(error_get(code, where, &text, &context), 0);
    EXPECT_EQ(code, 16);
    EXPECT_EQ(where, 28);
    EXPECT_EQ(text, "");
    EXPECT_EQ(context, "element bin data");

    error_report(KV_ERR_CONFIG, "../init/config", KV_GLOBAL);
    error_report(KV_ERR_OPEN_FILE, "sym.klv", KV_LINE);
    EXPECT_EQ(log_text(), "KELVO ERROR (internal 20) ' :  element bin data'\n"
                          "KELVO ERROR (internal 10) 'in config file : KV_GLOBAL ../init/config'\n"
                          "KELVO ERROR (internal 5) 'opening file : KV_LINE sym.klv'\n");
}

TEST_F(ErrorReport, WarnLevelOneKeepsQuietAndErrorGetClearsWhatItCopies) {
    int level = 0;
    warn_level_get(level);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(error_report(KV_ERR_OPEN_FILE, std::string(300, 'c'), KV_DRAWING), 1);
    EXPECT_EQ(log_text(), "");

    // Without a text buffer the error stays pending; without a context buffer the context stays.
    int code = 0, where = 0;
    EXPECT_EQ(error_get(code, where, nullptr, nullptr), 0);
    EXPECT_EQ(code, 5);
    EXPECT_EQ(where, KV_DRAWING);
    std::string text;
    EXPECT_EQ(error_get(code, where, &text, nullptr), 0);
    EXPECT_EQ(text, "opening file");
    // The call before this one fetched the text and so used up the error; 46 now means nothing is
    // pending, and the outputs are cleared.
    EXPECT_EQ(error_get(code, where, &text, nullptr), 46);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(where, 0);
    EXPECT_EQ(text, "");

    // The context was cut to 255 characters; a negative code clears everything.
    error_report(KV_ERR_READ, std::string(300, 'c'), KV_FONT);
    std::string context;
    // Without a text buffer the error stays pending, which gives the negative code below something
    // to clear.
    error_get(code, where, nullptr, &context);
    EXPECT_EQ(context, std::string(255, 'c'));
    EXPECT_EQ(error_report(-1, "ignored", KV_FONT), 0);
    EXPECT_EQ(error_get(code, where, &text, &context), 46);
    EXPECT_EQ(error_report(KV_ERR_READ, "x", -1), 0);
    EXPECT_EQ(error_get(code, where, &text, &context), 46);
}

int calls = 0;
std::vector<std::uintptr_t> clients;
// Compared with the running call count, which is never negative, so -1 means the drawing is not
// stopped.
int stop_after = -1;
int count_calls(int a, int b, std::uintptr_t client) {
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    ++calls;
    clients.push_back(client);
    return calls == stop_after ? 0 : 1;
}

// Draws a list of n elements through the loop rule, with a nested list of m elements after the
// first element; answers how many elements of the outer list were drawn.
int draw_list(kv_progress_callback* cb, int n, int m) {
    progress_list_enter(cb);
    int drawn = 0;
    for (int i = 0; i < n; ++i) {
        // One outer element is already counted when the nested list begins, so a nested list that
        // disturbed the outer count would shift the later calls.
        if (i == 1) {
            progress_list_enter(cb);
            for (int k = 0; k < m; ++k)
                progress_element_done(cb);
            progress_list_exit(cb);
        }
        // Counted before the callback is asked, so the element at which drawing stops is included.
        ++drawn;
        if (progress_element_done(cb) == 0)
            break;
    }
    // Reached after a break as well, which keeps enter and exit paired.
    progress_list_exit(cb);
    return drawn;
}

TEST_F(ErrorReport, ProgressSlotSetting) {
    kv_progress_callback* cb = cb_slot_get(0);
    ASSERT_NE(cb, nullptr);
    EXPECT_EQ(cb_set(0, count_calls, 50, 999, 7), 0);
    EXPECT_EQ(cb->flags & KV_PROGRESS_ENABLED, 1);
    struct Case {
        int id;
        int interval;
    };
    // The first case has a valid interval and fails on its id alone; the other two fail on the
    // interval. A refused call must leave the earlier settings whole.
    for (Case c : {Case{1, 10}, Case{0, 0}, Case{0, -3}}) {
        EXPECT_EQ(cb_set(c.id, nullptr, c.interval, 0, 0), 10);
        EXPECT_EQ(cb->interval, 50);
        EXPECT_EQ(cb->function, count_calls);
        EXPECT_EQ(cb->client, 7u);
    }
    // A null function empties the slot: the interval 1 and client 9 passed here are not stored.
    EXPECT_EQ(cb_set(0, nullptr, 1, 0, 9), 0);
    EXPECT_EQ(cb->flags & KV_PROGRESS_ENABLED, 0);
    EXPECT_EQ(cb->interval, 0);
    EXPECT_EQ(cb->function, nullptr);
    EXPECT_EQ(cb->client, 0u);

    // Enabled without a function nothing is called and drawing goes on.
    EXPECT_EQ(cb_enable(0, 1), 0);
    progress_draw_start(cb);
    EXPECT_EQ(draw_list(cb, 10, 0), 10);
}

TEST_F(ErrorReport, ProgressLoopRule) {
    kv_progress_callback* cb = cb_slot_get(0);
    ASSERT_EQ(cb_set(0, count_calls, 50, 0, 1234), 0);
    calls = 0;
    clients.clear();
    stop_after = -1;
    progress_draw_start(cb);
    // If the 200 nested elements counted too, 320 elements at an interval of 50 would give 6 calls
    // instead of 2.
    EXPECT_EQ(draw_list(cb, 120, 200), 120);
    EXPECT_EQ(calls, 2); // after elements 50 and 100 of the outer list only
    EXPECT_EQ(clients, (std::vector<std::uintptr_t>{1234, 1234}));
    EXPECT_EQ(cb->depth, 0);

    // A draw entry resets the counter; an answer of 0 stops the list at once.
    calls = 0;
    stop_after = 2;
    progress_draw_start(cb);
    // The second call comes after element 2 * 50 and answers 0, so 100 of 500 are drawn.
    EXPECT_EQ(draw_list(cb, 500, 0), 100);

    // Disabled, the function is never called.
    calls = 0;
    stop_after = -1;
    cb_enable(0, 0);
    progress_draw_start(cb);
    EXPECT_EQ(draw_list(cb, 500, 0), 500);
    EXPECT_EQ(calls, 0);
}

TEST_F(ErrorReport, DelimitersPrinterInfoAndPageFormat) {
    int c = 0;
    const int expected[] = {'-', '*', '^'};
    for (int sel = 1; sel <= 3; ++sel) {
        EXPECT_EQ(delimiter_get(sel, c), 0);
        EXPECT_EQ(c, expected[sel - 1]);
    }
    EXPECT_EQ(delimiter_set(4, '#'), 12);
    EXPECT_EQ(delimiter_set(0, '#'), 12);
    EXPECT_EQ(delimiter_get(4, c), 12);
    EXPECT_EQ(delimiter_set(1, static_cast<char>(0xE4)), 0);
    delimiter_get(1, c);
    // 0xE4 is 228, and 228 - 256 = -28.
    EXPECT_EQ(c, -28); // a signed 8-bit value widened
    for (int sel = 2; sel <= 3; ++sel) {
        delimiter_get(sel, c);
        EXPECT_EQ(c, expected[sel - 1]);
    }

    std::int16_t fit = 0;
    double l = 1, t = 1, r = 1, b = 1;
    EXPECT_EQ(printer_info_get(fit, l, t, r, b), 1);
    EXPECT_EQ(fit, 1);
    EXPECT_EQ(l + t + r + b, 0.0);
    EXPECT_EQ(printer_info_set(0, 10, 20, 30, 40), 0);
    printer_info_get(fit, l, t, r, b);
    EXPECT_EQ(fit, 0);
    EXPECT_EQ(l, 10);
    EXPECT_EQ(t, 20);
    EXPECT_EQ(r, 30);
    EXPECT_EQ(b, 40);

    EXPECT_EQ(drawing_format_set(nullptr, 4, 1, 0), 98);
}

struct FakeWindow {
    void* parent = nullptr;
    std::string title;
    int width = 0;
    int lines = 0;
    std::vector<std::string> added;
};
FakeWindow fake;
bool refuse_window = false;

void* fake_open(void* parent, const std::string& title, int width, int lines) {
    if (refuse_window)
        return nullptr;
    // Replaces the whole record, so lines from an earlier window are gone.
    fake = FakeWindow{parent, title, width, lines, {}};
    return &fake;
}
void fake_append(void* window, const std::string& line) {
    static_cast<FakeWindow*>(window)->added.push_back(line);
}
const kv_debug_window_hook fake_hook{fake_open, fake_append};

TEST_F(ErrorReport, DebugWindowThroughTheHook) {
    int status = 0;
    debug_window_hook_set(nullptr);
    EXPECT_EQ(debug_window_init(nullptr, nullptr, "x", status), nullptr);
    EXPECT_EQ(status, 102);
    debug_window_print("nowhere"); // no window: nothing happens

    debug_window_hook_set(&fake_hook);
    refuse_window = true;
    EXPECT_EQ(debug_window_init(nullptr, nullptr, "x", status), nullptr);
    EXPECT_EQ(status, 102);

    refuse_window = false;
    int parent = 0;
    void* w = debug_window_init(nullptr, &parent, std::string(300, 't'), status);
    EXPECT_EQ(w, &fake);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(fake.parent, &parent);
    // The prefix takes 20 characters and 179 of the 300 remain, a title of 199 in all.
    EXPECT_EQ(fake.title, "Kelvo Debug Output: " + std::string(179, 't'));
    EXPECT_EQ(fake.width, 400);
    EXPECT_EQ(fake.lines, 5);
    debug_window_print("_buffer_clear(1)");
    // The first line was added by debug_window_init itself, before the explicit print.
    EXPECT_EQ(fake.added,
              (std::vector<std::string>{"debug output initialized", "_buffer_clear(1)"}));
    debug_window_hook_set(nullptr);
}

} // namespace
