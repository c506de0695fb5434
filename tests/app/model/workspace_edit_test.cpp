// Changes of the selected elements: their count, layer, colours and text, and the colours of a
// whole layer.
#include "workspace_support.h"

#include <functional>
#include <string>

namespace model_test {
namespace {

// Starts each test with three elements of known ids and no selection, then picks through the
// engine's calls and edits through the workspace. The results are read back with read_element,
// which fills ws->element and which the setter table also relies on to select the element. Errors
// show up as texts in messages, so the tests check both the return value and the exact list of
// messages.
class EditTest : public WorkspaceTest {
protected:
    // A line (id 1), a text (id 2) and a rectangle (id 3), none selected.
    void SetUp() override {
        WorkspaceTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so the check is repeated
        // here before ws is used.
        if (HasFatalFailure())
            return;
        ws->new_element_id = 1;
        ASSERT_EQ(ws->CreateLine(110, 60, 190, 80, 1), 1);
        ws->new_element_id = 2;
        ASSERT_EQ(ws->CreateText(120, 100, "Alt", 1), 1);
        ws->new_element_id = 3;
        ASSERT_EQ(ws->CreateRectangle(150, 150, 180, 170), 1);
    }
    // Static, so the captureless lambdas in the setter table can call it without an object.
    static void clear() {
        int32_t s = -1;
        Kelvo_pick_clear(&s);
    }
    static int32_t buffer_pop() {
        int32_t s = -1;
        Kelvo_buffer_pop(&s);
        return s;
    }
};

TEST_F(EditTest, CountEmptiesSelectionAndBuffer) {
    int32_t s = -1;
    // Puts an element into the buffer first; otherwise the pop below would report an empty buffer
    // whether or not the count had emptied it.
    ASSERT_EQ(Kelvo_pick_id(1, 0, &s), 0);
    Kelvo_buffer_copy(&s); // something in the buffer beforehand
    ASSERT_EQ(s, 0);
    Kelvo_pick_all(0, &s);
    ASSERT_EQ(selected_count(), 3);
    EXPECT_EQ(ws->CountPickedElements(), 3);
    EXPECT_EQ(selected_count(), 0);
    EXPECT_EQ(buffer_pop(), 54); // empty
    EXPECT_EQ(ws->CountPickedElements(), 0);
    EXPECT_EQ(selected_count(), 0);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(EditTest, SettersChangeTheSelectionOrReportTheCode) {
    using W = velmar::CDrawingWorkspace;
    struct Row {
        const char* what;
        uint32_t id; // the element selected
        std::function<int(W&)> set;
        std::function<bool(const velmar::CElementInfo&)> changed;
        std::function<int(W&)> refused;
        std::string message; // with the engine's code
    };
    // The layer and text rows are refused for an empty selection (code 52), the colour rows for a
    // value out of range, 128 or -1 (code 30).
    const Row rows[] = {
        {"layer", 1, [](W& w) { return w.SetPickedLayer(7); },
         [](const auto& e) { return e.layer == 7; },
         [](W& w) {
             clear();
             return w.SetPickedLayer(7);
         },
         "Folie konnte nicht geändert werden ! CODE:52"},
        {"line colour", 1, [](W& w) { return w.SetPickedLineColor(5); },
         [](const auto& e) { return e.line_color == 5; },
         [](W& w) { return w.SetPickedLineColor(128); },
         "Farbe konnte nicht geändert werden ! CODE:30"},
        {"fill colour", 3, [](W& w) { return w.SetPickedFillColor(16); },
         [](const auto& e) { return e.fill_color == 16; },
         [](W& w) { return w.SetPickedFillColor(-1); },
         "Farbe konnte nicht geändert werden ! CODE:30"},
        {"text", 2, [](W& w) { return w.ChangePickedText("Neu"); },
         [](const auto& e) { return e.text == "Neu"; },
         [](W& w) {
             clear();
             return w.ChangePickedText("Neu");
         },
         "Text konnte nicht geändert werden ! CODE:52"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Messages pile up over the rows, and the last check compares the whole list.
        messages.texts.clear();
        read_element(r.id);
        EXPECT_EQ(r.set(*ws), 1);
        // Read again, so the check sees what the engine now holds and not the copy from before the
        // change.
        read_element(r.id);
        EXPECT_TRUE(r.changed(ws->element));
        EXPECT_TRUE(messages.texts.empty());
        EXPECT_EQ(r.refused(*ws), 0);
        EXPECT_EQ(messages.texts, std::vector<std::string>{r.message});
    }
}

TEST_F(EditTest, LayerColourGoesToLinesAndTexts) {
    int32_t s = -1;
    Kelvo_pick_clear(&s);
    Kelvo_pick_all(0, &s);
    ASSERT_EQ(ws->SetPickedLayer(7), 1);
    Kelvo_pick_clear(&s);
    // The control element: a line on layer 8 that must keep its colour when layer 7 is recoloured.
    ws->new_element_id = 4;
    ws->line_objects.SetLayer(8);
    ASSERT_EQ(ws->CreateLine(120, 70, 180, 90, 1), 1);

    EXPECT_EQ(ws->SetLayerColor(7, 9), 1);
    EXPECT_EQ(selected_count(), 0);
    read_element(1);
    EXPECT_EQ(ws->element.line_color, 9);
    read_element(2);
    EXPECT_EQ(ws->element.text_color, 9);
    read_element(4); // another layer
    EXPECT_NE(ws->element.line_color, 9);
    Kelvo_pick_clear(&s);

    // A layer without elements: 0 and no message.
    EXPECT_EQ(ws->SetLayerColor(1000, 9), 0);
    EXPECT_TRUE(messages.texts.empty());
    // Layer 7 has elements, so here the 0 comes from the refused colour and brings a message,
    // unlike the empty layer above.
    EXPECT_EQ(ws->SetLayerColor(7, 128), 0);
    EXPECT_EQ(messages.texts,
              std::vector<std::string>{"Farbe konnte nicht geändert werden ! CODE:30"});
}

} // namespace
} // namespace model_test
