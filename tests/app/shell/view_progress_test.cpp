// The progress bar of long openings: hidden for a short one, shown once an opening has run
// 250 ms, without amounts while reading, then up to the elements drawn; gone at the end, also
// when its window was not shown yet. It changes at most every 33 ms and paints only when the
// event loop runs.
#include "shell_support.h"

#include "app/shell/view_progress_bar.h"
#include "event_counter.h"
#include "platform/base/clock.h"

#include <QStatusBar>

namespace shell_test {
namespace {

using velmar::ProgressPhase;
using velmar::ViewProgressBar;

// Lets an opening run long enough for the bar to show.
void wait_until_shown() {
    platform::sleep_ms(ViewProgressBar::kShowAfterMs + 10);
}

// A status bar with the progress bar, shown or not yet.
struct StatusBarWithProgress {
    explicit StatusBarWithProgress(bool shown) : progress(&status_bar) {
        status_bar.resize(600, 24);
        status_bar.setVisible(shown);
    }
    QStatusBar status_bar;
    ViewProgressBar progress;
};

TEST(ViewProgressBarTest, ShowsOnlyForLongOpenings) {
    StatusBarWithProgress s(true);
    ViewProgressBar& progress = s.progress;
    QProgressBar* bar = progress.bar();

    // A short opening.
    progress.Begin(ProgressPhase::reading, 0);
    progress.Begin(ProgressPhase::drawing, 100);
    progress.Advance(50);
    progress.End();
    EXPECT_FALSE(bar->isVisible());

    // A long one: shown at the first report after 250 ms, amounts only while drawing.
    progress.Begin(ProgressPhase::reading, 0);
    progress.Advance(0);
    EXPECT_FALSE(bar->isVisible());
    wait_until_shown();
    progress.Advance(0);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GT(bar->width(), 0);
    EXPECT_EQ(bar->maximum(), 0);
    progress.Begin(ProgressPhase::drawing, 1000);
    EXPECT_EQ(bar->maximum(), 1000) << "a new phase shows its range at once";
    platform::sleep_ms(ViewProgressBar::kUpdateMs + 5);
    progress.Advance(450);
    EXPECT_EQ(bar->value(), 450);
    progress.End();
    EXPECT_FALSE(bar->isVisible());
}

// An opening before the window shows (the drawing named on the command line): the bar that was
// due is gone when the window shows.
TEST(ViewProgressBarTest, GoneAfterAnOpeningBeforeTheWindowShows) {
    StatusBarWithProgress s(false);
    ViewProgressBar& progress = s.progress;
    progress.Begin(ProgressPhase::reading, 0);
    wait_until_shown();
    progress.Begin(ProgressPhase::drawing, 1000);
    progress.Advance(500);
    progress.End();
    s.status_bar.show();
    QApplication::processEvents();
    EXPECT_FALSE(progress.bar()->isVisible());
}

// Reports as fast as the engine gives them: the value changes at most once per interval, no
// paint happens inside a report, and the event loop paints the last value.
TEST(ViewProgressBarTest, ChangesAtMostEveryIntervalAndPaintsInTheEventLoop) {
    StatusBarWithProgress s(true);
    ViewProgressBar& progress = s.progress;
    QProgressBar* bar = progress.bar();
    progress.Begin(ProgressPhase::reading, 0);
    wait_until_shown();
    progress.Begin(ProgressPhase::drawing, 1'000'000'000);
    ASSERT_TRUE(bar->isVisible());
    QApplication::processEvents();
    velmar_test::EventCounter counter{QEvent::Paint};
    bar->installEventFilter(&counter);

    const std::int64_t start = platform::monotonic_ms();
    int changes = 0;
    int done = 0;
    int last = bar->value();
    while (platform::monotonic_ms() - start < 8 * ViewProgressBar::kUpdateMs) {
        done += 50;
        progress.Advance(done);
        if (bar->value() != last) {
            ++changes;
            last = bar->value();
        }
    }
    const std::int64_t elapsed = platform::monotonic_ms() - start;
    EXPECT_GE(changes, 1);
    EXPECT_LE(changes, elapsed / ViewProgressBar::kUpdateMs + 1) << done << " reports";
    EXPECT_EQ(counter.count, 0) << "painted inside a report";
    QApplication::processEvents();
    EXPECT_GE(counter.count, 1);
    bar->removeEventFilter(&counter);
    progress.End();
}

} // namespace
} // namespace shell_test
