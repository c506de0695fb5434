// The selection loop on a real window surface: clicks, groups, areas hit inside, windows dragged
// either way, the pick popup, and every way out with the capture released.
#include "loop_support.h"

#include "app/model/layer_dialog_slot.h"
#include "app/res/resource_ids.h"
#include "platform/appkit/menus.h"
#include "platform/appkit/modal_loop.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>

#include <algorithm>
#include <optional>
#include <set>

using model_test::post_command;
using model_test::StatusPanes;

namespace {

namespace appkit = platform::appkit;
namespace wnd = platform::wnd;

class SelectTest : public model_test::SurfaceTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        add_line(120.0, 100.0, 280.0, 100.0, 1);
        // A multiline's members share a group.
        add_line(120.0, 200.0, 280.0, 200.0, 2);
        add_line(120.0, 210.0, 280.0, 210.0, 3);
        for (const uint32_t id : {2u, 3u}) {
            int32_t s = -1;
            Kelvo_pick_clear(&s);
            Kelvo_pick_id(id, 0, &s);
            Kelvo_pick_set_group(7, &s);
        }
        const kelvo_point area[4] = {
            {150.0, 130.0}, {250.0, 130.0}, {250.0, 170.0}, {150.0, 170.0}};
        ASSERT_EQ(ws->CreateArea(area, 4, 0), 1);
        int32_t s = -1;
        // No id is passed to CreateArea, so the area gets its id here. This relies on the new area
        // still being picked after its creation; the pick must not be cleared any earlier.
        Kelvo_pick_set_id(4, &s);
        Kelvo_pick_clear(&s);
        // Taken last, with all elements drawn and nothing picked. Tests compare against it to see
        // whether a band is on the surface, so they must clear the selection first.
        plain = surface();
    }

    // Runs the selection loop while the steps run; answers its result.
    int select(std::vector<std::function<void()>> steps, int full = 0) {
        // The steps have to be handed over before Select is called, because Select returns only
        // when its loop ends. They run from inside the loop, and one of them must end it.
        script(std::move(steps));
        return ws->Select(view.get(), &panes.bar, full);
    }
    // The ids (1..4) of the selected elements; the selection stays.
    static std::set<uint32_t> selected_ids() { return selected_among({1, 2, 3, 4}); }

    StatusPanes panes;
    QImage plain;
};

TEST_F(SelectTest, AClickSelectsTheElementOrItsWholeGroup) {
    // Escape does not end the loop: if it did, the result would not be 1 and the click in the
    // second step would select nothing.
    EXPECT_EQ(select({[&] { model_test::press_key(view.get(), Qt::Key_Escape); },
                      [&] { click(Qt::LeftButton, at(200.0, 100.0)); }}),
              1);
    EXPECT_EQ(selected_ids(), (std::set<uint32_t>{1}));
    EXPECT_EQ(ws->element.kind, KELVO_LINE);
    // The prompt is overwritten with 20 blanks when the loop ends, so a test that wants the prompt
    // must read it in a step.
    EXPECT_EQ(panes.pane(0), QString(20, QLatin1Char(' ')));
    EXPECT_EQ(wnd::capture_window(), nullptr);

    EXPECT_EQ(select({[&] { click(Qt::LeftButton, at(200.0, 200.0)); }}), 1);
    EXPECT_EQ(selected_ids(), (std::set<uint32_t>{2, 3}));
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(SelectTest, InsideAnAreaHitsItForAreasButNotForLines) {
    ws->selection_kind = 7;
    // Filled inside the loop because pane 0 is blanked at its end. Pane 1 keeps its text and can
    // be checked afterwards.
    QString prompt;
    EXPECT_EQ(select({[&] {
                  prompt = panes.pane(0);
                  // The point is 20 units from the nearest edge of the area (y = 150 against 130
                  // and 170), so it is the inside that is hit and not the outline.
                  click(Qt::LeftButton, at(200.0, 150.0));
              }}),
              1);
    EXPECT_EQ(prompt, "Fläche o. Pixelbild am Rand antippen");
    EXPECT_EQ(panes.pane(1), "Auswahl über mittlere Maustaste o. Leertaste");
    EXPECT_EQ(ws->element.kind, KELVO_POLYGON);

    ws->selection_kind = 2;
    EXPECT_EQ(select({[&] { click(Qt::LeftButton, at(200.0, 150.0)); },
                      // The loop goes on after the message; only lines can be hit.
                      [&] { click(Qt::LeftButton, at(200.0, 200.0)); }}),
              1);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Keine Strecke gefunden !"});
    EXPECT_EQ(selected_ids(), (std::set<uint32_t>{2, 3}));
    EXPECT_EQ(ws->selection_kind, 2); // the kind stays for the next selection
}

TEST_F(SelectTest, WindowsDraggedBothWaysSelectTheSame) {
    std::vector<std::set<uint32_t>> found;
    const QPoint low_left = at(110.0, 90.0);
    const QPoint up_right = at(290.0, 180.0);
    for (const auto& [from, to] : {std::pair{low_left, up_right}, std::pair{up_right, low_left}}) {
        // Set anew for each direction, since the kind outlasts a selection. With this kind the
        // first click on an empty spot opens a window instead of reporting a miss.
        ws->selection_kind = 99;
        bool band_shown = false;
        // The pointer first stops 5 pixels short in both directions. The band is looked for in a
        // step of its own, before the last move and the closing click, because it must be gone
        // once the loop ends.
        EXPECT_EQ(select({[&] { click(Qt::LeftButton, from); }, [&] { move(to - QPoint(5, 5)); },
                          [&] {
                              band_shown = surface() != plain;
                              move(to);
                          },
                          [&] { click(Qt::LeftButton, to); }}),
                  1);
        EXPECT_TRUE(band_shown);
        EXPECT_FALSE(overlay().IsShown(velmar::kSlotSelectBand));
        found.push_back(selected_ids());
        int32_t s = -1;
        // Selected elements would spoil the comparison with the plain surface, and the second pass
        // has to start without a selection too.
        Kelvo_pick_clear(&s);
        EXPECT_EQ(surface(), plain);
    }
    EXPECT_EQ(found[0], (std::set<uint32_t>{1, 4})); // the line and the area, not the multiline
    EXPECT_EQ(found[1], found[0]);
}

TEST_F(SelectTest, MiddleButtonOrSpaceMidDragErasesTheBandAndTheChosenKindStays) {
    for (const bool space : {false, true}) {
        SCOPED_TRACE(space ? "space" : "middle button");
        ws->selection_kind = 99;
        bool erased = false;
        QString prompt;
        EXPECT_EQ(select({[&] { click(Qt::LeftButton, at(110.0, 90.0)); },
                          [&] { move(at(290.0, 180.0)); },
                          [&] {
                              ASSERT_NE(surface(), plain);
                              // Arranged before the key or click that opens the pop-up, so that
                              // the choice is ready when the menu appears.
                              velmar_test::choose_popup_item(QStringLiteral("&Strecke"));
                              if (space)
                                  model_test::press_key(view.get(), Qt::Key_Space);
                              else
                                  click(Qt::MiddleButton, at(290.0, 180.0));
                              erased = surface() == plain;
                          },
                          // The choice arrives as a command once the pop-up has gone.
                          [&] {
                              // Waits up to a second while events go on being handled. The kind
                              // was 99 at the start, so a value of 2 can only come from the menu
                              // choice.
                              EXPECT_TRUE(
                                  QTest::qWaitFor([&] { return ws->selection_kind == 2; }, 1000));
                              prompt = panes.pane(0);
                          },
                          // No band any more: a click picks a line.
                          [&] { click(Qt::LeftButton, at(200.0, 100.0)); }}),
                  1);
        EXPECT_TRUE(erased);
        EXPECT_EQ(prompt, "Strecke antippen");
        EXPECT_EQ(ws->selection_kind, 2);
        EXPECT_EQ(selected_ids(), (std::set<uint32_t>{1}));
    }
    // The next selection starts with lines.
    QString prompt;
    // Nothing sets the kind here: the prompt for lines comes from the choice made in the previous
    // loop. The right click then cancels, hence the result 0.
    EXPECT_EQ(select({[&] {
                  prompt = panes.pane(0);
                  right_click();
              }}),
              0);
    EXPECT_EQ(prompt, "Strecke antippen");
}

TEST_F(SelectTest, EveryCancelReleasesTheCapture) {
    struct Row {
        const char* name;
        std::function<void()> end;
        std::vector<std::string> messages;
    };
    const Row rows[] = {
        {"right button", [&] { right_click(); }, {}},
        {"outside",
         [&] {
             click(Qt::LeftButton, {700, 10});
         },
         {}},
        {"after a box",
         [&] {
             click(Qt::LeftButton, at(200.0, 60.0));
             EXPECT_EQ(wnd::capture_window(), view->record());
             right_click();
         },
         {"Kein Element gefunden !"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        messages.texts.clear();
        // Reset for each row because the kind survives a selection. With -1 a miss gives the
        // general message, not the one about lines.
        ws->selection_kind = -1;
        bool captured = false;
        EXPECT_EQ(select({[&] { captured = wnd::capture_window() == view->record(); }, row.end}),
                  0);
        EXPECT_TRUE(captured);
        EXPECT_EQ(wnd::capture_window(), nullptr);
        EXPECT_EQ(appkit::ModalLoop::active(), nullptr);
        EXPECT_EQ(messages.texts, row.messages);
        EXPECT_TRUE(selected_ids().empty());
    }
}

TEST_F(SelectTest, ACloseRequestCancelsAndClosesAfterwards) {
    // The close request only ends the loop with result 0. The view stays visible until the events
    // are processed after Select has returned.
    EXPECT_EQ(select({[&] { view->close(); }}), 0);
    EXPECT_TRUE(view->isVisible()); // not inside the loop
    QApplication::processEvents();
    EXPECT_FALSE(view->isVisible());
}

TEST_F(SelectTest, TheFramesBarsShowDisabledWhileTheLoopRuns) {
    QMainWindow frame;
    QToolBar* tools = frame.addToolBar(QStringLiteral("Werkzeuge"));
    tools->addAction(QStringLiteral("&Neu"));
    frame.menuBar()->addMenu(QStringLiteral("&Datei"));
    // A bar that was already disabled before the loop. It shows that the end of the loop restores
    // each bar's earlier state instead of enabling them all.
    QToolBar* off = frame.addToolBar(QStringLiteral("Aus"));
    off->setEnabled(false);
    view->setParent(&frame);
    frame.setCentralWidget(view.get());
    frame.show();
    std::vector<bool> during;
    EXPECT_EQ(select({[&] {
                  during = {frame.menuBar()->isEnabled(), tools->isEnabled(), off->isEnabled()};
                  frame.close();
              }}),
              0);
    EXPECT_EQ(during, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(frame.menuBar()->isEnabled());
    EXPECT_TRUE(tools->isEnabled());
    EXPECT_FALSE(off->isEnabled()); // stays as it was
    // The close asked for during the loop is carried out after it.
    EXPECT_TRUE(frame.isVisible());
    QApplication::processEvents();
    EXPECT_FALSE(frame.isVisible());
    // The main window owns its central widget and would delete it at the end of this scope,
    // although the fixture's pointer owns the view as well. Taking it out and clearing the parent
    // prevents a double deletion.
    frame.takeCentralWidget();
    view->setParent(nullptr);
}

TEST_F(SelectTest, ADestroyedViewEndsTheLoop) {
    // The view goes away while Select is still running with a plain pointer to it. The loop has to
    // notice this, cancel with 0 and leave neither a capture nor an active loop behind.
    EXPECT_EQ(select({[&] { view.reset(); }}), 0);
    EXPECT_EQ(wnd::capture_window(), nullptr);
    EXPECT_EQ(appkit::ModalLoop::active(), nullptr);
}

TEST_F(SelectTest, ForeignCommandsAndKeysAreDroppedWhileTimersRun) {
    model_test::AcceleratedFrame commands(view.get());
    appkit::CommandRouter& router = commands.router;
    const std::vector<int>& ran = commands.target.ran;
    // Keyboard shortcuts work only in the active window. Without this wait the key could be lost
    // for that reason and the test would prove nothing about the loop.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    QTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1);
    EXPECT_EQ(select({[&] { post_command(57600, &router); },
                      [&] { QTest::keyClick(view.get(), Qt::Key_N, Qt::ControlModifier); },
                      [&] { QTest::qWait(10); }, [&] { right_click(); }}),
              0);
    // Delivers anything still queued for the router. If the loop had merely held the command back,
    // it would run now and show up in the list.
    QCoreApplication::sendPostedEvents(&router);
    EXPECT_TRUE(ran.empty());
    EXPECT_GT(ticks, 0);
    // Counter-check: the same key does reach command 57600 outside the loop, so the empty list
    // above was not due to a missing key binding.
    QTest::keyClick(view.get(), Qt::Key_N, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(&router);
    EXPECT_EQ(ran, std::vector<int>{57600}); // the key works again
}

TEST_F(SelectTest, ThePopupNamesTheCurrentDefinitionsAndSelectsAll) {
    QStringList objects;
    std::vector<bool> enabled;
    velmar_test::on_popup([&](QMenu* menu) {
        QAction* sub = velmar_test::popup_item(menu, QStringLiteral("&Aktuelle Objekte"));
        ASSERT_NE(sub, nullptr);
        // The texts are copied while the menu is open and compared only after the loop has ended.
        for (QAction* a : sub->menu()->actions())
            objects.append(a->text());
        for (const char* text : {"&Folien", "V-Punkt", "&Objektname", "&Alles"})
            enabled.push_back(velmar_test::popup_item(menu, QString::fromUtf8(text))->isEnabled());
        // Return on the active entry takes the menu's own keyboard path, just as a user's choice
        // would.
        menu->setActiveAction(velmar_test::popup_item(menu, QStringLiteral("&Alles")));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    EXPECT_EQ(select({[&] { model_test::press_key(view.get(), Qt::Key_Space); }}), 1);
    const auto name = [](const velmar::CObjDefTable& t) {
        return QString::fromLatin1(t.GetCurrentName().c_str());
    };
    EXPECT_EQ(objects,
              (QStringList{"&F :  " + name(ws->area_objects), "&L :  " + name(ws->line_objects),
                           "&P :  " + name(ws->point_objects), "&T :  " + name(ws->text_objects),
                           "&B :  " + name(ws->dimension_objects),
                           "&M :  " + name(ws->multiline_objects)}));
    // No layer dialog or text prompt installed; the survey-point pick needs neither.
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(selected_ids().size(), 4u);
}

TEST_F(SelectTest, SelectionsByDefinitionAndNameEndOrGoOn) {
    // The area carries the current area definition's name.
    EXPECT_EQ(select({[&] { post_command(velmar::res::ID_SELECT_FLAECHENOBJEKT); }}), 1);
    EXPECT_EQ(selected_ids(), (std::set<uint32_t>{4}));
    // The drawing holds only lines and an area, so there is no text object to find. Unlike an
    // unknown object name below, this ends the loop with 0 after the message.
    EXPECT_EQ(select({[&] { post_command(velmar::res::ID_SELECT_TEXTOBJEKT); }}), 0);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Keine Objekte gefunden !"});

    // By object name: an empty name and an unknown one only show the message.
    int32_t s = -1;
    Kelvo_pick_clear(&s);
    Kelvo_pick_id(1, 0, &s);
    // Only element 1 is picked at this point, so it alone carries the name. The 4 matches the
    // length of "Haus".
    Kelvo_pick_set_assoz(10, 0, "Haus", 4, &s);
    Kelvo_pick_clear(&s);
    // One answer for each of the three commands. The first two must leave the loop running,
    // otherwise the third would not be asked for and the result would not be 1.
    const model_test::TextPrompts names({{true, ""}, {true, "Garten"}, {true, "Haus"}});
    messages.texts.clear();
    EXPECT_EQ(select({[&] { post_command(velmar::res::ID_SELECT_OBJEKTNAME); },
                      [&] { post_command(velmar::res::ID_SELECT_OBJEKTNAME); },
                      [&] { post_command(velmar::res::ID_SELECT_OBJEKTNAME); }}),
              1);
    EXPECT_EQ(names.prompts, std::vector<std::string>(3, "Objektname :"));
    EXPECT_EQ(messages.texts,
              (std::vector<std::string>{"Element nicht gefunden !", "Element nicht gefunden !"}));
    EXPECT_EQ(selected_ids(), (std::set<uint32_t>{1}));
}

// A layer dialog that answers from a script: each showing ticks the layers of its entry and
// answers OK, or answers Cancel for an entry without a value. It notes what it was shown.
class ScriptedLayerDialog {
public:
    explicit ScriptedLayerDialog(std::vector<std::optional<std::vector<int>>> answers)
        : answers_(std::move(answers)) {
        // The handler keeps a pointer to this object, so the object must stay in place while it is
        // installed; that is why copying is ruled out below.
        previous_ = velmar::SetLayerDialog(
            [this](velmar::CLayerTable& table, const QString& caption, QWidget* parent) {
                captions.push_back(caption);
                parents.push_back(parent);
                int ticked = 0;
                for (int layer = 0; layer <= table.GetMaxLayer(); ++layer)
                    ticked += table.IsVisible(layer);
                ticked_at_start.push_back(ticked);
                // Copied before the entry is erased, since a reference to it would dangle. The
                // script needs an entry for every showing; an empty list must not be read here.
                const std::optional<std::vector<int>> answer = answers_.front();
                answers_.erase(answers_.begin());
                // Cancel too may leave ticks behind: they must not reach the table's flags.
                for (const int layer : answer.value_or(std::vector<int>{3}))
                    table.SetVisible(layer, 1);
                return answer.has_value();
            });
    }
    // Puts the earlier dialog back, so that no handler points to a destroyed object and later
    // tests find the slot as it was.
    ~ScriptedLayerDialog() { velmar::SetLayerDialog(previous_); }
    ScriptedLayerDialog(const ScriptedLayerDialog&) = delete;
    ScriptedLayerDialog& operator=(const ScriptedLayerDialog&) = delete;

    std::vector<QString> captions;
    std::vector<QWidget*> parents;
    std::vector<int> ticked_at_start;

private:
    std::vector<std::optional<std::vector<int>>> answers_;
    velmar::LayerDialog previous_;
};

// Adds layers to the drawing of the base fixture and records the table's visibility flags, so that
// each test can check that a selection left them alone.
class SelectByLayersTest : public SelectTest {
protected:
    void SetUp() override {
        SelectTest::SetUp();
        // The line on layer 5, the multiline on 7, the area on 1000.
        for (const auto& [id, layer] : {std::pair{1u, 5}, {2u, 7}, {3u, 7}, {4u, 1000}}) {
            int32_t s = -1;
            Kelvo_pick_clear(&s);
            Kelvo_pick_id(id, 0, &s);
            Kelvo_pick_set_layer(layer, &s);
            Kelvo_pick_clear(&s);
        }
        // Flags of the table's own, which no selection may change.
        ws->layers.SetVisible(5, 0);
        // Layer 3 is the one the scripted dialog ticks before a Cancel. As it is off here, a tick
        // that reached the table would change its flag from 0 to 1 and be noticed.
        ws->layers.SetVisible(3, 0);
        flags = layer_flags();
    }
    std::vector<int> layer_flags() const {
        std::vector<int> out;
        for (int layer = 0; layer <= ws->layers.GetMaxLayer(); ++layer)
            out.push_back(ws->layers.IsVisible(layer));
        return out;
    }
    std::vector<int> flags;
};

TEST_F(SelectByLayersTest, TheTickedLayersAreSelectedFromThePopup) {
    const ScriptedLayerDialog dialog({std::vector<int>{5, 1000}});
    bool enabled = false;
    velmar_test::on_popup([&](QMenu* menu) {
        QAction* item = velmar_test::popup_item(menu, QStringLiteral("&Folien"));
        ASSERT_NE(item, nullptr);
        enabled = item->isEnabled();
        menu->setActiveAction(item);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    EXPECT_EQ(select({[&] { model_test::press_key(view.get(), Qt::Key_Space); }}), 1);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(dialog.captions, std::vector<QString>{"Elementauswahl"});
    EXPECT_EQ(dialog.parents, std::vector<QWidget*>{view.get()});
    // The dialog starts with no layer ticked, whatever the flags in the workspace's table are.
    EXPECT_EQ(dialog.ticked_at_start, std::vector<int>{0});
    EXPECT_EQ(selected_ids(), (std::set<uint32_t>{1, 4}));
    EXPECT_EQ(layer_flags(), flags);
    EXPECT_EQ(wnd::capture_window(), nullptr);
}

TEST_F(SelectByLayersTest, CancelGoesOnWithTheLoopAndAnEmptyChoiceSelectsNothing) {
    // The first entry cancels the showing inside the loop, the second answers the direct call
    // further down with OK and no layers.
    const ScriptedLayerDialog dialog({std::nullopt, std::vector<int>{}});
    EXPECT_EQ(select({[&] { post_command(velmar::res::ID_SELECT_FOLIEN); },
                      [&] { click(Qt::LeftButton, at(200.0, 200.0)); }}),
              1);
    EXPECT_EQ(selected_ids(), (std::set<uint32_t>{2, 3}));
    EXPECT_EQ(layer_flags(), flags);

    // OK without a ticked layer still ends the loop, with the selection cleared.
    EXPECT_EQ(ws->SelectByLayers(), 1);
    EXPECT_TRUE(selected_ids().empty());
    EXPECT_EQ(layer_flags(), flags);
    // The cancelled showing left layer 3 ticked, yet the second one starts at 0 again: ticks do
    // not carry over from one showing to the next.
    EXPECT_EQ(dialog.ticked_at_start, (std::vector<int>{0, 0}));
}

TEST_F(SelectByLayersTest, WithoutADialogTheSelectionByLayersCancels) {
    // Holds only if every earlier test has removed its dialog, which the destructor of the
    // scripted dialog takes care of.
    ASSERT_FALSE(velmar::HasLayerDialog());
    EXPECT_EQ(ws->SelectByLayers(), 0);
    EXPECT_EQ(layer_flags(), flags);
}

TEST_F(SelectTest, AllOnAnEmptyDrawingIsNoSelection) {
    int32_t s = -1;
    // Empties the drawing made in SetUp. The command that selects everything then finds nothing,
    // shows the message and ends the loop with 0 instead of 1.
    Kelvo_pick_all(1, &s);
    Kelvo_pick_delete(&s);
    EXPECT_EQ(select({[&] { post_command(velmar::res::ID_SELECT_ALLES); }}), 0);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Keine Objekte gefunden !"});
}

} // namespace
