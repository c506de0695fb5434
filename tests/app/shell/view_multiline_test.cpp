// State 12, the multiline by mouse: the preview from the second vertex, one set of pieces however
// many vertices, the finish with the axis in a new group, and nothing left when the multiline is
// given up.
#include "view_support.h"

#include <QImage>

#include <set>
#include <string>
#include <vector>

namespace shell_test {
namespace {

namespace res = velmar::res;

// Per segment: the area between members 0 and 1 and the three member lines.
constexpr int kPiecesPerSegment = 4;

class ViewMultilineTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        start_on_lines(5);
        // Members at 0, 1 and 2 to the left of the axis, the first two with a full area between.
        velmar::CObjMultTable& t = ws().multiline_objects;
        t.RenameCurrent("Wand");
        t.SetAxisLine(0);
        for (int i = 0; i < 6; ++i) {
            t.SetOffset(i < 2 ? 1.0 : 0.0, i);
            t.SetLineOn(i < 3 ? 1 : 0, i);
            t.SetFillType(i == 0 ? 1 : 0, i);
            t.SetFillColor(4, i);
            t.SetLineColor(2 + i, i);
            t.SetLineType(1, i);
            t.SetLineWidth(0, i);
        }
        path = {at(20, 3), at(20, -8), at(60, -8), at(60, 3)};
        messages.texts.clear();
    }

    // The window point of a world point.
    static QPoint at(double x, double y) {
        const kelvo_device_point d = device(x, y);
        return {d.x, d.y};
    }
    // Whether the window shows what a full redraw shows.
    bool shows_full_redraw() {
        const QImage shown = surface();
        view->OnBildNeuZeichnen();
        settle();
        return shown == surface();
    }
    // The groups the drawing's elements carry.
    static std::set<int> groups() {
        std::set<int> found;
        model_test::for_each_element([&found] {
            int32_t group = 0, s = -1;
            Kelvo_pick_get_group(&group, &s);
            found.insert(group);
        });
        return found;
    }
    // The first element of the drawing selected alone.
    static void select_first() {
        int32_t depth = 0, type = 0, s = -1;
        uint32_t mask = 0;
        Kelvo_pick_first(&depth, &type, &mask, &s);
        Kelvo_pick_down(&depth, &type, &mask, &s);
    }
    static std::string assoz(int number) {
        int32_t flags = 0, length = 0, s = -1;
        const void* data = nullptr;
        Kelvo_pick_get_assoz(number, &flags, &data, &length, &s);
        return s == 0 ? std::string(static_cast<const char*>(data), length) : "<none>";
    }
    void start() { ASSERT_TRUE(view->OnCmdMsg(res::ID_ERZEUGEN_MEHRFACHLINIE, nullptr)); }

    // A path across the five lines: down through them, right, and up again.
    std::vector<QPoint> path;
};

TEST_F(ViewMultilineTest, PreviewFromTheSecondVertexAndOneSetAfterEach) {
    const int elements = element_count();
    start();
    EXPECT_EQ(view->interaction_state, 12);
    click(path[0]);
    EXPECT_EQ(element_count(), elements);
    for (int vertices = 2; vertices <= 4; ++vertices) {
        SCOPED_TRACE(vertices);
        click(path[static_cast<std::size_t>(vertices - 1)]);
        EXPECT_EQ(element_count(), elements + (vertices - 1) * kPiecesPerSegment);
        EXPECT_EQ(view->interaction_state, 12);
    }
    // The pieces of the preview show in their colours: member 2 (colour 4, blue) lies 2 to the
    // left of the first segment, which runs downwards.
    const QPoint member = at(22, -2.5);
    EXPECT_EQ(pixel(member.x(), member.y()), 0x0000ffu);
}

TEST_F(ViewMultilineTest, FinishMakesTheAxisFirstAndOneNewGroup) {
    for (const int vertices : {2, 4}) {
        SCOPED_TRACE(vertices);
        const int elements = element_count();
        const std::set<int> taken = groups();
        start();
        for (int i = 0; i < vertices; ++i)
            click(path[static_cast<std::size_t>(i)]);
        click(path.back(), Qt::RightButton);
        EXPECT_EQ(view->interaction_state, 0);
        const int made = (vertices - 1) * kPiecesPerSegment + 1;
        EXPECT_EQ(element_count(), elements + made);

        select_first();
        int32_t group = 0, s = -1;
        Kelvo_pick_get_group(&group, &s);
        EXPECT_NE(group, 0);
        EXPECT_EQ(taken.count(group), 0u) << "a group new to the drawing";
        int32_t type = 0, depth = 0, kind = 0;
        uint32_t mask = 0;
        Kelvo_pick_inquire(&depth, &type, &mask, &kind, &s);
        EXPECT_EQ(type, KELVO_POLYLINE);
        char text[16];
        std::snprintf(text, sizeof text, "%8d", group);
        EXPECT_EQ(assoz(7), text);
        EXPECT_EQ(assoz(6), "Wand");
        Kelvo_pick_clear(&s);
        Kelvo_pick_group(group, &s);
        int32_t in_group = 0;
        Kelvo_pick_get_count(&in_group, &s);
        EXPECT_EQ(in_group, made);
        Kelvo_pick_clear(&s);
        // A dimension drawn next, grouped by the current number, does not join the multiline.
        EXPECT_NE(ws().group_number, group);
        EXPECT_TRUE(shows_full_redraw());
        // The previews were destroyed, not deleted: an undo brings none of them back.
        Kelvo_pick_undelete(&s);
        Kelvo_pick_clear(&s);
        EXPECT_EQ(element_count(), elements + made);
    }
}

TEST_F(ViewMultilineTest, AMultilineLeftForAnotherCommandLeavesNothing) {
    const QImage before = surface();
    const int elements = element_count();
    const int leave[] = {res::ID_ERZEUGEN_STRECKE, res::ID_ERZEUGEN_MEHRFACHLINIE,
                         res::ID_ERZEUGEN_FLAECHE};
    for (const int id : leave) {
        SCOPED_TRACE(id);
        start();
        for (const QPoint& p : path)
            click(p);
        ASSERT_GT(element_count(), elements);
        ASSERT_TRUE(view->OnCmdMsg(id, nullptr));
        EXPECT_EQ(view->point_count, 0);
        EXPECT_EQ(element_count(), elements);
        EXPECT_EQ(surface(), before);
        EXPECT_TRUE(shows_full_redraw());
        view->SetInteractionState(0);
    }
    // One vertex and the right button make nothing.
    start();
    click(path[0]);
    click(path[0], Qt::RightButton);
    EXPECT_EQ(element_count(), elements);
}

TEST_F(ViewMultilineTest, TheHundredAndNinetyNinthVertexFinishes) {
    // One member line, so that the 198 previews stay quick to make.
    for (int i = 1; i < 6; ++i)
        ws().multiline_objects.SetLineOn(0, i);
    ws().multiline_objects.SetFillType(0, 0);
    const int elements = element_count();
    start();
    click(path[0]);
    for (int i = 1; i < 199; ++i) {
        view->typed_point = {20.0 + i * 0.2, -8.0 * (i % 2)};
        view->RunStateRoutine(5, 0, 0);
    }
    ASSERT_EQ(messages.texts, std::vector<std::string>{"Maximale Punktanzahl erreicht !"});
    EXPECT_EQ(view->interaction_state, 0);
    EXPECT_EQ(element_count(), elements + 198 + 1);
    EXPECT_TRUE(shows_full_redraw());
}

} // namespace
} // namespace shell_test
