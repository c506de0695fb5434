// Engine drawing 4 borrowed for a dialog's preview on a canvas control.
//
// A dialog with an engine preview loads the empty start drawing into drawing 4, binds an engine
// view to its canvas and works there; the view's own drawing stays drawing 1. The preview keeps
// the workspace's sheet extents, zoom centre and scale while it is open and gives everything
// back when it closes, whichever way the dialog ends (OK, cancel, a view the engine would not
// form, the dialog's destruction): drawing 4 unloaded, drawing 1 current, the seven fields as
// they were. They go back as workspace fields only: setting drawing 1's bounds through the
// engine would count as a change of the edited drawing.
#pragma once

#include "app/model/drawing_workspace.h"

#include <array>

namespace velmar {

class CCanvasCtrl;

class CanvasPreview {
public:
    CanvasPreview(CDrawingWorkspace& workspace, CCanvasCtrl& canvas);
    // Closes the preview if it is still open.
    ~CanvasPreview();
    CanvasPreview(const CanvasPreview&) = delete;
    CanvasPreview& operator=(const CanvasPreview&) = delete;

    // Loads the start drawing "dummy" into drawing 4 and makes it current, forms the canvas's
    // engine view and assigns it, and keeps the workspace's extents and zoom. False when the
    // engine did not take it (a refused view form is reported with "View Form"); everything is
    // given back then.
    bool Open();
    bool IsOpen() const { return open_; }
    // Before Open: drawing 4 is current only during the dialog's steps and redraws; the opening
    // and each of them selects drawing 1 back, so that what the view does in between (its
    // deferred redraws) meets the edited drawing.
    void SelectDrawing1BetweenSteps() { drawing1_between_steps_ = true; }
    // Makes drawing 4 current: every engine step of the dialog starts with it. False when the
    // preview is not open.
    bool Select();
    // The canvas's redraw: drawing 4 current and its view adapted to the canvas. A redraw asked
    // for while a step of the dialog runs (its drawing loop looks at waiting events) follows
    // that step.
    void Redraw();
    // Unloads drawing 4, makes drawing 1 current and gives the workspace its extents, zoom
    // centre and scale back. Later calls do nothing.
    void Close();

    // Marks a step of the dialog on drawing 4 for its lifetime (see Redraw).
    class Step {
    public:
        explicit Step(CanvasPreview& preview);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        CanvasPreview& preview_;
    };

private:
    CDrawingWorkspace& workspace_;
    CCanvasCtrl& canvas_;
    bool open_ = false;
    bool loaded_ = false; // drawing 4 was made current: Close unloads it
    int steps_ = 0;
    bool redraw_pending_ = false;
    bool drawing1_between_steps_ = false;
    // The workspace's sheet extents, zoom centre and scale from the opening.
    std::array<double, 7> kept_{};
};

} // namespace velmar
