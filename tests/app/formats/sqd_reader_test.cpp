/*
 * Drives CSicadReader over SQD text and compares the calls that reach a recording target, in
 * order, with expected lines. The fixture writes each text to one file in a temporary folder,
 * opens a reader on it and runs the passes in a fixed sequence, because lines refer to points and
 * areas refer to lines read before them. The target outlives the readers made on it, so its list
 * of calls is cleared before a second comparison. Other tests check the header, failed opening,
 * cancelling and damaged input.
 */
#include "app/formats/sqd_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sqd_recording_target.h"
#include "temp_dir.h"

namespace velmar {
namespace {

using Calls = std::vector<std::string>;
using velmar_test::SqdRecordingTarget;

std::string FixtureBytes(const std::string& name) {
    std::ifstream in(std::string(VELMAR_FIXTURES) + "/formats/" + name, std::ios::binary);
    // The stream buffer iterators copy raw bytes without skipping whitespace. A fixture that
    // cannot be opened gives an empty string, not an error.
    return {std::istreambuf_iterator<char>(in), {}};
}

// Writes the text as an SQD file and reads it with every pass in the dialog's order.
class SqdReaderTest : public ::testing::Test {
protected:
    std::string Write(const std::string& text) {
        const std::string path = (dir_ / "test.sqd").string();
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a reader opens it. Binary mode keeps each line end at one byte, so that
        // file offsets can be checked exactly. A later call replaces the earlier text.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The passes' answers, in order.
    std::vector<int> ReadAll(CSicadReader& reader) {
        // A braced list evaluates its elements from left to right, so the passes really run in
        // this order. Function arguments would not guarantee that.
        return {reader.ReadPoints(),
                reader.ReadLines(),
                reader.ReadAreas(),
                reader.ReadSymbols(),
                reader.ReadTextAnnotations(),
                reader.ReadCircles(),
                reader.ReadArcs(),
                reader.ReadTexts()};
    }
    Calls Read(const std::string& text) {
        target_.calls.clear();
        CSicadReader reader(target_, Write(text));
        // An ASSERT cannot be used here, since it returns without a value and this function
        // returns the calls.
        EXPECT_EQ(reader.Open(), 0);
        ReadAll(reader);
        return target_.calls;
    }

    velmar_test::TempDir dir_;
    SqdRecordingTarget target_;
};

TEST_F(SqdReaderTest, WholeFileMakesEveryKindAndCountsIt) {
    CSicadReader reader(target_, Write(FixtureBytes("strasse.sqd")));
    ASSERT_EQ(reader.Open(), 0);
    ASSERT_EQ(reader.ReadHeader(), 1);
    reader.ApplyWindow();
    // Set before the passes run: the lines on level 5 then come out as c12, while the circle and
    // arc on level 6 keep c1.
    reader.colour_table[5] = 12;
    EXPECT_EQ(ReadAll(reader), std::vector<int>(8, CSicadReader::kPassDone));
    // The calls are grouped by pass, not by their place in the file. The street name is split into
    // two literals because the e after \xDF would otherwise be read as a further hex digit.
    const Calls expected = {
        "sheet 1000,2000 1300,2250",
        "survey 101 1000,2000 h12.347",
        "survey 102 1100,2000 h12.5",
        "line 1000,2000 1100,2000 c12 l5 t1 L1",
        "line 1100,2000 1100,2100 c12 l5 t0 L2",
        "line 1100,2100 1000,2100 c12 l5 t0 L3",
        "line 1000,2100 1000,2000 c12 l5 t0 L4",
        "area WALD l7 1100,2100 1000,2100 1000,2000 1100,2000",
        "symbol KREIS 1050,2050 w45 f2 l9",
        "text Nr.12 1010,2010 l4 c1 h2.5 w90",
        "circle 1200,2200 r5 c1 l6 t0",
        "arc 1100,2100 1100,2000 1000,2100 c1 l6 t0",
        "text Stra\xDF"
        "e 1020,2020 l8 c1 h3.5 w0",
    };
    EXPECT_EQ(target_.calls, expected);
    // Points that are not survey points make no call, so the four points show only in this count.
    EXPECT_EQ((std::vector<int>{reader.points, reader.survey_points, reader.lines, reader.areas,
                                reader.symbols, reader.text_annotations, reader.circles,
                                reader.arcs, reader.texts}),
              (std::vector<int>{4, 2, 4, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(reader.missing_area_objects.names(), std::vector<std::string>{"SUMPF"});
    // The extent is that of the corner points: the circle at 1200,2200 lies outside it and does
    // not widen it.
    EXPECT_EQ((std::vector<double>{reader.x_min, reader.y_min, reader.x_max, reader.y_max}),
              (std::vector<double>{1000, 2000, 1100, 2100}));
    EXPECT_EQ(target_.size, static_cast<std::int64_t>(FixtureBytes("strasse.sqd").size()));
}

TEST_F(SqdReaderTest, RecordsAndTheirEnds) {
    // Fields left out show up as c1 l1 t0 in the expected lines. In the text annotation case the
    // second record has neither GFD nor HTA and keeps Nr and height 2 from the first, while its
    // layer goes back to 1 and its angle to 0; the W 99 after the next record line is not taken.
    // In the arc case X 50 comes after R and leaves the centre at 0,0, and the second arc, without
    // a centre or radius of its own, makes no call.
    const struct {
        const char* what;
        std::string sqd;
        Calls calls;
    } cases[] = {
        {"the kind is the two letters after ETYP=, not a code anywhere in the line",
         "ETYP=PG ENUM=1\nX 0\nY 0\nETYP=PG ENUM=2\nX 5\nY 0\n"
         "ETYP= LI ENUM=PG7\nETYP=PG ENUM=1\nETYP=PG ENUM=2\nETYP=LI ENUM=KR9\n",
         {"line 0,0 5,0 c1 l1 t0 PG7"}},
        {"the last record is completed by the end of the file",
         "ETYP=KR\nX 1\nY 2\nR 3\nETYP=TX\nX 4\nY 5\nTXT Ende",
         {"circle 1,2 r3 c1 l1 t0", "text Ende 4,5 l1 c1 h0 w0"}},
        {"every pass starts from its defaults: a text takes no point's height",
         "ETYP=PG ENUM=1\nX 0\nY 0\nH 7.5\nW 30\nETYP=TX\nX 1\nY 1\nTXT A\n",
         {"text A 1,1 l1 c1 h0 w0"}},
        {"a line's reference that is not in the point table is skipped; a third replaces the end",
         "ETYP=PG ENUM=1\nX 0\nY 0\nETYP=PG ENUM=2\nX 5\nY 0\nETYP=PG ENUM=3\nX 9\nY 9\n"
         "ETYP=LI ENUM=A\nETYP=PG ENUM=77\nETYP=PG ENUM=1\nETYP=TX\n"
         "ETYP=LI ENUM=B\nETYP=PG ENUM=1\nETYP=PG ENUM=2\nETYP=PG ENUM=3\n",
         {"line 0,0 9,9 c1 l1 t0 B"}},
        {"the first point of a number wins",
         "ETYP=PG ENUM=1\nX 0\nY 0\nETYP=PG ENUM=1\nX 5\nY 5\nETYP=PG ENUM=2\nX 1\nY 0\n"
         "ETYP=LI ENUM=A\nETYP=PG ENUM=1\nETYP=PG ENUM=2\n",
         {"line 0,0 1,0 c1 l1 t0 A"}},
        {"a text annotation ends at its angle line, else at the next record line unturned",
         "ETYP=TA EB=2\nX 1\nY 1\nGFD 'Nr'\nHTA = 2\nW 45\nETYP=TA\nX 2\nY 2\nETYP=TX\nW 99\n",
         {"text Nr 1,1 l2 c1 h2 w45", "text Nr 2,2 l1 c1 h2 w0"}},
        {"an arc takes its centre from X and Y before R",
         "ETYP=PG ENUM=1\nX 10\nY 0\nETYP=PG ENUM=2\nX 0\nY 10\n"
         "ETYP=BO SM=3\nX 0\nY 0\nR 10\nX 50\nETYP=PG ENUM=1\nETYP=PG ENUM=2\nETYP=BO\n"
         "ETYP=PG ENUM=1\nETYP=PG ENUM=2\n",
         {"arc 0,0 10,0 0,10 c1 l1 t2"}},
        {"numbers that do not scan or are not finite are absent",
         "ETYP=KR\nX nan\nY 1\nR 1\nETYP=KR\nX 1e400\nY 1\nR 1\nETYP=KR\nX Z 3\nY 4\nR x\n"
         "ETYP=KR EB=x SM=y\nX Z 3\nY 4\nR 2\n",
         {"circle 3,4 r2 c1 l1 t0"}},
        {"levels outside the colour table get colour 1, outside the layers layer 1",
         "ETYP=KR EB=5000\nX 0\nY 0\nR 1\nETYP=KR EB=-1\nX 0\nY 0\nR 1\n"
         "ETYP=KR EB=1000\nX 0\nY 0\nR 1\nETYP=KR EB=999\nX 0\nY 0\nR 1\n",
         {"circle 0,0 r1 c1 l1 t0", "circle 0,0 r1 c1 l1 t0", "circle 0,0 r1 c1 l1000 t0",
          "circle 0,0 r1 c1 l999 t0"}},
        {"survey points: numbered and above height 0, numbers cut at 119",
         "ETYP=PG ENUM=1\nX 1\nY 1\nPNR P1\nH 0\nETYP=PG ENUM=2\nX 2\nY 2\nPNR P2\nH 1.5\n"
         "ETYP=PG ENUM=3\nX 3\nY 3\nPNR " +
             std::string(150, '9') + "\nH 2\nETYP=PG ENUM=4\nX 4\nY 4\nH 3\n",
         {"survey P2 2,2 h1.5", "survey " + std::string(119, '9') + " 3,3 h2"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.sqd), c.calls) << c.what;
}

// The factor carries over between records: F 2 on the first BAUM also scales the second, F 0 on
// the third turns it into 1, and the last one, without F, keeps that 1. The record with X 8 has no
// Y and makes nothing.
TEST_F(SqdReaderTest, SymbolsNamesFactorsAndRefusals) {
    target_.failing_symbols = {"SCHACHT"};
    const std::string sqd = "ETYP=SY EB=3\nX 1\nY 1\nNAM BAUM\nF 2\nETYP=SY\nX 2\nY 2\nNAM BAUM\n"
                            "ETYP=SY\nX 3\nY 3\nNAM 'BAUM'\nF 0\nETYP=SY\nX 4\nY 4\nNAM ..\\X\n"
                            "ETYP=SY\nX 5\nY 5\nNAM A/B\nETYP=SY\nX 6\nY 6\nNAM LINDE\n"
                            "ETYP=SY\nX 7\nY 7\nNAM ..\\X\nETYP=SY\nX 8\nNAM BAUM\n"
                            "ETYP=SY\nX 9\nY 9\nNAM SCHACHT\nETYP=SY\nX 10\nY 10\nNAM BAUM\n"
                            "ETYP=KR\nX 0\nY 0\nR 1\n";
    // SCHACHT exists but its insertion fails, so the target is asked whether to go on. The names
    // that do not exist are passed over without a question.
    const Calls made = {"symbol BAUM 1,1 w0 f2 l3", "symbol BAUM 2,2 w0 f2 l1",
                        "symbol BAUM 3,3 w0 f1 l1", "ask SCHACHT"};
    Calls expected = made;
    expected.push_back("symbol BAUM 10,10 w0 f1 l1");
    expected.push_back("circle 0,0 r1 c1 l1 t0");
    EXPECT_EQ(Read(sqd), expected);

    // "No" ends the symbols pass alone.
    target_.continue_symbols = false;
    target_.calls.clear();
    CSicadReader reader(target_, Write(sqd));
    ASSERT_EQ(reader.Open(), 0);
    // The same file is read by a new reader, so its counts and missing names start empty. The pass
    // fails at SCHACHT, before the last BAUM is reached.
    EXPECT_EQ(reader.ReadSymbols(), CSicadReader::kPassFailed);
    EXPECT_EQ(reader.ReadCircles(), CSicadReader::kPassDone);
    Calls stopped = made;
    stopped.push_back("circle 0,0 r1 c1 l1 t0");
    EXPECT_EQ(target_.calls, stopped);
    // Three symbols were made before the stop; the failed one is not counted. The missing names
    // found up to then are kept, and ..\X is listed once though two records use it.
    EXPECT_EQ(reader.symbols, 3);
    EXPECT_EQ(reader.missing_symbols.names(), (std::vector<std::string>{"..\\X", "A/B", "LINDE"}));
}

TEST_F(SqdReaderTest, TextsLoseTheirQuotesAndConvertTheirLetters) {
    // Bytes of the DOS code page become CP1252: \xE1 turns into \xDF and \x81 into \xFC. The pair
    // _G becomes a space and the degree sign, while an underscore at the end stays. The 30 letters
    // show that the twenty character limit of SicadStripQuotes does not apply to texts.
    const struct {
        std::string txt;
        std::string text;
    } cases[] = {
        {"'Stra\xE1"
         "e'",
         "Stra\xDF"
         "e"},
        {"'H_G'", "H \xB0"},
        {"Ende_", "Ende_"},
        {"'" + std::string(30, 'a') + "'", std::string(30, 'a')},
        {"ohne Anf\x81hrung '", "ohne Anf\xFChrung '"},
        {"''", ""},
    };
    for (const auto& c : cases) {
        const Calls calls = Read("ETYP=TX\nX 1\nY 2\nTXT " + c.txt + "\n");
        // A text that is empty once its quotes are gone makes no call at all.
        const Calls expected =
            c.text.empty() ? Calls{} : Calls{"text " + c.text + " 1,2 l1 c1 h0 w0"};
        EXPECT_EQ(calls, expected) << c.txt;
    }
}

TEST(SicadStripQuotesTest, OnlyTheFirstTwentyCharactersCount) {
    // A closing quote goes only if there was an opening one, so BAUM' stays as it is. A quote and
    // 29 letters are cut to 20 characters, and dropping the quote leaves 19; 18 letters between
    // two quotes just fit.
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"'BAUM'", "BAUM"},
        {"BAUM'", "BAUM'"},
        {"'BAUM", "BAUM"},
        {"'", ""},
        {"''", ""},
        {"'" + std::string(18, 'x') + "'", std::string(18, 'x')},
        {"'" + std::string(29, 'x'), std::string(19, 'x')},
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        SicadStripQuotes(text);
        EXPECT_EQ(text, c.out) << c.in;
    }
}

TEST_F(SqdReaderTest, AreasChainTheirLinesFromThisImport) {
    // The square 0,0 - 10,10 as the lines S1..S4, and a lone line.
    const std::string lines =
        "ETYP=PG ENUM=a\nX 0\nY 0\nETYP=PG ENUM=b\nX 10\nY 0\nETYP=PG ENUM=c\nX 10\nY 10\n"
        "ETYP=PG ENUM=d\nX 0\nY 10\nETYP=PG ENUM=e\nX 50\nY 50\n"
        "ETYP=LI ENUM=S1\nETYP=PG ENUM=a\nETYP=PG ENUM=b\n"
        "ETYP=LI ENUM=S2\nETYP=PG ENUM=c\nETYP=PG ENUM=b\n"
        "ETYP=LI ENUM=S3\nETYP=PG ENUM=c\nETYP=PG ENUM=d\n"
        "ETYP=LI ENUM=S4\nETYP=PG ENUM=a\nETYP=PG ENUM=d\n"
        "ETYP=LI ENUM=G\nETYP=PG ENUM=d\nETYP=PG ENUM=e\n";
    // Builds an area record with one reference for each character of refs: a digit picks S1 to S4,
    // and G picks the lone line. STU=2 marks the LI lines as references that belong to the area.
    const auto area = [](const std::string& name, const std::string& refs) {
        std::string text = "ETYP=FL EB=4\nNAM '" + name + "'\n";
        for (const char c : refs)
            text += std::string("ETYP=LI STU=2 ENUM=") +
                    (c == 'G' ? "G" : "S" + std::string(1, c)) + "\n";
        return text;
    };
    // S2 and S4 are stored against the direction of the ring, so the chain has to turn them round.
    // Each line adds the corner at which it is entered: S1 gives 0,0, S2 gives 10,0, S3 gives
    // 10,10 and S4 gives 0,10. With S1 to S3 alone the far end of S3 is therefore not among the
    // points.
    const std::string square = "area WALD l4 0,0 10,0 10,10 0,10";
    const struct {
        const char* what;
        std::string areas;
        Calls made;
    } cases[] = {
        {"in order", area("WALD", "1234"), {square}},
        {"any order and direction", area("WALD", "1324"), {square}},
        {"two lines make none", area("WALD", "12"), {}},
        {"a gap makes none", area("WALD", "12G4"), {}},
        {"a name without a line is passed by: three sides give their three corners",
         area("WALD", "123") + "ETYP=LI STU=2 ENUM=S9\n",
         {"area WALD l4 0,0 10,0 10,10"}},
        {"an undefined definition", area("MOOR", "1234") + area("MOOR", "1234"), {}},
        {"a record line below level 2 ends the area",
         area("WALD", "12") + "ETYP=SY\n" + "ETYP=LI STU=2 ENUM=S3\nETYP=LI STU=2 ENUM=S4\n",
         {}},
    };
    for (const auto& c : cases) {
        Calls calls = Read(lines + c.areas);
        // The line pass runs before the area pass and the points carry no survey number, so the
        // five lines come first.
        calls.erase(calls.begin(), calls.begin() + 5); // the five lines
        EXPECT_EQ(calls, c.made) << c.what;
    }

    // An undefined name is listed once however often it is used.
    CSicadReader reader(target_, Write(lines + area("MOOR", "1234") + area("MOOR", "4321")));
    ASSERT_EQ(reader.Open(), 0);
    ReadAll(reader);
    EXPECT_EQ(reader.missing_area_objects.names(), std::vector<std::string>{"MOOR"});
    // An area whose name is not defined is not counted, even though its boundary closes.
    EXPECT_EQ(reader.areas, 0);

    // Lines made by an earlier import are not taken.
    EXPECT_EQ(Read(area("WALD", "1234")), Calls{});
}

TEST_F(SqdReaderTest, LongBoundaryIsOneArea) {
    // A ring of 600 lines around the points 0..599 on a circle.
    std::string sqd;
    const int n = 600;
    for (int i = 0; i < n; ++i)
        sqd += "ETYP=PG ENUM=p" + std::to_string(i) + "\nX " + std::to_string(i) + "\nY " +
               std::to_string(i % 2) + "\n";
    // The remainder closes the ring: line r599 runs from p599 back to p0.
    for (int i = 0; i < n; ++i)
        sqd += "ETYP=LI ENUM=r" + std::to_string(i) + "\nETYP=PG ENUM=p" + std::to_string(i) +
               "\nETYP=PG ENUM=p" + std::to_string((i + 1) % n) + "\n";
    sqd += "ETYP=FL\nNAM HAUS\n";
    // The references run from r599 down to r0, so each line has to be joined to its neighbour
    // against its own direction. They are at level 3, which also belongs to the area.
    for (int i = n - 1; i >= 0; --i)
        sqd += "ETYP=LI STU=3 ENUM=r" + std::to_string(i) + "\n";
    CSicadReader reader(target_, Write(sqd));
    ASSERT_EQ(reader.Open(), 0);
    ReadAll(reader);
    ASSERT_EQ(reader.areas, 1);
    // Only the area pass makes calls after the lines, so the last call is the area. The check
    // above makes sure there is one.
    const std::string& made = target_.calls.back();
    // Each point is printed as x,y with one comma, and the name and layer have none, so the commas
    // count the points.
    EXPECT_EQ(std::count(made.begin(), made.end(), ','), n) << made.substr(0, 80);
}

TEST_F(SqdReaderTest, HeaderForms) {
    const struct {
        std::string sqd;
        int found;
        std::string sheet;
    } cases[] = {
        {FixtureBytes("window_line.sqd"), 1, "sheet 10.5,20 110.5,220.25"},
        {"ETYP=GV\nX1 1\nX2 3\nY2 4\n", 1, "sheet 1,0 3,4"},
        {"X1 1\nY1 2\nX2 3\nY2 4\n", 0, "sheet 0,0 0,0"},
        {"XLU=1 YLU=2 XRO=3\n", 0, "sheet 1,2 3,0"},
        {std::string(99, '\n') + "XLU=1 YLU=2 XRO=3 YRO=4\n", 1, "sheet 1,2 3,4"},
        {std::string(100, '\n') + "XLU=1 YLU=2 XRO=3 YRO=4\n", 0, "sheet 0,0 0,0"},
    };
    for (const auto& c : cases) {
        target_.calls.clear();
        CSicadReader reader(target_, Write(c.sqd));
        ASSERT_EQ(reader.Open(), 0);
        EXPECT_EQ(reader.ReadHeader(), c.found) << c.sqd;
        reader.ApplyWindow();
        EXPECT_EQ(target_.calls, Calls{c.sheet}) << c.sqd;
    }
}

TEST_F(SqdReaderTest, OpenFailsWithItsMessage) {
    const std::string missing = (dir_ / "fehlt.sqd").string();
    CSicadReader reader(target_, missing);
    EXPECT_EQ(reader.Open(), 1);
    EXPECT_EQ(target_.calls, Calls{"message Datei " + missing + " kann nicht geöffnet werden !"});
    EXPECT_EQ(reader.ReadPoints(), CSicadReader::kPassFailed);
    // On Linux a folder can be opened like a file and fails only when read, so a plain open check
    // would not be enough.
    CSicadReader folder(target_, dir_.path().string());
    EXPECT_EQ(folder.Open(), 1);
}

TEST_F(SqdReaderTest, CancelStopsAfterTheCurrentRecord) {
    // The first circle is completed by the second record line, and only then does the cancel
    // answer take effect. The second circle is never made.
    target_.cancel_at_record = 1;
    CSicadReader reader(target_,
                        Write("ETYP=KR\nX 0\nY 0\nR 1\nETYP=KR\nX 1\nY 1\nR 1\nETYP=KR\n"));
    ASSERT_EQ(reader.Open(), 0);
    EXPECT_EQ(reader.ReadCircles(), CSicadReader::kPassCancelled);
    EXPECT_EQ(target_.calls, Calls{"circle 0,0 r1 c1 l1 t0"});
    // The first record takes 8 + 4 + 4 + 4 = 20 bytes and the second record line another 8.
    EXPECT_EQ(target_.last_offset, 28); // after the second record line
}

// Every fixture cut at every length, and patched at every byte, reads to its end.
TEST_F(SqdReaderTest, CutAndPatchedFilesReadToTheirEnd) {
    for (const char* name : {"strasse.sqd", "window_line.sqd"}) {
        const std::string bytes = FixtureBytes(name);
        ASSERT_FALSE(bytes.empty()) << name;
        std::vector<std::string> variants;
        // The bound includes the full size, so the empty file and the whole file are both among
        // the variants.
        for (std::size_t n = 0; n <= bytes.size(); ++n)
            variants.push_back(bytes.substr(0, n));
        for (std::size_t i = 0; i < bytes.size(); ++i)
            for (const char patch : {'\n', '\xFF'}) {
                std::string patched = bytes;
                patched[i] = patch;
                variants.push_back(patched);
            }
        for (const std::string& variant : variants) {
            // A new target for each variant, so that the calls checked below come from this
            // variant alone.
            SqdRecordingTarget target;
            CSicadReader reader(target, Write(variant));
            ASSERT_EQ(reader.Open(), 0);
            reader.ReadHeader();
            // The target never cancels here, so that answer would be wrong. A failed pass is
            // allowed.
            for (const int answer : ReadAll(reader))
                ASSERT_NE(answer, CSicadReader::kPassCancelled);
            for (const std::string& call : target.calls)
                ASSERT_EQ(call.find("nan"), std::string::npos) << call;
        }
    }
}

} // namespace
} // namespace velmar
