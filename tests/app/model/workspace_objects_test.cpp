// Object definitions applied to new elements, the names written on them, and the selections by
// definition name and object name.
#include "workspace_support.h"

#include <functional>
#include <string>

namespace model_test {
namespace {

class ObjectsTest : public WorkspaceTest {
protected:
    // A line with the id carrying the bytes as association number.
    static void line_with(uint32_t id, int number, const std::string& bytes) {
        // The start moves right with the id, so lines made with different ids don't lie on each
        // other.
        const kelvo_point p[2] = {{110.0 + id, 60}, {190, 80}};
        int32_t s = -1;
        Kelvo_element_new(KELVO_LINE, 2, p, 0, nullptr, &id, &s);
        ASSERT_EQ(s, 0);
        // Works on the new line because creating an element leaves it selected. The length is
        // passed along with the bytes, so a name is stored exactly as long as the test gives it.
        Kelvo_pick_set_assoz(number, 0, bytes.data(), static_cast<int32_t>(bytes.size()), &s);
        ASSERT_EQ(s, 0);
        Kelvo_pick_clear(&s);
    }
    static kelvo_device_point device(double x, double y) {
        kelvo_device_point p{0, 0};
        int32_t s = -1;
        Kelvo_world_to_view(x, y, &p, &s);
        return p;
    }
};

TEST_F(ObjectsTest, LineAndAreaDefinitionsGiveTheirAttributes) {
    ws->SetLayer(7);
    ws->line_objects.SetLineColor(3);
    ws->line_objects.SetLineType(0); // raised to 1
    ws->line_objects.SetLineWidth(2);
    // The Create calls give their element this id, and read_element() then finds it by that id. It
    // has to be set before each call whose result is inspected.
    ws->new_element_id = 1;
    ASSERT_EQ(ws->CreateLine(110, 60, 190, 80, 1), 1);
    read_element(1);
    EXPECT_EQ(ws->element.line_color, 3);
    EXPECT_EQ(ws->element.line_type, 1);
    EXPECT_EQ(ws->element.line_width, 2);
    // The layer comes from SetLayer(7) above, the work layer, because the line definition names
    // none of its own.
    EXPECT_EQ(ws->element.layer, 7);

    ws->area_objects.SetLineColor(4);
    ws->area_objects.SetLineType(2);
    ws->area_objects.SetFillColor(9);
    ws->area_objects.SetFillType(5); // fill style 2, index 4
    ws->new_element_id = 2;
    ASSERT_EQ(ws->CreateRectangle(120, 70, 160, 90), 1);
    read_element(2);
    EXPECT_EQ(ws->element.line_color, 4);
    EXPECT_EQ(ws->element.line_type, 2);
    EXPECT_EQ(ws->element.fill_color, 9);
    EXPECT_EQ(ws->element.fill_pattern, 5);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(ObjectsTest, DefinitionLayerGoesToTheSelection) {
    // The layer step moves the current selection: the definition's layer above 0, else the
    // work layer.
    line_with(1, 2, "x");
    int32_t s = -1;
    // line_with() leaves nothing selected, so the line is picked again before the definition is
    // applied. InquirePicked then refreshes ws->element after each change.
    ASSERT_EQ(Kelvo_pick_id(1, 0, &s), 0);
    ws->line_objects.SetLayer(12);
    ws->ApplyLineObject();
    ws->InquirePicked(1);
    EXPECT_EQ(ws->element.layer, 12);
    ws->line_objects.SetLayer(0);
    ws->ApplyLineObject();
    ws->InquirePicked(1);
    EXPECT_EQ(ws->element.layer, ws->layers.GetWorkLayer());
}

TEST_F(ObjectsTest, TextDefinitionSetsWidthOnlyForTheFirstFonts) {
    auto& t = ws->text_objects;
    t.SetTextColor(5);
    t.SetLetterHeight(4.5);
    t.SetLetterWidth(0.7);
    t.SetJustification(4); // row 1, column 1: code 22
    int32_t s = -1;
    // The two fonts lie on either side of the limit: font 2 still takes the definition's width,
    // font 3 doesn't.
    for (int font : {2, 3}) {
        SCOPED_TRACE(font);
        // A known width that differs from the definition's 0.7. If it is still 0.3 afterwards,
        // ApplyTextObject left the engine's width alone.
        Kelvo_text_width_set(0.3, &s);
        t.SetFont(font);
        ws->ApplyTextObject();
        double width = 0.0;
        Kelvo_text_width_get(&width, &s);
        EXPECT_DOUBLE_EQ(width, font < 3 ? 0.7 : 0.3);
        int32_t type = 0, engine_font = 0, color = 0;
        double size = 0.0, slant = 0.0;
        Kelvo_text_attribs_get(&type, &engine_font, &color, &size, &slant, &s);
        // The engine counts fonts one higher than the definition, so 2 becomes 3 and 3 becomes 4.
        EXPECT_EQ(engine_font, font + 1);
        EXPECT_EQ(color, 5);
    }
    EXPECT_EQ(ws->text_height, 4.5);
    EXPECT_EQ(ws->text_justification, 22);
}

TEST_F(ObjectsTest, NamesAreCutToTwentyCharacters) {
    // The name has 25 characters. The first 20 end within the last word, after "Lini".
    ws->line_objects.RenameCurrent("Eine sehr lange Linienart");
    ws->new_element_id = 1;
    ASSERT_EQ(ws->CreateLine(110, 60, 190, 80, 1), 1);
    read_element(1);
    EXPECT_EQ(assoz(2), "Eine sehr lange Lini");
}

TEST_F(ObjectsTest, DefinitionNamesMatchWholeObjectNamesByPrefix) {
    struct Row {
        const char* what;
        int number;
        std::function<int(velmar::CDrawingWorkspace&)> select;
        // Null marks the row that searches for typed text. It has no definition to rename and
        // follows the looser rule, where a name need only begin with the text.
        velmar::CObjDefTable* table;
    };
    const Row rows[] = {
        {"text", 1, [](auto& w) { return w.SelectCurrentTextObject(); }, &ws->text_objects},
        {"line", 2, [](auto& w) { return w.SelectCurrentLineObject(); }, &ws->line_objects},
        {"area", 3, [](auto& w) { return w.SelectCurrentAreaObject(); }, &ws->area_objects},
        {"point", 4, [](auto& w) { return w.SelectCurrentPointObject(); }, &ws->point_objects},
        {"dimension", 5, [](auto& w) { return w.SelectCurrentDimensionObject(); },
         &ws->dimension_objects},
        {"multiline", 6, [](auto& w) { return w.SelectCurrentMultilineObject(); },
         &ws->multiline_objects},
        {"object name", 10, [](auto& w) { return w.SelectByObjectName("Def 1"); }, nullptr},
    };
    const std::string long_name = "Eine sehr lange Linienart";
    // Runs on across the rows, so each line gets its own id. After a row's lines are made it is
    // the id of the last one, which carries the long name cut to 20 characters.
    uint32_t id = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        if (r.table != nullptr) {
            ASSERT_EQ(r.table->RenameCurrent("Def 1"), 1);
        }
        EXPECT_EQ(r.select(*ws), 0); // nothing carries it yet
        line_with(++id, r.number, "Def 1");
        const uint32_t exact = id;
        line_with(++id, r.number, "Def 10");
        line_with(++id, r.number, "Def 2");
        // Same name under a different association number, which must not be found. The choice of 3
        // for row 2 keeps the number different in that row as well.
        line_with(++id, r.number == 2 ? 3 : 2, "Def 1"); // another association
        line_with(++id, r.number, "De");                 // shorter than the name
        line_with(++id, r.number, long_name.substr(0, 20));
        EXPECT_EQ(r.select(*ws), 1);
        int32_t s = -1;
        if (r.table != nullptr) {
            // The whole name: "Def 10" is another definition.
            EXPECT_EQ(selected_count(), 1);
            uint32_t found = 0;
            Kelvo_pick_get_id(&found, &s);
            EXPECT_EQ(found, exact);
            // A name past 20 characters is found as it was written, cut.
            ASSERT_EQ(r.table->RenameCurrent(long_name), 1);
            EXPECT_EQ(r.select(*ws), 1);
            Kelvo_pick_get_id(&found, &s);
            // The definition now has the full 25 characters but the line just the first 20, so the
            // search must cut the name in the same way as the writing did.
            EXPECT_EQ(found, id);
            EXPECT_EQ(selected_count(), 1);
            // The same search called directly with the association number. It finds "Def 1"
            // although the definition has been renamed since, because it goes by the name it is
            // given.
            EXPECT_EQ(ws->SelectByDefinitionName(r.number, "Def 1"), 1);
            EXPECT_EQ(selected_count(), 1);
        } else {
            // Typed free text: every object name that begins with it.
            EXPECT_EQ(selected_count(), 2);
        }
        // Deletes the row's lines so that the next row starts with an empty drawing and its first
        // search can return 0.
        Kelvo_pick_clear(&s);
        Kelvo_pick_all(0, &s);
        Kelvo_pick_delete(&s);
        Kelvo_pick_clear(&s);
    }
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(ObjectsTest, UpdatesRestyleExactlyTheDefinitionsElements) {
    using W = velmar::CDrawingWorkspace;
    // One row per kind of definition. Every row goes through the same steps: two elements under
    // different names, a change to the definition, the update, then checks of the attributes and,
    // where probe is set, of the screen.
    struct Row {
        const char* what;
        velmar::CObjDefTable* table;
        std::function<void(int color)> restyle; // the definition changed in its editor
        std::function<void(double y)> create;   // an element of the current definition at y
        std::function<int(W&)> update;
        std::function<int(const velmar::CElementInfo&)> color; // the restyled field
        bool probe;                                            // pixels on the element at y
        bool covering; // a short line on top of the element, inside its box
    };
    const Row rows[] = {
        {"line", &ws->line_objects, [&](int c) { ws->line_objects.SetLineColor(c); },
         [&](double y) { ASSERT_EQ(ws->CreateLine(110, y, 190, y, 1), 1); },
         [](W& w) { return w.UpdateLineObjectElements(); },
         [](const auto& e) { return e.line_color; }, true, false},
        {"area", &ws->area_objects, [&](int c) { ws->area_objects.SetFillColor(c); },
         [&](double y) { ASSERT_EQ(ws->CreateRectangle(120, y - 10, 180, y + 10), 1); },
         [](W& w) { return w.UpdateAreaObjectElements(); },
         [](const auto& e) { return e.fill_color; }, true, true},
        {"text", &ws->text_objects, [&](int c) { ws->text_objects.SetTextColor(c); },
         [&](double y) { ASSERT_EQ(ws->CreateText(120, y, "T", 1), 1); },
         [](W& w) { return w.UpdateTextObjectElements(); },
         [](const auto& e) { return e.text_color; }, false, false},
    };
    // With a solid fill, the probed point inside the rectangle shows the fill colour itself and
    // doesn't depend on where a pattern leaves gaps.
    ws->area_objects.SetFillType(1); // solid
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        r.restyle(2);
        // A single definition is renamed between the two elements. Each element keeps the name it
        // was created with, so the first carries "Weg 10" and the second "Weg 1". The current name
        // is a prefix of the other, which an update by prefix would get wrong.
        ASSERT_EQ(r.table->RenameCurrent("Weg 10"), 1);
        ws->new_element_id = 2;
        r.create(160);
        ASSERT_EQ(r.table->RenameCurrent("Weg 1"), 1);
        ws->new_element_id = 1;
        r.create(100);
        // A short line of another colour on top of the first element.
        const kelvo_point crossing[2] = {{130, 95}, {130, 105}};
        uint32_t crossing_id = 9;
        int32_t s = -1;
        // Colour 7 differs from the 2 and 5 used for the elements, so the crossing line can be
        // told from what lies under it.
        Kelvo_line_color_set(7, &s);
        Kelvo_element_new(KELVO_LINE, 2, crossing, 0, nullptr, &crossing_id, &s);
        ASSERT_EQ(s, 0);
        Kelvo_pick_draw(&s);
        Kelvo_pick_clear(&s);
        // The points a and b lie on the two elements at x = 150, clear of the crossing line at x =
        // 130. The other two lie on the crossing line at y = 97 and 104, beside the line element
        // at y = 100 but inside the rectangle, which spans 90 to 110.
        const kelvo_device_point a = device(150, 100);
        const kelvo_device_point b = device(150, 160);
        const kelvo_device_point cross = device(130, 97);
        const kelvo_device_point on_crossing = device(130, 104);
        const std::uint32_t before = pixel(a.x, a.y);
        if (r.probe) {
            ASSERT_EQ(pixel(b.x, b.y), before);
        }
        if (r.covering) {
            ASSERT_EQ(pixel(cross.x, cross.y), pixel(on_crossing.x, on_crossing.y));
        }
        read_element(2);
        const int layer = ws->element.layer;
        // Makes sure that the second element isn't on layer 9 already; otherwise the later check
        // that it kept its layer would prove nothing.
        ASSERT_NE(layer, 9);

        r.table->SetLayer(9);
        r.restyle(5);
        // The update finds its elements by the current name "Weg 1", sets colour 5 and layer 9 on
        // them, redraws them and leaves nothing selected.
        EXPECT_EQ(r.update(*ws), 1);
        EXPECT_EQ(selected_count(), 0);
        read_element(1);
        EXPECT_EQ(r.color(ws->element), 5);
        EXPECT_EQ(ws->element.layer, 9);
        read_element(2); // "Weg 10" is another definition
        EXPECT_EQ(r.color(ws->element), 2);
        EXPECT_EQ(ws->element.layer, layer);
        Kelvo_pick_clear(&s);
        if (r.probe) {
            // Redrawn unselected: as an element drawn with the new definition.
            EXPECT_NE(pixel(a.x, a.y), before);
            EXPECT_EQ(pixel(b.x, b.y), before);
            // Draws a fresh element with the changed definition as the reference. The updated one
            // must show the same pixel, which a redraw in a selection colour would not.
            ws->new_element_id = 3;
            r.create(220);
            const kelvo_device_point c = device(150, 220);
            EXPECT_EQ(pixel(a.x, a.y), pixel(c.x, c.y));
        }
        if (r.covering) {
            // The line on top keeps its pixels although the element was drawn anew.
            EXPECT_EQ(pixel(cross.x, cross.y), pixel(on_crossing.x, on_crossing.y));
        }

        // No element carries the current name: nothing changes.
        ASSERT_EQ(r.table->RenameCurrent("Weg 2"), 1);
        r.restyle(6);
        // Finding no element still counts as success, so the return value doesn't tell whether
        // something was restyled. Element 1 keeps colour 5 because it still carries "Weg 1".
        EXPECT_EQ(r.update(*ws), 1);
        read_element(1);
        EXPECT_EQ(r.color(ws->element), 5);
        Kelvo_pick_clear(&s);
        EXPECT_EQ(selected_count(), 0);

        Kelvo_pick_all(0, &s);
        Kelvo_pick_delete(&s);
        Kelvo_pick_clear(&s);
        // Redraws the view after the deletion, so the next row's pixel probes don't meet remains
        // of this one at the same coordinates.
        ws->UpdateView();
    }
    EXPECT_TRUE(messages.texts.empty());
}

} // namespace
} // namespace model_test
