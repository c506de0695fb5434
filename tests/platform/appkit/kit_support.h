// The application the kit's tests run in (with the kit's start-up) and recorded message boxes.
#pragma once

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/appkit/application.h"
#include "platform/appkit/message_box.h"
#include "qt_app.h"

namespace kit_test {

class KitEnvironment : public velmar_test::QtAppEnvironment {
public:
    KitEnvironment() : QtAppEnvironment("platform_appkit_tests") {}
    void SetUp() override {
        QtAppEnvironment::SetUp();
        german_ = platform::appkit::init(*qApp);
    }
    static bool german_loaded() { return german_; }

private:
    static inline bool german_ = false;
};

inline ::testing::Environment* const kit_environment =
    ::testing::AddGlobalTestEnvironment(new KitEnvironment);

// Answers message boxes with OK (or the given answer) and keeps their texts and requests.
class Boxes {
public:
    explicit Boxes(int answer = platform::appkit::IDOK) {
        previous_ = platform::appkit::set_message_box_hook(
            [this, answer](const platform::appkit::MessageBoxRequest& r) {
                texts.push_back(r.text.toStdString());
                requests.push_back(r);
                if (on_box)
                    on_box();
                return answer;
            });
    }
    ~Boxes() { platform::appkit::set_message_box_hook(previous_); }
    Boxes(const Boxes&) = delete;
    Boxes& operator=(const Boxes&) = delete;

    std::vector<std::string> texts;
    std::vector<platform::appkit::MessageBoxRequest> requests;
    std::function<void()> on_box;

private:
    platform::appkit::MessageBoxHook previous_;
};

} // namespace kit_test
