// Message boxes with German buttons.
//
// The buttons and answers are those the program's code was written against (OK, Yes/No, ...;
// IDOK, IDYES, ...). Warning icon for OK alone, question icon for the questions; Escape answers
// No (Cancel where there is one). A hook answers in the box's place (tests); without a hook and
// without a QApplication (fuzzers, tools) the box answers at once with OK, or No for a question.
#pragma once

#include <QString>

#include <functional>

class QMessageBox;

namespace platform::appkit {

enum class MbButtons { ok, ok_cancel, yes_no, yes_no_cancel };
enum class MbIcon { standard, warning, question, information, error };

// The answers, with the program's numbers.
enum MbAnswer { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

struct MessageBoxRequest {
    QString text;
    QString title;
    MbButtons buttons;
    MbIcon icon; // the icon shown (standard resolved)
};

using MessageBoxHook = std::function<int(const MessageBoxRequest&)>;
// Installs a hook (an empty one removes it); answers the previous one.
MessageBoxHook set_message_box_hook(MessageBoxHook hook);

int message_box(const QString& text, MbButtons buttons = MbButtons::ok,
                MbIcon icon = MbIcon::standard);
// The text of a string-table id.
int message_box(int string_id, MbButtons buttons = MbButtons::ok, MbIcon icon = MbIcon::standard);

// Builds the box a request shows, without running it (the caller owns it).
QMessageBox* build_message_box(const MessageBoxRequest& request);

} // namespace platform::appkit
