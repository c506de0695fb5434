// The engine calls of the object definitions that have no element of their own (point labels,
// dimensions), of the text settings and of the count of the selection.
#include "kelvo_shim.h"
#include "workspace_support.h"

#include <functional>
#include <string>
#include <vector>

namespace model_test {
namespace {

using Calls = std::vector<std::string>;

using ObjectsOrderTest = WorkspaceTest;

// The number label (1) and the elevation label (0) each use their own fields. Fonts go to the
// engine one higher, 2 as 3, and background colours one lower, 5 as 4. Background 0 means none, so
// text type 4 and the background colour are both left out.
TEST_F(ObjectsOrderTest, PointLabelsTakeTheirOwnFields) {
    auto& p = ws->point_objects;
    p.SetLayer(6);
    p.SetNumberColor(3);
    p.SetNumberFont(2);
    p.SetNumberTextHeight(4.0);
    p.SetNumberTextWidth(0.7);
    p.SetNumberBgColor(5);
    p.SetElevColor(4);
    p.SetElevFont(3);
    p.SetElevTextHeight(2.5);
    p.SetElevTextWidth(0.6);
    p.SetElevBgColor(0);
    struct Row {
        int which;
        Calls calls;
        double height;
    };
    const Row rows[] = {
        {1,
         {"Kelvo_text_color_set(3,*)", "Kelvo_text_font_set(3,*)", "Kelvo_text_type_set(0,*)",
          "Kelvo_text_type_set(4,*)", "Kelvo_text_bgcolor_set(4,*)", "Kelvo_text_width_set(0.7,*)",
          "Kelvo_pick_set_layer(6,*)"},
         4.0},
        // No background, and font 3 has no letter width of its own.
        {0,
         {"Kelvo_text_color_set(4,*)", "Kelvo_text_font_set(4,*)", "Kelvo_text_type_set(0,*)",
          "Kelvo_pick_set_layer(6,*)"},
         2.5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.which);
        EXPECT_EQ(kelvo_shim::calls_during([&] { ws->ApplyPointLabelObject(r.which); }), r.calls);
        // The height is not sent to the engine but kept in the workspace, so it is checked apart
        // from the calls.
        EXPECT_EQ(ws->text_height, r.height);
    }
}

TEST_F(ObjectsOrderTest, DimensionGivesLineThenText) {
    auto& d = ws->dimension_objects;
    d.SetLayer(0); // the work layer
    d.SetLineColor(3);
    d.SetLineType(2);
    d.SetLineWidth(1);
    d.SetTextColor(5);
    d.SetTextFont(1);
    d.SetTextHeight(3.5);
    d.SetTextBgColor(2);
    // Layer 0 stands for the work layer, so the engine must receive that layer's number and not 0.
    const std::string layer = std::to_string(ws->layers.GetWorkLayer());
    // Unlike the point labels, a dimension sends its text height to the engine at once. Font 1
    // again becomes 2 and background 2 becomes 1.
    EXPECT_EQ(
        kelvo_shim::calls_during([&] { ws->ApplyDimensionObject(); }),
        (Calls{"Kelvo_line_color_set(3,*)", "Kelvo_line_type_set(2,*)", "Kelvo_line_width_set(1,*)",
               "Kelvo_pick_set_layer(" + layer + ",*)", "Kelvo_text_color_set(5,*)",
               "Kelvo_text_font_set(2,*)", "Kelvo_text_size_set(3.5,*)", "Kelvo_text_type_set(3,*)",
               "Kelvo_text_type_set(4,*)", "Kelvo_text_bgcolor_set(1,*)"}));
}

TEST_F(ObjectsOrderTest, TextSettingsStoredOrPassed) {
    // These three setters only store their values, so the log must stay empty.
    EXPECT_EQ(kelvo_shim::calls_during([&] {
                  ws->SetTextJustification(22);
                  ws->SetTextAngle(30.0);
                  ws->SetTextHeight(2.0);
              }),
              Calls{});
    EXPECT_EQ(ws->text_justification, 22);
    EXPECT_EQ(ws->text_angle, 30.0);
    EXPECT_EQ(ws->text_height, 2.0);
    int font = -1;
    int color = -1;
    EXPECT_EQ(kelvo_shim::calls_during([&] {
                  // Passed on unchanged, without the shift by one that the label and dimension
                  // fonts get. Both setters hand back the engine's status, and a refused colour is
                  // not reported as a message.
                  font = ws->SetTextFont(4);
                  color = ws->SetTextColor(128);
              }),
              (Calls{"Kelvo_text_font_set(4,*)", "Kelvo_text_color_set(128,*)"}));
    EXPECT_EQ(font, 0);
    EXPECT_EQ(color, 30); // the engine's answer: colour outside 0..127
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(ObjectsOrderTest, CountAsksTheEngineOnce) {
    uint32_t id = 0;
    for (double y : {60.0, 70.0, 80.0}) {
        // The ids 1, 2 and 3 keep the lines apart. Each CreateLine ends by clearing the selection,
        // so all three are picked together afterwards.
        ws->new_element_id = static_cast<int>(++id);
        ASSERT_EQ(ws->CreateLine(110, y, 190, y, 1), 1);
    }
    int32_t s = -1;
    Kelvo_pick_all(0, &s);
    int count = -1;
    const Calls calls = {"Kelvo_pick_get_count(*,*)", "Kelvo_buffer_clear(*)",
                         "Kelvo_pick_clear(*)"};
    EXPECT_EQ(kelvo_shim::calls_during([&] { count = ws->CountPickedElements(); }), calls);
    EXPECT_EQ(count, 3);
    // Counting clears the selection as its last step, so the second count finds 0. The calls are
    // the same even when nothing is selected.
    EXPECT_EQ(kelvo_shim::calls_during([&] { count = ws->CountPickedElements(); }), calls);
    EXPECT_EQ(count, 0);
}

} // namespace
} // namespace model_test
