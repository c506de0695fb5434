// The engine's progress function and its counting.
#include "app/model/engine_progress.h"

#include "include/kelvo.h"

#include <utility>

namespace velmar {

void EngineProgress::SetSink(ProgressSink* sink) {
    sink_ = sink;
}

void EngineProgress::SetBreakTest(std::function<bool()> test) {
    break_test_ = std::move(test);
}

EngineProgress::~EngineProgress() {
    // The engine would otherwise call into a destroyed object at its next redraw.
    if (registered_) {
        int32_t status = 0;
        Kelvo_cb_set(0, nullptr, kInterval, 0, 0, &status);
    }
}

int EngineProgress::Register(int32_t* status) {
    const int32_t answer = Kelvo_cb_set(0, &EngineProgress::Call, kInterval, 0,
                                        reinterpret_cast<uintptr_t>(this), status);
    registered_ = answer == 0;
    return answer;
}

void EngineProgress::Begin(ProgressPhase phase, int total) {
    phase_ = phase;
    total_ = total;
    done_ = 0;
    active_ = true;
    if (sink_ != nullptr)
        sink_->Begin(phase, total);
}

void EngineProgress::Advance(int done) {
    if (!active_)
        return;
    done_ = done;
    if (sink_ != nullptr)
        sink_->Advance(done);
}

void EngineProgress::End() {
    if (!active_)
        return;
    active_ = false;
    if (sink_ != nullptr)
        sink_->End();
}

int EngineProgress::Call(int, int, uintptr_t client) {
    auto* self = reinterpret_cast<EngineProgress*>(client);
    if (self == nullptr)
        return 1;
    // A plain redraw outside the workspace's own phases is only asked whether to stop.
    if (self->active_) {
        self->done_ += kInterval;
        if (self->total_ > 0 && self->done_ > self->total_)
            self->done_ = self->total_;
        if (self->sink_ != nullptr)
            self->sink_->Advance(self->done_);
    }
    if (self->break_test_ && self->break_test_())
        return 0;
    return 1;
}

} // namespace velmar
