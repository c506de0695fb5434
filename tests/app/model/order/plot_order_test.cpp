// Plot call order: the engine steps of a plot, its factors and window, the temporary drawings in
// the scratch folder, the refusals, and the edited drawing as it was afterwards.
#include "kelvo_shim.h"
#include "workspace_support.h"

#include "platform/gdi/gdi.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace model_test {
namespace {

class PlotOrderTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        printer_ = platform::gdi::dc_create_image_printer({420, 594}, 210.0, 297.0);
        ASSERT_NE(printer_, nullptr);
        // A drawing with something to pick: the copy of an empty one has nothing to place.
        ASSERT_EQ(ws->CreateLine(120.0, 60.0, 280.0, 240.0, 1), 1);
        ASSERT_EQ(ws->CreateLine(120.0, 240.0, 280.0, 60.0, 1), 1);
        ws->drawing_unit = 0;
        ws->plot_fit_to_sheet = 0;
        ws->plot_frame = 0;
        ws->plot_scale = 1000.0;
        ws->plot_window_x = 100.0;
        ws->plot_window_y = 50.0;
        ws->plot_window_length = 200.0;
        ws->plot_window_height = 200.0;
    }
    void TearDown() override {
        // A new recording lifts the refusals, so that the next test's engine starts.
        kelvo_shim::start();
        kelvo_shim::stop();
        platform::gdi::dc_delete(printer_);
        WorkspaceTest::TearDown();
    }
    kelvo_dc printer() const { return reinterpret_cast<kelvo_dc>(printer_); }
    std::string scratch() const { return ws->GetScratchFolder().string(); }
    std::vector<std::string> plot_calls() {
        return kelvo_shim::calls_during([this] { ws->PlotDrawing(printer()); });
    }
    static int element_count() {
        int32_t count = -1;
        int32_t s = -1;
        Kelvo_drawing_get_element_count(&count, &s);
        return count;
    }
    // The elements of a saved drawing, read into a slot of its own.
    int elements_in_file(const std::string& file) {
        int32_t s = -1;
        Kelvo_drawing_load(scratch().c_str(), file.c_str(), 7, &s);
        const int count = s == 0 ? element_count() : -1;
        Kelvo_drawing_unload(&s);
        ws->SelectDrawing(1);
        return count;
    }
    // After every plot: drawing 1 current, drawing 2 empty.
    void expect_drawing_one_back() {
        int32_t id = 0;
        int32_t s = -1;
        Kelvo_drawing_id_get(&id, &s);
        EXPECT_EQ(id, ws->edited_drawing_id);
        ASSERT_EQ(Kelvo_drawing_select(2, &s), 0);
        EXPECT_EQ(element_count(), 0);
        ws->SelectDrawing(1);
    }

    platform::gdi::Dc* printer_ = nullptr;
};

TEST_F(PlotOrderTest, FactorOfUnitAndScale) {
    struct Case {
        int unit;
        double scale;
        std::vector<std::string> scaled;
    };
    const Case cases[] = {
        {0, 1000.0, {}},
        {1, 100.0, {"Kelvo_pick_scale(0,0,0.1,0.1,*)"}},
        {2, 4.0, {"Kelvo_pick_scale(0,0,0.25,0.25,*)"}},
        {5, 250.0, {}},
    };
    for (const Case& c : cases) {
        ws->drawing_unit = c.unit;
        ws->plot_scale = c.scale;
        kelvo_shim::start();
        EXPECT_EQ(ws->PlotDrawing(printer()), 1);
        kelvo_shim::stop();
        EXPECT_EQ(kelvo_shim::calls_of({"Kelvo_pick_scale"}), c.scaled) << "unit " << c.unit;
    }
    EXPECT_TRUE(messages.texts.empty());
}

// The window (100, 200) 50 x 30 in metres at 1 : 500 with the origin (20, 10) mm: moved to the
// sheet's corner, doubled, moved to the origin; bounds and page from the placed window. A
// second plot with the same settings makes the same calls.
TEST_F(PlotOrderTest, WindowPlacedOnTheSheetTheSameEachTime) {
    ws->plot_scale = 500.0;
    ws->plot_window_x = 100.0;
    ws->plot_window_y = 200.0;
    ws->plot_window_length = 50.0;
    ws->plot_window_height = 30.0;
    ws->plot_origin_x = 20.0;
    ws->plot_origin_y = 10.0;
    const std::string folder = '"' + scratch() + '"';
    const std::vector<std::string> first = plot_calls();
    const std::vector<std::string> steps = {
        "Kelvo_drawing_save(" + folder + ",\"@@VELMAR\",1,*)",
        "Kelvo_drawing_select(2,*)",
        "Kelvo_drawing_clear(*)",
        "Kelvo_drawing_load(" + folder + ",\"@@VELMAR\",2,*)",
        "Kelvo_pick_all(1,*)",
        "Kelvo_pick_translate(-100,-200,*)",
        "Kelvo_pick_scale(0,0,2,2,*)",
        "Kelvo_pick_translate(20,10,*)",
        "Kelvo_drawing_set_bounds(0,0,120,70,*)",
        "Kelvo_printer_set_info(0,(0;0),(170;0),*)",
        "Kelvo_drawing_print(*,*)",
        "Kelvo_drawing_select(2,*)",
        "Kelvo_drawing_save(" + folder + ",\"@@VELMAR.VLM\",1,*)",
        "Kelvo_drawing_clear(*)",
        "Kelvo_drawing_select(1,*)",
    };
    EXPECT_EQ(
        kelvo_shim::calls_of({"Kelvo_drawing_save", "Kelvo_drawing_select", "Kelvo_drawing_clear",
                              "Kelvo_drawing_load", "Kelvo_pick_all", "Kelvo_pick_translate",
                              "Kelvo_pick_scale", "Kelvo_drawing_set_bounds",
                              "Kelvo_printer_set_info", "Kelvo_drawing_print"}),
        steps);
    EXPECT_EQ(ws->plot_window_length, 50.0);
    EXPECT_EQ(ws->plot_window_height, 30.0);
    EXPECT_EQ(plot_calls(), first);
    expect_drawing_one_back();
    // Nothing of the plot lands beside the drawings of the start directory.
    EXPECT_FALSE(std::filesystem::exists(start / "@@VELMAR"));
    EXPECT_FALSE(std::filesystem::exists(start / "@@VELMAR.VLM"));
    EXPECT_TRUE(messages.texts.empty());
}

// The plot drawing as printed holds the drawing, the four masks and the frame.
TEST_F(PlotOrderTest, FramesInTheSavedPlotDrawing) {
    const int drawing = element_count();
    ws->plot_frame = 0;
    ASSERT_EQ(ws->PlotDrawing(printer()), 1);
    EXPECT_EQ(elements_in_file("@@VELMAR.VLM"), drawing + 4);
    ws->plot_frame = 1;
    ASSERT_EQ(ws->PlotDrawing(printer()), 1);
    EXPECT_EQ(elements_in_file("@@VELMAR.VLM"), drawing + 8);
    ws->plot_frame = 2;
    ASSERT_EQ(ws->PlotDrawing(printer()), 1);
    EXPECT_GT(elements_in_file("@@VELMAR.VLM"), drawing + 4);
    // The edited drawing is untouched by the masks and frames.
    EXPECT_EQ(element_count(), drawing);
    EXPECT_EQ(ws->no_definition, 0);
    expect_drawing_one_back();
}

TEST_F(PlotOrderTest, FitPrintsTheDrawingItselfWithoutTheCopy) {
    ws->plot_fit_to_sheet = 1;
    const std::vector<std::string> calls = plot_calls();
    const std::vector<std::string> expected = {
        "Kelvo_printer_set_info(1,(0;0),(0;0),*)",
        "Kelvo_drawing_print(*,*)",
        "Kelvo_drawing_save(\"" + scratch() + "\",\"@@VELMAR.VLM\",1,*)",
    };
    std::vector<std::string> seen;
    for (const std::string& c : calls)
        if (c.starts_with("Kelvo_printer_set_info") || c.starts_with("Kelvo_drawing_print") ||
            c.starts_with("Kelvo_drawing_save") || c.starts_with("Kelvo_pick_"))
            seen.push_back(c);
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(std::filesystem::exists(ws->GetScratchFolder() / "@@VELMAR"));
    expect_drawing_one_back();
}

// A plot keeps the edited drawing's name and change status, whichever it had.
TEST_F(PlotOrderTest, NameAndChangeStatusPutBack) {
    for (const int unchanged : {1, 0}) {
        int32_t s = -1;
        ASSERT_EQ(Kelvo_drawing_status_set(unchanged, &s), 0);
        std::array<char, 256> path{}, file{};
        Kelvo_drawing_inquire_name(path.data(), file.data(), &s);
        Kelvo_drawing_status_get(&s);
        const int32_t status_before = s;
        ASSERT_EQ(ws->PlotDrawing(printer()), 1);
        std::array<char, 256> path_after{}, file_after{};
        Kelvo_drawing_inquire_name(path_after.data(), file_after.data(), &s);
        EXPECT_EQ(std::string(path_after.data()), std::string(path.data()));
        EXPECT_EQ(std::string(file_after.data()), std::string(file.data()));
        Kelvo_drawing_status_get(&s);
        EXPECT_EQ(s, status_before) << "unchanged " << unchanged;
    }
}

// A refused step shows its message with the engine's code; a refused temporary save stops at
// once, every later refusal still runs the end steps.
TEST_F(PlotOrderTest, RefusalPerStep) {
    struct Case {
        const char* function;
        const char* message;
        bool end_steps;
    };
    const Case cases[] = {
        {"Kelvo_drawing_save", "Zwischenspeichern mißglückt ! CODE:77", false},
        {"Kelvo_drawing_load", "Erstellen des Plottbildes nicht gelungen! CODE:77", true},
        {"Kelvo_pick_all", "Fehler bei der Plottselektion ! CODE:77", true},
        {"Kelvo_pick_translate", "Fehler in der Plottvorbereitung (1) ! CODE:77", true},
        {"Kelvo_pick_scale", "Fehler bei der Plottvorbereitung (2) ! CODE:77", true},
        {"Kelvo_drawing_set_bounds", "Erstellen des Plottbildes nicht gelungen! CODE:77", true},
        {"Kelvo_drawing_print", "Erstellen des Plottbildes nicht gelungen! CODE:77", true},
    };
    ws->drawing_unit = 1;
    ws->plot_scale = 100.0;
    for (const Case& c : cases) {
        messages.texts.clear();
        kelvo_shim::start();
        kelvo_shim::refuse(c.function, 77);
        EXPECT_EQ(ws->PlotDrawing(printer()), 0) << c.function;
        kelvo_shim::stop();
        EXPECT_EQ(messages.texts, std::vector<std::string>{c.message}) << c.function;
        EXPECT_EQ(ws->last_status, 77) << c.function;
        const std::vector<std::string> selects = kelvo_shim::calls_of({"Kelvo_drawing_select"});
        EXPECT_EQ(!selects.empty() && selects.back() == "Kelvo_drawing_select(1,*)", c.end_steps)
            << c.function;
        kelvo_shim::start();
        kelvo_shim::stop();
        expect_drawing_one_back();
    }
}

} // namespace
} // namespace model_test
