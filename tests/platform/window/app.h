// The Qt application the window tests need.
#pragma once

#include "qt_app.h"

namespace wnd_test {

inline ::testing::Environment* const app_environment =
    ::testing::AddGlobalTestEnvironment(new velmar_test::QtAppEnvironment("platform_window_tests"));

} // namespace wnd_test
