// Installs the debug list window as the engine's debug window. Inline, so that the window layer
// itself does not depend on the engine; whoever calls it links both.
#pragma once

#include "engine/core/error_report.h"
#include "platform/window/debug_window.h"

namespace platform::wnd {

inline void install_debug_window_hook() {
    static const kelvo::kv_debug_window_hook hook{&debug_window_open, &debug_window_append};
    kelvo::debug_window_hook_set(&hook);
}

} // namespace platform::wnd
