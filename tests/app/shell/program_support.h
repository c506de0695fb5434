// The running program with its window shown, and answers to its real text and value prompt
// dialogs for the tests that drive commands as a user gives them.
#pragma once

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QtTest/QTest>

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogs/text_eingabe_dlg.h"
#include "app/dialogs/wert_eingabe_dlg.h"
#include "app/shell/velmar_view.h"
#include "app_support.h"
#include "kelvo.h"
#include "platform/appkit/dialog.h"
#include "platform/appkit/modal_loop.h"
#include "platform/appkit/profile.h"
#include "shell_support.h"
#include "widget_input.h"

namespace app_test {

// Steps run one after the other from the event loops the commands run; a step answers false
// while what it waits for has not come yet and is tried again.
class Steps {
public:
    explicit Steps(std::vector<std::function<bool()>> steps) : steps_(std::move(steps)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (next_ < steps_.size() && steps_[next_]())
                ++next_;
            if (next_ == steps_.size())
                timer_.stop();
        });
        timer_.start();
    }
    bool done() const { return next_ == steps_.size(); }

private:
    std::vector<std::function<bool()>> steps_;
    std::size_t next_ = 0;
    QTimer timer_;
};

// A step that acts on the open dialog of type D once it shows.
template <class D>
std::function<bool()> on_dialog(std::function<void(D&)> act) {
    return [act] {
        auto* dialog = dynamic_cast<D*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return false;
        act(*dialog);
        return true;
    };
}
// Presses the dialog's button of the id.
inline void click_button(platform::appkit::CDialog& dialog, int id) {
    static_cast<QPushButton*>(dialog.GetDlgItem(id))->click();
}

// The item at the end of the path of menu titles (the shortcut after a tab ignored), from the
// actions of a menu bar; null when a title is missing.
inline QAction* menu_item(QList<QAction*> actions, const QStringList& path) {
    QAction* found = nullptr;
    for (const QString& title : path) {
        found = nullptr;
        for (QAction* a : actions)
            if (a->text().section(QLatin1Char('\t'), 0, 0) == title)
                found = a;
        if (found == nullptr)
            return nullptr;
        if (found->menu() != nullptr)
            actions = found->menu()->actions();
    }
    return found;
}

// The reached element's association, empty when it has none.
inline std::string assoz(int number) {
    int32_t flags = 0, length = 0, s = -1;
    const void* data = nullptr;
    Kelvo_pick_get_assoz(number, &flags, &data, &length, &s);
    return s == 0 && data != nullptr
               ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(length))
               : std::string();
}

// An element of the drawing with what the walk-throughs look at.
struct Element {
    velmar::CElementInfo info;
    int group = 0;
    std::array<std::string, 9> assoz; // associations 1 to 8 (0 unused), empty where absent
};

class ProgramTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(start_app({"-Automation"}));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
        view = frame().view();
        settle();
    }

    velmar::CDrawingWorkspace& ws() { return view->Workspace(); }

    static QPoint device(double x, double y) {
        kelvo_device_point d{};
        int32_t status = 0;
        Kelvo_world_to_view(x, y, &d, &status);
        return {d.x, d.y};
    }
    static kelvo_point world(QPoint p) {
        kelvo_point w{0.0, 0.0};
        int32_t status = 0;
        Kelvo_view_to_world(p.x(), p.y(), &w, &status);
        return w;
    }
    // A click on the view: the mouse moves there, the button goes down and up.
    void press(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
        velmar_test::send_mouse(view, QEvent::MouseMove, Qt::NoButton, p);
        velmar_test::send_mouse(view, QEvent::MouseButtonPress, button, p);
        velmar_test::send_mouse(view, QEvent::MouseButtonRelease, button, p);
        settle();
    }

    // Gives the command through its menu item while the steps run, one after the other, from
    // the loops it runs; a step answers false while what it waits for has not come yet.
    void command(int id, std::vector<std::function<bool()>> steps = {}) {
        const Steps run(std::move(steps));
        frame().actions().action(id)->trigger();
        settle();
        EXPECT_TRUE(run.done()) << "command " << id << " ended before its steps";
    }
    // The main window's menu item at the end of the path of titles.
    QAction* menu_item(const QStringList& path) const {
        return app_test::menu_item(frame().menuBar()->actions(), path);
    }
    // Chooses the menu item while the steps run, one after the other.
    void choose(const QStringList& path, std::vector<std::function<bool()>> steps = {}) {
        QAction* item = menu_item(path);
        ASSERT_NE(item, nullptr) << path.join(" > ").toStdString();
        const Steps run(std::move(steps));
        item->trigger();
        settle();
        EXPECT_TRUE(run.done()) << path.join(" > ").toStdString() << " ended before its steps";
    }
    // A click once a loop waits for a point or a selection (no dialog is open).
    std::function<bool()> click(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
        return [=, this] {
            if (platform::appkit::ModalLoop::active() == nullptr ||
                QApplication::activeModalWidget() != nullptr)
                return false;
            press(p, button);
            return true;
        };
    }

    // Saves the drawing as Bilder/<name>, begins a new one ("&Neu" asks whatever the change
    // status: "Nein") and opens the file again; the number of elements it opened.
    int save_new_open(const char* name) {
        const std::filesystem::path file = start.path() / "Bilder" / name;
        chosen = {QString::fromStdString(file.string())};
        frame().actions().action(velmar::res::ID_FILE_SAVE)->trigger();
        settle();
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
        answers = {platform::appkit::IDNO};
        messages.clear();
        frame().actions().action(velmar::res::ID_FILE_NEW)->trigger();
        settle();
        EXPECT_EQ(messages,
                  QStringList{platform::appkit::load_string(velmar::res::IDS_SAVE_QUESTION)});
        EXPECT_EQ(shell_test::element_count(), 0);
        chosen = {QString::fromStdString(file.string())};
        frame().actions().action(velmar::res::ID_FILE_OPEN)->trigger();
        settle();
        return shell_test::element_count();
    }

    // Every element of the drawing, in list order; nothing is selected afterwards.
    std::vector<Element> elements() {
        std::vector<Element> found;
        model_test::for_each_element([&] {
            ws().InquirePicked(1);
            Element e{ws().element, 0, {}};
            for (int a = 1; a < static_cast<int>(e.assoz.size()); ++a)
                e.assoz[static_cast<std::size_t>(a)] = assoz(a);
            int32_t s = -1;
            Kelvo_pick_get_group(&e.group, &s);
            found.push_back(std::move(e));
        });
        return found;
    }

    // Answers the open prompt dialog of the kind: types text and presses OK, or cancels for
    // null; false while no such dialog is open. The prompt it showed is kept.
    template <class Dialog>
    std::function<bool()> answer(const char* text, int prompt_id, int edit_id) {
        return [=, this] {
            auto* dlg = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
            if (dlg == nullptr)
                return false;
            prompts.push_back(qobject_cast<QLabel*>(dlg->GetDlgItem(prompt_id))->text());
            if (text == nullptr) {
                qobject_cast<QPushButton*>(dlg->GetDlgItem(2))->click();
                return true;
            }
            qobject_cast<QLineEdit*>(dlg->GetDlgItem(edit_id))->setText(QString::fromUtf8(text));
            qobject_cast<QPushButton*>(dlg->GetDlgItem(1))->click();
            return true;
        };
    }
    std::function<bool()> answer_text(const char* text) {
        return answer<velmar::CTextEingabeDlg>(text, velmar::res::IDC_TEXT_EINGABE_PROMPT,
                                               velmar::res::IDC_TEXT_EINGABE_EDIT);
    }
    std::function<bool()> answer_value(const char* text) {
        return answer<velmar::CWertEingabeDlg>(text, velmar::res::IDC_WERT_EINGABE_PROMPT,
                                               velmar::res::IDC_WERT_EINGABE_EDIT);
    }

    velmar::CVelmarView* view = nullptr;
    QStringList prompts;
    // The settings sheets ("&Neu" ends in one): answered, "Abbrechen" unless queued.
    shell_test::SheetAnswers sheets;
};

// The program started with "Menu=149" under "[Global]": the bar with "&Export" and "&V2-Punkt".
class Menu149ProgramTest : public ProgramTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        platform::appkit::WriteProfileString(QStringLiteral("Global"), QStringLiteral("Menu"),
                                             QStringLiteral("149"));
        ASSERT_TRUE(start_app({"-Automation"}));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
        view = frame().view();
        settle();
    }
};

} // namespace app_test
