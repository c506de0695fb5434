/*
 * Tests how a configuration file fills the numbered slots of logical ids, and the engine-wide
 * state around it: pending error, association handler, start and exit. Slots, error and the flag
 * for a finished read are shared by the whole process, so the fixture resets and initialises them
 * around its tests. A successful read sets the flag and further reads are refused with 5, which is
 * why tests that read several files reset and initialise in between. The helpers turn a slot or
 * the pending error into plain values that can be compared and kept.
 */
#include "engine/core/config_file.h"
#include "engine/core/element_types.h"
#include "engine/core/engine_globals.h"
#include "engine/core/variable_store.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace kelvo;
using velmar_test::fixture;

// A slot as the caller sees it. Status 0 means a value is set, 44 an empty slot and 45 a number
// out of range; in the last two cases type and index are -1.
struct Slot {
    int status;
    std::string value; // "<null>" for no value
    int type;
    int index;
    bool operator==(const Slot&) const = default;
};

// Lets GoogleTest print a readable slot when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Slot& s) {
    return os << "{" << s.status << ", \"" << s.value << "\", " << s.type << ", " << s.index << "}";
}

// Copies the text, so the result stays usable after the globals are reset. A null value gets its
// own marker because an empty string is a legal value.
Slot slot(int n) {
    const char* value = nullptr;
    Slot s{};
    s.status = log_id_get(n, value, s.type, s.index);
    s.value = value != nullptr ? value : "<null>";
    return s;
}

struct PendingError {
    int code;
    int where;
    std::string context;
};

// Maps "nothing pending" to code -1, so tests can check for the absence of an error in the same
// way as for an error.
PendingError pending_error() {
    PendingError e{};
    std::string text;
    if (error_get(e.code, e.where, &text, &e.context) != 0)
        return {-1, -1, ""};
    return e;
}

// Changes into a folder for the time of a test.
class CurrentDir {
public:
    // The old folder is recorded in the initialiser, which runs before the body changes it. The
    // destructor restores it even when an ASSERT leaves the test early.
    explicit CurrentDir(const std::filesystem::path& dir) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~CurrentDir() { std::filesystem::current_path(old_); }

private:
    std::filesystem::path old_;
};

// Creates the parent folders first, because an output stream does not create them and would
// silently write nothing.
void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class ConfigFile : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("KelvoConfig");
        engine_globals_reset();
        ASSERT_EQ(engine_globals_init(), 0);
    }
    // The variable is removed here too, since several tests set it and it would otherwise choose
    // the file for a later test.
    void TearDown() override {
        ::unsetenv("KelvoConfig");
        engine_globals_reset();
    }
    int read_fixture(const std::string& name) {
        return config_read(fixture("config/" + name).string(), 0);
    }
};

TEST_F(ConfigFile, FontPathGivesColourPath) {
    EXPECT_EQ(read_fixture("fonts_only.config"), 0);
    // One font path in the file fills both slots, so the colour path follows it when the file
    // names none.
    EXPECT_EQ(slot(KV_FNT_PTH), (Slot{0, "../fonts/", 1, 1}));
    EXPECT_EQ(slot(KV_COL_PTH), (Slot{0, "../fonts/", 1, 1}));
    // The name of the file that was read is kept in a slot of its own.
    EXPECT_EQ(slot(KV_INI_PTH).value, fixture("config/fonts_only.config").string());
    EXPECT_EQ(slot(KV_FNT_001), (Slot{44, "<null>", -1, -1})); // defaults stay unapplied
    EXPECT_EQ(pending_error().code, -1);
    EXPECT_EQ(engine_globals().config_read, 1);
    // The flag is set now, so a second read is refused with 5 instead of replacing values.
    EXPECT_EQ(read_fixture("fonts_only.config"), 5);
}

TEST_F(ConfigFile, ReadingStopsAtUnknownKeysAndOverlongLines) {
    struct Case {
        const char* file;
        int kept_slot;   // set by a line before the failure
        int unread_slot; // set only after it, or not at all
        bool reported;   // "in config file" with the file name
    };
    // Lines before the failure keep their effect and later ones are not read. All four files
    // return 88, but the one without a font path leaves no pending error, so the status has to be
    // checked as well.
    for (Case c : {Case{"no_font_path.config", KV_SYM_PTH, KV_COL_PTH, false},
                   Case{"comment_indented.config", KV_FNT_PTH, KV_PIX_PTH, true},
                   Case{"tab_after_key.config", KV_DAT_PTH, KV_FNT_PTH, true},
                   Case{"long_line.config", KV_FNT_PTH, KV_PIX_PTH, true}}) {
        // Slots and flag survive from the previous file, and a kept slot could then pass without
        // having been set by this one.
        engine_globals_reset();
        ASSERT_EQ(engine_globals_init(), 0);
        EXPECT_EQ(read_fixture(c.file), 88) << c.file;
        EXPECT_EQ(slot(c.kept_slot).status, 0) << c.file;
        EXPECT_EQ(slot(c.unread_slot).status, 44) << c.file;
        EXPECT_EQ(slot(KV_FNT_001).status, 44) << c.file;
        PendingError e = pending_error();
        if (c.reported) {
            EXPECT_EQ(e.code, KV_ERR_CONFIG) << c.file;
            EXPECT_EQ(e.where, KV_GLOBAL) << c.file;
            EXPECT_EQ(e.context, fixture(std::string("config/") + c.file).string());
        } else {
            EXPECT_EQ(e.code, -1) << c.file;
        }
        // A failed read leaves the flag clear: the next read tries again.
        EXPECT_EQ(engine_globals().config_read, 0);
        EXPECT_EQ(read_fixture("fonts_only.config"), 0) << c.file;
    }
}

TEST_F(ConfigFile, WordsAndQuotes) {
    EXPECT_EQ(read_fixture("quoted.config"), 0);
    // Single paths have type 1 and index 1. Numbered entries have type 3 and count from 1, so the
    // slot KV_PIC_001 + 1 carries index 2.
    EXPECT_EQ(slot(KV_FNT_001), (Slot{0, "Times New Roman.txt", 3, 1})); // the later line wins
    EXPECT_EQ(slot(KV_PIC_001 + 1), (Slot{0, "ab c", 3, 2}));
    // An empty value still counts as set and gives status 0, unlike a key without a value, which
    // leaves status 44.
    EXPECT_EQ(slot(KV_DRV_PTH), (Slot{0, "", 1, 1}));
    EXPECT_EQ(slot(KV_PRN_PTH), (Slot{0, "../prints/", 1, 1}));
    EXPECT_EQ(slot(KV_MAC_PTH).status, 44); // a key without a value is ignored
}

TEST_F(ConfigFile, CrLfReadsLikeLf) {
    ASSERT_EQ(read_fixture("full_lf.config"), 0);
    // The vector begins with slot 1, so slot n is found at index n - 1. That explains the trailing
    // - 1 in the checks below.
    std::vector<Slot> lf;
    for (int n = 1; n < KV_NLOGIDS; ++n)
        lf.push_back(slot(n));
    EXPECT_EQ(lf[KV_FNT_001 + 37 - 1], (Slot{0, "../fonts/last.txt", 3, 38}));
    EXPECT_EQ(lf[KV_PIC_001 + 9 - 1], (Slot{0, "../pics//ten/", 3, 10}));
    EXPECT_EQ(lf[KV_FNT_001 + 8 - 1], (Slot{0, "Times New Roman", 3, 9}));

    // The slots are cleared before the second file, so a value it failed to set cannot pass as
    // left over from the first.
    engine_globals_reset();
    ASSERT_EQ(engine_globals_init(), 0);
    ASSERT_EQ(read_fixture("full_crlf.config"), 0);
    for (int n = 1; n < KV_NLOGIDS; ++n)
        EXPECT_EQ(slot(n), lf[static_cast<std::size_t>(n - 1)]) << "slot " << n;
}

TEST_F(ConfigFile, MissingFileAppliesDefaults) {
    velmar_test::TempDir dir;
    const std::string missing = (dir / "no-such-config").string();
    // A file that cannot be opened also returns 88, but here the built-in defaults are applied,
    // which does not happen when a file fails halfway.
    EXPECT_EQ(config_read(missing, 0), 88);
    // The name is recorded although opening it failed.
    EXPECT_EQ(slot(KV_INI_PTH), (Slot{0, missing, 1, 1}));
    EXPECT_EQ(slot(KV_PIC_001), (Slot{0, "../pics/", 3, 1}));
    EXPECT_EQ(slot(KV_PIC_PTH), (Slot{0, "../pics/", 1, 1}));
    EXPECT_EQ(slot(KV_FNT_001 + 7), (Slot{0, "Courier.txt", 3, 8}));
    // The default fonts end at the eighth, and some paths, such as KV_DRW_PTH below, have no
    // default either.
    EXPECT_EQ(slot(KV_FNT_001 + 8).status, 44);
    EXPECT_EQ(slot(KV_PIX_PTH), (Slot{0, "../pixmaps/", 1, 1}));
    EXPECT_EQ(slot(KV_DRW_PTH).status, 44);
    PendingError e = pending_error();
    EXPECT_EQ(e.code, KV_ERR_OPEN_FILE);
    EXPECT_EQ(e.where, KV_GLOBAL);
    EXPECT_EQ(e.context, missing);

    // A failed read is tried again; "none" is not reported, from the caller or the environment.
    EXPECT_EQ(config_read("none", 0), 88);
    EXPECT_EQ(pending_error().code, -1);
    ::setenv("KelvoConfig", "none", 1);
    // An empty argument hands the choice to the environment variable.
    EXPECT_EQ(config_read("", 0), 88);
    EXPECT_EQ(pending_error().code, -1);
    EXPECT_EQ(slot(KV_INI_PTH).value, "none");
}

TEST_F(ConfigFile, ChoiceOfTheFile) {
    velmar_test::TempDir dir;
    // Two folders whose names differ in case alone, with different contents, show which one was
    // opened. This needs a file system that tells upper from lower case.
    write_file(dir / "init/config", "KV_FNT_PTH default/\n");
    write_file(dir / "INIT/config", "KV_FNT_PTH program/\n");
    write_file(dir / "env.cfg", "KV_FNT_PTH environment/\n");
    std::filesystem::create_directories(dir / "bin");
    struct Case {
        const char* directory;
        const char* argument;
        const char* environment;
        const char* fonts;
    };
    // The rows below hold pointers into this string, so it must outlive the loop.
    const std::string env_file = (dir / "env.cfg").string();
    // Backslashes work as separators, the folder keeps its case and CONFIG finds the lower-case
    // file. An argument wins over the environment, the environment wins over the default, and the
    // default is looked up relative to the current folder.
    for (Case c : {Case{"", ".\\INIT\\CONFIG", nullptr, "program/"},
                   Case{"", "init\\CONFIG", env_file.c_str(), "default/"},
                   Case{"bin", "", nullptr, "default/"}, // "../init/config"
                   Case{"bin", "", env_file.c_str(), "environment/"}}) {
        engine_globals_reset();
        ASSERT_EQ(engine_globals_init(), 0);
        if (c.environment != nullptr)
            ::setenv("KelvoConfig", c.environment, 1);
        else
            ::unsetenv("KelvoConfig");
        // Declared inside the loop, so the old folder is current again before the next row and
        // before the temporary folder is removed.
        CurrentDir cd(dir / c.directory);
        EXPECT_EQ(config_read(c.argument, 0), 0) << c.argument;
        EXPECT_EQ(slot(KV_FNT_PTH).value, c.fonts) << c.argument;
    }
    // A name of 256 characters is no name: the environment's file is read.
    engine_globals_reset();
    ASSERT_EQ(engine_globals_init(), 0);
    ::setenv("KelvoConfig", env_file.c_str(), 1);
    EXPECT_EQ(config_read(std::string(256, 'n'), 0), 0);
    EXPECT_EQ(slot(KV_INI_PTH).value, env_file);
}

TEST_F(ConfigFile, ValuesFollowReferencedSlots) {
    ::setenv("VELMAR_CONFIG_TEST_HOME", "/home/velmar", 1);
    ASSERT_EQ(read_fixture("references.config"), 0);
    // References are replaced as plain text: "../fonts/" followed by "/sub" keeps both slashes.
    EXPECT_EQ(slot(KV_FNT_001).value, "../fonts//sub");
    EXPECT_EQ(slot(KV_DAT_PTH).value, "/home/velmar/data/");
    // The slot keeps its reference, not the expanded text, so changing the font path alone changes
    // what the font slot returns.
    EXPECT_EQ(log_id_set(KV_FNT_PTH, "KV_FNT_PTH", "/usr/share/fonts", 1, 1), 0);
    EXPECT_EQ(slot(KV_FNT_001).value, "/usr/share/fonts/sub");
    std::string value;
    int type = 0, index = 0;
    EXPECT_EQ(log_id_inquire(KV_FNT_001, value, type, index), 0);
    EXPECT_EQ(value, "/usr/share/fonts/sub");

    // An expansion beyond 256 characters fails with 301 and the slot keeps its value.
    EXPECT_EQ(log_id_set(KV_DAT_PTH, "KV_DAT_PTH", std::string(200, 'd'), 1, 1), 0);
    EXPECT_EQ(log_id_set(KV_SYM_PTH, "KV_SYM_PTH", "sym", 1, 1), 0);
    EXPECT_EQ(log_id_set(KV_SYM_PTH, "KV_SYM_PTH", "$KV_LOGID_NAME_001$KV_LOGID_NAME_001", 1, 1),
              301);
    // The old text remains, but the slot now reports 301, so the failed assignment stays visible
    // to later readers.
    EXPECT_EQ(slot(KV_SYM_PTH), (Slot{301, "sym", 1, 1}));
    ::unsetenv("VELMAR_CONFIG_TEST_HOME");
}

TEST_F(ConfigFile, FailedExpansionsFailTheRead) {
    // An expansion that is too long and one with an unknown name both fail the whole read, and the
    // flag stays clear so it can be repeated.
    for (const char* file : {"long_expansion.config", "unknown_reference.config"}) {
        engine_globals_reset();
        ASSERT_EQ(engine_globals_init(), 0);
        EXPECT_EQ(read_fixture(file), 88) << file;
        EXPECT_EQ(engine_globals().config_read, 0) << file;
    }
}

TEST_F(ConfigFile, LogicalIds) {
    // KV_NLOGIDS is one past the last slot. A number out of range gives 45, a valid but empty slot
    // 44.
    EXPECT_EQ(slot(KV_NLOGIDS), (Slot{45, "<null>", -1, -1}));
    EXPECT_EQ(slot(-1).status, 45);
    EXPECT_EQ(slot(KV_DAT_PTH), (Slot{44, "<null>", -1, -1}));
    // A failed inquiry must clear the caller's string, so it starts with something to clear.
    std::string value = "stale";
    int type = 0, index = 0;
    EXPECT_EQ(log_id_inquire(KV_DAT_PTH, value, type, index), 44);
    EXPECT_EQ(value, "");

    EXPECT_EQ(log_id_set(KV_PIC_001, "KV_PIC_001", "../pics/", 3, 1), 0);
    EXPECT_EQ(log_id_set(KV_PIC_001 + 1, "KV_PIC_002", "../more/", 3, 2), 0);
    const char* text = nullptr;
    struct Ref {
        const char* reference;
        int status;
        const char* value;
    };
    // The two letters after the leading underscore are ignored, so XX finds the same entry as KV,
    // and text from the slash on is ignored too. A shortened name matches nothing.
    for (Ref r : {Ref{"_KV_PIC_001", 0, "../pics/"}, Ref{"_XX_PIC_002", 0, "../more/"},
                  Ref{"_KV_PIC_001/rest", 0, "../pics/"}, Ref{"_KV", 44, nullptr},
                  Ref{"_KV_PIC_00", 44, nullptr}, Ref{"_KV_PIC_003", 44, nullptr}}) {
        // The rows that succeed come first and leave text pointing at a value, so the null checked
        // for the later rows was written by the failing call.
        EXPECT_EQ(log_name_get(r.reference, text, type, index), r.status) << r.reference;
        if (r.value != nullptr)
            EXPECT_STREQ(text, r.value) << r.reference;
        else
            EXPECT_EQ(text, nullptr) << r.reference;
    }

    EXPECT_EQ(log_name_remove(KV_PIC_001), 0);
    EXPECT_EQ(slot(KV_PIC_001).status, 44);
    // Removing an empty slot gives 45, not the 44 that reading it gives.
    EXPECT_EQ(log_name_remove(KV_PIC_001), 45);
    EXPECT_EQ(log_name_remove(KV_NLOGIDS), 45);
    EXPECT_EQ(log_name_get("_KV_PIC_001", text, type, index), 44);

    // Names up to 11 characters and values up to 255 fit a slot.
    EXPECT_EQ(log_id_set(KV_QCK_FNT, "KV_QCK_FNTx", std::string(255, 'v'), 1, 1), 0);
    // With twelve characters the name is one too long. Neither refused call changes the slot,
    // which still holds the 255 characters.
    EXPECT_EQ(log_id_set(KV_QCK_FNT, "KV_QCK_FNTxy", "short", 1, 1), 43);
    EXPECT_EQ(log_id_set(KV_QCK_FNT, "KV_QCK_FNT", std::string(256, 'v'), 1, 1), 43);
    EXPECT_EQ(slot(KV_QCK_FNT), (Slot{0, std::string(255, 'v'), 1, 1}));
    EXPECT_EQ(log_id_set(KV_NLOGIDS, "KV_X", "x", 1, 1), 45);

    std::string name;
    EXPECT_EQ(log_id_var_name(2, name), 0);
    EXPECT_EQ(name, "KV_LOGID_NAME_002");
    EXPECT_EQ(log_id_var_name(67, name), 45);
    // The mirror is a constant of the engine-wide store.
    kv_variable* mirror = Variable_find(nullptr, "KV_LOGID_NAME_065", KV_VAR_CASE);
    // ASSERT is needed because the next line reads through the pointer.
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->flags, 0x3Eu);
    // The mirror cannot be redefined as a variable, so its text has to be changed through the
    // logical id.
    EXPECT_EQ(Variable_define(nullptr, "KV_LOGID_NAME_065", 0, "other", KV_VT_STRING), 314);
}

// Packs its arguments into one number, one decimal place for each, so a single comparison shows
// that they all arrived in the right position. Every numeric argument must stay below 10, or it
// would spill into the next place.
std::uintptr_t recording_handler(int number, int flags, void* data, int length, std::uintptr_t user,
                                 int mode, std::uintptr_t reserved) {
    return static_cast<std::uintptr_t>(number) + static_cast<std::uintptr_t>(flags) * 10 +
           (data != nullptr ? 100u : 0u) + static_cast<std::uintptr_t>(length) * 1000 +
           user * 10000 + static_cast<std::uintptr_t>(mode) * 100000 + reserved * 1000000;
}

TEST_F(ConfigFile, AssociationHandler) {
    const char bytes[] = "assoc";
    // Allocated with malloc because the default handler releases the block at the end of this
    // test.
    auto* data = static_cast<char*>(std::malloc(sizeof bytes));
    std::memcpy(data, bytes, sizeof bytes);
    // Mode 1 returns a new copy that the caller owns, and mode 0 frees the block it is given.
    // Other modes, such as 2 below, return 0 and leave the data alone.
    auto copy = reinterpret_cast<char*>(assoz_handler_call(7, 1, data, sizeof bytes, 1, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, data);
    EXPECT_STREQ(copy, "assoc");
    EXPECT_EQ(assoz_handler_call(7, 1, copy, sizeof bytes, 0, 0), 0u); // frees the copy
    EXPECT_EQ(assoz_handler_call(7, 1, nullptr, 4, 1, 0), 0u);
    EXPECT_EQ(assoz_handler_call(7, 1, data, sizeof bytes, 2, 0), 0u);

    EXPECT_EQ(assoz_handler_set(recording_handler, 3), 0);
    // 4 + 20 + 100 for the data + 5000 + 30000 for the user value + 100000 for the mode + 6000000.
    // The user value 3 is not passed here; it comes from the registration above.
    EXPECT_EQ(assoz_handler_call(4, 2, data, 5, 1, 6), 6135124u);
    // A null handler brings back the default one and drops the user value 99 given with it.
    EXPECT_EQ(assoz_handler_set(nullptr, 99), 0);
    EXPECT_EQ(engine_globals().assoz_user, 0u);
    EXPECT_EQ(assoz_handler_call(7, 1, data, sizeof bytes, 0, 0), 0u); // the default frees it
}

TEST_F(ConfigFile, GlobalsLifeCycle) {
    // The fixture has already started the engine, so a second start is refused.
    EXPECT_EQ(engine_globals_init(), 5);
    // These calls move several fields away from their start values, so the checks after the next
    // start prove that it restores them.
    warn_level_set(4);
    delimiter_set(1, '/');
    printer_info_set(0, 1, 2, 3, 4);
    error_report(KV_ERR_READ, "x", KV_VIEW);
    ASSERT_EQ(read_fixture("fonts_only.config"), 0);
    EXPECT_EQ(engine_globals_exit(), 0);
    // An exit without a running engine gives 11, as it does after a reset further down.
    EXPECT_EQ(engine_globals_exit(), 11);
    // The exit keeps the configuration-read flag; the next start clears it and every slot.
    EXPECT_EQ(engine_globals().config_read, 1);
    EXPECT_EQ(engine_globals_init(), 0);
    EXPECT_EQ(engine_globals().config_read, 0);
    EXPECT_EQ(slot(KV_FNT_PTH).status, 44);
    EXPECT_EQ(engine_globals().error.code, -1);
    EXPECT_EQ(engine_globals().warn_level, 1);
    EXPECT_EQ(engine_globals().printer.fit, 1);

    // The reset goes back to the state before the first start: no variable store and no log
    // stream. The start that follows has to create both again.
    engine_globals_reset();
    const kv_globals& g = engine_globals();
    EXPECT_EQ(g.initialised, 0);
    EXPECT_EQ(Variable_store_global(), nullptr);
    EXPECT_EQ(g.log_stream, nullptr);
    EXPECT_EQ(g.delimiters[0], '-');
    EXPECT_EQ(g.progress.function, nullptr);
    EXPECT_EQ(g.log_ids[KV_FNT_PTH].name, "");
    EXPECT_EQ(engine_globals_exit(), 11);
    EXPECT_EQ(engine_globals_init(), 0);
    EXPECT_NE(Variable_store_global(), nullptr);
    EXPECT_EQ(engine_globals().log_stream, stderr);
}

} // namespace
