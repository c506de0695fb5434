// The exports of attributes by id, colours, fonts, delimiters, scales and times in process: on
// real elements of a drawing shown on a headless view, their argument checks and trace lines.
#include "engine/api/session.h"
#include "engine/core/drawing.h"
#include "engine/core/dyna.h"
#include "engine/core/elem_names.h"
#include "engine/core/element.h"
#include "engine/core/engine_globals.h"
#include "engine/core/error_report.h"
#include "engine/core/list.h"
#include "engine/types/counted_text.h"
#include "engine/types/scale.h"
#include "headless_session.h"
#include "kelvo.h"
#include "platform/window/window.h"
#include "trace_lines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace kelvo;
namespace wnd = platform::wnd;

using api_test::kConfig;
using api_test::kNaN;

using api_trace::g_lines;

// A started session whose drawing 1 (bounds 0..100) shows on a 100 x 100 headless window.
class ValuesApiTest : public api_test::HeadlessSessionTest {
protected:
    // A failed ASSERT leaves just this helper, not the test that called it: the failure is
    // recorded and the test runs on without the line.
    static void line(double x1, double y1, double x2, double y2) {
        const kelvo_point p[2] = {{x1, y1}, {x2, y2}};
        ASSERT_EQ(Kelvo_element_new(KELVO_LINE, 2, p, 0, nullptr, nullptr, nullptr), 0);
    }
    // The text is passed with its length as a 16-bit number, so it must not be longer than 32767
    // characters.
    static void text(double x, double y, const std::string& t) {
        const double place[5] = {x, y, 0.0, 1.0, 11.0};
        ASSERT_EQ(Kelvo_element_new(KELVO_TEXT, 0, place, static_cast<int16_t>(t.size()), t.c_str(),
                                    nullptr, nullptr),
                  0);
    }
    // A straight scale from (10, y) to (90, y) with its title.
    static void scale(double y, const std::string& title) {
        // The first two points are the ends of the scale; the others are the same for every scale
        // a test makes.
        const kelvo_point q[10] = {{10, y}, {90, y}, {0, 0},   {0, 0},   {0, 0},
                                   {0, 0},  {10, 3}, {0, 1.0}, {100, 0}, {10, 0}};
        ASSERT_EQ(Kelvo_element_new(KELVO_SCALE, 0, q, static_cast<int16_t>(title.size()),
                                    title.c_str(), nullptr, nullptr),
                  0);
    }
    // Picks what lies in the box, and only that.
    static int pick(double x1, double y1, double x2, double y2) {
        const kelvo_point box[2] = {{x1, y1}, {x2, y2}};
        // Without the clear, elements picked earlier would be counted too. The statuses are
        // dropped, so callers judge by the count, which starts at -1 and matches no expected
        // number if nothing is written.
        Kelvo_pick_clear(nullptr);
        int32_t s = -1;
        Kelvo_pick(box, &s);
        int32_t n = -1;
        Kelvo_pick_get_count(&n, nullptr);
        return n;
    }
    // The colour on the window at the world point, as the view's table writes colours.
    std::uint32_t at(double x, double y) const {
        kelvo_device_point d{};
        EXPECT_EQ(Kelvo_world_to_view(x, y, &d, nullptr), 0);
        const QRgb c = window->surface().pixel(d.x, d.y);
        // QRgb keeps red in bits 16 to 23 and blue in bits 0 to 7; the view's table has them the
        // other way round. Pure red, 0xffff0000 in the surface, becomes 0x0000ff, and the alpha
        // byte is dropped, so the result compares directly with colour().
        return static_cast<std::uint32_t>(qRed(c) | qGreen(c) << 8 | qBlue(c) << 16);
    }
    static std::uint32_t colour(int index) {
        // The start value is neither 0 nor a table colour, so an output left unwritten is not
        // mistaken for the 0 that an index outside the table gives. The status is expected to be 0
        // even then.
        std::uint32_t c = 0xdeadbeef;
        EXPECT_EQ(Kelvo_get_color_id(index, &c, nullptr), 0);
        return c;
    }
    static void trace_on() {
        Kelvo_warn_level_set(1 | 4, nullptr);
        // The hook must be in place before debug_window_init opens the window, or the lines would
        // not reach the recorder. TearDown takes it out again.
        debug_window_hook_set(&api_trace::g_recorder);
        int s = 0;
        debug_window_init(nullptr, nullptr, "t", s);
        // The list outlives a single test, so it is emptied last: what was recorded earlier or
        // while opening must not stand before the lines a test expects.
        g_lines.clear();
    }
};

// ---- Attributes by id -------------------------------------------------------------------------

TEST_F(ValuesApiTest, AttributesOfLinesById) {
    // The lines lie 30 apart, so that the boxes y 5..15 and y 35..45 further down catch one line
    // each.
    line(10, 10, 90, 10);
    line(10, 40, 90, 40);
    ASSERT_EQ(Kelvo_pick_all(0, nullptr), 0);
    // A text attribute on lines only: no element of an applicable type.
    const double size = 3.0;
    EXPECT_EQ(Kelvo_util_attr_set(KELVO_TEXT_SIZE, nullptr, 0, &size, 0, nullptr), 52);

    // -5 is the line colour without repainting: the pixels change with the next draw only.
    ASSERT_EQ(Kelvo_view_draw(nullptr), 0);
    const std::uint32_t before = at(50, 10);
    // If the line already had colour 6, the pixel checks below would hold whatever the setter did.
    ASSERT_NE(before, colour(6));
    const int32_t six = 6;
    // The complement of an id asks for the same attribute without repainting: ~4 is -5. The getter
    // below takes the plain id.
    EXPECT_EQ(Kelvo_util_attr_set(~KELVO_LINE_COLOR, nullptr, 0, &six, 0, nullptr), 0);
    EXPECT_EQ(at(50, 10), before);
    int32_t got = -1;
    // For a number the count may go in as 0 and comes back as 1; for a text it is the size of the
    // buffer and must be set.
    int32_t count = 0;
    EXPECT_EQ(Kelvo_util_attr_get(KELVO_LINE_COLOR, nullptr, &got, &count, 0, nullptr), 0);
    EXPECT_EQ(got, 6);
    EXPECT_EQ(count, 1);
    Kelvo_pick_clear(nullptr);
    ASSERT_EQ(Kelvo_view_draw(nullptr), 0);
    EXPECT_EQ(at(50, 10), colour(6));
    EXPECT_EQ(at(50, 40), colour(6));

    // A colour outside the table: the first line refuses it with the setter's status and keeps
    // its colour.
    ASSERT_EQ(Kelvo_pick_all(0, nullptr), 0);
    // The table ends at index 127, so 200 is refused. The read afterwards still gives the 6 set
    // above.
    const int32_t outside = 200;
    EXPECT_EQ(Kelvo_util_attr_set(KELVO_LINE_COLOR, nullptr, 0, &outside, 0, nullptr), 30);
    EXPECT_EQ(Kelvo_util_attr_get(KELVO_LINE_COLOR, nullptr, &got, &count, 0, nullptr), 0);
    EXPECT_EQ(got, 6);

    // Layers 3 and 4 differ (51); by name pattern one line alone.
    ASSERT_EQ(pick(0, 5, 100, 15), 1);
    // The name goes to the picked element, so the count of 1 is asserted first.
    ASSERT_EQ(Kelvo_pick_set_name("low", nullptr), 0);
    ASSERT_EQ(pick(0, 35, 100, 45), 1);
    ASSERT_EQ(Kelvo_pick_set_name("high", nullptr), 0);
    const int32_t three = 3;
    const int32_t four = 4;
    // A name pattern takes the place of the pick: just the line "high" is picked here, yet "low"
    // is found and set. A pattern without a match answers 41.
    EXPECT_EQ(Kelvo_util_attr_set(KELVO_ELEM_LAYER, "low", 0, &three, 0, nullptr), 0);
    EXPECT_EQ(Kelvo_util_attr_set(KELVO_ELEM_LAYER, "high", 0, &four, 0, nullptr), 0);
    EXPECT_EQ(Kelvo_util_attr_set(KELVO_ELEM_LAYER, "none", 0, &four, 0, nullptr), 41);
    ASSERT_EQ(Kelvo_pick_all(0, nullptr), 0);
    EXPECT_EQ(Kelvo_util_attr_get(KELVO_ELEM_LAYER, nullptr, &got, &count, 0, nullptr), 51);
    EXPECT_EQ(Kelvo_util_attr_get(KELVO_ELEM_LAYER, "high", &got, &count, 0, nullptr), 0);
    EXPECT_EQ(got, 4);

    // Naming both: the second target finds the name taken and ends the work; the first keeps it.
    EXPECT_EQ(Kelvo_util_attr_set(KELVO_ELEM_NAME, nullptr, 0, "same", 0, nullptr), 42);
    char name[16] = {};
    // The count goes in as the buffer's size and comes back as the text's length without its
    // terminator, here 4. It has to be set again before the next read: left at 4, it would leave
    // room for "hig" and the terminator.
    count = sizeof name;
    EXPECT_EQ(Kelvo_util_attr_get(KELVO_ELEM_NAME, "same", name, &count, 0, nullptr), 0);
    EXPECT_STREQ(name, "same");
    EXPECT_EQ(count, 4);
    count = sizeof name;
    EXPECT_EQ(Kelvo_util_attr_get(KELVO_ELEM_NAME, "high", name, &count, 0, nullptr), 0);
    EXPECT_STREQ(name, "high");
}

TEST_F(ValuesApiTest, TextAttributeOfTextsAndScales) {
    text(10, 90, "a rather long text");
    scale(20, "Titel");
    // The box reaches far beyond the bounds on three sides, so the extent of the text need not be
    // known; its lower edge at 85 keeps out the scale at 20.
    ASSERT_EQ(pick(-500, 85, 500, 500), 1);
    // A text longer than the buffer: cut and terminated, the count its full length.
    char buffer[5] = "xxxx";
    // The 5 bytes hold "a ra" and the terminator. A returned count of 18, not less than the size
    // passed in, tells the caller that the text was cut.
    int32_t count = sizeof buffer;
    EXPECT_EQ(Kelvo_util_attr_get(KELVO_ELEM_TEXT, nullptr, buffer, &count, 0, nullptr), 0);
    EXPECT_STREQ(buffer, "a ra");
    EXPECT_EQ(count, 18);
    // A text needs room for at least its terminator, so a size of 0 is refused with 10, where a
    // number accepts it.
    count = 0;
    EXPECT_EQ(Kelvo_util_attr_get(KELVO_ELEM_TEXT, nullptr, buffer, &count, 0, nullptr), 10);
    EXPECT_EQ(Kelvo_util_attr_set(KELVO_ELEM_TEXT, nullptr, 0, "neu", 0, nullptr), 0);
    char read[32] = {};
    count = sizeof read;
    EXPECT_EQ(Kelvo_util_attr_get(KELVO_ELEM_TEXT, nullptr, read, &count, 0, nullptr), 0);
    EXPECT_STREQ(read, "neu");

    // A size beyond the range: the setter's status, and the text takes its default size.
    const double huge = 30.0;
    // This differs from a refused line colour, which leaves the old value: here the status is an
    // error and the size has changed all the same.
    EXPECT_EQ(Kelvo_util_attr_set(KELVO_TEXT_SIZE, nullptr, 0, &huge, 0, nullptr), 39);
    double size = 0;
    count = 1;
    EXPECT_EQ(Kelvo_util_attr_get(KELVO_TEXT_SIZE, nullptr, &size, &count, 0, nullptr), 0);
    EXPECT_EQ(size, 5.0);

    // A scale takes the text attribute, and keeps its title: it has no text to give.
    ASSERT_EQ(pick(-500, -500, 500, 80), 1);
    // The status 0 does not mean that anything changed, so the title is looked up in the primitive
    // below.
    EXPECT_EQ(Kelvo_util_attr_set(KELVO_ELEM_TEXT, nullptr, 0, "anders", 0, nullptr), 0);
    int32_t type = -1;
    count = 1;
    EXPECT_EQ(Kelvo_util_attr_get(KELVO_ELEM_TYP, nullptr, &type, &count, 0, nullptr), 0);
    EXPECT_EQ(type, KELVO_SCALE);
    // The cast to a scale primitive holds because the one picked element is the scale, as the type
    // read above confirms. The text attribute cannot be used to check the title, since it reads
    // back empty for a scale.
    const auto* prim = static_cast<const kv_scale_prim*>(
        reinterpret_cast<kv_element*>(session().drawing->pick_set->value)->prim);
    EXPECT_EQ(counted_text_view(prim->title), "Titel");
    count = sizeof read;
    EXPECT_EQ(Kelvo_util_attr_get(KELVO_ELEM_TEXT, nullptr, read, &count, 0, nullptr), 0);
    // No text is an empty answer with status 0, not an error.
    EXPECT_EQ(count, 0);
    // The text and the scale together differ.
    ASSERT_EQ(Kelvo_pick_all(0, nullptr), 0);
    count = sizeof read;
    // The text gives "neu" and the scale an empty text, so there is no common value to return.
    EXPECT_EQ(Kelvo_util_attr_get(KELVO_ELEM_TEXT, nullptr, read, &count, 0, nullptr), 51);
}

// The process value reaches a real dynamics kind: a move by the value, seen in the pixels.
TEST_F(ValuesApiTest, ProcessValueMovesAnElement) {
    line(10, 50, 30, 50);
    // The line is the sole element of the drawing, so the head of the list is the line.
    kv_element* e = reinterpret_cast<kv_element*>(session().drawing->elements->value);
    const kv_point move[3] = {{0, 0}, {100, 0}, {0, 0}};
    // This internal function answers 1 for success, unlike the exports, which answer 0.
    ASSERT_EQ(elem_dyna_add(e, KV_DYNA_MOVE, 1, move), 1);
    ASSERT_EQ(Kelvo_view_draw(nullptr), 0);
    const std::uint32_t ink = at(20, 50);
    const std::uint32_t paper = at(50, 50);
    // The checks after the move swap these two colours, so they would prove nothing if both were
    // the same.
    ASSERT_NE(ink, paper);
    ASSERT_EQ(pick(0, 45, 40, 55), 1);
    // On the path from 0 to 100 the value 25 shifts the line by 25: from x 10..30 to x 35..55. The
    // point 50 is then covered and the point 20 is bare.
    const double value = 25;
    EXPECT_EQ(Kelvo_util_attr_set(KELVO_ELEM_VALUE, nullptr, 0, &value, 0, nullptr), 0);
    double got = 0;
    int32_t count = 0;
    EXPECT_EQ(Kelvo_util_attr_get(KELVO_ELEM_VALUE, nullptr, &got, &count, 0, nullptr), 0);
    EXPECT_EQ(got, 25.0);
    Kelvo_pick_clear(nullptr);
    ASSERT_EQ(Kelvo_view_draw(nullptr), 0);
    EXPECT_EQ(at(50, 50), ink);
    EXPECT_EQ(at(20, 50), paper);
    // A value that is not finite is refused before it reaches the kind.
    ASSERT_EQ(pick(30, 45, 60, 55), 1);
    EXPECT_EQ(Kelvo_util_attr_set(KELVO_ELEM_VALUE, nullptr, 0, &kNaN, 0, nullptr), 10);
    EXPECT_EQ(Kelvo_util_attr_get(KELVO_ELEM_VALUE, nullptr, &got, &count, 0, nullptr), 0);
    // The refused value has not replaced the stored one.
    EXPECT_EQ(got, 25.0);
}

TEST_F(ValuesApiTest, AttributeArguments) {
    line(10, 10, 90, 10);
    ASSERT_EQ(Kelvo_pick_all(0, nullptr), 0);
    const int32_t one = 1;
    int32_t got = 0;
    int32_t count = 1;
    // A valid size, so its row can fail only because a line has no text size (52). The NaN row on
    // the same line answers 10: the value is checked before the targets are.
    const double size = 2.0;
    // The calls hold one, got, count and size by reference, so these must outlive the table. A new
    // refusal needs just a new row; the loop below checks it in full.
    const struct {
        const char* what;
        std::function<int32_t(int32_t*)> call;
        int32_t status;
    } rows[] = {
        {"id 41", [&](int32_t* s) { return Kelvo_util_attr_set(41, nullptr, 0, &one, 0, s); }, 12},
        {"~41", [&](int32_t* s) { return Kelvo_util_attr_set(~41, nullptr, 0, &one, 0, s); }, 12},
        {"type is read only",
         [&](int32_t* s) { return Kelvo_util_attr_set(KELVO_ELEM_TYP, nullptr, 0, &one, 0, s); },
         999},
        {"null value",
         [&](int32_t* s) {
             return Kelvo_util_attr_set(KELVO_LINE_COLOR, nullptr, 0, nullptr, 0, s);
         },
         10},
        {"NaN size",
         [&](int32_t* s) { return Kelvo_util_attr_set(KELVO_TEXT_SIZE, nullptr, 0, &kNaN, 0, s); },
         10},
        {"no size on lines",
         [&](int32_t* s) { return Kelvo_util_attr_set(KELVO_TEXT_SIZE, nullptr, 0, &size, 0, s); },
         52},
        {"get id -1",
         [&](int32_t* s) { return Kelvo_util_attr_get(-1, nullptr, &got, &count, 0, s); }, 12},
        {"get null value",
         [&](int32_t* s) {
             return Kelvo_util_attr_get(KELVO_LINE_COLOR, nullptr, nullptr, &count, 0, s);
         },
         10},
        {"get null count",
         [&](int32_t* s) {
             return Kelvo_util_attr_get(KELVO_LINE_COLOR, nullptr, &got, nullptr, 0, s);
         },
         10},
        {"get no match",
         [&](int32_t* s) { return Kelvo_util_attr_get(KELVO_LINE_COLOR, "x", &got, &count, 0, s); },
         41},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Refused calls must not mark the drawing as changed, so its flag is compared before and
        // after both calls.
        const int unchanged = session().drawing->unchanged;
        // No row expects -7, so a status word that was never written shows up.
        int32_t s = -7;
        EXPECT_EQ(row.call(&s), row.status);
        EXPECT_EQ(s, row.status);
        // The status pointer may be null; the returned status must be the same without it.
        EXPECT_EQ(row.call(nullptr), row.status);
        EXPECT_EQ(session().drawing->unchanged, unchanged);
    }
    // Nothing picked: 52; no drawing: 1.
    Kelvo_pick_clear(nullptr);
    // An empty pick gives the same 52 as a pick with no element of a fitting type, so a caller
    // cannot tell the two apart by status.
    EXPECT_EQ(Kelvo_util_attr_set(KELVO_LINE_COLOR, nullptr, 0, &one, 0, nullptr), 52);
    EXPECT_EQ(Kelvo_util_attr_get(KELVO_LINE_COLOR, nullptr, &got, &count, 0, nullptr), 52);
    ASSERT_EQ(Kelvo_drawing_unload(nullptr), 0);
    EXPECT_EQ(Kelvo_util_attr_set(KELVO_LINE_COLOR, nullptr, 0, &one, 0, nullptr), 1);
    EXPECT_EQ(Kelvo_util_attr_get(KELVO_LINE_COLOR, nullptr, &got, &count, 0, nullptr), 1);
}

// ---- Colours, fonts, delimiters ---------------------------------------------------------------

TEST_F(ValuesApiTest, SetColourShowsInTheLinesPixels) {
    line(10, 50, 90, 50);
    ASSERT_EQ(Kelvo_pick_all(0, nullptr), 0);
    const int32_t index = 20;
    // The line refers to the table entry by its index, so redefining entry 20 afterwards changes
    // the line's colour without touching its attribute.
    ASSERT_EQ(Kelvo_util_attr_set(KELVO_LINE_COLOR, nullptr, 0, &index, 0, nullptr), 0);
    Kelvo_pick_clear(nullptr);
    // Each component modulo 256.
    EXPECT_EQ(Kelvo_set_new_color(index, nullptr, 255 + 256, -256, 512, nullptr), 0);
    EXPECT_EQ(colour(index), 0x0000ffu);
    // Elements carry their device colours from their last projection: a view update shows it.
    ASSERT_EQ(Kelvo_view_update(nullptr), 0);
    EXPECT_EQ(at(50, 50), 0x0000ffu);
    EXPECT_EQ(Kelvo_set_new_color(index, "gruen", 0, 200, 0, nullptr), 0);
    ASSERT_EQ(Kelvo_view_update(nullptr), 0);
    // Green 200 is 0xc8 and stands in the middle byte.
    EXPECT_EQ(at(50, 50), 0x00c800u);

    // Outside the table: set 10, read 0.
    for (const int32_t outside : {-1, 128}) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(Kelvo_set_new_color(outside, nullptr, 1, 2, 3, nullptr), 10);
        EXPECT_EQ(colour(outside), 0u);
    }
    // A drawing still on the root view has no window; without a drawing 1 and colour 0.
    ASSERT_EQ(Kelvo_drawing_load("", "other.klv", 2, nullptr), 2);
    EXPECT_EQ(Kelvo_set_new_color(index, nullptr, 1, 2, 3, nullptr), 102);
    ASSERT_EQ(Kelvo_drawing_unload(nullptr), 0);
    // Unloading works on the current drawing, so drawing 1 has to be selected before it can be
    // unloaded too.
    ASSERT_EQ(Kelvo_drawing_select(1, nullptr), 0);
    ASSERT_EQ(Kelvo_drawing_unload(nullptr), 0);
    EXPECT_EQ(Kelvo_set_new_color(index, nullptr, 1, 2, 3, nullptr), 1);
    // Entry 20 was green a moment ago; with no drawing left the answer is 0 and not that colour.
    EXPECT_EQ(colour(index), 0u);
}

TEST_F(ValuesApiTest, FontsAreNeverReplacedNorDescribed) {
    EXPECT_EQ(Kelvo_set_new_font(1, "Arial", nullptr), -1);
    // The start values add up to 34, so the sum below shows that the call leaves its outputs
    // alone.
    int32_t v[4] = {7, 8, 9, 10};
    int32_t s = 0;
    EXPECT_EQ(Kelvo_get_font_info("Arial", &v[0], &v[1], &v[2], &v[3], &s), 999);
    EXPECT_EQ(s, 999);
    EXPECT_EQ(v[0] + v[1] + v[2] + v[3], 34);
    EXPECT_EQ(Kelvo_get_font_info(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 999);
    ASSERT_EQ(Kelvo_drawing_unload(nullptr), 0);
    // The missing drawing is noticed first: 1 here, against -1 with a drawing loaded.
    EXPECT_EQ(Kelvo_set_new_font(1, "Arial", nullptr), 1);
}

// Delimiter 1 joins the levels of element names: set to '/', "a/b" finds the line in level a.
TEST_F(ValuesApiTest, LevelDelimiterInNames) {
    ASSERT_EQ(Kelvo_element_new(KELVO_SYMBOL, 0, nullptr, 0, nullptr, nullptr, nullptr), 0);
    kv_element* level = reinterpret_cast<kv_element*>(session().drawing->elements->value);
    // This line goes into the symbol made just before, not beside it; the sublist read below is
    // where it is found.
    line(10, 10, 20, 20);
    // Null at the start, so the assertion catches a symbol without a sublist before it is
    // dereferenced.
    kv_list inside = nullptr;
    elem_get_sublist(level, &inside, 0, 0);
    ASSERT_NE(inside, nullptr);
    elem_set_name(level, "a", 1, 1);
    elem_set_name(reinterpret_cast<kv_element*>(inside->value), "b", 1, 1);

    int32_t c = 0;
    EXPECT_EQ(Kelvo_delimiter_get(1, &c, nullptr), 0);
    EXPECT_EQ(c, '-');
    // The new line is picked: clear first, or the name would toggle it off.
    Kelvo_pick_clear(nullptr);
    // Both spellings are tried before the change, so that the later success of "a/b" can come only
    // from the new delimiter.
    EXPECT_EQ(Kelvo_pick_name("a/b", nullptr), 41);
    EXPECT_EQ(Kelvo_pick_name("a-b", nullptr), 0);
    // The call with "a-b" has picked the line, so the toggle would strike again.
    Kelvo_pick_clear(nullptr);
    EXPECT_EQ(Kelvo_delimiter_set(1, '/', nullptr), 0);
    EXPECT_EQ(Kelvo_delimiter_get(1, &c, nullptr), 0);
    EXPECT_EQ(c, '/');
    EXPECT_EQ(Kelvo_pick_name("a/b", nullptr), 0);
    int32_t n = 0;
    Kelvo_pick_get_count(&n, nullptr);
    // One element is picked: the line inside, without its level.
    EXPECT_EQ(n, 1);

    // Other selectors: 12, nothing changed; a byte above 127 reads back widened with its sign.
    c = 5;
    // Selectors 1 to 3 are valid; these are the neighbours on both sides.
    for (const int32_t selector : {0, 4}) {
        EXPECT_EQ(Kelvo_delimiter_set(selector, '+', nullptr), 12);
        EXPECT_EQ(Kelvo_delimiter_get(selector, &c, nullptr), 12);
        EXPECT_EQ(c, 5);
    }
    EXPECT_EQ(Kelvo_delimiter_set(3, 0xE4, nullptr), 0);
    EXPECT_EQ(Kelvo_delimiter_get(3, &c, nullptr), 0);
    // 0xE4 is 228 going in and 228 - 256 = -28 coming back, so callers must compare bytes and not
    // the numbers they passed.
    EXPECT_EQ(c, static_cast<int8_t>(0xE4));
}

// ---- Times and scales -------------------------------------------------------------------------

TEST(ApiValues, SecondsOfTexts) {
    // These calls need no session, hence no fixture.
    const struct {
        // Mode 1 reads hours and minutes, 2 adds seconds, 3 reads a date and 4 a date with a time.
        // "1:30" is 3600 + 1800 = 5400 and "1:30:15" is 5415. The form must fit the mode: "1:30"
        // is refused in mode 2.
        int32_t mode;
        // Years of two digits fall on both sides of 2000: 70 and 96 are read as 1970 and 1996, 05
        // as 2005. Dates must exist: 29.2. passes in 2000 and fails in 2001.
        const char* text;
        // 10 refuses the text, 12 the mode.
        int32_t status;
        // A refused row expects 0, not the old content. The result must fit 32 signed bits:
        // 19.1.2038 3:14 gives 2147483640, and a minute more would be 2147483700, above the limit
        // of 2147483647.
        int32_t seconds;
    } rows[] = {
        {1, "1:30", 0, 5400},
        {1, ":75", 10, 0},
        {1, "1:60", 10, 0},
        {2, "1:30:15", 0, 5415},
        {2, "1:75:15", 10, 0},
        {2, "1:30", 10, 0},
        {3, "1.1.1970", 0, 0},
        {3, "2.1.70", 0, 86400},
        {3, "31.12.1969", 10, 0},
        {3, "29.2.2001", 10, 0},
        {3, "29.2.2000", 0, 951782400},
        {3, "1.13.1999", 10, 0},
        {4, "24.12.1996 18:30", 0, 851452200},
        {4, "24.12.96 18:30", 0, 851452200},
        {4, "1.1.05 0:00", 0, 1104537600},
        {4, "19.1.2038 3:14", 0, 2147483640},
        {4, "19.1.2038 3:15", 10, 0},
        {4, "1.1.1970 0:60", 10, 0},
        {4, nullptr, 10, 0},
        {5, "1:30", 12, 0},
        {0, "1:30", 12, 0},
    };
    for (const auto& row : rows) {
        // A std::string must not be built from a null pointer, so the null row gets a word of its
        // own.
        SCOPED_TRACE(std::to_string(row.mode) + " " + (row.text ? row.text : "null"));
        // No row expects -1, so an output that is not written fails the comparison.
        int32_t seconds = -1;
        int32_t s = -7;
        EXPECT_EQ(Kelvo_calc_seconds(row.mode, row.text, &seconds, &s), row.status);
        EXPECT_EQ(s, row.status);
        EXPECT_EQ(seconds, row.seconds);
    }
}

TEST(ApiValues, ScaleParamsAndFormat) {
    double lower = -1, upper = -1, step = -1;
    int32_t count = -1;
    // The range 3..97 is widened outwards to 0..100 in steps of 10. The count 5 is not the number
    // of these steps, which would be 10.
    EXPECT_EQ(Kelvo_calc_scale_params(0, 3, 97, &lower, &upper, &step, &count, nullptr), 0);
    EXPECT_EQ(lower, 0.0);
    EXPECT_EQ(upper, 100.0);
    EXPECT_EQ(step, 10.0);
    EXPECT_EQ(count, 5);
    // An empty range: the count 0, nothing else written.
    lower = upper = step = -1;
    EXPECT_EQ(Kelvo_calc_scale_params(0, 5, 5, &lower, &upper, &step, &count, nullptr), 0);
    EXPECT_EQ(count, 0);
    // Three times -1 is still -3, so none of the three was written.
    EXPECT_EQ(lower + upper + step, -3.0);
    count = -1;
    EXPECT_EQ(Kelvo_calc_scale_params(12, 0, 10, &lower, &upper, &step, &count, nullptr), 12);
    // A refused type sets the count to 0, while the refused NaN below leaves it at -1. The status,
    // not the count, tells the cases apart.
    EXPECT_EQ(count, 0);
    count = -1;
    EXPECT_EQ(Kelvo_calc_scale_params(0, kNaN, 10, &lower, &upper, &step, &count, nullptr), 10);
    EXPECT_EQ(count, -1);
    // Each output may be null.
    EXPECT_EQ(Kelvo_calc_scale_params(0, 0, 10, nullptr, nullptr, nullptr, nullptr, nullptr), 0);

    int32_t digits = -1, decimals = -1;
    EXPECT_EQ(Kelvo_calc_scale_format(4, 0, 3600, 60, &digits, &decimals, nullptr), 0);
    EXPECT_EQ(digits, 8);
    EXPECT_EQ(decimals, 0);
    EXPECT_EQ(Kelvo_calc_scale_format(0, -10, 10, 0.5, &digits, &decimals, nullptr), 0);
    EXPECT_GT(digits, 0);
    // A step of 0.5 needs one decimal place, although both ends are whole numbers.
    EXPECT_EQ(decimals, 1);
    // The values are checked before the type.
    digits = decimals = -1;
    EXPECT_EQ(Kelvo_calc_scale_format(12, 10, 0, 1, &digits, &decimals, nullptr), 10);
    // Refused values set the outputs to 0; a refused type leaves them, as the sum of -2 below
    // shows.
    EXPECT_EQ(digits + decimals, 0);
    digits = decimals = -1;
    EXPECT_EQ(Kelvo_calc_scale_format(12, 0, 10, 1, &digits, &decimals, nullptr), 12);
    EXPECT_EQ(digits + decimals, -2);
    EXPECT_EQ(Kelvo_calc_scale_format(0, 0, 10, kNaN, &digits, &decimals, nullptr), 10);
}

// ---- Trace ------------------------------------------------------------------------------------

TEST_F(ValuesApiTest, TraceLines) {
    // The line is made and picked before the trace starts, so that these calls add no lines to the
    // expected ones.
    line(10, 10, 90, 10);
    ASSERT_EQ(Kelvo_pick_all(0, nullptr), 0);
    trace_on();
    const int32_t colour_index = 6;
    const double size = 2.5;
    int32_t got = 0;
    int32_t count = 0;
    // Several calls below share v, so their order matters: the font call prints its 3, the
    // delimiter call puts 35 in it and the format call 6.
    int32_t v = 3;
    double a = 0, b = 0, c = 0;
    int32_t n = 0;
    int32_t seconds = 0;
    // The trace shows the id as passed, -5, with the name of attribute 4. The 9 is printed just
    // before the status, which ends each line.
    Kelvo_util_attr_set(~KELVO_LINE_COLOR, nullptr, 0, &colour_index, 9, nullptr);
    // A pattern is printed where a null one gives PICK. The value is printed although no element
    // matches (41).
    Kelvo_util_attr_set(KELVO_TEXT_SIZE, "x*", 0, &size, 0, nullptr);
    // A null value leaves its field empty.
    Kelvo_util_attr_set(KELVO_ELEM_NAME, nullptr, 0, nullptr, 0, nullptr);
    Kelvo_util_attr_get(KELVO_LINE_COLOR, nullptr, &got, &count, 0, nullptr);
    // An unknown id has empty brackets for its name and no value.
    Kelvo_util_attr_get(45, nullptr, &got, &count, 0, nullptr);
    Kelvo_set_new_color(5, nullptr, 1, 2, 3, nullptr);
    Kelvo_set_new_color(5, "rot", 255, 0, 0, nullptr);
    // The colour is traced even though the output is null: entry 5 has just become red, which is
    // 0x0000ff or 255.
    Kelvo_get_color_id(5, nullptr, nullptr);
    Kelvo_set_new_font(2, "f", nullptr);
    // The trace names this call _get_font_id. Null outputs print as 0, the others with the 3 found
    // in v.
    Kelvo_get_font_info("f", &v, nullptr, &v, nullptr, nullptr);
    Kelvo_delimiter_set(2, '#', nullptr);
    Kelvo_delimiter_get(2, &v, nullptr);
    Kelvo_calc_scale_params(0, 3, 97, &a, &b, &c, &n, nullptr);
    Kelvo_calc_scale_format(2, 0, 60, 10, &v, &n, nullptr);
    Kelvo_calc_seconds(2, "1:30:15", &seconds, nullptr);
    const std::vector<std::string> expected = {
        "_util_attr_set(-5(KV_LINE_COLOR),PICK,6,9,0)\n",
        "_util_attr_set(14(KV_TEXT_SIZE),x*,2.500000,0,41)\n",
        "_util_attr_set(37(KV_ELEM_NAME),PICK,,0,10)\n",
        "_util_attr_get(4(KV_LINE_COLOR),PICK,6,0,0)\n",
        "_util_attr_get(45(),PICK,,0,12)\n",
        "_set_new_color(5,noname,1,2,3,0)\n",
        "_set_new_color(5,rot,255,0,0,0)\n",
        "_get_color_id(5,255,0)\n",
        "_set_new_font(2,f,-1)\n",
        "_get_font_id(f,3,0,3,0,999)\n",
        "_delimiter_set(2,35,0)\n",
        "_delimiter_get(2,35,0)\n",
        "_calc_scale_params(0,3.000000,97.000000,0.000000,100.000000,10.000000,5,0)\n",
        "_calc_scale_format(2,0.000000,60.000000,10.000000,6,0,0)\n",
        "_calc_seconds(2,1:30:15,5415,0)\n",
    };
    // The whole list is compared, so a missing, extra or reordered line fails as well as a wrong
    // text.
    EXPECT_EQ(g_lines, expected);
}

// Without a session: what needs a drawing answers 1, the rest works on its own.
TEST(ApiValues, WithoutASession) {
    // Tests before this one may have left a session behind. The order is that of the fixture's
    // TearDown: first the session, then the globals.
    session_reset();
    engine_globals_reset();
    const int32_t one = 1;
    int32_t got = 0;
    int32_t count = 1;
    // Not 0, so that the 0 expected below must have been written by the call.
    std::uint32_t c = 9;
    EXPECT_EQ(Kelvo_util_attr_set(KELVO_LINE_COLOR, nullptr, 0, &one, 0, nullptr), 1);
    EXPECT_EQ(Kelvo_util_attr_get(KELVO_LINE_COLOR, nullptr, &got, &count, 0, nullptr), 1);
    EXPECT_EQ(Kelvo_set_new_color(1, nullptr, 1, 2, 3, nullptr), 1);
    EXPECT_EQ(Kelvo_get_color_id(1, &c, nullptr), 0);
    EXPECT_EQ(c, 0u);
    EXPECT_EQ(Kelvo_set_new_font(1, nullptr, nullptr), 1);
    EXPECT_EQ(Kelvo_get_font_info(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 999);
    EXPECT_EQ(Kelvo_delimiter_get(2, &got, nullptr), 0);
    // After the reset the delimiters have their defaults, '*' for selector 2, and can be read
    // without a session.
    EXPECT_EQ(got, '*');
    int32_t seconds = 0;
    EXPECT_EQ(Kelvo_calc_seconds(1, "0:01", &seconds, nullptr), 0);
    EXPECT_EQ(seconds, 60);
}

} // namespace
