// The workspace object, the engine session and the error reports.
#include "app/model/drawing_workspace.h"

#include "app/model/feedback_overlay.h"
#include "app/model/file_path.h"
#include "app/res/resource_ids.h"
#include "platform/appkit/message_box.h"
#include "platform/appkit/resources.h"
#include "platform/appkit/sound.h"
#include "platform/appkit/wait_cursor.h"
#include "platform/base/clock.h"
#include "platform/base/random15.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace velmar {

namespace {

// The folders of the ten symbol categories below the start directory.
constexpr const char* kSymbolFolders[10] = {
    "SYMBOLE\\ALLGEM\\",   "SYMBOLE\\ARCHI1\\",  "SYMBOLE\\ARCHI2\\",  "SYMBOLE\\ARCHI3\\",
    "SYMBOLE\\VERMESS\\",  "SYMBOLE\\TIEFBAU\\", "SYMBOLE\\ANLAGEN\\", "SYMBOLE\\KONSTRU\\",
    "SYMBOLE\\ETECHNIK\\", "SYMBOLE\\HAUSTEC\\",
};

std::string start_folder() {
    std::string folder;
    CurrentDirWithSlash(&folder);
    return folder;
}

// A zoom the engine can show: a finite scale above 0 about a finite centre.
bool zoom_valid(double cx, double cy, double scale) {
    return std::isfinite(cx) && std::isfinite(cy) && std::isfinite(scale) && scale > 0.0;
}

// Stores the new centre and scale and shows them. Values the engine could not show change
// nothing; an engine refusal keeps the new values stored.
int zoom_to(CDrawingWorkspace& ws, double cx, double cy, double scale, int string_id,
            bool wait_cursor) {
    if (!zoom_valid(cx, cy, scale)) {
        ws.ShowMessageId(string_id);
        return 0;
    }
    ws.zoom_center_x = cx;
    ws.zoom_center_y = cy;
    ws.zoom_scale = scale;
    {
        std::optional<platform::appkit::WaitCursor> wait;
        if (wait_cursor)
            wait.emplace();
        ws.ShowZoom();
    }
    ws.ForgetFeedback();
    if (ws.last_status != 0) {
        ws.ReportErrorId(string_id);
        return 0;
    }
    return 1;
}

} // namespace

CDrawingWorkspace::CDrawingWorkspace() = default;

// The scratch folder goes first; the tables then write their files as the fields are destroyed,
// in reverse order of declaration: OBJ_PNT.DEF first, LAYER.REM last.
CDrawingWorkspace::~CDrawingWorkspace() {
    // The window's overlay outlives the workspace: it must not call back into it.
    if (marker_overlay_ != nullptr)
        marker_overlay_->SetForgetListener(kSlotWorldMarkers, {});
    if (!scratch_folder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(scratch_folder_, ec);
    }
}

int CDrawingWorkspace::InitEngine(kelvo_window window_handle, QWidget* view) {
    if (engine_started != 0) {
        platform::appkit::beep();
        return 1;
    }
    view_window = view;
    current_drawing_id = 1;
    edited_drawing_id = 1;
    const std::string start = start_folder();
    const std::string config = start + "INIT\\CONFIG";
    Kelvo_init(config.c_str(), KELVO_INIT_WINDOW, &last_status);
    window = window_handle;
    if (last_status == 5) {
        engine_started = 1;
        return 1;
    }
    if (last_status != 0) {
        ReportErrorId(res::IDS_WS_INIT_FAILED);
        return 0;
    }

    // Drawing 1 is the drawing being edited, 2 the scratch drawing of printing. Only the view
    // calls decide: a missing start drawing is no failure.
    Kelvo_drawing_load(start.c_str(), "dummy", 1, &last_status);
    Kelvo_view_form(window, &last_status);
    Kelvo_view_assign(window, &last_status);
    Kelvo_drawing_load(start.c_str(), "dummy", 2, &last_status);
    Kelvo_view_form(window, &last_status);
    if (last_status != 0) {
        ReportErrorId(res::IDS_WS_INIT_DRAWINGS);
        return 0;
    }
    Kelvo_view_assign(window, &last_status);
    if (last_status != 0) {
        ReportErrorId(res::IDS_WS_INIT_VIEW);
        return 0;
    }

    Kelvo_pick_set_highlight(1, &last_status);
    Kelvo_hl_color_set(7, &last_status);
    Kelvo_hl_type_set(1, &last_status);
    engine_started = 1;
    int32_t progress_status = 0;
    progress.Register(&progress_status);

    kelvo_point low{0.0, 0.0};
    kelvo_point high{0.0, 0.0};
    if (Kelvo_drawing_get_bounds(&low, &high, &last_status) == 0) {
        sheet_x_min = low.x;
        sheet_y_min = low.y;
        sheet_x_max = high.x;
        sheet_y_max = high.y;
    }
    zoom_center_x = sheet_x_min + (sheet_x_max - sheet_x_min) / 2;
    zoom_center_y = sheet_y_min + (sheet_y_max - sheet_y_min) / 2;
    zoom_scale = 1.0;

    draw_after_create = 1;
    group_number = 1;
    new_element_id = 0;
    display_kinds = {1, 1, 1, 1, 1, 1};
    no_definition = 0;
    multiline_in_progress = 0;
    dimension_in_progress = 0;
    survey_label = 0;
    text_angle = 0.0;
    text_justification = 11;
    text_height = 1.0;
    drawing_unit = 0;
    selection_kind = -1;
    grid_step_x = 20.0;
    grid_step_y = 20.0;
    grid_snap = 0;
    grid_shown = 0;

    Kelvo_drawing_set_grid_limit(1000, &last_status);
    Kelvo_drawing_set_grid(0.0, 0.0, grid_step_x, grid_step_y, &last_status);
    Kelvo_drawing_set_grid_color(1, &last_status);
    Kelvo_drawing_set_grid_type(1, &last_status);

    view3d_horizontal = 45.0;
    view3d_vertical = 315.0;
    for (std::size_t i = 0; i < symbol_folders.size(); ++i)
        symbol_folders[i] = start + kSymbolFolders[i];

    SelectDrawing(1);
    platform::random15_seed(static_cast<std::uint32_t>(platform::clock_now_seconds()));
    NewGroupNumber();
    return 1;
}

int CDrawingWorkspace::ExitEngine() {
    Kelvo_exit(&last_status);
    // 11: no engine ran, so there is nothing to stop.
    if (last_status != 0 && last_status != 11) {
        ReportErrorId(res::IDS_WS_EXIT_FAILED);
        return 0;
    }
    engine_started = 0;
    return 1;
}

void CDrawingWorkspace::ReportError(const QString& text) {
    // One pass over the pattern: a "%1" inside the text (a path, a name) stays as it is.
    ShowBox(QStringLiteral("%1 CODE:%2").arg(text, QString::number(last_status)));
}

void CDrawingWorkspace::ShowBox(const QString& text) {
    if (shown_once_ != nullptr) {
        if (shown_once_->contains(text))
            return;
        shown_once_->insert(text);
    }
    platform::appkit::message_box(text);
}

CDrawingWorkspace::MessagesOnce::MessagesOnce(CDrawingWorkspace& workspace)
    : workspace_(workspace), outer_(workspace.shown_once_) {
    if (outer_ == nullptr)
        workspace_.shown_once_ = &shown_;
}

CDrawingWorkspace::MessagesOnce::~MessagesOnce() {
    if (outer_ == nullptr)
        workspace_.shown_once_ = nullptr;
}

void CDrawingWorkspace::ReportErrorId(int string_id) {
    message_text = platform::appkit::load_string(string_id);
    ReportError(message_text);
}

void CDrawingWorkspace::ShowMessage(const QString& text) {
    message_text = text;
    ShowBox(message_text);
}

void CDrawingWorkspace::ShowMessageId(int string_id) {
    ShowMessage(platform::appkit::load_string(string_id));
}

void CDrawingWorkspace::AdaptView() {
    if (engine_started == 0)
        return;
    platform::appkit::WaitCursor wait;
    Kelvo_view_adapt(&last_status);
    ForgetFeedback();
}

void CDrawingWorkspace::ForgetFeedback() {
    if (FeedbackOverlay* overlay = FeedbackOverlay::Of(view_window))
        overlay->Forget();
}

int CDrawingWorkspace::UpdateView() {
    platform::appkit::WaitCursor wait;
    Kelvo_view_update(&last_status);
    ForgetFeedback();
    if (last_status != 0) {
        ReportErrorId(res::IDS_WS_UPDATE_FAILED);
        return 0;
    }
    return 1;
}

int CDrawingWorkspace::ZoomIn() {
    return zoom_to(*this, zoom_center_x, zoom_center_y, zoom_scale * 1.5, res::IDS_WS_ZOOM_IN,
                   true);
}

int CDrawingWorkspace::ZoomOut() {
    return zoom_to(*this, zoom_center_x, zoom_center_y, zoom_scale * 0.6666666666666666,
                   res::IDS_WS_ZOOM_OUT, true);
}

int CDrawingWorkspace::ZoomAll(int zoom_now) {
    const double cx = sheet_x_min + (sheet_x_max - sheet_x_min) / 2;
    const double cy = sheet_y_min + (sheet_y_max - sheet_y_min) / 2;
    if (zoom_now != 0)
        return zoom_to(*this, cx, cy, 1.0, res::IDS_WS_ZOOM_ALL, true);
    if (!zoom_valid(cx, cy, 1.0)) {
        ShowMessageId(res::IDS_WS_ZOOM_ALL);
        return 0;
    }
    zoom_center_x = cx;
    zoom_center_y = cy;
    zoom_scale = 1.0;
    return 1;
}

int CDrawingWorkspace::ZoomWindow(double x1, double y1, double x2, double y2) {
    return zoom_to(*this, (x1 + x2) / 2, (y1 + y2) / 2, ZoomWindowScale(x1, y1, x2, y2),
                   res::IDS_WS_ZOOM_WINDOW, true);
}

// The view shows the sheet divided by the scale, grown to the view's shape; so the window's
// width, or its height times the view's aspect, whichever is greater, decides. Where the view
// has the sheet's shape this is the smaller of the two scales that fit the window's width and
// height into the sheet. A side of length 0 leaves the other to decide.
double CDrawingWorkspace::ZoomWindowScale(double x1, double y1, double x2, double y2) {
    const double width = std::fabs(x2 - x1);
    const double height = std::fabs(y2 - y1);
    const double sheet_width = sheet_x_max - sheet_x_min;
    const double sheet_height = sheet_y_max - sheet_y_min;
    double aspect = ViewAspect();
    if (aspect == 0.0)
        aspect = sheet_width / sheet_height;
    // The sheet's width as the view shows it at scale 1.
    const double shown_width = std::max(sheet_width, sheet_height * aspect);
    if (width == 0.0 && height == 0.0)
        return std::nan("");
    return shown_width / std::max(width, height * aspect);
}

int CDrawingWorkspace::ZoomAt(double x, double y) {
    return zoom_to(*this, x, y, zoom_scale, res::IDS_WS_ZOOM_AT, false);
}

// The engine makes the zoom window from its bounds divided by the scale about the centre it is
// given, then grows it to the view's shape by moving the right or the bottom edge only. The
// centre handed over is moved back by half that growth, so that the stored centre is the
// middle of the view.
void CDrawingWorkspace::ShowZoom() {
    double cx = zoom_center_x;
    double cy = zoom_center_y;
    kelvo_point low{0.0, 0.0};
    kelvo_point high{0.0, 0.0};
    int32_t status = 0;
    const double aspect = ViewAspect();
    if (aspect != 0.0 && Kelvo_drawing_get_bounds(&low, &high, &status) == 0) {
        // The window's top-left to bottom-right corner, as the engine grows it.
        const double w = (high.x - low.x) / zoom_scale;
        const double h = -(high.y - low.y) / zoom_scale;
        const double r = std::fabs(w / h);
        if (std::fabs(w) > 1e-15 && std::fabs(h) > 1e-15) {
            if (r < aspect)
                cx -= (w * aspect / r - w) / 2;
            else if (r > aspect)
                cy -= (h * r / aspect - h) / 2;
        }
    }
    Kelvo_view_zoom(cx, cy, zoom_scale, &last_status);
}

// Width over height of the world window the view shows; 0 without a view to ask.
double CDrawingWorkspace::ViewAspect() {
    kelvo_point low{0.0, 0.0};
    kelvo_point high{0.0, 0.0};
    int32_t status = 0;
    // Status 47 (the view reaches beyond the drawing's bounds) gives the corners as well.
    Kelvo_view_inquire_bounds(&low, &high, &status);
    const double aspect = std::fabs((high.x - low.x) / (high.y - low.y));
    return std::isfinite(aspect) && aspect > 0.0 ? aspect : 0.0;
}

// A folder of its own for the temporary drawings of this run, made once with mode 0700: the start
// directory may be read-only or shared with another running copy, and a fixed name in a shared
// folder could be replaced by a link.
std::filesystem::path CDrawingWorkspace::GetScratchFolder() {
    if (!scratch_folder_.empty())
        return scratch_folder_;
    const char* tmp = std::getenv("TMPDIR");
    std::string base = (tmp != nullptr && tmp[0] != '\0') ? tmp : P_tmpdir;
    if (base.back() != '/')
        base.push_back('/');
    std::string name = base + "velmar-XXXXXX";
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr)
        return {};
    scratch_folder_ = std::filesystem::path(buffer.data());
    return scratch_folder_;
}

int CDrawingWorkspace::SelectDrawing(int id) {
    if (engine_started == 0)
        return 0;
    Kelvo_drawing_select(id == 1 ? edited_drawing_id : id, &last_status);
    if (last_status != 0) {
        ReportErrorId(res::IDS_WS_SELECT_DRAWING);
        return 0;
    }
    current_drawing_id = id;
    return 1;
}

void CDrawingWorkspace::NewGroupNumber() {
    group_number = platform::random15_next();
}

} // namespace velmar
