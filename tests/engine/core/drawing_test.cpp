/*
 * Checks how a drawing is created, named, renewed and freed. Most tests start from filled(), which
 * puts a value or list into each owned field, and then follow what renewing or freeing does with
 * it. Ownership is the common thread: a successful renewal consumes the old drawing, a failed one
 * leaves it with the caller, and what is left at the end goes through drawing_free. The fixture
 * resets the engine globals around each test, so no test depends on the one before.
 */
#include "klv_test_types.h"

#include "engine/core/date.h"
#include "engine/core/drawing.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace kelvo;
using namespace klv_test;

// Allocates with new[] including the terminator. The caller hands the copy to a drawing and does
// not delete it itself.
char* text_copy(const char* text) {
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    return copy;
}

class Drawing : public ::testing::Test {
protected:
    void SetUp() override { engine_globals_reset(); }
    void TearDown() override { engine_globals_reset(); }

    // A drawing with something in every owned field.
    static kv_drawing* filled() {
        kv_drawing* d = drawing_new();
        // Both lines stay reachable only through d->elements once this function returns, so no
        // test frees them separately.
        kv_element* a = make_line({0, 0}, {1, 1});
        kv_element* b = make_line({0, 0}, {2, 2});
        d->elements = list_push(list_push(nullptr, reinterpret_cast<std::uintptr_t>(b)),
                                reinterpret_cast<std::uintptr_t>(a));
        d->background =
            list_push(nullptr, reinterpret_cast<std::uintptr_t>(make_line({0, 0}, {3, 3})));
        // The same element a is also put into pick_set, buffer, blink_list, undelete and
        // pick_store. These entries only refer to it: releasing elements through them as well
        // would free a twice.
        const auto ref = reinterpret_cast<std::uintptr_t>(a);
        d->pick_set = list_push(nullptr, ref);
        // pick_path holds a list node, the head of elements, and not an element like pick_set
        // does. The depth of 1 matches its single entry.
        d->pick_path = list_push(nullptr, reinterpret_cast<std::uintptr_t>(d->elements));
        d->pick_depth = 1;
        // Pick-point entries belong to the list; freeing the drawing frees them.
        d->pick_points =
            list_push(nullptr, reinterpret_cast<std::uintptr_t>(new kv_pick_point{a, nullptr}));
        d->buffer = list_push(nullptr, ref);
        d->blink_list = list_push(nullptr, ref);
        d->undelete = list_push(nullptr, ref);
        std::uint32_t key = 0;
        // A list within a list: the outer entry's value is the head of an inner list, so both
        // levels have to be released with the drawing.
        d->pick_store = list_keyed_add(
            nullptr, reinterpret_cast<std::uintptr_t>(list_push(nullptr, ref)), &key);
        d->name = text_copy("Plan");
        // The strings are put in directly, so their lengths must be set by hand: "Plan" is 4,
        // "Info\nZeile" is 4 + 1 + 5 = 10. drawing_set_name keeps the directory and file lengths
        // itself.
        d->head.name_length = 4;
        d->info = text_copy("Info\nZeile");
        d->head.info_length = 10;
        EXPECT_EQ(drawing_set_name(d, "/tmp/plaene", "plan.klv"), 0);
        d->snap.points = new kv_point[2]{{1, 2}, {3, 4}};
        d->snap.count = 2;
        return d;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so it is in place during
    // both resets.
    TestTables tables_;
};

TEST_F(Drawing, NewDrawingDefaults) {
    kv_drawing* d = drawing_new();
    ASSERT_NE(d, nullptr);
    const kv_drawing_head& h = d->head;
    EXPECT_EQ(h.version, 4);
    EXPECT_EQ(h.stored_a, 1);
    EXPECT_EQ(h.bounds.xmax, 297.0);
    EXPECT_EQ(h.bounds.ymax, 210.0);
    EXPECT_EQ(d->view_window.xmax, 297.0);
    EXPECT_EQ(h.unit_x, 1.0);
    EXPECT_EQ(h.unit_y, 1.0);
    // date_today answers 1 for success, while drawing_config and drawing_free answer 0 for success
    // and 1 for a null drawing.
    kv_date today{};
    ASSERT_EQ(date_today(today), 1);
    EXPECT_EQ(h.created.year, today.year);
    EXPECT_EQ(h.created.day, today.day);
    EXPECT_EQ(h.modified.day, h.created.day);
    EXPECT_EQ(d->snap_box.xmin, -5.0);
    EXPECT_EQ(d->snap_box.ymax, 5.0);
    EXPECT_EQ(d->grid.step_x, 5.0);
    EXPECT_EQ(d->grid.limit, 100);
    EXPECT_EQ(d->grid.color, 1);
    EXPECT_EQ(d->grid.shown, 0);
    EXPECT_EQ(d->pick_type, 10u);
    EXPECT_EQ(d->blink_phase, 1);
    EXPECT_EQ(d->unchanged, 0);
    EXPECT_EQ(d->filter.type, -1);
    EXPECT_EQ(d->filter.mask, 0xFFFFFFFFu);
    EXPECT_EQ(d->elements, nullptr);
    EXPECT_EQ(d->name, nullptr);
    EXPECT_EQ(drawing_config(d), 0);
    EXPECT_EQ(drawing_free(d), 0);
    EXPECT_EQ(drawing_free(nullptr), 1);
    EXPECT_EQ(drawing_config(nullptr), 1);
}

TEST_F(Drawing, RenewMovesSomeFieldsAndResetsTheRest) {
    kv_drawing* d = filled();
    // The values below differ from the ones a new drawing gets, so a field that was carried over
    // can be told from one that was reset: grid.step_x is 7.5 and not 5.0, unit_x 2.54 and not
    // 1.0.
    d->head.bounds = {-10, -20, 100, 50};
    d->head.bg_color = 12;
    d->head.unit_x = 2.54;
    d->head.stored_b = 99;
    d->head.symbol_code = 7;
    d->store_format = KV_FORMAT_COMPACT;
    d->pick_type = 26;
    d->snap_box = {-2, -2, 2, 2};
    d->grid.step_x = 7.5;
    d->view_window = {1, 2, 3, 4};
    // Saved now because d must not be read after a successful renewal. The later comparison shows
    // that the list itself moves over and is not copied.
    kv_list background = d->background;

    kv_drawing* r = drawing_renew(d);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->head.bounds.xmin, -10.0);
    EXPECT_EQ(r->head.bg_color, 12);
    EXPECT_STREQ(r->directory, "/tmp/plaene");
    EXPECT_EQ(r->head.dir_length, 11);
    EXPECT_STREQ(r->file_name, "plan.klv");
    EXPECT_EQ(r->head.file_length, 8);
    EXPECT_STREQ(r->info, "Info\nZeile");
    EXPECT_EQ(r->head.info_length, 10);
    EXPECT_EQ(r->store_format, KV_FORMAT_COMPACT);
    EXPECT_EQ(r->background, background);
    EXPECT_EQ(r->pick_type, 26u);
    EXPECT_EQ(r->snap_box.xmax, 2.0);
    EXPECT_EQ(r->grid.step_x, 7.5);
    EXPECT_EQ(r->view_window.ymax, 4.0);
    // A renewed drawing counts as unchanged, whereas a new one starts with 0 here.
    EXPECT_EQ(r->unchanged, 1);
    // Started again from the defaults.
    EXPECT_EQ(r->elements, nullptr);
    EXPECT_EQ(r->pick_set, nullptr);
    EXPECT_EQ(r->pick_store, nullptr);
    EXPECT_EQ(r->name, nullptr);
    EXPECT_EQ(r->head.name_length, 0);
    EXPECT_EQ(r->snap.count, 0);
    // The head is split: bounds and bg_color survive, while unit_x, stored_b and symbol_code from
    // the same struct go back to their defaults.
    EXPECT_EQ(r->head.unit_x, 1.0);
    EXPECT_EQ(r->head.stored_b, 0);
    EXPECT_EQ(r->head.symbol_code, 0);
    // Only r is freed; the renewal has already taken care of d.
    drawing_free(r);
}

TEST_F(Drawing, RenewWithoutMemoryKeepsTheOldDrawing) {
    kv_drawing* d = filled();
    // Makes the allocation inside the renewal fail. Nothing may have been moved out of d by then,
    // which the names and both list lengths confirm, and d still belongs to the caller.
    drawing_test_fail_next_new();
    EXPECT_EQ(drawing_renew(d), nullptr);
    EXPECT_STREQ(d->name, "Plan");
    EXPECT_STREQ(d->file_name, "plan.klv");
    EXPECT_EQ(list_length(d->elements), 2u);
    EXPECT_EQ(list_length(d->background), 1u);
    drawing_free(d);
}

TEST_F(Drawing, SetName) {
    EXPECT_EQ(drawing_set_name(nullptr, "a", "b"), 1);
    kv_drawing* d = drawing_new();
    struct Case {
        const char* directory;
        const char* file;
        int status;
        const char* dir_after;
        const char* file_after;
    };
    // The rows run in order on one drawing. The second one answers 45 and still drops the "dir"
    // and "file.klv" of the first, so that status does not mean the old names were kept. An empty
    // string counts like a null pointer.
    const Case cases[] = {
        {"dir", "file.klv", 0, "dir", "file.klv"},
        {nullptr, nullptr, 45, nullptr, nullptr},
        {"", "", 45, nullptr, nullptr},
        {"", "only.klv", 0, nullptr, "only.klv"},
        {"only", nullptr, 0, "only", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(drawing_set_name(d, c.directory, c.file), c.status);
        EXPECT_EQ(d->directory == nullptr, c.dir_after == nullptr);
        EXPECT_EQ(d->file_name == nullptr, c.file_after == nullptr);
        if (c.dir_after != nullptr) {
            EXPECT_STREQ(d->directory, c.dir_after);
        }
        if (c.file_after != nullptr) {
            EXPECT_STREQ(d->file_name, c.file_after);
        }
        EXPECT_EQ(d->head.dir_length, c.dir_after != nullptr ? std::strlen(c.dir_after) : 0u);
    }
    // The drawing's own strings may be handed in; a 300-byte name keeps its length modulo 256.
    const std::string long_dir(300, 'd');
    EXPECT_EQ(drawing_set_name(d, long_dir.c_str(), "x"), 0);
    // The new copies have to be made before the old strings are released, or this call would read
    // freed memory.
    EXPECT_EQ(drawing_set_name(d, d->directory, d->file_name), 0);
    EXPECT_EQ(std::string(d->directory), long_dir);
    // Only the stored length wraps, to 300 - 256 = 44; the string keeps all 300 characters. Code
    // that needs the real length cannot rely on dir_length.
    EXPECT_EQ(d->head.dir_length, 300 % 256);
    drawing_free(d);
}

// Freeing a drawing with every owned field in use leaves nothing behind (the sanitizer's leak
// check tells).
TEST_F(Drawing, FreeingAFilledDrawing) {
    EXPECT_EQ(drawing_free(filled()), 0);
}

} // namespace
