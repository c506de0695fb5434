/*
 * Runs whole DXF texts through the conversion passes and checks what they leave behind: the tables
 * and block directory in g_mtl, the entities caught by a Recorder, the message numbers and the
 * written report. Each run needs a Session first, then the hooks and settings, then the input, and
 * after that runPasses. Results have to be gathered while the Session lives, and the statistics
 * written before the report is read for its list of passed-over data. The cases range from whole
 * fixtures in two releases to single sections, header variables, table entries and blocks.
 */
#include "converter/dxf_sections.h"

#include "converter/attributes.h"
#include "converter/dxf_reader.h"
#include "converter/report.h"
#include "converter_session.h"
#include "recording_hooks.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using namespace mtl;
using converter_test::dxf;
using converter_test::Recorder;
using converter_test::runPasses;
using converter_test::Session;

std::string fixtureText(const char* name) {
    return converter_test::readFile(velmar_test::fixture(std::string("dxf/") + name));
}

// Expects bare LF line ends, since a CR is put before each LF without a look at the character in
// front of it.
std::string toCrLf(const std::string& lf) {
    std::string out;
    for (char c : lf) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Results of one conversion as plain copies, so that two runs can be compared after their sessions
// are gone.
struct Outcome {
    std::vector<std::string> layers, styles, ltypes, blocks, entities;
    std::vector<long> block_lines;
    std::vector<int> messages;
    std::string report;
};

// Converts the text in a session of its own and copies the results out of g_mtl before that
// session ends. Block names and lines are kept apart, so a test may compare names alone where two
// files place their blocks on different lines.
Outcome convert(const std::string& text, int block_mode = 3) {
    Session s;
    Recorder rec;
    // The hooks must be in place before runPasses, or no entity would be recorded.
    rec.install();
    g_mtl.settings.block_mode = block_mode;
    s.input(text);
    runPasses(s.dir().path());
    Outcome o;
    // The line type is put in upper case, so files that differ just in its spelling give equal
    // strings.
    for (const auto& l : g_mtl.layers)
        o.layers.push_back(platform::format("%s %d %s %d %d", l.name.c_str(), l.color,
                                            upperAscii(l.ltype).c_str(), l.flags, l.number));
    for (const auto& st : g_mtl.styles)
        o.styles.push_back(platform::format("%s %s %g %d", st.name.c_str(), st.font.c_str(),
                                            st.last_height, st.flags));
    for (const auto& lt : g_mtl.ltypes)
        o.ltypes.push_back(
            platform::format("%s %d %d", lt.name.c_str(), lt.alignment, lt.dash_count));
    // Seeking moves the read position, so this check has to wait until the passes are done, with
    // the session's input still there to read.
    for (const auto& b : g_mtl.block_dir) {
        o.blocks.push_back(b.name);
        o.block_lines.push_back(b.line);
        // The kept position is the BLOCK group's value line.
        std::string word;
        EXPECT_TRUE(dxfSeekInput(b.position));
        EXPECT_TRUE(dxfReadWord(word));
        EXPECT_EQ(word, "BLOCK") << b.name;
    }
    o.entities = rec.entities;
    // Written before the report is fetched below, so that the report text includes the statistics.
    protWriteStatistics();
    o.messages = s.messages();
    o.report = s.report();
    return o;
}

// Pins the release 12 results to fixed strings and then compares release 2000 with them, so the
// fixed strings hold for both. Entities 1 and 5 have no string of their own and are covered by the
// comparison of the whole lists.
TEST(DxfSections, Release12AndRelease2000GiveTheSameDrawing) {
    const Outcome r12 = convert(fixtureText("plan_r12.dxf"));
    const Outcome r2000 = convert(fixtureText("plan_r2000.dxf"));
    EXPECT_TRUE(r12.messages.empty());
    EXPECT_TRUE(r2000.messages.empty());
    // The fields are name, colour, line type, flags and layer number. "Text -3 CONTINUOUS 0 2"
    // shows that a negative colour is kept with its sign.
    EXPECT_EQ(r12.layers, (std::vector<std::string>{"0 7 CONTINUOUS 0 0", "Walls 1 DASHED 1 1",
                                                    "Text -3 CONTINUOUS 0 2"}));
    EXPECT_EQ(r12.styles, std::vector<std::string>{"STANDARD txt 2.5 0"});
    EXPECT_EQ(r12.ltypes, (std::vector<std::string>{"CONTINUOUS 65 0", "DASHED 65 2"}));
    EXPECT_EQ(r12.blocks, (std::vector<std::string>{"*Model_Space", "*Paper_Space", "DOOR"}));
    // Stops the test here if entities are missing, because the lines below index into the list.
    ASSERT_EQ(r12.entities.size(), 6u);
    EXPECT_EQ(r12.entities[0], "LINE h=50 l=Walls c=3 t=BYLAYER 0,0-10,5");
    EXPECT_EQ(r12.entities[2], "TEXT h=52 l=Text c=32000 t=BYLAYER 'Raum 1' 1,2 3,2 1/2");
    EXPECT_EQ(r12.entities[3],
              "INSERT h=53 l=0 c=32000 t=BYLAYER DOOR 20,0 s2 rot90 attribs=1 [7 54]");
    EXPECT_EQ(r12.entities[4], "POLYLINE h=56 l=Walls c=32000 t=BYLAYER flags=1 vertices=3");

    EXPECT_EQ(r2000.layers, r12.layers);
    EXPECT_EQ(r2000.styles, r12.styles);
    EXPECT_EQ(r2000.ltypes, r12.ltypes);
    EXPECT_EQ(r2000.blocks, r12.blocks);
    EXPECT_EQ(r2000.entities, r12.entities);

    // What the release 2000 form holds beyond release 12 is listed, not reported.
    const std::string listed = r2000.report.substr(r2000.report.find("DXF data passed over:"));
    EXPECT_NE(listed.find("SECTION CLASSES            :       1"), std::string::npos) << listed;
    EXPECT_NE(listed.find("TABLE VPORT                :       1"), std::string::npos);
    EXPECT_NE(listed.find("TABLE BLOCK_RECORD         :       1"), std::string::npos);
    EXPECT_NE(listed.find("ATTDEF                     :       1"), std::string::npos);
    EXPECT_NE(listed.find("SECTION OBJECTS            :       1"), std::string::npos);
    EXPECT_NE(listed.find("SECTION THUMBNAILIMAGE     :       1"), std::string::npos);
    EXPECT_EQ(r12.report.find("SECTION CLASSES"), std::string::npos);
}

// Equal block lines show that CR LF counts as one line end. Byte positions do differ between the
// two texts, so they are not compared here; convert checks them by seeking to each block.
TEST(DxfSections, LineEndsDoNotChangeRecordsOrLines) {
    const std::string lf = fixtureText("plan_r12.dxf");
    const Outcome a = convert(lf);
    const Outcome b = convert(toCrLf(lf));
    EXPECT_EQ(a.entities, b.entities);
    EXPECT_EQ(a.layers, b.layers);
    EXPECT_EQ(a.blocks, b.blocks);
    EXPECT_EQ(a.block_lines, b.block_lines);
    EXPECT_TRUE(b.messages.empty());
}

TEST(DxfSections, CutFilesEndWithOneMessage) {
    // Every cut of the fixture ends cleanly: no hang, at most one end-of-file message.
    const std::string text = fixtureText("plan_r12.dxf");
    // Starts with the empty text and moves on in steps of 97 bytes, so cuts fall inside lines as
    // well as between them.
    for (std::size_t cut = 0; cut < text.size(); cut += 97) {
        const Outcome o = convert(text.substr(0, cut));
        // Other messages are allowed, because a cut can also leave a record or a section
        // incomplete.
        const auto ends = std::count(o.messages.begin(), o.messages.end(), 1006);
        EXPECT_LE(ends, 1) << cut;
    }
}

// One arrangement of sections with its expected outcome. The entities column counts recorded
// entities, and fatal is the expected state of g_mtl.fatal_reported after the passes.
struct FormCase {
    const char* name;
    std::string text;
    std::vector<int> messages;
    std::size_t entities;
    const char* listed; // expected in the report's list of data passed over, or null
    bool fatal;
};

TEST(DxfSections, SectionForms) {
    const std::string line =
        dxf({"0", "LINE", "8", "0", "10", "0", "20", "0", "11", "1", "21", "1"});
    const std::string entities =
        dxf({"0", "SECTION", "2", "ENTITIES"}) + line + dxf({"0", "ENDSEC"});
    const std::string eof = dxf({"0", "EOF"});
    const std::string empty_header = dxf({"0", "SECTION", "2", "HEADER", "0", "ENDSEC"});
    // A fatal message does not mean that nothing was converted. Junk between sections gives 1000
    // and still one entity, and so does a missing EOF with 1006, whereas a file that does not
    // begin with a section gives 1000 and no entity. Unknown or misplaced sections bring no
    // message and show up in the report's list instead.
    const FormCase cases[] = {
        {"entities only", entities + eof, {}, 1, nullptr, false},
        {"empty sections",
         empty_header +
             dxf({"0", "SECTION", "2", "TABLES",  "0", "ENDSEC",   "0", "SECTION", "2", "BLOCKS",
                  "0", "ENDSEC",  "0", "SECTION", "2", "ENTITIES", "0", "ENDSEC",  "0", "EOF"}),
         {},
         0,
         nullptr,
         false},
        {"no entities", empty_header + eof, {1001}, 0, nullptr, true},
        {"unknown section",
         dxf({"0", "SECTION", "2", "FOO", "90", "1", "0", "BAR", "0", "ENDSEC"}) + entities + eof,
         {},
         1,
         "SECTION FOO",
         false},
        {"header out of order",
         entities.substr(0, 0) + dxf({"0", "SECTION", "2", "TABLES", "0", "ENDSEC"}) +
             empty_header + entities + eof,
         {},
         1,
         "SECTION HEADER",
         false},
        {"junk between sections",
         empty_header + dxf({"0", "JUNK", "8", "x"}) + entities + eof,
         {1000},
         1,
         nullptr,
         true},
        {"missing EOF", entities, {1006}, 1, nullptr, true},
        {"junk after the entities", entities + dxf({"0", "JUNK"}) + eof, {1000}, 1, nullptr, true},
        {"sections after the entities",
         entities + dxf({"0", "SECTION", "2", "OBJECTS", "0", "DICTIONARY", "0", "ENDSEC"}) + eof,
         {},
         1,
         "SECTION OBJECTS",
         false},
        {"no section at the start", dxf({"0", "LINE"}) + entities + eof, {1000}, 0, nullptr, true},
    };
    for (const FormCase& c : cases) {
        // A new session for each row, so that messages and the fatal state of one row do not count
        // in the next.
        Session s;
        Recorder rec;
        rec.install();
        s.input(c.text);
        runPasses(s.dir().path());
        protWriteStatistics();
        EXPECT_EQ(s.messages(), c.messages) << c.name;
        EXPECT_EQ(rec.entities.size(), c.entities) << c.name;
        EXPECT_EQ(g_mtl.fatal_reported, c.fatal) << c.name;
        const std::string report = s.report();
        // The line feed in front ties the match to the start of a report line. A row without a
        // listed name demands that the whole list is absent.
        if (c.listed != nullptr)
            EXPECT_NE(report.find(std::string("\n") + c.listed), std::string::npos) << c.name;
        else
            EXPECT_EQ(report.find("DXF data passed over"), std::string::npos) << c.name;
    }
}

TEST(DxfSections, HeaderVariablesAndExtents) {
    struct Case {
        const char* name;
        std::string header;
        // Lower left x and y, then upper right x and y, compared below with elements 4 to 7 of the
        // header's gd.
        double gd[4];
        std::vector<int> messages;
    };
    // Without usable extents the result is 0, 0, 1000, 1000. An $EXTMAX of 0, 0 counts as not
    // given, and an $EXTMIN that lacks its 20 group is dropped whole with message 329, so the 5
    // read for x is not kept. A lone valid $EXTMIN is used beside the default upper corner.
    const Case cases[] = {
        {"extents",
         dxf({"9", "$EXTMIN", "10", "-1", "20", "-2", "30", "0", "9", "$EXTMAX", "10", "30", "20",
              "40"}),
         {-1, -2, 30, 40},
         {}},
        {"no $EXTMAX", dxf({"9", "$EXTMIN", "10", "5", "20", "6"}), {5, 6, 1000, 1000}, {}},
        {"$EXTMAX at the origin",
         dxf({"9", "$EXTMAX", "10", "0", "20", "0", "30", "0"}),
         {0, 0, 1000, 1000},
         {}},
        {"$EXTMIN without 20",
         dxf({"9", "$EXTMIN", "10", "5", "30", "0"}),
         {0, 0, 1000, 1000},
         {329}},
        {"wrong value code",
         dxf({"9", "$FILLMODE", "40", "1.0", "9", "$LTSCALE", "40", "2"}),
         {0, 0, 1000, 1000},
         {315}},
        {"unknown variables",
         dxf({"9", "$NEWVAR", "90", "1", "91", "2", "9", "$CLAYER", "8", "WALLS"}),
         {0, 0, 1000, 1000},
         {}},
    };
    for (const Case& c : cases) {
        Session s;
        // The empty ENTITIES section is needed, since a file without one gives message 1001 and
        // would upset the comparison of messages.
        s.input(dxf({"0", "SECTION", "2", "HEADER"}) + c.header +
                dxf({"0", "ENDSEC", "0", "SECTION", "2", "ENTITIES", "0", "ENDSEC", "0", "EOF"}));
        runPasses(s.dir().path());
        for (int i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(g_mtl.klv_header.gd[4 + i], c.gd[i]) << c.name << " " << i;
        EXPECT_EQ(s.messages(), c.messages) << c.name;
    }
    // This input has no ENTITIES section, so its messages are left unchecked and just the stored
    // header values are compared.
    Session s;
    s.input(
        dxf({"0", "SECTION", "2", "HEADER",     "9", "$FILLMODE", "70", "1",      "9", "$ACADVER",
             "1", "AC1015",  "9", "$TEXTSTYLE", "7", "ROMANS",    "0",  "ENDSEC", "0", "EOF"}));
    runPasses(s.dir().path());
    EXPECT_EQ(g_mtl.header.fillmode, 1);
    EXPECT_EQ(g_mtl.header.texts["$TEXTSTYLE"], "ROMANS");
    // Follows from the AC1015 given as $ACADVER in the header, as no dxfSetRelease call is made
    // here.
    EXPECT_TRUE(g_mtl.later_release);
}

// Wraps table records into a complete file. The empty ENTITIES section keeps message 1001 out of
// the results.
std::string tables(const std::string& body) {
    return dxf({"0", "SECTION", "2", "TABLES"}) + body +
           dxf({"0", "ENDSEC", "0", "SECTION", "2", "ENTITIES", "0", "ENDSEC", "0", "EOF"});
}

// Collects the group codes named in the report's "Group ... expected" lines, in report order. This
// tells apart messages that share the number 308.
std::vector<std::string> expectedGroups(const std::string& report) {
    static const std::regex re("Group (\\S+) expected");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(report.begin(), report.end(), re);
         it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1].str());
    return out;
}

TEST(DxfSections, TableEntries) {
    Session s;
    s.input(tables(
        dxf({"0", "TABLE", "2", "LTYPE", "70", "1", "0", "LTYPE", "2", "DASHED", "70", "0", "72",
             "65", "73", "0", "0", "ENDTAB",
             // A style without group 4, then a good one.
             "0", "TABLE", "2", "STYLE", "0", "STYLE", "2", "A", "3", "txt", "40", "0", "41", "1",
             "42", "2", "50", "0", "70", "0", "71", "0", "0", "STYLE", "2", "B", "3", "txt", "4",
             "", "40", "0", "41", "1", "42", "2", "50", "0", "70", "0", "71", "0", "0", "ENDTAB",
             // Mixed case, an undefined line type, an entry without 62, a good one.
             "0", "TABLE", "2", "LAYER", "0", "LAYER", "2", "walls", "70", "0", "62", "1", "6",
             "dashed", "0", "LAYER", "2", "Doors", "70", "0", "62", "2", "6", "NOPE", "0", "LAYER",
             "2", "NoColour", "70", "0", "6", "DASHED", "0", "LAYER", "2", "Last", "70", "0", "62",
             "5", "6", "DASHED", "0", "ENDTAB", "0", "TABLE", "2", "VIEW", "0", "VIEW", "2", "V",
             "0", "ENDTAB"})));
    runPasses(s.dir().path());
    // The first 308 is style A without group 4, 332 is the line type NOPE, and the second 308 is
    // layer NoColour without 62. Style B passes because its group 4 is there, though its text is
    // empty, and "dashed" finds DASHED without a message.
    EXPECT_EQ(s.messages(), (std::vector<int>{308, 332, 308}));
    EXPECT_EQ(expectedGroups(s.report()), (std::vector<std::string>{"4", "62"}));
    EXPECT_NE(s.report().find("Line Style NOPE is not defined"), std::string::npos);
    ASSERT_EQ(g_mtl.styles.size(), 1u);
    EXPECT_EQ(g_mtl.styles[0].name, "B");
    // Doors stays in spite of its undefined line type, but NoColour is dropped. It uses up no
    // number, so Last becomes 2.
    ASSERT_EQ(g_mtl.layers.size(), 3u);
    EXPECT_EQ(g_mtl.layers[2].name, "Last");
    EXPECT_EQ(g_mtl.layers[2].number, 2);
    // Layer names compare without regard to case.
    dxfEntityHeader h;
    h.layer = "WALLS";
    // Starts at a value no layer here has, so the 0 checked below must have been written by the
    // call.
    std::size_t layer = 99;
    EXPECT_EQ(attrLayerNumber(h, layer), 0);
    EXPECT_EQ(layer, 0u);
}

TEST(DxfSections, LayerNumbersStopAtTheHighestLayer) {
    std::string body = dxf({"0", "TABLE", "2", "LAYER"});
    // Three layers more than the number 32000, which gives the indexes 0 to 32002.
    for (int i = 0; i < 32003; ++i)
        body += dxf(
            {"0", "LAYER", "2", "L" + std::to_string(i), "70", "0", "62", "7", "6", "CONTINUOUS"});
    body += dxf({"0", "ENDTAB"});
    Session s;
    g_mtl.settings.max_errors = 1000000;
    s.input(tables(body));
    runPasses(s.dir().path());
    ASSERT_EQ(g_mtl.layers.size(), 32003u);
    // Index 32000 still gets its own number. The two after it share that number, and each brings
    // one message 607.
    EXPECT_EQ(g_mtl.layers[32000].number, 32000);
    EXPECT_EQ(g_mtl.layers[32001].number, 32000);
    EXPECT_EQ(g_mtl.layers[32002].number, 32000);
    const std::vector<int> m = s.messages();
    EXPECT_EQ(std::count(m.begin(), m.end(), 607), 2);
    // An added layer follows them: the highest layer again.
    dxfEntityHeader h;
    h.layer = "EXTRA";
    std::size_t layer = 0;
    EXPECT_EQ(attrLayerNumber(h, layer), 32000);
}

// Three blocks go through both block modes: *D1, an external reference with flag 4, and DOOR. The
// mode decides whether the picture hook runs, while the block directory and the messages come out
// the same.
TEST(DxfSections, BlockHookRunsForNamedBlocksInMode2Only) {
    const std::string text =
        dxf({"0",  "SECTION", "2",  "BLOCKS", "0",  "BLOCK",  "8",  "0",      "2",  "*D1",
             "70", "1",       "10", "0",      "20", "0",      "0",  "LINE",   "8",  "0",
             "10", "0",       "20", "0",      "11", "1",      "21", "1",      "0",  "ENDBLK",
             "8",  "0",       "0",  "BLOCK",  "8",  "0",      "2",  "XREF",   "70", "4",
             "10", "0",       "20", "0",      "0",  "ENDBLK", "0",  "BLOCK",  "8",  "0",
             "2",  "DOOR",    "70", "0",      "10", "0",      "20", "0",      "0",  "POINT",
             "8",  "0",       "10", "1",      "20", "1",      "0",  "ENDBLK", "0",  "ENDSEC"}) +
        dxf({"0", "SECTION", "2", "ENTITIES", "0", "ENDSEC", "0", "EOF"});
    for (int mode : {2, 3}) {
        Session s;
        Recorder rec;
        rec.install();
        g_mtl.settings.block_mode = mode;
        s.input(text);
        runPasses(s.dir().path());
        // Mode 2 hands over DOOR alone; *D1 is left out although it stands in the directory. In
        // mode 3 the hook is not called at all.
        EXPECT_EQ(rec.picture_blocks,
                  mode == 2 ? std::vector<std::string>{"DOOR"} : std::vector<std::string>{});
        ASSERT_EQ(g_mtl.block_dir.size(), 2u);
        EXPECT_EQ(g_mtl.block_dir[0].name, "*D1");
        EXPECT_EQ(g_mtl.block_dir[1].name, "DOOR");
        long line = 0;
        // The lower-case name must find DOOR, and the call also fills in the line of the entry.
        EXPECT_EQ(blockDirFind("door", line), g_mtl.block_dir[1].position);
        EXPECT_EQ(line, g_mtl.block_dir[1].line);
        // The external reference was not entered in the directory, so its lookup gives the
        // not-found result -5.
        EXPECT_EQ(blockDirFind("XREF", line), -5);
        // The external reference is reported in both passes over the blocks.
        EXPECT_EQ(s.messages(), (std::vector<int>{600, 600}));
    }
}

} // namespace
