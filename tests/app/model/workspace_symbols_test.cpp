// Symbols inserted by name from the current category's folder, dissolved symbols, and the
// auxiliary lines on layer 1111: their ends across the sheet, their attributes, the layer new
// elements get afterwards, and deleting them all.
#include "workspace_support.h"

#include <cmath>
#include <string>
#include <vector>

namespace model_test {
namespace {

constexpr int kGuideLayer = 1111;
const double kNoScale[2] = {0.0, 0.0};

// The elements of the current drawing; nothing selected afterwards.
int element_count() {
    int32_t count = 0;
    int32_t s = -1;
    if (Kelvo_pick_all(1, &s) != 0)
        return 0;
    Kelvo_pick_get_count(&count, &s);
    Kelvo_pick_clear(&s);
    return count;
}

int engine_layer() {
    int32_t layer = -1;
    int32_t s = -1;
    Kelvo_layer_get(&layer, &s);
    return layer;
}

// The workspace on the test symbol folder: "ALLGEM" holds BAUM.VLM and Tuer.vlm, "ARCHI1" is
// empty. The sheet is an A3 sheet from (0, 0) to (420, 297).
class SymbolsTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        std::filesystem::copy(std::filesystem::path(VELMAR_FIXTURES) / "app" / "SYMBOLE",
                              start / "SYMBOLE", std::filesystem::copy_options::recursive);
        ws->sheet_x_min = 0.0;
        ws->sheet_y_min = 0.0;
        ws->sheet_x_max = 420.0;
        ws->sheet_y_max = 297.0;
    }
    // The bounds of the selection.
    static std::pair<kelvo_point, kelvo_point> picked_bounds() {
        kelvo_point a{0.0, 0.0};
        kelvo_point b{0.0, 0.0};
        int32_t s = -1;
        Kelvo_pick_inquire_bounds(&a, &b, &s);
        EXPECT_EQ(s, 0);
        return {a, b};
    }
};

// The door, hinge at the reference point: jambs down to -0.24, leaf and swing up to 1, the wall
// opening 1 wide. Turned and scaled about the point it is placed at.
TEST_F(SymbolsTest, SymbolsAreTurnedAndScaledAboutTheirPoint) {
    struct Row {
        double angle;
        double sx, sy;
        kelvo_point low, high;
    };
    const Row rows[] = {
        {0.0, 0.0, 0.0, {150.0, 149.76}, {151.0, 151.0}},
        {90.0, 0.0, 0.0, {149.0, 150.0}, {150.24, 151.0}},
        {0.0, 2.0, 2.0, {150.0, 149.52}, {152.0, 152.0}},
        // The engine takes no factor 0: the symbol keeps its size.
        {0.0, 2.0, 0.0, {150.0, 149.76}, {151.0, 151.0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.angle << " " << r.sx << " " << r.sy);
        const double scale[2] = {r.sx, r.sy};
        ASSERT_EQ(ws->InsertSymbol(150.0, 150.0, r.angle, scale, "Tuer", 0), 1);
        ASSERT_EQ(selected_count(), 1);
        const auto [low, high] = picked_bounds();
        // The program's pi, 3.1415926, turns by a little less than 90 degrees.
        EXPECT_NEAR(low.x, r.low.x, 1e-7);
        EXPECT_NEAR(low.y, r.low.y, 1e-7);
        EXPECT_NEAR(high.x, r.high.x, 1e-7);
        EXPECT_NEAR(high.y, r.high.y, 1e-7);
        ws->InquirePicked(1);
        EXPECT_EQ(ws->element.kind, KELVO_SYMBOL);
        // Imported symbols carry no file title.
        EXPECT_EQ(assoz(8), "<none>");
    }
    EXPECT_TRUE(messages.texts.empty());
    // Clear 1 leaves nothing selected.
    ASSERT_EQ(ws->InsertSymbol(150.0, 150.0, 0.0, kNoScale, "BAUM", 1), 1);
    EXPECT_EQ(selected_count(), 0);
}

TEST_F(SymbolsTest, MissingSymbolsAreReportedWithTheirFullName) {
    // BAUM.VLM lies in "ALLGEM" and in the engine's drawings folder, the start directory as in
    // the program, not in "ARCHI1".
    ASSERT_EQ(ws->ExitEngine(), 1);
    write_bytes(start / "INIT/CONFIG",
                "KV_COL_PTH ./\nKV_FNT_PTH ./\nKV_DRW_PTH " + start.dir.path().string() + "/\n");
    ASSERT_EQ(ws->InitEngine(handle(), nullptr), 1);
    std::filesystem::copy_file(start / "SYMBOLE/ALLGEM/BAUM.VLM", start / "BAUM.VLM");
    const int before = element_count();
    ASSERT_EQ(ws->SetSymbolCategory(1), 1);
    for (const char* name : {"BAUM", "FEHLT"}) {
        EXPECT_EQ(ws->InsertSymbol(150.0, 150.0, 0.0, kNoScale, name, 1), 0) << name;
        ASSERT_FALSE(messages.texts.empty());
        const std::string full = ws->GetSymbolDirectory() + name + ".VLM";
        EXPECT_EQ(messages.texts.back(), "Symbol nicht vorhanden !\n" + full + " CODE:8");
    }
    EXPECT_EQ(element_count(), before);
}

TEST_F(SymbolsTest, NamesThatLeaveTheFolderAreRefused) {
    ASSERT_EQ(ws->SetSymbolCategory(1), 1);
    const int before = element_count();
    // Each would reach BAUM.VLM in "ALLGEM" or the start directory if it were taken.
    std::filesystem::copy_file(start / "SYMBOLE/ALLGEM/BAUM.VLM", start / "BAUM.VLM");
    const std::string absolute = (start / "SYMBOLE/ALLGEM/BAUM").string();
    const std::string names[] = {"..\\ALLGEM\\BAUM",
                                 "../ALLGEM/BAUM",
                                 "..\\..\\BAUM",
                                 absolute,
                                 "C:BAUM",
                                 "BAUM\x01",
                                 ".",
                                 "..",
                                 "",
                                 std::string(120, 'A')};
    for (const std::string& name : names) {
        messages.texts.clear();
        EXPECT_EQ(ws->InsertSymbol(150.0, 150.0, 0.0, kNoScale, name, 1), 0) << name;
        ASSERT_EQ(messages.texts.size(), 1u) << name;
        EXPECT_EQ(messages.texts[0],
                  "Symbol nicht vorhanden !\n" + ws->GetSymbolDirectory() + name + ".VLM");
    }
    EXPECT_EQ(element_count(), before);
    // A name in another letter case finds its file.
    ASSERT_EQ(ws->SetSymbolCategory(0), 1);
    EXPECT_EQ(ws->InsertSymbol(150.0, 150.0, 0.0, kNoScale, "baum", 1), 1);
    EXPECT_EQ(element_count(), before + 1);
}

TEST_F(SymbolsTest, DissolvingASymbolLeavesItsElements) {
    const int before = element_count();
    ASSERT_EQ(ws->InsertSymbol(150.0, 150.0, 0.0, kNoScale, "BAUM", 0), 1);
    ASSERT_EQ(ws->DissolveSymbol(), 1);
    // The crown, six branches and the trunk.
    EXPECT_EQ(element_count(), before + 8);
    EXPECT_TRUE(messages.texts.empty());

    int32_t s = -1;
    Kelvo_pick_clear(&s);
    EXPECT_EQ(ws->DissolveSymbol(), 0);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0].rfind("Symbol konnte nicht aufgelöst werden ! CODE:", 0), 0u)
        << messages.texts[0];
}

TEST_F(SymbolsTest, GuideLinesReachAcrossTheSheetOnTheirLayer) {
    struct Row {
        char kind; // h, v or r (45 degrees)
        kelvo_point at;
        kelvo_point a, b;
    };
    // Half-length 420 both ways, degrees taken with the program's pi.
    const auto polar = [](double degrees) {
        const double a = degrees * 3.1415926 / 180.0;
        return kelvo_point{210.0 + 420.0 * std::cos(a), 148.5 + 420.0 * std::sin(a)};
    };
    const Row rows[] = {
        {'v', {100.0, 350.0}, {100.0, 0.0}, {100.0, 350.0}},
        {'v', {50.0, 100.0}, {50.0, 0.0}, {50.0, 297.0}},
        {'h', {-20.0, 50.0}, {-20.0, 50.0}, {420.0, 50.0}},
        {'h', {200.0, 100.0}, {0.0, 100.0}, {420.0, 100.0}},
        {'r', {210.0, 148.5}, polar(45.0), polar(225.0)},
    };
    ASSERT_EQ(ws->layers.SetWorkLayer(5), 1);
    int created = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.kind << " " << r.at.x << " " << r.at.y);
        const int ok = r.kind == 'h'   ? ws->CreateGuideLineHorizontal(r.at.x, r.at.y)
                       : r.kind == 'v' ? ws->CreateGuideLineVertical(r.at.x, r.at.y)
                                       : ws->CreateGuideLineRotated(r.at.x, r.at.y, 45.0);
        ASSERT_EQ(ok, 1);
        ++created;
        // The line is drawn and left unselected, so that the next creation's layer step
        // cannot move it off its layer.
        int32_t picked = -1, s = -1;
        Kelvo_pick_get_count(&picked, &s);
        EXPECT_EQ(picked, 0);
        velmar::CElementInfo last;
        model_test::for_each_element([&] {
            ws->InquirePicked(1);
            last = ws->element;
        });
        ws->element = last;
        ASSERT_EQ(ws->element.kind, KELVO_LINE);
        const std::vector<kelvo_point> ends(last.points.begin(),
                                            last.points.begin() + last.point_count);
        ASSERT_EQ(ends.size(), 2u);
        EXPECT_NEAR(ends[0].x, r.a.x, 1e-6);
        EXPECT_NEAR(ends[0].y, r.a.y, 1e-6);
        EXPECT_NEAR(ends[1].x, r.b.x, 1e-6);
        EXPECT_NEAR(ends[1].y, r.b.y, 1e-6);
        EXPECT_EQ(ws->element.layer, kGuideLayer);
        EXPECT_EQ(ws->element.line_color, 3);
        EXPECT_EQ(ws->element.line_type, 1);
        EXPECT_EQ(ws->element.line_width, 0);
        EXPECT_EQ(ws->element.id, 0);
        // New elements go to the work layer again.
        EXPECT_EQ(engine_layer(), 5);
    }
    EXPECT_TRUE(messages.texts.empty());

    // A symbol made right after a guide line, before any settings are applied, lands on the
    // work layer.
    ASSERT_EQ(ws->InsertSymbol(150.0, 150.0, 0.0, kNoScale, "BAUM", 0), 1);
    ws->InquirePicked(1);
    EXPECT_EQ(ws->element.layer, 5);
    EXPECT_EQ(created, 5);
}

TEST_F(SymbolsTest, DeletingGuideLinesTakesLayer1111Only) {
    EXPECT_EQ(ws->DeleteGuideLines(), 0);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Keine Hilfslinien vorhanden !"});

    const int before = element_count();
    ASSERT_EQ(ws->layers.SetWorkLayer(5), 1);
    ws->SetLayer(5);
    ASSERT_EQ(ws->CreateLine(0.0, 0.0, 10.0, 10.0, 1), 1);
    ASSERT_EQ(ws->CreateGuideLineHorizontal(10.0, 10.0), 1);
    ASSERT_EQ(ws->CreateGuideLineVertical(10.0, 10.0), 1);
    ASSERT_EQ(ws->CreateGuideLineRotated(10.0, 10.0, 30.0), 1);
    ASSERT_EQ(element_count(), before + 4);

    messages.texts.clear();
    ASSERT_EQ(ws->DeleteGuideLines(), 1);
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(element_count(), before + 1);
    EXPECT_EQ(selected_count(), 0);
    int32_t s = -1;
    EXPECT_EQ(Kelvo_pick_layer(5, &s), 0);
    EXPECT_EQ(selected_count(), 1);
    EXPECT_EQ(ws->DeleteGuideLines(), 0);
}

} // namespace
} // namespace model_test
