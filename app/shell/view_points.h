// Window points and world points of the view: the engine's conversions as values, for the
// view's handlers and routines.
#pragma once

#include "include/kelvo.h"

namespace velmar {

// A window point in world units.
inline kelvo_point to_world(int x, int y) {
    kelvo_point world{0.0, 0.0};
    int32_t status = 0;
    Kelvo_view_to_world(x, y, &world, &status);
    return world;
}

// The window point of a world point.
inline kelvo_device_point to_window(const kelvo_point& world) {
    kelvo_device_point point{0, 0};
    int32_t status = 0;
    Kelvo_world_to_view(world.x, world.y, &point, &status);
    return point;
}

} // namespace velmar
