// The frame's menu, bars, status bar and object bar; which commands are enabled; accelerators and
// tool-bar clicks through the routing; the bar toggles; the "&Tips" submenu; the help map.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>

#include <array>
#include <functional>
#include <set>

#include "app/model/text_prompt.h"
#include "app/model/value_prompt.h"
#include "app/res/shell_resources.h"
#include "app/shell/velmar_view.h"
#include "app_support.h"
#include "platform/appkit/data_exchange.h"
#include "popup_menu.h"

namespace {

using app_test::AppTest;
using platform::appkit::CmdUI;
using velmar::CMainFrame;
namespace res = velmar::res;

// The frame's menu bar and the commands' enabled state, as the router reports it.
class FrameCommands : public AppTest {
protected:
    QMenu* menu(const QString& title) const {
        for (QAction* a : frame().menuBar()->actions())
            if (a->text() == title)
                return a->menu();
        return nullptr;
    }
    bool enabled(int id) {
        CmdUI ui(id);
        frame().router().route_update(ui);
        return ui.enabled;
    }
};

class FrameTest : public FrameCommands {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(start_app({"-Automation"}));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    }
    bool checked(int id) {
        CmdUI ui(id);
        frame().router().route_update(ui);
        return ui.checked;
    }
};

TEST_F(FrameTest, MenusBarsAndPanes) {
    QStringList titles;
    for (QAction* a : frame().menuBar()->actions())
        titles.append(a->text());
    EXPECT_EQ(titles,
              (QStringList{"&Datei", "&Bearbeiten", "&Filter", "Ein&stellungen", "&Erzeugen",
                           "&Ändern", "&Zoomen", "&Ansicht", "&Information", "&?"}));

    const std::pair<Qt::ToolBarArea, const char*> bars[] = {
        {Qt::TopToolBarArea, ""},         {Qt::LeftToolBarArea, "Erzeugen"},
        {Qt::RightToolBarArea, "Ändern"}, {Qt::TopToolBarArea, "Zoom (Lupe)"},
        {Qt::TopToolBarArea, "Bemaßen"},
    };
    for (int n = 1; n <= 5; ++n) {
        QToolBar* bar = frame().tool_bar(n);
        ASSERT_NE(bar, nullptr) << n;
        EXPECT_TRUE(bar->isVisible()) << n;
        EXPECT_EQ(frame().toolBarArea(bar), bars[n - 1].first) << n;
        EXPECT_EQ(bar->windowTitle(), QString::fromUtf8(bars[n - 1].second)) << n;
    }
    // One row at the top: 4 right of 1, 5 right of 4.
    const QRect b1 = frame().tool_bar(1)->geometry();
    const QRect b4 = frame().tool_bar(4)->geometry();
    const QRect b5 = frame().tool_bar(5)->geometry();
    EXPECT_EQ(b4.top(), b1.top());
    EXPECT_EQ(b5.top(), b1.top());
    EXPECT_GT(b4.left(), b1.right());
    EXPECT_GT(b5.left(), b4.right());
    EXPECT_FALSE(frame().toolBarBreak(frame().tool_bar(4)));
    EXPECT_FALSE(frame().toolBarBreak(frame().tool_bar(5)));

    // The object bar at the bottom, its lists filled from the tables, its button disabled.
    QToolBar* object_dock = frame().object_bar_dock();
    EXPECT_EQ(frame().toolBarArea(object_dock), Qt::BottomToolBarArea);
    EXPECT_EQ(object_dock->windowTitle(), "Objekteinstellung");
    EXPECT_EQ(object_dock->allowedAreas(), Qt::TopToolBarArea | Qt::BottomToolBarArea);
    EXPECT_EQ(velmar::g_objectBar, frame().object_bar());
    for (const int id : {res::IDC_OBJ_LINE, res::IDC_OBJ_AREA, res::IDC_OBJ_MULT, res::IDC_OBJ_TEXT,
                         res::IDC_OBJ_DIM, res::IDC_OBJ_POINT}) {
        QComboBox* list = frame().object_list(id);
        ASSERT_NE(list, nullptr) << id;
        EXPECT_GT(list->count(), 0) << id;
        EXPECT_FALSE(list->currentText().isEmpty()) << id;
        // Shown whole inside the bar.
        EXPECT_LE(list->geometry().bottom(), frame().object_bar()->height()) << id;
    }
    QWidget* button = platform::appkit::find_control(frame().object_bar(), res::IDC_AKT_FOLIE);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());

    // The status bar: the message pane and the three lock panes, SCRL empty.
    QStatusBar* status = frame().status_bar();
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->isVisible());
    QLabel* scrl = status->findChild<QLabel*>(QString::number(res::ID_INDICATOR_SCRL));
    ASSERT_NE(scrl, nullptr);
    EXPECT_TRUE(scrl->text().isEmpty());
    // Panes 1 and 2, CAPS and NUM, are the view's since its first update.
    const velmar::ViewFrameParts parts = frame().FrameParts();
    ASSERT_NE(parts.panes[0], nullptr);
    ASSERT_NE(parts.panes[1], nullptr);
    EXPECT_EQ(parts.panes[0]->parent(), status);
    EXPECT_EQ(parts.panes[1]->parent(), status);
    EXPECT_NE(parts.panes[0], scrl);
    EXPECT_NE(parts.panes[1], scrl);
}

TEST_F(FrameTest, ExactlyTheBuiltCommandsAreEnabled) {
    std::set<int> ids{res::ID_TIP_DES_TAGES, 32877, res::IDC_AKT_FOLIE, 32995};
    for (const auto& e : res::main_menu())
        if (e.id != 0)
            ids.insert(e.id);
    for (const auto& bar : res::tool_bars())
        for (const auto& b : bar.buttons)
            if (b.id != 0)
                ids.insert(b.id);
    for (const auto& a : res::main_accelerators())
        ids.insert(a.id);
    std::set<int> expected{
        118,   57664, 57606, 57665,                             // application
        59392, 59393, 32811, 32812, 32828, 32986, 32987,        // frame: the bar toggles
        57600, 57601, 57603, 32818, 32820, 32821, 32958, 32877, // view
        32771, 32772, 32774, 32813, 32783, 32817, 32819, 32881, // view: the interaction
        32781,                                                  // view: asks for a text
        32775, 32776, 32873, 32875, 32780, 32969,               // view: the point loops
        32779,                                                  // view: the creation commands
        32814, 32815,                                           // view: auxiliary lines
        32807, 32810, 32843, 32808, 32844, 32845, 32871, 32855, 57643, // view: modification
        32835, 32848, 32876, 32972, 32974, 32976, // view: modification of constructions
        32905, 32906, 32907, 32908, 32909,        // view: object-definition editors
        32933, 32934,                             // view: the information lists
        32910, 32917, 32918, 32919, 32920,        // view: dimensioning
        32883,                                    // view: the element-kind filter
        32882, 1077,                              // view: the layer filter and work layer
        32804, 32782,                             // view: settings, element properties
        32996,                                    // view: the font assignment
        32989,                                    // view: the palette editor
        32963,        // view: the line colour, through the colour choice the program fills
        32967,        // view: colours by layer, the dialog at start
        32839,        // view: the DXF import
        57607,        // view: printing
        32926,        // view: the 3-D dialog; its picture's commands wait for the picture
        32995,        // view: the SICAD import
        32840, 32970, // view: the CADdy imports
    };
    // The loops asking a value while the program's value prompt is installed.
    if (velmar::HasValuePrompt())
        expected.insert({32925, 32993, 32994, 32816, 32809, 32945, 32991, 32962, 32964});
    if (velmar::HasTextPrompt())
        expected.insert({32988, 32999});
    std::set<int> on;
    for (const int id : ids)
        if (enabled(id))
            on.insert(id);
    EXPECT_EQ(on, expected);
    // The 3-D picture's bar and commands wait for the picture.
    for (const int id : {32931, 32928, 32929})
        EXPECT_FALSE(enabled(id)) << id;
    auto* bar3d = frame().findChild<QToolBar*>(QStringLiteral("143"));
    ASSERT_NE(bar3d, nullptr);
    EXPECT_TRUE(bar3d->isHidden());
    // The colour choices while the view's hooks are filled.
    velmar::CVelmarView* view = frame().view();
    ASSERT_NE(view, nullptr);
    view->choose_line_color = [](int&) { return false; };
    view->choose_layer_colors = [](std::array<int, 1000>&) { return false; };
    EXPECT_TRUE(enabled(res::ID_LINIENFARBE_ANTIPPEN));
    EXPECT_TRUE(enabled(res::ID_LINIENFARBE_ZUORDNUNG));
    view->choose_line_color = nullptr;
    view->choose_layer_colors = nullptr;
    // Shown the same way in the menus and on the tool bars.
    EXPECT_FALSE(frame().actions().action(res::ID_CONTEXT_HELP)->isEnabled());
    EXPECT_TRUE(frame().actions().action(res::ID_FILE_PRINT)->isEnabled());
    EXPECT_TRUE(frame().actions().action(res::ID_FILE_OPEN)->isEnabled());
}

TEST_F(FrameTest, AnAcceleratorAndAToolBarClickEachRunTheirCommandOnce) {
    QTest::keyClick(&frame(), Qt::Key_O, Qt::ControlModifier);
    settle();
    EXPECT_EQ(file_dialogs.size(), 1u);
    QWidget* open_button =
        frame().tool_bar(1)->widgetForAction(frame().actions().action(res::ID_FILE_OPEN));
    ASSERT_NE(open_button, nullptr);
    QTest::mouseClick(open_button, Qt::LeftButton);
    settle();
    EXPECT_EQ(file_dialogs.size(), 2u);
    ASSERT_FALSE(file_dialogs.empty());
    EXPECT_TRUE(file_dialogs.front().open);
}

TEST_F(FrameTest, TheLineCommandIsCheckedAndTheSnapPopupsChoiceComesThroughTheRouter) {
    velmar::CVelmarView* view = frame().view();
    ASSERT_NE(view, nullptr);
    QAction* line = frame().actions().action(res::ID_ERZEUGEN_STRECKE);
    line->trigger();
    settle();
    EXPECT_EQ(view->interaction_state, 3);
    EXPECT_TRUE(line->isChecked());

    velmar_test::choose_popup_item(QStringLiteral("&Mitte"));
    QTest::mouseClick(view, Qt::MiddleButton, {}, QPoint(40, 40));
    settle();
    EXPECT_EQ(view->snap_mode, 2);
}

// The line command's tool button shows the command's state at once, however the command ends;
// a finished line keeps the command, and the button, for the next line.
TEST_F(FrameTest, TheLineButtonFollowsTheCommandHoweverItEnds) {
    velmar::CVelmarView* view = frame().view();
    ASSERT_NE(view, nullptr);
    QAction* line = frame().actions().action(res::ID_ERZEUGEN_STRECKE);
    QWidget* button = frame().tool_bar(2)->widgetForAction(line);
    ASSERT_NE(button, nullptr);
    const auto click_view = [view](Qt::MouseButton which, QPoint at) {
        QTest::mouseMove(view, at);
        QTest::mouseClick(view, which, {}, at);
    };
    const auto run = [this](int id) {
        frame().actions().action(id)->trigger();
        settle();
    };
    struct End {
        const char* way;
        std::function<void()> end;
    };
    const End ends[] = {
        {"the right button",
         [&] {
             click_view(Qt::RightButton, {300, 200});
         }},
        {"a line, then the right button",
         [&] {
             click_view(Qt::LeftButton, {100, 100});
             click_view(Qt::LeftButton, {200, 150});
             EXPECT_EQ(view->interaction_state, 3);
             EXPECT_TRUE(line->isChecked());
             click_view(Qt::RightButton, {250, 150});
         }},
        {"another command", [&] { run(res::ID_ERZEUGEN_POLYGON); }},
        {"the circle command", [&] { run(res::ID_ERZEUGEN_VOLLKREIS); }},
    };
    for (const End& e : ends) {
        SCOPED_TRACE(e.way);
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        ASSERT_EQ(view->interaction_state, 3);
        EXPECT_TRUE(line->isChecked());
        e.end();
        EXPECT_NE(view->interaction_state, 3);
        EXPECT_FALSE(line->isChecked());
        EXPECT_FALSE(qobject_cast<QToolButton*>(button)->isChecked());
        // Back to no command for the next way.
        click_view(Qt::RightButton, {300, 200});
        settle();
    }
}

TEST_F(FrameTest, TheBarTogglesAndTheirCheckMarks) {
    struct Row {
        int id;
        QWidget* bar;
    };
    const Row rows[] = {
        {res::ID_VIEW_TOOLBAR, frame().tool_bar(1)},
        {res::ID_VIEW_STATUS_BAR, frame().status_bar()},
        {res::ID_ANSICHT_ERZEUGENLEISTE, frame().tool_bar(2)},
        {res::ID_ANSICHT_AENDERNLEISTE, frame().tool_bar(3)},
        {res::ID_ANSICHT_ZOOMLEISTE, frame().tool_bar(4)},
        {res::ID_ANSICHT_BEMASSUNGSLEISTE, frame().tool_bar(5)},
        {res::ID_ANSICHT_OBJEKTAUSWAHL, frame().object_bar_dock()},
    };
    for (const Row& r : rows) {
        EXPECT_TRUE(checked(r.id)) << r.id;
        frame().router().route(r.id);
        EXPECT_FALSE(r.bar->isVisible()) << r.id;
        EXPECT_FALSE(checked(r.id)) << r.id;
        frame().router().route(r.id);
        EXPECT_TRUE(r.bar->isVisible()) << r.id;
        EXPECT_TRUE(checked(r.id)) << r.id;
    }
    // Bar 1 only: the other tool bars stay.
    frame().router().route(res::ID_VIEW_TOOLBAR);
    for (int n = 2; n <= 5; ++n)
        EXPECT_TRUE(frame().tool_bar(n)->isVisible()) << n;
    // The menu item shows the check mark when the menu opens.
    QMenu* ansicht = menu(QStringLiteral("&Ansicht"));
    ASSERT_NE(ansicht, nullptr);
    emit ansicht->aboutToShow();
    EXPECT_FALSE(frame().actions().action(res::ID_VIEW_TOOLBAR)->isChecked());
    EXPECT_TRUE(frame().actions().action(res::ID_ANSICHT_ZOOMLEISTE)->isChecked());
}

QStringList texts(const QMenu* m) {
    QStringList t;
    for (const QAction* a : m->actions())
        t.append(a->isSeparator() ? QStringLiteral("|") : a->text());
    return t;
}

TEST_F(FrameTest, TheTipsSubmenu) {
    QMenu* datei = menu(QStringLiteral("&Datei"));
    ASSERT_NE(datei, nullptr);
    const qsizetype items = datei->actions().size();
    emit datei->aboutToShow();
    emit datei->aboutToShow();
    // Appended once, at the end.
    ASSERT_EQ(datei->actions().size(), items + 1);
    QAction* last = datei->actions().last();
    EXPECT_EQ(last->text(), "&Tips");
    ASSERT_EQ(last->menu(), frame().tips_menu());
    EXPECT_EQ(texts(frame().tips_menu()), QStringList{"Ti&p des Tages..."});
    // The submenu itself gets nothing; a nested popup and another menu share the one submenu.
    emit frame().tips_menu()->aboutToShow();
    EXPECT_EQ(texts(frame().tips_menu()), QStringList{"Ti&p des Tages..."});
    QMenu* zoomen = menu(QStringLiteral("&Zoomen"));
    emit zoomen->aboutToShow();
    EXPECT_EQ(zoomen->actions().last()->menu(), frame().tips_menu());
    // Its item runs 118 (enabled whatever the profile says).
    EXPECT_EQ(frame().tips_menu()->actions().first()->data().toInt(), res::ID_TIP_DES_TAGES);

    // A popup with a "&Tips" submenu of its own gets the item and a separator at its top, once.
    QMenu own;
    QMenu* own_tips = own.addMenu(QStringLiteral("&Tips"));
    own_tips->addAction(QStringLiteral("Anderes"));
    frame().OnInitMenuPopup(&own);
    frame().OnInitMenuPopup(&own);
    EXPECT_EQ(texts(own_tips), (QStringList{"Ti&p des Tages...", "|", "Anderes"}));
    EXPECT_EQ(own.actions().size(), 1);
}

TEST(HelpMap, RelatedContextsShareATopic) {
    const int cmd = velmar::kHelpCommand;
    const int res_ = velmar::kHelpResource;
    const std::pair<int, int> rows[] = {
        {cmd + 32775, cmd + 32774},
        {cmd + 32875, cmd + 32774},
        {cmd + 59393, cmd + 59392},
        {cmd + 32987, cmd + 59392},
        {cmd + 32816, cmd + 32814},
        {cmd + 32958, res_ + 143},
        {cmd + 32818, res_ + 143},
        {res_ + 179, cmd + 32882},
        {cmd + 32883, cmd + 32882},
        {res_ + 215, res_ + 201},
        {cmd + 32967, res_ + 201},
        {res_ + 182, cmd + 32905},
        {res_ + 188, cmd + 32908},
        {0x3FFFE, 0x5E810},
        {0x5E800, 0x5E810},
        // Unchanged.
        {cmd + 32774, cmd + 32774},
        {res_ + 143, res_ + 143},
        {cmd + 57600, cmd + 57600},
        {res_ + 187, res_ + 187},
        {0x5E810, 0x5E810},
    };
    for (const auto& [asked, given] : rows)
        EXPECT_EQ(CMainFrame::WinHelp(asked), given) << std::hex << asked;
}

// ---- The menu bar the profile chooses, and the survey commands in it ----

struct BarRow {
    const char* name;
    const char* profile; // "Menu" under "[Global]"; null: none written
    int bar;             // the bar that must show
};

void PrintTo(const BarRow& row, std::ostream* out) {
    *out << row.name;
}

class MenuBarTest : public FrameCommands, public ::testing::WithParamInterface<BarRow> {
protected:
    void SetUp() override {
        AppTest::SetUp();
        if (GetParam().profile != nullptr)
            platform::appkit::WriteProfileString(QStringLiteral("Global"), QStringLiteral("Menu"),
                                                 QString::fromUtf8(GetParam().profile));
        ASSERT_TRUE(start_app({"-Automation"}));
    }
    // The items of a menu: texts, "-" for a separator; an item with a command carries its id
    // ("&DXF=32839"), when its action is the command's.
    QStringList items(QMenu* menu) {
        QStringList texts;
        if (menu == nullptr)
            return texts;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) {
                texts.append(QStringLiteral("-"));
                continue;
            }
            QString text = a->text();
            for (const auto& e : res::main_menu_bar(GetParam().bar))
                if (e.id != 0 && e.text != nullptr && QString::fromUtf8(e.text) == a->text() &&
                    frame().actions().action(e.id) == a)
                    text += QStringLiteral("=") + QString::number(e.id);
            texts.append(text);
        }
        return texts;
    }
    QMenu* submenu(QMenu* parent, const QString& title) {
        if (parent != nullptr)
            for (QAction* a : parent->actions())
                if (a->text() == title)
                    return a->menu();
        return nullptr;
    }
};

const BarRow kBars[] = {
    {"bar128", "128", 128},  {"bar129", "129", 129}, {"bar149", "149", 149},
    {"letters", "abc", 128}, {"none", nullptr, 128},
};

INSTANTIATE_TEST_SUITE_P(MenusPerBar, MenuBarTest, ::testing::ValuesIn(kBars),
                         [](const ::testing::TestParamInfo<BarRow>& info) {
                             return std::string(info.param.name);
                         });

TEST_P(MenuBarTest, ItemsIdsAndTheEnabledSurveyCommands) {
    const int bar = GetParam().bar;
    QStringList titles;
    for (QAction* a : frame().menuBar()->actions())
        titles.append(a->text());
    QStringList expected_titles{"&Datei",  "&Bearbeiten", "&Filter",  "Ein&stellungen", "&Erzeugen",
                                "&Ändern", "&Zoomen",     "&Ansicht", "&Information"};
    if (bar == 149)
        expected_titles.append(QStringLiteral("&V2-Punkt"));
    expected_titles.append(QStringLiteral("&?"));
    EXPECT_EQ(titles, expected_titles);

    QMenu* file = menu(QStringLiteral("&Datei"));
    QStringList imports{"&CADdy", "&DXF=32839"};
    if (bar == 129)
        imports << "&Koordinatendatei=32932"
                << "&Asc=32960";
    imports << "&SICAD=32995";
    EXPECT_EQ(items(submenu(file, QStringLiteral("&Import"))), imports);
    QStringList file_items = items(file);
    const qsizetype after_import = file_items.indexOf(QStringLiteral("&Import")) + 1;
    if (bar == 128) {
        EXPECT_EQ(file_items.value(after_import), QStringLiteral("-"));
        EXPECT_EQ(submenu(file, QStringLiteral("&Export")), nullptr);
    } else {
        EXPECT_EQ(file_items.value(after_import), QStringLiteral("&Export"));
        EXPECT_EQ(items(submenu(file, QStringLiteral("&Export"))),
                  (QStringList{"&CADdy=32842", "&DXF=32841"}));
    }
    const QStringList change = items(menu(QStringLiteral("&Ändern")));
    const qsizetype after_trim = change.indexOf(QStringLiteral("&Trimmen=32835")) + 1;
    EXPECT_EQ(change.value(after_trim) == QStringLiteral("&Fasen=32846"), bar == 129);
    if (bar == 149) {
        EXPECT_EQ(items(menu(QStringLiteral("&V2-Punkt"))),
                  (QStringList{"&Erzeugen=32977", "&Suchen=32979", "&Verschieben=33001",
                               "&Löschen=32978", "&Nummer ändern=32980", "&Gestaltung ändern=32981",
                               "-", "&Koordinatendatei lesen=32932",
                               "&Koordinatendatei schreiben=32983", "-", "Daten anzeigen=32984"}));
    }

    // The survey and export commands the bar reaches: those with a handler enabled, the prompts'
    // commands only with their prompts, none while a loop runs; those without stay disabled.
    std::set<int> reached;
    for (const auto& e : res::main_menu_bar(bar))
        reached.insert(e.id);
    velmar::CVelmarView* view = frame().view();
    ASSERT_NE(view, nullptr);
    const std::set<int> handled{32932, 32983, 32984, 33001, 32977, 32979, 32842};
    const std::set<int> unhandled{32960, 33002, 32846, 32841, 32978, 32980, 32981};
    const auto enabled_among = [&](const std::set<int>& ids) {
        std::set<int> on;
        for (const int id : ids)
            if (reached.count(id) != 0 && enabled(id))
                on.insert(id);
        return on;
    };
    std::set<int> expected;
    for (const int id : handled)
        if (reached.count(id) != 0)
            expected.insert(id);
    ASSERT_TRUE(velmar::HasTextPrompt());
    ASSERT_TRUE(velmar::HasValuePrompt());
    EXPECT_EQ(enabled_among(handled), expected);
    EXPECT_EQ(enabled_among(unhandled), std::set<int>{});

    const velmar::TextPrompt text = velmar::SetTextPrompt({});
    expected.erase(32977);
    expected.erase(32979);
    EXPECT_EQ(enabled_among(handled), expected);
    velmar::SetTextPrompt(text);
    const velmar::ValuePrompt value = velmar::SetValuePrompt({});
    expected = enabled_among(handled);
    EXPECT_EQ(expected.count(32977), 0u);
    EXPECT_EQ(expected.count(32979), reached.count(32979));
    velmar::SetValuePrompt(value);

    view->SetInteractionState(2);
    EXPECT_EQ(enabled_among(handled), std::set<int>{});
    view->SetInteractionState(0);

    // "&Punktnummer" of the snap menu: where "&Absolut" is, with the text prompt.
    EXPECT_FALSE(enabled(res::ID_POPUP_PUNKTNUMMER));
    view->SetInteractionState(3);
    EXPECT_TRUE(enabled(res::ID_POPUP_PUNKTNUMMER));
    velmar::SetTextPrompt({});
    EXPECT_FALSE(enabled(res::ID_POPUP_PUNKTNUMMER));
    velmar::SetTextPrompt(text);
    view->SetInteractionState(0);
}

} // namespace
