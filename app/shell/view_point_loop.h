// One run of a command's own point loop on the view.
#pragma once

#include "app/shell/velmar_view.h"

#include <QPointer>
#include <QString>

namespace velmar {

// One run of a loop command: interaction state 2 and the snap mode copied at its start; at every
// end the held markers go and the state is 0 again (when the view still exists).
class PointLoop {
public:
    explicit PointLoop(CVelmarView& view) : view_(&view) {
        view.SetInteractionState(2);
        view.Workspace().snap_mode = view.snap_mode;
    }
    ~PointLoop() {
        if (view_ == nullptr)
            return;
        view_->Workspace().ClearWorldMarkers();
        view_->SetInteractionState(0);
    }
    PointLoop(const PointLoop&) = delete;
    PointLoop& operator=(const PointLoop&) = delete;

    // One point: false when cancelled or when the view went away meanwhile.
    bool Ask(kelvo_point& point, const QString& prompt) {
        if (view_ == nullptr)
            return false;
        const int given = view_->Workspace().InputPoint(point, prompt, view_, view_->status_bar,
                                                        &view_->snap_mode);
        return given != 0 && view_ != nullptr;
    }
    bool Gone() const { return view_ == nullptr; }

private:
    QPointer<CVelmarView> view_;
};

} // namespace velmar
