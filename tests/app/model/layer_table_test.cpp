// The layer table and LAYER.REM.
#include <gtest/gtest.h>

#include "app/model/layer_table.h"
#include "model_support.h"

using namespace velmar;

namespace {

std::string name_of(const CLayerTable& t, int layer) {
    std::string n = "unchanged";
    t.GetName(layer, n);
    return n;
}

} // namespace

TEST(LayerTable, ReadsAndWritesNamesWithAtSigns) {
    model_test::StartDir start;
    model_test::write_bytes(start / "layer.rem", model_test::fixture_bytes("LAYER.REM"));
    {
        CLayerTable t;
        EXPECT_EQ(name_of(t, 1), "Achsen");
        EXPECT_EQ(name_of(t, 5), "W\xE4nde innen");
        EXPECT_EQ(name_of(t, 1000), "Letzte Folie mit  zwei");
        EXPECT_EQ(t.GetWorkLayer(), 1);
        EXPECT_EQ(t.NameExists("Ach"), 1);
        EXPECT_EQ(t.NameExists("ach"), 0);
        EXPECT_EQ(t.NameExists(""), 1);
    }
    // Rewritten under the name's existing letter case, byte for byte.
    EXPECT_EQ(model_test::read_bytes(start / "layer.rem"), model_test::fixture_bytes("LAYER.REM"));
    EXPECT_FALSE(std::filesystem::exists(start / "LAYER.REM"));
}

TEST(LayerTable, ReadingStopsAtBadLinesAndSkipsBadNumbers) {
    struct Case {
        const char* text;
        const char* layer7; // name of layer 7 afterwards
        const char* layer9;
    };
    const std::string long_line = "9 " + std::string(198, 'x') + "\n";
    const Case cases[] = {
        {"7 A@b@ \n9 Neun \n", "A b ", "Neun"},
        {"7 A\r\n9 Neun\r\n", "A", "Neun"},        // CR LF = LF
        {"1001 X\n-1 Y\n7 A\n", "A", ""},          // outside 0..1000: skipped
        {"7 A\nkeine Zahl\n9 Neun\n", "A", ""},    // no number ends reading
        {"7 A\n9\n9 Neun\n", "A", ""},             // no name ends reading
        {"7 A\n99999999999 B\n9 Neun\n", "A", ""}, // beyond 32 bits: no number
        {"7 123456789012345678901234567890123456789012345\n",
         "123456789012345678901234567890123456789", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CLayerTable t(kDetached);
        t.ReadText(c.text);
        EXPECT_EQ(name_of(t, 7), c.layer7);
        EXPECT_EQ(name_of(t, 9), c.layer9);
    }
    CLayerTable t(kDetached);
    t.ReadText("7 A\n" + long_line + "8 B\n");
    EXPECT_EQ(name_of(t, 9), "");
    EXPECT_EQ(name_of(t, 8), "");
    t.ReadText(std::string("6 A\0B\n9 N\n", 10)); // a line ends at a NUL
    EXPECT_EQ(name_of(t, 6), "A");
    EXPECT_EQ(name_of(t, 9), "N");
}

TEST(LayerTable, GuardsLayerNumbersAndRestoresVisibility) {
    CLayerTable t(kDetached);
    for (int bad : {-1, 1001}) {
        EXPECT_EQ(t.IsVisible(bad), 0);
        EXPECT_EQ(t.SetVisible(bad, 0), 0);
        EXPECT_EQ(t.SetName(bad, "x"), 0);
        EXPECT_EQ(name_of(t, bad), "unchanged");
        EXPECT_EQ(t.SetWorkLayer(bad), 0);
    }
    EXPECT_EQ(t.GetWorkLayer(), 1);
    EXPECT_EQ(t.GetMaxLayer(), 1000);
    EXPECT_EQ(t.SetName(3, std::string(45, 'n')), 1);
    EXPECT_EQ(name_of(t, 3).size(), 39u);

    // Restoring before any save shows every layer.
    t.SetAllVisible(0);
    t.RestoreVisibility();
    EXPECT_EQ(t.IsVisible(500), 1);
    t.SetVisible(4, 0);
    t.SaveVisibility();
    t.SetAllVisible(0);
    EXPECT_EQ(t.IsVisible(5), 0);
    t.RestoreVisibility();
    EXPECT_EQ(t.IsVisible(4), 0);
    EXPECT_EQ(t.IsVisible(5), 1);
}

TEST(LayerTable, WritingGoesPastAPlantedLinkAndKeepsAReadOnlyFile) {
    model_test::StartDir start;
    model_test::write_bytes(start / "LAYER.REM", "2 Alt \r\n");
    // A link under the name the table's new file once had leads nowhere the table writes.
    model_test::write_bytes(start / "victim", "kept");
    std::filesystem::create_symlink(start / "victim", start / "LAYER.REM.new");
    {
        CLayerTable t;
        t.SetName(3, "Neu");
    }
    EXPECT_EQ(model_test::read_bytes(start / "victim"), "kept");
    EXPECT_FALSE(std::filesystem::is_symlink(start / "LAYER.REM"));
    const std::string written = model_test::read_bytes(start / "LAYER.REM");
    EXPECT_NE(written.find("3 Neu"), std::string::npos) << written;

    // A file nobody may write stays as it is.
    std::filesystem::permissions(start / "LAYER.REM", std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::group_read |
                                                          std::filesystem::perms::others_read);
    {
        CLayerTable t;
        t.SetName(4, "Vier");
    }
    EXPECT_EQ(model_test::read_bytes(start / "LAYER.REM"), written);
}
