// What the model tests share: a Qt application, recorded message boxes, a temporary start
// directory and file bytes.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/model/text_prompt.h"
#include "include/kelvo.h"
#include "platform/appkit/application.h"
#include "platform/appkit/message_box.h"
#include "qt_app.h"
#include "temp_dir.h"

namespace model_test {

inline ::testing::Environment* const app_environment =
    ::testing::AddGlobalTestEnvironment(new velmar_test::QtAppEnvironment("velmar_model_tests"));

// Answers every message box in its place and keeps its text; questions get the queued answers
// (No when none is left).
class Messages {
public:
    Messages() {
        previous_ = platform::appkit::set_message_box_hook(
            [this](const platform::appkit::MessageBoxRequest& r) {
                texts.push_back(r.text.toStdString());
                return answer(r, answers);
            });
    }

    // A message is answered OK, a question with the next queued answer (No when none is left).
    static int answer(const platform::appkit::MessageBoxRequest& r, std::deque<int>& queued) {
        if (r.buttons == platform::appkit::MbButtons::ok)
            return int(platform::appkit::IDOK);
        if (queued.empty())
            return int(platform::appkit::IDNO);
        const int a = queued.front();
        queued.pop_front();
        return a;
    }
    ~Messages() { platform::appkit::set_message_box_hook(previous_); }
    Messages(const Messages&) = delete;
    Messages& operator=(const Messages&) = delete;

    std::vector<std::string> texts;
    std::deque<int> answers;

private:
    platform::appkit::MessageBoxHook previous_;
};

// A fresh temporary start directory for one test.
class StartDir {
public:
    StartDir() { platform::appkit::set_start_directory(dir.path()); }
    ~StartDir() { platform::appkit::set_start_directory({}); }
    std::filesystem::path operator/(const std::string& name) const { return dir / name; }

    velmar_test::TempDir dir;
};

// A scripted text prompt for its lifetime: each prompt takes the next answer (OK or cancelled,
// and the text) and is kept.
class TextPrompts {
public:
    explicit TextPrompts(std::vector<std::pair<bool, std::string>> answers)
        : answers_(std::move(answers)) {
        previous_ = velmar::SetTextPrompt([this](const QString& prompt, std::string& name, int) {
            prompts.push_back(prompt.toStdString());
            const auto [ok, text] = answers_.front();
            answers_.erase(answers_.begin());
            name = text;
            return ok;
        });
    }
    ~TextPrompts() { velmar::SetTextPrompt(previous_); }
    TextPrompts(const TextPrompts&) = delete;
    TextPrompts& operator=(const TextPrompts&) = delete;

    std::vector<std::string> prompts;

private:
    std::vector<std::pair<bool, std::string>> answers_;
    velmar::TextPrompt previous_;
};

// Runs visit with each top-level element of the current drawing selected alone, in the
// drawing's order; nothing is selected afterwards.
template <typename Visit>
void for_each_element(Visit visit) {
    int32_t depth = 0, type = 0, s = -1;
    uint32_t mask = 0;
    Kelvo_pick_first(&depth, &type, &mask, &s);
    for (Kelvo_pick_down(&depth, &type, &mask, &s); s == 0 && type > 0;
         Kelvo_pick_next(&depth, &type, &mask, &s))
        visit();
    Kelvo_pick_clear(&s);
}

inline std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::string fixture_bytes(const std::string& name) {
    return read_bytes(velmar_test::fixture("model/" + name));
}

// The message of a table file whose lines were not all taken.
inline std::string not_taken_message(const std::string& file, int lines) {
    return "Die Datei " + file + " enthält " + std::to_string(lines) +
           " Zeile(n), die nicht übernommen werden konnten.\nSie bleibt unverändert; "
           "die Tabelle wird beim Beenden in " +
           file + ".neu gespeichert.";
}

// The number of elements of an engine drawing, -1 when there is none; the current drawing stays.
inline int elements_in(int id) {
    int32_t current = 0;
    int32_t s = 0;
    Kelvo_drawing_id_get(&current, &s);
    if (Kelvo_drawing_select(id, &s) != 0)
        return -1;
    int32_t count = -1;
    Kelvo_drawing_get_element_count(&count, &s);
    Kelvo_drawing_select(current, &s);
    return count;
}

} // namespace model_test
