// Drawing files and the view record, the engine drawing slots, the sheet extents and the grid.
#include "app/model/drawing_workspace.h"

#include "app/model/file_path.h"
#include "app/model/plane_geometry.h"
#include "app/model/save_failure.h"
#include "app/model/table_file.h"
#include "app/model/view_record.h"
#include "app/res/resource_ids.h"
#include "platform/appkit/resources.h"
#include "platform/appkit/wait_cursor.h"

#include <cerrno>
#include <cmath>
#include <string_view>

namespace velmar {

namespace {

// Documents are always written in the binary encoding of the drawing file.
constexpr int32_t kStoreBinary = 1;
// Kelvo_drawing_save: the file could not be written (errno tells why).
constexpr int32_t kNotWritable = 3;
// Kelvo_drawing_load: read, but a symbol the drawing refers to is missing.
constexpr int32_t kSymbolMissing = 19;
// Kelvo_inquire_elemente_bounds: the box was found but reaches beyond the drawing's bounds.
constexpr int32_t kBeyondBounds = 47;
// The engine slot a file is read into while the edited drawing is in slot 1; the two change
// places at every successful read.
constexpr int kSpareDrawingId = 3;
// Grid steps of a drawing without a view record.
constexpr double kDefaultGridStep = 10.0;

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// Fits the sheet extents to the elements in one walk over them and leaves nothing selected.
void FitBounds(CDrawingWorkspace& ws) {
    kelvo_point low{0.0, 0.0};
    kelvo_point high{0.0, 0.0};
    // Elements beyond the drawing's bounds are what the fit is for; without elements the
    // previous extents stay and are handed to the engine.
    const int32_t found = Kelvo_inquire_elemente_bounds(&low, &high, &ws.last_status);
    if (found == 0 || found == kBeyondBounds) {
        ws.sheet_x_min = low.x;
        ws.sheet_y_min = low.y;
        ws.sheet_x_max = high.x;
        ws.sheet_y_max = high.y;
    }
    Kelvo_pick_clear(&ws.last_status);
    Kelvo_drawing_set_bounds(ws.sheet_x_min, ws.sheet_y_min, ws.sheet_x_max, ws.sheet_y_max,
                             &ws.last_status);
    ws.ZoomAll(0);
}

// The top-level elements of the current drawing, the total of its redraw; 0 when unknown.
int32_t ElementCount(CDrawingWorkspace& ws) {
    int32_t count = 0;
    if (Kelvo_drawing_get_element_count(&count, &ws.last_status) != 0)
        count = 0;
    return count;
}

// The drawing just read in the spare slot becomes the edited one: it takes the window's view,
// and the drawing it replaces is freed (the one walk over it that clearing it would cost).
void TakeOverDrawing(CDrawingWorkspace& ws, int spare) {
    Kelvo_view_assign(ws.window, &ws.last_status);
    if (Kelvo_drawing_select(ws.edited_drawing_id, &ws.last_status) == 0)
        Kelvo_drawing_unload(&ws.last_status);
    Kelvo_drawing_select(spare, &ws.last_status);
    ws.edited_drawing_id = spare;
    ws.current_drawing_id = 1;
}

} // namespace

// ---- Loading and saving ----

int CDrawingWorkspace::LoadDrawing(const std::string& folder, const std::string& file) {
    platform::appkit::WaitCursor wait;
    // The engine reads without reporting; the sink learns only that reading runs.
    progress.Begin(ProgressPhase::reading, 0);
    // The file is read into the spare slot, so that the edited drawing stays whole until the
    // read has worked; the engine makes the spare drawing current whether it could read or not.
    const int spare = edited_drawing_id == 1 ? kSpareDrawingId : 1;
    Kelvo_drawing_load(FromStartDirectory(folder).c_str(), file.c_str(), spare, &last_status);
    const int32_t read = last_status;
    if (read != 0 && read != kSymbolMissing) {
        // What was read goes, and the edited drawing is current again with its view and
        // picture as they were.
        Kelvo_drawing_unload(&last_status);
        Kelvo_drawing_select(edited_drawing_id, &last_status);
        current_drawing_id = 1;
        last_status = read;
        progress.End();
        ShowMessageId(res::IDS_WS_READ_FAILED);
        return 0;
    }
    TakeOverDrawing(*this, spare);
    if (read == kSymbolMissing)
        ShowMessageId(res::IDS_WS_SYMBOLS_MISSING);
    ForgetFeedback();

    if (ReadViewRecord() == 0) {
        grid_shown = 0;
        grid_step_x = kDefaultGridStep;
        grid_step_y = kDefaultGridStep;
        // Fitting the sheet sets the drawing's extents, which the engine counts as a change; a
        // drawing just opened is still the file as it was, so its unchanged state is kept.
        int32_t change = 0;
        Kelvo_drawing_status_get(&change);
        FitBounds(*this);
        if (change == 0)
            Kelvo_drawing_status_set(1, &change);
    } else {
        ApplyGrid();
        // Nothing is selected in a drawing just read; clearing the selection sets the view back
        // to plain drawing, which the redraw's styling follows.
        Kelvo_pick_clear(&last_status);
    }

    ApplyGrid();
    ZoomAll(0);
    // Adapting the view clears it before the redraw, so the old picture needs no clearing of
    // its own.
    progress.Begin(ProgressPhase::drawing, ElementCount(*this));
    AdaptView();
    progress.End();
    return 1;
}

int CDrawingWorkspace::SaveDrawing(const std::string& path) {
    // Folder with its drive and trailing separator, then name and extension together.
    std::size_t cut = path.size();
    while (cut > 0 && !IsSeparator(path[cut - 1]))
        --cut;
    return SaveDrawingTo(path.substr(0, cut), path.substr(cut));
}

int CDrawingWorkspace::SaveDrawingTo(const std::string& folder, const std::string& file) {
    // Every saved drawing carries exactly one snap point, at the origin.
    Kelvo_snappoints_remove(&last_status);
    const kelvo_point origin{0.0, 0.0};
    Kelvo_snappoints_set(1, &origin, &last_status);
    // A record that could not be stored does not stop the save (it has been reported).
    WriteViewRecord();
    Kelvo_drawing_save(FromStartDirectory(folder).c_str(), file.c_str(), kStoreBinary,
                       &last_status);
    const int cause = errno;
    if (last_status == kNotWritable) {
        // The file and why it could not be written, so that the user can do something about it.
        message_text =
            platform::appkit::load_string(res::IDS_WS_SAVE_FAILED) +
            QStringLiteral("\n%1\n%2").arg(from_cp1252(folder + file), SaveFailureReason(cause));
        ReportError(message_text);
        return 0;
    }
    if (last_status != 0) {
        ReportErrorId(res::IDS_WS_SAVE_FAILED);
        return 0;
    }
    return 1;
}

// ---- View record ----

int CDrawingWorkspace::WriteViewRecord() {
    ViewRecord record;
    record.sheet_x_min = sheet_x_min;
    record.sheet_y_min = sheet_y_min;
    record.sheet_x_max = sheet_x_max;
    record.sheet_y_max = sheet_y_max;
    record.grid_step_x = grid_step_x;
    record.grid_step_y = grid_step_y;
    record.grid_snap = grid_snap;
    record.grid_shown = grid_shown;
    record.unit = drawing_unit;
    const std::string text = FormatViewRecord(record);
    Kelvo_drawing_set_info(text.data(), static_cast<int32_t>(text.size()), &last_status);
    if (last_status != 0) {
        ReportErrorId(res::IDS_WS_INFO_NOT_STORED);
        return 0;
    }
    return 1;
}

int CDrawingWorkspace::ReadViewRecord() {
    char buffer[kViewRecordLimit] = {};
    int32_t length = 0;
    // A text of kViewRecordLimit bytes or more does not fit and answers a status: no record.
    Kelvo_drawing_get_info(buffer, static_cast<int32_t>(sizeof buffer), &length, &last_status);
    if (last_status != 0 || length <= 0 || length >= static_cast<int32_t>(sizeof buffer))
        return 0;
    const auto record = ParseViewRecord(std::string_view(buffer, static_cast<std::size_t>(length)));
    if (!record)
        return 0;
    // The extents stay with the workspace; the drawing keeps the bounds stored in its file.
    sheet_x_min = record->sheet_x_min;
    sheet_y_min = record->sheet_y_min;
    sheet_x_max = record->sheet_x_max;
    sheet_y_max = record->sheet_y_max;
    grid_step_x = record->grid_step_x;
    grid_step_y = record->grid_step_y;
    grid_snap = record->grid_snap;
    grid_shown = record->grid_shown;
    drawing_unit = record->unit;
    return 1;
}

// ---- Extents ----

void CDrawingWorkspace::FitDrawingBounds() {
    FitBounds(*this);
}

void CDrawingWorkspace::SetDrawingBounds(double x_min, double y_min, double x_max, double y_max) {
    sheet_x_min = x_min;
    sheet_y_min = y_min;
    sheet_x_max = x_max;
    sheet_y_max = y_max;
    Kelvo_drawing_set_bounds(x_min, y_min, x_max, y_max, &last_status);
    ZoomAll(0);
    AdaptView();
}

// ---- Grid and snap ----

void CDrawingWorkspace::ApplyGrid() {
    // The statuses are not examined: a refused grid leaves the view without one.
    if (grid_shown != 0) {
        Kelvo_drawing_set_grid(0.0, 0.0, grid_step_x, grid_step_y, &last_status);
        Kelvo_drawing_set_grid_color(1, &last_status);
        Kelvo_drawing_set_grid_type(1, &last_status);
        Kelvo_view_grid(1, &last_status);
    } else {
        Kelvo_view_grid(-1, &last_status);
    }
}

void CDrawingWorkspace::GridPointAt(int x, int y, kelvo_point& world) {
    kelvo_point at{0.0, 0.0};
    Kelvo_view_to_world(x, y, &at, &last_status);
    const kelvo_point snapped = geometry::GridPointAt(at, grid_step_x, grid_step_y);
    // A step so small that the quotient overflows snaps nothing.
    world = std::isfinite(snapped.x) && std::isfinite(snapped.y) ? snapped : at;
}

void CDrawingWorkspace::SnapCursorToGrid(kelvo_device_point& point) {
    if (grid_snap == 0)
        return;
    kelvo_point world{0.0, 0.0};
    GridPointAt(point.x, point.y, world);
    kelvo_device_point device = point;
    if (Kelvo_world_to_view(world.x, world.y, &device, &last_status) == 0)
        point = device;
}

int CDrawingWorkspace::SetDrawingSnap(double distance) {
    return Kelvo_drawing_set_snap(distance, &last_status);
}

// ---- Drawing slots ----

int CDrawingWorkspace::GetDrawingId() {
    // Without a current drawing the engine answers id 0; the edited drawing is slot 1 wherever
    // the engine keeps it.
    int32_t id = current_drawing_id;
    Kelvo_drawing_id_get(&id, &last_status);
    current_drawing_id = id == edited_drawing_id ? 1 : id;
    return current_drawing_id;
}

} // namespace velmar
