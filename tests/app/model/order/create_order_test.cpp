// Element creation: the engine calls in their order, and the reports of refused elements.
#include "kelvo_shim.h"
#include "workspace_support.h"

#include <functional>
#include <string>
#include <vector>

namespace model_test {
namespace {

// Checks what the Create and Place methods of the workspace send to the engine, and what they
// report when the engine refuses. SetUp gives the current line object a name and attributes, which
// CreateLine must apply before it makes the element. The refusal test lets the shim answer in
// place of the library, so failures can be forced for each kind of element. The last test covers
// setters and stacking calls whose arguments are converted or whose order matters.
class CreateOrderTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        ws->line_objects.RenameCurrent("L1");
        ws->line_objects.SetLineColor(3);
        ws->line_objects.SetLineType(2);
        ws->line_objects.SetLineWidth(1);
        ws->line_objects.SetLayer(4);
    }
};

TEST_F(CreateOrderTest, LineCallsInTheirOrder) {
    ws->new_element_id = 17;
    kelvo_shim::start();
    ASSERT_EQ(ws->CreateLine(110, 60, 190, 80, 1), 1);
    kelvo_shim::stop();
    // The attributes come first because the new element takes the settings in force when it is
    // made. Drawing and naming follow while it is still selected, and the closing clear drops the
    // selection. The second 2 of the Kelvo_pick_set_assoz call is the length of "L1". The id 17
    // does not appear, since it is passed by pointer and logged as *.
    EXPECT_EQ(kelvo_shim::calls(), (std::vector<std::string>{
                                       "Kelvo_line_color_set(3,*)",
                                       "Kelvo_line_type_set(2,*)",
                                       "Kelvo_line_width_set(1,*)",
                                       "Kelvo_pick_set_layer(4,*)",
                                       "Kelvo_pick_clear(*)",
                                       "Kelvo_element_new(2,2,*,0,*,*,*)",
                                       "Kelvo_pick_draw(*)",
                                       "Kelvo_pick_set_assoz(2,0,*,2,*)",
                                       "Kelvo_pick_get_assoz(7,*,*,*,*)",
                                       "Kelvo_pick_clear(*)",
                                   }));

    // Kept for a construction: no clearing, the element goes into the buffer.
    kelvo_shim::start();
    // The last argument 0 keeps the element selected, so neither the clear before the creation nor
    // the one at the end may appear.
    ASSERT_EQ(ws->CreateLine(110, 60, 190, 80, 0), 1);
    kelvo_shim::stop();
    const std::vector<std::string>& calls = kelvo_shim::calls();
    // Has to be fatal, because back() on an empty vector is undefined.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "Kelvo_buffer_copy(*)");
    EXPECT_EQ(kelvo_shim::calls_of({"Kelvo_pick_clear"}), std::vector<std::string>{});
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(CreateOrderTest, RefusedElementsAreReportedWithTheCode) {
    // Here text is the message without its code. The workspace appends " CODE:" and the engine's
    // status, so status 8 turns "... werden !" into "... werden ! CODE:8".
    struct Row {
        const char* text;
        std::function<int(velmar::CDrawingWorkspace&)> create;
    };
    const kelvo_point three[3] = {{150, 150}, {170, 150}, {150, 170}};
    const Row rows[] = {
        {"Linie konnte nicht gespeichert werden !",
         [](auto& w) { return w.CreateLine(1, 2, 3, 4, 1); }},
        {"Polylinie konnte nicht gespeichert werden !",
         [&](auto& w) { return w.CreatePolyline(three, 3, 1); }},
        {"Fläche konnte nicht gespeichert werden !",
         [&](auto& w) { return w.CreateArea(three, 3, 1); }},
        {"Rechteck konnte nicht gespeichert werden !",
         [](auto& w) { return w.CreateRectangle(1, 2, 3, 4); }},
        {"Kreis konnte nicht gespeichert werden !",
         [](auto& w) { return w.CreateCircle(1, 2, 3, 4, 1); }},
        {"Kreisbogen konnte nicht gespeichert werden !",
         [&](auto& w) { return w.CreateArcFromPoints(three, 1); }},
        {"Kreissegment konnte nicht gespeichert werden !",
         [&](auto& w) { return w.CreatePieFromPoints(three); }},
        {"Text konnte nicht gespeichert werden !",
         [](auto& w) { return w.CreateText(1, 2, "T", 1); }},
        {"Symbol nicht vorhanden !\nS.SYM",
         [](auto& w) { return w.PlaceSymbol(1, 2, "S.SYM", 0, 1); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        messages.texts.clear();
        kelvo_shim::start();
        // Must follow start(), which lifts earlier refusals. The shim answers 8 without reaching
        // the library, so the arbitrary coordinates in the rows do not matter.
        kelvo_shim::refuse("Kelvo_element_new", 8);
        EXPECT_EQ(r.create(*ws), 0);
        kelvo_shim::stop();
        EXPECT_EQ(messages.texts, std::vector<std::string>{std::string(r.text) + " CODE:8"});
        // Nothing drawn or named after the refusal.
        EXPECT_EQ(kelvo_shim::calls_of({"Kelvo_pick_draw", "Kelvo_pick_set_assoz"}),
                  std::vector<std::string>{});
    }
    kelvo_shim::start();
    // The start() before it has lifted the refusal of Kelvo_element_new, so now only the deletion
    // fails. DeletePicked answers 0 and reports in the same form as the creations.
    kelvo_shim::refuse("Kelvo_pick_delete", 52);
    messages.texts.clear();
    EXPECT_EQ(ws->DeletePicked(), 0);
    kelvo_shim::stop();
    EXPECT_EQ(messages.texts,
              std::vector<std::string>{"Elemente konnten nicht gelöscht werden ! CODE:52"});
}

TEST_F(CreateOrderTest, SymbolTurnsOnlyByAnAngleAndSettersPassTheirValues) {
    kelvo_shim::start();
    // Refusing with code 0 makes the shim answer success, so PlaceSymbol carries on to the
    // rotation as if the element had been made.
    kelvo_shim::refuse("Kelvo_element_new", 0); // the symbol file is not needed here
    ws->PlaceSymbol(150, 150, "C:\\SYMBOLE\\BAUM.SYM", 90.0, 1);
    ws->PlaceSymbol(150, 150, "BAUM.SYM", 0.0, 1);
    ws->SetLineType(0);
    ws->SetLineType(-3);
    ws->SetLayer(9);
    ws->BringPickedToTop();
    ws->SendPickedToBottom();
    kelvo_shim::stop();
    // The 90 degrees arrive as radians. Doubles are logged in their shortest exact form, so
    // 1.5707963 is the whole value passed; pi/2 in full double precision would read
    // 1.5707963267948966. The angle 0.0 causes no rotate call, and the line types 0 and -3 both
    // become 1.
    EXPECT_EQ(kelvo_shim::calls_of({"Kelvo_pick_rotate", "Kelvo_line_type_set", "Kelvo_layer_set"}),
              (std::vector<std::string>{
                  "Kelvo_pick_rotate(150,150,1.5707963,*)",
                  "Kelvo_line_type_set(1,*)",
                  "Kelvo_line_type_set(1,*)",
                  "Kelvo_layer_set(9,*)",
              }));
    // Each restacking reads the bounds of the selection first and redraws that area only after the
    // order has changed.
    EXPECT_EQ(kelvo_shim::calls_of({"Kelvo_pick_inquire_bounds", "Kelvo_pick_top",
                                    "Kelvo_pick_bottom", "Kelvo_view_draw_bounds"}),
              (std::vector<std::string>{
                  "Kelvo_pick_inquire_bounds(*,*,*)",
                  "Kelvo_pick_top(*)",
                  "Kelvo_view_draw_bounds(*,*)",
                  "Kelvo_pick_inquire_bounds(*,*,*)",
                  "Kelvo_pick_bottom(*)",
                  "Kelvo_view_draw_bounds(*,*)",
              }));
}

} // namespace
} // namespace model_test
