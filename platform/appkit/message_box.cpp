/*
 * Turns a request for a message box into an answer code through an installed hook, a fixed answer
 * when no GUI application exists, or a real Qt box, tried in that order. message_box suspends the
 * running modal loop and settles title and icon first, so hook and box get the same finished
 * request. The hook is the one state kept between calls.
 */
#include "platform/appkit/message_box.h"

#include <QApplication>
#include <QMessageBox>

#include <memory>

#include "platform/appkit/application.h"
#include "platform/appkit/modal_loop.h"
#include "platform/appkit/resources.h"

namespace platform::appkit {

namespace {

MessageBoxHook& hook_store() {
    static MessageBoxHook hook;
    return hook;
}

// standard becomes warning for ok and question for the other three button sets, ok_cancel among
// them; an icon the caller named passes through.
MbIcon resolve_icon(MbButtons buttons, MbIcon icon) {
    if (icon != MbIcon::standard)
        return icon;
    return buttons == MbButtons::ok ? MbIcon::warning : MbIcon::question;
}

bool is_question(MbButtons buttons) {
    return buttons == MbButtons::yes_no || buttons == MbButtons::yes_no_cancel;
}

} // namespace

// A caller that installs a hook for a while can pass the returned one back to restore it.
MessageBoxHook set_message_box_hook(MessageBoxHook hook) {
    MessageBoxHook previous = std::move(hook_store());
    hook_store() = std::move(hook);
    return previous;
}

QMessageBox* build_message_box(const MessageBoxRequest& request) {
    auto* box = new QMessageBox(QApplication::activeWindow());
    box->setWindowTitle(request.title);
    box->setText(request.text);
    switch (request.icon) {
    case MbIcon::question:
        box->setIcon(QMessageBox::Question);
        break;
    case MbIcon::information:
        box->setIcon(QMessageBox::Information);
        break;
    case MbIcon::error:
        box->setIcon(QMessageBox::Critical);
        break;
    // standard lands here too when a box is built directly from an unresolved request, even one
    // for yes_no.
    default:
        box->setIcon(QMessageBox::Warning);
        break;
    }
    switch (request.buttons) {
    case MbButtons::ok:
        box->setStandardButtons(QMessageBox::Ok);
        box->setEscapeButton(QMessageBox::Ok);
        break;
    case MbButtons::ok_cancel:
        box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box->setEscapeButton(QMessageBox::Cancel);
        break;
    case MbButtons::yes_no:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box->setEscapeButton(QMessageBox::No);
        break;
    case MbButtons::yes_no_cancel:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box->setEscapeButton(QMessageBox::Cancel);
        break;
    }
    return box;
}

int message_box(const QString& text, MbButtons buttons, MbIcon icon) {
    const ModalSuspend suspend;
    const MessageBoxRequest request{text, app_title(), buttons, resolve_icon(buttons, icon)};
    if (hook_store())
        return hook_store()(request);
    // A plain QCoreApplication fails this cast just as a missing application does. ok_cancel is no
    // question here, so it answers IDOK.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return is_question(buttons) ? IDNO : IDOK;
    std::unique_ptr<QMessageBox> box(build_message_box(request));
    switch (box->exec()) {
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Cancel:
        return IDCANCEL;
    default:
        return IDOK;
    }
}

int message_box(int string_id, MbButtons buttons, MbIcon icon) {
    return message_box(load_string(string_id), buttons, icon);
}

} // namespace platform::appkit
