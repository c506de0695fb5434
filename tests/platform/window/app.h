// The Qt application the window tests need: made before the first test and destroyed after the
// last one, while the rest of Qt is still there.
#pragma once

#include <QApplication>

#include <gtest/gtest.h>

namespace wnd_test {

class AppEnvironment : public ::testing::Environment {
public:
    void SetUp() override { app_ = new QApplication(argc_, argv_); }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    int argc_ = 1;
    char name_[22] = "platform_window_tests";
    char* argv_[2] = {name_, nullptr};
    QApplication* app_ = nullptr;
};

inline ::testing::Environment* const app_environment =
    ::testing::AddGlobalTestEnvironment(new AppEnvironment);

} // namespace wnd_test
