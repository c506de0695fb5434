// Erzeugen > Hilfslinie: one auxiliary line across the sheet per point, clicked or typed, until
// the right button; the turned one asks its angle first. When the commands are offered, and a
// view closed while their loop waits.
#include "view_support.h"

#include "platform/appkit/commands.h"
#include "platform/appkit/modal_loop.h"

#include <QApplication>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace shell_test {
namespace {

namespace res = velmar::res;

constexpr int kGuideLayer = 1111;

// The ends of every line on layer 1111, in list order; nothing picked afterwards.
std::vector<std::vector<kelvo_point>> guide_lines(velmar::CDrawingWorkspace& ws) {
    std::vector<std::vector<kelvo_point>> lines;
    int32_t s = 0;
    int32_t depth = 0;
    int32_t type = -1;
    uint32_t mask = 0;
    Kelvo_pick_first(&depth, &type, &mask, &s);
    for (int32_t step = Kelvo_pick_down(&depth, &type, &mask, &s); step == 0;
         step = Kelvo_pick_next(&depth, &type, &mask, &s)) {
        ws.InquirePicked(1);
        if (ws.element.layer != kGuideLayer)
            continue;
        EXPECT_EQ(ws.element.kind, KELVO_LINE);
        EXPECT_EQ(ws.element.line_color, 3);
        lines.emplace_back(ws.element.points.begin(),
                           ws.element.points.begin() + ws.element.point_count);
    }
    Kelvo_pick_clear(&s);
    return lines;
}

void post_command(int id) {
    QCoreApplication::postEvent(qApp, new platform::appkit::CommandEvent(id));
}

class ViewGuidesTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        start_view();
        // Ten lines of 400 and a diagonal down to (400, -300): the sheet fits them.
        add_plan(10, 400.0, 300.0);
        settle();
    }
    // Runs the command with the steps given one after another inside its loop: step i when a
    // point input waits and the steps before have made i auxiliary lines. The state the loop
    // ran in is kept.
    void run(int id, std::vector<std::function<void()>> steps) {
        state_inside = -1;
        base = guide_count();
        next(std::move(steps), 0, 400);
        ASSERT_TRUE(view->OnCmdMsg(id, nullptr));
        settle();
    }
    void next(std::vector<std::function<void()>> steps, std::size_t i, int tries) {
        if (i == steps.size())
            return;
        QTimer::singleShot(5, [this, steps = std::move(steps), i, tries]() mutable {
            const bool ready = platform::appkit::ModalLoop::active() != nullptr &&
                               QApplication::activeModalWidget() == nullptr &&
                               guide_count() == base + static_cast<int>(i);
            if (!ready) {
                if (tries > 0)
                    next(std::move(steps), i, tries - 1);
                else
                    ADD_FAILURE() << "step " << i << " found no point input";
                return;
            }
            if (state_inside < 0)
                state_inside = view->interaction_state;
            auto step = steps[i];
            next(std::move(steps), i + 1, 400);
            step();
        });
    }
    static int guide_count() {
        int32_t s = 0;
        int32_t count = 0;
        if (Kelvo_pick_layer(kGuideLayer, &s) == 0)
            Kelvo_pick_get_count(&count, &s);
        Kelvo_pick_clear(&s);
        return count;
    }
    std::function<void()> click(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        return [this, x, y, button] { QTest::mouseClick(view, button, {}, QPoint(x, y)); };
    }
    // The point typed into the coordinate dialog of "&Absolut".
    std::function<void()> typed(const char* x, const char* y) {
        return [this, x, y] {
            post_command(res::ID_POPUP_PUNKTEINGABE_ABSOLUT);
            answer_when_shown(x, y, 400);
        };
    }
    void answer_when_shown(const char* x, const char* y, int tries) {
        QTimer::singleShot(5, [this, x, y, tries] {
            if (dynamic_cast<velmar::CPunkteingabeDlg*>(QApplication::activeModalWidget()) ==
                nullptr) {
                if (tries > 0)
                    answer_when_shown(x, y, tries - 1);
                else
                    ADD_FAILURE() << "no coordinate dialog";
                return;
            }
            answer_point_dialog(seen, x, y);
        });
    }
    static void expect_line(const std::vector<kelvo_point>& got, kelvo_point a, kelvo_point b) {
        expect_points(got, {a, b}, 1e-6);
    }

    int state_inside = -1;
    int base = 0; // auxiliary lines before the command
    DialogSeen seen;
};

TEST_F(ViewGuidesTest, HorizontalAndVerticalLinesCrossTheSheetThroughClickedAndTypedPoints) {
    const velmar::CDrawingWorkspace& w = ws();
    const kelvo_point clicked = world(200, 150);
    run(res::ID_HILFSLINIE_HORIZONTAL,
        {click(200, 150), typed("-50", "60"), click(20, 20, Qt::RightButton)});
    EXPECT_EQ(state_inside, 2);
    EXPECT_EQ(view->interaction_state, 0);
    EXPECT_TRUE(seen.shown);

    seen = {};
    run(res::ID_HILFSLINIE_VERTIKAL, {typed("100", "500"), click(20, 20, Qt::RightButton)});
    EXPECT_EQ(state_inside, 2);
    EXPECT_EQ(view->interaction_state, 0);
    EXPECT_TRUE(seen.shown);

    const auto lines = guide_lines(ws());
    ASSERT_EQ(lines.size(), 3u);
    expect_line(lines[0], {w.sheet_x_min, clicked.y}, {w.sheet_x_max, clicked.y});
    // A point beyond the sheet: the line reaches from it across the sheet.
    expect_line(lines[1], {-50.0, 60.0}, {w.sheet_x_max, 60.0});
    expect_line(lines[2], {100.0, w.sheet_y_min}, {100.0, 500.0});
    EXPECT_TRUE(messages.texts.empty());
    // The next element goes to the work layer.
    int32_t layer = -1;
    int32_t s = 0;
    Kelvo_layer_get(&layer, &s);
    EXPECT_EQ(layer, ws().layers.GetWorkLayer());
}

TEST_F(ViewGuidesTest, TurnedLinesTakeTheirAngleFirst) {
    const velmar::CDrawingWorkspace& w = ws();
    {
        const ValuePromptAnswer cancelled(0.0, false);
        run(res::ID_HILFSLINIE_GEDREHT, {});
        EXPECT_EQ(cancelled.prompts, std::vector<std::string>{"Drehwinkel :"});
        EXPECT_EQ(view->interaction_state, 0);
    }
    const ValuePromptAnswer angle(45.0);
    const kelvo_point at = world(300, 200);
    run(res::ID_HILFSLINIE_GEDREHT, {click(300, 200), click(20, 20, Qt::RightButton)});
    EXPECT_EQ(state_inside, 2);
    EXPECT_EQ(view->interaction_state, 0);
    const auto lines = guide_lines(ws());
    ASSERT_EQ(lines.size(), 1u);
    const double half = std::max(w.sheet_x_max - w.sheet_x_min, w.sheet_y_max - w.sheet_y_min);
    // Degrees taken with the program's pi.
    const auto polar = [&](double degrees) {
        const double a = degrees * 3.1415926 / 180.0;
        return kelvo_point{at.x + half * std::cos(a), at.y + half * std::sin(a)};
    };
    expect_line(lines[0], polar(45.0), polar(225.0));
}

TEST_F(ViewGuidesTest, OfferedWhileNoLoopRunsTheTurnedOneWithAValuePrompt) {
    EXPECT_TRUE(enabled(res::ID_HILFSLINIE_HORIZONTAL));
    EXPECT_TRUE(enabled(res::ID_HILFSLINIE_VERTIKAL));
    EXPECT_FALSE(enabled(res::ID_HILFSLINIE_GEDREHT));
    const ValuePromptAnswer angle(30.0);
    EXPECT_TRUE(enabled(res::ID_HILFSLINIE_GEDREHT));
    view->interaction_state = 2;
    for (const int id :
         {res::ID_HILFSLINIE_HORIZONTAL, res::ID_HILFSLINIE_VERTIKAL, res::ID_HILFSLINIE_GEDREHT})
        EXPECT_FALSE(enabled(id)) << id;
    view->interaction_state = 0;
}

TEST_F(ViewGuidesTest, ClosingTheViewInsideTheLoopEndsIt) {
    run(res::ID_HILFSLINIE_HORIZONTAL, {click(200, 150), [this] { close_view(); }});
    EXPECT_EQ(view, nullptr);
}

} // namespace
} // namespace shell_test
