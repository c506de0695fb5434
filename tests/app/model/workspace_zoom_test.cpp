// The workspace's error reports, redraw and zoom members on the fixture's sheet (100, 50) -
// (300, 250).
#include "workspace_support.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/base/cp1252.h"

namespace model_test {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Not constexpr, because std::nan is not a constant expression. A NaN compares false with every
// number, so a range check that only asks whether a value is too large lets it through.
const double kNan = std::nan("");

// The world window the engine's view shows (the engine adds 47 when it reaches beyond the
// drawing's bounds).
struct Visible {
    kelvo_point low{};
    kelvo_point high{};
};

// A non-fatal EXPECT, since the ASSERT macros need a function returning void. Status 47 still
// counts as an answer: a window at scale 1 is wider than the sheet, so it can reach past the
// drawing's bounds.
Visible visible() {
    Visible v;
    int32_t status = 0;
    Kelvo_view_inquire_bounds(&v.low, &v.high, &status);
    EXPECT_TRUE(status == 0 || status == 47) << status;
    return v;
}

TEST_F(WorkspaceTest, ReportNamesTheEnginesCode) {
    // The refused copy leaves 52 in last_status. Both reports below read the code from there and
    // leave it as it is, so the second shows 52 as well.
    Kelvo_buffer_copy(&ws->last_status); // nothing selected
    ASSERT_EQ(ws->last_status, 52);
    ws->ReportErrorId(velmar::res::IDS_WS_UPDATE_FAILED);
    ws->ReportError(QStringLiteral("Fehler"));
    EXPECT_EQ(messages.texts, (std::vector<std::string>{"Fehler beim zeichnen des Bildes ! CODE:52",
                                                        "Fehler CODE:52"}));
}

// A long path of CP1252 bytes, with what looks like a placeholder, is shown whole.
TEST_F(WorkspaceTest, ReportKeepsALongPathWhole) {
    std::string path = "C:\\PL\xC4NE\\%1\\%2\\";
    // The literal is split because e is a hex digit and would otherwise be read as part of the
    // \xDF escape. The start has 15 bytes and each round adds 7, so 83 rounds give 596, and the
    // extension makes it 600.
    while (path.size() < 596)
        path += "Stra\xDF"
                "e\\";
    path.resize(596);
    path += ".VLM";
    ASSERT_EQ(path.size(), 600u);
    // Messages are compared as UTF-8, where the one Ä and the 83 ß take two bytes each: 600 bytes
    // become 684.
    const std::string utf8 = platform::cp1252_to_utf8(path);
    ws->last_status = 2;
    ws->ReportError(QString::fromStdString("Symbole nicht gefunden ! " + utf8));
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "Symbole nicht gefunden ! " + utf8 + " CODE:2");
}

// Each step multiplies or divides the scale by 1.5: 1, 1.5, 2.25, then back to 1.5. The centre
// stays in the middle of the sheet, ((100 + 300) / 2, (50 + 250) / 2).
TEST_F(WorkspaceTest, ZoomInAndOutByHalves) {
    EXPECT_EQ(ws->ZoomIn(), 1);
    EXPECT_EQ(ws->ZoomIn(), 1);
    EXPECT_DOUBLE_EQ(ws->zoom_scale, 2.25);
    EXPECT_EQ(ws->ZoomOut(), 1);
    EXPECT_DOUBLE_EQ(ws->zoom_scale, 1.5);
    EXPECT_DOUBLE_EQ(ws->zoom_center_x, 200.0);
    EXPECT_DOUBLE_EQ(ws->zoom_center_y, 150.0);
    // The sheet's height limits the wide window: it shows the sheet's height divided by the scale.
    const Visible v = visible();
    EXPECT_NEAR(v.high.y - v.low.y, 200.0 / 1.5, 1e-6);
    EXPECT_EQ(ws->UpdateView(), 1);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(WorkspaceTest, ZoomAllWithoutRedrawOnlyResetsTheValues) {
    // Moves both centre and scale away from their defaults, so that the reset of each can be seen.
    ASSERT_EQ(ws->ZoomAt(150.0, 100.0), 1);
    ASSERT_EQ(ws->ZoomIn(), 1);
    const Visible before = visible();

    EXPECT_EQ(ws->ZoomAll(0), 1);
    EXPECT_DOUBLE_EQ(ws->zoom_scale, 1.0);
    EXPECT_DOUBLE_EQ(ws->zoom_center_x, 200.0);
    EXPECT_DOUBLE_EQ(ws->zoom_center_y, 150.0);
    // The engine still shows the old window here; the stored values and the view agree again only
    // after ZoomAll(1).
    const Visible after = visible();
    EXPECT_DOUBLE_EQ(after.low.x, before.low.x);
    EXPECT_DOUBLE_EQ(after.high.y, before.high.y);

    EXPECT_EQ(ws->ZoomAll(1), 1);
    EXPECT_NEAR(visible().high.y - visible().low.y, 200.0, 1e-6);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(WorkspaceTest, ZoomAtKeepsTheScale) {
    ASSERT_EQ(ws->ZoomIn(), 1);
    EXPECT_EQ(ws->ZoomAt(120.0, 80.0), 1);
    EXPECT_DOUBLE_EQ(ws->zoom_scale, 1.5);
    EXPECT_DOUBLE_EQ(ws->zoom_center_x, 120.0);
    EXPECT_DOUBLE_EQ(ws->zoom_center_y, 80.0);
    const Visible v = visible();
    EXPECT_NEAR(v.high.y - v.low.y, 200.0 / 1.5, 1e-6);
}

// The fixture's full-HD view shows the square sheet's height at scale 1, and its width 16/9
// times that.
constexpr double kShownWidth = 200.0 * 1920.0 / 1080.0;

// The same window from its corners in any order; twice as wide as high, wider than the view's
// shape, its width fills the view.
TEST_F(WorkspaceTest, ZoomWindowCornersInAnyOrder) {
    const double corners[4][4] = {
        {100, 100, 200, 150}, {200, 150, 100, 100}, {100, 150, 200, 100}, {200, 100, 100, 150}};
    std::vector<Visible> shown;
    for (const auto& c : corners) {
        ASSERT_EQ(ws->ZoomWindow(c[0], c[1], c[2], c[3]), 1);
        // The smaller of two factors is taken: 355.56 / 100 = 3.56 for the width against 200 / 50
        // = 4 for the height. With 4 the window's sides would be cut off.
        EXPECT_DOUBLE_EQ(ws->zoom_scale, kShownWidth / 100.0);
        EXPECT_DOUBLE_EQ(ws->zoom_center_x, 150.0);
        EXPECT_DOUBLE_EQ(ws->zoom_center_y, 125.0);
        shown.push_back(visible());
        // Back to the whole sheet, so that each corner order has to produce the window itself and
        // cannot pass on the view left by the one before.
        ASSERT_EQ(ws->ZoomAll(1), 1);
    }
    for (const Visible& v : shown) {
        EXPECT_DOUBLE_EQ(v.low.x, shown[0].low.x);
        EXPECT_DOUBLE_EQ(v.low.y, shown[0].low.y);
        EXPECT_DOUBLE_EQ(v.high.x, shown[0].high.x);
        EXPECT_DOUBLE_EQ(v.high.y, shown[0].high.y);
        EXPECT_NEAR(v.low.x, 100.0, 1e-9);
        EXPECT_NEAR(v.high.x, 200.0, 1e-9);
        // The height shown is 200 / 3.5556 = 56.25, more than the 50 asked for, so the view runs
        // from 96.875 to 153.125 and only has to enclose the window.
        EXPECT_LE(v.low.y, 100.0 + 1e-9);
        EXPECT_GE(v.high.y, 150.0 - 1e-9);
    }
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(WorkspaceTest, ZoomWindowWithOneSideZeroTakesTheOther) {
    // The width is 0, so the height alone gives the scale: 200 / 100 = 2.
    EXPECT_EQ(ws->ZoomWindow(150, 200, 150, 100), 1);
    EXPECT_DOUBLE_EQ(ws->zoom_scale, 2.0);
    EXPECT_DOUBLE_EQ(ws->zoom_center_x, 150.0);
    EXPECT_DOUBLE_EQ(ws->zoom_center_y, 150.0);
    // Now the height is 0 and the width of 50 decides: 355.56 / 50 = 7.11.
    EXPECT_EQ(ws->ZoomWindow(110, 60, 160, 60), 1);
    EXPECT_DOUBLE_EQ(ws->zoom_scale, kShownWidth / 50.0);
    // A tiny side beside a usable one: the usable one decides.
    EXPECT_EQ(ws->ZoomWindow(100, 50, 100 + 1e-320, 150), 1);
    EXPECT_DOUBLE_EQ(ws->zoom_scale, 2.0);
    EXPECT_TRUE(messages.texts.empty());
}

// Windows and points the engine could not show change nothing and name no code.
TEST_F(WorkspaceTest, ZoomRefusesWhatCannotBeShown) {
    struct Case {
        const char* what;
        double scale; // before the zoom
        // A plain function pointer is enough, as the lambdas capture nothing; kNan and kInf are at
        // namespace scope.
        int (*zoom)(velmar::CDrawingWorkspace&);
        const char* text;
    };
    // Several inputs are finite but overflow on the way, a double ending near 1.8e308: 1.7e308 *
    // 1.5 when zooming in, 200 / 1e-320 for the tiny window, 1e308 + 1.5e308 when corners are
    // added for a centre.
    const Case cases[] = {
        {"click", 1.0,
         [](velmar::CDrawingWorkspace& w) { return w.ZoomWindow(150, 150, 150, 150); },
         "Fehler beim Zoomen (133) !"},
        {"1e-320 window", 1.0,
         [](velmar::CDrawingWorkspace& w) { return w.ZoomWindow(0, 0, 1e-320, 1e-320); },
         "Fehler beim Zoomen (133) !"},
        {"nan corner", 1.0,
         [](velmar::CDrawingWorkspace& w) { return w.ZoomWindow(kNan, 0, 10, 10); },
         "Fehler beim Zoomen (133) !"},
        {"infinite corner", 1.0,
         [](velmar::CDrawingWorkspace& w) { return w.ZoomWindow(0, 0, kInf, 10); },
         "Fehler beim Zoomen (133) !"},
        {"corners beyond the range", 1.0,
         [](velmar::CDrawingWorkspace& w) { return w.ZoomWindow(1e308, 1e308, 1.5e308, 1.7e308); },
         "Fehler beim Zoomen (133) !"},
        {"nan centre", 1.0, [](velmar::CDrawingWorkspace& w) { return w.ZoomAt(kNan, 0); },
         "Fehler beim Zoomen (134) !"},
        {"infinite centre", 1.0, [](velmar::CDrawingWorkspace& w) { return w.ZoomAt(0, -kInf); },
         "Fehler beim Zoomen (134) !"},
        {"scale overflow", 1.7e308, [](velmar::CDrawingWorkspace& w) { return w.ZoomIn(); },
         "Fehler beim Zoomen (130) !"},
        {"scale 0", 0.0, [](velmar::CDrawingWorkspace& w) { return w.ZoomOut(); },
         "Fehler beim Zoomen (131) !"},
        {"sheet without extent", 1.0,
         [](velmar::CDrawingWorkspace& w) {
             // Both sides of the sheet become 0, which leaves no size to derive a scale from,
             // although the window itself is usable.
             w.sheet_x_max = w.sheet_x_min;
             w.sheet_y_max = w.sheet_y_min;
             return w.ZoomWindow(0, 0, 10, 10);
         },
         "Fehler beim Zoomen (133) !"},
        {"sheet beyond the range", 1.0,
         [](velmar::CDrawingWorkspace& w) {
             // Each edge is finite, but the width, 3.4e308, is not.
             w.sheet_x_min = -1.7e308;
             w.sheet_x_max = 1.7e308;
             return w.ZoomAll(1);
         },
         "Fehler beim Zoomen (132) !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Everything is set anew in each round, because the last two cases change the sheet and
        // some start from a scale of their own.
        ws->zoom_center_x = 200.0;
        ws->zoom_center_y = 150.0;
        ws->zoom_scale = c.scale;
        ws->sheet_x_min = 100.0;
        ws->sheet_y_min = 50.0;
        ws->sheet_x_max = 300.0;
        ws->sheet_y_max = 250.0;
        messages.texts.clear();
        // A marker value: an engine call would put its own status in its place.
        ws->last_status = 4711;
        EXPECT_EQ(c.zoom(*ws), 0);
        EXPECT_EQ(messages.texts, (std::vector<std::string>{c.text}));
        EXPECT_EQ(ws->last_status, 4711); // the engine was not asked
        EXPECT_DOUBLE_EQ(ws->zoom_center_x, 200.0);
        EXPECT_DOUBLE_EQ(ws->zoom_center_y, 150.0);
        // Compared exactly, since a refused zoom must not touch the stored scale, be it 0 or
        // 1.7e308.
        EXPECT_EQ(ws->zoom_scale, c.scale);
    }
}

// An engine refusal is reported with its code and leaves the new values stored.
TEST_F(WorkspaceTest, EngineRefusalKeepsTheNewZoom) {
    // With the engine ended, the calls below pass the workspace's own range checks and fail only
    // in the engine, after the new values are stored.
    ASSERT_EQ(ws->ExitEngine(), 1);
    EXPECT_EQ(ws->ZoomIn(), 0);
    EXPECT_DOUBLE_EQ(ws->zoom_scale, 1.5);
    EXPECT_EQ(ws->ZoomAt(10.0, 20.0), 0);
    EXPECT_DOUBLE_EQ(ws->zoom_center_x, 10.0);
    EXPECT_EQ(ws->UpdateView(), 0);
    ASSERT_NE(ws->last_status, 0);
    // Read once after the last call and expected in all three messages, as each call is refused
    // for the same reason.
    const std::string code = " CODE:" + std::to_string(ws->last_status);
    EXPECT_EQ(messages.texts,
              (std::vector<std::string>{"Fehler beim Zoomen (130) !" + code,
                                        "Fehler beim Zoomen (134) !" + code,
                                        "Fehler beim zeichnen des Bildes !" + code}));
}

} // namespace
} // namespace model_test
