/*
 * Builds menus, tool bars and shortcuts from tables around one shared QAction per command id, so
 * an id's menu item, button and key have the same text and state. Triggering an action only posts
 * a CommandEvent; the handler runs once control is back in the event loop. fill_menu stands apart:
 * it makes separate items that carry their id as data, which track_popup_menu reads and posts for
 * them.
 */
#include "platform/appkit/menus.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QToolBar>

#include "platform/appkit/modal_loop.h"

namespace platform::appkit {

// Created on first use and then reused. The id is stored as data because the menus read it back to
// refresh the item before showing.
QAction* CommandActions::action(int id) {
    if (const auto it = actions_.find(id); it != actions_.end())
        return it->second;
    auto* a = new QAction(&router_);
    a->setData(id);
    QObject::connect(a, &QAction::triggered, &router_,
                     [this, id] { QCoreApplication::postEvent(&router_, new CommandEvent(id)); });
    router_.watch(a, id);
    actions_.emplace(id, a);
    return a;
}

// The index i is shared with the nested calls, each of which consumes the rows of its own level
// and stops at the first of another. With levels 1, 1, 2, 2, 1, where the second row opens a
// submenu, the inner call starts at row 2 and returns with i at 4, where the outer loop goes on.
void CommandActions::fill(QMenu* menu, std::span<const MenuEntry> table, std::size_t& i,
                          int level) {
    while (i < table.size() && table[i].level == level) {
        const MenuEntry& e = table[i++];
        if (e.text == nullptr) {
            menu->addSeparator();
        } else if (e.id == 0) {
            QMenu* sub = menu->addMenu(QString::fromUtf8(e.text));
            fill(sub, table, i, level + 1);
        } else {
            QAction* a = action(e.id);
            a->setText(QString::fromUtf8(e.text));
            menu->addAction(a);
        }
    }
    // Refreshes the items just before they show; a submenu does the same when it opens. The lambda
    // uses this object, which must therefore outlive the menu.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] {
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->menu() == nullptr)
                router_.update_action(a, a->data().toInt());
    });
}

namespace {

// Walks the table as CommandActions::fill does, but each row gets an item of its own with no
// command connected. The id is stored before set_up runs, so set_up may read it.
void fill_level(QMenu* menu, std::span<const MenuEntry> table, std::size_t& i, int level,
                const std::function<void(QAction*, int)>& set_up) {
    while (i < table.size() && table[i].level == level) {
        const MenuEntry& e = table[i++];
        if (e.text == nullptr) {
            menu->addSeparator();
        } else if (e.id == 0) {
            fill_level(menu->addMenu(QString::fromUtf8(e.text)), table, i, level + 1, set_up);
        } else {
            QAction* item = menu->addAction(QString::fromUtf8(e.text));
            item->setData(e.id);
            set_up(item, e.id);
        }
    }
}

} // namespace

void fill_menu(QMenu* menu, std::span<const MenuEntry> table,
               const std::function<void(QAction* item, int id)>& set_up) {
    std::size_t i = 0;
    fill_level(menu, table, i, 0, set_up);
}

// Each row met here becomes a menu title, and the level 1 rows after it become its items.
void CommandActions::build_menu_bar(QMenuBar* bar, std::span<const MenuEntry> table) {
    std::size_t i = 0;
    while (i < table.size()) {
        const MenuEntry& e = table[i++];
        QMenu* menu = bar->addMenu(QString::fromUtf8(e.text != nullptr ? e.text : ""));
        fill(menu, table, i, 1);
    }
}

void CommandActions::build_menu(QMenu* menu, std::span<const MenuEntry> table) {
    std::size_t i = 0;
    fill(menu, table, i, 0);
}

void CommandActions::add_accelerators(QWidget* owner, std::span<const AccelEntry> table) {
    for (const AccelEntry& e : table) {
        QAction* a = action(e.id);
        // Appended to the existing keys, so one command can have several.
        QList<QKeySequence> keys = a->shortcuts();
        keys.append(QKeySequence(e.key));
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        // A window shortcut works only while its action belongs to a widget, hence the owner.
        if (!owner->actions().contains(a))
            owner->addAction(a);
    }
}

void CommandActions::build_tool_bar(QToolBar* bar, std::span<const ToolButton> buttons) {
    for (const ToolButton& b : buttons) {
        if (b.id == 0)
            bar->addSeparator();
        else
            bar->addAction(action(b.id));
    }
}

void CommandActions::build_tool_bar(QToolBar* bar, std::span<const ToolButton> buttons,
                                    const QImage& strip, int cell_width) {
    build_tool_bar(bar, buttons);
    int cell = 0;
    for (const ToolButton& b : buttons) {
        // Separators have no cell in the strip: with 16-pixel cells, a button after one button and
        // a separator takes its picture from x = 16.
        if (b.id == 0)
            continue;
        const QImage picture = strip.copy(cell++ * cell_width, 0, cell_width, strip.height());
        QAction* a = action(b.id);
        a->setIcon(QIcon(QPixmap::fromImage(picture)));
        // The action is shared, so its icon would otherwise appear in the menus too.
        a->setIconVisibleInMenu(false);
    }
}

void CommandActions::set_item_text(int id, const QString& text) {
    action(id)->setText(text);
}

// Returns 0 when the menu is dismissed. By the time an id is returned its command has been posted,
// so the caller must not post it again.
int track_popup_menu(QMenu* menu, QPoint screen, CommandRouter& owner) {
    const ModalSuspend suspend;
    QAction* chosen = menu->exec(screen);
    if (chosen == nullptr || chosen->menu() != nullptr)
        return 0;
    const int id = chosen->data().toInt();
    // The action posted its own command when it belongs to the owner's table.
    if (chosen->parent() != &owner)
        QCoreApplication::postEvent(&owner, new CommandEvent(id));
    return id;
}

} // namespace platform::appkit
