// The progress bar of long openings: hidden for a short one, shown once an opening has run
// 250 ms, without amounts while reading, then up to the elements drawn; gone at the end.
#include "shell_support.h"

#include "app/shell/view_progress_bar.h"
#include "platform/base/clock.h"

#include <QStatusBar>

namespace shell_test {
namespace {

using velmar::ProgressPhase;
using velmar::ViewProgressBar;

TEST(ViewProgressBarTest, ShowsOnlyForLongOpenings) {
    QStatusBar status_bar;
    status_bar.resize(600, 24);
    status_bar.show();
    ViewProgressBar progress(&status_bar);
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
    platform::sleep_ms(ViewProgressBar::kShowAfterMs + 10);
    progress.Advance(0);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GT(bar->width(), 0);
    EXPECT_EQ(bar->maximum(), 0);
    progress.Begin(ProgressPhase::drawing, 1000);
    progress.Advance(450);
    EXPECT_EQ(bar->maximum(), 1000);
    EXPECT_EQ(bar->value(), 450);
    progress.End();
    EXPECT_FALSE(bar->isVisible());
}

} // namespace
} // namespace shell_test
