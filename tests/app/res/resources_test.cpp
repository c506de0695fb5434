// The resource tables of the program's windows: menu 128, accelerators, tool bars, the object
// bar, pictures, cursors and the shell's texts.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/res/resource_ids.h"
#include "app/res/shell_resources.h"
#include "platform/appkit/bitmaps.h"
#include "platform/appkit/commands.h"
#include "platform/appkit/data_exchange.h"
#include "platform/appkit/dialog.h"
#include "platform/appkit/message_box.h"
#include "platform/appkit/resources.h"
#include "qt_app.h"

using namespace velmar::res;
using platform::appkit::CommandActions;
using platform::appkit::CommandRouter;

namespace {

::testing::Environment* const qt_environment =
    ::testing::AddGlobalTestEnvironment(new velmar_test::QtAppEnvironment("velmar_res_tests"));

// Counts the commands it is asked to run.
struct Counter : platform::appkit::CommandTarget {
    // Operator[] makes a missing entry at 0, so reading the count of a command that did not run
    // adds an entry. When key A should have run but B did, runs is {B: 1}; the lookup of A makes
    // it {A: 0, B: 1}, and both the count and the size check fail.
    std::map<int, int> runs;
    // A null ui is a request to run the command and is counted. A non-null ui leaves the counts
    // and the ui object as they are. Both answer true, so an id counts as handled whatever it is.
    bool OnCmdMsg(int id, platform::appkit::CmdUI* ui) override {
        if (ui == nullptr)
            ++runs[id];
        return true;
    }
};

// The order of the members matters. The router comes first because actions takes it when it is
// constructed. The window comes last and is destroyed first, while the actions and the counter
// still exist. The constructor's body runs after all four are built, so it may already hand out
// the address of counter.
struct Frame {
    Frame() : actions(router) {
        // Comes before the menus and accelerators are built, so that resources looked up during
        // the build are already there.
        install_resources();
        router.set_targets({&counter});
        // Menu bar and accelerators are built through the same actions object, and its router has
        // the counter as its one target. A test can therefore trigger a command by menu, key or
        // button and find it in the same map.
        actions.build_menu_bar(window.menuBar(), main_menu());
        actions.add_accelerators(&window, main_accelerators());
    }
    CommandRouter router;
    Counter counter;
    CommandActions actions;
    QMainWindow window;
};

// The result is UTF-8 whatever the locale is, so the umlauts in the expected literals compare byte
// for byte.
std::string utf8(const QString& s) {
    return s.toStdString();
}

// The menu bar as "path" -> id lines: pop-up texts joined by "/", separators as "-".
void walk(const QMenu* menu, const std::string& path,
          std::vector<std::pair<std::string, int>>& out) {
    // Goes depth first in menu order. A nested pop-up adds a line of its own with id 0 and then
    // the lines of its items: "&Datei/&Import" with 0 comes before "&Datei/&Import/&DXF" with
    // 32839.
    for (const QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            out.emplace_back(path + "/-", 0);
        } else if (a->menu() != nullptr) {
            out.emplace_back(path + "/" + utf8(a->text()), 0);
            walk(a->menu(), path + "/" + utf8(a->text()), out);
        } else {
            // The command id is kept in the action's data. An action without data would give 0
            // here and look like a pop-up or a separator to the checks that follow.
            out.emplace_back(path + "/" + utf8(a->text()), a->data().toInt());
        }
    }
}

} // namespace

TEST(MainMenu, PopupsItemsNestingAndSeparators) {
    Frame f;
    const QList<QAction*> popups = f.window.menuBar()->actions();
    std::vector<std::string> titles;
    for (const QAction* a : popups)
        titles.push_back(utf8(a->text()));
    // The vectors are compared element by element, so the order of the pop-ups counts as well as
    // their texts, including the place of each mnemonic "&".
    EXPECT_EQ(titles, (std::vector<std::string>{"&Datei", "&Bearbeiten", "&Filter",
                                                "Ein&stellungen", "&Erzeugen", "&Ändern", "&Zoomen",
                                                "&Ansicht", "&Information", "&?"}));

    std::vector<std::pair<std::string, int>> lines;
    for (const QAction* a : popups)
        walk(a->menu(), utf8(a->text()), lines);
    // The map keeps one line for a path. Two separators in "&Datei" both have the path "&Datei/-"
    // and fall together, which is why separators are counted from the menus below and the check
    // for repeated ids goes through lines instead.
    const std::map<std::string, int> by_path(lines.begin(), lines.end());

    // (items, separators) directly in each pop-up, nested pop-ups counted as items.
    const std::map<std::string, std::pair<int, int>> counts = {
        {"&Datei", {7, 3}},       {"&Bearbeiten", {5, 3}},
        {"&Filter", {2, 0}},      {"Ein&stellungen", {3, 0}},
        {"&Erzeugen", {12, 0}},   {"&Ändern", {14, 6}},
        {"&Zoomen", {4, 0}},      {"&Ansicht", {8, 1}},
        {"&Information", {5, 2}}, {"&?", {2, 1}},
    };
    // The nesting is not followed here: "&Import" adds one to the items of "&Datei", however many
    // formats it holds. A title that is not in counts makes at() throw, and gtest reports that as
    // a failure.
    for (const QAction* a : popups) {
        int items = 0;
        int separators = 0;
        // The conditional yields the counter itself, not a copy, so the increment changes either
        // separators or items.
        for (const QAction* i : a->menu()->actions())
            (i->isSeparator() ? separators : items)++;
        EXPECT_EQ(std::make_pair(items, separators), counts.at(utf8(a->text()))) << utf8(a->text());
    }

    // An item's text contains its shortcut after a tab, so the path does too: "&Neu" alone would
    // not be found, "&Neu\tStrg+N" is. The spots reach into nested pop-ups to check that an item
    // hangs under the right parent.
    const std::pair<const char*, int> spots[] = {
        {"&Datei/&Neu\tStrg+N", 57600},
        {"&Datei/Ö&ffnen...\tStrg+O", 57601},
        {"&Datei/&Import/&CADdy/&SYB", 32970},
        {"&Datei/&Import/&DXF", 32839},
        {"&Datei/&Import/&SICAD", 32995},
        {"&Datei/Drucker&einrichtung...", 57606},
        {"&Datei/&Beenden", 57665},
        {"&Bearbeiten/&Löschen rückgängig\tStrg+Z", 57643},
        {"Ein&stellungen/&Obektdefinition/&Texte", 32909},
        {"Ein&stellungen/&Globale Einstellungen/&Textfont-Zuordnung", 32996},
        {"&Erzeugen/&Kreis/Kreisbogen &Mittelpunkt", 32776},
        {"&Erzeugen/Bitma&p/&Bitmap eingepasst", 32969},
        {"&Erzeugen/&n-Eck/über &Radius", 32994},
        {"&Ändern/&Linienfarbe /&Antippen", 32963},
        {"&Ändern/&Multiplizieren/über &Vektor", 32991},
        {"&Ändern/&Verschieben/per &Cursor", 32843},
        {"&Zoomen/Ver&kleinern", 32821},
        {"&Ansicht/&Symbolleiste", 59392},
        {"&Ansicht/&Objektauswahl", 32987},
        {"&Information/&Weitere Produkte", 32985},
        {"&?/Inf&o über Velmar...", 57664},
    };
    for (const auto& [path, id] : spots) {
        const auto it = by_path.find(path);
        // Must be an assertion that ends the test, because the next line reads through the
        // iterator.
        ASSERT_NE(it, by_path.end()) << path;
        EXPECT_EQ(it->second, id) << path;
    }
    // The last item of "&Ändern" is a separator, and "&Linienfarbe " keeps its blank.
    EXPECT_TRUE(popups[5]->menu()->actions().back()->isSeparator());
    EXPECT_EQ(by_path.count("&Ändern/&Linienfarbe"), 0u);

    // Every command appears once in the menu.
    std::set<int> ids;
    for (const auto& [path, id] : lines)
        if (id != 0) {
            // insert() answers false in second when the id is already there, and the path in the
            // message then names the later of the two items. Pop-ups and separators share id 0 and
            // are left out.
            EXPECT_TRUE(ids.insert(id).second) << path;
        }
    EXPECT_EQ(ids.size(), 80u);
}

TEST(Accelerators, EveryRowAndEachKeyRunsItsCommandOnce) {
    Frame f;
    // Qt matches a window's shortcuts against the active window, so the window has to be on screen
    // before keys are sent to it.
    f.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.window));
    // The sixteen rows run twelve commands. Four commands have two keys each: 57643, for example,
    // answers to Ctrl+Z and to Alt+Backspace. Ids may therefore repeat in this table, but keys may
    // not.
    const std::pair<QKeyCombination, int> rows[] = {
        {Qt::CTRL | Qt::Key_N, 57600},        {Qt::CTRL | Qt::Key_O, 57601},
        {Qt::CTRL | Qt::Key_S, 57603},        {Qt::CTRL | Qt::Key_P, 57607},
        {Qt::CTRL | Qt::Key_Z, 57643},        {Qt::ALT | Qt::Key_Backspace, 57643},
        {Qt::CTRL | Qt::Key_X, 57635},        {Qt::SHIFT | Qt::Key_Delete, 57635},
        {Qt::CTRL | Qt::Key_C, 57634},        {Qt::CTRL | Qt::Key_Insert, 57634},
        {Qt::CTRL | Qt::Key_V, 57637},        {Qt::SHIFT | Qt::Key_Insert, 57637},
        {QKeyCombination(Qt::Key_F6), 57680}, {Qt::SHIFT | Qt::Key_F6, 57681},
        {Qt::SHIFT | Qt::Key_F1, 57669},      {QKeyCombination(Qt::Key_F1), 57670},
    };
    // Ends the test on a different length, since the loop below uses the index of rows for
    // main_accelerators() too.
    ASSERT_EQ(main_accelerators().size(), std::size(rows));
    std::set<int> keys;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(main_accelerators()[i].key, rows[i].first) << i;
        EXPECT_EQ(main_accelerators()[i].id, rows[i].second) << i;
        // toCombined() packs key and modifiers into one int, so Ctrl+Insert and Shift+Insert are
        // different entries. The same combination on two shortcuts would be ambiguous to Qt, and
        // neither command would run normally.
        EXPECT_TRUE(keys.insert(rows[i].first.toCombined()).second) << i;
    }
    for (const auto& [key, id] : rows) {
        // Starts from an empty map for each key, so the count and the size below speak of this key
        // press alone.
        f.counter.runs.clear();
        QTest::keyClick(&f.window, key.key(), key.keyboardModifiers());
        QCoreApplication::processEvents();
        EXPECT_EQ(f.counter.runs[id], 1) << id;
        EXPECT_EQ(f.counter.runs.size(), 1u) << id;
    }
}

TEST(ToolBars, ButtonsTitlesDockingAndTips) {
    const auto bars = tool_bars();
    // The loop and the checks below index the bars from 0 to 4, so a shorter table has to end the
    // test here.
    ASSERT_EQ(bars.size(), 5u);
    const std::pair<int, const char*> titles[] = {
        {128, nullptr}, {130, "Erzeugen"}, {138, "Ändern"}, {188, "Zoom (Lupe)"}, {187, "Bemaßen"}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(bars[i].id, titles[i].first);
        // First compares whether both titles are missing or both present. The main bar, 128, has
        // no title, and the string comparison below is made when there is one.
        EXPECT_EQ(bars[i].title == nullptr, titles[i].second == nullptr);
        if (bars[i].title != nullptr) {
            EXPECT_STREQ(bars[i].title, titles[i].second);
        }
    }
    EXPECT_EQ(bars[0].dock, Dock::Top);
    EXPECT_EQ(bars[1].dock, Dock::Left);
    EXPECT_EQ(bars[2].dock, Dock::Right);
    EXPECT_EQ(bars[3].dock, Dock::BesideBar); // zoom bar right of bar 1
    // The field beside holds the id of the neighbouring bar, not its index. The three bars form a
    // chain: 188 stands beside 128, and 187 stands beside 188.
    EXPECT_EQ(bars[3].beside, 128);
    EXPECT_EQ(bars[4].dock, Dock::BesideBar); // dimension bar right of the zoom bar
    EXPECT_EQ(bars[4].beside, 188);

    // Buttons as the resource lists them, 0 for a separator.
    const std::map<int, std::vector<int>> buttons = {
        {128, {57600, 57601, 57603, 0, 57607, 57664, 57669}},
        {130, {32771, 32772, 0,     32774, 32775, 32776, 32873, 32875, 0,     32813, 32817, 32783,
               0,     32814, 32815, 32816, 0,     32779, 32780, 0,     32781, 0,     32925, 32876}},
        {138,
         {32807, 0, 32810, 32843, 32808, 32844, 0, 32809, 32845, 0, 32945, 0, 32848, 32835, 0,
          32855, 32871}},
        {188, {32818, 32819, 32820, 32821, 32881, 32958}},
        {187, {32910, 32917, 0, 32918, 32919, 0, 32920}},
    };
    std::set<int> menu_ids;
    // Keeps entries that have both a text and an id. Pop-ups, with id 0, and entries without a
    // text do not belong among the commands.
    for (const auto& e : main_menu())
        if (e.text != nullptr && e.id != 0)
            menu_ids.insert(e.id);
    // Commands only a tool bar offers; all others are menu items.
    const std::set<int> bar_only = {32873, 32875, 32881, 32958, 32910,
                                    32917, 32918, 32919, 32920, 57669};
    std::set<int> seen;
    for (const ToolBarResource& bar : bars) {
        std::vector<int> ids;
        for (const auto& b : bar.buttons)
            ids.push_back(b.id);
        // The ids are compared as a list, so moving a button or a separator fails just as a
        // missing button does.
        EXPECT_EQ(ids, buttons.at(bar.id)) << bar.id;
        for (int id : ids) {
            if (id == 0)
                continue;
            EXPECT_TRUE(seen.insert(id).second) << id; // no button twice
            // With the next line this demands that the id is in exactly one of the two sets. For
            // 57600 the counts are 1 and 0: the sum is 1 and the product 0. An id in neither set
            // fails here with a sum of 0; one in both fails below with a product of 1. A command
            // newly added to the menu therefore has to leave bar_only.
            EXPECT_NE(menu_ids.count(id) + bar_only.count(id), 0u) << id;
            EXPECT_EQ(menu_ids.count(id) * bar_only.count(id), 0u) << id;
            EXPECT_FALSE(tool_tip(id).isEmpty()) << id;
        }
    }

    // A tip is plain text without the "&" and the shortcut of the menu item: the menu has
    // "Ö&ffnen...\tStrg+O", the tip "Öffnen...".
    const std::pair<int, const char*> tips[] = {
        {57600, "Neu"},
        {57601, "Öffnen..."},
        {32775, "Kreisbogen 3 Punkte"},
        {32876, "Symbol erzeugen"},
        {32843, "per Cursor"},
        {32881, "Zeichnung zentrieren"},
        {32958, "Bild neu zeichnen"},
    };
    for (const auto& [id, tip] : tips)
        EXPECT_EQ(utf8(tool_tip(id)), tip) << id;
    // An id that has no tip gives an empty string.
    EXPECT_TRUE(tool_tip(4711).isEmpty());
}

TEST(ToolBars, BuiltWithPicturesTipsAndOneRunPerClick) {
    Frame f;
    std::vector<QToolBar*> made;
    for (const ToolBarResource& r : tool_bars()) {
        // The bar is made with an empty title, so the title checked below can come only from
        // build_tool_bar().
        QToolBar* bar = f.window.addToolBar(QString());
        build_tool_bar(f.actions, bar, r);
        made.push_back(bar);
    }
    EXPECT_EQ(made[2]->windowTitle(), QString::fromUtf8("Ändern"));
    // The object name is the resource id in decimal. QMainWindow identifies tool bars by their
    // object names when it saves and restores their layout, so these names should stay distinct
    // and stable.
    EXPECT_EQ(made[4]->objectName(), "187");
    f.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.window));

    // Every button shows a picture of its own.
    std::vector<QImage> pictures;
    for (QToolBar* bar : made)
        for (QAction* a : bar->actions()) {
            // Separators are actions of the bar too, but have neither an id nor a picture to
            // check.
            if (a->isSeparator())
                continue;
            EXPECT_EQ(a->toolTip(), tool_tip(a->data().toInt()));
            const QImage image = a->icon().pixmap(kToolButtonWidth, kToolButtonHeight).toImage();
            ASSERT_FALSE(image.isNull()) << a->data().toInt();
            // Compares the picture with those of all earlier buttons, across the bars as well as
            // within one. Two buttons cut from the same place of a strip would show up here.
            for (const QImage& other : pictures)
                EXPECT_NE(image, other) << a->data().toInt();
            pictures.push_back(image);
        }
    // The buttons without separators are 6 + 18 + 12 + 6 + 5 = 47, in the order of the bars. The
    // total shows that the loop above did not pass over a bar.
    EXPECT_EQ(pictures.size(), 47u);

    // Finds the button by its action, which works because build_tool_bar() puts the very action
    // held by f.actions into the bar. The index 3 is the zoom bar, 188, as in the order of
    // tool_bars().
    auto* zoom_in = qobject_cast<QToolButton*>(
        made[3]->widgetForAction(f.actions.action(ID_ZOOMEN_VERGROESSERN)));
    ASSERT_NE(zoom_in, nullptr);
    QTest::mouseClick(zoom_in, Qt::LeftButton);
    QCoreApplication::processEvents();
    // Compares the whole map, so a second run of the command or a run of some other command fails
    // the test.
    EXPECT_EQ(f.counter.runs, (std::map<int, int>{{ID_ZOOMEN_VERGROESSERN, 1}}));
}

// The snap pop-up (145) and the selection pop-up (146): items, nesting and separators.
TEST(PopupMenus, SnapAndSelection) {
    Frame f;
    // Builds the table into a menu that lives only during the call. The lines hold copies of texts
    // and ids, so they stay valid after the menu is gone. The walk begins with an empty path,
    // hence the leading "/" in the expected lines.
    const auto lines_of = [&f](std::span<const platform::appkit::MenuEntry> table) {
        QMenu menu;
        f.actions.build_menu(&menu, table);
        std::vector<std::pair<std::string, int>> lines;
        walk(&menu, "", lines);
        return lines;
    };

    // A list, not a map: the order of the items counts, and the two separators with the same path
    // "/-" are both checked.
    const std::vector<std::pair<std::string, int>> snap = {
        {"/&Cursor", 32829},
        {"/&Endpunkt", 32830},
        {"/&Mitte", 32832},
        {"/&Referenzpunkt", 0},
        {"/&Referenzpunkt/&Symbol", 32861},
        {"/&Referenzpunkt/&Text", 32862},
        {"/&Schnittpunkt", 32863},
        {"/Mittelpun&kt", 32864},
        {"/Entlang einer &Linie", 32965},
        {"/-", 0},
        {"/&Horizontal", 32914},
        {"/&Vertikal", 32915},
        {"/-", 0},
        {"/&Punkteingabe", 0},
        {"/&Punkteingabe/&Absolut", 32860},
        {"/&Punkteingabe/&Relativ", 32859},
        {"/&Punkteingabe/&Polar", 32916},
        {"/Länge eingeben", 0},
        {"/Länge eingeben/&Horizontal", 32912},
        {"/Länge eingeben/&Vertikal", 32913},
        {"/&Punktnummer", 32997},
    };
    EXPECT_EQ(lines_of(snap_popup_menu()), snap);

    const auto select = lines_of(select_popup_menu());
    // A slash can also be part of an item's text. "/&Kreis/Kreisbogen" is one item at the top
    // level, not an entry of a pop-up "&Kreis"; a real pop-up such as "&Aktuelle Objekte" has a
    // line of its own with id 0 first.
    const std::vector<std::pair<std::string, int>> expected = {
        {"/&Beliebiges Element", 32870},
        {"/&Strecke", 32865},
        {"/&Text", 32866},
        {"/&Fläche/Pixelbild", 32867},
        {"/&Symbol", 32868},
        {"/&Kreis/Kreisbogen", 32869},
        {"/&Alles", 32935},
        {"/&Aktuelle Objekte", 0},
        {"/&Aktuelle Objekte/&Flächenobjekt", 32940},
        {"/&Aktuelle Objekte/&Linien", 32938},
        {"/&Aktuelle Objekte/&Punktobjekt", 32939},
        {"/&Aktuelle Objekte/&Textobjekt", 32943},
        {"/&Aktuelle Objekte/&Bemaßungsobjekt", 32942},
        {"/&Aktuelle Objekte/&Multilinienobjekte", 32941},
        {"/&Folien", 32944},
        {"/A&usschnitt", 32959},
        {"/&Objektname", 32998},
        {"/V-Punkt", 33003},
    };
    EXPECT_EQ(select, expected);
}

TEST(ObjectBar, ListsButtonAndLabelsByControlId) {
    QWidget bar;
    platform::appkit::build_dialog(&bar, object_bar_template());
    EXPECT_EQ(object_bar_template().id, 162);
    // Dialog units depend on the font, so the expected size is converted for the same widget
    // instead of being written in pixels.
    EXPECT_EQ(bar.minimumSize(),
              platform::appkit::dialog_units_to_pixels(&bar, {0, 0, 447, 30}).size());
    const int lists[] = {1081, 1082, 1083, 1084, 1085, 1086};
    for (int id : lists) {
        // A control has its id in decimal as its object name, which lets findChild() reach it.
        // control_id() below must give the number back.
        auto* list = bar.findChild<QComboBox*>(QString::number(id));
        ASSERT_NE(list, nullptr) << id;
        EXPECT_EQ(platform::appkit::control_id(list), id);
        EXPECT_FALSE(list->isEditable());
        // Only the upper left corner has to lie inside the bar; the check says nothing about the
        // list's width and height.
        EXPECT_TRUE(bar.rect().contains(list->geometry().topLeft())) << id;
    }
    auto* button = bar.findChild<QPushButton*>("1077");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Akt. Folie");
    EXPECT_LE(button->geometry().right(), bar.width());
    std::vector<std::string> labels;
    for (const QLabel* l : bar.findChildren<QLabel*>())
        labels.push_back(utf8(l->text()));
    // The labels are compared in the order in which findChildren() gives them, so the order of the
    // label controls is part of the check.
    EXPECT_EQ(labels, (std::vector<std::string>{
                          "Strecke:", "Fläche:", "Multiline:", "Text:", "Bemaßung:", "Punkte"}));
}

TEST(Dialogs, AboutBoxAndTipOfTheDay) {
    // The about box contains a picture, so the tables are installed before its template is built.
    install_resources();
    platform::appkit::CDialog about;
    platform::appkit::build_dialog(&about, about_box_template());
    EXPECT_EQ(about_box_template().id, 100);
    EXPECT_EQ(utf8(about.windowTitle()), "Info über Quendal-CAD  Version 1.0");
    auto* ok = qobject_cast<QPushButton*>(about.GetDlgItem(1));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "&OK");
    int pictures = 0;
    // Recognises the picture by its size. A label that shows text has a null pixmap of size 0 x 0
    // and does not match a loaded bitmap.
    for (const QLabel* l : about.findChildren<QLabel*>())
        if (l->pixmap().size() == platform::appkit::load_bitmap(IDB_INFO).size())
            ++pictures;
    EXPECT_EQ(pictures, 1);
    // Every static text and picture fits its place, in the about box and the tip of the day.
    const auto fits = [](const QWidget& dialog) {
        // sizeHint() is the room the content needs, so a label smaller than it would cut off its
        // text or picture. geometry() is relative to the label's parent, which suits labels placed
        // directly on the dialog.
        for (const QLabel* l : dialog.findChildren<QLabel*>()) {
            EXPECT_GE(l->width(), l->sizeHint().width()) << utf8(l->text());
            EXPECT_GE(l->height(), l->sizeHint().height()) << utf8(l->text());
            EXPECT_TRUE(dialog.rect().contains(l->geometry())) << utf8(l->text());
        }
    };
    fits(about);

    platform::appkit::CDialog tip;
    platform::appkit::build_dialog(&tip, tip_template());
    EXPECT_EQ(tip_template().id, 117);
    EXPECT_EQ(tip.windowTitle(), "Tip des Tages");
    const std::pair<int, const char*> controls[] = {
        {1001, "&Tips beim Start zeigen"}, {1002, "&Nächster Tip"}, {1, "&Schließen"}};
    for (const auto& [id, text] : controls) {
        // QAbstractButton is the common base of check boxes and push buttons, so one loop can read
        // the text of all three controls.
        auto* button = qobject_cast<QAbstractButton*>(tip.GetDlgItem(id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(utf8(button->text()), text) << id;
    }
    // These two assertions come before the geometry check, which uses both controls without
    // testing the pointers again.
    ASSERT_NE(tip.GetDlgItem(1000), nullptr);
    ASSERT_NE(qobject_cast<QLabel*>(tip.GetDlgItem(1004)), nullptr);
    // The tip lies inside the frame.
    EXPECT_TRUE(tip.GetDlgItem(1000)->geometry().contains(tip.GetDlgItem(1004)->geometry()));
    fits(tip);
    // Has to be queued before DoModal(), which does not return until the dialog closes. The timer
    // fires inside the dialog's own event loop and presses button 1, which ends it with IDOK. The
    // about box's button is just the timer's context object; it outlives the call, so the timer is
    // not cancelled.
    QTimer::singleShot(0, ok, [&tip] { qobject_cast<QPushButton*>(tip.GetDlgItem(1))->click(); });
    EXPECT_EQ(tip.DoModal(), platform::appkit::IDOK);
}

TEST(Resources, TextsPicturesAndCursors) {
    install_resources();
    const std::pair<int, const char*> texts[] = {
        {119, "Ti&p des Tages..."},
        {124, "&Tips"},
        {128, "Quendal-CAD"},
        {59026, "Vorhandene Zeichnung speichern ?"},
        {59036, "Fehler beim wechseln ins Startverzeichnis !"},
        {59083, "Bildzentrum bestimmen !"},
        {59137, "CAPS"},
        {59138, "NUM"},
        {59139, "SCRL"},
    };
    for (const auto& [id, text] : texts)
        EXPECT_EQ(utf8(platform::appkit::load_string(id)), text) << id;
    // The text has a place marker that QString::arg() fills with the file name.
    EXPECT_EQ(utf8(platform::appkit::load_string(61729).arg("plan.vlm")),
              "Die Datei plan.vlm wurde nicht gefunden.");

    // The tool bar strips are 15 pixels high and have 16 pixels of width for each button, with no
    // room for separators. Bar 138 lists 17 entries, 5 of them separators, so its strip is 12 * 16
    // = 192 pixels wide. A new button needs a wider strip.
    const std::pair<int, QSize> pictures[] = {
        {227, {400, 250}},    {210, {48, 48}},      {116, {40, 40}},     {128, {6 * 16, 15}},
        {130, {18 * 16, 15}}, {138, {12 * 16, 15}}, {187, {5 * 16, 15}}, {188, {6 * 16, 15}},
    };
    for (const auto& [id, size] : pictures)
        EXPECT_EQ(platform::appkit::load_bitmap(id).size(), size) << id;
    // The splash is opaque all over.
    const QImage splash = platform::appkit::load_bitmap(IDB_SPLASH);
    // This pixel and the next one checked are opposite corners: in a picture of 400 x 250 the last
    // pixel is at (399, 249).
    EXPECT_EQ(splash.pixelColor(0, 0).alpha(), 255);
    EXPECT_EQ(splash.pixelColor(399, 249).alpha(), 255);

    // Collects addresses, so the sixteen ids from 149 to 164 must lead to sixteen separate cursor
    // objects.
    std::set<const void*> cursors;
    for (int id = 149; id <= 164; ++id) {
        const auto* c = platform::appkit::load_cursor(id);
        ASSERT_NE(c, nullptr) << id;
        EXPECT_TRUE(cursors.insert(c).second) << id;
    }
    // The first id after the range gives null, not some other cursor.
    EXPECT_EQ(platform::appkit::load_cursor(165), nullptr);
    // Installing again keeps the cursors already handed out.
    const auto* arrow = platform::appkit::load_cursor(149);
    install_resources();
    // Compares addresses: a pointer obtained before the second installation still has to be the
    // current one.
    EXPECT_EQ(platform::appkit::load_cursor(149), arrow);
    // Leaves an empty cursor table behind. A test that needs cursors afterwards has to call
    // install_resources() itself.
    platform::appkit::set_cursor_table({});
}
