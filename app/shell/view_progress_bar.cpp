// The status bar's progress bar of long openings.
#include "app/shell/view_progress_bar.h"

#include "platform/base/clock.h"

#include <QLayout>
#include <QProgressBar>
#include <QStatusBar>

namespace velmar {

ViewProgressBar::ViewProgressBar(QStatusBar* status_bar) : status_bar_(status_bar) {
    bar_ = new QProgressBar(status_bar);
    bar_->setObjectName(QStringLiteral("progress"));
    bar_->setTextVisible(false);
    bar_->setMaximumHeight(status_bar->sizeHint().height());
    bar_->setFixedWidth(200);
    status_bar->addPermanentWidget(bar_);
    bar_->hide();
}

ViewProgressBar::~ViewProgressBar() {
    delete bar_.data();
}

void ViewProgressBar::Begin(ProgressPhase phase, int total) {
    const std::int64_t now = platform::monotonic_ms();
    // The phases of one opening follow each other without an end between them.
    if (!running_) {
        running_ = true;
        started_ms_ = now;
    }
    total_ = phase == ProgressPhase::reading ? 0 : total;
    done_ = 0;
    ShowWhenDue(now);
    // A new phase shows its range at once.
    Apply(now);
}

void ViewProgressBar::Advance(int done) {
    done_ = done;
    const std::int64_t now = platform::monotonic_ms();
    ShowWhenDue(now);
    if (now - applied_ms_ >= kUpdateMs)
        Apply(now);
}

void ViewProgressBar::End() {
    running_ = false;
    // Hidden whether it shows or only waits for its window to show.
    if (bar_ != nullptr)
        bar_->hide();
}

void ViewProgressBar::ShowWhenDue(std::int64_t now) {
    if (bar_ == nullptr || !bar_->isHidden() || now - started_ms_ < kShowAfterMs)
        return;
    bar_->show();
    // Placed at once: no layout request is waited for inside the engine's drawing.
    if (status_bar_ != nullptr && status_bar_->layout() != nullptr)
        status_bar_->layout()->activate();
    Apply(now);
}

void ViewProgressBar::Apply(std::int64_t now) {
    applied_ms_ = now;
    if (bar_ == nullptr || bar_->isHidden())
        return;
    // The bar's own setters paint at once when its picture changes; with updates off they only
    // store the values, and turning updates on again asks for one paint at the next event pass.
    bar_->setUpdatesEnabled(false);
    // A range of 0 to 0 shows that work runs, without amounts.
    bar_->setRange(0, total_);
    if (total_ > 0)
        bar_->setValue(done_);
    bar_->setUpdatesEnabled(true);
}

} // namespace velmar
