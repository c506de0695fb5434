// Picking at a point with the snap modes, the pick of one kind of element, and the element
// record's inquiry and write-back.
#include "app/model/drawing_workspace.h"

#include "app/model/plane_geometry.h"
#include "app/res/resource_ids.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace velmar {

// ---- Snapping pick ----

namespace {

// Intersection points read of the two elements a snap to an intersection picks.
constexpr int kIntersectionPoints = 20;

// Snaps to the intersection of the two elements nearest to the device point that lies nearest
// to the cursor: 1 with the world point set, 0 none. The two elements stay selected.
int snap_to_intersection(const kelvo_device_point& at, kelvo_point& world, int32_t& status) {
    // The nearest element and the next nearest one, picked in one search.
    Kelvo_pick_next_pair(at.x, at.y, &status);
    if (status != 0)
        return 0;
    // The engine reports the total number of intersections; only the first ones are read.
    std::array<kelvo_point, kIntersectionPoints> points{};
    int32_t total = 0;
    Kelvo_pick_inquire_intersects(kIntersectionPoints, points.data(), &total, &status);
    if (status != 0 || total <= 0)
        return 0;
    kelvo_point cursor{0.0, 0.0};
    Kelvo_view_to_world(at.x, at.y, &cursor, &status);
    const auto read = static_cast<std::size_t>(std::min(total, kIntersectionPoints));
    const int nearest =
        geometry::FindNearestPoint(cursor.x, cursor.y, std::span(points.data(), read));
    if (nearest < 0)
        return 0;
    world = points[static_cast<std::size_t>(nearest)];
    return 1;
}

} // namespace

// The element kind each snapping mode picks: mode 2 a line (its middle), 3 kind 4 (which finds
// nothing), 4 any element but a text (its nearest point), 6 a symbol, 7 a text, 9 an arc or
// circle (its centre); 0 where the mode picks no element of a kind.
constexpr std::array<int, 10> kSnapKinds{0, 0, 3, 4, 2, 0, 6, 5, 0, 1};

int CDrawingWorkspace::PickElementAt(kelvo_device_point& view_point, kelvo_point& world, int mode,
                                     int grid_flag) {
    const kelvo_device_point at = view_point;
    // The caller's selection waits in the engine's store while the snap picks its own elements.
    int32_t stored = -1;
    Kelvo_pick_store(&stored, &last_status);
    if (last_status != 0)
        stored = -1;
    Kelvo_pick_clear(&last_status);
    Kelvo_view_to_world(at.x, at.y, &world, &last_status);

    // The stored selection leaves the store when it is restored: it is restored exactly once.
    const auto restore = [&] {
        Kelvo_pick_clear(&last_status);
        if (stored != -1)
            Kelvo_pick_restore(stored, &last_status);
    };

    bool found = true;
    switch (mode) {
    case 0:
    case 1:
        // The cursor's own point, or the nearest grid point when the grid snaps (mode 0 only
        // where the caller allows it).
        if (grid_snap == 0 || (mode == 0 && grid_flag == 0)) {
            restore();
            return 1;
        }
        GridPointAt(at.x, at.y, world);
        break;
    case 2:
    case 3:
    case 4:
    case 6:
    case 7:
    case 9:
        found =
            PickElementOfKind(kSnapKinds[static_cast<std::size_t>(mode)], at.x, at.y, world) != 0;
        break;
    case 8:
        found = snap_to_intersection(at, world, last_status) != 0;
        break;
    case 10: {
        const kelvo_point p1{reference_line[0], reference_line[1]};
        const kelvo_point p2{reference_line[2], reference_line[3]};
        const kelvo_point cursor = world;
        FootOfPerpendicular(p1, p2, cursor, world);
        break;
    }
    default: // 5 and above 10: the cursor's world point
        break;
    }

    if (!found) {
        ShowMessageId(res::IDS_WS_NOTHING_FOUND);
        restore();
        InquirePicked(0);
        return 0;
    }
    restore();
    Kelvo_world_to_view(world.x, world.y, &view_point, &last_status);
    InquirePicked(0);
    return 1;
}

int CDrawingWorkspace::PickElementOfKind(int kind, int x, int y, kelvo_point& world) {
    kelvo_point cursor{0.0, 0.0};
    Kelvo_view_to_world(x, y, &cursor, &last_status);
    Kelvo_pick_clear(&last_status);
    switch (kind) {
    case 1:
        RestrictPickToTypes(KELVO_ARC, KELVO_CIRCLE);
        break;
    case 2:
        RestrictPickToAllButTexts();
        break;
    case 3:
        RestrictPickToType(KELVO_LINE);
        break;
    case 5:
        RestrictPickToType(KELVO_TEXT);
        break;
    case 6:
        RestrictPickToType(KELVO_SYMBOL);
        break;
    default: // 4 and unknown kinds find nothing
        AllowPickAll();
        return 0;
    }
    Kelvo_pick_next_element(x, y, &last_status);
    const bool picked = last_status == 0;
    if (picked)
        InquirePicked(0);
    AllowPickAll();
    if (!picked)
        return 0;

    const int type = element.kind;
    const auto& points = element.points;
    const int count = std::min(element.point_count, static_cast<int>(points.size()));
    switch (kind) {
    case 1: // the centre of an arc or circle
        if ((type != KELVO_ARC && type != KELVO_CIRCLE) || count < 1)
            return 0;
        world = points[0];
        return 1;
    case 2: { // the element's point nearest to the cursor
        const int nearest = FindNearestPoint(cursor.x, cursor.y, points.data(), count);
        if (nearest < 0)
            return 0;
        world = points[static_cast<std::size_t>(nearest)];
        return 1;
    }
    case 3: // the middle of a line
        if (type != KELVO_LINE || count < 2)
            return 0;
        world = {(points[0].x + points[1].x) / 2, (points[0].y + points[1].y) / 2};
        return 1;
    case 5: // the reference point of a text
        if (type != KELVO_TEXT || count < 1)
            return 0;
        world = points[0];
        return 1;
    default: // 6: the reference point of a symbol
        if (type != KELVO_SYMBOL || count < 1)
            return 0;
        world = points[0];
        return 1;
    }
}

// ---- Inquiry and write-back ----

namespace {

// Room of the engine's text buffer of an element inquiry.
constexpr std::size_t kInquiryBytes = 512;
// Points asked for at first; an element with more is asked again with the room it reported.
constexpr std::size_t kInquiryPoints = 256;

} // namespace

void CDrawingWorkspace::InquirePicked(int full) {
    const int old_kind = element.kind;
    const int old_count = element.point_count;
    const int old_second = element.second_count;
    if (element.points.size() < kInquiryPoints)
        element.points.resize(kInquiryPoints);
    char bytes[kInquiryBytes + 1] = {};
    int32_t type = 0;
    int32_t count = 0;
    int32_t second = 0;
    uint32_t id = 0;
    uint32_t mask = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        count = static_cast<int32_t>(element.points.size());
        second = 0; // the default representation of every type
        Kelvo_pick_inquire_element(&type, &count, element.points.data(), &second, bytes, &id, &mask,
                                   &last_status);
        // 90: the element has more points than there was room for; count is the room needed.
        if (last_status != 90 || count <= static_cast<int32_t>(element.points.size()))
            break;
        element.points.resize(static_cast<std::size_t>(count));
    }
    if (last_status != 0) {
        // Nothing selected (or nothing readable): kind and counts stay as they were.
        element.kind = old_kind;
        element.point_count = old_count;
        element.second_count = old_second;
        element.text.clear();
        element.id = 0;
        element.mask = 0;
        return;
    }
    element.kind = type;
    element.point_count = count;
    element.second_count = second;
    element.id = static_cast<int>(id);
    element.mask = static_cast<int>(mask);
    element.text.assign(bytes, strnlen(bytes, kInquiryBytes));

    if (element.kind == KELVO_SYMBOL) {
        // A symbol's record text is the file title of its symbol file.
        int32_t flags = 0;
        const void* data = nullptr;
        int32_t length = 0;
        Kelvo_pick_get_assoz(8, &flags, &data, &length, &last_status);
        if (last_status == 0 && length > 0 && data != nullptr)
            element.text.assign(static_cast<const char*>(data), static_cast<std::size_t>(length));
        else
            element.text.clear();
    }
    if (full == 0)
        return;

    // The element's attributes become the current set: new elements take them from now on.
    Kelvo_pick_inquire_attr(&last_status);
    int32_t a = 0, b = 0, c = 0;
    Kelvo_line_attribs_get(&a, &b, &c, &last_status);
    element.line_type = a;
    element.line_color = b;
    element.line_width = c;
    int32_t layer = element.layer;
    Kelvo_pick_get_layer(&layer, &last_status);
    element.layer = layer;
    int32_t style = 0;
    Kelvo_fill_attribs_get(&style, &b, &c, &last_status);
    element.fill_index = b;
    element.fill_color = c;
    Kelvo_pick_inquire_length(&element.length, &last_status);
    Kelvo_pick_inquire_area(&element.area, &last_status);
    double size = 0.0, slant = 0.0;
    Kelvo_text_attribs_get(&a, &b, &c, &size, &slant, &last_status);
    element.text_type = a;
    element.font = b;
    element.text_color = c;
    element.text_size = size;
    element.slant = slant;
    element.fill_pattern = geometry::FillPatternIndex(style, element.fill_index);

    element.direction = 0.0;
    if (element.kind == KELVO_LINE && element.point_count >= 2)
        element.direction = geometry::DegToRad(geometry::DirectionAngle(
            element.points[0].x, element.points[0].y, element.points[1].x, element.points[1].y));
    else if (element.kind == KELVO_TEXT && element.point_count >= 2)
        element.direction = element.points[1].x;

    GetPickedHeights();
    GetObjectAssociation(element.name, -1);

    int32_t flags = 0;
    const void* data = nullptr;
    int32_t length = 0;
    Kelvo_pick_get_assoz(10, &flags, &data, &length, &last_status);
    if (last_status == 0 && length > 0 && data != nullptr)
        element.object_name.assign(static_cast<const char*>(data),
                                   static_cast<std::size_t>(length));
    else
        element.object_name.clear();
}

void CDrawingWorkspace::ChangePickedGeometry() {
    // A text's second count is the length of its text, which the sheet may have changed; every
    // other type gets its own second count back (a polyline's arrow and fill flags, a spline's
    // kind), so that writing the record back keeps them. Counts the engine cannot take (more
    // than 32767) go as -1, which it refuses.
    constexpr auto kMaxCount = static_cast<std::size_t>(std::numeric_limits<int16_t>::max());
    const std::size_t count =
        std::min(static_cast<std::size_t>(std::max(element.point_count, 0)), element.points.size());
    const std::size_t second = element.kind == KELVO_TEXT
                                   ? element.text.size()
                                   : static_cast<std::size_t>(std::max(element.second_count, 0));
    const auto as_count = [](std::size_t n) {
        return n <= kMaxCount ? static_cast<int16_t>(n) : int16_t{-1};
    };
    Kelvo_pick_change_element(as_count(count), element.points.data(), as_count(second),
                              element.text.c_str(), static_cast<uint32_t>(element.id),
                              static_cast<uint32_t>(element.mask), &last_status);
}

void CDrawingWorkspace::ChangePicked() {
    // Of the refused layer, attribute and geometry changes only the first is reported; the
    // others still run, as do the heights and the object name.
    bool reported = false;
    const auto report_once = [&](int string_id) {
        if (last_status == 0 || reported)
            return;
        reported = true;
        ReportErrorId(string_id);
    };

    Kelvo_pick_undraw(&last_status);
    Kelvo_pick_set_name(element.name.c_str(), &last_status);
    Kelvo_line_color_set(element.line_color, &last_status);
    Kelvo_line_width_set(element.line_width, &last_status);
    Kelvo_line_type_set(element.line_type, &last_status);
    Kelvo_pick_set_layer(element.layer, &last_status);
    report_once(res::IDS_WS_LAYER_NOT_CHANGED);
    Kelvo_pick_set_id(static_cast<uint32_t>(element.id), &last_status);
    Kelvo_fill_color_set(element.fill_color, &last_status);
    Kelvo_fill_type_set(element.fill_index, &last_status);
    SetFillPattern(element.fill_pattern);
    // Each text type replaces the one before: background wins over frame, frame over plain.
    Kelvo_text_type_set(3, &last_status);
    if (element.frame != 0)
        Kelvo_text_type_set(8, &last_status);
    if (element.background > 0) {
        Kelvo_text_type_set(4, &last_status);
        Kelvo_text_bgcolor_set(element.background - 1, &last_status);
    }
    Kelvo_text_font_set(element.font, &last_status);
    Kelvo_text_color_set(element.text_color, &last_status);
    Kelvo_pick_change_attr(&last_status);
    report_once(res::IDS_WS_COLOR_NOT_CHANGED);

    ChangePickedGeometry();
    report_once(res::IDS_WS_TEXT_NOT_CHANGED);

    StorePickedHeights();
    // An empty object name deletes the association.
    // A name longer than the engine can take goes with the length -1, which it refuses.
    const std::size_t name_length = element.object_name.size();
    Kelvo_pick_set_assoz(10, 0, element.object_name.data(),
                         name_length <=
                                 static_cast<std::size_t>(std::numeric_limits<int32_t>::max())
                             ? static_cast<int32_t>(name_length)
                             : -1,
                         &last_status);
    if (last_status != 0)
        ReportErrorId(res::IDS_WS_HEIGHTS_NOT_STORED);

    kelvo_point corners[2] = {};
    Kelvo_pick_inquire_bounds(&corners[0], &corners[1], &last_status);
    Kelvo_pick_update(&last_status);
    Kelvo_pick_clear(&last_status);
    Kelvo_view_draw_bounds(corners, &last_status);
}

} // namespace velmar
