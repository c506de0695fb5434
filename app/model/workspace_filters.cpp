// Display and pick filters: the element kinds shown, the visible layers and the pick
// restrictions of a pick of one kind.
#include "app/model/drawing_workspace.h"

#include "platform/appkit/wait_cursor.h"

#include <cstddef>
#include <iterator>

namespace velmar {

namespace {

// Filter actions and modes of Kelvo_drawing_set_filter.
constexpr int16_t kHide = -1;
constexpr int16_t kShow = 1;
constexpr int16_t kNotPickable = 2;
constexpr int16_t kPickable = 4;
constexpr int16_t kMatchingOnly = 64; // only the matching elements change
constexpr int16_t kAlsoOthers = -1;   // the others get the opposite state
constexpr int32_t kAny = -1;

void set_filter(int16_t action, int16_t mode, int32_t type, int32_t layer, int32_t* status) {
    Kelvo_drawing_set_filter(action, mode, type, layer, kAny, kAny, static_cast<uint32_t>(kAny),
                             status);
}

// The element types each display flag hides when it is 0, in the order they are hidden. The
// flags are indexed as display_kinds: 0 arcs and circles, 1 areas, 2 raster images, 3 lines,
// 4 texts, 5 symbols.
struct KindHide {
    int flag;
    int32_t types[3];
    int count;
};
constexpr KindHide kKindHides[] = {
    {4, {KELVO_TEXT}, 1},
    {3, {KELVO_LINE}, 1},
    {5, {KELVO_SYMBOL}, 1},
    {1, {KELVO_POLYGON, KELVO_RECTANGLE}, 2},
    {0, {KELVO_ARC, KELVO_CIRCLE, KELVO_ARC_PIE}, 3},
    {2, {KELVO_PIXIMAGE}, 1},
};
static_assert(std::size(kKindHides) == 6);

// Hides the element types of every display flag that is 0.
void hide_switched_off_kinds(const std::array<int, 6>& display_kinds, int32_t* status) {
    for (const KindHide& hide : kKindHides) {
        if (display_kinds[static_cast<std::size_t>(hide.flag)] != 0)
            continue;
        for (int i = 0; i < hide.count; ++i)
            set_filter(kHide, kMatchingOnly, hide.types[i], kAny, status);
    }
}

} // namespace

// ---- Pick restrictions ----

void CDrawingWorkspace::RestrictPickToType(int type) {
    set_filter(kNotPickable, kAlsoOthers, kAny, kAny, &last_status);
    set_filter(kPickable, kAlsoOthers, type, kAny, &last_status);
}

void CDrawingWorkspace::RestrictPickToTypes(int type1, int type2) {
    set_filter(kNotPickable, kAlsoOthers, kAny, kAny, &last_status);
    set_filter(kPickable, kMatchingOnly, type1, kAny, &last_status);
    set_filter(kPickable, kMatchingOnly, type2, kAny, &last_status);
}

void CDrawingWorkspace::RestrictPickToAllButTexts() {
    set_filter(kPickable, kAlsoOthers, kAny, kAny, &last_status);
    set_filter(kNotPickable, kAlsoOthers, KELVO_TEXT, kAny, &last_status);
}

void CDrawingWorkspace::AllowPickAll() {
    set_filter(kPickable, kAlsoOthers, kAny, kAny, &last_status);
}

// ---- Display filters ----
//
// Both filters act on the same display bits, and each one's "show all" would undo the other's
// hiding. So the layer filter ends by hiding the kinds switched off, and the kind filter, while
// any layer is hidden, runs the layer filter instead of showing everything. With the other
// filter neutral each issues only its own calls.

void CDrawingWorkspace::ApplyKindFilter() {
    for (int layer = 0; layer <= layers.GetMaxLayer(); ++layer) {
        if (layers.IsVisible(layer) == 0) {
            ApplyLayerFilter();
            return;
        }
    }
    set_filter(kShow, kAlsoOthers, kAny, kAny, &last_status);
    hide_switched_off_kinds(display_kinds, &last_status);
}

void CDrawingWorkspace::ApplyLayerFilter() {
    const platform::appkit::WaitCursor wait;
    const int last_layer = layers.GetMaxLayer();
    int visible = 0;
    for (int layer = 0; layer <= last_layer; ++layer)
        visible += layers.IsVisible(layer) != 0 ? 1 : 0;
    const int hidden = last_layer + 1 - visible;

    // The shorter of the two lists decides which layers get calls of their own.
    if (visible > hidden) {
        set_filter(kShow, kMatchingOnly, kAny, kAny, &last_status);
        set_filter(kPickable, kMatchingOnly, kAny, kAny, &last_status);
        for (int layer = 0; layer <= last_layer; ++layer) {
            if (layers.IsVisible(layer) != 0)
                continue;
            set_filter(kHide, kMatchingOnly, kAny, layer, &last_status);
            set_filter(kNotPickable, kMatchingOnly, kAny, layer, &last_status);
        }
    } else {
        set_filter(kHide, kMatchingOnly, kAny, kAny, &last_status);
        set_filter(kNotPickable, kMatchingOnly, kAny, kAny, &last_status);
        for (int layer = 0; layer <= last_layer; ++layer) {
            if (layers.IsVisible(layer) == 0)
                continue;
            set_filter(kShow, kMatchingOnly, kAny, layer, &last_status);
            set_filter(kPickable, kMatchingOnly, kAny, layer, &last_status);
        }
    }
    hide_switched_off_kinds(display_kinds, &last_status);
}

} // namespace velmar
