// Element creation, placement, deleting and restacking, and the setters of the engine's current
// attributes.
//
// A creation member copies the current object definition's attributes into the engine (unless
// a flag says the element takes none), makes the element with the workspace's new element id,
// draws it, writes the definition's name and heights onto it, and either clears the selection
// (clear 1) or leaves the element selected and copies it into the engine's element buffer, where
// a construction of several elements collects its parts (clear 0).
#include "app/model/drawing_workspace.h"

#include "app/model/bmp_header.h"
#include "app/model/file_path.h"
#include "app/model/plane_geometry.h"
#include "app/model/table_file.h"
#include "app/res/resource_ids.h"
#include "platform/appkit/message_box.h"
#include "platform/appkit/resources.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace velmar {

namespace {

constexpr std::size_t kMaxCount = std::numeric_limits<int16_t>::max();

// Object kinds of the name associations.
constexpr int kTextKind = 1;
constexpr int kLineKind = 2;
constexpr int kAreaKind = 3;
constexpr int kMultilineKind = 6;
constexpr int kSymbolTitle = 8;

// The engine takes text sizes below 25.5; larger letter heights go in as a tenth with the size
// factor ten times larger.
constexpr double kLargestDirectHeight = 25.0;

// Makes an element of the current drawing with the workspace's new element id; on a refusal
// reports the message with the engine's code. Counts past what the engine takes are refused
// before the engine sees them.
int new_element(CDrawingWorkspace& ws, int type, std::size_t first_count, const void* first_data,
                std::size_t second_count, const void* second_data, int message_id) {
    if (first_count > kMaxCount || second_count > kMaxCount) {
        platform::appkit::message_box(platform::appkit::load_string(message_id));
        return 0;
    }
    const auto id = static_cast<uint32_t>(ws.new_element_id);
    Kelvo_element_new(type, static_cast<int16_t>(first_count), first_data,
                      static_cast<int16_t>(second_count), second_data, &id, &ws.last_status);
    if (ws.last_status != 0) {
        ws.ReportErrorId(message_id);
        return 0;
    }
    return 1;
}

// Ends a creation: clear 1 empties the selection, 0 collects the element in the buffer.
void finish(CDrawingWorkspace& ws, int clear) {
    if (clear != 0)
        Kelvo_pick_clear(&ws.last_status);
    else
        Kelvo_buffer_copy(&ws.last_status);
}

void draw_if_wanted(CDrawingWorkspace& ws) {
    if (ws.draw_after_create != 0)
        Kelvo_pick_draw(&ws.last_status);
}

// The record's heights from the table's current definition, written onto the new element.
void store_heights(CDrawingWorkspace& ws, const CObjDefTable& table) {
    ws.element.base_height = table.GetBaseHeight();
    ws.element.object_height = table.GetObjectHeight();
    ws.StorePickedHeights();
}

// An arc (line definition) or circle segment (area definition) from (centre, start, end): the
// definition applied and named unless new elements take none, the element drawn; clear 1 empties
// the selection afterwards.
int create_segment(CDrawingWorkspace& ws, int type, const kelvo_point (&points)[3], int clear) {
    const bool arc = type == KELVO_ARC;
    if (ws.no_definition == 0) {
        if (arc)
            ws.ApplyLineObject();
        else
            ws.ApplyAreaObject();
    }
    Kelvo_pick_clear(&ws.last_status);
    if (new_element(ws, type, 3, points, 0, nullptr,
                    arc ? res::IDS_WS_ARC_NOT_STORED : res::IDS_WS_PIE_NOT_STORED) == 0)
        return 0;
    Kelvo_pick_draw(&ws.last_status);
    if (ws.no_definition == 0)
        ws.SetObjectAssociation(arc ? kLineKind : kAreaKind);
    if (clear != 0)
        Kelvo_pick_clear(&ws.last_status);
    return 1;
}

// The three points of an arc or circle segment through the middle point: (centre, start, end)
// counter-clockwise from start to end, as the engine runs arcs. 0 for points on one line.
int arc_through(CDrawingWorkspace& ws, kelvo_point (&points)[3]) {
    const int side = ws.SideOfLine(points[0], points[1], points[2]);
    if (side == 0) {
        platform::appkit::message_box(platform::appkit::load_string(res::IDS_WS_COLLINEAR));
        return 0;
    }
    const kelvo_point centre = geometry::CircleFrom3Points(points);
    const kelvo_point first = points[0];
    const kelvo_point third = points[2];
    points[0] = centre;
    // Third point left of first->middle: the points turn counter-clockwise.
    points[1] = side == 2 ? first : third;
    points[2] = side == 2 ? third : first;
    return 1;
}

} // namespace

int CDrawingWorkspace::CreateLine(double x1, double y1, double x2, double y2, int clear) {
    if (no_definition == 0 && multiline_in_progress == 0 && dimension_in_progress == 0)
        ApplyLineObject();
    if (clear != 0)
        Kelvo_pick_clear(&last_status);
    const kelvo_point points[2] = {{x1, y1}, {x2, y2}};
    if (new_element(*this, KELVO_LINE, 2, points, 0, nullptr, res::IDS_WS_LINE_NOT_STORED) == 0)
        return 0;
    draw_if_wanted(*this);
    if (dimension_in_progress == 0 && no_definition == 0) {
        if (multiline_in_progress != 0) {
            // A member line gets its heights while it is still selected, also when the
            // selection is cleared after it.
            SetObjectAssociation(kMultilineKind);
            store_heights(*this, multiline_objects);
        } else {
            SetObjectAssociation(kLineKind);
            store_heights(*this, line_objects);
        }
    }
    finish(*this, clear);
    return 1;
}

int CDrawingWorkspace::CreatePolyline(const kelvo_point* points, int count, int clear) {
    if (no_definition == 0)
        ApplyLineObject();
    Kelvo_pick_clear(&last_status);
    if (new_element(*this, KELVO_POLYLINE, static_cast<std::size_t>(std::max(count, 0)), points, 0,
                    nullptr, res::IDS_WS_POLYLINE_NOT_STORED) == 0)
        return 0;
    Kelvo_pick_draw(&last_status);
    if (no_definition == 0)
        SetObjectAssociation(kLineKind);
    if (clear != 0)
        Kelvo_pick_clear(&last_status);
    return 1;
}

int CDrawingWorkspace::CreateArea(const kelvo_point* points, int count, int clear) {
    if (no_definition == 0 && multiline_in_progress == 0)
        ApplyAreaObject();
    if (clear != 0)
        Kelvo_pick_clear(&last_status);
    if (new_element(*this, KELVO_POLYGON, static_cast<std::size_t>(std::max(count, 0)), points, 0,
                    nullptr, res::IDS_WS_AREA_NOT_STORED) == 0)
        return 0;
    draw_if_wanted(*this);
    if (multiline_in_progress != 0) {
        SetObjectAssociation(kMultilineKind);
    } else if (no_definition == 0) {
        SetObjectAssociation(kAreaKind);
        store_heights(*this, area_objects);
    }
    finish(*this, clear);
    return 1;
}

int CDrawingWorkspace::CreateRectangle(double x1, double y1, double x2, double y2) {
    ApplyAreaObject();
    Kelvo_pick_clear(&last_status);
    const kelvo_point points[2] = {{x1, y1}, {x2, y2}};
    if (new_element(*this, KELVO_RECTANGLE, 2, points, 0, nullptr,
                    res::IDS_WS_RECTANGLE_NOT_STORED) == 0)
        return 0;
    SetObjectAssociation(kAreaKind);
    Kelvo_pick_draw(&last_status);
    Kelvo_pick_clear(&last_status);
    return 1;
}

int CDrawingWorkspace::CreateCircle(double center_x, double center_y, double x, double y,
                                    int clear) {
    if (no_definition == 0)
        ApplyAreaObject();
    Kelvo_pick_clear(&last_status);
    const kelvo_point points[2] = {{center_x, center_y}, {x, y}};
    if (new_element(*this, KELVO_CIRCLE, 2, points, 0, nullptr, res::IDS_WS_CIRCLE_NOT_STORED) == 0)
        return 0;
    Kelvo_pick_draw(&last_status);
    // Circles carry the area definition's name even when made without a definition.
    SetObjectAssociation(kAreaKind);
    if (clear != 0)
        Kelvo_pick_clear(&last_status);
    return 1;
}

int CDrawingWorkspace::CreateArc3Points(kelvo_point (&points)[3], int clear) {
    if (arc_through(*this, points) == 0)
        return 0;
    return CreateArcFromPoints(points, clear);
}

int CDrawingWorkspace::CreateArcFromPoints(const kelvo_point (&points)[3], int clear) {
    return create_segment(*this, KELVO_ARC, points, clear);
}

int CDrawingWorkspace::CreateArcByAngle(double center_x, double center_y, double radius,
                                        double start_angle, double end_angle, int clear) {
    kelvo_point points[3] = {{center_x, center_y}, {}, {}};
    PolarPoint(center_x, center_y, radius, start_angle, points[1]);
    PolarPoint(center_x, center_y, radius, end_angle, points[2]);
    return CreateArcFromPoints(points, clear);
}

int CDrawingWorkspace::CreatePie3Points(kelvo_point (&points)[3]) {
    if (arc_through(*this, points) == 0)
        return 0;
    return CreatePieFromPoints(points);
}

int CDrawingWorkspace::CreatePieFromPoints(const kelvo_point (&points)[3]) {
    return create_segment(*this, KELVO_ARC_PIE, points, 1);
}

int CDrawingWorkspace::CreateText(double x, double y, const std::string& text, int clear) {
    if (dimension_in_progress == 0 && survey_label == 0 && no_definition == 0)
        ApplyTextObject();
    if (clear != 0)
        Kelvo_pick_clear(&last_status);
    double factor = 1.0;
    if (drawing_unit == 1)
        factor = 10.0;
    else if (drawing_unit == 2)
        factor = 100.0;
    double justification = text_justification;
    if (dimension_in_progress != 0)
        justification = 12.0;
    if (survey_label != 0)
        justification = 11.0;
    if (dimension_in_progress == 0) {
        const bool large = text_height > kLargestDirectHeight;
        Kelvo_text_size_set(large ? text_height * 0.1 : text_height, &last_status);
        // A size the engine refuses would make the text in the previous size.
        if (last_status != 0) {
            ReportErrorId(res::IDS_WS_TEXT_NOT_STORED);
            return 0;
        }
        if (large)
            factor *= 10.0;
    }
    const kelvo_point place[3] = {
        {x, y}, {geometry::DegToRad(text_angle), factor}, {justification, 0.0}};
    if (new_element(*this, KELVO_TEXT, 3, place, text.size(), text.data(),
                    res::IDS_WS_TEXT_NOT_STORED) == 0)
        return 0;
    draw_if_wanted(*this);
    if (survey_label == 0 && no_definition == 0 && dimension_in_progress == 0)
        SetObjectAssociation(kTextKind);
    finish(*this, clear);
    return 1;
}

int CDrawingWorkspace::PlaceSymbol(double x, double y, const std::string& path, double angle,
                                   int clear) {
    if (clear != 0)
        Kelvo_pick_clear(&last_status);
    const kelvo_point at{x, y};
    if (path.size() > kMaxCount) {
        platform::appkit::message_box(platform::appkit::load_string(res::IDS_WS_SYMBOL_MISSING));
        return 0;
    }
    const auto id = static_cast<uint32_t>(new_element_id);
    Kelvo_element_new(KELVO_SYMBOL, 1, &at, static_cast<int16_t>(path.size()), path.data(), &id,
                      &last_status);
    if (last_status != 0) {
        ReportError(platform::appkit::load_string(res::IDS_WS_SYMBOL_MISSING) +
                    QStringLiteral("\n") + from_cp1252(path));
        return 0;
    }
    if (angle != 0.0)
        Kelvo_pick_rotate(x, y, geometry::DegToRad(angle), &last_status);
    draw_if_wanted(*this);
    const std::string title = FileTitleOf(path);
    Kelvo_pick_set_assoz(kSymbolTitle, 0, title.data(), static_cast<int32_t>(title.size()),
                         &last_status);
    finish(*this, clear);
    return 1;
}

int CDrawingWorkspace::InsertSymbolInBox(double x1, double y1, double x2, double y2,
                                         const std::string& path, int clear) {
    if (clear != 0)
        Kelvo_pick_clear(&last_status);
    const kelvo_point corners[2] = {{x1, y1}, {x2, y2}};
    const auto id = static_cast<uint32_t>(new_element_id);
    if (path.size() <= kMaxCount)
        Kelvo_element_new(KELVO_SYMBOL, 2, corners, static_cast<int16_t>(path.size()), path.data(),
                          &id, &last_status);
    if (path.size() > kMaxCount || last_status != 0) {
        platform::appkit::message_box(QStringLiteral("Symbol nicht vorhanden ! \n") +
                                      from_cp1252(path));
        return 0;
    }
    draw_if_wanted(*this);
    finish(*this, clear);
    return 1;
}

int CDrawingWorkspace::InsertPictureElement(double x, double y, const std::string& path) {
    Kelvo_pick_clear(&last_status);
    const kelvo_point at{x, y};
    const auto id = static_cast<uint32_t>(new_element_id);
    if (path.size() <= kMaxCount)
        Kelvo_element_new(KELVO_PICTURE, 1, &at, static_cast<int16_t>(path.size()), path.data(),
                          &id, &last_status);
    if (path.size() > kMaxCount || last_status != 0) {
        platform::appkit::message_box(QStringLiteral("(140) Symbol nicht vorhanden !\n") +
                                      from_cp1252(path));
        return 0;
    }
    Kelvo_pick_draw(&last_status);
    Kelvo_pick_clear(&last_status);
    return 1;
}

int CDrawingWorkspace::InsertImageInRect(double x1, double y1, double x2, double y2,
                                         const std::string& path) {
    ApplyLineObject();
    Kelvo_pick_clear(&last_status);
    const kelvo_point corners[2] = {{x1, y1}, {x2, y2}};
    const auto id = static_cast<uint32_t>(new_element_id);
    if (path.size() <= kMaxCount)
        Kelvo_element_new(KELVO_PIXIMAGE, 2, corners, static_cast<int16_t>(path.size()),
                          path.data(), &id, &last_status);
    if (path.size() > kMaxCount || last_status != 0) {
        platform::appkit::message_box(platform::appkit::load_string(res::IDS_WS_IMAGE_NOT_READ));
        return 0;
    }
    Kelvo_pick_draw(&last_status);
    Kelvo_pick_set_layer(layers.GetWorkLayer(), &last_status);
    return 1;
}

int CDrawingWorkspace::InsertImageAt(double x, double y, const std::string& path) {
    int width = 0;
    int height = 0;
    if (ReadBmpFileSize(path, width, height) == 0)
        return 0;
    // One bitmap pixel per window pixel, the point at the upper-left corner. The engine maps
    // the first and the last pixel of a row onto the two corners, so they lie width - 1 and
    // height - 1 pixels apart.
    kelvo_device_point at{0, 0};
    Kelvo_world_to_view(x, y, &at, &last_status);
    kelvo_point first{x, y};
    kelvo_point second{x, y};
    Kelvo_view_to_world(at.x, at.y, &first, &last_status);
    Kelvo_view_to_world(at.x + width - 1, at.y + height - 1, &second, &last_status);
    return InsertImageInRect(std::min(first.x, second.x), std::min(first.y, second.y),
                             std::max(first.x, second.x), std::max(first.y, second.y), path);
}

int CDrawingWorkspace::DeletePicked() {
    Kelvo_pick_delete(&last_status);
    if (last_status != 0) {
        ReportErrorId(res::IDS_WS_NOT_DELETED);
        return 0;
    }
    Kelvo_pick_clear(&last_status);
    return 1;
}

namespace {

// Restacks the selection and redraws the box it covers.
void restack(CDrawingWorkspace& ws, int32_t (*operation)(int32_t*)) {
    kelvo_point box[2] = {};
    Kelvo_pick_inquire_bounds(&box[0], &box[1], &ws.last_status);
    operation(&ws.last_status);
    Kelvo_view_draw_bounds(box, &ws.last_status);
}

} // namespace

void CDrawingWorkspace::BringPickedToTop() {
    restack(*this, Kelvo_pick_top);
}

void CDrawingWorkspace::SendPickedToBottom() {
    restack(*this, Kelvo_pick_bottom);
}

void CDrawingWorkspace::SetFillColor(int color) {
    Kelvo_fill_color_set(color, &last_status);
}

void CDrawingWorkspace::SetFillType(int index) {
    Kelvo_fill_type_set(index, &last_status);
}

void CDrawingWorkspace::SetLineColor(int color) {
    Kelvo_line_color_set(color, &last_status);
}

void CDrawingWorkspace::SetLineType(int type) {
    Kelvo_line_type_set(std::max(type, 1), &last_status);
}

void CDrawingWorkspace::SetLineWidth(int width) {
    Kelvo_line_width_set(width, &last_status);
}

void CDrawingWorkspace::SetLayer(int layer) {
    Kelvo_layer_set(layer, &last_status);
}

} // namespace velmar
