// The element record: what an inquiry of the picked element reads, what writing it back changes,
// the associations and heights it carries, and the fill pattern numbers.
#include "workspace_support.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/model/plane_geometry.h"

namespace model_test {
namespace {

// Each test makes an element through the Kelvo calls, reads it into ws->element with
// InquirePicked, and often writes it back with ChangePicked. The helpers are static and pass no
// handle: they and the workspace meet only in the library's current selection. ChangePicked leaves
// that selection empty, so a test must call select again before it reads the element back or asks
// for an association.
class InquiryTest : public WorkspaceTest {
protected:
    // Makes an element with the id and leaves it alone selected.
    void make(int type, const std::vector<kelvo_point>& points, uint32_t id,
              const std::string& bytes = {}) {
        int32_t s = -1;
        // An empty point list or byte string goes in as a null pointer with count 0, as for the
        // symbols below. A failed ASSERT leaves only this helper, so the calling test still runs
        // on.
        ASSERT_EQ(Kelvo_element_new(type, static_cast<int16_t>(points.size()),
                                    points.empty() ? nullptr : points.data(),
                                    static_cast<int16_t>(bytes.size()),
                                    bytes.empty() ? nullptr : bytes.c_str(), &id, &s),
                  0);
        select(id);
    }
    void make_text(double x, double y, double angle, const std::string& text, uint32_t id) {
        // The third value is the angle in radians, which an inquiry gives back as direction. The
        // point count is passed as 0 although five doubles follow; the record of such a text still
        // answers point_count 3.
        const double place[5] = {x, y, angle, 1.0, 11.0};
        int32_t s = -1;
        ASSERT_EQ(Kelvo_element_new(KELVO_TEXT, 0, place, static_cast<int16_t>(text.size()),
                                    text.c_str(), &id, &s),
                  0);
        select(id);
    }
    static void select(uint32_t id) {
        int32_t s = -1;
        // Without the clear, an element picked earlier could stay in the selection, and the calls
        // that follow would work on both.
        Kelvo_pick_clear(&s);
        ASSERT_EQ(Kelvo_pick_id(id, 0, &s), 0);
    }
    // Works on the current selection, so make or select has to come first. The length is passed
    // along with the bytes because the heights contain zero bytes, at which a C string would end.
    static void set_assoz(int number, const std::string& bytes) {
        int32_t s = -1;
        ASSERT_EQ(
            Kelvo_pick_set_assoz(number, 0, bytes.data(), static_cast<int32_t>(bytes.size()), &s),
            0);
    }
    // Two doubles as the 16 little-endian bytes of a heights association.
    static std::string heights(double base, double object) {
        std::string bytes;
        for (double v : {base, object}) {
            // Shifting the integer puts the low byte first whatever the byte order of the host.
            // 1.5 is 0x3FF8000000000000, so it becomes six zero bytes, then F8 and 3F.
            std::uint64_t bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            for (int i = 0; i < 8; ++i, bits >>= 8)
                bytes += static_cast<char>(bits & 0xffu);
        }
        return bytes;
    }
};

TEST_F(InquiryTest, DirectionAngleOfLinesTextsAndOthers) {
    make(KELVO_LINE, {{0.0, 0.0}, {0.0, 1.0}}, 1);
    ws->InquirePicked(1);
    EXPECT_EQ(ws->element.kind, KELVO_LINE);
    EXPECT_EQ(ws->element.point_count, 2);
    // The expected value is a quarter turn cut to seven decimals. EXPECT_DOUBLE_EQ allows only
    // four units in the last place, so a full-precision pi/2 would fail here.
    EXPECT_DOUBLE_EQ(ws->element.direction, 1.5707963);

    make_text(150.0, 100.0, 0.5, "Haus", 2);
    ws->InquirePicked(1);
    EXPECT_EQ(ws->element.kind, KELVO_TEXT);
    EXPECT_EQ(ws->element.text, "Haus");
    EXPECT_EQ(ws->element.second_count, 4);
    EXPECT_DOUBLE_EQ(ws->element.direction, 0.5);

    make(KELVO_RECTANGLE, {{120.0, 60.0}, {140.0, 90.0}}, 3);
    ws->InquirePicked(1);
    EXPECT_EQ(ws->element.kind, KELVO_RECTANGLE);
    // The text before left 0.5 in the record, so 0.0 shows that a kind without a direction resets
    // it.
    EXPECT_EQ(ws->element.direction, 0.0);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(InquiryTest, SymbolRecordTextIsItsFileTitle) {
    make(KELVO_SYMBOL, {}, 4);
    set_assoz(8, "BAUM");
    ws->InquirePicked(0);
    EXPECT_EQ(ws->element.kind, KELVO_SYMBOL);
    EXPECT_EQ(ws->element.text, "BAUM");
    EXPECT_EQ(ws->element.id, 4);

    // Without the association the text is empty, not the previous element's.
    make(KELVO_SYMBOL, {}, 5);
    ws->InquirePicked(0);
    EXPECT_EQ(ws->element.text, "");
}

TEST_F(InquiryTest, LargePolygonIsReadAndWrittenBackWhole) {
    std::vector<kelvo_point> ring;
    // The last angle is 499 * 0.01256 = 6.267, just short of a full turn, so the ring does not
    // come back onto its first point.
    for (int i = 0; i < 500; ++i)
        ring.push_back(
            {150.0 + 40.0 * std::cos(i * 0.01256), 150.0 + 40.0 * std::sin(i * 0.01256)});
    make(KELVO_POLYGON, ring, 6);
    ws->InquirePicked(1);
    ASSERT_EQ(ws->element.kind, KELVO_POLYGON);
    ASSERT_EQ(ws->element.point_count, 500);
    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(ws->element.points[i].x, ring[i].x) << i;
        ws->element.points[i].x += 1.0;
    }
    ws->ChangePicked();
    EXPECT_TRUE(messages.texts.empty());

    select(6);
    // Cuts the record down to one point, so that the second inquiry has to fill all 500 from the
    // element and the checks cannot pass on points left over from the loop above.
    ws->element.points.assign(1, {});
    ws->InquirePicked(1);
    ASSERT_EQ(ws->element.point_count, 500);
    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(ws->element.points[i].x, ring[i].x + 1.0) << i;
        ASSERT_EQ(ws->element.points[i].y, ring[i].y) << i;
    }
}

TEST_F(InquiryTest, LongAssociationsAreCopiedWhole) {
    const std::string name(1000, 'L');
    const std::string object(1000, 'O');
    std::string title(1000, 'S');
    title[0] = '\xE4'; // CP1252 bytes pass unchanged
    make(KELVO_LINE, {{100.0, 100.0}, {200.0, 100.0}}, 7);
    set_assoz(2, name);
    set_assoz(10, object);
    ws->InquirePicked(1);
    EXPECT_EQ(ws->element.name, name);
    EXPECT_EQ(ws->element.object_name, object);
    std::string text;
    EXPECT_EQ(ws->GetObjectAssociation(text, 2), 1);
    EXPECT_EQ(text, name);
    // No association 9 was set. The string still holds the name from the call before, so the check
    // after this one proves that a miss empties it.
    EXPECT_EQ(ws->GetObjectAssociation(text, 9), 0);
    EXPECT_EQ(text, "");

    // The record still holds the line's name and object name here; the inquiry of the symbol must
    // clear both.
    make(KELVO_SYMBOL, {}, 8);
    set_assoz(8, title);
    ws->InquirePicked(1);
    EXPECT_EQ(ws->element.text, title);
    EXPECT_EQ(ws->element.name, ""); // a symbol carries no object association
    EXPECT_EQ(ws->element.object_name, "");
}

TEST_F(InquiryTest, MultilineMemberAnswersItsMultilineDefinition) {
    make(KELVO_LINE, {{100.0, 100.0}, {200.0, 100.0}}, 9);
    set_assoz(2, "Linie");
    set_assoz(6, "Mauer");
    ws->InquirePicked(0);
    std::string text;
    // With -1 in place of a number, association 6 is answered ahead of association 2, although the
    // line carries both.
    EXPECT_EQ(ws->GetObjectAssociation(text, -1), 1);
    EXPECT_EQ(text, "Mauer");
}

// Only a value of exactly 16 bytes counts as heights. The axis number is 8 bytes long and is
// neither read as heights nor overwritten. Zero heights create no association where there is none,
// but they replace existing heights with 16 zero bytes instead of deleting them.
TEST_F(InquiryTest, HeightsAreSixteenBytesOnly) {
    struct Case {
        const char* what;
        std::string stored;  // "<none>": no association 7
        double base, object; // in the record before storing
        int read;            // GetPickedHeights
        double read_base, read_object;
        std::string after; // association 7 after StorePickedHeights
    };
    const std::string axis = "   12345"; // a multiline axis's group number
    const std::vector<Case> cases = {
        {"heights", heights(1.5, 2.5), 3.0, 4.0, 1, 1.5, 2.5, heights(3.0, 4.0)},
        {"cleared heights", heights(1.5, 2.5), 0.0, 0.0, 1, 1.5, 2.5, heights(0.0, 0.0)},
        {"no heights, none given", "<none>", 0.0, 0.0, 0, 0.0, 0.0, "<none>"},
        {"no heights, given", "<none>", 0.0, 7.0, 0, 0.0, 0.0, heights(0.0, 7.0)},
        {"axis group", axis, 3.0, 4.0, 0, 0.0, 0.0, axis},
        {"axis group, none given", axis, 0.0, 0.0, 0, 0.0, 0.0, axis},
    };
    uint32_t id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new id for each case, 101 to 106, gives each a fresh line that carries no association
        // 7 from the case before.
        make(KELVO_LINE, {{100.0, 100.0}, {200.0, 120.0}}, ++id);
        if (c.stored != "<none>")
            set_assoz(7, c.stored);
        // A stale value that GetPickedHeights must overwrite even when it answers 0.
        ws->element.base_height = 9.0;
        EXPECT_EQ(ws->GetPickedHeights(), c.read);
        EXPECT_EQ(ws->element.base_height, c.read_base);
        EXPECT_EQ(ws->element.object_height, c.read_object);
        ws->element.base_height = c.base;
        ws->element.object_height = c.object;
        // Answers 1 also where it leaves the association alone, as for the axis group. The
        // selection survives the call: assoz reads the same element next without a new select.
        EXPECT_EQ(ws->StorePickedHeights(), 1);
        EXPECT_EQ(assoz(7), c.after);
        EXPECT_EQ(ws->element.base_height, c.base);
        EXPECT_EQ(ws->element.object_height, c.object);
    }
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(InquiryTest, WritingBackChangesTheElement) {
    make(KELVO_RECTANGLE, {{120.0, 60.0}, {140.0, 90.0}}, 20);
    set_assoz(10, "Altbau");
    ws->InquirePicked(1);
    EXPECT_EQ(ws->element.object_name, "Altbau");
    ws->element.layer = 5;
    ws->element.line_color = 3;
    ws->element.line_width = 2;
    ws->element.line_type = 2;
    ws->element.fill_color = 6;
    ws->element.fill_pattern = 5;
    // Writing back changes the id too, so from here on the element is found under 77 and no longer
    // under 20.
    ws->element.id = 77;
    ws->element.base_height = 1.25;
    ws->element.object_height = 3.5;
    ws->element.object_name = "Haus";
    ws->ChangePicked();
    EXPECT_TRUE(messages.texts.empty());

    int32_t picked = -1;
    int32_t s = -1;
    Kelvo_pick_get_count(&picked, &s);
    EXPECT_EQ(picked, 0); // the change ends with an empty selection

    select(77);
    // A fresh record makes sure that the values checked below come from the element and not from
    // the assignments above.
    ws->element = velmar::CElementInfo{};
    ws->InquirePicked(1);
    EXPECT_EQ(ws->element.kind, KELVO_RECTANGLE);
    EXPECT_EQ(ws->element.id, 77);
    EXPECT_EQ(ws->element.layer, 5);
    EXPECT_EQ(ws->element.line_color, 3);
    EXPECT_EQ(ws->element.line_width, 2);
    EXPECT_EQ(ws->element.line_type, 2);
    EXPECT_EQ(ws->element.fill_color, 6);
    EXPECT_EQ(ws->element.fill_pattern, 5);
    // Pattern 5 is stored as index 4, one less, as for all patterns from 2 to 26.
    EXPECT_EQ(ws->element.fill_index, 4);
    EXPECT_EQ(ws->element.base_height, 1.25);
    EXPECT_EQ(ws->element.object_height, 3.5);
    EXPECT_EQ(ws->element.object_name, "Haus");

    // An empty object name deletes the association.
    ws->element.object_name.clear();
    ws->ChangePicked();
    select(77);
    EXPECT_EQ(assoz(10), "<none>");
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(InquiryTest, ShortenedTextPassesItsNewLength) {
    make_text(150.0, 100.0, 0.0, "Wohnhaus", 30);
    ws->InquirePicked(1);
    // Only the string changes; second_count still says 8 from "Wohnhaus". The new length therefore
    // has to come from the string itself.
    ws->element.text = "Wohn";
    ws->ChangePicked();
    select(30);
    ws->InquirePicked(1);
    EXPECT_EQ(ws->element.text, "Wohn");
    EXPECT_EQ(ws->element.second_count, 4);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(InquiryTest, PolylineKeepsItsFlagsWhenWrittenBack) {
    int32_t s = -1;
    const kelvo_point path[3] = {{100.0, 100.0}, {150.0, 140.0}, {200.0, 100.0}};
    const uint32_t id = 31;
    // For a polyline the second count carries the flags, here 3, and no bytes go with it, hence
    // the null pointer. Writing back must not replace it with the length of the empty text.
    ASSERT_EQ(Kelvo_element_new(KELVO_POLYLINE, 3, path, 3, nullptr, &id, &s), 0);
    select(id);
    ws->InquirePicked(1);
    ASSERT_EQ(ws->element.second_count, 3);
    ws->element.line_color = 4;
    ws->ChangePicked();
    select(id);
    ws->InquirePicked(1);
    EXPECT_EQ(ws->element.second_count, 3);
    EXPECT_EQ(ws->element.line_color, 4);
}

TEST_F(InquiryTest, TextTypeBackgroundWinsOverFrame) {
    struct Case {
        int frame, background;
        int text_type, bg_color;
    };
    // A background n above 0 gives text type 4 and colour n - 1, so 3 becomes colour 2 even with
    // the frame set. The frame alone gives type 8, neither gives type 3. A bg_color of -1 means
    // that the colour is not checked.
    const Case cases[] = {{0, 0, 3, -1}, {1, 0, 8, -1}, {1, 3, 4, 2}, {0, 1, 4, 0}};
    uint32_t id = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << " background " << c.background);
        make_text(150.0, 100.0, 0.0, "Text", ++id);
        ws->InquirePicked(1);
        ws->element.frame = c.frame;
        ws->element.background = c.background;
        ws->ChangePicked();
        select(id);
        ws->InquirePicked(1); // makes the element's attributes current
        EXPECT_EQ(ws->element.text_type, c.text_type);
        if (c.bg_color >= 0) {
            int32_t color = -1;
            int32_t s = -1;
            Kelvo_text_bgcolor_get(&color, &s);
            EXPECT_EQ(color, c.bg_color);
        }
    }
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(InquiryTest, NothingSelectedKeepsKindAndCounts) {
    make_text(150.0, 100.0, 0.0, "Haus", 50);
    ws->InquirePicked(1);
    int32_t s = -1;
    Kelvo_pick_clear(&s);
    // An inquiry without a selection reports nothing and clears only part of the record: text, id
    // and mask are reset, while kind and both counts still describe the text "Haus". A caller
    // cannot tell from the kind alone that an element was read.
    ws->InquirePicked(1);
    EXPECT_EQ(ws->element.kind, KELVO_TEXT);
    EXPECT_EQ(ws->element.point_count, 3);
    EXPECT_EQ(ws->element.second_count, 4);
    EXPECT_EQ(ws->element.text, "");
    EXPECT_EQ(ws->element.id, 0);
    EXPECT_EQ(ws->element.mask, 0);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(InquiryTest, OneMessagePerRefusedChange) {
    struct Case {
        const char* what;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"nothing selected",
         {"Folie konnte nicht geändert werden ! CODE:52",
          "3D-Werte konnten nicht gespeichert werden ! CODE:52"}},
        {"text too long", {"Text konnte nicht geändert werden ! CODE:10"}},
        {"object name too long", {"3D-Werte konnten nicht gespeichert werden ! CODE:10"}},
    };
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        make_text(150.0, 100.0, 0.0, "Haus", static_cast<uint32_t>(61 + i));
        ws->InquirePicked(1);
        // An empty selection is reported twice, once for the layer and once for the 3D values; the
        // steps between them stay silent.
        if (i == 0) {
            int32_t s = -1;
            Kelvo_pick_clear(&s);
        } else if (i == 1) {
            // More than the 32767 that a 16-bit byte count, as make_text passes it, can hold.
            ws->element.text.assign(40000, 'x');
        } else {
            // The refusal shows up as the message about the 3D values, since the object name has
            // none of its own.
            ws->element.object_name.assign(70000, 'o');
        }
        messages.texts.clear();
        ws->ChangePicked();
        EXPECT_EQ(messages.texts, c.texts);
    }
}

TEST_F(InquiryTest, FillPatternNumbersSetStyleAndIndex) {
    for (int n = -1; n <= 27; ++n) {
        SCOPED_TRACE(n);
        int32_t s = -1;
        // Style 1 with index 5 is set anew on each pass, so a number that sets nothing shows as
        // this pair and not as the result of the number before.
        Kelvo_fill_style_set(1, &s);
        Kelvo_fill_type_set(5, &s);
        ws->SetFillPattern(n);
        int32_t style = -1, index = -1, color = -1;
        Kelvo_fill_attribs_get(&style, &index, &color, &s);
        int want_style = 1, want_index = 5; // -1 and 27 set nothing, 1 keeps the index
        if (n == 0) {
            want_style = 4;
            want_index = 13;
        } else if (n >= 2 && n <= 26) {
            // Pattern 9 gives style 2 with index 8, pattern 10 style 4 with index 9. Pattern 14
            // gives style 4 with index 13, the same pair as pattern 0.
            want_style = n <= 9 ? 2 : 4;
            want_index = n - 1;
        }
        EXPECT_EQ(style, want_style);
        EXPECT_EQ(index, want_index);
        // The inverse gives the number back, but 14, which is pattern 0's pair.
        const int back = velmar::geometry::FillPatternIndex(style, index);
        if (n >= 0 && n <= 26)
            EXPECT_EQ(back, n == 14 ? 0 : n);
        else
            EXPECT_EQ(back, 1);
    }
}

} // namespace
} // namespace model_test
