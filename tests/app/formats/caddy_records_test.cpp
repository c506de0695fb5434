/*
 * Checks the record layer below the import: the bytes of single records, the accessors of
 * CCaddyFile, and how reading ends on whole, cut and patched files. Decoded and Encoded work on
 * memory alone, while ReadAll takes a file through the header check and CaddyReadRecords. A record
 * here is an 8-byte head, the letter at offset 8, a length byte at offset 9 and the data from
 * offset 10, and the sizes and offsets in the tests follow from that. The last test covers the INF
 * colour tables and the map that loads them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/formats/caddy_codec.h"
#include "app/formats/caddy_file.h"
#include "app/formats/caddy_import.h"
#include "app/formats/caddy_inf_map.h"
#include "caddy_support.h"
#include "platform/appkit/file_dialog.h"

namespace velmar {
namespace {

using caddy_test::Bytes;
using caddy_test::fixture;
using model_test::read_bytes;
using model_test::write_bytes;

// Needs no workspace: files go to a start directory of the test's own, and messages collects the
// box texts.
class CaddyRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { res::install_resources(); }
    std::string path(const std::string& name) const { return (start / name).string(); }
    model_test::Messages messages;
    model_test::StartDir start;
};

caddy::Record Decoded(const std::string& bytes) {
    caddy::Record r;
    caddy::DecodeRecord({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, r);
    return r;
}

// The buffer has room for the longest record, and the string is cut to the length the encoder
// reports, so its size can be checked too.
std::string Encoded(const caddy::Record& r) {
    std::array<std::uint8_t, caddy::kMaxRecord> out{};
    const std::size_t n = caddy::EncodeRecord(r, out);
    return {reinterpret_cast<const char*>(out.data()), n};
}

TEST_F(CaddyRecordsTest, WrittenLineAndEmptyFileMatchTheGeneratorByteForByte) {
    {
        CCaddyFile file(CFilePath(path("line.pic").c_str()), CCaddyFile::modeWrite);
        // The extents are part of the header, so they are set before it is written.
        file.SetDrawingExtents(420.0, 297.0);
        ASSERT_EQ(file.WriteHeader(), 0);
        file.SetLine({10.0, 20.0}, {30.0, 40.0});
        file.SetColor(3);
        file.SetLayer(5);
        // Comes after SetLine because the line type is refused for records that cannot have one;
        // the 0 says it was taken.
        EXPECT_EQ(file.SetLineType(1), 0);
        ASSERT_EQ(file.WriteRecord(), 0);
    }
    // Read after the block has closed, because the destructor finishes the file. Nothing above
    // writes an end record, yet the result matches a fixture that has one.
    EXPECT_EQ(read_bytes(start / "line.pic"), read_bytes(fixture("line.pic")));
    { CCaddyFile file(CFilePath(path("end.pic").c_str()), CCaddyFile::modeWrite); }
    EXPECT_EQ(read_bytes(start / "end.pic"), read_bytes(fixture("end_only.pic")));
    // An end record is nine bytes: eight zeros for the head and the letter.
    EXPECT_EQ(read_bytes(start / "end.pic"), std::string(8, '\0') + "E");
    // Nothing but the two files: no new file was left beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(start.dir.path()),
                            std::filesystem::directory_iterator()),
              2);
}

TEST_F(CaddyRecordsTest, EveryLetterSurvivesEncodeAndDecode) {
    for (const char letter : std::string("VQXEKkNmMLOACdD")) {
        caddy::Record r;
        r.letter = letter;
        // The head values are set for all letters and have to come back even for E, which carries
        // no data.
        r.marker = 7;
        r.color = -3;
        r.layer = 999;
        const caddy::Letter* row = caddy::FindLetter(letter);
        ASSERT_NE(row, nullptr) << letter;
        for (std::size_t i = 0; i < row->field_count; ++i) {
            const caddy::Field& f = row->fields[i];
            switch (f.type) {
            case caddy::FieldType::real:
                // Adding the offset gives each real in a record its own value, so two swapped
                // fields would show. The words below work the same way and are negative to test
                // the sign.
                r.real[f.slot] = 1.5 + f.offset;
                break;
            case caddy::FieldType::word:
                r.word[f.slot] = static_cast<std::int16_t>(-100 - f.offset);
                break;
            case caddy::FieldType::code:
                r.code = {0x12, 0x80};
                break;
            case caddy::FieldType::text:
                // For a text field, slot holds its length, so the text fills the field exactly.
                r.SetText(std::string(f.slot, 'x'));
                break;
            }
        }
        const std::string bytes = Encoded(r);
        // Ten is the head, the letter and the length byte. E stops after its letter, although
        // DataLength gives 16 for it.
        EXPECT_EQ(bytes.size(), letter == 'E' ? 9u : 10u + std::size_t(caddy::DataLength(letter)));
        EXPECT_EQ(Decoded(bytes), r) << letter;
    }
    EXPECT_EQ(caddy::DataLength('E'), 16);
    EXPECT_EQ(caddy::DataLength('B'), 0);
    EXPECT_EQ(caddy::DataLength('D'), 136);
    caddy::Record c;
    c.letter = 'C';
    // Longer texts are cut to the field: 20 characters to 16 for C, and 90 to 80 for D.
    c.SetText(std::string(20, 'a'));
    EXPECT_EQ(Decoded(Encoded(c)).Text(), std::string(16, 'a'));
    caddy::Record d;
    d.letter = 'D';
    d.SetText(std::string(90, 'b'));
    EXPECT_EQ(Decoded(Encoded(d)).Text(), std::string(80, 'b'));
}

TEST_F(CaddyRecordsTest, ArcsTextsAndHeadAccessors) {
    // Serves as a holder for a record in memory. Nothing is read or written, so the path need not
    // exist.
    CCaddyFile file(CFilePath(path("none.pic").c_str()), CCaddyFile::modeRead);
    // Arcs are stored as a start and an end with a positive sweep. From 350 by -20 the arc covers
    // 330 to 350, so it comes back as 330 with sweep 20. A full circle keeps 360 as its end, since
    // 0 would leave a sweep of nothing.
    const struct {
        double start, sweep, stored_start, stored_end, got_start, got_sweep;
    } arcs[] = {
        {350.0, -20.0, 330.0, 350.0, 330.0, 20.0},
        {0.0, 360.0, 0.0, 360.0, 0.0, 360.0},
        {10.0, 30.0, 10.0, 40.0, 10.0, 30.0},
    };
    for (const auto& a : arcs) {
        file.SetArc({1.0, 2.0}, 5.0, CAngle(a.start), CSignedAngle(a.sweep));
        EXPECT_EQ(file.record.data.real[3], a.stored_start);
        EXPECT_EQ(file.record.data.real[2], a.stored_end);
        CPoint2D centre;
        double radius = 0.0;
        CAngle start;
        CSignedAngle sweep;
        file.GetArc(centre, radius, start, sweep);
        EXPECT_EQ(start.GetDegrees(), a.got_start);
        EXPECT_EQ(sweep.GetDegrees(), a.got_sweep);
        EXPECT_EQ(centre.x, 1.0);
        EXPECT_EQ(radius, 5.0);
    }

    file.SetText({1.0, 2.0}, "Achse", {2.0, 0.25, 2.0}, 45.0);
    EXPECT_EQ(file.record.data.letter, 'D');
    // The angle is stored in tenths of a degree.
    EXPECT_EQ(file.record.data.word[2], 450);
    // The second size value as a percentage of the first: 0.25 / 2.0 is 12.5.
    EXPECT_EQ(file.record.data.word[0], 13); // 12.5 rounds up
    EXPECT_EQ(file.record.data.word[1], 100);
    file.SetText({1.0, 2.0}, "x", {0.0, 1.0, 1.0}, 1e9);
    // With a first size value of zero there is nothing to divide by, and the percentage becomes 0.
    // The angle of 1e9 is held at the largest 16-bit value.
    EXPECT_EQ(file.record.data.word[0], 0);
    EXPECT_EQ(file.record.data.word[2], 32767);

    // Head getters answer 0 for the header and end records; line types belong to K, L and k.
    for (const char letter : std::string("VQXE")) {
        file.record.data.letter = letter;
        file.record.data.color = 5;
        file.record.data.layer = 6;
        file.record.data.marker = 7;
        // The stored values 5, 6 and 7 are positive, so a single one getting through would make
        // the sum differ from 0.
        EXPECT_EQ(file.GetColor() + file.GetLayer() + file.GetMarker(), 0) << letter;
    }
    file.SetPoint({1.0, 1.0});
    // A point has no line type, line parameter or end points. The calls answer 1, and GetLine
    // leaves the caller's values alone.
    EXPECT_EQ(file.SetLineType(2), 1);
    EXPECT_EQ(file.SetLineParam(2), 1);
    CPoint2D a{9.0, 9.0}, b;
    EXPECT_EQ(file.GetLine(a, b), 1);
    EXPECT_EQ(a.x, 9.0);
    file.SetArc({}, 1.0, CAngle(0.0), CSignedAngle(90.0));
    // The same stored -3 reads as 0 for an arc but comes back unchanged for a line.
    file.record.data.word[0] = -3;
    EXPECT_EQ(file.GetLineType(), 0);
    file.SetLine({}, {});
    file.record.data.word[0] = -3;
    EXPECT_EQ(file.GetLineType(), -3);
}

TEST_F(CaddyRecordsTest, VersionsAndTheEndOfReading) {
    CCaddyFile line(CFilePath(fixture("line.pic").c_str()), CCaddyFile::modeRead);
    ASSERT_TRUE(line.HeaderAccepted());
    EXPECT_EQ(line.GetVersion(), 700);
    EXPECT_EQ(line.ExtentX(), 420.0);
    EXPECT_EQ(line.ExtentY(), 297.0);
    ASSERT_EQ(line.ReadRecord(), 0);
    EXPECT_EQ(line.GetLineType(), 1);
    // The end record is itself delivered with 0; the call after it answers 1.
    ASSERT_EQ(line.ReadRecord(), 0);
    EXPECT_EQ(line.record.data.letter, 'E');
    EXPECT_EQ(line.ReadRecord(), 1);

    // Records after the end are never read.
    write_bytes(start / "after.pic",
                read_bytes(fixture("line.pic")) + Bytes().line(0, 0, 1, 1).bytes);
    CCaddyFile after(CFilePath(path("after.pic").c_str()), CCaddyFile::modeRead);
    EXPECT_EQ(after.ReadRecord(), 0);
    EXPECT_EQ(after.ReadRecord(), 0);
    EXPECT_EQ(after.ReadRecord(), 1);

    CCaddyFile stop(CFilePath(fixture("stop.pic").c_str()), CCaddyFile::modeRead);
    EXPECT_EQ(stop.GetVersion(), 900);
    EXPECT_EQ(stop.ReadRecord(), 1);

    {
        CCaddyFile out(CFilePath(path("v.pic").c_str()), CCaddyFile::modeWrite);
        // 701 is accepted and 600 refused. The file written after that reads back as version 900.
        EXPECT_EQ(out.SetVersion(701), 0);
        EXPECT_EQ(out.SetVersion(600), 1);
        out.WriteHeader();
    }
    CCaddyFile v(CFilePath(path("v.pic").c_str()), CCaddyFile::modeRead);
    EXPECT_EQ(v.GetVersion(), 900);

    std::int32_t version = 0;
    // Either outcome is allowed for this text, but a refusal has to leave the version at 0.
    EXPECT_TRUE(caddy::ParseVersion("1e30", version) || version == 0);
    // A number too large for 32 bits still counts as parsed and stops at the maximum.
    EXPECT_TRUE(caddy::ParseVersion("99999999999", version));
    EXPECT_EQ(version, std::numeric_limits<std::int32_t>::max());
    EXPECT_FALSE(caddy::ParseVersion("V7", version));
}

// Reads a file through the recorder.
caddy_test::Recorder ReadAll(const std::string& file_path, CaddyCounts* counts = nullptr) {
    caddy_test::Recorder recorder;
    CCaddyFile file(CFilePath(file_path.c_str()), CCaddyFile::modeRead);
    if (file.HeaderAccepted()) {
        const CCaddyInfMap none;
        const CaddyCounts c = CaddyReadRecords(file, recorder, none);
        if (counts != nullptr)
            *counts = c;
    }
    return recorder;
}

TEST_F(CaddyRecordsTest, CutAndPatchedFilesEndCleanly) {
    const std::string mixed = read_bytes(fixture("mixed.pic"));
    // Header 35 + 42 bytes, then a line of 74 bytes and an arc of 82.
    constexpr std::size_t kArc = 35 + 42 + 74;
    constexpr std::size_t kArcEnd = kArc + 82;
    ASSERT_EQ(mixed[kArc + 8], 'K');
    // Tries each length from no byte of the arc up to one byte short of it. The line before must
    // survive, and a partly present arc must not be made.
    for (std::size_t cut = kArc; cut < kArcEnd; ++cut) {
        write_bytes(start / "cut.pic", mixed.substr(0, cut));
        CaddyCounts counts;
        const caddy_test::Recorder r = ReadAll(path("cut.pic"), &counts);
        EXPECT_EQ(counts.lines, 1) << cut;
        EXPECT_EQ(counts.arcs, 0) << cut;
    }
    const struct {
        std::size_t at;
        // Replaces as many bytes as it holds, so the file keeps its length and later records stay
        // in place. A value that is not finite ends the reading at its record: NaN in the line
        // leaves neither the line nor the arc behind it.
        std::string bytes;
        int lines, arcs;
    } patches[] = {
        {kArc + 8, "B", 1, 0},                                  // invalid letter
        {kArc + 9, "\x05", 1, 0},                               // short block: garbage
        {kArc + 9, "\xFF", 1, 0},                               // long block
        {35 + 42 + 10, Bytes().real(std::nan("")).bytes, 0, 0}, // NaN in the line
        {kArc + 10, Bytes().real(std::numeric_limits<double>::infinity()).bytes, 1, 0},
    };
    for (const auto& p : patches) {
        std::string patched = mixed;
        patched.replace(p.at, p.bytes.size(), p.bytes);
        write_bytes(start / "patched.pic", patched);
        CaddyCounts counts;
        const caddy_test::Recorder r = ReadAll(path("patched.pic"), &counts);
        // Broad limits that hold for all the patches. With a wrong length byte the next record
        // starts at the wrong place, so exact counts are checked only for the others.
        EXPECT_EQ(counts.lines <= 8 && counts.arcs <= 1 && counts.texts <= 1, true);
        if (p.bytes.size() != 1 || p.bytes == "B") {
            EXPECT_EQ(counts.lines, p.lines) << p.at;
            EXPECT_EQ(counts.arcs, p.arcs) << p.at;
        }
        for (const auto& m : r.made)
            for (const auto& pt : m.points)
                EXPECT_TRUE(std::isfinite(pt.x) && std::isfinite(pt.y));
    }
}

TEST_F(CaddyRecordsTest, InfTables) {
    // A wide row covers 255 layers, so the second row starts at index 255 and two rows end at 509.
    // Narrow rows have 16 fields. Layers without a number are -1.
    const caddy::InfTable wide = caddy::ParseInf(read_bytes(fixture("wide.inf")));
    EXPECT_EQ(wide[0], 0);
    EXPECT_EQ(wide[126], 126);
    EXPECT_EQ(wide[127], 0);
    EXPECT_EQ(wide[254], 254 % 127);
    EXPECT_EQ(wide[255], 9);
    EXPECT_EQ(wide[509], 9);
    EXPECT_EQ(wide[510], -1);
    const caddy::InfTable narrow = caddy::ParseInf(read_bytes(fixture("narrow.inf")));
    EXPECT_EQ(narrow[0], 0);
    EXPECT_EQ(narrow[17], 17);
    EXPECT_EQ(narrow[511], 511 % 127);
    EXPECT_EQ(narrow[512], -1);

    // The numbers begin in the third line. The 7 alone in the fourth shows where the second row
    // starts, and so how many layers the first one covered.
    auto table = [](const std::string& first_line, const std::string& end = "\n") {
        return caddy::ParseInf("ZUORDNUNG" + end + "x" + end + first_line + end + "   7" + end);
    };
    // Sixteen fields of four characters, the longest row made up of narrow fields alone.
    const std::string f16 = "   1   2   3   4   5   6   7   8   9  10  11  12  13  14  15  16";
    ASSERT_EQ(f16.size(), 64u);
    // Colours from 0 to 126 are taken; 127, -1, blanks and letters leave -1 for their own field
    // without disturbing the next. The row with a carriage return shows that the line end is not
    // counted in the width: 65 characters stay narrow.
    const struct {
        std::string line;
        std::string end;
        int layer, color; // layer's entry
    } cases[] = {
        {f16, "\n", 16, 16}, // 64: narrow, next line layer 17
        {f16, "\n", 17, 7},
        {f16 + " ", "\r\n", 17, 7}, // 65 without the line end: still narrow
        {f16 + "  ", "\n", 17, -1}, // 66: wide, the next line holds layer 256
        {f16 + "  ", "\n", 256, 7},
        {"   5", "\n", 1, 5}, // short line
        {"   5", "\n", 2, -1},
        {"  1x   2", "\n", 1, -1}, // letters in a field
        {"  1x   2", "\n", 2, 2},
        {" 127 126  -1    ", "\n", 1, -1}, // out of range
        {" 127 126  -1    ", "\n", 2, 126},
        {" 127 126  -1    ", "\n", 3, -1},
        {" 127 126  -1    ", "\n", 4, -1},
        {std::string(3000, '4'), "\n", 1, -1}, // a long line of one number per field
    };
    for (const auto& c : cases) {
        const caddy::InfTable t = table(c.line, c.end);
        EXPECT_EQ(t[static_cast<std::size_t>(c.layer - 1)], c.color)
            << c.line.size() << " layer " << c.layer;
    }
    // Without the ZUORDNUNG line no number is taken, and the table stays at -1 throughout.
    const caddy::InfTable none = caddy::ParseInf("Kopf\n   1   2\n");
    EXPECT_EQ(std::count(none.begin(), none.end(), -1), caddy::kInfLayers);

    CCaddyInfMap map;
    EXPECT_EQ(map.Load(path("missing.inf").c_str()), 0);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"INF-Datei kann nicht geöffnet werden !"});
    EXPECT_FALSE(map.IsLoaded());
    // The first field is blank and the second holds 5. Load answers 1 because the file could be
    // read, but without a colour for layer 1 the map does not count as loaded, even though ColorOf
    // still finds layer 2.
    write_bytes(start / "hole.inf", "ZUORDNUNG\n\n       5\n");
    EXPECT_EQ(map.Load(path("hole.inf").c_str()), 1);
    EXPECT_FALSE(map.IsLoaded());
    EXPECT_EQ(map.ColorOf(2), 5);

    std::vector<platform::appkit::FileDialogRequest> asked;
    auto previous = platform::appkit::set_file_dialog_hook(
        [&](const platform::appkit::FileDialogRequest& r) -> std::optional<QString> {
            asked.push_back(r);
            // No file name stands for a cancelled dialog, which SelectAndLoad answers with 0.
            return std::nullopt;
        });
    EXPECT_EQ(map.SelectAndLoad(), 0);
    // Put back before the ASSERT below can leave the test, because the hook refers to the local
    // list asked.
    platform::appkit::set_file_dialog_hook(previous);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].default_suffix, "INF");
    EXPECT_EQ(asked[0].filters.join(";"), "CADdy Info Files (*.INF)");
}

} // namespace
} // namespace velmar
