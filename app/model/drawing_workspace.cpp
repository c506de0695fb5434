// The workspace object, the engine session and the error reports.
#include "app/model/drawing_workspace.h"

#include "app/model/file_path.h"
#include "app/res/resource_ids.h"
#include "platform/appkit/message_box.h"
#include "platform/appkit/resources.h"
#include "platform/appkit/sound.h"
#include "platform/appkit/wait_cursor.h"
#include "platform/base/clock.h"
#include "platform/base/random15.h"

#include <cstdint>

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

} // namespace

CDrawingWorkspace::CDrawingWorkspace() = default;

CDrawingWorkspace::~CDrawingWorkspace() = default;

int CDrawingWorkspace::InitEngine(kelvo_window window_handle, QWidget* view) {
    if (engine_started != 0) {
        platform::appkit::beep();
        return 1;
    }
    view_window = view;
    current_drawing_id = 1;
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
    platform::appkit::message_box(QStringLiteral("%1 CODE:%2").arg(text).arg(last_status));
}

void CDrawingWorkspace::ReportErrorId(int string_id) {
    message_text = platform::appkit::load_string(string_id);
    ReportError(message_text);
}

void CDrawingWorkspace::AdaptView() {
    if (engine_started == 0)
        return;
    platform::appkit::WaitCursor wait;
    Kelvo_view_adapt(&last_status);
}

int CDrawingWorkspace::ZoomAll(int zoom_now) {
    zoom_scale = 1.0;
    zoom_center_x = sheet_x_min + (sheet_x_max - sheet_x_min) / 2;
    zoom_center_y = sheet_y_min + (sheet_y_max - sheet_y_min) / 2;
    if (zoom_now == 0)
        return 1;
    platform::appkit::WaitCursor wait;
    Kelvo_view_zoom(zoom_center_x, zoom_center_y, zoom_scale, &last_status);
    if (last_status != 0) {
        ReportErrorId(res::IDS_WS_ZOOM_ALL);
        return 0;
    }
    return 1;
}

int CDrawingWorkspace::SelectDrawing(int id) {
    if (engine_started == 0)
        return 0;
    Kelvo_drawing_select(id, &last_status);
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
