// The opaque handles of kelvo.h and the platform objects they stand for, and the ids that trace
// lines print for them.
#pragma once

#include "kelvo.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"

#include <cstdint>

namespace kelvo::api {

inline platform::wnd::Window* window_of(kelvo_window h) {
    return reinterpret_cast<platform::wnd::Window*>(h);
}
inline platform::gdi::Dc* dc_of(kelvo_dc h) {
    return reinterpret_cast<platform::gdi::Dc*>(h);
}
inline platform::gdi::LogPalette* palette_of(kelvo_palette h) {
    return reinterpret_cast<platform::gdi::LogPalette*>(h);
}
inline kelvo_window handle_of(platform::wnd::Window* w) {
    return reinterpret_cast<kelvo_window>(w);
}
inline kelvo_dc handle_of(platform::gdi::Dc* d) {
    return reinterpret_cast<kelvo_dc>(d);
}
inline kelvo_palette handle_of(platform::gdi::LogPalette* p) {
    return reinterpret_cast<kelvo_palette>(p);
}

// Trace ids: the window's and the device context's 32-bit ids, 0 for none.
inline int trace_id(const platform::wnd::Window* w) {
    return w != nullptr ? static_cast<int>(w->id()) : 0;
}
inline int trace_id(const platform::gdi::Dc* d) {
    return d != nullptr ? static_cast<int>(platform::gdi::dc_id(d)) : 0;
}

} // namespace kelvo::api
