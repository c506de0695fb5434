// Drawing files: the hand-written fixtures read into the expected drawing, round trips in and
// across the encodings, the header checks, hostile files made by patching the fixtures, and
// writing with its failures.
#include "klv_test_types.h"

#include "engine/core/asso.h"
#include "engine/core/config_file.h"
#include "engine/core/date.h"
#include "engine/core/drawing.h"
#include "engine/core/klv_asso.h"
#include "engine/core/klv_file.h"

#include "hex_fixture.h"
#include "killed_save.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using namespace kelvo;
using namespace klv_test;
using velmar_test::fixture;

using velmar_test::file_bytes;
using velmar_test::put_file;
using velmar_test::replaced;

// The bytes of an annotated hex fixture of the drawing files.
std::string hex_fixture(const std::string& name) {
    return velmar_test::hex_fixture("klv/" + name);
}

// Day, month and year without leading zeros, the way ASCII files spell a date, so the result can
// be put straight into an expected file text.
std::string date_text(const kv_date& d) {
    return std::to_string(d.day) + "." + std::to_string(d.month) + "." + std::to_string(d.year);
}

kv_date today() {
    kv_date d{};
    date_today(d);
    return d;
}

// Offsets in binary and compact files.
constexpr std::size_t HEAD = KV_KLV_BODY_OFFSET;
// These two bytes depend on the folder and name a file was saved under, so comparisons with a
// fixture take them over from the written file.
constexpr std::size_t WRITER_DIR_LENGTH = HEAD + 20;
constexpr std::size_t WRITER_FILE_LENGTH = HEAD + 21;
constexpr std::size_t STORED_BYTE = HEAD + 26;
constexpr std::size_t STORED_WORD = HEAD + 28;
// Four bytes: the day, the month, then two for the year.
constexpr std::size_t MODIFIED = HEAD + 36;

// Fixture for whole drawing files. A test starts with initialised engine globals, a default
// test_state and an empty drawing of its own, and works in its own temporary folder.
class KlvFile : public ::testing::Test {
protected:
    void SetUp() override {
        engine_globals_reset();
        ASSERT_EQ(engine_globals_init(), 0);
        // Clears the geometry write counter, the planned write failure and the recorded version
        // that an earlier test may have left.
        state() = test_state{};
        drawing_ = drawing_new();
        ASSERT_NE(drawing_, nullptr);
    }
    void TearDown() override {
        // The drawing goes first, while the engine globals it was made under are still set up.
        drawing_free(drawing_);
        engine_globals_reset();
    }

    // Reads a file of the temporary folder (or of the fixtures, for a name with a folder).
    int read(const std::string& name, kv_drawing* into = nullptr) {
        return drawing_read(into != nullptr ? into : drawing_, dir_.path().c_str(), name.c_str());
    }
    int read_fixture(const std::string& name, kv_drawing* into = nullptr) {
        const std::string folder = fixture("klv").string();
        return drawing_read(into != nullptr ? into : drawing_, folder.c_str(), name.c_str());
    }
    // Success is 0 here and any other value is an error number, whereas the read functions answer
    // 1 for success and 0 for failure.
    int write(const std::string& name, int format, kv_drawing* from = nullptr) {
        return drawing_write(from != nullptr ? from : drawing_, dir_.path().c_str(), name.c_str(),
                             format);
    }
    std::string bytes_of(const std::string& name) { return file_bytes(dir_ / name); }

    // Reads the bytes as a new drawing file and answers the body's result.
    int read_bytes(const std::string& bytes) {
        put_file(dir_ / "in.klv", bytes);
        // A new drawing keeps the elements of an earlier read out of the counts, since reading
        // adds to what a drawing holds. Element pointers taken before this call are invalid after
        // it.
        drawing_free(drawing_);
        drawing_ = drawing_new();
        return read("in.klv");
    }

    // Writes the drawing read from `source` in the format twice over (read back in between),
    // so that the association order of the source comes back; answers the second file.
    std::string written_twice(const std::string& source_bytes, int format) {
        // Reading reverses an association list. A source with 5 then 4025 is held as 4025, 5 and
        // written so to "once"; reading that gives 5, 4025, which "twice" then stores like the
        // source. One pass alone would not compare equal.
        put_file(dir_ / "source", source_bytes);
        kv_drawing* d = drawing_new();
        // EXPECT is used because ASSERT needs a function returning void; a failure here still lets
        // the rest run.
        EXPECT_EQ(read("source", d), 1);
        EXPECT_EQ(write("once", format, d), 0);
        drawing_free(d);
        d = drawing_new();
        EXPECT_EQ(read("once", d), 1);
        EXPECT_EQ(write("twice", format, d), 0);
        drawing_free(d);
        return bytes_of("twice");
    }

    TestTables tables_;
    kv_drawing* drawing_ = nullptr;
    velmar_test::TempDir dir_;
};

// The length comes from name_length, not from a terminator, and an element without a name gives an
// empty text.
std::string element_name(const kv_element* e) {
    return elem_name(e) != nullptr
               ? std::string(elem_name(e), static_cast<std::size_t>(e->name_length))
               : "";
}

// Answers a marker text for a missing association, which keeps it apart from one with empty data.
// The flags are stored only if the association exists, and the counted copy keeps bytes of any
// value.
std::string asso_bytes(const kv_element* e, int number, int* flags = nullptr) {
    void* data = nullptr;
    int length = 0;
    int f = -1;
    if (elem_asso_get(e, number, &f, &data, &length) == 0)
        return "<none>";
    if (flags != nullptr)
        *flags = f;
    return std::string(static_cast<const char*>(data), static_cast<std::size_t>(length));
}

// The cast is unchecked: the element must be a line, and i must be 0 or 1.
kv_point line_point(const kv_element* e, int i) {
    return static_cast<const line_part*>(e->prim)->p[i];
}

// The drawing of plan_a, plan_b and plan_c.
void expect_plan(const kv_drawing* d, bool compact, bool binary) {
    const kv_drawing_head& h = d->head;
    EXPECT_EQ(h.version, 4);
    EXPECT_EQ(h.sub_version, 0);
    EXPECT_EQ(h.stored_a, 1);
    EXPECT_EQ(h.stored_b, 70000);
    EXPECT_EQ(h.stored_c, -3);
    EXPECT_EQ(h.bg_color, 7);
    EXPECT_EQ(h.symbol_code, 305419896);
    EXPECT_EQ(h.stored_byte, binary ? 0xAB : 0);
    EXPECT_EQ(h.stored_word, binary ? 0x1234 : 0);
    EXPECT_EQ(date_text(h.created), "3.4.2024");
    EXPECT_EQ(date_text(h.modified), "5.6.2025");
    ASSERT_EQ(h.name_length, 5);
    EXPECT_STREQ(d->name, "Plan1");
    // A line break counts as one character: 10 for "Zeile eins", 1 for the break and 1 for the X.
    ASSERT_EQ(h.info_length, 12);
    EXPECT_EQ(std::string(d->info, 12), "Zeile eins\nX");
    EXPECT_EQ(h.unit_x, 1.0);
    EXPECT_EQ(h.stored_d, 0.5);
    EXPECT_EQ(h.stored_e, -2.25);
    EXPECT_EQ(h.bounds.xmax, 297.0);
    EXPECT_EQ(h.bounds.ymax, 210.0);
    EXPECT_EQ(d->view_window.xmax, 297.0);
    ASSERT_EQ(d->snap.count, 1);
    EXPECT_EQ(d->snap.points[0].x, 10.0);
    EXPECT_EQ(d->snap.points[0].y, 20.0);
    // The drawing's string lengths follow its strings, not the writer's head bytes.
    EXPECT_EQ(h.dir_length, static_cast<std::uint8_t>(std::strlen(d->directory)));
    EXPECT_EQ(h.file_length, static_cast<std::uint8_t>(std::strlen(d->file_name)));
    EXPECT_EQ(d->unchanged, 1);
    EXPECT_EQ(d->store_format, compact ? 2 : binary ? 1 : 0);
    // The version reaches the element readers as one number, ten times the version plus the sub
    // version: 4 and 0 give 40.
    EXPECT_EQ(state().last_version, 40);

    // Must hold before the three elements are fetched by position.
    ASSERT_EQ(list_length(d->elements), 3u);
    const kv_element* first = element_at(d->elements, 0);
    const kv_element* second = element_at(d->elements, 1);
    const kv_element* third = element_at(d->elements, 2);
    EXPECT_EQ(first->flags, 0x0001);
    EXPECT_EQ(first->layer, 1);
    EXPECT_EQ(line_point(first, 1).x, 100.0);
    EXPECT_EQ(second->flags, 0x4001);
    EXPECT_EQ(second->id, 42u);
    EXPECT_EQ(second->mask, 0xFFFFFFFFu);
    EXPECT_EQ(second->layer, 3);
    EXPECT_EQ(second->group, 7);
    EXPECT_EQ(element_name(second), "Achse1");
    EXPECT_EQ(second->asso_count, 2);
    int flags = -1;
    // A quote, a backslash, a control character, a line feed and a byte above 127 must come back
    // as raw bytes from ASCII as well, where the data stands between quotes.
    EXPECT_EQ(asso_bytes(second, 5, &flags), std::string("a\"\\\a\n\xC8", 6));
    EXPECT_EQ(flags, 2);
    EXPECT_EQ(asso_bytes(second, 4025), "x = a / b");
    // The ASCII record holds this colour as -56, the signed reading of the same byte: 256 - 56 =
    // 200.
    EXPECT_EQ(static_cast<const kv_line_attr*>(second->attr)->line_color, 200);
    ASSERT_NE(elem_dyna_of(second), nullptr);
    EXPECT_EQ(line_point(second, 0).x, -1.5);
    // The compact encoding stores floats, and 0.1 has no exact float, so the nearest one comes
    // back. The other coordinates checked here are exact in both.
    EXPECT_EQ(line_point(second, 1).y, compact ? 0.10000000149011612 : 0.1);
    // The record in plan_a holds -32767, which is 0x8001 in 16 bits. Reading adds 0x0800, and
    // writing leaves it out again, or the written file would differ from the fixture.
    EXPECT_EQ(third->flags, 0x8801);
    EXPECT_EQ(line_point(third, 1).y, 7.0);
}

TEST_F(KlvFile, FixturesReadIntoTheExpectedDrawing) {
    // Read from its own folder, so the file name kept in the drawing can be checked as well.
    ASSERT_EQ(read_fixture("plan_a.klv"), 1);
    expect_plan(drawing_, false, false);
    EXPECT_EQ(std::string(drawing_->file_name), "plan_a.klv");
    const std::pair<const char*, bool> hex[] = {{"plan_b.hex", false}, {"plan_c.hex", true}};
    for (const auto& [name, compact] : hex) {
        SCOPED_TRACE(name);
        ASSERT_EQ(read_bytes(hex_fixture(name)), 1);
        expect_plan(drawing_, compact, true);
    }
}

TEST_F(KlvFile, ConverterFileReadsWithLfAndCrLf) {
    const std::string lf = file_bytes(fixture("klv/converter_a.klv"));
    std::string crlf;
    // Each line feed becomes CR LF, and both forms must give the same drawing.
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const std::string& bytes : {lf, crlf}) {
        ASSERT_EQ(read_bytes(bytes), 1);
        EXPECT_EQ(drawing_->head.version, 1);
        EXPECT_EQ(drawing_->head.sub_version, 5);
        // Version 1 and sub version 5 combine to 1 * 10 + 5.
        EXPECT_EQ(state().last_version, 15);
        // The year stays as the file has it; 124 is not turned into 2024.
        EXPECT_EQ(date_text(drawing_->head.created), "3.4.124");
        EXPECT_EQ(drawing_->head.name_length, 0);
        // A name of length zero leaves a null pointer, not an empty string, so code using the name
        // must check for it.
        EXPECT_EQ(drawing_->name, nullptr);
        // Three lines of 7 characters, three line breaks and 4 characters for "Ende" make 28. The
        // count is the same for the CR LF form, so the CR is not part of it.
        ASSERT_EQ(drawing_->head.info_length, 28);
        EXPECT_EQ(std::string(drawing_->info), "Zeile 1\nZeile 2\nZeile 3\nEnde");
        ASSERT_EQ(list_length(drawing_->elements), 1u);
        const kv_element* e = element_at(drawing_->elements, 0);
        EXPECT_EQ(e->flags, 0x8801);
        EXPECT_EQ(e->id, 7u);
        EXPECT_EQ(e->layer, 3);
        EXPECT_EQ(elem_dyna_of(e), nullptr);
    }
}

TEST_F(KlvFile, ReadingBuildsAssociationListsInReverse) {
    ASSERT_EQ(read_fixture("plan_a.klv"), 1);
    const kv_element* e = element_at(drawing_->elements, 1);
    // The file lists number 5 before 4025, yet 4025 heads the list, because the reader puts each
    // association in front.
    EXPECT_EQ(asso_key_number(list_key(elem_asso_list(e))), 4025);
    ASSERT_EQ(write("once.klv", KV_FORMAT_ASCII), 0);
    const std::string once = bytes_of("once.klv");
    EXPECT_LT(once.find("   4025 0 9"), once.find("   5 2 6")) << "swapped by one round trip";
    ASSERT_EQ(read("once.klv"), 1);
    // The second read added its three elements behind the three already there, so the second
    // element of the new file is at 3 + 1 = 4. The old one is still at 1.
    e = element_at(drawing_->elements, 4);
    EXPECT_EQ(asso_key_number(list_key(elem_asso_list(e))), 5) << "restored by the second";
}

// Each fixture written back in its encoding (twice, to restore the association order) gives its
// own bytes but for the modification date and the writer's name lengths.
TEST_F(KlvFile, FixturesWrittenBackGiveTheirOwnBytes) {
    const std::string plan_a = file_bytes(fixture("klv/plan_a.klv"));
    const std::string out_a = written_twice(plan_a, KV_FORMAT_ASCII);
    // The folder and file name lengths are not in ASCII files, so the date is the one difference
    // to allow for.
    EXPECT_EQ(out_a, replaced(plan_a, "5.6.2025", date_text(today())));

    const std::pair<const char*, int> hex[] = {{"plan_b.hex", KV_FORMAT_BINARY},
                                               {"plan_c.hex", KV_FORMAT_COMPACT}};
    for (const auto& [name, format] : hex) {
        SCOPED_TRACE(name);
        std::string expected = hex_fixture(name);
        const std::string out = written_twice(expected, format);
        // Equal sizes are needed before the fixed offsets below are used on both strings.
        ASSERT_EQ(out.size(), expected.size());
        const kv_date t = today();
        // Day and month are checked here because the loop below copies the date bytes into the
        // expectation, where they can no longer differ.
        EXPECT_EQ(static_cast<unsigned char>(out[MODIFIED]), t.day);
        EXPECT_EQ(static_cast<unsigned char>(out[MODIFIED + 1]), t.month);
        for (std::size_t i : {WRITER_DIR_LENGTH, WRITER_FILE_LENGTH, MODIFIED, MODIFIED + 1,
                              MODIFIED + 2, MODIFIED + 3})
            expected[i] = out[i];
        EXPECT_EQ(out, expected);
    }
}

// plan_a written in binary and compact gives plan_b and plan_c, with a zero stored byte and
// word, which the ASCII encoding does not carry.
TEST_F(KlvFile, AsciiFixtureWrittenInBinaryGivesTheBinaryFixtures) {
    const std::string plan_a = file_bytes(fixture("klv/plan_a.klv"));
    const std::pair<const char*, int> hex[] = {{"plan_b.hex", KV_FORMAT_BINARY},
                                               {"plan_c.hex", KV_FORMAT_COMPACT}};
    for (const auto& [name, format] : hex) {
        SCOPED_TRACE(name);
        std::string expected = hex_fixture(name);
        const std::string out = written_twice(plan_a, format);
        ASSERT_EQ(out.size(), expected.size());
        // Checked before these offsets are copied into the expected bytes, since the comparison at
        // the end says nothing about them.
        EXPECT_EQ(out[STORED_BYTE], 0);
        EXPECT_EQ(out[STORED_WORD], 0);
        EXPECT_EQ(out[STORED_WORD + 1], 0);
        for (std::size_t i : {WRITER_DIR_LENGTH, WRITER_FILE_LENGTH, STORED_BYTE, STORED_WORD,
                              STORED_WORD + 1, MODIFIED, MODIFIED + 1, MODIFIED + 2, MODIFIED + 3})
            expected[i] = out[i];
        // Outside the copied offsets the bytes must agree one by one, associations and geometry
        // included.
        EXPECT_EQ(out, expected);
    }
}

// Two drawings agree in head, texts, snap points and elements (geometry to float precision
// when one went through the compact encoding).
void expect_same(const kv_drawing* a, const kv_drawing* b, bool floats) {
    EXPECT_EQ(a->head.stored_b, b->head.stored_b);
    EXPECT_EQ(a->head.symbol_code, b->head.symbol_code);
    EXPECT_EQ(std::string(a->name), std::string(b->name));
    EXPECT_EQ(std::string(a->info), std::string(b->info));
    ASSERT_EQ(a->snap.count, b->snap.count);
    EXPECT_EQ(a->snap.points[0].y, b->snap.points[0].y);
    ASSERT_EQ(list_length(a->elements), list_length(b->elements));
    for (std::size_t i = 0; i < list_length(a->elements); ++i) {
        const kv_element* x = element_at(a->elements, static_cast<int>(i));
        const kv_element* y = element_at(b->elements, static_cast<int>(i));
        EXPECT_EQ(x->flags, y->flags);
        EXPECT_EQ(x->id, y->id);
        EXPECT_EQ(element_name(x), element_name(y));
        // An association missing on both sides gives the same marker text, so elements without one
        // compare equal too.
        EXPECT_EQ(asso_bytes(x, 5), asso_bytes(y, 5));
        EXPECT_EQ(asso_bytes(x, 4025), asso_bytes(y, 4025));
        for (int k = 0; k < 2; ++k) {
            const kv_point p = line_point(x, k);
            const kv_point q = line_point(y, k);
            // Rounding a's value to float and back gives what a compact file returns: 0.1 becomes
            // 0.10000000149011612. Without the flag the doubles must match exactly.
            EXPECT_EQ(floats ? static_cast<double>(static_cast<float>(p.y)) : p.y, q.y);
        }
        // Set to zero first, so that elements without a dynamic value compare equal instead of by
        // leftover memory.
        double vx[2] = {0.0, 0.0};
        double vy[2] = {0.0, 0.0};
        EXPECT_EQ(elem_dyna_get_value(x, vx), elem_dyna_get_value(y, vy));
        EXPECT_EQ(vx[0], vy[0]);
    }
}

TEST_F(KlvFile, DrawingSurvivesEveryEncodingAndTheWayAcross) {
    ASSERT_EQ(read_fixture("plan_a.klv"), 1);
    // 2.5 is exact as a float, so the dynamic value can be compared without rounding even after
    // the compact encoding.
    const kv_point value{2.5, 0.0};
    // Gives the first element a value of its own to carry through the files, beside what the
    // fixture has.
    ASSERT_EQ(elem_dyna_add(element_at(drawing_->elements, 0), KV_DYNA_MOVE, 1, &value), 1);
    for (int format : {KV_FORMAT_ASCII, KV_FORMAT_BINARY, KV_FORMAT_COMPACT}) {
        SCOPED_TRACE(format);
        // The formats are numbered 0, 1 and 2, so the files are f0, f1 and f2; the chain below
        // starts from f0.
        const std::string name = "f" + std::to_string(format);
        ASSERT_EQ(write(name, format), 0);
        // A new drawing for each file, since reading into the same one would pile up the elements.
        kv_drawing* back = drawing_new();
        ASSERT_EQ(read(name, back), 1);
        expect_same(drawing_, back, format == KV_FORMAT_COMPACT);
        drawing_free(back);
    }
    // ASCII, then binary, then compact, each read from the one before.
    kv_drawing* a = drawing_new();
    ASSERT_EQ(read("f0", a), 1);
    ASSERT_EQ(write("a_to_b", KV_FORMAT_BINARY, a), 0);
    kv_drawing* b = drawing_new();
    ASSERT_EQ(read("a_to_b", b), 1);
    ASSERT_EQ(write("b_to_c", KV_FORMAT_COMPACT, b), 0);
    kv_drawing* c = drawing_new();
    ASSERT_EQ(read("b_to_c", c), 1);
    // Compared with the start of the chain, not the step before, so a loss at any step shows.
    // Floats are allowed for because the last step is compact.
    expect_same(drawing_, c, true);
    drawing_free(a);
    drawing_free(b);
    drawing_free(c);
}

TEST_F(KlvFile, AsciiRoundTripUnderAGermanLocale) {
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because the text behind the returned pointer may change with the next
    // setlocale call.
    const std::string saved = before != nullptr ? before : "C";
    // This locale writes a decimal comma. Number code that followed it would write 0,1 and stop
    // reading 0.1 at the point.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr &&
        std::setlocale(LC_NUMERIC, "de_DE") == nullptr)
        GTEST_SKIP() << "no German locale installed";
    const std::string plan_a = file_bytes(fixture("klv/plan_a.klv"));
    const std::string out = written_twice(plan_a, KV_FORMAT_ASCII);
    // Restored before the check and whether or not the round trip succeeded, so later tests run
    // under the locale they expect.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(out, replaced(plan_a, "5.6.2025", date_text(today())));
}

// ---- Header -------------------------------------------------------------------------------

TEST_F(KlvFile, HeaderChecksLeaveTheDrawingAlone) {
    const std::string plan_a = file_bytes(fixture("klv/plan_a.klv"));
    ASSERT_EQ(read_fixture("plan_a.klv"), 1);
    // A successful read sets this to 1, so starting from 0 shows whether a refused file touched
    // it.
    drawing_->unchanged = 0;
    struct Case {
        const char* what;
        std::string bytes;
    };
    // One part of the two header lines is spoilt in each case, down to the case of a single
    // letter. In the last one the sub version is no number.
    const Case cases[] = {
        {"maker word", replaced(plan_a, "parvolinder", "xarvolinder")},
        {"second maker word", replaced(plan_a, "velstrandomarkeiten", "vxlstrandomarkeiten")},
        {"mark", replaced(plan_a, "(c)", "(C)")},
        {"engine word", replaced(plan_a, "kelvo a", "kelvx a")},
        {"version", replaced(plan_a, "kelvo a 4 0", "kelvo a 4 x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put_file(dir_ / "bad.klv", c.bytes);
        EXPECT_EQ(read("bad.klv"), 0);
        // The drawing keeps the three elements read at the start: a bad header is found before
        // anything in the drawing is replaced or added.
        EXPECT_EQ(list_length(drawing_->elements), 3u);
        EXPECT_STREQ(drawing_->name, "Plan1");
        EXPECT_EQ(drawing_->unchanged, 0);
    }
    // A file that does not exist is answered like a bad header and leaves the drawing as it was.
    EXPECT_EQ(read("missing.klv"), 0);
    EXPECT_EQ(drawing_->unchanged, 0);

    // Letter 'x': no body, but the version is stored and the drawing marked unchanged.
    put_file(dir_ / "x.klv", replaced(plan_a, "kelvo a 4 0", "kelvo x 3 7"));
    EXPECT_EQ(read("x.klv"), 0);
    EXPECT_EQ(drawing_->head.version, 3);
    EXPECT_EQ(drawing_->head.sub_version, 7);
    EXPECT_EQ(drawing_->unchanged, 1);
    EXPECT_EQ(list_length(drawing_->elements), 3u);
}

TEST_F(KlvFile, FileOnlyInTheDrawingsDirectoryLoadsFromThere) {
    const auto drawings = dir_ / "Zeichnungen";
    std::filesystem::create_directory(drawings);
    put_file(drawings / "plan.klv", file_bytes(fixture("klv/plan_a.klv")));
    // Makes the new folder the drawings directory. The folder passed to the read below does not
    // have the file, so this is where it is found.
    ASSERT_EQ(log_id_set(KV_DRW_PTH, "KV_DRW_PTH", drawings.string(), KV_LOGID_PLAIN, 1), 0);
    ASSERT_EQ(drawing_read(drawing_, "elsewhere", "plan.klv"), 1);
    // The drawing remembers the folder the file was found in, not the one asked for.
    EXPECT_EQ(std::string(drawing_->directory), drawings.string());
    EXPECT_EQ(list_length(drawing_->elements), 3u);
}

// ---- Hostile files ------------------------------------------------------------------------

struct Hostile {
    const char* what;
    std::string bytes;
    const char* context;
    // An element type once the record's type is known, KV_ELEMENT while it is not, and KV_DRAWING
    // for the part before the elements.
    int where;
    // Elements read completely before the broken record. They are kept although the read as a
    // whole fails, so 0 goes with errors in the drawing's own data.
    std::size_t kept;
};

// Adds a check that runs a table of broken files. These have a good header, so the refusal comes
// from the body.
class KlvHostile : public KlvFile {
protected:
    void expect_refused(const std::vector<Hostile>& cases) {
        for (const Hostile& c : cases) {
            SCOPED_TRACE(c.what);
            // Replaces the error of the case before; otherwise a read that failed without a report
            // could pass on the old one.
            error_report(-1, "", -1);
            EXPECT_EQ(read_bytes(c.bytes), 0);
            const reported r = last_error();
            EXPECT_EQ(r.code, KV_ERR_READ);
            EXPECT_EQ(r.context, c.context);
            EXPECT_EQ(r.where, c.where);
            EXPECT_EQ(list_length(drawing_->elements), c.kept);
            // The drawing counts as unchanged even though its body was read in part.
            EXPECT_EQ(drawing_->unchanged, 1);
        }
    }
};

TEST_F(KlvHostile, AsciiFilesAreRefusedAtTheBrokenRecord) {
    const std::string a = file_bytes(fixture("klv/plan_a.klv"));
    // Ends the file inside the geometry of the second element, before one of its coordinates, so
    // one complete element remains.
    const std::string cut = a.substr(0, a.find("   1.0000000000000000e+03"));
    // Several numbers would pass if merely cut to 16 bits: type 65538 would become 2, a line. Name
    // length 40000 does fit the field but turns into -25536, and is refused as negative.
    // Association lengths 8 and 10 stand against 9 bytes of data, one too few and one too many. An
    // unknown type is reported as KV_ELEMENT, a fault later in the record as KV_LINE.
    expect_refused({
        {"type 99", replaced(a, "ep 2 -32767", "ep 99 -32767"), "element asc data", KV_ELEMENT, 2},
        {"type beyond 16 bits", replaced(a, "ep 2 -32767", "ep 65538 -32767"), "element asc data",
         KV_ELEMENT, 2},
        {"negative name length", replaced(a, "   6 Achse1", "   -6 Achse1"), "element asc name",
         KV_LINE, 1},
        {"name length cut to 16 bits", replaced(a, "   6 Achse1", "   40000 Achse1"),
         "element asc name", KV_LINE, 1},
        {"association length 70000", replaced(a, "   4025 0 9 ", "   4025 0 70000 "),
         "element asc asso", KV_LINE, 1},
        {"association length -5", replaced(a, "   4025 0 9 ", "   4025 0 -5 "), "element asc asso",
         KV_LINE, 1},
        {"short association data", replaced(a, "   4025 0 9 ", "   4025 0 10 "), "element asc asso",
         KV_LINE, 1},
        {"long association data", replaced(a, "   4025 0 9 ", "   4025 0 8 "), "element asc asso",
         KV_LINE, 1},
        {"association count -1", replaced(a, "   2\r\n   5 2 6", "   -1\r\n   5 2 6"),
         "element asc asso", KV_LINE, 1},
        {"line colour beyond a number", replaced(a, "ap 2 0 -56", "ap 2 0 x"), "element asc attr",
         KV_LINE, 1},
        {"dynamics missing", replaced(a, "dp 0\r\n   -1\r\n", ""), "element asc dyna", KV_LINE, 1},
        {"element cut", cut, "element asc geom", KV_LINE, 1},
        {"end mark missing", replaced(a, "ee\r\n", ""), "element asc data", KV_ELEMENT, 3},
        {"stray word", replaced(a, "ee\r\n", "xx\r\n"), "element asc data", KV_ELEMENT, 3},
        {"info length -1", replaced(a, "   12 Zeile eins", "   -1 Zeile eins"), "drawing asc data",
         KV_DRAWING, 0},
        {"name length 300", replaced(a, "nd 5 Plan1", "nd 300 Plan1"), "drawing asc data",
         KV_DRAWING, 0},
        {"snap count 256", replaced(a, "   1\r\n   1.0", "   256\r\n   1.0"), "drawing asc data",
         KV_DRAWING, 0},
        {"date beyond a byte", replaced(a, "dd 3.4.2024", "dd 300.4.2024"), "drawing asc data",
         KV_DRAWING, 0},
    });
}

// A counted name or info text one byte longer or shorter than its count breaks its record (the
// texts of element types: tests/engine/types).
TEST_F(KlvHostile, AsciiCountedTextsMustMatchTheirData) {
    const std::string a = file_bytes(fixture("klv/plan_a.klv"));
    // A count one short leaves a character where the line should end, as the 1 of "Achse1" for a
    // count of 5. A count one long reaches past the text into the line end. Both must fail, or the
    // reader would go on out of step with the records.
    expect_refused({
        {"element name count one short", replaced(a, "   6 Achse1", "   5 Achse1"),
         "element asc name", KV_LINE, 1},
        {"element name count one long", replaced(a, "   6 Achse1", "   7 Achse1"),
         "element asc name", KV_LINE, 1},
        {"drawing name count one short", replaced(a, "nd 5 Plan1", "nd 4 Plan1"),
         "drawing asc data", KV_DRAWING, 0},
        {"drawing name count one long", replaced(a, "nd 5 Plan1", "nd 6 Plan1"), "drawing asc data",
         KV_DRAWING, 0},
        {"info count one short", replaced(a, "   12 Zeile eins", "   11 Zeile eins"),
         "drawing asc data", KV_DRAWING, 0},
        {"info count one long", replaced(a, "   12 Zeile eins", "   13 Zeile eins"),
         "drawing asc data", KV_DRAWING, 0},
    });
}

TEST_F(KlvHostile, BinaryFilesAreRefusedAtTheBrokenRecord) {
    const std::string b = hex_fixture("plan_b.hex");
    const std::string c = hex_fixture("plan_c.hex");
    // Overwrites bytes in place, so the length and all later offsets stay valid. The replacement
    // is a literal measured up to its first zero byte and therefore cannot contain one.
    auto patched = [](std::string bytes, std::size_t at, std::string_view with) {
        bytes.replace(at, with.size(), with);
        return bytes;
    };
    // The offsets belong to these fixtures and move if a fixture's layout changes. 0xFF 0xFF is -1
    // in 16 bits, and 0x63 is type 99. The last byte of a file ends the drawing. 0xDF, which ends
    // a container, is as wrong there as 0x41.
    expect_refused({
        {"type 99", patched(b, 0x150, "\x63"), "element bin data", KV_ELEMENT, 2},
        {"negative name length", patched(b, 0x103, "\xFF\xFF"), "element bin name", KV_LINE, 1},
        {"association count -1", patched(b, 0x105, "\xFF\xFF"), "element bin asso", KV_LINE, 1},
        {"short association data", patched(b, 0x11A, "\x01"), "element bin asso", KV_LINE, 1},
        {"info length -1", patched(b, 0x49, "\xFF\xFF"), "drawing bin data", KV_DRAWING, 0},
        {"head cut", b.substr(0, 0x60), "drawing bin data", KV_DRAWING, 0},
        {"element cut", b.substr(0, 0x130), "element bin geom", KV_LINE, 1},
        {"end byte missing", b.substr(0, b.size() - 1), "element bin token", KV_ELEMENT, 3},
        {"stray byte", patched(b, b.size() - 1, "\x41"), "element bin token", KV_ELEMENT, 3},
        {"compact element cut", c.substr(0, 0x120), "element cmp geom", KV_LINE, 1},
        {"compact stray byte", patched(c, c.size() - 1, "\xDF"), "element cmp token", KV_ELEMENT,
         3},
    });
}

// A container nested deeper than the readers allow: the innermost record is refused, each level
// around it fails with it, and the elements before the outermost level stay.
TEST_F(KlvHostile, NestingOverTheLimitIsRefused) {
    // One level more than allowed; the second half of the test uses exactly the limit.
    const int levels = KV_ELEM_MAX_NESTING + 1;
    std::string ascii = file_bytes(fixture("klv/plan_a.klv"));
    std::string nest;
    // Opens one container per pass: type 15 with flags 1, no name, no associations, no attributes
    // and no points. The missing end tag makes the next record its content.
    for (int i = 0; i < levels; ++i)
        nest += "ep 15 1 0 0 0 0\n   0\n   0\nap 0\ngp 0\n";
    // One end tag for each open container.
    for (int i = 0; i < levels; ++i)
        nest += "ee\n";
    // Placed before the drawing's own end tag, so the three elements of the fixture are read
    // first.
    ascii = replaced(ascii, "ee\r\n", nest + "ee\r\n");
    error_report(-1, "", -1);
    EXPECT_EQ(read_bytes(ascii), 0);
    EXPECT_EQ(list_length(drawing_->elements), 3u);
    EXPECT_EQ(last_error().context, "element asc geom");
    EXPECT_EQ(last_error().where, KV_SYMBOL);

    // One level less is read completely.
    nest.clear();
    // The same nest with as many levels as the limit allows.
    for (int i = 0; i < levels - 1; ++i)
        nest += "ep 15 1 0 0 0 0\n   0\n   0\nap 0\ngp 0\n";
    for (int i = 0; i < levels - 1; ++i)
        nest += "ee\n";
    EXPECT_EQ(
        read_bytes(replaced(file_bytes(fixture("klv/plan_a.klv")), "ee\r\n", nest + "ee\r\n")), 1);
    // The nest counts as a single element of the drawing, its outermost container: 3 + 1.
    EXPECT_EQ(list_length(drawing_->elements), 4u);

    // The same in binary.
    std::string binary = hex_fixture("plan_b.hex");
    // Takes off the byte that ends the drawing, so that the containers can be added. It is put
    // back after them.
    binary.pop_back();
    // Token, type 15, flags 1, the rest of the head 0; symbol code 0; point count 0 and filler.
    const std::string head = std::string("\xEF\x0F\x00\x01\x00", 5) + std::string(24, '\0');
    for (int i = 0; i < levels; ++i)
        binary += head;
    // 0xDF closes a container, once per level, and 0xEE then ends the drawing.
    binary += std::string(static_cast<std::size_t>(levels), '\xDF') + "\xEE";
    EXPECT_EQ(read_bytes(binary), 0);
    EXPECT_EQ(list_length(drawing_->elements), 3u);
    EXPECT_EQ(last_error().context, "element bin geom");
}

// ---- Writing ------------------------------------------------------------------------------

TEST_F(KlvFile, WritingRefusesBeforeTouchingAnything) {
    put_file(dir_ / "old.klv", "old contents");
    drawing_->unchanged = 1;
    const kv_date modified = drawing_->head.modified;
    // The formats are 0 to 2, so the values just outside on either side are tried.
    EXPECT_EQ(write("old.klv", 3), 37);
    EXPECT_EQ(write("old.klv", -1), 37);
    EXPECT_EQ(bytes_of("old.klv"), "old contents");
    EXPECT_EQ(drawing_->unchanged, 1);
    EXPECT_EQ(date_text(drawing_->head.modified), date_text(modified));
    // The drawing was neither read nor saved before, and a refused save does not give it the file
    // name.
    EXPECT_EQ(drawing_->file_name, nullptr);
    EXPECT_EQ(drawing_write(nullptr, dir_.path().c_str(), "x.klv", 0), 1);
    EXPECT_EQ(drawing_write(drawing_, nullptr, "", 0), 45);
}

TEST_F(KlvFile, FailedSaveKeepsTheOldFile) {
    ASSERT_EQ(read_fixture("plan_a.klv"), 1);
    put_file(dir_ / "old.klv", "old contents");
    for (int format : {KV_FORMAT_ASCII, KV_FORMAT_BINARY, KV_FORMAT_COMPACT}) {
        SCOPED_TRACE(format);
        // The counter must start again for each format, or the failure would not come at the same
        // element.
        state().geometry_writes = 0;
        // Makes a geometry write fail when the save is already under way, with some of the data
        // written.
        state().fail_geometry_write = 2;
        drawing_->unchanged = 1;
        error_report(-1, "", -1);
        EXPECT_EQ(write("old.klv", format), 3);
        EXPECT_EQ(bytes_of("old.klv"), "old contents");
        // It was set to 1 just before, so the failed save itself marks the drawing as having
        // unsaved changes.
        EXPECT_EQ(drawing_->unchanged, 0);
        EXPECT_EQ(last_error().code, KV_ERR_WRITE);
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
            names.push_back(entry.path().filename().string());
        // The list holds the old file alone, so what the failed save had written was removed
        // again.
        EXPECT_EQ(names, std::vector<std::string>{"old.klv"}) << "nothing left beside it";
    }
    // Switches the planned failure off; the same drawing must then save normally.
    state().fail_geometry_write = -1;
    EXPECT_EQ(write("old.klv", KV_FORMAT_BINARY), 0);
    EXPECT_EQ(drawing_->unchanged, 1);
    // Binary files also begin with the two text lines. 49 bytes cover the first line of 35
    // characters, its CR LF and the 12 characters up to the blank after the sub version.
    EXPECT_EQ(bytes_of("old.klv").substr(0, 49), std::string(KV_KLV_LINE1) + "\r\nkelvo b 4 0 ");

    // A folder that does not exist gives the same error number as a failed write.
    EXPECT_EQ(drawing_write(drawing_, (dir_ / "no" / "such").c_str(), "x.klv", 1), 3);
}

// The names an earlier save wrote beside the file can be planted as links: the save neither
// writes through them nor turns the drawing into one. A file nobody may write is kept.
TEST_F(KlvFile, SaveMakesItsNewFileSafelyAndKeepsReadOnlyFiles) {
    ASSERT_EQ(read_fixture("plan_a.klv"), 1);
    put_file(dir_ / "victim", "not to be touched");
    // A link under a name beside the target. Opening that name for writing would overwrite the
    // file the link points to.
    std::filesystem::create_symlink(dir_ / "victim", dir_ / "plan.klv.~new");
    ASSERT_EQ(write("plan.klv", KV_FORMAT_BINARY), 0);
    EXPECT_EQ(bytes_of("victim"), "not to be touched");
    EXPECT_FALSE(std::filesystem::is_symlink(dir_ / "plan.klv"));
    EXPECT_EQ(read("plan.klv", nullptr), 1);

    const std::string saved = bytes_of("plan.klv");
    // Takes away the write permission of the file, not of the folder, where a new file could still
    // be made and moved over the old one. The save has to refuse because of the file itself.
    ASSERT_EQ(::chmod((dir_ / "plan.klv").c_str(), 0444), 0);
    // Cleared so that the value checked below comes from this save.
    errno = 0;
    EXPECT_EQ(write("plan.klv", KV_FORMAT_ASCII), 3);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(bytes_of("plan.klv"), saved);
    EXPECT_EQ(drawing_->unchanged, 0);
}

// A save killed halfway leaves the old drawing; the next save clears what it left and loads.
TEST_F(KlvFile, SaveAfterAKilledSaveLoads) {
    ASSERT_EQ(read_fixture("plan_a.klv"), 1);
    ASSERT_EQ(write("plan.klv", KV_FORMAT_BINARY), 0);
    // Kept to show that the interrupted save did not change a byte of the finished file.
    const std::string saved = bytes_of("plan.klv");
    velmar_test::kill_a_save_of(dir_ / "plan.klv", "kelvo b");
    EXPECT_EQ(bytes_of("plan.klv"), saved);

    ASSERT_EQ(write("plan.klv", KV_FORMAT_COMPACT), 0);
    // Read into a drawing of its own, because reading into drawing_ would add to its three
    // elements.
    kv_drawing* loaded = drawing_new();
    EXPECT_EQ(read("plan.klv", loaded), 1);
    EXPECT_EQ(list_length(loaded->elements), 3u);
    drawing_free(loaded);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"plan.klv"});
}

TEST_F(KlvFile, SavingSetsVersionAndToday) {
    // Starts from a file of version 1.5 without a name, so both the raised version and the empty
    // name record show in the result.
    ASSERT_EQ(read_fixture("converter_a.klv"), 1);
    ASSERT_EQ(write("saved.klv", KV_FORMAT_ASCII), 0);
    EXPECT_EQ(drawing_->head.version, 4);
    EXPECT_EQ(drawing_->head.sub_version, 0);
    EXPECT_EQ(date_text(drawing_->head.modified), date_text(today()));
    EXPECT_EQ(drawing_->unchanged, 1);
    EXPECT_EQ(std::string(drawing_->directory), dir_.path().string());
    const std::string text = bytes_of("saved.klv");
    // A drawing without a name is written as "nd 0" with no text after it.
    const std::string start = std::string(KV_KLV_LINE1) + "\r\nkelvo a 4 0 \r\nnd 0\r\n";
    EXPECT_EQ(text.substr(0, start.size()), start);
    // The count stays 28 as in the drawing, although the three line breaks take two bytes each in
    // the file: 31 bytes for 28 characters.
    EXPECT_NE(text.find("   28 Zeile 1\r\nZeile 2\r\nZeile 3\r\nEnde\r\n"), std::string::npos);
}

TEST_F(KlvFile, InvalidElementsAndEmptyLevelsAreNotWritten) {
    kv_element* deleted = make_line({0, 0}, {1, 1});
    elem_delete(deleted);
    kv_list list = nullptr;
    for (kv_element* e :
         {make_line({0, 0}, {1, 1}, 0, 0, 1), make_container({}), make_container({deleted}),
          make_line({0, 0}, {1, 1}, 0, 0, 2), make_container({make_line({0, 0}, {2, 2}, 0, 0, 3)})})
        list = list_append(list, list_push(nullptr, reinterpret_cast<std::uintptr_t>(e)));
    // The drawing owns the elements from here on, and they are freed with it at the end of the
    // test.
    drawing_->elements = list;
    for (int format : {KV_FORMAT_ASCII, KV_FORMAT_BINARY, KV_FORMAT_COMPACT}) {
        SCOPED_TRACE(format);
        ASSERT_EQ(write("levels.klv", format), 0);
        kv_drawing* back = drawing_new();
        ASSERT_EQ(read("levels.klv", back), 1);
        ASSERT_EQ(list_length(back->elements), 3u);
        EXPECT_EQ(element_at(back->elements, 1)->id, 2u);
        kv_list inner = nullptr;
        EXPECT_EQ(elem_get_sublist(element_at(back->elements, 2), &inner, 0, 0), 1);
        EXPECT_EQ(element_at(inner, 0)->id, 3u);
        drawing_free(back);
    }
}

} // namespace
