// The fill-pattern chooser on a started workspace: its samples on the canvas, the click
// mapping, the answer, and drawing 1 and the engine's attributes given back.
#include "workspace_support.h"

#include "app/dialogs/canvas_ctrl.h"
#include "app/workspace_dialogs/fuellmuster_dlg.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <array>
#include <functional>
#include <utility>

namespace model_test {
namespace {

using velmar::CFuellmusterDlg;

// The engine's current attribute record, as far as the samples set it.
struct Attributes {
    std::array<int32_t, 3> line{}, fill{};
    bool operator==(const Attributes&) const = default;
};

Attributes attributes() {
    Attributes a;
    int32_t status = 0;
    Kelvo_line_attribs_get(&a.line[0], &a.line[1], &a.line[2], &status);
    Kelvo_fill_attribs_get(&a.fill[0], &a.fill[1], &a.fill[2], &status);
    return a;
}

class FillPatternChooserTest : public WorkspaceTest {
protected:
    // Runs the chooser; act does what the user does once it shows. The chooser's answer.
    int run(CFuellmusterDlg& dlg, const std::function<void(CFuellmusterDlg&)>& act) {
        QTimer::singleShot(0, [&] { act(dlg); });
        return dlg.DoModal();
    }
    static velmar::CCanvasCtrl* canvas(CFuellmusterDlg& dlg) {
        return static_cast<velmar::CCanvasCtrl*>(dlg.GetDlgItem(1170));
    }
    static void press(CFuellmusterDlg& dlg, int id) {
        static_cast<QPushButton*>(dlg.GetDlgItem(id))->click();
    }
    // A click into the middle of the sample of the pattern (cells of 50 pixels).
    static void click_sample(CFuellmusterDlg& dlg, int pattern) {
        QTest::mouseClick(canvas(dlg), Qt::LeftButton, {},
                          QPoint(pattern % 8 * 50 + 25, pattern / 8 * 50 + 25));
    }
    // The number of elements in drawing 4, drawing 1 selected back.
    int samples() const {
        int32_t count = -1;
        int32_t status = 0;
        EXPECT_EQ(ws->SelectDrawing(4), 1);
        Kelvo_drawing_get_element_count(&count, &status);
        EXPECT_EQ(ws->SelectDrawing(1), 1);
        return count;
    }
    // Drawing 1 current in the engine and the workspace.
    void expect_drawing1_current() const {
        int32_t id = 0;
        int32_t status = 0;
        Kelvo_drawing_id_get(&id, &status);
        EXPECT_EQ(id, ws->edited_drawing_id);
        EXPECT_EQ(ws->current_drawing_id, 1);
    }
};

TEST(FillPatternChooser, ClickPositionsMapToTheSamplesOnly) {
    struct Case {
        QPoint at;
        int pattern;
    };
    const QSize cell(50, 40);
    const Case cases[] = {
        {{0, 0}, 0},      {{49, 39}, 0},   {{50, 0}, 1},     {{0, 40}, 8},
        {{399, 119}, 23}, {{350, 80}, 23}, {{125, 60}, 10},  // cells and their borders
        {{400, 0}, -1},   {{0, 120}, -1},  {{405, 125}, -1}, // the margin past the cells
        {{-1, 5}, -1},    {{5, -1}, -1},   {{-60, -45}, -1}, // outside the canvas
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        EXPECT_EQ(CFuellmusterDlg::PatternAt(c.at, cell), c.pattern);
    }
    EXPECT_EQ(CFuellmusterDlg::PatternAt({0, 0}, QSize(0, 40)), -1);
}

TEST_F(FillPatternChooserTest, ClickChoosesOkAnswersCancelGivesThePatternGiven) {
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Abbrechen");
        CFuellmusterDlg dlg(*ws, 5, 3);
        QString caption;
        const int answer = run(dlg, [&](CFuellmusterDlg& d) {
            click_sample(d, 10);
            caption = d.windowTitle();
            press(d, ok ? 1 : 2);
        });
        EXPECT_EQ(caption, QStringLiteral("Füllmuster (10)"));
        EXPECT_EQ(dlg.CurrentPattern(), 10);
        EXPECT_EQ(answer, ok ? 10 : 5);
    }
}

TEST_F(FillPatternChooserTest, FilledInColourOneTheCurrentSampleIsFramedFiveWideInColourTwo) {
    CFuellmusterDlg dlg(*ws, 5, 1);
    QImage image;
    run(dlg, [&](CFuellmusterDlg& d) {
        image = canvas(d)->record()->surface().copy();
        press(d, 2);
    });
    ASSERT_FALSE(image.isNull());
    // Runs of frame pixels on the middle row of the first line of samples, at the left edge of
    // sample 4 (x 202) and of sample 5 (x 252).
    const int y = 25;
    const auto run_at = [&](int x0) {
        const QRgb frame = image.pixel(x0, y);
        int left = x0, right = x0;
        while (left > x0 - 10 && image.pixel(left - 1, y) == frame)
            --left;
        while (right < x0 + 10 && image.pixel(right + 1, y) == frame)
            ++right;
        return std::pair{frame & 0xffffffu, right - left + 1};
    };
    // The engine's colour 1 is black, colour 2 red.
    EXPECT_EQ(run_at(202), (std::pair{0x000000u, 1}));
    EXPECT_EQ(run_at(252), (std::pair{0xff0000u, 5}));
}

TEST_F(FillPatternChooserTest, DrawingOneAndTheAttributesStayWhileTheSamplesLiveInDrawingFour) {
    ws->SetFillPattern(7);
    int32_t status = 0;
    Kelvo_line_width_set(3, &status);
    Kelvo_line_color_set(6, &status);
    Kelvo_fill_color_set(9, &status);
    const Attributes before = attributes();

    CFuellmusterDlg dlg(*ws, 5, 1);
    int opened = -1;
    int after_exposes = -1;
    int after_click = -1;
    run(dlg, [&](CFuellmusterDlg& d) {
        opened = samples();
        expect_drawing1_current();
        EXPECT_EQ(attributes(), before);
        for (int i = 0; i < 20; ++i) {
            d.repaint();
            canvas(d)->repaint();
        }
        after_exposes = samples();
        click_sample(d, 3);
        after_click = samples();
        expect_drawing1_current();
        EXPECT_EQ(attributes(), before);
        press(d, 1);
    });
    EXPECT_EQ(opened, 24);
    EXPECT_EQ(after_exposes, 24);
    EXPECT_EQ(after_click, 24);
    expect_drawing1_current();
    EXPECT_EQ(attributes(), before);
    EXPECT_EQ(Kelvo_drawing_select(4, &status), 1) << "drawing 4 left loaded";
    ASSERT_EQ(ws->SelectDrawing(1), 1);
}

} // namespace
} // namespace model_test
