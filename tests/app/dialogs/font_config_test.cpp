// The font slots of the engine configuration: which list entry each slot line selects, and the
// rewrite that replaces only the slot lines and replaces the file as a whole.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/dialogs/font_config.h"
#include "app/dialogs/tip_file.h"
#include "temp_dir.h"

using velmar::FontSlotTable;
using velmar::FontSlotValues;
using velmar::ReadFontSlots;

namespace {

// VELMAR_FIXTURES must come from the build as a path; the fixtures of these tests are in its
// "dialogs" folder.
std::filesystem::path fixture(const char* name) {
    return std::filesystem::path(VELMAR_FIXTURES) / "dialogs" / name;
}

// A fixture that cannot be read fails the test under its name but returns empty text, so the
// caller runs on and may report further differences that follow from it.
std::string fixture_bytes(const char* name) {
    const std::optional<std::string> bytes = velmar::read_tip_bytes(fixture(name));
    EXPECT_TRUE(bytes.has_value()) << name;
    return bytes.value_or("");
}

// The vector fonts and a few system fonts, "Arial Black" before "Arial".
std::vector<std::string> font_list() {
    // The five vector fonts take indices 0 to 4, "Arial Black" 5, "Arial" 6 and "DejaVu Sans" 7,
    // so the first unknown value gets 8. With "Arial Black" in front, a search that accepted the
    // beginning of a name would pick it for "Arial".
    std::vector<std::string> names = velmar::VectorFontNames();
    names.insert(names.end(), {"Arial Black", "Arial", "DejaVu Sans"});
    return names;
}

// The name each slot shows after reading config over the font list.
std::vector<std::string> slot_names(const std::string& config) {
    // The list is a changeable copy because ReadFontSlots appends values it does not find. The
    // indices are valid only against the list after the call, so the bounds below use its new
    // size.
    std::vector<std::string> names = font_list();
    const FontSlotTable slots = ReadFontSlots(config, names);
    std::vector<std::string> shown;
    for (const int index : slots) {
        EXPECT_GE(index, 0);
        EXPECT_LT(static_cast<std::size_t>(index), names.size());
        // at() throws on an index the two checks above have reported, instead of reading outside
        // the list.
        shown.push_back(names.at(static_cast<std::size_t>(index)));
    }
    return shown;
}

// Gives the values in the form the file stores: a vector font gets its ending, so index 0 becomes
// "Vektor1.TXT", while index 5 stays "Arial Black".
FontSlotValues slot_values(const std::string& config) {
    std::vector<std::string> names = font_list();
    const FontSlotTable slots = ReadFontSlots(config, names);
    FontSlotValues values;
    for (std::size_t slot = 0; slot < values.size(); ++slot)
        values[slot] = velmar::FontSlotValue(names, slots[slot]);
    return values;
}

// One name for each slot, slot 1 first, as shown when no line sets it. The last two are names from
// the list; the others are not in it and have to join it when read.
const std::vector<std::string> kEngineDefaults = {
    "litt.txt",       "sans.txt",      "trip.txt",    "goth.txt", "euro.txt",
    "TimesRoman.txt", "Helvetica.txt", "Courier.txt", "Vektor1",  "Vektor1"};

TEST(FontConfig, ReadsSlotsByKeyWithTheLaterLineWinning) {
    std::vector<std::string> names = font_list();
    const FontSlotTable slots = ReadFontSlots(fixture_bytes("font_config_slots"), names);
    // Slot 1 from its later line, slot 3 from "Vektor3.TXT", slot 2 from no line (the comment
    // and KV_FNT_011 name none): the engine's default, which joins the list as unknown values do.
    EXPECT_EQ(slots, (FontSlotTable{4, 8, 2, 6, 9, 5, 10, 11, 0, 0}));
    // Unknown names join in slot order, not in file order: slot 2 adds sans.txt as 8, slot 5
    // litt.txt as 9, slot 7 Helvetica.txt as 10 and slot 8 Courier.txt as 11. Changing the order
    // in which slots are resolved would change these indices.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Vektor1", "Vektor2", "Vektor3", "Vektor4", "Vektor5",
                                        "Arial Black", "Arial", "DejaVu Sans", "sans.txt",
                                        "litt.txt", "Helvetica.txt", "Courier.txt"}));
}

TEST(FontConfig, ValuesMatchWholeNames) {
    struct Case {
        const char* config;
        const char* slot1;
    };
    // Vector fonts match in any letter case, with or without the whole ending ".txt"; other names
    // must match exactly, so "arial" stays a value of its own. A quoted value ends at its closing
    // quote and may be empty. A key without a value sets nothing: the default stays, and so does
    // the value of an earlier line. Only a blank separates key and value, so the line with a tab
    // and the longer key KV_FNT_0010 are no slot lines.
    const Case cases[] = {
        {"KV_FNT_001 \"Vektor3.TXT\"\n", "Vektor3"},
        {"KV_FNT_001 VEKTOR3.txt\r\n", "Vektor3"},
        {"KV_FNT_001 vektor3\n", "Vektor3"},
        {"KV_FNT_001 Vektor3.TX\n", "Vektor3.TX"},
        {"KV_FNT_001 Arial\n", "Arial"},
        {"KV_FNT_001 \"Arial Black\" more words\n", "Arial Black"},
        {"KV_FNT_001 \"Arial\"\"Black\"\n", "Arial"},
        {"KV_FNT_001 arial\n", "arial"},
        {"KV_FNT_001 \"\"\n", ""},
        {"KV_FNT_001\n", "litt.txt"},
        {"#KV_FNT_001 Arial\n", "litt.txt"},
        {"   KV_FNT_001    Arial\n", "Arial"},
        {"KV_FNT_001\tArial\n", "litt.txt"},
        {"KV_FNT_0010 Arial\n", "litt.txt"},
        {"KV_FNT_001 Arial\r\r\n", "Arial"},
        {"KV_FNT_001 Arial\nKV_FNT_001\n", "Arial"},
        {"KV_FNT_001 Arial\nKV_FNT_001 \"DejaVu Sans\"", "DejaVu Sans"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(slot_names(c.config).front(), c.slot1) << c.config;
    EXPECT_EQ(slot_names(""), kEngineDefaults);
    // Keys select the slot, not their order in the file: KV_FNT_010 comes first here but fills the
    // last slot, and KV_FNT_009 fills index 8.
    EXPECT_EQ(slot_names("KV_FNT_010 x\nKV_FNT_009 Vektor2\n").back(), "x");
    EXPECT_EQ(slot_names("KV_FNT_010 x\nKV_FNT_009 Vektor2\n")[8], "Vektor2");
}

TEST(FontConfig, AnUnknownValueJoinsTheListOnceAndIsWrittenBackUnchanged) {
    std::vector<std::string> names = font_list();
    const FontSlotTable slots =
        ReadFontSlots("KV_FNT_001 \"my font\"\nKV_FNT_002 \"my font\"\n", names);
    // The list had eight names, so "my font" becomes index 8. The second slot finds it there and
    // does not add it again.
    EXPECT_EQ(slots[0], 8);
    EXPECT_EQ(slots[1], 8);
    EXPECT_EQ(velmar::FontSlotValue(names, slots[0]), "my font");
    // Only the vector font gets the ending ".TXT" when written; a system font or an unknown value
    // goes back as it was read.
    EXPECT_EQ(velmar::FontSlotValue(names, 0), "Vektor1.TXT");
    EXPECT_EQ(velmar::FontSlotValue(names, 5), "Arial Black");
}

TEST(FontConfig, RewriteReplacesOnlyTheSlotLines) {
    // The values come from the first fixture and are written into both, so the second one, without
    // slot lines, shows where new lines are put.
    const FontSlotValues values = slot_values(fixture_bytes("font_config_slots"));
    for (const char* name : {"font_config_slots", "font_config_no_slots"}) {
        const std::string rewritten = velmar::RewriteFontSlots(fixture_bytes(name), values);
        EXPECT_EQ(rewritten, fixture_bytes((std::string(name) + ".rewritten").c_str())) << name;
        // Reading the result must give the same values, and rewriting it must change nothing.
        // Together they show that written lines are recognised as slot lines and replaced instead
        // of being added again.
        EXPECT_EQ(slot_values(rewritten), values) << name << " read again";
        EXPECT_EQ(velmar::RewriteFontSlots(rewritten, values), rewritten) << name << " twice";
    }
    const std::string ten_lines = velmar::RewriteFontSlots("", values);
    // Slot 1 of the fixture is index 4, hence Vektor5. New lines end in CR LF even when the text
    // had no line to copy an ending from.
    EXPECT_TRUE(ten_lines.starts_with("KV_FNT_001 \"Vektor5.TXT\"\r\n"));
    // A configuration without slot lines keeps its own last line, which ends in "./", and gets the
    // same lines after it that an empty one gets.
    EXPECT_TRUE(fixture_bytes("font_config_no_slots.rewritten").ends_with("./\r\n" + ten_lines));
}

TEST(FontConfig, WritesBesideTheConfigurationAndRenamesOverIt) {
    const velmar_test::TempDir start;
    FontSlotValues values;
    values.fill("Vektor2.TXT");
    // With no configuration there is nothing to rewrite: reading gives no value, writing reports
    // not_read, and the folder must not be created on the way.
    EXPECT_FALSE(velmar::ReadFontConfigIn(start.path()));
    EXPECT_EQ(velmar::WriteFontSlotsIn(start.path(), values), velmar::FontConfigWrite::not_read);
    EXPECT_FALSE(std::filesystem::exists(start / "INIT"));

    // The folder is in small letters here, so both reading and writing must find it without
    // relying on one spelling.
    std::filesystem::create_directories(start / "init");
    const std::filesystem::path config = start / "init" / "config";
    std::filesystem::copy_file(fixture("font_config_slots"), config);
    EXPECT_EQ(velmar::ReadFontConfigIn(start.path()), fixture_bytes("font_config_slots"))
        << "any letter case";
    EXPECT_EQ(velmar::WriteFontSlotsIn(start.path(), values), velmar::FontConfigWrite::written);
    const std::string written = velmar::read_tip_bytes(config).value_or("");
    EXPECT_EQ(written, velmar::RewriteFontSlots(fixture_bytes("font_config_slots"), values));

    // A configuration nobody may write stays as it was, and no new file is left beside it.
    ::chmod(config.c_str(), 0444);
    // Other values than before, so a write that went through in spite of the mode would change the
    // bytes compared below.
    values.fill("Vektor4.TXT");
    // On POSIX a rename needs write permission on the folder, not on the file it replaces. A
    // read-only configuration is therefore not protected by the rename itself, and the writer has
    // to refuse it.
    EXPECT_EQ(velmar::WriteFontSlotsIn(start.path(), values), velmar::FontConfigWrite::not_written);
    EXPECT_EQ(velmar::read_tip_bytes(config).value_or(""), written);
    // One entry means that only the configuration is left; a second would be the new file from the
    // refused write.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(start / "init"))
        ++files;
    EXPECT_EQ(files, 1);
}

} // namespace
