// The modification commands one after another in the running program, as a user gives them on a
// plan of two lines, a text and a rectangle: a drag with the cursor, a copy by vector, a turn by
// the mouse, a scaling, a deletion brought back by Strg+Z, a new layer and text, a multiplication;
// the drawing saved as "Bilder/Geaendert.VLM", a new one begun and the file opened again.
#include <QtTest/QTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "kelvo.h"
#include "program_support.h"
#include "shell_support.h"
#include "widget_input.h"

namespace {

namespace res = velmar::res;
using app_test::Element;

using Points = std::vector<kelvo_point>;

// The element's points moved by (dx, dy).
Points shifted(const velmar::CElementInfo& e, double dx, double dy) {
    Points p;
    for (int i = 0; i < e.point_count; ++i)
        p.push_back({e.points[static_cast<std::size_t>(i)].x + dx,
                     e.points[static_cast<std::size_t>(i)].y + dy});
    return p;
}

// Elements ordered by kind and points, so that lists in different orders compare.
void sort(std::vector<Element>& list) {
    const auto key = [](const Element& e) {
        std::vector<std::tuple<long, long>> points;
        for (const kelvo_point& p : shifted(e.info, 0.0, 0.0))
            points.emplace_back(std::lround(p.x * 1000.0), std::lround(p.y * 1000.0));
        return std::make_tuple(e.info.kind, points, e.info.text);
    };
    std::sort(list.begin(), list.end(),
              [&](const Element& a, const Element& b) { return key(a) < key(b); });
}

class ModifyWalkTest : public app_test::ProgramTest {
protected:
    // The plan: A (-300, -100)-(-100, -100), B (100, -100)-(200, -100), the text "Alt" at
    // (-300, 200) and the rectangle (0, 0)-(100, 50), each with the current definition of its
    // kind; a grid of 10 that window points snap to.
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_EQ(ws().CreateLine(-300.0, -100.0, -100.0, -100.0, 1), 1);
        ASSERT_EQ(ws().CreateLine(100.0, -100.0, 200.0, -100.0, 1), 1);
        ASSERT_EQ(ws().CreateText(-300.0, 200.0, "Alt", 1), 1);
        ASSERT_EQ(ws().CreateRectangle(0.0, 0.0, 100.0, 50.0), 1);
        ws().grid_step_x = ws().grid_step_y = 10.0;
        ws().grid_snap = 1;
        ws().SetDrawingBounds(-500.0, -500.0, 500.0, 500.0);
        view->OnBildNeuZeichnen();
        settle();
    }
    static int selected() {
        int32_t status = 0, count = 0;
        Kelvo_pick_get_count(&count, &status);
        return status == 0 ? count : 0;
    }
    // The middle of the box of the drawing's third element (the text).
    static QPoint text_middle() {
        kelvo_point lo{0.0, 0.0}, hi{0.0, 0.0};
        int index = 0;
        model_test::for_each_element([&] {
            int32_t s = 0;
            if (index++ == 2)
                Kelvo_pick_inquire_bounds(&lo, &hi, &s);
        });
        return device((lo.x + hi.x) / 2.0, (lo.y + hi.y) / 2.0);
    }
};

TEST_F(ModifyWalkTest, EditsSaveAndOpenAgainWithTheirLayersTextsAndAssociations) {
    std::vector<Element> plan = elements();
    ASSERT_EQ(plan.size(), 4u);
    const Element a = plan[0], b = plan[1], t = plan[2], r = plan[3];
    ASSERT_EQ(t.info.kind, KELVO_TEXT);
    ASSERT_NE(t.info.layer, 7);
    const QPoint on_text = text_middle();
    const auto right = [&](QPoint p) { return click(p, Qt::RightButton); };
    const auto after_each = [&](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(view->interaction_state, 0);
        EXPECT_EQ(selected(), 0);
    };

    // A dragged with the cursor: its first point follows the mouse and is dropped 50 further.
    command(res::ID_VERSCHIEBEN_CURSOR, {click(device(-200.0, -100.0))});
    ASSERT_EQ(view->interaction_state, 5);
    velmar_test::send_mouse(view, QEvent::MouseMove, Qt::NoButton, device(-220.0, -60.0));
    press(device(-250.0, -100.0));
    after_each("drag");

    // B copied by the vector (0, -20): the copy stands below the original.
    {
        const app_test::Steps pick({click(device(150.0, -100.0)), right(device(150.0, -100.0))});
        command(res::ID_KOPIEREN_VEKTOR);
        press(device(300.0, 100.0));
        press(device(300.0, 80.0));
        settle();
        EXPECT_TRUE(pick.done());
    }
    after_each("copy");

    // The rectangle turned about (0, 0) by the mouse: straight up is a quarter turn.
    command(res::ID_DREHEN_DYNAMISCH, {click(device(0.0, 0.0)), click(device(100.0, 25.0))});
    ASSERT_EQ(view->interaction_state, 14);
    velmar_test::send_mouse(view, QEvent::MouseMove, Qt::NoButton, device(200.0, 200.0));
    press(device(0.0, 300.0));
    after_each("rotation");

    // B's copy doubled from its first point.
    command(res::ID_AENDERN_SKALIEREN,
            {click(device(100.0, -120.0)), answer_value("2"), click(device(150.0, -120.0)),
             right(device(150.0, -120.0))});
    after_each("scale");

    // A deleted and brought back by Strg+Z.
    command(res::ID_AENDERN_LOESCHEN,
            {click(device(-150.0, -100.0)), right(device(-150.0, -100.0))});
    EXPECT_EQ(shell_test::element_count(), 4);
    // The keyboard goes to the window again (the prompts' dialogs took it).
    frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    QTest::keyClick(&frame(), Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(shell_test::element_count(), 5);
    after_each("undo");

    // The text to layer 7, then "Neu" in place of "Alt".
    command(res::ID_AENDERN_FOLIE, {answer_value("7"), click(on_text), right(on_text)});
    after_each("layer");
    command(res::ID_AENDERN_TEXT, {click(on_text), answer_text("Neu"), right(on_text)});
    after_each("text");

    // B three times by (10, 0).
    command(res::ID_MULTIPLIZIEREN_VEKTOR,
            {answer_value("3"), click(device(300.0, 100.0)), click(device(310.0, 100.0)),
             click(device(150.0, -100.0)), right(device(150.0, -100.0))});
    after_each("multiply");
    EXPECT_EQ(prompts, (QStringList{"Faktor:", "Neue Folie :", "Text :", "Anzahl :"}));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();

    // Saved under the new name, begun anew and opened again: nothing selected.
    EXPECT_EQ(save_new_open("Geaendert.VLM"), 8);
    EXPECT_EQ(selected(), 0);

    // What the plan became: each element keeps its kind, layer and associations unless a
    // command changed them; the copies carry their original's.
    std::vector<Element> expected;
    const auto with_points = [](Element e, Points p) {
        e.info.points = std::move(p);
        return e;
    };
    expected.push_back(with_points(a, shifted(a.info, 50.0, 0.0)));
    expected.push_back(b);
    expected.push_back(with_points(b, {{100.0, -120.0}, {300.0, -120.0}}));
    for (int k = 1; k <= 3; ++k)
        expected.push_back(with_points(b, shifted(b.info, 10.0 * k, 0.0)));
    Element text = t;
    text.info.layer = 7;
    text.info.text = "Neu";
    expected.push_back(text);
    Points turned;
    for (const kelvo_point& p : shifted(r.info, 0.0, 0.0))
        turned.push_back({-p.y, p.x});
    expected.push_back(with_points(r, turned));

    std::vector<Element> got = elements();
    ASSERT_EQ(got.size(), expected.size());
    sort(got);
    sort(expected);
    // The turn goes through the program's degree factor: within 1e-5 of an exact quarter turn.
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        const velmar::CElementInfo &g = got[i].info, &e = expected[i].info;
        EXPECT_EQ(g.kind, e.kind);
        ASSERT_EQ(g.point_count, e.point_count);
        for (int j = 0; j < g.point_count; ++j) {
            const auto k = static_cast<std::size_t>(j);
            EXPECT_NEAR(g.points[k].x, e.points[k].x, 1e-5) << j;
            EXPECT_NEAR(g.points[k].y, e.points[k].y, 1e-5) << j;
        }
        EXPECT_EQ(g.layer, e.layer);
        EXPECT_EQ(g.text, e.text);
        EXPECT_EQ(got[i].assoz, expected[i].assoz);
    }
}

} // namespace
