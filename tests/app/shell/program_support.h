// The running program with its window shown, and answers to its real text and value prompt
// dialogs for the tests that drive commands as a user gives them.
#pragma once

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QtTest/QTest>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "app/dialogs/text_eingabe_dlg.h"
#include "app/dialogs/wert_eingabe_dlg.h"
#include "app/shell/velmar_view.h"
#include "app_support.h"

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
};

} // namespace app_test
