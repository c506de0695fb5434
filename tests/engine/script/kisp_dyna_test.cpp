// Process values: GUP, GupDyna and the value path of ChannelUpdate on colour dynamics.
#include "engine/core/dyna.h"
#include "engine/view/pick_dyna.h"
#include "kisp_test_support.h"

namespace {

using namespace kisp_test;

class ProcessValues : public ScriptViewTest {
protected:
    // The points come in pairs, a value range followed by its colour, so four points make two
    // ranges. pick_dyna_add works on the host's selection, which is why each line is picked first
    // and L3 is picked again at the end.
    void SetUp() override {
        ScriptViewTest::SetUp();
        // Values from 0 to 5 show colour 2, from 5 to 10 colour 6.
        const kv_point ranges[4] = {{0, 5}, {2, 0}, {5, 10}, {6, 0}};
        for (kv_element* e : {l1, l2}) {
            host_pick({e});
            ASSERT_EQ(pick_dyna_add(drawing, KV_DYNA_COLOR, 2, ranges, 0), 0);
        }
        host_pick({l3});
    }
};

// 7.5 lies in the second range and gives colour 6, 1 lies in the first and gives 2. The first two
// arguments of GUP do not narrow the match here.
TEST_F(ProcessValues, GupAndGupDynaSetTheValueOfEveryMatchingElement) {
    EXPECT_EQ(run("GUP(\"any\", \"thing\", \"L*\", 7.5);"), 0);
    EXPECT_EQ(frame->status, 0);
    EXPECT_EQ(line_color(l1), 6);
    EXPECT_EQ(line_color(l2), 6);
    EXPECT_EQ(text_of("KV_DRAWING_CHANGED"), "1");
    EXPECT_EQ(run("GupDyna(VIEW, PIC, \"L2\", 1);"), 0);
    EXPECT_EQ(line_color(l1), 6);
    EXPECT_EQ(line_color(l2), 2);
    EXPECT_EQ(run("GUP(VIEW, PIC, \"Nothing\", 1);"), 0);
    EXPECT_EQ(frame->status, 52);
    EXPECT_EQ(picked(), std::vector<kv_element*>{l3});
}

// Both spellings of the channel match, and the text "8" is used as a number.
TEST_F(ProcessValues, ChannelWithoutCodeSetsTheProcessValue) {
    asso(l1, KV_ASSO_CHANNEL, "P");
    asso(l2, KV_ASSO_CHANNEL, "p");
    EXPECT_EQ(run("ChannelUpdate(\"P\", \"8\");"), 0);
    EXPECT_EQ(frame->status, 0);
    EXPECT_EQ(line_color(l1), 6);
    EXPECT_EQ(line_color(l2), 6);
    EXPECT_EQ(run("ChannelUpdate(\"p\", \"3\");"), 0);
    EXPECT_EQ(line_color(l1), 2);
    EXPECT_EQ(picked(), std::vector<kv_element*>{l3});
}

} // namespace
