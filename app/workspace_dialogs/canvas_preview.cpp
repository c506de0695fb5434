/*
 * Lends drawing 4 and a canvas view to a dialog and puts the workspace back afterwards. Open saves
 * seven workspace fields, loads and selects the drawing and binds the view; Close undoes this in
 * turn. Steps are counted, and a redraw that arrives during one is remembered and run when the
 * outermost step ends.
 */
#include "app/workspace_dialogs/canvas_preview.h"

#include "app/dialogs/canvas_ctrl.h"
#include "app/model/file_path.h"

#include <QString>

#include <array>

namespace velmar {

namespace {

// The engine's drawing of the previews.
constexpr int kPreviewDrawing = 4;

// The workspace fields the preview borrows: sheet extents, zoom centre and scale.
std::array<double*, 7> borrowed_fields(CDrawingWorkspace& ws) {
    // Saved values are matched to fields by index alone, so this order has to serve both Open and
    // Close.
    return {&ws.sheet_x_min,   &ws.sheet_y_min,   &ws.sheet_x_max, &ws.sheet_y_max,
            &ws.zoom_center_x, &ws.zoom_center_y, &ws.zoom_scale};
}

} // namespace

CanvasPreview::CanvasPreview(CDrawingWorkspace& workspace, CCanvasCtrl& canvas)
    : workspace_(workspace), canvas_(canvas) {}

CanvasPreview::~CanvasPreview() {
    Close();
}

bool CanvasPreview::Open() {
    if (open_ || workspace_.engine_started == 0)
        return open_;
    CDrawingWorkspace& ws = workspace_;
    const std::array<double*, 7> fields = borrowed_fields(ws);
    for (std::size_t i = 0; i < fields.size(); ++i)
        kept_[i] = *fields[i];
    // Set before anything can fail, because Close returns at once on a preview that is not open
    // and would restore nothing.
    open_ = true;

    // A start drawing that cannot be read still leaves an empty drawing 4: its status is not
    // examined.
    std::string start;
    CurrentDirWithSlash(&start);
    Kelvo_drawing_load(start.c_str(), "dummy", kPreviewDrawing, &ws.last_status);
    if (ws.SelectDrawing(kPreviewDrawing) == 0) {
        Close();
        return false;
    }
    // From here on Close has a drawing to unload.
    loaded_ = true;
    Kelvo_view_form(canvas_.Handle(), &ws.last_status);
    if (ws.last_status != 0) {
        ws.ReportError(QStringLiteral("View Form"));
        Close();
        return false;
    }
    Kelvo_view_assign(canvas_.Handle(), &ws.last_status);
    canvas_.SetRedraw([this] { Redraw(); });
    if (drawing1_between_steps_)
        ws.SelectDrawing(1);
    return true;
}

bool CanvasPreview::Select() {
    return open_ && loaded_ && workspace_.SelectDrawing(kPreviewDrawing) != 0;
}

void CanvasPreview::Redraw() {
    if (!open_)
        return;
    if (steps_ > 0) {
        redraw_pending_ = true;
        return;
    }
    const Step step(*this);
    if (Select())
        workspace_.AdaptView();
}

void CanvasPreview::Close() {
    if (!open_)
        return;
    // Cleared first, so that a redraw or a step ending during the closing finds nothing to do.
    open_ = false;
    canvas_.SetRedraw({});
    CDrawingWorkspace& ws = workspace_;
    if (loaded_ && ws.SelectDrawing(kPreviewDrawing) != 0)
        Kelvo_drawing_unload(&ws.last_status);
    loaded_ = false;
    ws.SelectDrawing(1);
    // Written after the last selection, so that no drawing change above can alter the restored
    // values.
    const std::array<double*, 7> fields = borrowed_fields(ws);
    for (std::size_t i = 0; i < fields.size(); ++i)
        *fields[i] = kept_[i];
}

CanvasPreview::Step::Step(CanvasPreview& preview) : preview_(preview) {
    ++preview_.steps_;
}

CanvasPreview::Step::~Step() {
    // Steps may nest; only the end of the outermost one acts.
    if (--preview_.steps_ != 0)
        return;
    if (preview_.redraw_pending_) {
        // Cleared before the redraw, whose own step ends here too and would otherwise start
        // another redraw without end.
        preview_.redraw_pending_ = false;
        preview_.Redraw(); // its own step ends as this one does
    } else if (preview_.drawing1_between_steps_ && preview_.open_) {
        preview_.workspace_.SelectDrawing(1);
    }
}

} // namespace velmar
