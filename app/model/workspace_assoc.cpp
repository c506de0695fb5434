// Object associations and heights of the picked element.
#include "app/model/assoc_match.h"
#include "app/model/drawing_workspace.h"
#include "app/model/plane_geometry.h"

#include "app/res/resource_ids.h"

#include <cstring>

namespace velmar {

namespace {

// The association holding base and object height: two little-endian doubles.
constexpr int kHeights = 7;
constexpr int32_t kHeightBytes = 16;

// The definition kind whose name an element of this type carries; -1 for none.
int object_kind_of(int type) {
    switch (type) {
    case KELVO_LINE:
    case KELVO_POLYLINE:
    case KELVO_ARC:
        return 2;
    case KELVO_CIRCLE:
    case KELVO_RECTANGLE:
    case KELVO_POLYGON:
    case KELVO_ARC_PIE:
        return 3;
    case KELVO_TEXT:
        return 1;
    default:
        return -1;
    }
}

} // namespace

int CDrawingWorkspace::GetObjectAssociation(std::string& text, int number) {
    int32_t flags = 0;
    const void* data = nullptr;
    int32_t length = 0;
    if (number == -1) {
        number = object_kind_of(element.kind);
        // A member line of a multiline carries the multiline definition's name.
        Kelvo_pick_get_assoz(6, &flags, &data, &length, &last_status);
        if (last_status == 0)
            number = 6;
    }
    Kelvo_pick_get_assoz(number, &flags, &data, &length, &last_status);
    if (last_status == 0 && length > 0 && data != nullptr) {
        text.assign(static_cast<const char*>(data), static_cast<std::size_t>(length));
        return 1;
    }
    text.clear();
    return 0;
}

int CDrawingWorkspace::GetPickedHeights() {
    element.base_height = 0.0;
    element.object_height = 0.0;
    int32_t flags = 0;
    const void* data = nullptr;
    int32_t length = 0;
    Kelvo_pick_get_assoz(kHeights, &flags, &data, &length, &last_status);
    // Only two doubles are heights; a multiline axis keeps its group number there instead.
    if (last_status != 0 || length != kHeightBytes || data == nullptr)
        return 0;
    const auto* bytes = static_cast<const unsigned char*>(data);
    element.base_height = ReadLeDouble(bytes);
    element.object_height = ReadLeDouble(bytes + 8);
    return 1;
}

int CDrawingWorkspace::StorePickedHeights() {
    const double base = element.base_height;
    const double object = element.object_height;
    int32_t flags = 0;
    const void* data = nullptr;
    int32_t length = 0;
    Kelvo_pick_get_assoz(kHeights, &flags, &data, &length, &last_status);
    const bool has_association = last_status == 0 && length > 0;
    // A multiline axis keeps its group number in the association: never overwritten.
    if (has_association && length != kHeightBytes)
        return 1;
    // Nothing to store: no heights given and none stored. An element that had heights gets
    // 0.0 and 0.0 when the user cleared them.
    if (!has_association && base == 0.0 && object == 0.0)
        return 1;
    unsigned char bytes[kHeightBytes];
    WriteLeDouble(base, bytes);
    WriteLeDouble(object, bytes + 8);
    Kelvo_pick_set_assoz(kHeights, 0, bytes, kHeightBytes, &last_status);
    if (last_status != 0) {
        ReportErrorId(res::IDS_WS_HEIGHTS_NOT_STORED);
        return 0;
    }
    return 1;
}

void CDrawingWorkspace::SetFillPattern(int number) {
    // A number without a style sets nothing, so that style and index are never left half
    // changed.
    const geometry::FillStyle fill = geometry::FillPatternStyle(number);
    if (fill.style == 0)
        return;
    Kelvo_fill_style_set(fill.style, &last_status);
    if (fill.type >= 0)
        Kelvo_fill_type_set(fill.type, &last_status);
}

} // namespace velmar
