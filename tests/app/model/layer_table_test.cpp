// The layer table and LAYER.REM.
#include <gtest/gtest.h>

#include <memory>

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

TEST(LayerTable, BadLinesArePassedOverAndCounted) {
    struct Case {
        std::string text;
        const char* layer7; // name of layer 7 afterwards
        const char* layer9;
        int not_taken;
    };
    const Case cases[] = {
        {"7 A@b@ \n9 Neun \n", "A b ", "Neun", 0},
        {"7 A\r\n9 Neun\r\n", "A", "Neun", 0},           // CR LF = LF
        {"1001 X\n-1 Y\n7 A\n9 Neun\n", "A", "Neun", 2}, // outside 0..1000
        {"7 A\nkeine Zahl\n9 Neun\n", "A", "Neun", 1},
        {"7 A\n9\n-5\n1001\n9 Neun\n", "A", "Neun", 3},   // numbers without a name
        {"7 A\n99999999999 B\n9 Neun\n", "A", "Neun", 1}, // beyond 32 bits: no number
        {"7 A\n9 " + std::string(298, 'x') + "\n9 Neun\n", "A", "Neun", 1},
        {"\n7 A\n  \t\n\n9 Neun\n\n", "A", "Neun", 0}, // blank lines hold nothing
        {"7 123456789012345678901234567890123456789012345\n",
         "123456789012345678901234567890123456789", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CLayerTable t(kDetached);
        t.ReadText(c.text);
        EXPECT_EQ(name_of(t, 7), c.layer7);
        EXPECT_EQ(name_of(t, 9), c.layer9);
        EXPECT_EQ(t.LinesNotTaken(), c.not_taken);
    }
    CLayerTable t(kDetached);
    t.ReadText(std::string("6 A\0B\n9 N\n", 10)); // a line ends at a NUL
    EXPECT_EQ(name_of(t, 6), "A");
    EXPECT_EQ(name_of(t, 9), "N");
}

// A file with one line the table cannot take among 1,000 good ones: every good name is read,
// the user is told once, and at exit the file stays as it was while the table goes beside it.
TEST(LayerTable, AFileWithABadLineIsKeptAndTheTableGoesBeside) {
    std::string good;
    for (int layer = 1; layer <= 1000; ++layer)
        good += std::to_string(layer) + " Folie@" + std::to_string(layer) + " \r\n";
    const std::size_t middle = good.find("\r\n501 ") + 2;
    for (const std::string& bad : {std::string(300, '7'), std::string("12"), std::string("-5"),
                                   std::string("1001 Zu@weit"), std::string("-5 Minus")}) {
        SCOPED_TRACE(bad);
        model_test::StartDir start;
        model_test::Messages messages;
        const std::string bytes = good.substr(0, middle) + bad + "\r\n" + good.substr(middle);
        model_test::write_bytes(start / "LAYER.REM", bytes);
        {
            CLayerTable t;
            int named = 0;
            for (int layer = 0; layer <= 1000; ++layer)
                named += name_of(t, layer) == "Folie " + std::to_string(layer) ? 1 : 0;
            EXPECT_EQ(named, 1000);
            t.SetName(0, "Neu");
        }
        EXPECT_EQ(messages.texts,
                  std::vector<std::string>{model_test::not_taken_message("LAYER.REM", 1)});
        EXPECT_EQ(model_test::read_bytes(start / "LAYER.REM"), bytes);
        EXPECT_EQ(model_test::read_bytes(start / "LAYER.REM.neu"), "0 Neu \r\n" + good);

        // A start from the table written beside, under the file's name, reads it whole and
        // writes it back as it was.
        std::filesystem::rename(start / "LAYER.REM.neu", start / "LAYER.REM");
        std::make_unique<CLayerTable>().reset();
        EXPECT_EQ(model_test::read_bytes(start / "LAYER.REM"), "0 Neu \r\n" + good);
        EXPECT_FALSE(std::filesystem::exists(start / "LAYER.REM.neu"));
        EXPECT_EQ(messages.texts.size(), 1u);
    }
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
