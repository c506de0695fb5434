// The element-kind and layer filters and the search by object name: when they are enabled, what
// the picture shows after OK and after cancel, and where the search leaves the view.
#include "view_support.h"

#include "app/dialogs/darzustellende_elemente_dlg.h"
#include "app/model/text_prompt.h"
#include "app/workspace_dialogs/darstellungsfolien_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace shell_test {
namespace {

namespace res = velmar::res;
using Kinds = std::array<int, 6>;

class ViewKindFilterTest : public ViewTest {
protected:
    // Answers the next kind dialog: records the checked states it opened with (in the order of
    // the values), toggles the boxes and presses button (1 OK, 2 cancel).
    void answer_kinds(const std::vector<int>& toggles, int button) {
        opened.clear();
        QTimer::singleShot(0, [this, toggles, button] {
            auto* dlg = dynamic_cast<velmar::CDarzustellendeElementeDlg*>(
                QApplication::activeModalWidget());
            if (dlg == nullptr)
                return;
            for (const int id : {1034, 1031, 1032, 1029, 1030, 1033})
                opened.push_back(qobject_cast<QCheckBox*>(dlg->GetDlgItem(id))->isChecked() ? 1
                                                                                            : 0);
            for (const int id : toggles)
                qobject_cast<QCheckBox*>(dlg->GetDlgItem(id))->click();
            qobject_cast<QPushButton*>(dlg->GetDlgItem(button))->click();
        });
    }
    void run_kind_filter(const std::vector<int>& toggles, int button) {
        answer_kinds(toggles, button);
        ASSERT_TRUE(view->OnCmdMsg(res::ID_FILTER_ELEMENTTYPEN, nullptr));
        settle();
    }
    // Answers the next layer tree: clicks the items of the layers (mode 0 switches them) and
    // presses button (1 OK, 2 cancel).
    void run_layer_filter(const std::vector<int>& layers, int button) {
        QTimer::singleShot(0, [layers, button] {
            auto* dlg =
                dynamic_cast<velmar::CDarstellungsfolienDlg*>(QApplication::activeModalWidget());
            if (dlg == nullptr)
                return;
            for (const int layer : layers)
                dlg->Tree()->setCurrentItem(dlg->LayerItem(layer));
            qobject_cast<QPushButton*>(dlg->GetDlgItem(button))->click();
        });
        ASSERT_TRUE(view->OnCmdMsg(res::ID_FILTER_FOLIEN, nullptr));
        settle();
    }
    // Whether a pixel within three of the world point differs from the background (a filled
    // circle shows a dotted pattern).
    bool drawn_at(double x, double y, std::uint32_t background) {
        const kelvo_device_point p = device(x, y);
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (pixel(p.x + dx, p.y + dy) != background)
                    return true;
        return false;
    }
    // A new element of the current drawing carrying the object name.
    static void add_named(int32_t type, uint32_t id, const std::vector<kelvo_point>& points,
                          const std::string& name) {
        int32_t s = -1;
        ASSERT_EQ(Kelvo_element_new(type, static_cast<int16_t>(points.size()),
                                    points.empty() ? nullptr : points.data(), 0, nullptr, &id, &s),
                  0);
        ASSERT_EQ(Kelvo_pick_clear(&s), 0);
        ASSERT_EQ(Kelvo_pick_id(id, 0, &s), 0);
        ASSERT_EQ(Kelvo_pick_set_assoz(10, 0, name.data(), static_cast<int32_t>(name.size()), &s),
                  0);
        ASSERT_EQ(Kelvo_pick_clear(&s), 0);
    }
    static int picked_count() {
        int32_t count = -1;
        int32_t s = -1;
        Kelvo_pick_get_count(&count, &s);
        return count;
    }

    std::vector<int> opened;
};

TEST_F(ViewKindFilterTest, EnabledWhileTheEngineRunsAndNoLoopDoesAndSearchWithATextPrompt) {
    view = new velmar::CVelmarView(doc);
    EXPECT_FALSE(enabled(res::ID_FILTER_ELEMENTTYPEN));
    close_view();
    start_view();
    EXPECT_TRUE(enabled(res::ID_FILTER_ELEMENTTYPEN));
    EXPECT_TRUE(enabled(res::ID_FILTER_FOLIEN));
    EXPECT_TRUE(enabled(res::IDC_AKT_FOLIE));
    view->interaction_state = 2;
    EXPECT_FALSE(enabled(res::ID_FILTER_ELEMENTTYPEN));
    EXPECT_FALSE(enabled(res::ID_FILTER_FOLIEN));
    EXPECT_FALSE(enabled(res::IDC_AKT_FOLIE));
    view->interaction_state = 0;
    const velmar::TextPrompt previous = velmar::SetTextPrompt(nullptr);
    EXPECT_FALSE(enabled(res::ID_INFO_OBJEKT_SUCHEN));
    {
        const model_test::TextPrompts prompts({});
        EXPECT_TRUE(enabled(res::ID_INFO_OBJEKT_SUCHEN));
    }
    velmar::SetTextPrompt(previous);
}

TEST_F(ViewKindFilterTest, OkHidesTheUntickedKindOnThePictureAndCancelChangesNothing) {
    start_view();
    add_lines(1, 100.0);
    ASSERT_EQ(ws().CreateCircle(50.0, -50.0, 70.0, -50.0, 1), 1);
    ws().FitDrawingBounds();
    view->OnZoomenOriginal();
    settle();
    const kelvo_device_point empty = device(50.0, -15.0);
    const std::uint32_t background = pixel(empty.x, empty.y);
    ASSERT_TRUE(drawn_at(50.0, 0.0, background));
    ASSERT_TRUE(drawn_at(50.0, -50.0, background));

    // Cancel after unticking "Strecken": flags and picture as they were.
    const QImage before = surface();
    run_kind_filter({1029}, 2);
    EXPECT_EQ(opened, (std::vector<int>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(ws().display_kinds, (Kinds{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(surface(), before);

    // OK: every kind but the lines shows.
    run_kind_filter({1029}, 1);
    EXPECT_EQ(ws().display_kinds, (Kinds{1, 1, 1, 0, 1, 1}));
    EXPECT_FALSE(drawn_at(50.0, 0.0, background));
    EXPECT_TRUE(drawn_at(50.0, -50.0, background));

    // The dialog opens with the flags as they stand; ticking the lines shows them again.
    run_kind_filter({1029}, 1);
    EXPECT_EQ(opened, (std::vector<int>{1, 1, 1, 0, 1, 1}));
    EXPECT_EQ(ws().display_kinds, (Kinds{1, 1, 1, 1, 1, 1}));
    EXPECT_TRUE(drawn_at(50.0, 0.0, background));
    EXPECT_TRUE(drawn_at(50.0, -50.0, background));
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(ViewKindFilterTest, LayerFilterOkHidesSwitchedLayersKeepsLayerZeroAndCancelChangesNothing) {
    start_view();
    // One line on each of the layers 0, 7 and 8.
    const int layers[] = {0, 7, 8};
    for (std::size_t i = 0; i < std::size(layers); ++i) {
        ws().SetLayer(layers[i]);
        const double y = -20.0 * static_cast<double>(i);
        ASSERT_EQ(ws().CreateLine(0.0, y, 100.0, y, 1), 1);
    }
    ws().FitDrawingBounds();
    view->OnZoomenOriginal();
    settle();
    const kelvo_device_point empty = device(50.0, -10.0);
    const std::uint32_t background = pixel(empty.x, empty.y);
    const auto shown = [&] {
        std::vector<bool> on;
        for (std::size_t i = 0; i < std::size(layers); ++i)
            on.push_back(drawn_at(50.0, -20.0 * static_cast<double>(i), background));
        return on;
    };
    ASSERT_EQ(shown(), (std::vector<bool>{true, true, true}));
    const int work_layer = ws().layers.GetWorkLayer();

    // Cancel after switching layer 8 off: flags and picture as they were.
    const QImage before = surface();
    run_layer_filter({8}, 2);
    EXPECT_EQ(ws().layers.IsVisible(8), 1);
    EXPECT_EQ(surface(), before);

    // OK after switching layer 7 off: its line goes; layer 0, which the tree does not show,
    // keeps its flag and its line.
    run_layer_filter({7}, 1);
    EXPECT_EQ(ws().layers.IsVisible(0), 1);
    EXPECT_EQ(ws().layers.IsVisible(7), 0);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, true}));

    // Switched on again, it shows again.
    run_layer_filter({7}, 1);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(ws().layers.GetWorkLayer(), work_layer);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(ViewKindFilterTest, SearchByObjectNameCentresTheFoundElementsFirstPoint) {
    start_view();
    add_named(KELVO_LINE, 1, {{0.0, 0.0}, {100.0, 0.0}}, "Haus");
    add_named(KELVO_LINE, 2, {{300.0, 200.0}, {400.0, 200.0}}, "Zaun Nord");
    add_named(KELVO_INFO, 3, {}, "Notiz"); // an element without points
    ws().FitDrawingBounds();
    view->OnZoomenOriginal();
    settle();
    const double scale = ws().zoom_scale;
    const double cx = ws().zoom_center_x;
    const double cy = ws().zoom_center_y;

    // Cancel, an unknown name and an empty one (which every name begins with) leave the view.
    const model_test::TextPrompts prompts(
        {{false, "Haus"}, {true, "Garten"}, {true, ""}, {true, "Notiz"}, {true, "Zaun"}});
    const struct {
        std::vector<std::string> messages;
    } refused[] = {{{}},
                   {{"Objekt nicht gefunden !"}},
                   {{"Objekt nicht gefunden !", "Objekt nicht gefunden !"}}};
    for (const auto& r : refused) {
        ASSERT_TRUE(view->OnCmdMsg(res::ID_INFO_OBJEKT_SUCHEN, nullptr));
        settle();
        EXPECT_EQ(messages.texts, r.messages);
        EXPECT_EQ(picked_count(), 0);
        EXPECT_EQ(ws().zoom_center_x, cx);
        EXPECT_EQ(ws().zoom_center_y, cy);
    }

    // Found without points: selected, the view left where it is.
    ASSERT_TRUE(view->OnCmdMsg(res::ID_INFO_OBJEKT_SUCHEN, nullptr));
    settle();
    EXPECT_EQ(messages.texts.size(), 2u);
    EXPECT_EQ(picked_count(), 1);
    EXPECT_EQ(ws().zoom_scale, scale);
    EXPECT_EQ(ws().zoom_center_x, cx);
    EXPECT_EQ(ws().zoom_center_y, cy);

    // Found: selected, its first point in the middle of the view at the same scale.
    ASSERT_TRUE(view->OnCmdMsg(res::ID_INFO_OBJEKT_SUCHEN, nullptr));
    settle();
    EXPECT_EQ(messages.texts.size(), 2u);
    EXPECT_EQ(picked_count(), 1);
    EXPECT_EQ(ws().zoom_scale, scale);
    EXPECT_EQ(ws().zoom_center_x, 300.0);
    EXPECT_EQ(ws().zoom_center_y, 200.0);
    const kelvo_device_point p = device(300.0, 200.0);
    EXPECT_LE(std::abs(p.x - view->width() / 2), 1);
    EXPECT_LE(std::abs(p.y - view->height() / 2), 1);
    EXPECT_EQ(prompts.prompts, (std::vector<std::string>(5, "Objektname:")));
}

} // namespace
} // namespace shell_test
