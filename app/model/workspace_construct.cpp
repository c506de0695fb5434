// Construction operations on the picked element: the parallel copy of a line or circle, trimming
// a line at a cutting line, the regular polygon, the multiline's axis and its rebuilding, writing
// the record's geometry back, and group numbers no element of the drawing carries yet.
#include "app/model/drawing_workspace.h"

#include "app/model/assoc_match.h"
#include "app/model/plane_geometry.h"
#include "app/res/resource_ids.h"
#include "platform/appkit/sound.h"
#include "platform/base/c_format.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace velmar {

namespace {

// The engine's answer when a selection found nothing.
constexpr int32_t kNothingSelected = 52;
// How many group numbers UnusedGroupNumber draws before it gives up.
constexpr int kGroupDraws = 1000;
// Corners of the largest regular polygon.
constexpr int kMaxCorners = 99;

// The axis of a multiline carries its group number as association 7 in this form.
constexpr int kAxisGroup = 7;
constexpr int kMultilineKind = 6;
// Kelvo_pick_set's operation: the elements in both stored selections.
constexpr int32_t kIntersection = 64;

bool is_round(int kind) {
    return kind == KELVO_CIRCLE || kind == KELVO_ARC || kind == KELVO_ARC_PIE;
}

std::string axis_group_text(int group) {
    return platform::format("%8d", group);
}

// The first selected element's association bytes; empty when it has none.
std::string picked_association(int number, int32_t& status) {
    int32_t flags = 0;
    const void* bytes = nullptr;
    int32_t length = 0;
    Kelvo_pick_get_assoz(number, &flags, &bytes, &length, &status);
    if (status != 0 || bytes == nullptr || length <= 0)
        return {};
    return {static_cast<const char*>(bytes), static_cast<std::size_t>(length)};
}

// An association test: the element's association is the text, compared as a C string.
int assoc_is(const void* bytes, uintptr_t client) {
    const auto* text = reinterpret_cast<const std::string*>(client);
    return std::strncmp(static_cast<const char*>(bytes), text->c_str(), text->size() + 1) == 0 ? 1
                                                                                               : 0;
}

// Selects the elements of the group (top level) whose multiline association is the name, byte
// for byte: the elements of one multiline, without those of another construction that drew the
// same group number. Each element of the group is looked at alone, through the element buffer,
// which is empty afterwards.
void select_multiline_pieces(int group, const std::string& name, int32_t& status) {
    Kelvo_pick_clear(&status);
    Kelvo_pick_group(group, &status);
    Kelvo_buffer_clear(&status);
    Kelvo_buffer_copy(&status);
    Kelvo_pick_clear(&status);
    bool others = false;
    while (Kelvo_buffer_pop(&status) == 0 && status == 0) {
        if (picked_association(kMultilineKind, status) != name)
            others = true;
        Kelvo_pick_clear(&status);
    }
    Kelvo_buffer_clear(&status);
    Kelvo_pick_group(group, &status);
    if (!others)
        return;
    // Elements of other constructions in the group: the group's elements that also carry the
    // name. The two stored selections leave the store again, the pieces waiting in the buffer.
    int32_t in_group = -1;
    int32_t named = -1;
    Kelvo_pick_store(&in_group, &status);
    Kelvo_pick_clear(&status);
    Kelvo_pick_assoz(kMultilineKind, assoc_is, reinterpret_cast<uintptr_t>(&name), &status);
    Kelvo_pick_store(&named, &status);
    Kelvo_pick_set(in_group, named, kIntersection, &status);
    Kelvo_buffer_copy(&status);
    Kelvo_pick_restore(in_group, &status);
    Kelvo_pick_restore(named, &status);
    Kelvo_pick_clear(&status);
    Kelvo_buffer_paste(&status);
    Kelvo_buffer_clear(&status);
}

} // namespace

int CDrawingWorkspace::CreateParallel(double distance, int x, int y) {
    const bool clicked = x != -1 && y != -1;
    kelvo_point click{0.0, 0.0};
    if (clicked)
        Kelvo_view_to_world(x, y, &click, &last_status);
    InquirePicked(1);

    double d = distance;
    if (element.kind == KELVO_LINE && element.point_count >= 2) {
        const kelvo_point p0 = element.points[0];
        const kelvo_point p1 = element.points[1];
        if (clicked && SideOfLine(p0, p1, click) == 2)
            d = -d;
        const double angle =
            geometry::DirectionAngle(p0.x, p0.y, p1.x, p1.y) + (d > 0.0 ? 90.0 : -90.0);
        const kelvo_point q = geometry::PolarPoint(p0.x, p0.y, std::fabs(d), angle);
        Kelvo_pick_copy_translate(p0.x - q.x, p0.y - q.y, &last_status);
        Kelvo_view_draw(&last_status);
        return 1;
    }

    if (is_round(element.kind) && element.point_count >= 2) {
        // For a circle, an arc and a circle segment the second point lies on the curve.
        const kelvo_point centre = element.points[0];
        const double r =
            geometry::Distance(centre.x, centre.y, element.points[1].x, element.points[1].y);
        bool possible = true;
        if (clicked) {
            if (geometry::Distance(click.x, click.y, centre.x, centre.y) > r)
                d = std::fabs(d);
            else if (d <= r)
                d = -std::fabs(d);
            else
                possible = false;
        }
        // A curve without radius cannot be scaled, and a factor not above 0 would shrink the
        // copy through the centre: the engine refuses it and the copy stays on the original.
        const double factor = r > 0.0 ? d / r + 1.0 : 0.0;
        if (possible && factor > 0.0 && std::isfinite(factor)) {
            Kelvo_pick_copy_translate(0.0, 0.0, &last_status);
            Kelvo_pick_scale(centre.x, centre.y, factor, factor, &last_status);
            Kelvo_view_draw(&last_status);
            return 1;
        }
    }

    ShowMessageId(res::IDS_WS_NO_PARALLEL);
    return 0;
}

int CDrawingWorkspace::TrimLine(const kelvo_point& a, const kelvo_point& b,
                                const kelvo_point& click) {
    // Read whole: ChangePicked writes every field back, the line's layer, colours, heights and
    // object name included.
    InquirePicked(1);
    if (element.kind != KELVO_LINE || element.point_count < 2) {
        ShowMessageId(res::IDS_WS_PICK_LINE);
        return 0;
    }
    kelvo_point& p0 = element.points[0];
    kelvo_point& p1 = element.points[1];
    // A line along the cutting line has no point to end at: it stays as it is.
    if (!geometry::LinesCross(p0, p1, a, b)) {
        platform::appkit::beep();
        return 0;
    }
    const kelvo_point cut = geometry::LineIntersection(p0, p1, a, b);
    const int side_click = SideOfLine(a, b, click);
    const int side0 = SideOfLine(a, b, p0);
    const int side1 = SideOfLine(a, b, p1);
    if (side0 == side_click && side1 != side_click)
        p1 = cut;
    else if (side1 == side_click && side0 != side_click)
        p0 = cut;
    else if (geometry::Distance(p0.x, p0.y, cut.x, cut.y) <
             geometry::Distance(p1.x, p1.y, cut.x, cut.y))
        p0 = cut;
    else
        p1 = cut;
    ChangePicked();
    return 1;
}

int CDrawingWorkspace::CreateRegularPolygon(double center_x, double center_y, int corners,
                                            double size, int by_radius, int clear) {
    if (corners < 3 || corners > kMaxCorners || !(size > 0.0) || !std::isfinite(size))
        return 0;
    SetLayer(layers.GetWorkLayer());

    const double step = 360.0 / corners;
    const double first = corners % 2 != 0 ? 0.0 : step / 2.0;
    const double radius =
        by_radius != 0 ? size : size / (2.0 * std::sin(geometry::DegToRad(step / 2.0)));
    if (!std::isfinite(radius))
        return 0;

    if (clear != 0)
        Kelvo_pick_clear(&last_status);
    // Each side is a line of its own, made like any other line.
    kelvo_point start = geometry::PolarPoint(center_x, center_y, radius, first);
    const kelvo_point corner0 = start;
    for (int i = 1; i <= corners; ++i) {
        const kelvo_point end =
            i == corners ? corner0
                         : geometry::PolarPoint(center_x, center_y, radius, first + i * step);
        if (CreateLine(start.x, start.y, end.x, end.y, clear) == 0)
            return 0;
        start = end;
    }
    return 1;
}

int CDrawingWorkspace::CreateMultilineAxis(const kelvo_point* points, int count, int group) {
    no_definition = 1;
    SetLineColor(0);
    SetLineType(0);
    Kelvo_pick_clear(&last_status);
    CreatePolyline(points, count, 0);
    Kelvo_pick_set_group(group, &last_status);
    const std::string text = axis_group_text(group);
    Kelvo_pick_set_assoz(kAxisGroup, 0, text.data(), static_cast<int32_t>(text.size()),
                         &last_status);
    SetObjectAssociation(kMultilineKind);
    // Drawn first, under its members.
    Kelvo_pick_bottom(&last_status);
    Kelvo_pick_clear(&last_status);
    no_definition = 0;
    return 1;
}

int CDrawingWorkspace::FindMultilineAxis(int group) {
    const std::string text = axis_group_text(group);
    Kelvo_pick_clear(&last_status);
    Kelvo_pick_assoz(kAxisGroup, AssocBeginsWith, reinterpret_cast<uintptr_t>(&text), &last_status);
    if (last_status != 0)
        return 0;
    InquirePicked(0);
    return 1;
}

int CDrawingWorkspace::RebuildMultiline() {
    int32_t group = 0;
    Kelvo_pick_get_group(&group, &last_status);
    if (last_status != 0 || group == 0 || FindMultilineAxis(group) == 0) {
        ShowMessageId(res::IDS_WS_NO_MULTILINE);
        return 0;
    }
    // The axis whole (the record grows to its points) and the multiline's name on it.
    const std::vector<kelvo_point> axis(
        element.points.begin(),
        element.points.begin() +
            std::clamp<std::ptrdiff_t>(element.point_count, 0,
                                       static_cast<std::ptrdiff_t>(element.points.size())));
    const std::string name = picked_association(kMultilineKind, last_status);
    const int count = static_cast<int>(axis.size());

    // The group's elements that belong to this multiline: another construction may have drawn
    // the same group number, and keeps its elements.
    select_multiline_pieces(group, name, last_status);
    Kelvo_pick_undraw(&last_status);
    Kelvo_pick_delete(&last_status);
    Kelvo_buffer_clear(&last_status);
    // The members along the axis with the current definition, in the old group.
    CreateMultiline(axis.data(), count, 0);
    Kelvo_pick_clear(&last_status);
    Kelvo_buffer_paste(&last_status);
    Kelvo_pick_set_group(group, &last_status);
    SetObjectAssociation(kMultilineKind);
    Kelvo_pick_clear(&last_status);
    Kelvo_buffer_clear(&last_status);
    CreateMultilineAxis(axis.data(), count, group);
    return 1;
}

int CDrawingWorkspace::UpdatePickedElement() {
    ChangePickedGeometry();
    const int32_t changed = last_status;
    Kelvo_pick_update(&last_status);
    return changed != 0 ? changed : last_status;
}

int CDrawingWorkspace::UnusedGroupNumber() {
    for (int draw = 0; draw < kGroupDraws; ++draw) {
        NewGroupNumber();
        if (group_number == 0)
            continue;
        Kelvo_pick_clear(&last_status);
        Kelvo_pick_group(group_number, &last_status);
        const int32_t found = last_status;
        Kelvo_pick_clear(&last_status);
        if (found == kNothingSelected)
            return group_number;
    }
    return 0;
}

} // namespace velmar
