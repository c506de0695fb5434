// The view's engine calls: while one runs, paint events show the picture as it was when the call
// began, work that would call the engine again waits until the outermost call has returned, and
// the inverting figures are off the surface.
#pragma once

#include "app/model/feedback_overlay.h"
#include "app/shell/velmar_view.h"

namespace velmar {

class EngineCall {
public:
    explicit EngineCall(CVelmarView& view) : view_(view), pause_(FeedbackOverlay::Of(&view)) {
        if (view_.engine_depth_++ == 0)
            view_.shown_ = view_.record()->surface().copy();
    }
    ~EngineCall() {
        if (--view_.engine_depth_ == 0)
            view_.EngineCallEnded();
    }
    EngineCall(const EngineCall&) = delete;
    EngineCall& operator=(const EngineCall&) = delete;

private:
    CVelmarView& view_;
    // The inverting figures leave the surface while the engine draws on it.
    OverlayPause pause_;
};

} // namespace velmar
