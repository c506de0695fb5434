/*
 * Reads a DXF file section by section: dxfReadStructure notes where BLOCKS and ENTITIES begin, and
 * dxfProcessBlocks and dxfConvertEntities later seek back to those positions, so the structure
 * pass has to run first. One dxfGroup record is handed from function to function and serves as a
 * lookahead of one group: a reader normally returns with the group that follows its own data in
 * it. State is shared through g_mtl. Its DXF_STOP ends the loops, while a lesser error is set back
 * so that reading goes on with the next variable, entry, entity or block.
 */
#include "converter/dxf_sections.h"

#include "converter/attributes.h"
#include "converter/dxf_entities.h"
#include "converter/dxf_reader.h"
#include "converter/klv_writer.h"
#include "converter/messages.h"
#include "converter/report.h"
#include "converter/state.h"

#include <bitset>
#include <initializer_list>
#include <string>
#include <unordered_map>

namespace mtl {

namespace {

// The kind tells which member of the group record holds the value (text, ivalue or rvalue) and how
// many groups readHeaderValue takes: one for text, integer and real, two for point2, two or three
// for point3.
enum class HeaderKind { text, integer, real, point2, point3 };

struct HeaderVariable {
    std::string_view name;
    HeaderKind kind;
    // Code of the first value group. Points have 10 here, and readHeaderValue itself expects 20
    // for y and 30 for z. $LTSCALE has 40, so a group 70 after it is reported with 315.
    int code;
};

// The HEADER variables the converter knows, by the kind of their value.
constexpr HeaderVariable kHeaderVariables[] = {
    {"$ACADVER", HeaderKind::text, 1},        {"$DIMAPOST", HeaderKind::text, 1},
    {"$DIMBLK", HeaderKind::text, 1},         {"$DIMBLK1", HeaderKind::text, 1},
    {"$DIMBLK2", HeaderKind::text, 1},        {"$DIMPOST", HeaderKind::text, 1},
    {"$MENU", HeaderKind::text, 1},           {"$DIMSTYLE", HeaderKind::text, 2},
    {"$PUCSNAME", HeaderKind::text, 2},       {"$UCSNAME", HeaderKind::text, 2},
    {"$HANDSEED", HeaderKind::text, 5},       {"$CELTYPE", HeaderKind::text, 6},
    {"$TEXTSTYLE", HeaderKind::text, 7},      {"$CLAYER", HeaderKind::text, 8},
    {"$CECOLOR", HeaderKind::integer, 62},    {"$ANGDIR", HeaderKind::integer, 70},
    {"$ATTDIA", HeaderKind::integer, 70},     {"$ATTMODE", HeaderKind::integer, 70},
    {"$ATTREQ", HeaderKind::integer, 70},     {"$AUNITS", HeaderKind::integer, 70},
    {"$AUPREC", HeaderKind::integer, 70},     {"$AXISMODE", HeaderKind::integer, 70},
    {"$BLIPMODE", HeaderKind::integer, 70},   {"$COORDS", HeaderKind::integer, 70},
    {"$DIMALT", HeaderKind::integer, 70},     {"$DIMALTD", HeaderKind::integer, 70},
    {"$DIMASO", HeaderKind::integer, 70},     {"$DIMCLRD", HeaderKind::integer, 70},
    {"$DIMCLRE", HeaderKind::integer, 70},    {"$DIMCLRT", HeaderKind::integer, 70},
    {"$DIMLIM", HeaderKind::integer, 70},     {"$DIMSAH", HeaderKind::integer, 70},
    {"$DIMSE1", HeaderKind::integer, 70},     {"$DIMSE2", HeaderKind::integer, 70},
    {"$DIMSHO", HeaderKind::integer, 70},     {"$DIMSOXD", HeaderKind::integer, 70},
    {"$DIMTAD", HeaderKind::integer, 70},     {"$DIMTIH", HeaderKind::integer, 70},
    {"$DIMTIX", HeaderKind::integer, 70},     {"$DIMTOFL", HeaderKind::integer, 70},
    {"$DIMTOH", HeaderKind::integer, 70},     {"$DIMTOL", HeaderKind::integer, 70},
    {"$DIMZIN", HeaderKind::integer, 70},     {"$DRAGMODE", HeaderKind::integer, 70},
    {"$FILLMODE", HeaderKind::integer, 70},   {"$HANDLING", HeaderKind::integer, 70},
    {"$LIMCHECK", HeaderKind::integer, 70},   {"$LUNITS", HeaderKind::integer, 70},
    {"$LUPREC", HeaderKind::integer, 70},     {"$MIRRTEXT", HeaderKind::integer, 70},
    {"$ORTHOMODE", HeaderKind::integer, 70},  {"$OSMODE", HeaderKind::integer, 70},
    {"$PDMODE", HeaderKind::integer, 70},     {"$PLIMCHECK", HeaderKind::integer, 70},
    {"$PFACEVMAX", HeaderKind::integer, 70},  {"$QTEXTMODE", HeaderKind::integer, 70},
    {"$REGENMODE", HeaderKind::integer, 70},  {"$SHADEDGE", HeaderKind::integer, 70},
    {"$SHADEDIF", HeaderKind::integer, 70},   {"$SKPOLY", HeaderKind::integer, 70},
    {"$SPLFRAME", HeaderKind::integer, 70},   {"$SPLINESEGS", HeaderKind::integer, 70},
    {"$SPLINETYPE", HeaderKind::integer, 70}, {"$SURFTAB1", HeaderKind::integer, 70},
    {"$SURFTAB2", HeaderKind::integer, 70},   {"$SURFTYPE", HeaderKind::integer, 70},
    {"$SURFU", HeaderKind::integer, 70},      {"$SURFV", HeaderKind::integer, 70},
    {"$TILEMODE", HeaderKind::integer, 70},   {"$UNITMODE", HeaderKind::integer, 70},
    {"$USRTIMER", HeaderKind::integer, 70},   {"$VISRETAIN", HeaderKind::integer, 70},
    {"$WORLDVIEW", HeaderKind::integer, 70},  {"$FASTZOOM", HeaderKind::integer, 70},
    {"$GRIDMODE", HeaderKind::integer, 70},   {"$SNAPISOPAIR", HeaderKind::integer, 70},
    {"$SNAPMODE", HeaderKind::integer, 70},   {"$SNAPSTYLE", HeaderKind::integer, 70},
    {"$CHAMFERA", HeaderKind::real, 40},      {"$CHAMFERB", HeaderKind::real, 40},
    {"$DIMALTF", HeaderKind::real, 40},       {"$DIMASZ", HeaderKind::real, 40},
    {"$DIMCEN", HeaderKind::real, 40},        {"$DIMDLE", HeaderKind::real, 40},
    {"$DIMDLI", HeaderKind::real, 40},        {"$DIMEXE", HeaderKind::real, 40},
    {"$DIMEXO", HeaderKind::real, 40},        {"$DIMGAP", HeaderKind::real, 40},
    {"$DIMLFAC", HeaderKind::real, 40},       {"$DIMRND", HeaderKind::real, 40},
    {"$DIMSCALE", HeaderKind::real, 40},      {"$DIMTFAC", HeaderKind::real, 40},
    {"$DIMTM", HeaderKind::real, 40},         {"$DIMTP", HeaderKind::real, 40},
    {"$DIMTSZ", HeaderKind::real, 40},        {"$DIMTVP", HeaderKind::real, 40},
    {"$DIMTXT", HeaderKind::real, 40},        {"$ELEVATION", HeaderKind::real, 40},
    {"$FILLETRAD", HeaderKind::real, 40},     {"$LTSCALE", HeaderKind::real, 40},
    {"$PDSIZE", HeaderKind::real, 40},        {"$PELEVATION", HeaderKind::real, 40},
    {"$PLINEWID", HeaderKind::real, 40},      {"$SKETCHINC", HeaderKind::real, 40},
    {"$TDCREATE", HeaderKind::real, 40},      {"$TDINDWG", HeaderKind::real, 40},
    {"$TDUPDATE", HeaderKind::real, 40},      {"$TDUSRTIMER", HeaderKind::real, 40},
    {"$TEXTSIZE", HeaderKind::real, 40},      {"$THICKNESS", HeaderKind::real, 40},
    {"$TRACEWID", HeaderKind::real, 40},      {"$VIEWSIZE", HeaderKind::real, 40},
    {"$ANGBASE", HeaderKind::real, 50},       {"$SNAPANG", HeaderKind::real, 50},
    {"$AXISUNIT", HeaderKind::point2, 10},    {"$LIMMAX", HeaderKind::point2, 10},
    {"$LIMMIN", HeaderKind::point2, 10},      {"$PLIMMAX", HeaderKind::point2, 10},
    {"$PLIMMIN", HeaderKind::point2, 10},     {"$GRIDUNIT", HeaderKind::point2, 10},
    {"$SNAPBASE", HeaderKind::point2, 10},    {"$SNAPUNIT", HeaderKind::point2, 10},
    {"$VIEWCTR", HeaderKind::point2, 10},     {"$EXTMAX", HeaderKind::point3, 10},
    {"$EXTMIN", HeaderKind::point3, 10},      {"$INSBASE", HeaderKind::point3, 10},
    {"$PEXTMAX", HeaderKind::point3, 10},     {"$PEXTMIN", HeaderKind::point3, 10},
    {"$PUCSORG", HeaderKind::point3, 10},     {"$PUCSXDIR", HeaderKind::point3, 10},
    {"$PUCSYDIR", HeaderKind::point3, 10},    {"$UCSORG", HeaderKind::point3, 10},
    {"$UCSXDIR", HeaderKind::point3, 10},     {"$UCSYDIR", HeaderKind::point3, 10},
    {"$VIEWDIR", HeaderKind::point3, 10},
};

const HeaderVariable* findHeaderVariable(std::string_view name) {
    // Built on the first call and then kept. Keys and pointers refer to the literals and entries
    // of the constexpr table, which live as long as the program, so no copies are needed.
    static const std::unordered_map<std::string_view, const HeaderVariable*> index = [] {
        std::unordered_map<std::string_view, const HeaderVariable*> m;
        for (const HeaderVariable& v : kHeaderVariables)
            m.emplace(v.name, &v);
        return m;
    }();
    const auto it = index.find(name);
    return it == index.end() ? nullptr : it->second;
}

// States other than DXF_STOP count as running, so an error that drops one table entry does not end
// the reading loops. Code that must know whether an entry was read without trouble compares with
// DXF_RUNNING instead.
bool running() {
    return g_mtl.dxfState != DXF_STOP;
}

// Reads the value groups of one known variable; a group of another code stays in the record.
void readHeaderValue(dxfGroup& g, const HeaderVariable& var) {
    dxfHeaderRecord& h = g_mtl.header;
    const std::string name(var.name);
    dxfReadGroup(g);
    // The group found instead is not consumed. If it is already the next variable's code 9,
    // dxfReadHeaderVariables goes on with it; otherwise that function passes over everything up to
    // the next 9 or 0.
    if (g.code != var.code) {
        msgReport(315, name);
        return;
    }
    switch (var.kind) {
    case HeaderKind::text:
        h.texts[name] = g.text;
        // The reader gets the release at once, because it affects how the groups after this one
        // are treated.
        if (var.name == "$ACADVER") {
            h.acadver = g.text;
            dxfSetRelease(g.text);
        }
        // A completed case leaves the group after the value in the record, which the loop in
        // dxfReadHeaderVariables tests next.
        dxfReadGroup(g);
        return;
    case HeaderKind::integer:
        // Integers share the map with reals and points: the value goes into x as a double, so a
        // group 70 with 1 is stored as {1, 0, 0}.
        h.numbers[name] = {static_cast<double>(g.ivalue), 0.0, 0.0};
        if (var.name == "$FILLMODE")
            h.fillmode = g.ivalue;
        dxfReadGroup(g);
        return;
    case HeaderKind::real:
        h.numbers[name] = {g.rvalue, 0.0, 0.0};
        dxfReadGroup(g);
        return;
    case HeaderKind::point2: {
        DxfPoint3 p{g.rvalue, 0.0, 0.0};
        dxfReadGroup(g);
        // A point without its y is not stored at all; the group that came instead stays in the
        // record for the caller.
        if (g.code != 20) {
            msgReport(315, name);
            return;
        }
        p.y = g.rvalue;
        h.numbers[name] = p;
        dxfReadGroup(g);
        return;
    }
    case HeaderKind::point3: {
        DxfPoint3 p{g.rvalue, 0.0, 0.0};
        dxfReadGroup(g);
        if (g.code != 20) {
            msgReport(329);
            return;
        }
        p.y = g.rvalue;
        dxfReadGroup(g);
        // z is optional. Groups 10 with 5.0 and 20 with 7.0 followed by a code 9 give {5, 7, 0},
        // and the code 9 stays in the record as the start of the next variable.
        if (g.code == 30) {
            p.z = g.rvalue;
            dxfReadGroup(g);
        }
        h.numbers[name] = p;
        if (var.name == "$EXTMIN") {
            h.extmin = p;
            // Set only after x and y were both read; a point broken off earlier leaves the flag
            // and the stored corner as they were.
            h.extmin_read = true;
        } else if (var.name == "$EXTMAX") {
            h.extmax = p;
            h.extmax_read = true;
        }
        return;
    }
    }
}

using SeenCodes = std::bitset<240>;

// The groups of one table entry up to the next group 0; the entry's reader keeps what it knows.
template <typename Keep>
void readTableEntry(dxfGroup& g, std::string_view type, Keep keep,
                    std::initializer_list<int> required) {
    // An entry of another type is reported but still read to its end. Without that the caller's
    // loop would meet the same group 0 again and not advance.
    if (!dxfGroupIs(g, 0, type))
        msgReport(308, "0");
    SeenCodes seen;
    dxfReadGroup(g);
    while (g.code != 0 && running()) {
        // keep runs before the range test and so sees each group of the entry. The test protects
        // the bitset from codes outside 0 to 239, such as the extended data codes from 1000 on.
        // When a code comes twice, the later value replaces the earlier one.
        if (keep(g) && g.code >= 0 && g.code < 240)
            seen.set(static_cast<std::size_t>(g.code));
        dxfReadGroup(g);
    }
    if (!running())
        return;
    // Each missing code gets its own message: a LAYER entry with 2, 62 and 70 but no 6 reports 308
    // with "6". Listed codes must stay below 240, since bitset::test throws beyond its size.
    for (int code : required)
        if (!seen.test(static_cast<std::size_t>(code)))
            msgReport(308, std::to_string(code));
}

// ENDSEC and EOF count as well, so a table that lacks its ENDTAB ends with the section instead of
// running into the next one.
bool endsTable(const dxfGroup& g) {
    return dxfGroupIs(g, 0, "ENDTAB") || dxfGroupIs(g, 0, "ENDSEC") || dxfGroupIs(g, 0, "EOF");
}

// Searches (0, name), stopping at (0, "EOF") as well.
void findSectionGroup(dxfGroup& g, std::string_view name) {
    // The group already in the record is tested first, so nothing is read when the search starts
    // on its target.
    while (running() && !dxfGroupIs(g, 0, name) && !dxfGroupIs(g, 0, "EOF"))
        dxfReadGroup(g);
}

// A new BLOCK also ends the current one, so a missing ENDBLK does not make the next block part of
// this one.
bool endsBlock(const dxfGroup& g) {
    return dxfGroupIs(g, 0, "ENDBLK") || dxfGroupIs(g, 0, "BLOCK") || dxfGroupIs(g, 0, "ENDSEC") ||
           dxfGroupIs(g, 0, "EOF");
}

// Passes over the rest of a section whose name group is in the record, then reads the group
// after its ENDSEC.
void passOverSection(dxfGroup& g) {
    // A group 0 here means that the section had no name group. An ENDSEC is consumed; another
    // group 0 stays for the caller to judge, as it may already start the next section.
    if (g.code == 0) {
        if (dxfGroupIs(g, 0, "ENDSEC"))
            dxfReadGroup(g);
        return;
    }
    dxfPassOver(g, PassOverEnd::section, "SECTION " + (g.code == 2 ? g.text : std::string()));
    if (running() && dxfGroupIs(g, 0, "ENDSEC"))
        dxfReadGroup(g);
}

} // namespace

void dxfPassOver(dxfGroup& g, PassOverEnd end, std::string_view listed_name) {
    if (!listed_name.empty())
        protNotePassedOver(listed_name);
    for (;;) {
        // Reads before it tests: the group in the record on entry is dropped unseen. A caller
        // already standing on an end group must not call this, or the data up to the following end
        // group would be lost too.
        dxfReadGroupRaw(g);
        if (!running())
            return;
        switch (end) {
        case PassOverEnd::entity:
            if (g.code == 0)
                return;
            break;
        case PassOverEnd::header_variable:
            if (g.code == 0 || g.code == 9)
                return;
            break;
        case PassOverEnd::section:
            // EOF has to end the search as well, because a section cut off by the end of the file
            // never reaches an ENDSEC.
            if (dxfGroupIs(g, 0, "ENDSEC") || dxfGroupIs(g, 0, "EOF"))
                return;
            break;
        case PassOverEnd::table:
            if (endsTable(g))
                return;
            break;
        }
    }
}

// Expects the section name in the record and returns with the group 0 that ends the section,
// normally ENDSEC, still unconsumed.
void dxfReadHeaderVariables(dxfGroup& g) {
    dxfReadGroup(g);
    while (running() && g.code != 0) {
        // Unknown names and stray groups both give null and are passed over up to the next 9 or 0.
        // As dxfPassOver reads at least one group, the loop advances in either case.
        const HeaderVariable* var = g.code == 9 ? findHeaderVariable(g.text) : nullptr;
        if (var == nullptr)
            dxfPassOver(g, PassOverEnd::header_variable, {});
        else
            readHeaderValue(g, *var);
        dxfStateSetBack();
        // A value group of a wrong code stays in the record: the rest of it is passed over.
        if (running() && g.code != 0 && g.code != 9)
            dxfPassOver(g, PassOverEnd::header_variable, {});
    }
}

void dxfTakeDrawingExtents() {
    const dxfHeaderRecord& h = g_mtl.header;
    KlvHeaderRecord& k = g_mtl.klv_header;
    k.gd[4] = h.extmin.x;
    k.gd[5] = h.extmin.y;
    // An upper corner whose x and y are both zero is taken as not given, and gd[6] and gd[7] keep
    // their earlier values. With (0, 297) both are copied, since one non-zero coordinate is
    // enough.
    if (!(geoIsZero(h.extmax.x) && geoIsZero(h.extmax.y))) {
        k.gd[6] = h.extmax.x;
        k.gd[7] = h.extmax.y;
    }
}

// Returns with the next group 0 in the record. The lambda stores the codes it knows and returns
// true for them, which is how readTableEntry learns that a required code was present.
void dxfReadLayerEntry(dxfGroup& g, dxfLayerEntry& e) {
    readTableEntry(g, "LAYER",
                   [&e](const dxfGroup& gr) {
                       switch (gr.code) {
                       case 2:
                           e.name = gr.text;
                           return true;
                       case 6:
                           e.ltype = gr.text;
                           return true;
                       case 62:
                           // The sign is kept: in DXF a negative layer colour, such as -7, marks a
                           // layer that is switched off.
                           e.color = static_cast<std::int16_t>(gr.ivalue);
                           return true;
                       case 70:
                           e.flags = static_cast<std::int16_t>(gr.ivalue);
                           return true;
                       default:
                           return false;
                       }
                   },
                   {2, 6, 62, 70});
}

// Works as dxfReadLayerEntry does, but all nine codes it stores are required too, so a style
// without a big font still needs its group 4.
void dxfReadStyleEntry(dxfGroup& g, dxfStyleEntry& e) {
    readTableEntry(g, "STYLE",
                   [&e](const dxfGroup& gr) {
                       switch (gr.code) {
                       case 2:
                           e.name = gr.text;
                           return true;
                       case 3:
                           e.font = gr.text;
                           return true;
                       case 4:
                           e.big_font = gr.text;
                           return true;
                       case 40:
                           e.height = gr.rvalue;
                           return true;
                       case 41:
                           e.width = gr.rvalue;
                           return true;
                       case 42:
                           e.last_height = gr.rvalue;
                           return true;
                       case 50:
                           e.oblique = gr.rvalue;
                           return true;
                       case 70:
                           e.flags = static_cast<std::int16_t>(gr.ivalue);
                           return true;
                       case 71:
                           e.generation = static_cast<std::int16_t>(gr.ivalue);
                           return true;
                       default:
                           return false;
                       }
                   },
                   {2, 3, 4, 40, 41, 42, 50, 70, 71});
}

// Of the dash pattern only the count from group 73 is kept; the groups with the dash lengths fall
// into the default case and are ignored.
void dxfReadLtypeEntry(dxfGroup& g, dxfLtypeEntry& e) {
    readTableEntry(g, "LTYPE",
                   [&e](const dxfGroup& gr) {
                       switch (gr.code) {
                       case 2:
                           e.name = gr.text;
                           return true;
                       case 70:
                           e.flags = static_cast<std::int16_t>(gr.ivalue);
                           return true;
                       case 72:
                           e.alignment = static_cast<std::int16_t>(gr.ivalue);
                           return true;
                       case 73:
                           e.dash_count = static_cast<std::int16_t>(gr.ivalue);
                           return true;
                       default:
                           return false;
                       }
                   },
                   {2, 70, 72, 73});
}

// Expects the section name in the record. After a normal end the group behind ENDSEC is in it,
// ready for the section loop of dxfReadStructure.
void dxfParseTables(dxfGroup& g) {
    dxfStateSetBack();
    dxfReadGroup(g);
    while (g_mtl.dxfState == DXF_RUNNING && dxfGroupIs(g, 0, "TABLE")) {
        dxfReadGroup(g);
        // Without a name group the name stays empty, so the table counts as unknown and is passed
        // over.
        const std::string table = g.code == 2 ? g.text : std::string();
        const bool known = table == "LAYER" || table == "STYLE" || table == "LTYPE";
        if (known) {
            // The table header runs to its first group 0 (later releases add handles to it).
            do
                dxfReadGroup(g);
            while (g.code != 0 && running());
            while (running() && !endsTable(g)) {
                // Each entry starts afresh: an error in one does not drop the next.
                dxfStateSetBack();
                if (table == "LAYER") {
                    dxfLayerEntry e;
                    dxfReadLayerEntry(g, e);
                    // An entry with an error is left out. It has been read up to the next group 0,
                    // so the loop can go straight on to the following entry.
                    if (g_mtl.dxfState != DXF_RUNNING)
                        continue;
                    // The check and the copy of the line type name must come before the move,
                    // which may leave the entry empty. Message 332 follows the adding, so a layer
                    // with an undefined line type is still kept.
                    const bool defined = attrLtypeDefined(e);
                    const std::string ltype = e.ltype;
                    attrAddLayer(std::move(e));
                    if (!defined)
                        msgReport(332, ltype);
                } else if (table == "STYLE") {
                    dxfStyleEntry e;
                    dxfReadStyleEntry(g, e);
                    if (g_mtl.dxfState == DXF_RUNNING)
                        attrAddStyle(std::move(e));
                } else {
                    dxfLtypeEntry e;
                    dxfReadLtypeEntry(g, e);
                    if (g_mtl.dxfState == DXF_RUNNING)
                        attrAddLtype(std::move(e));
                }
            }
        } else if (!(g.code == 0 && endsTable(g))) {
            // Skipped when the record already holds an end group: dxfPassOver would step over it
            // and swallow the table that follows.
            dxfPassOver(g, PassOverEnd::table, "TABLE " + table);
        }
        if (!running())
            return;
        // Only ENDTAB is consumed. ENDSEC or EOF stays in the record, fails the loop's test for
        // TABLE and so ends the loop.
        if (dxfGroupIs(g, 0, "ENDTAB"))
            dxfReadGroup(g);
        dxfStateSetBack();
    }
    if (!running())
        return;
    findSectionGroup(g, "ENDSEC");
    if (dxfGroupIs(g, 0, "ENDSEC"))
        dxfReadGroup(g);
    dxfStateSetBack();
}

void dxfSkipEntity(dxfGroup& g) {
    // One group is read after the message, so that callers looping over entities get past stray
    // data.
    if (g.code != 0) {
        msgReport(304);
        dxfReadGroup(g);
        return;
    }
    // Copied now because reading the entity overwrites the group record, and the name is needed
    // afterwards if no reader takes the type.
    const std::string type = g.text;
    dxfEntityRecord record;
    dxfEntityHeader header;
    header.type_name = type;
    if (dxfReadEntity(g, record, header, false)) {
        if (g_mtl.dxfState == DXF_RUNNING && g_mtl.hooks.progress_update)
            g_mtl.hooks.progress_update();
        return;
    }
    // Entities inside blocks are met in both passes; they are listed once, outside pass 1.
    dxfPassOver(g, PassOverEnd::entity, g_mtl.structure_mode ? std::string() : type);
}

// In structure mode it remembers where the section's first group lies and fills the block
// directory. Otherwise it goes back to that place and hands the blocks to the picture hook, so the
// structure pass must have met the section before.
void dxfProcessBlocks(dxfGroup& g) {
    if (g_mtl.structure_mode) {
        g_mtl.blocks_position = dxfTellInput();
        g_mtl.blocks_line = g_mtl.input.line;
        g_mtl.blocks_exist = true;
    } else {
        if (!g_mtl.blocks_exist)
            return;
        if (!dxfSeekInput(g_mtl.blocks_position)) {
            msgReport(1022);
            return;
        }
        // The line counter does not follow from the byte position; it is restored separately so
        // that messages give the right line.
        g_mtl.input.line = g_mtl.blocks_line;
    }
    dxfReadGroup(g);
    if (running() && !dxfGroupIs(g, 0, "BLOCK") && !dxfGroupIs(g, 0, "ENDSEC")) {
        msgReport(305);
        while (running() && !dxfGroupIs(g, 0, "BLOCK") && !dxfGroupIs(g, 0, "ENDSEC") &&
               !dxfGroupIs(g, 0, "EOF"))
            dxfReadGroup(g);
    }
    while (running() && dxfGroupIs(g, 0, "BLOCK")) {
        dxfBlockHeader block;
        dxfEntityHeader header;
        header.type_name = "BLOCK";
        dxfReadBlockHeader(g, block, header);
        if (!running())
            return;
        // Bit value 4 marks an external reference: flags 4 and 6 have it, 3 does not. Such a block
        // is reported, stays out of the directory and is not converted, but its content is still
        // read past.
        const bool xref = (block.flags & 4) != 0;
        if (xref)
            msgReport(600);
        else if (g_mtl.structure_mode)
            blockDirAdd(block.name);
        // Needs the second pass, block mode 2, an installed hook and a name not starting with an
        // asterisk: "DOOR" is converted, "*D12" is only read past.
        const bool convert = !xref && !g_mtl.structure_mode && !block.name.empty() &&
                             block.name[0] != '*' && g_mtl.settings.block_mode == 2 &&
                             g_mtl.hooks.block_to_picture;
        if (convert) {
            // The hook takes over the group record and must leave ENDBLK or the next BLOCK in it;
            // with another group the loop over the blocks ends.
            g_mtl.hooks.block_to_picture(block, header, g);
        } else {
            while (running() && !endsBlock(g)) {
                dxfStateSetBack();
                dxfSkipEntity(g);
            }
        }
        if (!running())
            return;
        // ENDBLK may carry groups of its own, which are passed over. The loop reads first because
        // the record still holds the group 0 of ENDBLK, which would end it at once.
        if (dxfGroupIs(g, 0, "ENDBLK")) {
            do
                dxfReadGroup(g);
            while (g.code != 0 && running());
        }
        dxfStateSetBack();
    }
    if (!running())
        return;
    findSectionGroup(g, "ENDSEC");
    // Only the structure pass needs the group after ENDSEC, as its section loop goes on from
    // there.
    if (g_mtl.structure_mode && dxfGroupIs(g, 0, "ENDSEC"))
        dxfReadGroup(g);
}

void dxfReadStructure() {
    g_mtl.structure_mode = true;
    klvInitHeader(g_mtl.klv_header, g_mtl.output_name);
    protWriteStructureHeading();
    // Tables and block directory are emptied before reading, so that names from an earlier
    // conversion are not found in this one.
    attrClearLayers();
    g_mtl.styles.clear();
    g_mtl.style_index.clear();
    g_mtl.ltypes.clear();
    g_mtl.ltype_names.clear();
    g_mtl.block_dir.clear();
    g_mtl.block_index.clear();

    bool header_written = false;
    // After the tables: the output header is written and the layers are numbered.
    auto finishTables = [&header_written]() {
        // Called before BLOCKS, before ENTITIES, at EOF and once more after the loop; the flag
        // makes sure that the header is written and the layers are numbered a single time.
        if (header_written)
            return;
        header_written = true;
        klvWriteHeader(g_mtl.klv_header);
        dxfStateSetBack();
        attrNumberLayers();
        dxfStateSetBack();
    };

    dxfGroup g;
    dxfReadGroup(g);
    if (running() && !dxfGroupIs(g, 0, "SECTION")) {
        msgReport(1000);
        finishTables();
        g_mtl.structure_mode = false;
        return;
    }
    // Sections are taken in this order, each once; any other is passed over.
    int rank = 0;
    while (running()) {
        if (dxfGroupIs(g, 0, "EOF")) {
            finishTables();
            msgReport(1001);
            break;
        }
        if (!dxfGroupIs(g, 0, "SECTION")) {
            // Data between sections: reported, and the search for the next section goes on.
            msgReport(1000);
            g_mtl.dxfState = DXF_RUNNING;
            do
                dxfReadGroupRaw(g);
            while (running() && !dxfGroupIs(g, 0, "SECTION") && !dxfGroupIs(g, 0, "EOF"));
            continue;
        }
        dxfReadGroup(g);
        if (!running())
            break;
        const std::string name = g.code == 2 ? g.text : std::string();
        // The rank rises with each section taken, so repeated or late ones fail their test. If
        // BLOCKS comes first, rank is 3 and a later TABLES (3 < 2 is false) goes to
        // passOverSection.
        if (name == "HEADER" && rank < 1) {
            rank = 1;
            dxfReadHeaderVariables(g);
            dxfTakeDrawingExtents();
            dxfStateSetBack();
            if (running() && dxfGroupIs(g, 0, "ENDSEC"))
                dxfReadGroup(g);
        } else if (name == "TABLES" && rank < 2) {
            rank = 2;
            dxfParseTables(g);
        } else if (name == "BLOCKS" && rank < 3) {
            rank = 3;
            finishTables();
            dxfProcessBlocks(g);
            dxfStateSetBack();
        } else if (name == "ENTITIES") {
            finishTables();
            g_mtl.entities_found = true;
            // Taken directly after the name group, so that dxfConvertEntities, once it has sought
            // back here, reads the first entity's group 0.
            g_mtl.entities_position = dxfTellInput();
            g_mtl.entities_line = g_mtl.input.line;
            break;
        } else {
            passOverSection(g);
        }
    }
    // Covers the ways out of the loop that did not call it, such as a stop inside HEADER or
    // TABLES.
    finishTables();
    g_mtl.structure_mode = false;
}

// Does nothing when the structure pass found no ENTITIES section or the run has stopped.
void dxfConvertEntities() {
    if (!g_mtl.entities_found || !running())
        return;
    if (!dxfSeekInput(g_mtl.entities_position)) {
        msgReport(1022);
        return;
    }
    g_mtl.input.line = g_mtl.entities_line;
    dxfGroup g;
    dxfReadGroup(g);
    if (running() && g.code != 0)
        msgReport(304);
    while (running() && !dxfGroupIs(g, 0, "ENDSEC") && !dxfGroupIs(g, 0, "EOF")) {
        // The hook has to move the record on to the next group 0 itself, since this loop reads
        // nothing; without a hook dxfSkipEntity does that.
        if (g_mtl.hooks.dispatch_entity) {
            g_mtl.hooks.dispatch_entity(g);
        } else {
            dxfStateSetBack();
            dxfSkipEntity(g);
        }
    }
    if (!running())
        return;
    if (dxfGroupIs(g, 0, "ENDSEC")) {
        dxfReadGroup(g);
        // Sections after the entities are passed over up to the end of the file.
        while (running() && dxfGroupIs(g, 0, "SECTION")) {
            dxfReadGroup(g);
            if (running())
                passOverSection(g);
        }
    }
    // Reached with EOF after a regular end, and also when ENTITIES was cut off without ENDSEC.
    // Other data left in the record, such as a stray group after the last section, is reported.
    if (running() && !dxfGroupIs(g, 0, "EOF"))
        msgReport(1000);
}

} // namespace mtl
