// Menus, accelerators and tool bars built from resource tables over one QAction per command id.
//
// Menu tables list entries in order with their nesting level: level 0 entries are the menu bar's
// pop-ups, deeper levels the items of the pop-up above them. An entry with id 0 and a text opens
// a pop-up; one without text is a separator. Texts keep the resource form: "&" before the
// mnemonic, "\t" before the accelerator text ("&Neu\tStrg+N").
#pragma once

#include <QImage>
#include <QKeySequence>
#include <QPoint>
#include <QString>

#include <functional>
#include <map>
#include <span>

#include "platform/appkit/commands.h"

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace platform::appkit {

struct MenuEntry {
    int level;
    const char* text; // UTF-8; null for a separator
    int id;           // 0 for a pop-up
};

struct AccelEntry {
    QKeyCombination key;
    int id;
};

// Tool-bar buttons: a command id per button, 0 for a separator.
struct ToolButton {
    int id;
};

class CommandActions {
public:
    // Triggered actions post their CommandEvent to the router.
    explicit CommandActions(CommandRouter& router) : router_(router) {}
    CommandActions(const CommandActions&) = delete;
    CommandActions& operator=(const CommandActions&) = delete;

    // The one action of an id (made on first use, owned by the router).
    QAction* action(int id);

    // Fills a menu bar (level 0 pop-ups) or a pop-up menu (level 0 items) from a table. Each
    // pop-up updates its items when it is about to show.
    void build_menu_bar(QMenuBar* bar, std::span<const MenuEntry> table);
    void build_menu(QMenu* menu, std::span<const MenuEntry> table);
    // Sets the keys of the table's commands; actions no menu shows are added to owner, so their
    // keys work too.
    void add_accelerators(QWidget* owner, std::span<const AccelEntry> table);
    void build_tool_bar(QToolBar* bar, std::span<const ToolButton> buttons);
    // The same with pictures: the n-th button (separators not counted) shows the n-th cell of
    // cell_width pixels of the strip; menus keep showing their items without pictures.
    void build_tool_bar(QToolBar* bar, std::span<const ToolButton> buttons, const QImage& strip,
                        int cell_width);
    // Changes the text of every item of id.
    void set_item_text(int id, const QString& text);

private:
    void fill(QMenu* menu, std::span<const MenuEntry> table, std::size_t& i, int level);

    CommandRouter& router_;
    std::map<int, QAction*> actions_;
};

// Fills a pop-up menu from a table (level 0 items) with items of its own, each carrying its
// command id as data, as track_popup_menu reports it; set_up sees every item once it is made
// (to enable, check or rename it).
void fill_menu(QMenu* menu, std::span<const MenuEntry> table,
               const std::function<void(QAction* item, int id)>& set_up);

// Shows a pop-up menu at a screen position and posts the chosen command to owner's router;
// answers the chosen id, 0 when the menu closed without a choice.
int track_popup_menu(QMenu* menu, QPoint screen, CommandRouter& owner);

} // namespace platform::appkit
