// Command ids routed to handlers: message maps as tables per class.
//
// A class lists its commands in a constexpr table of CommandEntry rows (id, handler, update
// handler) and answers OnCmdMsg through dispatch_command. The router asks its targets in order
// (view, document, frame, application); the first that knows an id handles it. An id nobody
// handles is disabled. A triggered action posts a CommandEvent(id) to the router, which runs the
// handler and then every update handler of its actions.
#pragma once

#include <QEvent>
#include <QObject>
#include <QString>

#include <span>
#include <vector>

class QAction;

namespace platform::appkit {

// What an update handler sets for one command's user-interface items.
class CmdUI {
public:
    explicit CmdUI(int id) : id_(id) {}
    int id() const { return id_; }
    void Enable(bool on = true) { enabled = on; }
    void SetCheck(int check = 1) { checked = check != 0; }
    void SetText(const QString& t) {
        text = t;
        text_set = true;
    }

    bool enabled = true;
    bool checked = false;
    QString text;
    bool text_set = false;

private:
    int id_;
};

class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    // With ui null: runs the handler of id. With ui: runs the update handler (or, for an id with
    // a handler alone, leaves it enabled). False when the class does not know id.
    virtual bool OnCmdMsg(int id, CmdUI* ui) = 0;
};

template <class T>
struct CommandEntry {
    int id;
    void (T::*handler)();
    void (T::*update)(CmdUI&);
};

template <class T>
bool dispatch_command(T& self, std::span<const CommandEntry<T>> map, int id, CmdUI* ui) {
    for (const CommandEntry<T>& e : map) {
        if (e.id != id)
            continue;
        if (ui == nullptr) {
            if (e.handler == nullptr)
                continue;
            (self.*e.handler)();
            return true;
        }
        if (e.update != nullptr)
            (self.*e.update)(*ui);
        else if (e.handler == nullptr)
            continue;
        return true;
    }
    return false;
}

// The event a triggered command posts.
class CommandEvent : public QEvent {
public:
    static QEvent::Type type();
    explicit CommandEvent(int id) : QEvent(type()), id_(id) {}
    int id() const { return id_; }

private:
    int id_;
};

class CommandRouter : public QObject {
public:
    explicit CommandRouter(QObject* parent = nullptr) : QObject(parent) {}

    // The targets in routing order; the first that knows an id wins.
    void set_targets(std::vector<CommandTarget*> targets) { targets_ = std::move(targets); }

    // Runs the command now; false when nobody handles it.
    bool route(int id);
    // Runs the update of one command into ui; false (and ui disabled) when nobody knows it.
    bool route_update(CmdUI& ui);
    // Applies the update of id to an action (enabled, checked, text).
    void update_action(QAction* action, int id);

    // Actions whose state the router keeps up to date after each command.
    void watch(QAction* action, int id);
    void update_all();

protected:
    bool event(QEvent* e) override;

private:
    std::vector<CommandTarget*> targets_;
    std::vector<std::pair<QAction*, int>> watched_;
};

} // namespace platform::appkit
