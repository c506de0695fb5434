/*
 * Feeds short DXF texts from memory to the entity reader and checks the records, headers and
 * message numbers that come out. Most tests go through readOne, which loads the text into a
 * Session, reads the opening group, hands it to dxfReadEntity and checks that reading ended at the
 * closing EOF. Warnings and errors are judged from the report the Session writes. The reader also
 * works on the global g_mtl, which each Session resets when built, so a test has to set its modes
 * after creating the Session and look at the results while that Session is the latest one.
 */
#include "converter/dxf_entities.h"

#include "converter/dxf_reader.h"
#include "converter/scratch.h"
#include "converter_session.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using namespace mtl;
using converter_test::dxf;
using converter_test::Session;

// Takes the group code out of each "Group ... expected" message in report order. Repeats are kept,
// so two entities that both lack their layer give {"8", "8"}.
std::vector<std::string> expectedGroups(const std::string& report) {
    static const std::regex re("Group (\\S+) expected");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(report.begin(), report.end(), re);
         it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1].str());
    return out;
}

// Reads the entity that starts the text; the group after it must be the closing (0, "EOF").
dxfEntityRecord readOne(Session& s, const std::string& text, dxfEntityHeader& h,
                        bool to_scratch = false) {
    // The added pair gives the last entity a following group 0 to end at. The Session keeps the
    // joined string, since the reader takes its input from that memory.
    s.input(text + dxf({"0", "EOF"}));
    dxfGroup g;
    dxfReadGroup(g);
    // Clears what an earlier call left in a reused header. The type name is filled in here because
    // the group holding it has already been read.
    h = dxfEntityHeader{};
    h.type_name = g.text;
    dxfEntityRecord r;
    EXPECT_TRUE(dxfReadEntity(g, r, h, to_scratch));
    // The reader hands back the first group it did not use. EOF here shows that vertices,
    // attributes and a closing SEQEND were consumed along with their entity.
    EXPECT_TRUE(dxfGroupIs(g, 0, "EOF")) << text;
    return r;
}

TEST(DxfEntities, MissingRequiredGroupsInTheirOrder) {
    struct Case {
        std::string text;
        std::vector<std::string> missing;
    };
    // The order is that of the reader's checks, not numeric: the layer, group 8, comes last, and a
    // missing point is reported by its x group alone. In the POLYLINE case the first 8 belongs to
    // the polyline and the second to its first vertex; the SEQEND has no layer either but adds no
    // message.
    const Case cases[] = {
        {dxf({"0", "POINT"}), {"10", "8"}},
        {dxf({"0", "LINE", "8", "0", "10", "1", "20", "2"}), {"11"}},
        {dxf({"0", "3DLINE", "11", "1", "21", "2"}), {"10", "8"}},
        {dxf({"0", "CIRCLE", "8", "0"}), {"10", "40"}},
        {dxf({"0", "ARC", "8", "0", "10", "0", "20", "0", "50", "0"}), {"40", "51"}},
        {dxf({"0", "SOLID", "8", "0", "11", "1", "21", "0"}), {"10", "12"}},
        {dxf({"0", "TEXT", "10", "0", "20", "0"}), {"1", "40", "8"}},
        {dxf({"0", "INSERT"}), {"10", "2", "8"}},
        {dxf({"0", "DIMENSION", "10", "1", "20", "1"}), {"2", "8"}},
        {dxf({"0", "POLYLINE", "70", "0", "0",  "VERTEX", "10", "0", "20", "0",
              "0", "VERTEX",   "8",  "0", "10", "1",      "20", "1", "0",  "SEQEND"}),
         {"8", "8"}},
    };
    for (const Case& c : cases) {
        Session s;
        dxfEntityHeader h;
        readOne(s, c.text, h);
        EXPECT_EQ(expectedGroups(s.report()), c.missing) << c.text;
    }
}

TEST(DxfEntities, CommonGroupsAndDefaults) {
    Session s;
    dxfEntityHeader h;
    const std::string handle = "1234567890ABCDEF";
    const dxfEntityRecord r =
        readOne(s, dxf({"0",  "TEXT", "5",  handle, "8",   "WALLS", "6",   "DASHED", "62",  "3",
                        "39", "2.5",  "67", "1",    "210", "0",     "220", "0",      "230", "-1",
                        "10", "1",    "20", "2",    "40",  "3.5",   "1",   "Hallo"}),
                h);
    EXPECT_EQ(h.handle, handle);
    EXPECT_EQ(h.layer, "WALLS");
    EXPECT_EQ(h.ltype, "DASHED");
    EXPECT_EQ(h.color, 3);
    EXPECT_EQ(h.thickness, 2.5);
    EXPECT_EQ(h.paper_space, 1);
    EXPECT_EQ(h.extrusion.z, -1.0);
    // The text gives neither a style nor a width factor, so these two values are the defaults.
    EXPECT_EQ(r.text.style, "STANDARD");
    EXPECT_EQ(r.text.width, 1.0);
    EXPECT_EQ(r.text.text, "Hallo");
    EXPECT_TRUE(s.messages().empty());

    // A 210 without 220 is 329; z stays 0 until a 230 comes.
    Session s2;
    readOne(s2, dxf({"0", "POINT", "8", "0", "210", "1", "10", "0", "20", "0"}), h);
    EXPECT_EQ(s2.messages(), std::vector<int>{329});
    EXPECT_EQ(h.extrusion.x, 1.0);
    EXPECT_EQ(h.extrusion.z, 0.0);
}

TEST(DxfEntities, LongNamesAreKeptWholeOrRefused) {
    Session s;
    dxfEntityHeader h;
    // 40 + 559 characters make 599. The change of letter lets the comparison catch a shifted name
    // as well as a shortened one.
    const std::string name599 = std::string(40, 'W') + std::string(559, 'x');
    readOne(s, dxf({"0", "POINT", "8", name599, "10", "0", "20", "0"}), h);
    EXPECT_EQ(h.layer, name599);
    EXPECT_TRUE(s.messages().empty());
    Session s2;
    // For a 700-character name the test asks for message 322 alone and leaves the resulting layer
    // open.
    readOne(s2, dxf({"0", "POINT", "8", std::string(700, 'L'), "10", "0", "20", "0"}), h);
    EXPECT_EQ(s2.messages(), std::vector<int>{322});
}

TEST(DxfEntities, FacesFollowTheirOutline) {
    struct Case {
        const char* type;
        bool fourth;
        double x[4], y[4];
    };
    // The file gives the corners (0,0), (1,0), (0,1), (1,1). SOLID and TRACE swap the last two, so
    // the record runs round the square: (0,0), (1,0), (1,1), (0,1). 3DFACE keeps the file order,
    // and without a fourth corner it repeats the third, (0,1).
    const Case cases[] = {{"SOLID", true, {0, 1, 1, 0}, {0, 0, 1, 1}},
                          {"TRACE", true, {0, 1, 1, 0}, {0, 0, 1, 1}},
                          {"3DFACE", true, {0, 1, 0, 1}, {0, 0, 1, 1}},
                          {"3DFACE", false, {0, 1, 0, 0}, {0, 0, 1, 1}}};
    for (const Case& c : cases) {
        Session s;
        dxfEntityHeader h;
        std::string text = dxf({"0", c.type, "8", "0", "10", "0", "20", "0", "11", "1", "21", "0",
                                "12", "0", "22", "1"});
        if (c.fourth)
            text += dxf({"13", "1", "23", "1"});
        const dxfEntityRecord r = readOne(s, text, h);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(r.face.corner[static_cast<std::size_t>(i)].x, c.x[i]) << c.type << i;
            EXPECT_EQ(r.face.corner[static_cast<std::size_t>(i)].y, c.y[i]) << c.type << i;
        }
    }
}

TEST(DxfEntities, InsertAttributesAndScales) {
    const std::string insert =
        dxf({"0", "INSERT", "8", "0", "66", "1", "2", "DOOR", "10", "1", "20", "2", "41", "0", "42",
             "-0.0", "62", "5"}) +
        dxf({"0",  "ATTRIB", "8", "0", "10",     "0",      "20",     "0",  "40", "1",  "1",
             "A",  "70",     "1", "0", "ATTRIB", "8",      "0",      "10", "0",  "20", "0",
             "40", "1",      "1", "B", "0",      "ATTRIB", "8",      "0",  "10", "0",  "20",
             "0",  "40",     "1", "1", "C",      "0",      "SEQEND", "8",  "0"});
    for (bool structure : {false, true}) {
        Session s;
        // Has to follow the Session, whose constructor resets g_mtl. In structure mode the
        // attributes are still read past, as the EOF check in readOne shows, but none are stored.
        g_mtl.structure_mode = structure;
        dxfEntityHeader h;
        const dxfEntityRecord r = readOne(s, insert, h);
        ASSERT_EQ(r.insert.attribs.size(), structure ? 0u : 3u);
        if (!structure) {
            EXPECT_EQ(r.insert.attribs[0].flags, 1);
            EXPECT_EQ(r.insert.attribs[2].text.text, "C");
            EXPECT_EQ(r.insert.attribs[1].header.type_name, "ATTRIB");
        }
        EXPECT_TRUE(r.insert.attributes_follow);
        EXPECT_TRUE(g_mtl.tracker.on);
        // One message for each zero scale, either sign.
        EXPECT_EQ(s.messages(), (std::vector<int>{331, 331}));
        // The insert's own colour, group 62, becomes the colour for BYBLOCK parts in both modes.
        EXPECT_EQ(g_mtl.byblock_color, 5);
    }
}

TEST(DxfEntities, PolylinesAndVertices) {
    {
        Session s;
        dxfEntityHeader h;
        const dxfEntityRecord r =
            readOne(s,
                    dxf({"0", "POLYLINE", "8", "0", "70", "0", "0", "VERTEX", "8", "0", "10", "0",
                         "20", "0", "0", "SEQEND", "8", "0"}),
                    h);
        EXPECT_EQ(r.polyline.vertex_count, 1);
        // A polyline with a single vertex is still read and counted, but draws message 309.
        EXPECT_EQ(s.messages(), std::vector<int>{309});
    }
    {
        Session s;
        dxfEntityHeader h;
        s.input(
            dxf({"0",      "POLYLINE", "8", "0",  "70", "16", "71", "1001", "72",     "2", "0",
                 "VERTEX", "8",        "0", "10", "0",  "20", "0",  "0",    "SEQEND", "0", "EOF"}));
        dxfGroup g;
        dxfReadGroup(g);
        dxfPolylineRecord p;
        // Called directly, this reader stops with SEQEND as the current group; dxfReadEntity goes
        // on past it. The 71 count of 1001 brings one 330, and no message follows about the mesh
        // having just one vertex.
        dxfReadPolylineEntity(g, p, h, false);
        EXPECT_TRUE(dxfGroupIs(g, 0, "SEQEND"));
        EXPECT_EQ(s.messages(), std::vector<int>{330});
        EXPECT_TRUE(g_mtl.tracker.on);
    }
    {
        // Polyface: coordinates go to the scratch file, faces to the face list; 71 without 72.
        Session s;
        // The scratch file must be open before a read with to_scratch set, because the vertices
        // are written during that read.
        ASSERT_TRUE(scrOpen(s.path("scr.dat").string()));
        dxfEntityHeader h;
        const dxfEntityRecord r =
            readOne(s, dxf({"0",  "POLYLINE", "8",  "0",      "70", "64", "0",  "VERTEX", "8",  "0",
                            "70", "192",      "10", "1",      "20", "2",  "0",  "VERTEX", "8",  "0",
                            "70", "192",      "10", "3",      "20", "4",  "0",  "VERTEX", "8",  "0",
                            "70", "128",      "10", "0",      "20", "0",  "71", "1",      "72", "2",
                            "73", "-3",       "0",  "VERTEX", "8",  "0",  "70", "128",    "10", "0",
                            "20", "0",        "71", "2",      "73", "1",  "0",  "SEQEND"}),
                    h, true);
        // Counts both kinds of vertex: two with coordinates (flags 192) and two faces (flags 128).
        EXPECT_EQ(r.polyline.vertex_count, 4);
        ASSERT_EQ(r.polyline.faces.size(), 2u);
        // The face has no 74, so its third index fills the fourth place, sign included: 1, 2, -3
        // becomes 1, 2, -3, -3.
        EXPECT_EQ(r.polyline.faces[0], (std::array<std::int16_t, 4>{1, 2, -3, -3}));
        // With 72 missing, the first index fills all four places and the 73 value of 1 is dropped.
        EXPECT_EQ(r.polyline.faces[1], (std::array<std::int16_t, 4>{2, 2, 2, 2}));
        EXPECT_EQ(expectedGroups(s.report()), std::vector<std::string>{"72"});
        // Reading back starts at the first vertex written, and the vertices return in file order.
        scrRewind();
        dxfVertexRecord v;
        ASSERT_TRUE(scrGetVertex(&v));
        EXPECT_EQ(v.point.x, 1.0);
        ASSERT_TRUE(scrGetVertex(&v));
        EXPECT_EQ(v.point.y, 4.0);
        scrClose();
    }
    {
        Session s;
        s.input(dxf({"0", "LINE", "8", "0", "38", "1", "10", "0", "20", "0", "0", "EOF"}));
        dxfGroup g;
        dxfReadGroup(g);
        dxfLineRecord line;
        dxfEntityHeader h;
        dxfReadLineEntity(g, line, h);
        // Group 38 in a LINE gives message 1007 and leaves the reader state at DXF_STOP.
        EXPECT_EQ(s.messages(), std::vector<int>{1007});
        EXPECT_EQ(g_mtl.dxfState, DXF_STOP);
    }
}

TEST(DxfEntities, VertexChecks) {
    struct Case {
        const char* name;
        int polyline_flags, curve_type, m, n;
        std::vector<int> vertex_flags;
        std::vector<int> messages;
    };
    // A wrong flag on the last vertex is reported twice, because the closing call checks that
    // vertex again: {0, 64} gives 311, 311, while {2, 8} gives one 311 for the 2. Wrong counts
    // give 312 once, at the end.
    const Case cases[] = {
        {"3-D polyline, mesh vertex", 8, 0, 0, 0, {0, 64}, {311, 311}},
        {"3-D spline, frame points", 8 | 4, 5, 0, 0, {16, 16, 8}, {}},
        {"3-D spline, one frame point", 8 | 4, 6, 0, 0, {8, 16}, {312}},
        {"3-D spline, curve-fit vertex", 8 | 4, 5, 0, 0, {2, 8}, {311}},
        {"3-D curve fit, frame point", 8 | 2, 0, 0, 0, {16, 0}, {311}},
        {"mesh 2 by 2", 16, 0, 2, 2, {64, 64, 64, 64}, {}},
        {"mesh 2 by 2, three vertices", 16, 0, 2, 2, {64, 64, 64}, {312}},
        {"mesh, polyface flag", 16, 0, 1, 1, {32}, {311, 311}},
        {"quadratic mesh, too few", 16, 5, 0, 0, {16, 16, 16}, {312}},
        {"cubic mesh, enough", 16, 6, 0, 0, std::vector<int>(16, 16), {}},
        {"bezier mesh, too many", 16, 8, 0, 0, std::vector<int>(122, 16), {312}},
        {"plain polyline", 0, 0, 0, 0, {64, 32, 16}, {}},
    };
    for (const Case& c : cases) {
        Session s;
        dxfPolylineRecord p;
        p.flags = static_cast<std::int16_t>(c.polyline_flags);
        p.curve_type = static_cast<std::int16_t>(c.curve_type);
        p.m_count = static_cast<std::int16_t>(c.m);
        p.n_count = static_cast<std::int16_t>(c.n);
        // One counter object must serve all calls for a polyline, since the closing call judges
        // the totals gathered in it.
        dxfVertexCounters counters;
        for (int v : c.vertex_flags)
            dxfCheckVertex(p, v, counters, false);
        // The closing call compares the counts without adding a vertex: four calls satisfy a 2 by
        // 2 mesh, and three bring 312 even though the last flags are passed again.
        dxfCheckVertex(p, c.vertex_flags.back(), counters, true);
        EXPECT_EQ(s.messages(), c.messages) << c.name;
    }
}

TEST(DxfEntities, UnknownTypesAreNotRead) {
    Session s;
    s.input(dxf({"0", "LWPOLYLINE", "8", "0"}));
    dxfGroup g;
    dxfReadGroup(g);
    dxfEntityRecord r;
    dxfEntityHeader h;
    // An unsupported type returns false with the current group still on the entity's start, so the
    // caller can decide how to skip it.
    EXPECT_FALSE(dxfReadEntity(g, r, h, false));
    EXPECT_EQ(g.text, "LWPOLYLINE");
}

} // namespace
