// Setting and reading the display filter of a drawing. The matching itself is the elements'
// (elem_filter_apply); here the values are checked, stored and handed to the element list.
#include "engine/view/drawing_grid.h"

namespace kelvo {

namespace {

constexpr int KV_FILTER_VALUE_MAX = 31999;

bool layer_or_group_ok(int value) {
    return value >= -1 && value <= KV_FILTER_VALUE_MAX;
}

} // namespace

int drawing_set_filter(kv_drawing* drawing, int action, int mode, int type, int layer, int group,
                       int name_condition, std::uint32_t mask) {
    if (drawing == nullptr)
        return 1;
    if (type < -1 || type > 0x7FFF || !layer_or_group_ok(layer) || !layer_or_group_ok(group) ||
        name_condition < -1 || name_condition > 0x7FFF)
        return KV_GRID_BAD_VALUE;
    kv_display_filter& f = drawing->filter;
    f.type = static_cast<std::int16_t>(type);
    f.action = static_cast<std::int16_t>(static_cast<std::uint16_t>(action));
    f.layer = static_cast<std::int16_t>(layer);
    f.group = static_cast<std::int16_t>(group);
    f.mask = mask;
    f.name_condition = static_cast<std::int16_t>(name_condition);
    f.mode = static_cast<std::uint16_t>(mode);
    // A pick filter by kind waits until something needs the elements' pickability: the snap of
    // a click restricts the kinds, searches and makes everything pickable again without a walk.
    if (drawing_pick_hold(drawing, f) != 0)
        return KV_GRID_OK;
    drawing_pick_settle();
    elem_list_filter(drawing->elements, f, KV_FILTER_DEPTH);
    return KV_GRID_OK;
}

int drawing_get_filter(const kv_drawing* drawing, int* action, int* mode, int* type, int* layer,
                       int* group, int* name_condition, std::uint32_t* mask) {
    if (drawing == nullptr)
        return 1;
    const kv_display_filter& f = drawing->filter;
    if (action != nullptr)
        *action = f.action;
    if (mode != nullptr)
        *mode = f.mode;
    if (type != nullptr)
        *type = f.type;
    if (layer != nullptr)
        *layer = f.layer;
    if (group != nullptr)
        *group = f.group;
    if (name_condition != nullptr)
        *name_condition = f.name_condition;
    if (mask != nullptr)
        *mask = f.mask;
    return KV_GRID_OK;
}

} // namespace kelvo
