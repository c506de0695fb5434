// The modification commands on a small plan: deleting and bringing back, moving and copying by
// vector and by cursor, turning by a typed angle and by the mouse, scaling, restacking and
// multiplying; a drag or a rotation left for another command; nothing stays selected.
#include "point_script.h"

#include "app/model/feedback_overlay.h"
#include "app/model/text_prompt.h"
#include "app/model/value_prompt.h"
#include "app/workspace_dialogs/symbolauswahl_dlg.h"
#include "platform/appkit/sound.h"

#include <QApplication>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace shell_test {
namespace {

namespace res = velmar::res;

using Points = std::vector<kelvo_point>;

class ViewModifyTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        start_view();
        plan();
        // End points snap: every point given below is exact.
        view->snap_mode = 4;
        previous_prompt_ = velmar::SetValuePrompt([this](const QString& prompt, double& value) {
            asked.push_back(prompt.toStdString());
            if (values.empty())
                return false;
            value = values.front();
            values.erase(values.begin());
            return true;
        });
    }
    // A (0, -100)-(400, -100), B (0, -200)-(400, -200), M (0, -300)-(40, -300): M's ends give
    // the vector (40, 0).
    void plan() {
        clear_drawing();
        int32_t status = 0;
        for (const Points* l : {&a, &b, &m})
            ASSERT_EQ(Kelvo_element_new(KELVO_LINE, 2, l->data(), 0, nullptr, nullptr, &status), 0);
        Kelvo_pick_clear(&status);
        // The plan in the middle of the window.
        ws().SetDrawingBounds(-200.0, -500.0, 600.0, 100.0);
        view->OnBildNeuZeichnen();
        settle();
    }
    void TearDown() override {
        velmar::SetValuePrompt(std::move(previous_prompt_));
        ViewTest::TearDown();
    }

    // Runs the steps one after another from the event loop while the command's loops wait.
    // The first `direct` steps run at once after the command: clicks on the view in its own
    // interaction state, the last of which starts the loop the other steps answer.
    void run(int id, std::vector<std::function<void()>> steps, std::size_t direct = 0) {
        steps_ = std::move(steps);
        next_ = direct;
        if (direct == 0)
            QTimer::singleShot(0, &context_, [this] { run_next(); });
        ASSERT_TRUE(view->OnCmdMsg(id, nullptr));
        for (std::size_t i = 0; i < direct; ++i) {
            // The last one's press starts the loop: the script starts just before it.
            if (i + 1 == direct)
                before_press_ = [this] {
                    QTimer::singleShot(0, &context_, [this] { run_next(); });
                };
            steps_[i]();
            before_press_ = nullptr;
        }
        settle();
    }
    // A click at a world point (moved there first).
    std::function<void()> click(double x, double y) {
        return [this, x, y] {
            const kelvo_device_point d = device(x, y);
            QTest::mouseMove(view, QPoint(d.x, d.y));
            if (before_press_)
                before_press_();
            QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(d.x, d.y));
        };
    }
    std::function<void()> move(double x, double y) {
        return [this, x, y] {
            const kelvo_device_point d = device(x, y);
            QTest::mouseMove(view, QPoint(d.x, d.y));
        };
    }
    std::function<void()> cancel() {
        return [this] { QTest::mouseClick(view, Qt::RightButton, {}, QPoint(5, 5)); };
    }
    // A step run from the event loop a moment later: a click that starts a loop of its own
    // returns only when a later step ends it.
    std::function<void()> later(std::function<void()> f) {
        return [this, f = std::move(f)] { QTimer::singleShot(0, &context_, f); };
    }

    // The records of every element, in the drawing's order.
    std::vector<velmar::CElementInfo> records() {
        std::vector<velmar::CElementInfo> found;
        for (Made& made : elements(ws()))
            found.push_back(std::move(made.info));
        return found;
    }
    // The points of every element, in the drawing's order.
    std::vector<Points> drawing() {
        std::vector<Points> found;
        for (const velmar::CElementInfo& e : records())
            found.push_back({e.points[0], e.points[1]});
        return found;
    }
    static int selected() {
        int32_t status = 0;
        int32_t count = 0;
        Kelvo_pick_get_count(&count, &status);
        return status == 0 ? count : 0;
    }
    // The drawing holds the expected elements; in their order when ordered, else in any.
    void expect_drawing(std::vector<Points> expected, bool ordered, double tolerance) {
        std::vector<Points> got = drawing();
        if (!ordered) {
            const auto less = [](const Points& p, const Points& q) {
                const auto key = [](const Points& r) {
                    return std::make_tuple(std::lround(r[0].x), std::lround(r[0].y),
                                           std::lround(r[1].x), std::lround(r[1].y));
                };
                return key(p) < key(q);
            };
            std::sort(got.begin(), got.end(), less);
            std::sort(expected.begin(), expected.end(), less);
        }
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            expect_points(got[i], expected[i], tolerance);
        }
    }
    static std::string text(int id) { return platform::appkit::load_string(id).toStdString(); }

    const Points a{{0.0, -100.0}, {400.0, -100.0}};
    const Points b{{0.0, -200.0}, {400.0, -200.0}};
    const Points m{{0.0, -300.0}, {40.0, -300.0}};
    std::vector<double> values; // the value prompt's answers; none left cancels
    std::vector<std::string> asked;

private:
    void run_next() {
        if (next_ >= steps_.size())
            return;
        steps_[next_++]();
        if (next_ < steps_.size())
            QTimer::singleShot(0, &context_, [this] { run_next(); });
    }
    QObject context_;
    std::vector<std::function<void()>> steps_;
    std::size_t next_ = 0;
    std::function<void()> before_press_;
    velmar::ValuePrompt previous_prompt_;
};

Points shifted(const Points& p, double dx, double dy) {
    Points out;
    for (const kelvo_point& q : p)
        out.push_back({q.x + dx, q.y + dy});
    return out;
}

// Each command with its clicks and answers: the drawing afterwards, the messages, state 0 and
// nothing selected.
TEST_F(ViewModifyTest, CommandsChangeTheElementsClicked) {
    const double t = 1.5707963;
    const auto turned = [&](const Points& p, double rad) {
        Points out;
        for (const kelvo_point& q : p) {
            const double x = q.x, y = q.y + 100.0; // about (0, -100)
            out.push_back({x * std::cos(rad) - y * std::sin(rad),
                           -100.0 + x * std::sin(rad) + y * std::cos(rad)});
        }
        return out;
    };
    const double r40 = 40.0 * 0.017453292222222222;
    struct Case {
        const char* name;
        int id;
        std::vector<double> values;
        std::vector<std::function<void()>> steps;
        std::vector<Points> expected;
        std::vector<std::string> messages;
        std::size_t direct = 0;
        bool ordered = false;
    };
    const std::vector<Case> cases = {
        {"delete",
         res::ID_AENDERN_LOESCHEN,
         {},
         {click(200, -100), click(200, -200), cancel()},
         {m},
         {}},
        {"move per vector",
         res::ID_VERSCHIEBEN_VEKTOR,
         {},
         {click(0, -300), click(40, -300), click(200, -100), cancel()},
         {b, m, shifted(a, 40, 0)},
         {},
         2},
        {"copy per vector",
         res::ID_KOPIEREN_VEKTOR,
         {},
         {click(0, -300), click(40, -300), click(200, -200), cancel()},
         {a, m, shifted(b, 40, 0), b},
         {},
         2},
        {"rotate 90",
         res::ID_DREHEN_WINKEL,
         {90.0},
         {click(0, -100), click(200, -100), cancel()},
         {b, m, turned(a, t)},
         {}},
        {"rotate 400",
         res::ID_DREHEN_WINKEL,
         {400.0},
         {click(0, -100), click(200, -100), cancel()},
         {b, m, turned(a, r40)},
         {}},
        {"rotate, centre cancelled", res::ID_DREHEN_WINKEL, {90.0}, {cancel()}, {a, b, m}, {}},
        {"rotate, angle cancelled", res::ID_DREHEN_WINKEL, {}, {click(0, -100)}, {a, b, m}, {}},
        {"scale 2",
         res::ID_AENDERN_SKALIEREN,
         {2.0},
         {click(0, -100), click(200, -100), cancel()},
         {b, m, Points{{0.0, -100.0}, {800.0, -100.0}}},
         {}},
        {"scale 0",
         res::ID_AENDERN_SKALIEREN,
         {0.0},
         {click(0, -100)},
         {a, b, m},
         {"Faktor muss größer als 0 sein !"}},
        {"scale -1",
         res::ID_AENDERN_SKALIEREN,
         {-1.0},
         {click(0, -100)},
         {a, b, m},
         {"Faktor muss größer als 0 sein !"}},
        {"multiply 3",
         res::ID_MULTIPLIZIEREN_VEKTOR,
         {3.0},
         {click(0, -300), click(40, -300), click(200, -200), cancel()},
         {a, b, m, shifted(b, 40, 0), shifted(b, 80, 0), shifted(b, 120, 0)},
         {}},
        {"multiply 0",
         res::ID_MULTIPLIZIEREN_VEKTOR,
         {0.0},
         {},
         {a, b, m},
         {"Anzahl muss größer als 0 sein !"}},
        {"multiply, end cancelled",
         res::ID_MULTIPLIZIEREN_VEKTOR,
         {3.0},
         {click(0, -300), cancel()},
         {a, b, m},
         {}},
        {"to the front",
         res::ID_AENDERN_VORDERGRUND,
         {},
         {click(200, -100), cancel()},
         {b, m, a},
         {}},
        {"to the back",
         res::ID_AENDERN_HINTERGRUND,
         {},
         {click(40 / 2.0, -300), cancel()},
         {m, a, b},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plan();
        values = c.values;
        messages.texts.clear();
        run(c.id, c.steps, c.direct);
        EXPECT_EQ(view->interaction_state, 0);
        EXPECT_EQ(selected(), 0);
        EXPECT_EQ(messages.texts, c.messages);
        expect_drawing(c.expected, c.ordered, 1e-6);
    }
}

} // namespace
} // namespace shell_test

namespace shell_test {
namespace {

// Two deletions, then the undo: only the second comes back, and nothing stays selected.
TEST_F(ViewModifyTest, UndoBringsBackTheLastDeletionOnly) {
    run(res::ID_AENDERN_LOESCHEN, {click(200, -100), click(200, -200), cancel()});
    ASSERT_TRUE(view->OnCmdMsg(res::ID_EDIT_UNDO, nullptr));
    settle();
    EXPECT_EQ(selected(), 0);
    expect_drawing({b, m}, false, 1e-9);
}

// Move and copy with the cursor: a drop onto M's end, and a cancel that leaves drawing and
// picture as they were (the copy's originals destroyed, the copy in their place).
TEST_F(ViewModifyTest, DragWithTheCursorDropsOrPutsBack) {
    struct Case {
        const char* name;
        int id;
        bool drop;
        std::vector<Points> expected;
    };
    const Case cases[] = {
        {"move, dropped", res::ID_VERSCHIEBEN_CURSOR, true, {b, m, shifted(a, 40, -200)}},
        {"move, cancelled", res::ID_VERSCHIEBEN_CURSOR, false, {a, b, m}},
        {"copy, dropped", res::ID_KOPIEREN_CURSOR, true, {a, b, m, shifted(a, 40, -200)}},
        {"copy, cancelled", res::ID_KOPIEREN_CURSOR, false, {a, b, m}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plan();
        const QImage before = surface();
        run(c.id, {click(200, -100)});
        EXPECT_EQ(view->interaction_state, 5);
        move(100, -150)();
        move(120, -250)();
        if (c.drop)
            click(40, -300)();
        else
            cancel()();
        settle();
        EXPECT_EQ(view->interaction_state, 0);
        EXPECT_EQ(selected(), 0);
        expect_drawing(c.expected, false, 1e-9);
        if (!c.drop) {
            EXPECT_EQ(surface(), before);
        }
    }
}

// Another command during a drag or a rotation ends it as its cancel does.
TEST_F(ViewModifyTest, AnotherCommandEndsADragOrARotation) {
    values = {};
    run(res::ID_KOPIEREN_CURSOR, {click(200, -100)});
    move(100, -150)();
    ASSERT_TRUE(view->OnCmdMsg(res::ID_ERZEUGEN_STRECKE, nullptr));
    EXPECT_EQ(view->interaction_state, 3);
    EXPECT_EQ(selected(), 0);
    expect_drawing({a, b, m}, false, 1e-9);

    run(res::ID_DREHEN_DYNAMISCH, {click(0, -100), click(200, -100)});
    EXPECT_EQ(view->interaction_state, 14);
    move(0, 100)();
    ASSERT_TRUE(view->OnCmdMsg(res::ID_ERZEUGEN_STRECKE, nullptr));
    EXPECT_EQ(view->interaction_state, 3);
    EXPECT_EQ(selected(), 0);
    expect_drawing({a, b, m}, false, 1e-9);

    // The guide lines' deletion clears the selection: the drag ends before it.
    run(res::ID_VERSCHIEBEN_CURSOR, {click(200, -100)});
    move(100, -150)();
    ASSERT_TRUE(view->OnCmdMsg(res::ID_HILFSLINIEN_LOESCHEN, nullptr));
    settle();
    EXPECT_EQ(view->interaction_state, 0);
    EXPECT_EQ(selected(), 0);
    expect_drawing({a, b, m}, false, 1e-9);
    // Nothing hidden: a full redraw shows the same picture.
    const QImage shown = surface();
    view->OnBildNeuZeichnen();
    settle();
    EXPECT_EQ(surface(), shown);
}

// The dynamic rotation with an empty selection ends without a marker left.
TEST_F(ViewModifyTest, DynamicRotationWithoutSelectionLeavesNoMarker) {
    run(res::ID_DREHEN_DYNAMISCH, {click(0, -100), cancel()});
    EXPECT_EQ(view->interaction_state, 0);
    EXPECT_FALSE(velmar::FeedbackOverlay::Of(view)->IsShown(velmar::kSlotWorldMarkers));
    expect_drawing({a, b, m}, false, 1e-9);
}

// A line drawn right after a drag, a dynamic rotation or an undo takes the work layer alone: the
// creation gives its layer to whatever is selected, so every other element keeps its own only
// when those commands leave nothing selected.
TEST_F(ViewModifyTest, LineAfterDragRotationOrUndoLeavesTheOthersOnTheirLayers) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"drag",
         [&] {
             run(res::ID_VERSCHIEBEN_CURSOR, {click(200, -100)});
             move(100, -150)();
             click(40, -300)();
         }},
        {"rotation",
         [&] {
             run(res::ID_DREHEN_DYNAMISCH, {click(0, -100), click(200, -100)});
             move(0, 100)();
             click(0, 100)();
         }},
        {"undo",
         [&] {
             run(res::ID_AENDERN_LOESCHEN, {click(200, -100), cancel()});
             ASSERT_TRUE(view->OnCmdMsg(res::ID_EDIT_UNDO, nullptr));
         }},
    };
    constexpr int kPlanLayer = 3;
    constexpr int kWorkLayer = 9;
    ASSERT_EQ(ws().layers.SetWorkLayer(kWorkLayer), 1);
    for (const auto& [name, command] : cases) {
        SCOPED_TRACE(name);
        plan();
        int32_t status = 0;
        Kelvo_pick_all(1, &status);
        Kelvo_pick_set_layer(kPlanLayer, &status);
        Kelvo_pick_clear(&status);
        command();
        settle();
        EXPECT_EQ(view->interaction_state, 0);
        EXPECT_EQ(selected(), 0);

        // A line off the plan, in free points.
        view->snap_mode = 0;
        ASSERT_TRUE(view->OnCmdMsg(res::ID_ERZEUGEN_STRECKE, nullptr));
        click(100, 50)();
        click(300, 50)();
        cancel()();
        settle();
        view->snap_mode = 4;
        EXPECT_EQ(selected(), 0);
        const std::vector<velmar::CElementInfo> after = records();
        ASSERT_EQ(after.size(), 4u);
        int lines = 0;
        for (const velmar::CElementInfo& e : after) {
            const bool drawn = std::abs(e.points[0].y - 50.0) < 1.0;
            lines += drawn ? 1 : 0;
            EXPECT_EQ(e.layer, drawn ? kWorkLayer : kPlanLayer);
        }
        EXPECT_EQ(lines, 1);
    }
}

} // namespace
} // namespace shell_test

namespace shell_test {
namespace {

using Infos = std::vector<velmar::CElementInfo>;

// The plan with a rectangle R (100, -420)-(300, -470) and a text T "Alt" at (100, -40): the
// records of every element in the drawing's order (A, B, M, R, T).
class ViewAttributesTest : public ViewModifyTest {
protected:
    void SetUp() override {
        ViewModifyTest::SetUp();
        previous_text_ = velmar::SetTextPrompt([this](const QString&, std::string& text, int) {
            presets.push_back(text);
            if (texts.empty())
                return false;
            text = texts.front();
            texts.erase(texts.begin());
            return true;
        });
    }
    void TearDown() override {
        velmar::SetTextPrompt(std::move(previous_text_));
        view->choose_line_color = nullptr;
        view->choose_layer_colors = nullptr;
        ViewModifyTest::TearDown();
    }
    void attributed_plan() {
        plan();
        ASSERT_EQ(ws().CreateRectangle(100.0, -420.0, 300.0, -470.0), 1);
        ASSERT_EQ(ws().CreateText(100.0, -40.0, "Alt", 1), 1);
        view->OnBildNeuZeichnen();
        settle();
    }
    // Selects the elements lying wholly inside the window.
    static void pick_window(double x0, double y0, double x1, double y1) {
        int32_t s = 0;
        Kelvo_pick_clear(&s);
        const kelvo_point corners[2] = {{x0, y0}, {x1, y1}};
        Kelvo_pick_bounds(corners, 0, &s);
    }
    std::function<void()> click_text() {
        return [this] {
            // T is the only element above y = -60.
            pick_window(50.0, -70.0, 600.0, 100.0);
            int32_t s = 0;
            kelvo_point lo{0.0, 0.0}, hi{0.0, 0.0};
            Kelvo_pick_inquire_bounds(&lo, &hi, &s);
            Kelvo_pick_clear(&s);
            click((lo.x + hi.x) / 2.0, (lo.y + hi.y) / 2.0)();
        };
    }

    std::vector<std::string> texts;   // the text prompt's answers; none left cancels
    std::vector<std::string> presets; // the texts it was shown

private:
    velmar::TextPrompt previous_text_;
};

// Layer, line colour, fill colour, colours by layer and text: what each changes, the refused
// numbers' message before any selection, the prompt shown; state 0 and nothing selected after.
TEST_F(ViewAttributesTest, AttributeCommandsChangeTheElementsClicked) {
    enum { A, B, M, R, T };
    using Check = std::function<void(const Infos& before, const Infos& after)>;
    const auto same = [](const Infos& before, const Infos& after) {
        for (std::size_t i = 0; i < after.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(after[i].layer, before[i].layer);
            EXPECT_EQ(after[i].line_color, before[i].line_color);
            // A record holds only its kind's attributes: a text's fill colour and a line's text
            // colour are left over from the record before.
            if (after[i].kind == KELVO_TEXT) {
                EXPECT_EQ(after[i].text_color, before[i].text_color);
                EXPECT_EQ(after[i].text, before[i].text);
            } else {
                EXPECT_EQ(after[i].fill_color, before[i].fill_color);
            }
        }
    };
    // Only element `which` differs from before, in the field `field`, to `value`.
    const auto only = [same](int which, int velmar::CElementInfo::*field, int value) -> Check {
        return [=](const Infos& before, const Infos& after) {
            Infos expected = before;
            expected[which].*field = value;
            same(expected, after);
        };
    };
    const std::string layer_refused = "Foliennummer nicht gültig (1-1000) !";
    const std::string colour_refused = "Farbnummer nicht gültig !";
    const std::string layer_prompt = "Neue Folie :";
    const std::string colour_prompt = "Neue Linienfarbe :";
    using velmar::CElementInfo;
    struct Case {
        const char* name;
        int id;
        std::vector<double> values;
        int chosen_colour; // the line colour hook's answer
        std::vector<std::string> texts;
        std::vector<std::function<void()>> steps;
        Check check;
        std::vector<std::string> messages;
        std::vector<std::string> asked;
    };
    const std::vector<Case> cases = {
        {"layer 7",
         res::ID_AENDERN_FOLIE,
         {7.0},
         0,
         {},
         {click(200, -100), cancel()},
         only(A, &CElementInfo::layer, 7),
         {},
         {layer_prompt}},
        {"layer 1000.9",
         res::ID_AENDERN_FOLIE,
         {1000.9},
         0,
         {},
         {click(200, -100), cancel()},
         only(A, &CElementInfo::layer, 1000),
         {},
         {layer_prompt}},
        {"layer 0", res::ID_AENDERN_FOLIE, {0.0}, 0, {}, {}, same, {layer_refused}, {layer_prompt}},
        {"layer 1001",
         res::ID_AENDERN_FOLIE,
         {1001.0},
         0,
         {},
         {},
         same,
         {layer_refused},
         {layer_prompt}},
        {"layer cancelled", res::ID_AENDERN_FOLIE, {}, 0, {}, {}, same, {}, {layer_prompt}},
        {"line colour 127",
         res::ID_LINIENFARBE_ANTIPPEN,
         {},
         127,
         {},
         {click(200, -200), cancel()},
         only(B, &CElementInfo::line_color, 127),
         {},
         {}},
        {"line colour 128",
         res::ID_LINIENFARBE_ANTIPPEN,
         {},
         128,
         {},
         {},
         same,
         {colour_refused},
         {}},
        {"line colour none",
         res::ID_LINIENFARBE_ANTIPPEN,
         {},
         -1,
         {},
         {},
         same,
         {colour_refused},
         {}},
        {"fill colour 16",
         res::ID_AENDERN_FUELLFARBE,
         {16.0},
         0,
         {},
         {click(200, -420), cancel()},
         only(R, &CElementInfo::fill_color, 16),
         {},
         {colour_prompt}},
        {"fill colour 17",
         res::ID_AENDERN_FUELLFARBE,
         {17.0},
         0,
         {},
         {},
         same,
         {colour_refused},
         {colour_prompt}},
        {"text",
         res::ID_AENDERN_TEXT,
         {},
         0,
         {"Neu"},
         {click_text(), cancel()},
         [same](const Infos& before, const Infos& after) {
             Infos expected = before;
             expected[T].text = "Neu";
             same(expected, after);
         },
         {},
         {}},
        {"text emptied", res::ID_AENDERN_TEXT, {}, 0, {""}, {click_text(), cancel()}, same, {}, {}},
        {"text cancelled", res::ID_AENDERN_TEXT, {}, 0, {}, {click_text(), cancel()}, same, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        attributed_plan();
        const Infos before = records();
        ASSERT_EQ(before.size(), 5u);
        values = c.values;
        texts = c.texts;
        asked.clear();
        presets.clear();
        messages.texts.clear();
        view->choose_line_color = [&c](int& position) {
            position = c.chosen_colour;
            return true;
        };
        run(c.id, c.steps);
        EXPECT_EQ(view->interaction_state, 0);
        EXPECT_EQ(selected(), 0);
        EXPECT_EQ(messages.texts, c.messages);
        EXPECT_EQ(asked, c.asked);
        if (c.id == res::ID_AENDERN_TEXT) {
            // The old text is the preset.
            EXPECT_EQ(presets, std::vector<std::string>{"Alt"});
        }
        const Infos after = records();
        ASSERT_EQ(after.size(), before.size());
        c.check(before, after);
    }
}

// Colours by layer: line and text colours of each layer given a colour; layer 0, layer 1000 and
// the layers given colour 0 keep theirs. A cancelled choice changes nothing.
TEST_F(ViewAttributesTest, ColoursByLayerLeaveLayerZeroAndTheUncolouredAlone) {
    attributed_plan();
    // A and T to layer 7, B to layer 1000; M and R keep theirs.
    const auto to_layer = [&](double x0, double y0, double x1, double y1, int layer) {
        pick_window(x0, y0, x1, y1);
        ASSERT_EQ(selected(), 1);
        ASSERT_EQ(ws().SetPickedLayer(layer), 1);
        int32_t s = 0;
        Kelvo_pick_clear(&s);
    };
    to_layer(-10.0, -110.0, 410.0, -90.0, 7);
    to_layer(50.0, -70.0, 600.0, 100.0, 7);
    to_layer(-10.0, -210.0, 410.0, -190.0, 1000);
    const Infos before = records();
    ASSERT_EQ(before.size(), 5u);
    const int m_layer = before[2].layer;
    ASSERT_NE(m_layer, 7);

    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        view->choose_layer_colors = [&](std::array<int, 1000>& colours) {
            colours.fill(0);
            colours[0] = 9;
            colours[7] = 5;
            return ok;
        };
        run(res::ID_LINIENFARBE_ZUORDNUNG, {});
        EXPECT_EQ(view->interaction_state, 0);
        EXPECT_EQ(selected(), 0);
        EXPECT_TRUE(messages.texts.empty());
        const Infos after = records();
        ASSERT_EQ(after.size(), 5u);
        for (std::size_t i = 0; i < after.size(); ++i) {
            SCOPED_TRACE(i);
            const bool coloured = ok && after[i].layer == 7;
            EXPECT_EQ(after[i].line_color, coloured ? 5 : before[i].line_color);
            if (after[i].kind == KELVO_TEXT) {
                EXPECT_EQ(after[i].text_color, coloured ? 5 : before[i].text_color);
            }
        }
        EXPECT_EQ(after[0].layer, 7);
        EXPECT_EQ(after[4].layer, 7);
    }
}

} // namespace
} // namespace shell_test

namespace shell_test {
namespace {

// The commands on constructions, each on its own addition to the plan: trimming at a vertical
// cutting line V (the right button goes to a new cutting line, a second one ends the command with
// a blank status text), a symbol dissolved into its members, the guide lines deleted, and a
// multiline rebuilt with its member moved to the definition's new offset.
TEST_F(ViewModifyTest, ConstructionCommandsChangeWhatIsPicked) {
    const Points v{{300.0, -50.0}, {300.0, -250.0}};
    // The inserted symbol's bounds: its members stay within them.
    kelvo_point low{0.0, 0.0};
    kelvo_point high{0.0, 0.0};
    const auto add = [](const Points& p) {
        int32_t status = 0;
        ASSERT_EQ(Kelvo_element_new(KELVO_LINE, 2, p.data(), 0, nullptr, nullptr, &status), 0);
        Kelvo_pick_clear(&status);
    };
    const auto redraw = [this] {
        view->OnBildNeuZeichnen();
        settle();
    };
    // One member on the axis (0, -450)-(300, -450), drawn by the mouse.
    const auto multiline = [this, &redraw] {
        velmar::CObjMultTable& t = ws().multiline_objects;
        t.RenameCurrent("Wand");
        t.SetAxisLine(0);
        for (int i = 0; i < 6; ++i) {
            t.SetOffset(0.0, i);
            t.SetLineOn(i == 0 ? 1 : 0, i);
            t.SetFillType(0, i);
            t.SetLineType(1, i);
            t.SetLineWidth(0, i);
        }
        view->snap_mode = 0;
        ASSERT_TRUE(view->OnCmdMsg(res::ID_ERZEUGEN_MEHRFACHLINIE, nullptr));
        click(0, -450)();
        click(300, -450)();
        const kelvo_device_point end = device(300, -450);
        QTest::mouseClick(view, Qt::RightButton, {}, QPoint(end.x, end.y));
        settle();
        view->snap_mode = 4;
        // The definition's drawn member moves off the axis.
        t.SetLineOn(0, 0);
        t.SetLineOn(1, 1);
        t.SetOffset(10.0, 0);
        t.SetOffset(10.0, 1);
        redraw();
    };
    // The number of elements lying along y.
    const auto along = [this](double y) {
        int n = 0;
        for (const Points& p : drawing())
            n += std::abs(p[0].y - y) < 1e-6 && std::abs(p[1].y - y) < 1e-6 ? 1 : 0;
        return n;
    };
    struct Case {
        const char* name;
        int id;
        std::function<void()> setup;
        std::vector<std::function<void()>> steps;
        std::function<void()> check;
        std::string pane;
    };
    const std::vector<Case> cases = {
        {"trim",
         res::ID_AENDERN_TRIMMEN,
         [&] {
             add(v);
             redraw();
         },
         {click(300, -150), click(100, -100), cancel(), click(300, -150), click(350, -200),
          cancel(), cancel()},
         [&] {
             expect_drawing({Points{{0.0, -100.0}, {300.0, -100.0}},
                             Points{{300.0, -200.0}, {400.0, -200.0}}, m, v},
                            false, 1e-9);
         },
         " "},
        {"dissolve",
         res::ID_SYMBOL_AUFLOESEN,
         [&] {
             const double scale[2] = {0.0, 0.0};
             ASSERT_EQ(ws().InsertSymbol(500.0, -480.0, 0.0, scale, "BAUM", 0), 1);
             int32_t status = 0;
             Kelvo_pick_inquire_bounds(&low, &high, &status);
             Kelvo_pick_clear(&status);
             redraw();
         },
         {click(500, -480), cancel()},
         [&] {
             // The plan's lines, then the symbol's members on their own, none a symbol.
             int members = 0, symbols = 0;
             model_test::for_each_element([&] {
                 ws().InquirePicked(0);
                 symbols += ws().element.kind == KELVO_SYMBOL ? 1 : 0;
             });
             for (const Points& p : drawing()) {
                 if (p[0].y < -400.0) {
                     ++members;
                     for (const kelvo_point& q : p) {
                         EXPECT_TRUE(q.x >= low.x - 1e-6 && q.x <= high.x + 1e-6);
                         EXPECT_TRUE(q.y >= low.y - 1e-6 && q.y <= high.y + 1e-6);
                     }
                 }
             }
             EXPECT_EQ(symbols, 0);
             EXPECT_GT(members, 1);
             EXPECT_EQ(along(-100.0) + along(-200.0) + along(-300.0), 3);
         },
         ""},
        {"guide lines",
         res::ID_HILFSLINIEN_LOESCHEN,
         [&] {
             ws().CreateGuideLineHorizontal(0.0, -450.0);
             ws().CreateGuideLineVertical(500.0, -450.0);
             Kelvo_pick_clear(&ws().last_status);
             redraw();
         },
         {},
         [&] {
             expect_drawing({a, b, m}, false, 1e-9);
         },
         ""},
        {"multiline",
         res::ID_MULTILINIE_AENDERN,
         [&] {
             multiline();
             ASSERT_EQ(along(-440.0), 0);
         },
         {click(150, -450)},
         [&] {
             EXPECT_EQ(along(-440.0), 1);
             EXPECT_EQ(along(-450.0), 1); // the axis alone
             EXPECT_EQ(along(-100.0) + along(-200.0) + along(-300.0), 3);
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plan();
        c.setup();
        status_bar->clearMessage();
        messages.texts.clear();
        run(c.id, c.steps);
        EXPECT_EQ(view->interaction_state, 0);
        EXPECT_EQ(selected(), 0);
        EXPECT_EQ(messages.texts, std::vector<std::string>{});
        EXPECT_EQ(status_bar->currentMessage().toStdString(), c.pane);
        c.check();
        // The window shows what a full redraw shows.
        const QImage shown = surface();
        redraw();
        EXPECT_EQ(surface(), shown);
    }
}

} // namespace
} // namespace shell_test

namespace shell_test {
namespace {

// Joining on the attributed plan with a vertical line V crossing A and B, and a polyline P.
// Each case: the vertex nearest to the selecting click placed (snapped, or typed relative to the
// vertex before it), the command asking again until a selection is cancelled; state 0, nothing
// selected, the picture that of a full redraw (no hole where the undraw crossed V). Then another
// command during the band.
TEST_F(ViewAttributesTest, JoinPlacesTheVertexNearestTheClick) {
    const Points v{{300.0, -50.0}, {300.0, -250.0}};
    const Points p{{420.0, -300.0}, {560.0, -300.0}, {560.0, -450.0}};
    // The offset "&Relativ" types, from the band's start.
    const auto relative = [this](const char* x, const char* y) {
        return [this, x, y] {
            DialogSeen seen;
            answer_point_dialog(seen, x, y);
            ASSERT_TRUE(view->OnCmdMsg(res::ID_POPUP_PUNKTEINGABE_RELATIV, nullptr));
            EXPECT_TRUE(seen.shown);
        };
    };
    const auto press = [this](double x, double y, Qt::MouseButton button = Qt::LeftButton) {
        return [this, x, y, button] {
            const kelvo_device_point d = device(x, y);
            ViewTest::click(QPoint(d.x, d.y), button);
        };
    };
    // The right button held back while a dialog is open: it goes to the selection the join asks
    // for after the dialog.
    std::function<void()> cancel_after_dialogs;
    cancel_after_dialogs = [this, &cancel_after_dialogs] {
        if (QApplication::activeModalWidget() != nullptr) {
            QTimer::singleShot(0, [&cancel_after_dialogs] { cancel_after_dialogs(); });
            return;
        }
        cancel()();
    };
    // A's and B's ends at x = 400 are nearest to the clicks at x = 390; a click at (41, -301)
    // snaps to M's end (40, -300).
    struct Case {
        const char* name;
        std::vector<std::function<void()>> steps;
        std::vector<Points> lines; // A, B, P afterwards
        int beeps;
    };
    const std::vector<Case> cases = {
        {"polyline, first vertex nearest: the band from the last",
         {click(430, -300), later(relative("10", "20")), cancel_after_dialogs},
         {a, b, Points{{570.0, -430.0}, p[1], p[2]}},
         0},
        {"line near its end: the band from its start",
         {click(390, -100), later(press(41, -301)), cancel()},
         {Points{a[0], m[1]}, b, p},
         0},
        {"right button: nothing changed, asked again",
         {click(390, -100), later(press(0, 0, Qt::RightButton)), click(390, -200),
          later(press(41, -301)), cancel()},
         {a, Points{b[0], m[1]}, p},
         0},
        {"text skipped with a beep",
         {click_text(), click(390, -100), later(press(41, -301)), cancel()},
         {Points{a[0], m[1]}, b, p},
         1},
    };
    const auto vertices = [](const velmar::CElementInfo& e) {
        return Points(e.points.begin(), e.points.begin() + e.point_count);
    };
    int beeps = 0;
    const auto previous_hook = platform::appkit::set_beep_hook([&beeps] { ++beeps; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        attributed_plan();
        int32_t status = 0;
        ASSERT_EQ(Kelvo_element_new(KELVO_LINE, 2, v.data(), 0, nullptr, nullptr, &status), 0);
        ASSERT_EQ(Kelvo_element_new(KELVO_POLYLINE, 3, p.data(), 0, nullptr, nullptr, &status), 0);
        Kelvo_pick_clear(&status);
        view->OnBildNeuZeichnen();
        settle();
        const Infos before = records();
        beeps = 0;
        messages.texts.clear();
        run(res::ID_AENDERN_ANSCHLIESSEN, c.steps);
        EXPECT_EQ(view->interaction_state, 0);
        EXPECT_EQ(selected(), 0);
        EXPECT_EQ(beeps, c.beeps);
        EXPECT_EQ(messages.texts, std::vector<std::string>{});
        const Infos after = records();
        ASSERT_EQ(after.size(), 7u);
        // A, B, M, R, T, V, P: M, R, T and V stay as they were.
        for (const std::size_t i : {0u, 1u, 2u, 3u, 4u, 5u, 6u}) {
            SCOPED_TRACE(i);
            const Points expected = i == 0 || i == 1 ? c.lines[i]
                                    : i == 6         ? c.lines[2]
                                                     : vertices(before[i]);
            expect_points(vertices(after[i]), expected, 1e-9);
        }
        const QImage shown = surface();
        view->OnBildNeuZeichnen();
        settle();
        EXPECT_EQ(surface(), shown);
    }
    platform::appkit::set_beep_hook(previous_hook);

    // Another command during the band leaves nothing selected.
    attributed_plan();
    run(res::ID_AENDERN_ANSCHLIESSEN, {click(390, -100)});
    EXPECT_EQ(view->interaction_state, 13);
    EXPECT_EQ(selected(), 1);
    ASSERT_TRUE(view->OnCmdMsg(res::ID_ERZEUGEN_STRECKE, nullptr));
    EXPECT_EQ(view->interaction_state, 3);
    EXPECT_EQ(selected(), 0);

    // An undo or the guide lines' deletion, which take the selection, end the join first.
    for (const int command : {int(res::ID_EDIT_UNDO), int(res::ID_HILFSLINIEN_LOESCHEN)}) {
        SCOPED_TRACE(command);
        run(res::ID_AENDERN_ANSCHLIESSEN, {click(390, -100)});
        EXPECT_EQ(view->interaction_state, 13);
        ASSERT_TRUE(view->OnCmdMsg(command, nullptr));
        settle();
        EXPECT_EQ(view->interaction_state, 0);
        EXPECT_EQ(selected(), 0);
    }
}

} // namespace
} // namespace shell_test

namespace shell_test {
namespace {

// Symbols made from the plan, in category ALLGEM of the start directory: the symbol dialog is
// answered once it shows the part the command wrote into the scratch folder.
class ViewSymbolCreateTest : public ViewModifyTest {
protected:
    void SetUp() override {
        ViewModifyTest::SetUp();
        std::filesystem::create_directories(folder());
    }
    std::filesystem::path folder() const { return start / "SYMBOLE" / "ALLGEM"; }
    std::filesystem::path scratch_part() { return ws().GetScratchFolder() / "@@Velmar"; }
    // The fixed snap points of the drawing.
    static int snap_points() {
        std::array<kelvo_point, 64> points{};
        int32_t count = static_cast<int32_t>(points.size());
        int32_t status = 0;
        Kelvo_snappoints_get(&count, points.data(), &status);
        return status == 0 ? count : 0;
    }
    // Answers the symbol dialog as soon as it is open: the name and OK, or Cancel for none. What
    // the dialog previewed is kept; after OK the right button ends the next selection.
    std::function<void()> dialog(const char* name) {
        return [this, name] {
            auto* dlg = dynamic_cast<velmar::CSymbolauswahlDlg*>(QApplication::activeModalWidget());
            if (dlg == nullptr) {
                QTimer::singleShot(0, view, dialog(name));
                return;
            }
            previewed = dlg->m_previewFile;
            previewed_written = std::filesystem::is_regular_file(previewed);
            if (name == nullptr) {
                dlg->reject();
                return;
            }
            qobject_cast<QLineEdit*>(dlg->GetDlgItem(res::IDC_SYMBOL_NAME))->setText(name);
            qobject_cast<QPushButton*>(dlg->GetDlgItem(1))->click();
            QTimer::singleShot(0, view, cancel_after_dialogs());
        };
    }
    std::function<void()> cancel_after_dialogs() {
        return [this] {
            if (QApplication::activeModalWidget() != nullptr) {
                QTimer::singleShot(0, view, cancel_after_dialogs());
                return;
            }
            const velmar::FeedbackOverlay* overlay = velmar::FeedbackOverlay::Of(view);
            if (overlay->IsShown(velmar::kSlotWorldMarkers))
                marker = overlay->Shown(velmar::kSlotWorldMarkers);
            cancel()();
        };
    }
    // The bounds of the symbol file's elements placed with its reference point at (1000, 0);
    // they are taken out again.
    std::array<kelvo_point, 2> placed_bounds(const std::string& name) {
        int32_t status = 0;
        Kelvo_pick_clear(&status);
        EXPECT_EQ(Kelvo_drawing_part_load(ws().GetSymbolDirectory().c_str(), name.c_str(), 1000.0,
                                          0.0, 0.0, &status),
                  0);
        std::array<kelvo_point, 2> box{};
        Kelvo_pick_inquire_bounds(&box[0], &box[1], &status);
        Kelvo_pick_kill(&status);
        Kelvo_pick_clear(&status);
        return box;
    }

    std::string previewed;
    bool previewed_written = false;
    std::optional<velmar::Figure> marker; // the held marker after the dialog
};

// Each selection saved relative to its reference point under the typed name; the reference point
// stays a snap point. A cancelled dialog or reference point writes no symbol, a failing save
// reports and ends the command; the drawing stays as it was, nothing selected, state 0.
TEST_F(ViewSymbolCreateTest, SelectionsBecomeSymbolsOfTheLibrary) {
    struct Case {
        const char* name;
        std::vector<std::function<void()>> steps;
        bool scratch_refused; // the scratch part cannot be written
        bool previewed;       // the dialog showed the scratch part
        int snap_points;      // more than before
        std::vector<std::string> messages;
        bool saved; // HAUS.VLM holds A
    };
    const std::vector<Case> cases = {
        {"saved", {click(200, -100), click(0, -100), dialog("HAUS")}, false, true, 1, {}, true},
        {"dialog cancelled",
         {click(200, -100), click(0, -100), dialog(nullptr)},
         false,
         true,
         1,
         {},
         false},
        {"reference point cancelled, then no selection",
         {click(200, -100), cancel(), cancel()},
         false,
         false,
         0,
         {},
         false},
        {"scratch part refused",
         {click(200, -100), click(0, -100)},
         true,
         false,
         1,
         {"Fehler beim Speichern !"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plan();
        std::filesystem::remove(folder() / "HAUS.VLM");
        std::filesystem::remove(scratch_part());
        if (c.scratch_refused) {
            // Kept by the file replacement, also from root.
            std::ofstream(scratch_part()) << "kept";
            std::filesystem::permissions(scratch_part(), std::filesystem::perms::owner_read);
        }
        previewed.clear();
        previewed_written = false;
        marker.reset();
        messages.texts.clear();
        const int snaps = snap_points();
        run(res::ID_SYMBOL_ERZEUGEN, c.steps);
        EXPECT_EQ(view->interaction_state, 0);
        EXPECT_EQ(selected(), 0);
        EXPECT_EQ(messages.texts, c.messages);
        EXPECT_EQ(snap_points(), snaps + c.snap_points);
        EXPECT_FALSE(velmar::FeedbackOverlay::Of(view)->IsShown(velmar::kSlotWorldMarkers));
        EXPECT_EQ(!previewed.empty(), c.previewed);
        if (c.previewed) {
            EXPECT_EQ(std::filesystem::path(previewed), scratch_part());
            EXPECT_TRUE(previewed_written);
        }
        EXPECT_EQ(std::filesystem::exists(folder() / "HAUS.VLM"), c.saved);
        if (c.saved) {
            // The reference point's marker at its place in the drawing until the command ends.
            const kelvo_device_point reference = device(0, -100);
            ASSERT_TRUE(marker.has_value());
            EXPECT_EQ(marker->x1, reference.x);
            EXPECT_EQ(marker->y1, reference.y);
            // A from its start point (0, -100).
            const auto box = placed_bounds("HAUS.VLM");
            expect_points({box[0], box[1]}, {{1000.0, 0.0}, {1400.0, 0.0}}, 1e-9);
        }
        expect_drawing({a, b, m}, false, 1e-9);
        if (c.scratch_refused) {
            std::filesystem::permissions(scratch_part(), std::filesystem::perms::owner_all);
            std::filesystem::remove(scratch_part());
        }
    }
}

// The whole drawing saved relative to the origin under the name the dialog asks for; cancelled,
// nothing is written. Nothing stays selected.
TEST_F(ViewSymbolCreateTest, TheWholeDrawingBecomesASymbol) {
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        const int snaps = snap_points();
        QTimer::singleShot(0, view, dialog(ok ? "PLAN" : nullptr));
        EXPECT_EQ(view->SavePickedAsPart(), ok);
        settle();
        EXPECT_EQ(selected(), 0);
        EXPECT_EQ(snap_points(), snaps + 1);
        EXPECT_EQ(std::filesystem::path(previewed), scratch_part());
        EXPECT_EQ(std::filesystem::exists(folder() / "PLAN.VLM"), ok);
    }
    // A, B and M, moved by (1000, 0).
    const auto box = placed_bounds("PLAN.VLM");
    expect_points({box[0], box[1]}, {{1000.0, -300.0}, {1400.0, -100.0}}, 1e-9);
    EXPECT_TRUE(messages.texts.empty());
    expect_drawing({a, b, m}, false, 1e-9);
}

} // namespace
} // namespace shell_test
