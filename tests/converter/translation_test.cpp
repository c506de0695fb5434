/*
 * Checks the readers that fill tables in the shared g_mtl state from small text files, and the
 * functions that use those tables to translate layers, colours, line types, fonts and text codes.
 * The TranslationFiles tests mostly write a file into a Session's folder, run one reader and
 * compare the table and the recorded message numbers. The AttributeTranslation tests set g_mtl by
 * hand instead, so no reader takes part. Message numbers pile up within a Session, so a later
 * check also lists the earlier ones, and the order of calls in a test matters.
 */
#include "converter/translation.h"

#include "converter/attributes.h"
#include "converter/text_convert.h"
#include "converter_session.h"

#include <gtest/gtest.h>

namespace {

using namespace mtl;
using converter_test::Session;
using converter_test::writeFile;

std::string fileWith(Session& s, const std::string& name, const std::string& text) {
    writeFile(s.path(name), text);
    return s.path(name).string();
}

TEST(TranslationFiles, ColorTable) {
    struct Case {
        const char* text;
        std::vector<std::pair<int, int>> colors;
        std::vector<int> messages;
    };
    // Numbers are paired by sequence, not by line: " 1\t3 2\r\n5" still gives {1, 3} and {2, 5}. A
    // lone last number, a word or 40000 gives 1023, yet pairs completed before it stay in the
    // table. An empty file is an empty table without a message.
    const Case cases[] = {{"1 3\n2 5\n", {{1, 3}, {2, 5}}, {}},
                          {" 1\t3 2\r\n5", {{1, 3}, {2, 5}}, {}},
                          {"1 3\n2\n", {{1, 3}}, {1023}},
                          {"1 x\n", {}, {1023}},
                          {"1 40000\n", {}, {1023}},
                          {"", {}, {}}};
    for (const Case& c : cases) {
        Session s;
        cfgReadColorTable(fileWith(s, "dxfcol.txt", c.text));
        EXPECT_EQ(g_mtl.colors, c.colors) << c.text;
        EXPECT_EQ(s.messages(), c.messages) << c.text;
    }
    Session s;
    // A single number of 300 digits must end in the same 1023 as other bad values.
    cfgReadColorTable(fileWith(s, "dxfcol.txt", "1 " + std::string(300, '7') + "\n"));
    EXPECT_EQ(s.messages(), std::vector<int>{1023});
    // A missing colour table is fatal and stops the conversion, whereas the bad rows above are
    // only checked for their message.
    Session missing;
    cfgReadColorTable(missing.path("none.txt").string());
    EXPECT_NE(missing.report().find("\r\nFatal Error Nr. 1010 Error opening file "),
              std::string::npos);
    EXPECT_EQ(g_mtl.dxfState, DXF_STOP);
}

TEST(TranslationFiles, LineTranslationAndStyles) {
    Session s;
    // The last row has no line end and still counts, which makes seven rows.
    cfgReadLineTranslation(fileWith(s, "dxfline.txt",
                                    "DASHED2 3\nCENTER dashed_dotted\nCENTER2 dash_dotted\n"
                                    "PHANTOM 0x5\nX 17\nOCT 017\nHIDDEN2 hidden"));
    ASSERT_EQ(g_mtl.line_table.size(), 7u);
    // Values may be names or numbers with C prefixes: DASHED_DOTTED gives 4, 0x5 gives 5 and 017
    // is octal, so 15. The unknown name dash_dotted and the number 17 both come out as 1.
    const int expected[] = {3, 4, 1, 5, 1, 15, 0};
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(attrLineStyleIndex(g_mtl.line_table[i].klv), expected[i]) << i;
    // Style names are stored in upper case, so the file may use either.
    EXPECT_EQ(g_mtl.line_table[1].klv, "DASHED_DOTTED");
    EXPECT_EQ(s.messages(), (std::vector<int>{612, 612}));

    // Rows L0 to L16 fill the table to its limit of 17. One more row gives 1056, and so does a row
    // without a value.
    std::string rows;
    for (int i = 0; i < 17; ++i)
        rows += "L" + std::to_string(i) + " 1\n";
    Session ok;
    cfgReadLineTranslation(fileWith(ok, "dxfline.txt", rows));
    EXPECT_EQ(g_mtl.line_table.size(), 17u);
    EXPECT_TRUE(ok.messages().empty());
    for (const std::string& bad : {rows + "L17 1\n", std::string("A 1\nB\n")}) {
        Session b;
        cfgReadLineTranslation(fileWith(b, "dxfline.txt", bad));
        EXPECT_EQ(b.messages(), std::vector<int>{1056});
    }
}

TEST(TranslationFiles, FontTranslationAndFontList) {
    Session s;
    // Only the first word is the DXF font; the rest of the line, blanks included, is the output
    // font. The two blanks before Arial are not part of its name.
    cfgReadFontTranslation(fileWith(s, "dxffonts.txt", "romans Times New Roman\ntxt  Arial\n"));
    ASSERT_EQ(g_mtl.font_table.size(), 2u);
    EXPECT_EQ(g_mtl.font_table[0].klv, "Times New Roman");
    EXPECT_EQ(g_mtl.font_table[1].klv, "Arial");
    EXPECT_TRUE(s.messages().empty());
    // Unlike the line type table, a last row without a line end is an error here, as are a missing
    // name and one of 300 characters.
    for (const std::string& bad : {std::string("romans Arial"), std::string("romans\n"),
                                   "a " + std::string(300, 'b') + "\n"}) {
        Session b;
        cfgReadFontTranslation(fileWith(b, "dxffonts.txt", bad));
        EXPECT_EQ(b.messages(), std::vector<int>{1057}) << bad;
    }

    Session list;
    // The number comes from the digits of the key, not from the position: KV_FNT_003 is the second
    // entry but has number 3. Quotes around a name are removed, and other keys such as KV_PIC_PTH
    // are passed over.
    cfgReadFontList(fileWith(list, "config",
                             "KV_PIC_PTH ../pics/\nKV_FNT_001 litt.txt\n"
                             "KV_FNT_003 \"Courier New\"\nKV_FNT_X sans.txt\nKV_FNT_004 " +
                                 std::string(300, 'z') + "\nKV_FNT_005 last"));
    ASSERT_EQ(g_mtl.font_list.size(), 3u);
    EXPECT_EQ(g_mtl.font_list[0].number, 1);
    EXPECT_EQ(g_mtl.font_list[1].number, 3);
    EXPECT_EQ(g_mtl.font_list[1].name, "Courier New");
    EXPECT_EQ(g_mtl.font_list[2].name, "");
    EXPECT_EQ(cfgFontNumber("Courier New"), 3);
    // A font that is not in the list falls back to number 1 and leaves the 615 checked below.
    EXPECT_EQ(cfgFontNumber("Helvetica"), 1);
    EXPECT_EQ(list.messages(), std::vector<int>{615});
}

TEST(TranslationFiles, CharacterTable) {
    // A full table needs a row for each code from 1 to 255; text after the second number is
    // ignored.
    std::string table;
    for (int i = 1; i <= 255; ++i)
        table += std::to_string(i) + " " + std::to_string(i == 132 ? 228 : i) + " rest\n";
    {
        Session s;
        // The %%% line separates the character map from the special characters. The row with -1
        // adds no entry, so one special remains.
        cfgReadAsciiTable(fileWith(s, "dxfascii.txt", table + "%%%\n\xB0 100\n\xB1 -1\n"));
        ASSERT_EQ(g_mtl.specials.size(), 1u);
        EXPECT_EQ(g_mtl.specials[0].character, 0xB0);
        EXPECT_EQ(g_mtl.specials[0].code, 100);
        EXPECT_TRUE(s.messages().empty());

        struct Case {
            std::string in, out;
            std::vector<int> messages;
        };
        // A special is found by the character after %%: 'd' is 100, the code of 0xB0. Otherwise up
        // to three digits name a character, so %%0651 is 'A' followed by a plain 1, and %%256
        // disappears without a message. An unknown letter stays and gives 636.
        const Case cases[] = {{"50%%d", "50\xB0", {}},
                              {"%%065", "A", {}},
                              {"%%0651", "A1", {}},
                              {"a\"b", "a\"b", {}},
                              {"5% off", "5% off", {}},
                              {"x\xD2y", "xy", {635}},
                              {"%%uunder%%O", "under", {}},
                              {"%%q", "q", {636}},
                              {"end%%", "end", {}},
                              {"%%256", "", {}},
                              // 132 maps to 228; 228 itself is defined by no FROM entry.
                              {"\x84", "\xE4", {}},
                              {"\xE4", "\xE4", {627}}};
        for (const Case& c : cases) {
            Session t;
            // The entries the cases rely on are set after the inner Session is made; -1 marks a
            // character with no mapping, which is kept and reported with 627.
            g_mtl.specials = {{0xB0, 100}};
            g_mtl.char_map[0x84] = 0xE4;
            g_mtl.char_map[0xE4] = -1;
            std::string text = c.in;
            textConvertControlCodes(text);
            EXPECT_EQ(text, c.out) << c.in;
            EXPECT_EQ(t.messages(), c.messages) << c.in;
        }
    }
    {
        Session s;
        // A fault in the character map itself stops the conversion.
        cfgReadAsciiTable(fileWith(s, "dxfascii.txt", "1 1\n2 x\n"));
        EXPECT_EQ(s.messages(), std::vector<int>{629});
        EXPECT_EQ(g_mtl.dxfState, DXF_STOP);
    }
    {
        Session s;
        // With the map complete, a wrong separator line gives the same 629 but leaves the
        // conversion running.
        cfgReadAsciiTable(fileWith(s, "dxfascii.txt", table + "nopercent\n\xB0 100\n"));
        EXPECT_EQ(s.messages(), std::vector<int>{629});
        EXPECT_EQ(g_mtl.dxfState, DXF_RUNNING);
    }
    {
        Session s;
        cfgReadAsciiTable(s.path("none.txt").string());
        EXPECT_EQ(s.messages(), std::vector<int>{628});
        std::string text = "\xE4%%d";
        textConvertControlCodes(text);
        // The literal is split because a hex escape would otherwise take in the 'd' as another
        // digit. With no table, the character passes unchanged and %%d loses only its percent
        // signs.
        EXPECT_EQ(text, "\xE4"
                        "d");
    }
}

TEST(AttributeTranslation, LayersColoursLineTypesAndFonts) {
    Session s;
    g_mtl.colors = {{1, 3}, {7, 1}};
    g_mtl.color_index = {{1, 3}, {7, 1}};
    dxfLayerEntry walls;
    walls.name = "Walls";
    // The negative colour must be looked up by its absolute value: -1 becomes 1, which the table
    // turns into 3.
    walls.color = -1;
    walls.ltype = "DASHED";
    attrAddLayer(walls);
    attrNumberLayers();
    std::size_t layer = 0;
    dxfEntityHeader h;
    h.layer = "WALLS";
    EXPECT_EQ(attrLayerNumber(h, layer), 0);

    // Colours: BYBLOCK, no colour, BYLAYER, missing (reported once).
    g_mtl.byblock_color = 7;
    EXPECT_EQ(attrColor(0, layer), 1);
    EXPECT_EQ(attrColor(32000, layer), 3);
    EXPECT_EQ(attrColor(256, layer), 3);
    g_mtl.byblock_color = 256;
    EXPECT_EQ(attrColor(0, layer), 3);
    // Colour 4 is not in the table and gives 7; the second call shows that 610 is not repeated.
    EXPECT_EQ(attrColor(4, layer), 7);
    EXPECT_EQ(attrColor(4, layer), 7);
    EXPECT_EQ(s.messages(), std::vector<int>{610});

    // Line types: by layer, by block, mixed case, missing; only for lines, arcs and circles.
    g_mtl.line_table = {{"dashed", "3"}, {"Continuous", "SOLID"}};
    // Names match in any letter case along the whole chain: ByLayer leads to the layer's DASHED,
    // which finds the row "dashed" and its style 3.
    h.type_name = "LINE";
    h.ltype = "ByLayer";
    EXPECT_EQ(attrLineType(h, layer), 3);
    g_mtl.byblock_ltype = "CONTINUOUS";
    h.ltype = "BYBLOCK";
    EXPECT_EQ(attrLineType(h, layer), 1);
    h.ltype = "CENTER";
    EXPECT_EQ(attrLineType(h, layer), 1);
    h.type_name = "TEXT";
    EXPECT_EQ(attrLineType(h, layer), 1);
    EXPECT_EQ(s.messages(), (std::vector<int>{610, 611}));

    // Added layers follow the table layers.
    h.layer = "DOORS";
    // An unknown layer is added with the next number and the line type CONTINUOUS. Asking for
    // "doors" finds that same layer, so there is only one 608.
    EXPECT_EQ(attrLayerNumber(h, layer), 1);
    EXPECT_EQ(g_mtl.layers[layer].ltype, "CONTINUOUS");
    h.layer = "doors";
    EXPECT_EQ(attrLayerNumber(h, layer), 1);
    EXPECT_EQ(s.messages(), (std::vector<int>{610, 611, 608}));

    // Fonts: style found, style missing (616), font not translated (617), output font unknown.
    dxfStyleEntry style;
    style.name = "Standard";
    style.font = "romans";
    style.generation = 4;
    style.flags = 4;
    attrAddStyle(style);
    g_mtl.font_table = {{"ROMANS", "Courier New"}};
    g_mtl.font_list = {{3, "Courier New"}};
    dxfTextRecord text;
    text.style = "STANDARD";
    int flags = 0;
    // The chain runs from style STANDARD to font romans, then Courier New, then number 3. The call
    // also writes the style's generation into the text record.
    EXPECT_EQ(attrTextFont(text, flags), 3);
    EXPECT_EQ(flags, 4);
    EXPECT_EQ(text.generation, 4);
    text.style = "FANCY";
    EXPECT_EQ(attrTextFont(text, flags), 1);
    EXPECT_EQ(flags, 64);
    // Now romans does translate, but Helvetica is missing from the font list, hence 615 and font
    // 1.
    g_mtl.font_table = {{"romans", "Helvetica"}};
    text.style = "Standard";
    EXPECT_EQ(attrTextFont(text, flags), 1);
    EXPECT_EQ(s.messages(), (std::vector<int>{610, 611, 608, 616, 617, 615}));
}

TEST(AttributeTranslation, FirstAddedLayerWithoutTableIsZero) {
    Session s;
    attrNumberLayers();
    dxfEntityHeader h;
    h.layer = "WALLS";
    // The starting value 99 proves that the call sets the index itself. With no table layers
    // before it, the added layer takes number 0.
    std::size_t layer = 99;
    EXPECT_EQ(attrLayerNumber(h, layer), 0);
    EXPECT_EQ(layer, 0u);
    EXPECT_EQ(s.messages(), std::vector<int>{608});
}

} // namespace
