/*
 * Offers a command id to the targets in order until one accepts it, and asks the same chain how
 * the command's action should look. A CommandEvent that reaches event() is routed first, then the
 * watched actions are refreshed to show its effects.
 */
#include "platform/appkit/commands.h"

#include <QAction>

namespace platform::appkit {

QEvent::Type CommandEvent::type() {
    static const QEvent::Type t = static_cast<QEvent::Type>(QEvent::registerEventType());
    return t;
}

bool CommandRouter::route(int id) {
    for (CommandTarget* t : targets_)
        if (t != nullptr && t->OnCmdMsg(id, nullptr))
            return true;
    return false;
}

bool CommandRouter::route_update(CmdUI& ui) {
    for (CommandTarget* t : targets_)
        if (t != nullptr && t->OnCmdMsg(ui.id(), &ui))
            return true;
    // No target answered for this id, so its action is greyed out.
    ui.enabled = false;
    return false;
}

void CommandRouter::update_action(QAction* action, int id) {
    CmdUI ui(id);
    route_update(ui);
    action->setEnabled(ui.enabled);
    if (ui.checked != action->isChecked()) {
        // Only a checkable action can show a check, so this precedes setChecked.
        action->setCheckable(true);
        action->setChecked(ui.checked);
    }
    if (ui.text_set)
        action->setText(ui.text);
}

void CommandRouter::watch(QAction* action, int id) {
    watched_.emplace_back(action, id);
    // Drops the pairs of a dying action so that update_all never uses a dangling pointer.
    QObject::connect(action, &QObject::destroyed, this, [this, action] {
        std::erase_if(watched_, [action](const auto& w) { return w.first == action; });
    });
}

void CommandRouter::update_all() {
    for (const auto& [action, id] : watched_)
        update_action(action, id);
}

bool CommandRouter::event(QEvent* e) {
    if (e->type() == CommandEvent::type()) {
        route(static_cast<CommandEvent*>(e)->id());
        update_all();
        return true;
    }
    return QObject::event(e);
}

} // namespace platform::appkit
