// A view test that scripts a command's point loops: steps run one after another from the event
// loop while the command waits, each seeing the prompt then shown in the status bar.
#pragma once

#include "view_support.h"

#include <QtTest/QTest>

#include <functional>
#include <string>
#include <vector>

namespace shell_test {

// An element of the drawing as the record reads it, with its group.
struct Made {
    velmar::CElementInfo info;
    int group = 0;
};

// The elements of the current drawing; nothing stays picked.
inline std::vector<Made> elements(velmar::CDrawingWorkspace& ws) {
    std::vector<Made> found;
    int32_t status = 0;
    Kelvo_buffer_clear(&status);
    Kelvo_pick_all(1, &status);
    if (status != 0)
        return found;
    Kelvo_buffer_copy(&status);
    Kelvo_pick_clear(&status);
    for (Kelvo_buffer_pop(&status); status == 0; Kelvo_buffer_pop(&status)) {
        ws.InquirePicked(1);
        Made made{ws.element, 0};
        Kelvo_pick_get_group(&made.group, &status);
        found.push_back(std::move(made));
        Kelvo_pick_clear(&status);
    }
    Kelvo_buffer_clear(&status);
    return found;
}

class PointScriptTest : public ViewTest {
protected:
    // Runs the steps one after another from the event loop while the command's loops wait; each
    // step sees the prompt then shown in the status bar.
    void script(std::vector<std::function<void()>> steps) {
        steps_ = std::move(steps);
        next_ = 0;
        QTimer::singleShot(0, &context_, [this] { run_next(); });
    }
    void run(int id, std::vector<std::function<void()>> steps) {
        script(std::move(steps));
        ASSERT_TRUE(view->OnCmdMsg(id, nullptr));
        settle();
    }
    std::function<void()> click(QPoint p) {
        return [this, p] {
            prompts.push_back(prompt());
            states.push_back(view->interaction_state);
            QTest::mouseMove(view, p);
            QTest::mouseClick(view, Qt::LeftButton, {}, p);
        };
    }
    std::function<void()> cancel() {
        return [this] {
            prompts.push_back(prompt());
            QTest::mouseClick(view, Qt::RightButton, {}, QPoint(5, 5));
        };
    }
    std::function<void()> check(std::function<void()> f) { return f; }
    std::string prompt() const { return status_bar->currentMessage().toStdString(); }
    static std::string text(int id) { return platform::appkit::load_string(id).toStdString(); }
    // Whether the 9 x 9 pixels around a window point differ between two pictures.
    static bool differs(const QImage& a, const QImage& b, QPoint p) {
        return a.copy(p.x() - 4, p.y() - 4, 9, 9) != b.copy(p.x() - 4, p.y() - 4, 9, 9);
    }
    // The picture a full redraw gives.
    QImage redrawn() {
        view->OnBildNeuZeichnen();
        settle();
        return surface();
    }

    std::vector<std::string> prompts;
    std::vector<int> states;

private:
    void run_next() {
        if (next_ >= steps_.size())
            return;
        steps_[next_++]();
        if (next_ < steps_.size())
            QTimer::singleShot(0, &context_, [this] { run_next(); });
    }
    QObject context_;
    std::vector<std::function<void()>> steps_;
    std::size_t next_ = 0;
};

} // namespace shell_test
