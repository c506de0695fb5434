// Properties of the picked elements: state and identity setters, colours, contents, measures and
// the circle-or-text test.
#include "view_test_support.h"

#include "engine/core/attr_names.h"
#include "engine/types/elem_diagram.h"
#include "engine/view/pick_dyna.h"
#include "engine/view/pick_names.h"
#include "engine/view/pick_props.h"
#include "engine/view/util_attr.h"
#include "temp_dir.h"

#include <fstream>
#include <functional>
#include <sstream>

namespace {

using namespace view_test;

kv_element* text(const char* s, kv_point at = {10, 10}) {
    return text_element(s, at);
}

class Props : public DrawingTest {};

TEST_F(Props, StateSettersLeaveTheDrawingUnchangedIdentitySettersMarkIt) {
    // A row holds a setter, whether it marks the drawing as modified, and a check of its effect.
    // The setter takes the drawing as an argument so that the same row can also run with a null
    // drawing.
    struct row {
        const char* name;
        std::function<int(kv_drawing*)> set;
        bool marks;
        std::function<bool()> holds;
    };
    kv_element* l = f.line;
    kv_element* p = f.polyline;
    const std::vector<row> rows = {
        {"pickable", [](kv_drawing* d) { return pick_set_pickable(d, 2); }, false,
         [&] { return elem_get_pickable(l) == 2 && elem_get_pickable(p) == 2; }},
        {"changeable", [](kv_drawing* d) { return pick_set_changeable(d, 64); }, false,
         [&] { return elem_get_changeable(p) == 64; }},
        {"modifiable", [](kv_drawing* d) { return pick_set_modifiable(d, 128); }, false,
         [&] { return elem_get_modifiable(p) == 128; }},
        {"mask", [](kv_drawing* d) { return pick_set_mask(d, 0x50u); }, true,
         [&] { return elem_get_mask(l) == 0x50u && elem_get_mask(p) == 0x50u; }},
        {"id", [](kv_drawing* d) { return pick_set_id(d, 77u); }, true,
         [&] { return elem_get_id(p) == 77u; }},
        {"layer", [](kv_drawing* d) { return pick_set_layer(d, 9); }, true,
         [&] { return elem_get_layer(l) == 9 && elem_get_layer(p) == 9; }},
        {"group", [](kv_drawing* d) { return pick_set_group(d, 4); }, true,
         [&] { return elem_get_group(p) == 4; }},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // The row before left both elements picked, which would hide the 52 for an empty pick set.
        pick_clear(d());
        EXPECT_EQ(r.set(nullptr), 1);
        EXPECT_EQ(r.set(d()), 52);
        pick({l, p});
        // Set again for each row, because a marking setter leaves 0 behind and the next row would
        // then start as modified.
        d()->unchanged = 1;
        EXPECT_EQ(r.set(d()), 0);
        EXPECT_TRUE(r.holds());
        EXPECT_EQ(d()->unchanged, r.marks ? 0 : 1);
    }
}

TEST_F(Props, GettersReadTheFirstAndZeroTheirOutValueFirst) {
    // The out values start at 5 so that the zeros below prove they were written even though the
    // calls fail.
    int state = 5, layer = 5, group = 5;
    std::uint32_t id = 5;
    EXPECT_EQ(pick_get_state(nullptr, &state), 1);
    EXPECT_EQ(pick_get_id(d(), &id), 52);
    EXPECT_EQ(pick_get_layer(d(), &layer), 52);
    EXPECT_EQ(pick_get_group(d(), &group), 52);
    EXPECT_EQ(state + layer + group, 0);
    EXPECT_EQ(id, 0u);
    elem_set_id(f.rectangle, 12);
    elem_set_group(f.rectangle, 3);
    // The rectangle comes first, so its values are expected although the line is picked as well.
    pick({f.rectangle, f.line});
    EXPECT_EQ(pick_get_state(d(), &state), 0);
    EXPECT_EQ(state, elem_get_state(f.rectangle));
    EXPECT_EQ(pick_get_id(d(), &id), 0);
    EXPECT_EQ(id, 12u);
    EXPECT_EQ(pick_get_group(d(), &group), 0);
    EXPECT_EQ(group, 3);
    EXPECT_EQ(pick_get_layer(d(), &layer), 0);
    EXPECT_EQ(layer, 1);
}

TEST_F(Props, ColourRangeIsCheckedFirstAndContainersPassItOn) {
    // A null drawing would give 1, as in the other setters. Getting 30 shows that the colour range
    // is tested before the drawing.
    EXPECT_EQ(pick_change_color(nullptr, 1, 128), 30);
    EXPECT_EQ(pick_change_color(nullptr, 1, -1), 30);
    EXPECT_EQ(pick_change_color(d(), 1, 3), 52);
    pick({f.outer});
    d()->unchanged = 1;
    EXPECT_EQ(pick_change_color(d(), 2, 5), 0);
    EXPECT_EQ(d()->unchanged, 0);
    kv_attribs a{};
    // The picked element is the outer level, and the colour has to pass through the inner level to
    // arrive here.
    elem_attr_get(f.b, &a);
    EXPECT_EQ(a.bytes[KV_LINE_COLOR], 5);
    // The attribute record goes both ways.
    a.bytes[KV_LINE_COLOR] = 7;
    pick({f.line});
    EXPECT_EQ(pick_change_attr(d(), &a), 0);
    kv_attribs back{};
    EXPECT_EQ(pick_inquire_attr(d(), &back), 0);
    EXPECT_EQ(back.bytes[KV_LINE_COLOR], 7);
}

TEST_F(Props, ChangeElementMarksModifiedEvenWhenRefused) {
    pick({f.line});
    const kv_point points[2] = {{0, 0}, {5, 5}};
    d()->unchanged = 1;
    EXPECT_EQ(pick_change_element(d(), 3, 4, 2, 0, points, nullptr), 0);
    EXPECT_EQ(elem_get_id(f.line), 3u);
    EXPECT_EQ(elem_get_mask(f.line), 4u);
    EXPECT_EQ(d()->unchanged, 0);
    elem_delete(f.line);
    d()->unchanged = 1;
    // The deleted line is refused with 52, yet the flag still drops to 0. A cleared unchanged flag
    // is therefore no proof that an element was changed.
    EXPECT_EQ(pick_change_element(d(), 3, 4, 2, 0, points, nullptr), 52);
    EXPECT_EQ(d()->unchanged, 0);
}

TEST_F(Props, TextContentsAndLines) {
    kv_element* t = text("ab");
    // Inserting behind the first node leaves the head of the list in place, so nothing has to be
    // stored back into the drawing.
    list_insert_after(d()->elements, v(t));
    pick({t, f.line});
    EXPECT_EQ(pick_change_text(d(), "xyz"), 0);
    char buffer[512] = {};
    int type = 0, count = 0, chars = 0;
    std::uint32_t id = 0, mask = 0;
    std::vector<kv_point> points(8);
    // Here 1 comes with a filled buffer and is no failure, unlike in getters such as
    // pick_get_state, where it reports a null drawing.
    EXPECT_EQ(
        pick_inquire_element(d(), &type, &id, &mask, &count, &chars, points.data(), 8, buffer), 1);
    EXPECT_STREQ(buffer, "xyz");
    // Anything but a valid text answers 18.
    int n = 0;
    pick({f.line});
    EXPECT_EQ(pick_inquire_lines(d(), 0, 0, 8, points.data(), &n), 18);
    int index = 0;
    // The same picked line gives 10 here and 18 above, so callers cannot test both functions for
    // one refusal code.
    EXPECT_EQ(pick_text_char_at(d(), {10, 10}, &index), 10);
}

TEST_F(Props, Measures) {
    pick({f.line, f.rectangle});
    double length = 0, area = 0, distance = 0;
    EXPECT_EQ(pick_inquire_length(d(), &length), 0);
    // The line runs from x = 10 to 40 and gives 30; the rectangle counts with its outline, four
    // sides of 20, which gives 80.
    EXPECT_DOUBLE_EQ(length, 30.0 + 80.0);
    EXPECT_EQ(pick_inquire_area(d(), &area), 0);
    // The line adds nothing to the area, so this is the rectangle's 20 times 20.
    EXPECT_DOUBLE_EQ(area, 400.0);
    EXPECT_EQ(pick_inquire_distance(d(), {25, 15}, &distance), 0);
    // The nearest picked element counts: {25, 15} is 5 above the line at y = 10, and farther from
    // the rectangle.
    EXPECT_DOUBLE_EQ(distance, 5.0);
    kv_point p{};
    // The point is found by walking a length of 10 along the first picked element, from {10, 10}
    // to {20, 10}.
    EXPECT_EQ(pick_inquire_point(d(), 10.0, &p), 0);
    EXPECT_DOUBLE_EQ(p.x, 20.0);
    // The vertical line crosses the line and the polyline once each; room for one point.
    kv_element* cross = line({20, 0}, {20, 50});
    list_insert_after(d()->elements, v(cross));
    pick({f.line, cross, f.polyline});
    kv_point one[1]{};
    int count = 0;
    EXPECT_EQ(pick_inquire_intersects(d(), one, 1, &count), 0);
    // The count is the number of crossings found, not of points stored, so it may exceed the
    // capacity of 1. Reading that many entries from the array would run past its end;
    // pick_points_get counts differently and reports what it wrote.
    EXPECT_EQ(count, 2);
    EXPECT_DOUBLE_EQ(one[0].x, 20.0);
    // At x = 20 the line is crossed at y = 10 and the rising side of the polyline at y = 30.
    // Either may be stored first.
    EXPECT_TRUE(one[0].y == 10.0 || one[0].y == 30.0);
}

TEST_F(Props, CircleOrTextAtAnyDepth) {
    int flag = 7;
    // An empty pick set is no error here: the status is 0 instead of the usual 52, and the flag is
    // overwritten with 0.
    EXPECT_EQ(pick_has_circle_or_text(d(), &flag), 0);
    EXPECT_EQ(flag, 0);
    pick({f.line, f.outer});
    EXPECT_EQ(pick_has_circle_or_text(d(), &flag), 0);
    EXPECT_EQ(flag, 0);
    kv_element* circle = make(KV_CIRCLE, {{0, 0}, {5, 0}});
    // The circle goes two levels below the picked outer level, and the line is picked before it,
    // so the search must descend and must not stop at the first picked element.
    list_insert_after(contents(f.inner), v(circle));
    EXPECT_EQ(pick_has_circle_or_text(d(), &flag), 0);
    EXPECT_EQ(flag, 1);
}

std::string file_text(const std::filesystem::path& path) {
    // Binary mode keeps the carriage returns that the name files are checked for. A file that
    // cannot be opened also reads as empty, so its existence needs a check of its own.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(Props, SetAndGetName) {
    EXPECT_EQ(pick_set_name(nullptr, "x", 1), 1);
    EXPECT_EQ(pick_set_name(d(), "x", 1), 51); // nothing picked
    pick({f.outer});
    EXPECT_EQ(pick_set_name(d(), "outer", 1), 42); // its own name counts as taken
    pick({f.line, f.rectangle});
    // Naming wants exactly one picked element; two give the same 51 as none.
    EXPECT_EQ(pick_set_name(d(), "x", 1), 51);
    pick({f.line});
    d()->unchanged = 1;
    EXPECT_EQ(pick_set_name(d(), "x", 1), 0);
    EXPECT_EQ(d()->unchanged, 0);
    EXPECT_EQ(pick_first_name_equals(d(), "x"), 1);
    EXPECT_EQ(pick_first_name_equals(d(), "xy"), 0);
    EXPECT_EQ(pick_set_name(d(), "outer", 0), 0); // without the unique flag the name is given

    // The filler shows what is written: size 0 leaves the buffer alone, while size 4 stores three
    // characters and the terminator. Both answer 90, and the length is the full 5 even when
    // nothing was copied.
    char buffer[8] = "zzzzzzz";
    int length = 0;
    EXPECT_EQ(pick_get_name(d(), buffer, 0, &length), 90);
    EXPECT_EQ(length, 5);
    EXPECT_STREQ(buffer, "zzzzzzz");
    EXPECT_EQ(pick_get_name(d(), buffer, 4, &length), 90);
    EXPECT_STREQ(buffer, "out");
    EXPECT_EQ(pick_get_name(d(), buffer, 8, &length), 0);
    EXPECT_STREQ(buffer, "outer");
    // An empty name removes the name and is never taken.
    EXPECT_EQ(pick_set_name(d(), "", 1), 0);
    // 40 is the answer for an element without a name.
    EXPECT_EQ(pick_get_name(d(), buffer, 8, &length), 40);
}

TEST_F(Props, FullNames) {
    struct row {
        kv_element* element;
        int size;
        int status;
        const char* name;
    };
    kv_element* e = named(line({0, 0}, {1, 1}), "abc");
    kv_element* nine = level({e}, "ninechars");
    kv_element* unnamed = level({nine});
    list_insert_after(d()->elements, v(unnamed));
    // The size is the capacity told to the function; the real buffer has 64 bytes in each case.
    // Names are shortened by leaving out whole outer levels, not by cutting: "inner-b" needs 7
    // characters and a terminator and just fits 8, while "ninechars-abc" needs 14 and falls back
    // to "abc" for size 10.
    const row rows[] = {
        {f.b, 64, 0, "outer-inner-b"},
        {f.b, 8, 0, "inner-b"}, // "outer-" no longer fits
        {f.a, 64, 0, "outer-a"},
        {e, 64, 0, "ninechars-abc"}, // the unnamed level adds nothing
        {e, 10, 0, "abc"},
        {f.line, 64, 40, ""},
        {f.b, 0, 40, nullptr},
        {f.outer, 64, 0, "outer"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name == nullptr ? "size 0" : r.name);
        pick({r.element});
        char buffer[64] = "zz";
        int length = -1;
        EXPECT_EQ(pick_get_fullname(d(), buffer, r.size, &length), r.status);
        // With size 0 the status alone is checked, as no content is promised for the buffer.
        if (r.name != nullptr) {
            EXPECT_STREQ(buffer, r.name);
            EXPECT_EQ(length, static_cast<int>(std::strlen(r.name)));
        }
        // Looking up the enclosing levels must not disturb the pick set.
        EXPECT_EQ(picked(), (std::vector<kv_element*>{r.element}));
    }
    pick_clear(d());
    char buffer[8] = "zz";
    int length = -1;
    EXPECT_EQ(pick_get_fullname(d(), buffer, 8, &length), 52);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(length, 0);
}

TEST_F(Props, NameFiles) {
    velmar_test::TempDir dir;
    const std::string names = (dir / "names.txt").string();
    // The file is created before the pick set is looked at, so a failing call with status 50 still
    // leaves an empty file behind.
    EXPECT_EQ(pick_write_names(d(), names.c_str()), 50);
    EXPECT_TRUE(std::filesystem::exists(names));
    EXPECT_EQ(file_text(names), "");
    pick({f.line, f.b, f.a});
    EXPECT_EQ(pick_write_names(d(), names.c_str()), 0);
    // The unnamed line is passed over without an empty row, and the others follow in pick-set
    // order, not in the order of the drawing.
    EXPECT_EQ(file_text(names), "outer-inner-b\r\nouter-a\r\n");
    EXPECT_EQ(picked(), (std::vector<kv_element*>{f.line, f.b, f.a}));
    // The directory "no" does not exist, so the file cannot be opened.
    EXPECT_EQ(pick_write_names(d(), (dir / "no" / "such").string().c_str()), 3);

    const std::string all = (dir / "all.txt").string();
    EXPECT_EQ(drawing_write_element_names(d(), all.c_str()), 0);
    // This writer goes through the whole drawing whatever is picked. A level comes before its
    // contents, and unnamed elements give no row.
    EXPECT_EQ(file_text(all), "outer\r\nouter-a\r\nouter-inner\r\nouter-inner-b\r\n");
    EXPECT_EQ(drawing_write_element_names(nullptr, all.c_str()), 1);
}

TEST_F(Props, Associations) {
    const char bytes[] = "abc";
    // Pointing the variable at itself gives it a value other than null, so the reset by the
    // failing call can be seen.
    void* data = &data;
    int flags = -1, length = -1;
    EXPECT_EQ(pick_get_assoz(d(), 5, &flags, &data, &length), 52);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, 0);
    pick({f.line});
    EXPECT_EQ(pick_get_assoz(d(), 5, &flags, &data, &length), 46);
    d()->unchanged = 1;
    EXPECT_EQ(pick_set_assoz(d(), 5, 1, bytes, 3), 0); // transient: the flag stays
    EXPECT_EQ(d()->unchanged, 1);
    // The flag is still 1 from above, so the 0 checked next comes from this call. The key is the
    // same, and the length of 2 read back below shows that the three-byte record is gone.
    EXPECT_EQ(pick_set_assoz(d(), 5, 0, bytes, 2), 0); // replaces it and marks modified
    EXPECT_EQ(d()->unchanged, 0);
    EXPECT_EQ(pick_get_assoz(d(), 5, &flags, &data, &length), 0);
    EXPECT_EQ(length, 2);
    // Just two bytes were stored, with no terminator, so they are compared by length and not as a
    // string.
    EXPECT_EQ(std::memcmp(data, "ab", 2), 0);
}

TEST_F(Props, DynamicsRecordsAndTheBlinkList) {
    double value[2] = {1.5, 0.0};
    EXPECT_EQ(pick_dyna_add(d(), KV_DYNA_BLINK, 0, nullptr, 2), 52);
    EXPECT_EQ(dyna_update_list(nullptr, d()->elements, value, 1, 0), 1);
    EXPECT_EQ(pick_dyna_update(d(), value, 1, 0), 52);
    pick({f.line});
    d()->unchanged = 1;
    EXPECT_EQ(pick_dyna_add(d(), 12, 0, nullptr, 2), 16); // refused, yet marked
    EXPECT_EQ(d()->unchanged, 0);
    // The refused record was not stored, so removing and reading answer 16 as well.
    EXPECT_EQ(pick_dyna_remove(d(), KV_DYNA_BLINK), 16);
    EXPECT_EQ(pick_dyna_inquire_value(d(), value), 16);
    std::int32_t count = 0;
    EXPECT_EQ(pick_dyna_inquire(d(), KV_DYNA_BLINK, 0, &count, nullptr), 16);
    // Elements without dynamics take the value without change.
    d()->unchanged = 1;
    EXPECT_EQ(pick_dyna_update(d(), value, 1, 0), 0);
    EXPECT_EQ(pick_dyna_set_value(d(), value, 1, 0), 0);
    // One check covers both calls: it shows that the drawing was marked as modified by at least
    // one of them, though no element had a record to change.
    EXPECT_EQ(d()->unchanged, 0);
    // A blinking record joins the blink list once, and leaves it with its record.
    d()->blink_list = list_push(d()->blink_list, v(f.rectangle));
    const kv_point parameters[2] = {{1, 2}, {1, 1}}; // one range [1, 2) at rate 1
    ASSERT_EQ(pick_dyna_add(d(), KV_DYNA_BLINK, 1, parameters, 2), 0);
    // Adding the same record a second time must succeed without a second entry in the blink list.
    EXPECT_EQ(pick_dyna_add(d(), KV_DYNA_BLINK, 1, parameters, 2), 0);
    EXPECT_EQ(elements_of(d()->blink_list), (std::vector<kv_element*>{f.line, f.rectangle}));
    EXPECT_EQ(pick_dyna_remove(d(), KV_DYNA_BLINK), 0);
    EXPECT_EQ(elements_of(d()->blink_list), (std::vector<kv_element*>{f.rectangle}));
    // Without init flag 2 the element stays out of the blink list.
    ASSERT_EQ(pick_dyna_add(d(), KV_DYNA_BLINK, 1, parameters, 0), 0);
    EXPECT_EQ(elements_of(d()->blink_list), (std::vector<kv_element*>{f.rectangle}));
    EXPECT_EQ(pick_dyna_delete(d()), 0);
    EXPECT_EQ(elem_dyna_has(f.line, KV_DYNA_BLINK), 0);
    // No blink record was added to the rectangle, so nothing above takes its entry out, and the
    // test frees the list itself.
    d()->blink_list = list_free(d()->blink_list);
}

TEST_F(Props, AttributesByNumber) {
    int colour = 6;
    EXPECT_EQ(util_attr_set(nullptr, 4, nullptr, 0, &colour, 0), 1);
    EXPECT_EQ(util_attr_set(d(), 4, nullptr, 0, &colour, 0), 52);
    // A pattern that matches nothing has a code of its own, 41, which differs from the 52 for an
    // empty pick set.
    EXPECT_EQ(util_attr_set(d(), 4, "nomatch", 0, &colour, 0), 41);
    pick({f.line, f.polyline});
    // Two kinds of refusal: 41 is no known attribute number and gives 12, while the element type
    // is known but cannot be set and gives 999.
    EXPECT_EQ(util_attr_set(d(), 41, nullptr, 0, &colour, 0), 12);
    EXPECT_EQ(util_attr_set(d(), KV_ELEM_TYP, nullptr, 0, &colour, 0), 999);
    // -5 stands for attribute 4 (line colour) without repainting.
    EXPECT_EQ(util_attr_set(d(), -5, nullptr, 0, &colour, 0), 0);
    int got = 0;
    int count = 0;
    EXPECT_EQ(util_attr_get(d(), KV_LINE_COLOR, nullptr, &count, &got, 0), 0);
    EXPECT_EQ(got, 6);
    // Two elements are picked and share the colour, so the count stands for values returned, not
    // for elements.
    EXPECT_EQ(count, 1);
    // A pattern chooses by name, containers' contents included.
    EXPECT_EQ(util_attr_set(d(), KV_LINE_COLOR, "outer-a", 0, &colour, 0), 0);
    kv_attribs a{};
    elem_attr_get(f.a, &a);
    EXPECT_EQ(a.bytes[KV_LINE_COLOR], 6);

    // Layers 3 and 4 differ; 3 and 3 agree.
    elem_set_layer(f.line, 3);
    elem_set_layer(f.polyline, 4);
    count = 0;
    // One value cannot stand for both elements, so differing layers give 51 instead of the first
    // one's value.
    EXPECT_EQ(util_attr_get(d(), KV_ELEM_LAYER, nullptr, &count, &got, 0), 51);
    elem_set_layer(f.polyline, 3);
    EXPECT_EQ(util_attr_get(d(), KV_ELEM_LAYER, nullptr, &count, &got, 0), 0);
    EXPECT_EQ(got, 3);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(util_attr_get(d(), 41, nullptr, &count, &got, 0), 12);
    EXPECT_EQ(util_attr_get(d(), -1, nullptr, &count, &got, 0), 12);

    // Only a text picked: line colour has no matching element; nothing changes.
    kv_element* t = text("hello");
    list_insert_after(d()->elements, v(t));
    pick({t});
    d()->unchanged = 1;
    // Nothing was touched, so the flag stays 1. This differs from pick_dyna_add, which marks the
    // drawing even when it refuses.
    EXPECT_EQ(util_attr_set(d(), KV_LINE_COLOR, nullptr, 0, &colour, 0), 52);
    EXPECT_EQ(d()->unchanged, 1);
    // Text and name through buffers that are too small: cut, the count the full length.
    char buffer[8] = {};
    // The count goes both ways: on entry it is the size of the buffer, on return the full length
    // of the text. Size 3 holds "he" and the terminator, and 5 comes back.
    count = 3;
    EXPECT_EQ(util_attr_get(d(), KV_ELEM_TEXT, nullptr, &count, buffer, 0), 0);
    EXPECT_STREQ(buffer, "he");
    EXPECT_EQ(count, 5);
    EXPECT_EQ(util_attr_set(d(), KV_ELEM_TEXT, nullptr, 0, const_cast<char*>("bye"), 0), 0);
    // The call before overwrote the count with 5, so the buffer size has to be given anew.
    count = 8;
    EXPECT_EQ(util_attr_get(d(), KV_ELEM_TEXT, nullptr, &count, buffer, 0), 0);
    EXPECT_STREQ(buffer, "bye");

    // Setting a name by attribute number insists on a unique name, like pick_set_name with its
    // unique flag set.
    EXPECT_EQ(util_attr_set(d(), KV_ELEM_NAME, nullptr, 0, const_cast<char*>("outer"), 0), 42);
    EXPECT_EQ(util_attr_set(d(), KV_ELEM_NAME, nullptr, 0, const_cast<char*>("longname"), 0), 0);
    count = 4;
    EXPECT_EQ(util_attr_get(d(), KV_ELEM_NAME, nullptr, &count, buffer, 0), 0);
    EXPECT_STREQ(buffer, "lon");
    EXPECT_EQ(count, 8);
}

TEST(UtilAttrFormat, NamesTypesAndText) {
    const char* name = nullptr;
    const char* text = nullptr;
    int type = -1;
    const int colour = 12;
    // The complemented number is accepted here too and gives the same name as the plain one.
    EXPECT_EQ(util_attr_format(~KV_LINE_COLOR, &colour, &name, &type, &text), 0);
    EXPECT_STREQ(name, "KV_LINE_COLOR");
    EXPECT_EQ(type, 4);
    EXPECT_STREQ(text, "12");
    const double size = 2.5;
    EXPECT_EQ(util_attr_format(KV_ELEM_VALUE, &size, &name, &type, &text), 0);
    EXPECT_STREQ(text, "2.500000");
    const std::string long_name(400, 'n');
    EXPECT_EQ(util_attr_format(KV_ELEM_NAME, long_name.c_str(), &name, &type, &text), 0);
    // Longer values are cut to 255 characters, and the status remains 0.
    EXPECT_EQ(std::strlen(text), 255u);
    // An unknown number still sets the name to an empty string and the type to 0, so no results of
    // the call before remain in them.
    EXPECT_EQ(util_attr_format(41, &colour, &name, &type, &text), 999);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(type, 0);
    EXPECT_EQ(util_attr_format(KV_TEXT_OFFSX, &colour, &name, &type, &text), 999);
    EXPECT_STREQ(text, "");
}

// A diagram column and data workers that record what reaches them.
struct diagram_calls {
    const void* prim = nullptr;
    kv_view* view = nullptr;
    int plane = 0, count = 0, capacity = 0;
    const double* values = nullptr;
    const char* const* labels = nullptr;
};
// The workers are lambdas without captures, so they record into this global. It is reset before
// the check that nothing arrives.
diagram_calls calls;

TEST_F(Props, DataOperationsReachTheFirstPickedDiagramOnly) {
    // The table is registered by address, so it is static and stays valid for as long as it is
    // registered.
    static const kv_diagram_data_workers workers = {
        .update_data =
            [](void*, void* p, void*, kv_view* view, int plane, int count, const double* values,
               const char* const* labels) {
                calls = {p, view, plane, count, 0, values, labels};
                // An unusual status, so that finding it in the caller's result shows that the
                // worker's answer is passed on unchanged.
                return 7;
            },
        .get_data =
            [](void*, void* p, int plane, int capacity, int* count, double* values, int) {
                calls = {p, nullptr, plane, 0, capacity, values, nullptr};
                *count = 2;
                return 0;
            },
    };
    // The diagram type borrows the picture's columns so that an element of that type can be built
    // and queried in this test.
    tables.tables().attr[KV_DIAGRAM] = &picture_attr_column;
    tables.tables().prim[KV_DIAGRAM] = &picture_prim_column;
    const kv_diagram_data_workers* before = elem_diagram_workers_set(&workers);
    kv_element* diagram = make(KV_DIAGRAM, {});
    d()->elements = list_push(d()->elements, v(diagram));
    const double values[3] = {1, 2, 3};
    const char* labels[1] = {"a"};
    double out[6] = {};
    int count = 9;

    EXPECT_EQ(pick_update_data(nullptr, 0, 1, values, labels), 1);
    EXPECT_EQ(pick_update_data(d(), 0, 1, values, labels), 52);
    EXPECT_EQ(pick_get_data(d(), 0, 2, &count, out, 0), 52);
    EXPECT_EQ(count, 0);

    // Not a diagram first: nothing reaches the workers.
    pick({f.line, diagram});
    calls = {};
    count = 9;
    // The status is 0 although no worker ran, so it does not tell whether data was delivered. The
    // zeroed count and the empty record do.
    EXPECT_EQ(pick_update_data(d(), 1, 1, values, labels), 0);
    EXPECT_EQ(pick_get_data(d(), 1, 2, &count, out, 0), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(calls.prim, nullptr);

    pick({diagram, f.line});
    EXPECT_EQ(pick_update_data(d(), 1, 1, values, labels), 7);
    EXPECT_EQ(calls.prim, elem_get_prim(diagram));
    EXPECT_EQ(calls.view, d()->view);
    EXPECT_EQ(calls.plane, 1);
    EXPECT_EQ(calls.values, values);
    EXPECT_EQ(calls.labels, labels);
    EXPECT_EQ(pick_get_data(d(), 3, 2, &count, out, 0), 0);
    EXPECT_EQ(calls.plane, 3);
    EXPECT_EQ(calls.capacity, 2);
    EXPECT_EQ(count, 2);

    // A deleted diagram is no longer valid.
    elem_delete(diagram);
    count = 9;
    // The worker would have set the count to 2; 0 shows that it was not asked.
    EXPECT_EQ(pick_get_data(d(), 3, 2, &count, out, 0), 0);
    EXPECT_EQ(count, 0);
    // The earlier workers must be put back, or later tests would reach these. The checks above are
    // EXPECT and not ASSERT, so a failed one does not skip this step.
    elem_diagram_workers_set(before);
}

class PropsView : public ViewTest {};

TEST_F(PropsView, AttributeChangeRepaintsAndValuesClearTheRedrawFlag) {
    redraw();
    EXPECT_EQ(at({25, 10}), black);
    pick({f.line});
    int red_index = 2;
    EXPECT_EQ(util_attr_set(f.drawing, KV_LINE_COLOR, nullptr, 0, &red_index, 0), 0);
    // The new colour is on the view without another redraw call, so the setter repainted the line
    // itself.
    EXPECT_EQ(at({25, 10}), red);
    EXPECT_EQ(at({60, 30}), black);

    double value = 3.0;
    f.drawing->needs_redraw = 1;
    EXPECT_EQ(pick_dyna_update(f.drawing, &value, 1, 0), 0);
    EXPECT_EQ(f.drawing->needs_redraw, 0);
    EXPECT_EQ(pick_dyna_update_base(f.drawing, &value, 1, 0), 0);
    // The call before left the flag at 0, so the base variant set it: it leaves the redraw to be
    // done, while pick_dyna_update clears the flag.
    EXPECT_EQ(f.drawing->needs_redraw, 1);
}

} // namespace
