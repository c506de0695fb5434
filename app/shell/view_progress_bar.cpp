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
    // The phases of one opening follow each other without an end between them.
    if (!running_) {
        running_ = true;
        started_ms_ = platform::monotonic_ms();
    }
    total_ = phase == ProgressPhase::reading ? 0 : total;
    done_ = 0;
    ShowWhenDue();
    Apply();
}

void ViewProgressBar::Advance(int done) {
    done_ = done;
    ShowWhenDue();
    Apply();
}

void ViewProgressBar::End() {
    running_ = false;
    if (bar_ != nullptr && bar_->isVisible())
        bar_->hide();
}

void ViewProgressBar::ShowWhenDue() {
    if (bar_ == nullptr || bar_->isVisible() ||
        platform::monotonic_ms() - started_ms_ < kShowAfterMs)
        return;
    bar_->show();
    // Placed at once: no layout request is waited for inside the engine's drawing.
    if (status_bar_ != nullptr && status_bar_->layout() != nullptr)
        status_bar_->layout()->activate();
}

void ViewProgressBar::Apply() {
    if (bar_ == nullptr || !bar_->isVisible())
        return;
    // A range of 0 to 0 shows that work runs, without amounts.
    bar_->setRange(0, total_);
    if (total_ > 0)
        bar_->setValue(done_);
    bar_->repaint();
}

} // namespace velmar
