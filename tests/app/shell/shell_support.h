// What the shell tests share: one Qt application, a temporary start directory copied from
// tests/fixtures/app/ ("init/config", "Dummy": the path resolver finds them in another letter
// case), message boxes and file dialogs answered in their place, and a drawing made through the
// engine.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QShowEvent>
#include <QString>
#include <QTimer>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../model/model_support.h"
#include "app/workspace_dialogs/settings.h"
#include "include/kelvo.h"
#include "platform/appkit/application.h"
#include "platform/appkit/file_dialog.h"
#include "temp_dir.h"

namespace shell_test {

// The model tests' Qt application and recorded message boxes serve here too.
using model_test::Messages;

// Answers every file dialog with the queued choices (cancelled when none is left) and keeps the
// requests.
class FileDialogs {
public:
    FileDialogs() {
        previous_ = platform::appkit::set_file_dialog_hook(
            [this](const platform::appkit::FileDialogRequest& r) -> std::optional<QString> {
                requests.push_back(r);
                if (answers.empty())
                    return std::nullopt;
                std::optional<QString> a = answers.front();
                answers.pop_front();
                return a;
            });
    }
    ~FileDialogs() { platform::appkit::set_file_dialog_hook(previous_); }
    FileDialogs(const FileDialogs&) = delete;
    FileDialogs& operator=(const FileDialogs&) = delete;

    std::vector<platform::appkit::FileDialogRequest> requests;
    std::deque<std::optional<QString>> answers;

private:
    platform::appkit::FileDialogHook previous_;
};

// Answers every settings sheet that shows while it lives: the next queued answer runs on the
// sheet once its modal loop runs ("Abbrechen" when none is queued); counts the showings.
class SheetAnswers : public QObject {
public:
    using Answer = std::function<void(velmar::CSettings& sheet)>;

    SheetAnswers() { qApp->installEventFilter(this); }
    ~SheetAnswers() override { qApp->removeEventFilter(this); }
    SheetAnswers(const SheetAnswers&) = delete;
    SheetAnswers& operator=(const SheetAnswers&) = delete;

    std::deque<Answer> answers;
    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || static_cast<QShowEvent*>(event)->spontaneous())
            return false;
        auto* sheet = dynamic_cast<velmar::CSettings*>(watched);
        if (sheet == nullptr)
            return false;
        ++shown;
        Answer answer;
        if (!answers.empty()) {
            answer = std::move(answers.front());
            answers.pop_front();
        }
        QTimer::singleShot(0, sheet, [sheet, answer] {
            if (answer)
                answer(*sheet);
            else
                sheet->reject();
        });
        return false;
    }
};

// A fresh start directory with the fixture's files, set into the application kit.
class StartDir {
public:
    StartDir() {
        std::filesystem::copy(std::filesystem::path(VELMAR_FIXTURES) / "app", dir.path(),
                              std::filesystem::copy_options::recursive);
        std::filesystem::create_directory(dir / "Bilder");
        platform::appkit::set_start_directory(dir.path());
    }
    ~StartDir() { platform::appkit::set_start_directory({}); }
    std::filesystem::path operator/(const std::string& name) const { return dir / name; }
    QString q(const std::string& name) const {
        return QString::fromStdString((dir / name).string());
    }

    velmar_test::TempDir dir;
};

// Adds count horizontal lines to the current drawing, one below the other from y = 0 down, and
// leaves nothing picked.
inline void add_lines(int count, double length = 100.0) {
    int32_t status = 0;
    for (int i = 0; i < count; ++i) {
        const kelvo_point points[2] = {{0.0, -i * 1.0}, {length, -i * 1.0}};
        ASSERT_EQ(Kelvo_element_new(KELVO_LINE, 2, points, 0, nullptr, nullptr, &status), 0);
    }
    ASSERT_EQ(Kelvo_pick_clear(&status), 0);
}

// Elements of the current drawing.
inline int element_count() {
    int32_t status = 0;
    int32_t count = 0;
    if (Kelvo_pick_all(1, &status) != 0)
        return 0;
    Kelvo_pick_get_count(&count, &status);
    Kelvo_pick_clear(&status);
    return count;
}

// Deletes every element of the current drawing and leaves nothing picked.
inline void clear_drawing() {
    int32_t status = 0;
    if (Kelvo_pick_all(1, &status) == 0)
        Kelvo_pick_delete(&status);
    Kelvo_pick_clear(&status);
}

using model_test::elements_in;

inline bool drawing_changed() {
    int32_t status = 0;
    return Kelvo_drawing_status_get(&status) != 0;
}

} // namespace shell_test
