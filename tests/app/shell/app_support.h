// What the application and frame tests share: a Qt application, the shipped start directory
// copied into a temporary folder, a temporary profile naming it, message boxes and file dialogs
// answered in their place, and an application object started with a command line.
#pragma once

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../model/model_support.h"
#include "app/res/resource_ids.h"
#include "app/shell/main_frame.h"
#include "app/shell/velmar_app.h"
#include "platform/appkit/application.h"
#include "platform/appkit/file_dialog.h"
#include "platform/appkit/message_box.h"
#include "platform/appkit/profile.h"
#include "platform/appkit/resources.h"
#include "qt_app.h"
#include "temp_dir.h"

namespace app_test {

// The Qt application of the test process (one per process, whichever group makes it); the
// cursors the views loaded are freed with their table before it goes.
class AppEnvironment : public velmar_test::QtAppEnvironment {
public:
    AppEnvironment() : QtAppEnvironment("velmar_shell_tests") {}
    void TearDown() override {
        platform::appkit::set_cursor_table({});
        QtAppEnvironment::TearDown();
    }
};

inline ::testing::Environment* const app_environment =
    ::testing::AddGlobalTestEnvironment(new AppEnvironment);

// The start directory the program ships.
inline const std::filesystem::path kShippedData =
    std::filesystem::path(VELMAR_FIXTURES) / ".." / ".." / "app" / "data";

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        velmar::res::install_resources();
        std::filesystem::copy(kShippedData, start.path(), std::filesystem::copy_options::recursive);
        const char* old = std::getenv("XDG_CONFIG_HOME");
        if (old != nullptr)
            old_config_ = old;
        ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
        platform::appkit::set_profile_file(velmar::ProfilePath());
        platform::appkit::WriteProfileString(QStringLiteral("Global"), QStringLiteral("Directory"),
                                             QString::fromStdString(start.path().string()));
        previous_box_ = platform::appkit::set_message_box_hook(
            [this](const platform::appkit::MessageBoxRequest& r) {
                messages.push_back(r.text);
                return model_test::Messages::answer(r, answers);
            });
        previous_dialog_ = platform::appkit::set_file_dialog_hook(
            [this](const platform::appkit::FileDialogRequest& r) -> std::optional<QString> {
                file_dialogs.push_back(r);
                if (chosen.empty())
                    return std::nullopt;
                const std::optional<QString> c = chosen.front();
                chosen.pop_front();
                return c;
            });
    }
    void TearDown() override {
        app.reset();
        platform::appkit::set_message_box_hook(previous_box_);
        platform::appkit::set_file_dialog_hook(previous_dialog_);
        if (old_config_)
            ::setenv("XDG_CONFIG_HOME", old_config_->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        platform::appkit::set_start_directory({});
        platform::appkit::set_profile_file({});
    }

    // Starts a new application object with the arguments after the program's name.
    bool start_app(const QStringList& args) {
        app = std::make_unique<velmar::CVelmarApp>();
        return app->InitInstance(args);
    }
    velmar::CMainFrame& frame() const { return *app->frame(); }
    // Runs what was posted (commands, deferred work).
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    bool saw(const QString& text) const { return messages.contains(text); }

    velmar_test::TempDir start;
    velmar_test::TempDir config;
    QStringList messages;
    std::deque<int> answers;
    std::vector<platform::appkit::FileDialogRequest> file_dialogs;
    std::deque<std::optional<QString>> chosen;
    std::unique_ptr<velmar::CVelmarApp> app;

private:
    std::optional<std::string> old_config_;
    platform::appkit::MessageBoxHook previous_box_;
    platform::appkit::FileDialogHook previous_dialog_;
};

} // namespace app_test
