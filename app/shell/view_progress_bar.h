// The progress bar of long openings in the status bar: shown once an opening has run 250 ms,
// without amounts while the file is read, then from 0 to the elements to draw; hidden when the
// opening ends, also when the window was not shown yet. It is told from inside the engine's
// drawing: it changes at most about 30 times a second, never paints at once and never runs the
// event loop; the event passes of the drawing break paint it.
#pragma once

#include "app/model/engine_progress.h"

#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>

#include <cstdint>

namespace velmar {

class ViewProgressBar : public ProgressSink {
public:
    // Milliseconds an opening runs before the bar shows.
    static constexpr std::int64_t kShowAfterMs = 250;
    // Milliseconds between two changes of the bar's value.
    static constexpr std::int64_t kUpdateMs = 33;

    explicit ViewProgressBar(QStatusBar* status_bar);
    ~ViewProgressBar() override;
    ViewProgressBar(const ViewProgressBar&) = delete;
    ViewProgressBar& operator=(const ViewProgressBar&) = delete;

    void Begin(ProgressPhase phase, int total) override;
    void Advance(int done) override;
    void End() override;

    QProgressBar* bar() const { return bar_; }

private:
    void ShowWhenDue(std::int64_t now);
    void Apply(std::int64_t now);

    QPointer<QStatusBar> status_bar_;
    QPointer<QProgressBar> bar_;
    bool running_ = false;
    std::int64_t started_ms_ = 0;
    std::int64_t applied_ms_ = 0;
    int total_ = 0;
    int done_ = 0;
};

} // namespace velmar
