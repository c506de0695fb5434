// A start with a large drawing named on the command line, as the start command gives it: the
// opening outlasts the splash picture's time, and the window's first size redraws the drawing
// while the window shows its parts. The window shows, the splash goes once the event loop runs,
// and no empty progress bar stays in the status bar.
#include <QProgressBar>
#include <QStatusBar>
#include <QtTest/QTest>

#include <chrono>

#include "app/shell/splash_window.h"
#include "app/shell/velmar_view.h"
#include "app_support.h"
#include "include/kelvo.h"

namespace {

using velmar::CSplashWindow;

class LargeStartTest : public app_test::AppTest {
protected:
    // Lines enough that the sanitizer build's opening outlasts the splash's time.
    static constexpr int kLines = 150'000;

    // Saves a drawing of lines in rows of 1,000 as Bilder/Gross.VLM through the engine of a
    // program started without splash; answers its path.
    QString make_drawing() {
        EXPECT_TRUE(start_app({"-Automation"}));
        int32_t status = 0;
        for (int i = 0; i < kLines; ++i) {
            const double x = (i % 1000) * 10.0;
            const double y = (i / 1000) * 10.0;
            const kelvo_point points[2] = {{x, y}, {x + 7.0, y + 5.0}};
            EXPECT_EQ(Kelvo_element_new(KELVO_LINE, 2, points, 0, nullptr, nullptr, &status), 0);
            Kelvo_pick_clear(&status);
        }
        velmar::CDrawingWorkspace& ws = frame().view()->Workspace();
        ws.FitDrawingBounds();
        const std::string folder = (start.path() / "Bilder").string() + "/";
        EXPECT_EQ(ws.SaveDrawingTo(folder, "Gross.VLM"), 1);
        app->OnAppExit();
        settle();
        app.reset();
        return QString::fromStdString(folder + "Gross.VLM");
    }
};

TEST_F(LargeStartTest, AnOpeningLongerThanTheSplashShowsTheWindow) {
    const QString file = make_drawing();
    // No tip of the day: the start ends when the window shows.
    platform::appkit::WriteProfileInt(QStringLiteral("Tip"), QStringLiteral("StartUp"), 1);
    const auto begun = std::chrono::steady_clock::now();
    ASSERT_TRUE(start_app({file}));
    const auto took = std::chrono::steady_clock::now() - begun;
    RecordProperty(
        "start_ms",
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
    EXPECT_TRUE(frame().isVisible());
    EXPECT_EQ(frame().windowTitle(), QStringLiteral("Gross.VLM - Quendal-CAD"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    // The splash's time ran out inside the opening; it goes when the event loop runs.
    for (int i = 0; i < 100 && CSplashWindow::Instance() != nullptr; ++i)
        QTest::qWait(50);
    EXPECT_EQ(CSplashWindow::Instance(), nullptr);
    auto* bar = frame().status_bar()->findChild<QProgressBar*>(QStringLiteral("progress"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible()) << "an empty progress bar stays";
    EXPECT_EQ(frame().view()->InEngineCall(), false);
}

} // namespace
