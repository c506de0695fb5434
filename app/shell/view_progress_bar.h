// The progress bar of long openings in the status bar: shown once an opening has run 250 ms,
// without amounts while the file is read, then from 0 to the elements to draw. It is told from
// inside the engine's drawing, so it repaints only itself and never runs the event loop.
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

    explicit ViewProgressBar(QStatusBar* status_bar);
    ~ViewProgressBar() override;
    ViewProgressBar(const ViewProgressBar&) = delete;
    ViewProgressBar& operator=(const ViewProgressBar&) = delete;

    void Begin(ProgressPhase phase, int total) override;
    void Advance(int done) override;
    void End() override;

    QProgressBar* bar() const { return bar_; }

private:
    void ShowWhenDue();
    void Apply();

    QPointer<QStatusBar> status_bar_;
    QPointer<QProgressBar> bar_;
    bool running_ = false;
    std::int64_t started_ms_ = 0;
    int total_ = 0;
    int done_ = 0;
};

} // namespace velmar
