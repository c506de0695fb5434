// Symbols and auxiliary lines: the current symbol category and its folder, symbols inserted by
// name from that folder, dissolving a symbol, and the auxiliary lines across the sheet, which all
// lie on layer 1111 so that they can be deleted together.
#include "app/model/drawing_workspace.h"

#include "app/model/plane_geometry.h"
#include "app/model/symbol_name.h"
#include "app/model/table_file.h"
#include "app/res/resource_ids.h"
#include "platform/appkit/application.h"
#include "platform/appkit/resources.h"

#include <algorithm>
#include <filesystem>

namespace velmar {

namespace {

// The layer of the auxiliary lines, above the user layers 1 to 1000, and their attributes.
constexpr int kGuideLayer = 1111;
constexpr int kGuideColor = 3;
constexpr int kGuideLineType = 1;
constexpr int kGuideLineWidth = 0;

// The engine's answer for an element it could not create, given for a symbol file missing from
// its folder: such a file is refused before the engine, which would look for the name in its
// drawings folder as well.
constexpr int32_t kNotCreated = 8;

// Makes the auxiliary line from a to b in its attributes and draws it; the layer for new
// elements is the work layer again afterwards, so that whatever the next command creates before
// it applies its own settings does not land among the auxiliary lines. The line is not left
// selected: the next creation gives its definition's layer to the selection before it clears
// it, which would move the auxiliary line off its layer.
int create_guide_line(CDrawingWorkspace& ws, const kelvo_point& a, const kelvo_point& b) {
    ws.SetLayer(kGuideLayer);
    ws.SetLineColor(kGuideColor);
    ws.SetLineType(kGuideLineType);
    ws.SetLineWidth(kGuideLineWidth);
    const kelvo_point points[2] = {a, b};
    const uint32_t id = 0;
    Kelvo_element_new(KELVO_LINE, 2, points, 0, nullptr, &id, &ws.last_status);
    const int32_t created = ws.last_status;
    if (created == 0) {
        Kelvo_pick_draw(&ws.last_status);
        Kelvo_pick_clear(&ws.last_status);
    }
    ws.SetLayer(ws.layers.GetWorkLayer());
    if (created != 0) {
        ws.last_status = created;
        ws.ReportErrorId(res::IDS_WS_GUIDE_NOT_STORED);
        return 0;
    }
    return 1;
}

} // namespace

std::string CDrawingWorkspace::GetSymbolDirectory() {
    return symbol_folders[static_cast<std::size_t>(symbol_category)];
}

int CDrawingWorkspace::GetSymbolCategory() {
    return symbol_category;
}

int CDrawingWorkspace::SetSymbolCategory(int category) {
    if (category < 0 || category >= static_cast<int>(symbol_folders.size()))
        return 0;
    symbol_category = category;
    return 1;
}

int CDrawingWorkspace::InsertSymbol(double x, double y, double angle, const double (&scale)[2],
                                    const std::string& name, int clear) {
    const std::string file = GetSymbolDirectory() + name + ".VLM";
    const QString missing =
        platform::appkit::load_string(res::IDS_WS_SYMBOL_MISSING) + "\n" + from_cp1252(file);
    // Names come from drawings and imported files: only a plain name stays inside the folder.
    if (!IsPlainSymbolName(name)) {
        ShowMessage(missing);
        return 0;
    }
    if (clear != 0)
        Kelvo_pick_clear(&last_status);
    const std::filesystem::path found = platform::appkit::resolve_existing(file);
    std::error_code ec;
    if (found.empty() || !std::filesystem::is_regular_file(found, ec)) {
        last_status = kNotCreated;
    } else {
        const kelvo_point at{x, y};
        const auto id = static_cast<uint32_t>(new_element_id);
        Kelvo_element_new(KELVO_SYMBOL, 1, &at, static_cast<int16_t>(file.size()), file.data(), &id,
                          &last_status);
    }
    if (last_status != 0) {
        ReportError(missing);
        return 0;
    }
    if (angle != 0.0)
        Kelvo_pick_rotate(x, y, geometry::DegToRad(angle), &last_status);
    // A factor of 0 is refused by the engine: the symbol then keeps its size.
    if (scale[0] != 0.0 || scale[1] != 0.0)
        Kelvo_pick_scale(x, y, scale[0], scale[1], &last_status);
    if (draw_after_create != 0)
        Kelvo_pick_draw(&last_status);
    if (clear != 0)
        Kelvo_pick_clear(&last_status);
    else
        Kelvo_buffer_copy(&last_status);
    return 1;
}

int CDrawingWorkspace::DissolveSymbol() {
    Kelvo_pick_dissolve_level(&last_status);
    if (last_status != 0) {
        ReportErrorId(res::IDS_WS_SYMBOL_NOT_DISSOLVED);
        return 0;
    }
    return 1;
}

int CDrawingWorkspace::CreateGuideLineHorizontal(double x, double y) {
    return create_guide_line(*this, {std::min(x, sheet_x_min), y}, {std::max(x, sheet_x_max), y});
}

int CDrawingWorkspace::CreateGuideLineVertical(double x, double y) {
    return create_guide_line(*this, {x, std::min(y, sheet_y_min)}, {x, std::max(y, sheet_y_max)});
}

int CDrawingWorkspace::CreateGuideLineRotated(double x, double y, double angle) {
    const double length = std::max(sheet_x_max - sheet_x_min, sheet_y_max - sheet_y_min);
    kelvo_point a{0.0, 0.0};
    kelvo_point b{0.0, 0.0};
    PolarPoint(x, y, length, angle, a);
    PolarPoint(x, y, length, angle + 180.0, b);
    return create_guide_line(*this, a, b);
}

int CDrawingWorkspace::DeleteGuideLines() {
    Kelvo_pick_clear(&last_status);
    Kelvo_pick_layer(kGuideLayer, &last_status);
    if (last_status != 0) {
        ShowMessageId(res::IDS_WS_NO_GUIDES);
        return 0;
    }
    Kelvo_pick_delete(&last_status);
    if (last_status != 0) {
        ReportErrorId(res::IDS_WS_GUIDES_NOT_DELETED);
        return 0;
    }
    Kelvo_pick_clear(&last_status);
    return 1;
}

} // namespace velmar
