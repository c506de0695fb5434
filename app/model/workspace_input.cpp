// Point input: one world point from a click snapped by the snap mode, or typed in the coordinate
// dialog. The snap menu's commands go to the view, which changes its snap mode or runs its entry.
#include "app/model/drawing_workspace.h"

#include "app/dialogs/punkteingabe_dlg.h"
#include "app/model/feedback_overlay.h"
#include "app/model/survey_input.h"
#include "app/model/workspace_loop.h"
#include "app/res/resource_ids.h"
#include "app/res/shell_resources.h"
#include "platform/appkit/commands.h"
#include "platform/appkit/menus.h"
#include "platform/appkit/modal_loop.h"
#include "platform/appkit/sound.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QStatusBar>
#include <QWidget>

namespace velmar {

namespace {

namespace appkit = platform::appkit;

constexpr int kAlongLine = 10;
constexpr int kFinished = 1;
constexpr int kCancelled = 0;

// The commands of the snap menu that the view carries out during a point input.
bool is_snap_menu_command(int id) {
    if (id == res::ID_SNAP_MODE3)
        return true;
    for (const appkit::MenuEntry& e : res::snap_popup_menu())
        if (e.id != 0 && e.id == id)
            return true;
    return false;
}

class InputRun {
public:
    InputRun(CDrawingWorkspace& ws, const QString& prompt, QWidget* view, QStatusBar* status_bar,
             int* view_snap_mode)
        : ws_(ws), prompt_(prompt), view_(view), status_bar_(status_bar),
          view_snap_mode_(view_snap_mode), overlay_(FeedbackOverlay::Of(view)) {}

    // 1 with the point in point, 0 cancelled (point untouched).
    int Run(kelvo_point& point) {
        // A new point input starts without the reference line.
        if (ws_.snap_mode == kAlongLine)
            SetSnapMode(1);
        SetStatusPane(status_bar_, 0, prompt_);
        const int code =
            RunWorkspaceLoop(view_, nullptr, false, [this](const appkit::LoopInput& in) {
                const int end = OnInput(in);
                if (end < 0)
                    SetStatusPane(status_bar_, 0, prompt_);
                return end;
            });
        // The view (and with it this workspace) may be gone: nothing more is touched then.
        if (view_ == nullptr)
            return 0;
        // The marker goes in any case: it may have been left by a mode the input no longer has.
        HideMarker();
        if (ws_.snap_mode == kAlongLine)
            SetSnapMode(1);
        if (code != kFinished)
            return 0;
        point = answer_;
        return 1;
    }

private:
    void SetSnapMode(int mode) {
        ws_.snap_mode = mode;
        if (view_snap_mode_ != nullptr)
            *view_snap_mode_ = mode;
    }

    void HideMarker() {
        if (overlay_ != nullptr)
            overlay_->Hide(kSlotInputMarker);
    }

    // The marker of the along-a-line snap follows the mouse on the reference line.
    void TrackMarker(QPoint pos) {
        kelvo_device_point on_line{0, 0};
        ws_.SnapAlongLine(pos.x(), pos.y(), on_line);
        if (overlay_ != nullptr)
            overlay_->Show(kSlotInputMarker, {FigureShape::marker, on_line.x, on_line.y, 0, 0});
    }

    // The end of the loop an input makes (kFinished, kCancelled), or -1 to go on.
    int OnInput(const appkit::LoopInput& in) {
        using appkit::LoopInputKind;
        const bool mouse = in.kind == LoopInputKind::mouse_move ||
                           in.kind == LoopInputKind::mouse_press ||
                           in.kind == LoopInputKind::mouse_double;
        if (mouse && ws_.snap_mode == kAlongLine)
            TrackMarker(in.pos);
        switch (in.kind) {
        case LoopInputKind::mouse_press:
        case LoopInputKind::mouse_double:
            if (in.button == Qt::LeftButton)
                return OnLeftButton(in.pos);
            if (in.button == Qt::RightButton) {
                HideMarker();
                return kCancelled;
            }
            if (in.button == Qt::MiddleButton)
                PassToView(in);
            return -1;
        case LoopInputKind::key_press:
            return in.key == Qt::Key_Escape ? kCancelled : -1;
        case LoopInputKind::command:
            return OnCommand(in.command_id);
        default:
            return -1;
        }
    }

    int OnLeftButton(QPoint pos) {
        if (ws_.snap_mode == kAlongLine)
            HideMarker();
        if (OutsideView(view_, pos)) {
            appkit::beep();
            return kCancelled;
        }
        kelvo_device_point at{pos.x(), pos.y()};
        kelvo_point world{0.0, 0.0};
        int found = 0;
        {
            const OverlayPause pause(overlay_);
            found = ws_.PickElementAt(at, world, ws_.snap_mode, 1);
        }
        if (found == 0)
            return -1;
        answer_ = world;
        return kFinished;
    }

    // The middle button is the view's: it opens the snap menu there. The loop stands aside
    // while the view handles the press, so that the press reaches it.
    void PassToView(const appkit::LoopInput& in) {
        const appkit::ModalSuspend suspend;
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(in.pos),
                          QPointF(view_->mapToGlobal(in.pos)), Qt::MouseButton(in.button),
                          Qt::MouseButtons(in.button), Qt::KeyboardModifiers(in.modifiers));
        QCoreApplication::sendEvent(view_.data(), &press);
    }

    int OnCommand(int id) {
        if (id == res::ID_POPUP_PUNKTEINGABE_ABSOLUT) {
            // On the heap: it goes with the view when the view is destroyed while it runs.
            QPointer<CPunkteingabeDlg> dialog = new CPunkteingabeDlg(view_);
            dialog->DoModal();
            if (dialog == nullptr)
                return kCancelled;
            const bool accepted = dialog->m_accepted == 1;
            answer_ = accepted ? kelvo_point{dialog->m_firstValue, dialog->m_secondValue} : answer_;
            delete dialog;
            return accepted ? kFinished : -1;
        }
        // A survey point's position by its number; an unknown number leaves the input waiting.
        if (id == res::ID_POPUP_PUNKTNUMMER) {
            kelvo_point at{0.0, 0.0};
            const int found = AskSurveyPointPosition(ws_, at);
            if (view_ == nullptr)
                return kCancelled;
            if (found == 0)
                return -1;
            answer_ = at;
            return kFinished;
        }
        if (!is_snap_menu_command(id))
            return -1;
        // Once to the view; other commands (a queued "Neu" among them) are dropped, never run
        // inside the loop.
        if (auto* target = dynamic_cast<appkit::CommandTarget*>(view_.data()); target != nullptr)
            target->OnCmdMsg(id, nullptr);
        if (view_ == nullptr)
            return kCancelled;
        // The next click snaps by the mode the view now has; the marker belongs to the snap
        // along a line alone.
        if (view_snap_mode_ != nullptr)
            ws_.snap_mode = *view_snap_mode_;
        if (ws_.snap_mode != kAlongLine)
            HideMarker();
        return -1;
    }

    CDrawingWorkspace& ws_;
    QString prompt_;
    QPointer<QWidget> view_;
    QPointer<QStatusBar> status_bar_;
    int* view_snap_mode_;
    FeedbackOverlay* overlay_;
    kelvo_point answer_{0.0, 0.0};
};

} // namespace

int CDrawingWorkspace::InputPoint(kelvo_point& point, const QString& prompt, QWidget* view,
                                  QStatusBar* status_bar, int* view_snap_mode) {
    if (view == nullptr)
        return 0;
    InputRun run(*this, prompt, view, status_bar, view_snap_mode);
    return run.Run(point);
}

} // namespace velmar
