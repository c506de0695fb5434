// The text and the value prompt: what they show, what the edit takes, and what OK, an empty OK
// and cancel leave in their members.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/dialogs/text_eingabe_dlg.h"
#include "app/dialogs/wert_eingabe_dlg.h"
#include "app/res/resource_ids.h"
#include "app/res/shell_resources.h"
#include "platform/appkit/data_exchange.h"
#include "platform/appkit/message_box.h"
#include "platform/appkit/resources.h"
#include "qt_app.h"

using velmar::CTextEingabeDlg;
using velmar::CWertEingabeDlg;
namespace appkit = platform::appkit;

namespace {

// AddGlobalTestEnvironment has to be called before RUN_ALL_TESTS, so the call is the initializer
// of a namespace-scope variable. GoogleTest takes ownership of the object; nothing here may delete
// it.
inline ::testing::Environment* const qt_environment =
    ::testing::AddGlobalTestEnvironment(new velmar_test::QtAppEnvironment("velmar_dialogs_tests"));

constexpr int kTextPrompt = 1007;
constexpr int kTextEdit = 1006;
constexpr int kValuePrompt = 1033;
constexpr int kValueEdit = 1032;

// Returns null when the control is not a QLineEdit. Callers dereference the result at once, so the
// id has to name a line edit of the dialog passed in.
QLineEdit* edit(appkit::CDialog& dlg, int id) {
    return qobject_cast<QLineEdit*>(dlg.GetDlgItem(id));
}

// A lookup that finds no label gives a marker text, so that a wrong id fails as a readable
// comparison and not as a crash.
QString label(appkit::CDialog& dlg, int id) {
    auto* l = qobject_cast<QLabel*>(dlg.GetDlgItem(id));
    return l != nullptr ? l->text() : QStringLiteral("(kein Feld)");
}

// Types a text into the edit key by key, as the keyboard delivers characters.
void type(QLineEdit* e, const QString& text) {
    // Goes by code points, not by UTF-16 units, so a character outside the BMP would arrive as one
    // key press and not as two surrogate halves.
    for (const char32_t ch : text.toUcs4()) {
        const QString one = QString::fromUcs4(&ch, 1);
        // The edit inserts the text carried by the event, so the key code can stay unknown.
        // sendEvent delivers synchronously: once type() returns, the edit's text can be read.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, one);
        QApplication::sendEvent(e, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, one);
        QApplication::sendEvent(e, &release);
    }
}

class PromptDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        velmar::res::install_resources();
        // Message boxes are recorded and answered with OK, so no box waits for a user. The hook
        // captures this fixture, which is why TearDown has to put the previous one back before the
        // fixture is gone.
        previous_ = appkit::set_message_box_hook([this](const appkit::MessageBoxRequest& r) {
            messages.push_back(r.text.toStdString());
            return appkit::IDOK;
        });
    }
    void TearDown() override { appkit::set_message_box_hook(previous_); }

    // Runs the dialog; act works on it while it shows, then presses button (1 OK, 2 cancel).
    // A dialog that OK left open is cancelled; kept_open tells.
    int run(appkit::CDialog& dlg, const std::function<void()>& act, int button) {
        kept_open = false;
        // Queued before DoModal, so it fires inside the dialog's own event loop, when the controls
        // can be used. The captured references stay valid because DoModal blocks until the dialog
        // is closed.
        QTimer::singleShot(0, &dlg, [&] {
            act();
            qobject_cast<QPushButton*>(dlg.GetDlgItem(button))->click();
            // click() runs its handlers before it returns, so visibility right afterwards tells
            // whether the button closed the dialog. If it did not, only the cancel that follows
            // lets DoModal return, and run() then gives IDCANCEL.
            kept_open = dlg.isVisible();
            if (kept_open)
                qobject_cast<QPushButton*>(dlg.GetDlgItem(2))->click();
        });
        return dlg.DoModal();
    }

    // Grows over all runs of one test. run() does not clear it, so a test that checks messages per
    // row has to do that itself.
    std::vector<std::string> messages;
    bool kept_open = false;

private:
    appkit::MessageBoxHook previous_;
};

} // namespace

TEST_F(PromptDialogs, TheTextPromptShowsItsPresetAndStopsAtTheMaximumLength) {
    EXPECT_EQ(velmar::res::text_eingabe_template().id, 151);
    EXPECT_EQ(velmar::res::text_eingabe_template().caption, nullptr);
    CTextEingabeDlg dlg(QStringLiteral("Objektname :"));
    dlg.m_preset = "Haus";
    // Set before the dialog opens. "Gartenhaus" has ten characters and is cut after the fifth,
    // giving "Garte". If the preset were not selected, "Haus" would leave room for only one more
    // character.
    dlg.m_maxLength = 5;
    QString shown_prompt, shown_text, selected, typed;
    const int result = run(
        dlg,
        [&] {
            shown_prompt = label(dlg, kTextPrompt);
            shown_text = edit(dlg, kTextEdit)->text();
            selected = edit(dlg, kTextEdit)->selectedText();
            // Typing replaces the selected preset.
            type(edit(dlg, kTextEdit), QStringLiteral("Gartenhaus"));
            typed = edit(dlg, kTextEdit)->text();
        },
        1);
    EXPECT_EQ(shown_prompt, "Objektname :");
    EXPECT_EQ(shown_text, "Haus");
    EXPECT_EQ(selected, "Haus");
    EXPECT_EQ(typed, "Garte");
    EXPECT_EQ(result, appkit::IDOK);
    EXPECT_EQ(dlg.m_text, "Garte");
    EXPECT_EQ(dlg.m_notEmpty, 1);
    EXPECT_TRUE(messages.empty());
}

TEST_F(PromptDialogs, TheTextPromptAnswersOkEmptyOkAndCancel) {
    struct Row {
        const char* typed;
        int button;
        int result;
        const char* text;
        int not_empty;
    };
    // OK on an empty edit still ends with IDOK, so m_notEmpty is what tells it from an OK with
    // text. Cancel drops what was typed: "Achse B" leaves an empty m_text and 0.
    const Row rows[] = {
        {"Achse A", 1, appkit::IDOK, "Achse A", 1},
        {"", 1, appkit::IDOK, "", 0},
        {"Achse B", 2, appkit::IDCANCEL, "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        CTextEingabeDlg dlg(QStringLiteral("Text :"));
        const int result = run(
            dlg, [&] { type(edit(dlg, kTextEdit), QString::fromUtf8(row.typed)); }, row.button);
        EXPECT_EQ(result, row.result);
        EXPECT_FALSE(kept_open);
        EXPECT_EQ(dlg.m_text, row.text);
        EXPECT_EQ(dlg.m_notEmpty, row.not_empty);
    }
    // No limit: a long text stays whole.
    CTextEingabeDlg dlg(QStringLiteral("Text :"));
    const QString long_text(300, u'x');
    run(
        dlg, [&] { type(edit(dlg, kTextEdit), long_text); }, 1);
    EXPECT_EQ(dlg.m_text.size(), 300u);
}

TEST_F(PromptDialogs, TheTextPromptRefusesCharactersTheCodePageLacks) {
    CTextEingabeDlg dlg(QStringLiteral("Text :"));
    QString typed;
    // "€" and "ß" have bytes of their own, Greek letters and CJK do not.
    run(
        dlg,
        [&] {
            // Six characters are typed and two are dropped. The edit is read before OK is pressed,
            // so this shows that they are refused while typing, not when the text is taken over.
            type(edit(dlg, kTextEdit), QString::fromUtf8("a€βß漢b"));
            typed = edit(dlg, kTextEdit)->text();
        },
        1);
    EXPECT_EQ(typed, QString::fromUtf8("a€ßb"));
    // m_text holds code page bytes: 0x80 for the euro sign and 0xDF for the sharp s, four bytes in
    // all. The literal is split because "b" is a hex digit and would otherwise become part of the
    // escape.
    EXPECT_EQ(dlg.m_text, "a\x80\xDF"
                          "b");
}

TEST_F(PromptDialogs, TheValuePromptTakesNumbersInTheCForm) {
    EXPECT_EQ(velmar::res::wert_eingabe_template().id, 164);
    EXPECT_EQ(velmar::res::wert_eingabe_template().caption, nullptr);
    const std::string not_a_number = appkit::load_string(61713).toStdString();
    struct Row {
        const char* typed;
        int result;
        bool kept_open;
        double value;
    };
    // Blanks around a number are accepted; a comma, an empty edit and "inf" are not. The refused
    // rows expect IDCANCEL because run() cancels the dialog that OK left open, and 3.0 because
    // m_value then keeps its preset.
    const Row rows[] = {
        {"12.5", appkit::IDOK, false, 12.5},  {" 7 ", appkit::IDOK, false, 7.0},
        {"2,5", appkit::IDCANCEL, true, 3.0}, {"", appkit::IDCANCEL, true, 3.0},
        {"inf", appkit::IDCANCEL, true, 3.0}, {"-0", appkit::IDOK, false, -0.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        // Needed per row: a message left over from a refused row would make the following accepted
        // row fail.
        messages.clear();
        CWertEingabeDlg dlg(QStringLiteral("Horizontallänge :"));
        dlg.m_value = 3.0;
        QString shown_prompt, shown_value;
        const int result = run(
            dlg,
            [&] {
                shown_prompt = label(dlg, kValuePrompt);
                // Reads the selection and not the whole text, so it checks both that 3.0 is shown
                // as "3" and that it is selected when the dialog opens.
                shown_value = edit(dlg, kValueEdit)->selectedText();
                edit(dlg, kValueEdit)->setText(QString::fromUtf8(row.typed));
            },
            1);
        EXPECT_EQ(shown_prompt, "Horizontallänge :");
        EXPECT_EQ(shown_value, "3");
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(kept_open, row.kept_open);
        EXPECT_EQ(dlg.m_confirmed, row.result == appkit::IDOK ? 1 : 0);
        EXPECT_EQ(dlg.m_value, row.value);
        // -0.0 and 0.0 compare equal, so the check of the value alone would not notice a lost sign
        // in the "-0" row.
        EXPECT_EQ(std::signbit(dlg.m_value), std::signbit(row.value));
        EXPECT_EQ(messages, row.kept_open ? std::vector<std::string>{not_a_number}
                                          : std::vector<std::string>{});
    }
    // A long prompt keeps its first 40 characters.
    CWertEingabeDlg dlg(QString(50, u'p'));
    EXPECT_EQ(dlg.m_prompt.size(), 40);
}
