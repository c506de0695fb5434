// The Qt application that widget tests need: made before the first test and destroyed after the
// last one, while the rest of Qt is still there.
#pragma once

#include <QApplication>

#include <gtest/gtest.h>

#include <string>

namespace velmar_test {

class QtAppEnvironment : public ::testing::Environment {
public:
    explicit QtAppEnvironment(std::string name) : name_(std::move(name)) {}
    // A test program that links several groups of tests may hold another environment that made
    // the application already: there is one per process.
    void SetUp() override {
        if (QCoreApplication::instance() == nullptr)
            app_ = new QApplication(argc_, argv_);
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    std::string name_;
    int argc_ = 1;
    char* argv_[2] = {name_.data(), nullptr};
    QApplication* app_ = nullptr;
};

} // namespace velmar_test
