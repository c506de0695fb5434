// The filter calls of the display filters: the kind filter hides the switched-off kinds after
// showing everything, the layer filter calls per layer for the shorter of the visible and hidden
// lists, and each keeps the other's hiding.
#include "kelvo_shim.h"
#include "workspace_support.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace model_test {
namespace {

using Calls = std::vector<std::string>;

// One Kelvo_drawing_set_filter call as the shim records it: type, layer and the rest -1.
std::string filter(int action, int mode, int type = -1, int layer = -1) {
    return "Kelvo_drawing_set_filter(" + std::to_string(action) + ',' + std::to_string(mode) + ',' +
           std::to_string(type) + ',' + std::to_string(layer) + ",-1,-1,4294967295,*)";
}

Calls operator+(Calls a, const Calls& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class FilterOrderTest : public WorkspaceTest {
protected:
    static Calls record(const std::function<void()>& run) { return kelvo_shim::calls_during(run); }
};

TEST_F(FilterOrderTest, KindFilterShowsAllThenHidesTheSwitchedOffKinds) {
    const Calls show_all = {filter(1, -1)};
    struct Row {
        const char* what;
        std::array<int, 6> kinds; // arcs, areas, images, lines, texts, symbols
        Calls hides;
    };
    const Row rows[] = {
        {"all shown", {1, 1, 1, 1, 1, 1}, {}},
        {"areas off", {1, 0, 1, 1, 1, 1}, {filter(-1, 64, 7), filter(-1, 64, 6)}},
        {"images off", {1, 1, 0, 1, 1, 1}, {filter(-1, 64, 19)}},
        {"all off",
         {0, 0, 0, 0, 0, 0},
         {filter(-1, 64, 8), filter(-1, 64, 2), filter(-1, 64, 15), filter(-1, 64, 7),
          filter(-1, 64, 6), filter(-1, 64, 4), filter(-1, 64, 5), filter(-1, 64, 9),
          filter(-1, 64, 19)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ws->display_kinds = row.kinds;
        EXPECT_EQ(record([&] { ws->ApplyKindFilter(); }), show_all + row.hides);
    }
}

TEST_F(FilterOrderTest, LayerFilterCallsForTheShorterList) {
    {
        SCOPED_TRACE("layers 0 and 5 hidden: two calls for everything, four for the two");
        ws->layers.SetVisible(0, 0);
        ws->layers.SetVisible(5, 0);
        EXPECT_EQ(record([&] { ws->ApplyLayerFilter(); }),
                  (Calls{filter(1, 64), filter(4, 64), filter(-1, 64, -1, 0), filter(2, 64, -1, 0),
                         filter(-1, 64, -1, 5), filter(2, 64, -1, 5)}));
    }
    {
        SCOPED_TRACE("only layer 1 visible: everything hidden, then layer 1 shown");
        ws->layers.SetAllVisible(0);
        ws->layers.SetVisible(1, 1);
        EXPECT_EQ(
            record([&] { ws->ApplyLayerFilter(); }),
            (Calls{filter(-1, 64), filter(2, 64), filter(1, 64, -1, 1), filter(4, 64, -1, 1)}));
    }
    {
        SCOPED_TRACE("all visible");
        ws->layers.SetAllVisible(1);
        EXPECT_EQ(record([&] { ws->ApplyLayerFilter(); }), (Calls{filter(1, 64), filter(4, 64)}));
    }
}

TEST_F(FilterOrderTest, HiddenKindsAndHiddenLayersKeepEachOther) {
    // The area flag 0 with layers 0 and 5 hidden: both filters give the layer filter's calls
    // followed by the hiding of polygons and rectangles.
    ws->display_kinds[1] = 0;
    ws->layers.SetVisible(0, 0);
    ws->layers.SetVisible(5, 0);
    const Calls expected = {filter(1, 64),        filter(4, 64),         filter(-1, 64, -1, 0),
                            filter(2, 64, -1, 0), filter(-1, 64, -1, 5), filter(2, 64, -1, 5),
                            filter(-1, 64, 7),    filter(-1, 64, 6)};
    EXPECT_EQ(record([&] { ws->ApplyLayerFilter(); }), expected);
    EXPECT_EQ(record([&] { ws->ApplyKindFilter(); }), expected);
}

TEST_F(FilterOrderTest, PickRestrictions) {
    struct Row {
        const char* what;
        std::function<void()> run;
        Calls calls;
    };
    const Row rows[] = {
        {"one type", [&] { ws->RestrictPickToType(2); }, {filter(2, -1), filter(4, -1, 2)}},
        {"two types",
         [&] { ws->RestrictPickToTypes(4, 5); },
         {filter(2, -1), filter(4, 64, 4), filter(4, 64, 5)}},
        {"all but texts",
         [&] { ws->RestrictPickToAllButTexts(); },
         {filter(4, -1), filter(2, -1, 8)}},
        {"all pickable", [&] { ws->AllowPickAll(); }, {filter(4, -1)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(record(row.run), row.calls);
    }
}

} // namespace
} // namespace model_test
