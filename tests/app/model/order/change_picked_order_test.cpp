// Writing the element record back: the engine calls and their order.
#include "kelvo_shim.h"
#include "workspace_support.h"

#include <string>
#include <vector>

namespace model_test {
namespace {

// Pins the engine calls, with their arguments, by which ChangePicked writes the edited record
// ws->element onto the selected element. pick_text creates and selects a text through direct Kelvo
// calls, lets InquirePicked fill the record and then overwrites fields of it. The tests adjust
// further fields, record ChangePicked alone and compare the shim's log. Pointers other than texts
// are logged as *, so the lists show which values are passed but not what lies behind those
// pointers.
class ChangePickedOrderTest : public WorkspaceTest {
protected:
    // A text "Haus" with id 9, alone selected, read into the record.
    void pick_text() {
        const double place[5] = {150.0, 100.0, 0.0, 1.0, 11.0};
        const uint32_t id = 9;
        int32_t s = -1;
        ASSERT_EQ(Kelvo_element_new(KELVO_TEXT, 0, place, 4, "Haus", &id, &s), 0);
        Kelvo_pick_clear(&s);
        ASSERT_EQ(Kelvo_pick_id(id, 0, &s), 0);
        // Reads the engine's values into the record, so it has to come after the pick and before
        // the assignments below, which it would otherwise overwrite.
        ws->InquirePicked(1);
        ws->element.name = "Textdef";
        ws->element.layer = 5;
        ws->element.line_color = 3;
        ws->element.line_width = 2;
        ws->element.line_type = 4;
        ws->element.fill_color = 6;
        ws->element.fill_index = 7;
        ws->element.fill_pattern = 12;
        ws->element.font = 2;
        ws->element.text_color = 11;
        ws->element.text = "Hof";
        ws->element.id = 21;
        ws->element.object_name = "Altbau";
    }
};

TEST_F(ChangePickedOrderTest, CallsInTheirOrder) {
    pick_text();
    ws->element.frame = 1;
    ws->element.background = 3;
    ws->element.base_height = 1.5;
    ws->element.object_height = 2.5;
    // Started only now so that the calls made by pick_text stay out of the log.
    kelvo_shim::start();
    ws->ChangePicked();
    kelvo_shim::stop();
    // Some fields are converted on the way: fill_pattern 12 ends as fill type 11 and background 3
    // as colour 2, both one lower. The text type is set in steps: 3 comes with plain text too, 8
    // belongs to the frame and 4 to the background. The 16 at key 7 is the size of the two heights
    // as doubles, and the 6 at key 10 is the length of "Altbau".
    EXPECT_EQ(kelvo_shim::calls(), (std::vector<std::string>{
                                       "Kelvo_pick_undraw(*)",
                                       "Kelvo_pick_set_name(\"Textdef\",*)",
                                       "Kelvo_line_color_set(3,*)",
                                       "Kelvo_line_width_set(2,*)",
                                       "Kelvo_line_type_set(4,*)",
                                       "Kelvo_pick_set_layer(5,*)",
                                       "Kelvo_pick_set_id(21,*)",
                                       "Kelvo_fill_color_set(6,*)",
                                       "Kelvo_fill_type_set(7,*)",
                                       "Kelvo_fill_style_set(4,*)",
                                       "Kelvo_fill_type_set(11,*)",
                                       "Kelvo_text_type_set(3,*)",
                                       "Kelvo_text_type_set(8,*)",
                                       "Kelvo_text_type_set(4,*)",
                                       "Kelvo_text_bgcolor_set(2,*)",
                                       "Kelvo_text_font_set(2,*)",
                                       "Kelvo_text_color_set(11,*)",
                                       "Kelvo_pick_change_attr(*)",
                                       "Kelvo_pick_change_element(3,*,3,\"Hof\",21,0,*)",
                                       "Kelvo_pick_get_assoz(7,*,*,*,*)",
                                       "Kelvo_pick_set_assoz(7,0,*,16,*)",
                                       "Kelvo_pick_set_assoz(10,0,*,6,*)",
                                       "Kelvo_pick_inquire_bounds(*,*,*)",
                                       "Kelvo_pick_update(*)",
                                       "Kelvo_pick_clear(*)",
                                       "Kelvo_view_draw_bounds(*,*)",
                                   }));
    EXPECT_TRUE(messages.texts.empty());
}

// Plain text type only, no heights to store, the object name deleted.
TEST_F(ChangePickedOrderTest, PlainTextWithoutHeights) {
    pick_text();
    ws->element.object_name.clear();
    kelvo_shim::start();
    ws->ChangePicked();
    kelvo_shim::stop();
    // Key 7 is still read, but without heights nothing is written back to it. The cleared name is
    // not skipped: key 10 is written with length 0.
    EXPECT_EQ(
        kelvo_shim::calls_of({"Kelvo_text_type_set", "Kelvo_text_bgcolor_set",
                              "Kelvo_pick_get_assoz", "Kelvo_pick_set_assoz"}),
        (std::vector<std::string>{"Kelvo_text_type_set(3,*)", "Kelvo_pick_get_assoz(7,*,*,*,*)",
                                  "Kelvo_pick_set_assoz(10,0,*,0,*)"}));
    EXPECT_TRUE(messages.texts.empty());
}

} // namespace
} // namespace model_test
