// Display and pick filters: the element kinds shown, the visible layers and the pick
// restrictions of a pick of one kind.
#include "app/model/drawing_workspace.h"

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

} // namespace velmar
