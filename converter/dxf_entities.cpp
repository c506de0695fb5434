/*
 * Turns the groups of one DXF entity into a filled record and a header with the shared properties.
 * The caller enters with the entity's group 0 in the group record, and a reader works one group
 * ahead, so that it normally returns with the next group 0 already read. dxfReadEntity picks the
 * reader by name; the readers share one loop, which offers a group first to the common handler and
 * then to the entity's own. Inserts and polylines go on to read their attributes or vertices
 * through the same loop. Problems are reported by number and reading continues, while DXF_STOP in
 * the shared run state ends the loops early.
 */
#include "converter/dxf_entities.h"

#include "converter/attributes.h"
#include "converter/dxf_reader.h"
#include "converter/messages.h"
#include "converter/scratch.h"
#include "converter/state.h"

#include <bitset>
#include <initializer_list>
#include <new>
#include <string>

namespace mtl {

namespace {

// Limit for either mesh direction on its own: 1000 is still accepted, 1001 rejects the polyline.
constexpr std::size_t kMaxMeshCount = 1000;

using SeenCodes = std::bitset<240>;

// Codes outside 0 to 239 are dropped here, because set() on the bitset would throw for them. Such
// a code therefore can't serve as a required group.
void markSeen(SeenCodes& seen, int code) {
    if (code >= 0 && code < 240)
        seen.set(static_cast<std::size_t>(code));
}

// Narrows without a range check or message: a value beyond 16 bits is not kept as it was read.
std::int16_t asInt16(const dxfGroup& g) {
    return static_cast<std::int16_t>(g.ivalue);
}

// A point whose x group is in the record: the y group must follow (329), z comes from a
// following group of code x + 20 or stays 0. Leaves the next group in the record.
void readPoint(dxfGroup& g, DxfPoint3& p, SeenCodes& seen) {
    const int xcode = g.code;
    // Marked before the y group is checked, so a point without its y is reported once as 329 and
    // not a second time as a missing group.
    markSeen(seen, xcode);
    p.x = g.rvalue;
    dxfReadGroup(g);
    if (g.code != xcode + 10) {
        msgReport(329);
        return;
    }
    p.y = g.rvalue;
    // Cleared explicitly, since the same point may come twice in an entity and the second must not
    // keep the z of the first. For x code 11 the y code is 21 and the z code 31.
    p.z = 0.0;
    dxfReadGroup(g);
    if (g.code == xcode + 20) {
        p.z = g.rvalue;
        dxfReadGroup(g);
    }
}

// The answer steers the common loop: no leaves the code unmarked, yes and advanced both mark it as
// seen, and only advanced keeps the loop from reading another group. A handler that has read ahead
// must answer advanced, or the group waiting in the record would be lost.
enum class Taken { no, yes, advanced };

// The groups every entity shares; advanced when the next group is already in the record.
Taken commonGroup(dxfGroup& g, dxfEntityHeader& h) {
    switch (g.code) {
    case 5:
        h.handle = g.text;
        // Also kept in the run state, where the handle of a vertex or attribute takes the place of
        // its parent's.
        g_mtl.reference = g.text;
        return Taken::yes;
    case 6:
        h.ltype = g.text;
        return Taken::yes;
    case 8:
        h.layer = g.text;
        return Taken::yes;
    case 38:
        msgReport(1007);
        return Taken::yes;
    case 39:
        h.thickness = g.rvalue;
        return Taken::yes;
    case 62:
        h.color = asInt16(g);
        return Taken::yes;
    case 67:
        h.paper_space = asInt16(g);
        return Taken::yes;
    case 210:
        h.extrusion.x = g.rvalue;
        // Once a direction is given, a missing 230 means z = 0 and not the header's default: 210 =
        // 1 and 220 = 0 alone give (1, 0, 0).
        h.extrusion.z = 0.0;
        dxfReadGroup(g);
        if (g.code != 220) {
            msgReport(329);
            // The record holds a group that is not the y part, so the loop has to look at it next;
            // x and z stay as just set.
            return Taken::advanced;
        }
        h.extrusion.y = g.rvalue;
        return Taken::yes;
    case 230:
        h.extrusion.z = g.rvalue;
        return Taken::yes;
    default:
        return Taken::no;
    }
}

// Every field but the type name back to its default, the texts keeping their memory.
void resetHeader(dxfEntityHeader& h) {
    // Built once, so that the defaults stay those of the header type itself. The type name is left
    // alone because callers set it before the groups are read.
    static const dxfEntityHeader defaults;
    h.handle.clear();
    h.layer.clear();
    h.thickness = defaults.thickness;
    h.extrusion = defaults.extrusion;
    h.ltype = defaults.ltype;
    h.color = defaults.color;
    h.paper_space = defaults.paper_space;
}

// The common loop: groups up to the next group 0, the common ones into the header, the others
// to the entity's own handler (which answers like commonGroup); then the missing required groups
// are reported in the order given.
template <typename Own>
void readEntityGroups(dxfGroup& g, dxfEntityHeader& h, SeenCodes& seen, Own own,
                      std::initializer_list<int> required) {
    resetHeader(h);
    dxfReadGroup(g);
    while (g.code != 0 && g_mtl.dxfState != DXF_STOP) {
        // Saved because a handler that reads ahead overwrites the record; the mark must go to the
        // group that started the step.
        const int code = g.code;
        // The common groups come first, so an entity's own handler never sees 5, 6, 8, 38, 39, 62,
        // 67, 210 or 230 and can't give them another meaning.
        Taken t = commonGroup(g, h);
        if (t == Taken::no)
            t = own(g, seen);
        if (t != Taken::no)
            markSeen(seen, code);
        if (t != Taken::advanced)
            dxfReadGroup(g);
    }
    // An entity cut short by the stop may lack groups for that reason alone, so nothing is
    // reported as missing.
    if (g_mtl.dxfState == DXF_STOP)
        return;
    // The listed codes must lie below 240, as test() throws beyond the size of the set. One
    // message goes out for each missing code.
    for (int code : required)
        if (!seen.test(static_cast<std::size_t>(code)))
            msgReport(308, std::to_string(code));
}

// Answers advanced even when the y group was missing, because readPoint has read past the x group
// in that case too.
Taken pointGroup(dxfGroup& g, int xcode, DxfPoint3& p, SeenCodes& seen) {
    if (g.code != xcode)
        return Taken::no;
    readPoint(g, p, seen);
    return Taken::advanced;
}

// A group whose value goes straight into one field of the record: a real or a 16-bit integer.
struct FieldGroup {
    int code;
    double* real = nullptr;
    std::int16_t* integer = nullptr;
    // The overload chosen by the field's type sets one pointer and leaves the other null;
    // fieldGroup relies on this to tell the two kinds apart. The entry points into the caller's
    // record, which has to outlive the list.
    FieldGroup(int c, double& field) : code(c), real(&field) {}
    FieldGroup(int c, std::int16_t& field) : code(c), integer(&field) {}
};

// Stores the group's value into the field listed for its code; Taken::no for other codes.
Taken fieldGroup(const dxfGroup& g, std::initializer_list<FieldGroup> fields) {
    for (const FieldGroup& f : fields) {
        if (f.code != g.code)
            continue;
        if (f.real != nullptr)
            *f.real = g.rvalue;
        else
            *f.integer = asInt16(g);
        return Taken::yes;
    }
    return Taken::no;
}

// Shared by TEXT and ATTRIB. The second point, code 11, is optional: neither caller lists it as
// required.
Taken textGroup(dxfGroup& g, dxfTextRecord& r, SeenCodes& seen) {
    switch (g.code) {
    case 1:
        r.text = g.text;
        return Taken::yes;
    case 7:
        r.style = g.text;
        return Taken::yes;
    case 10:
        return pointGroup(g, 10, r.insertion, seen);
    case 11:
        return pointGroup(g, 11, r.alignment, seen);
    default:
        return fieldGroup(g, {{40, r.height},
                              {41, r.width},
                              {50, r.rotation},
                              {51, r.oblique},
                              {71, r.generation},
                              {72, r.horizontal},
                              {73, r.vertical}});
    }
}

bool stopsSearch(const dxfGroup& g) {
    return dxfGroupIs(g, 0, "ENDBLK") || dxfGroupIs(g, 0, "ENDSEC") || dxfGroupIs(g, 0, "EOF");
}

// Reads on to (0, "SEQEND") and over its groups up to the next group 0. The search ends at the
// end of a block or section as well, so a sequence without its end does not swallow the rest.
void readThroughSeqend(dxfGroup& g) {
    while (g_mtl.dxfState != DXF_STOP && !dxfGroupIs(g, 0, "SEQEND") && !stopsSearch(g))
        dxfReadGroup(g);
    if (!dxfGroupIs(g, 0, "SEQEND"))
        return;
    // The body runs before the test because SEQEND is itself a group 0; testing first would end
    // the loop at once.
    do
        dxfReadGroup(g);
    while (g.code != 0 && g_mtl.dxfState != DXF_STOP);
}

// When memory runs out the face is dropped with message 1051; the faces stored before it stay
// intact and reading goes on.
void addFace(dxfPolylineRecord& r, const std::array<std::int16_t, 4>& face) {
    try {
        r.faces.push_back(face);
    } catch (const std::bad_alloc&) {
        msgReport(1051);
    }
}

} // namespace

void dxfReadPointEntity(dxfGroup& g, dxfPointRecord& r, dxfEntityHeader& h) {
    r = dxfPointRecord{};
    SeenCodes seen;
    readEntityGroups(g, h, seen,
                     [&r](dxfGroup& gr, SeenCodes& s) { return pointGroup(gr, 10, r.point, s); },
                     {10, 8});
}

void dxfReadLineEntity(dxfGroup& g, dxfLineRecord& r, dxfEntityHeader& h) {
    r = dxfLineRecord{};
    SeenCodes seen;
    readEntityGroups(g, h, seen,
                     [&r](dxfGroup& gr, SeenCodes& s) {
                         // The two points may come in either order, as the choice depends only on
                         // the code.
                         if (gr.code == 10)
                             return pointGroup(gr, 10, r.start, s);
                         return pointGroup(gr, 11, r.end, s);
                     },
                     {10, 11, 8});
}

void dxfReadCircleEntity(dxfGroup& g, dxfCircleRecord& r, dxfEntityHeader& h) {
    r = dxfCircleRecord{};
    SeenCodes seen;
    readEntityGroups(g, h, seen,
                     [&r](dxfGroup& gr, SeenCodes& s) {
                         if (gr.code == 40) {
                             r.radius = gr.rvalue;
                             return Taken::yes;
                         }
                         return pointGroup(gr, 10, r.centre, s);
                     },
                     {10, 40, 8});
}

// Fills the same record type as a circle but also requires both angles. A circle's handler ignores
// 50 and 51, which leaves the angles at their defaults there.
void dxfReadArcEntity(dxfGroup& g, dxfCircleRecord& r, dxfEntityHeader& h) {
    r = dxfCircleRecord{};
    SeenCodes seen;
    readEntityGroups(g, h, seen,
                     [&r](dxfGroup& gr, SeenCodes& s) {
                         const Taken t = fieldGroup(
                             gr, {{40, r.radius}, {50, r.start_angle}, {51, r.end_angle}});
                         return t != Taken::no ? t : pointGroup(gr, 10, r.centre, s);
                     },
                     {10, 40, 50, 51, 8});
}

// The type name must not be a view of the group's own text, which is overwritten by the first read
// but is still compared after the loop.
void dxfReadFaceEntity(dxfGroup& g, dxfFaceRecord& r, dxfEntityHeader& h,
                       std::string_view type_name) {
    r = dxfFaceRecord{};
    SeenCodes seen;
    readEntityGroups(g, h, seen,
                     [&r](dxfGroup& gr, SeenCodes& s) {
                         if (gr.code == 70) {
                             r.edge_flags = asInt16(gr);
                             return Taken::yes;
                         }
                         // The code gives the corner directly: 12 goes to corner[2].
                         if (gr.code >= 10 && gr.code <= 13)
                             return pointGroup(gr, gr.code,
                                               r.corner[static_cast<std::size_t>(gr.code - 10)], s);
                         return Taken::no;
                     },
                     {10, 11, 12, 8});
    // A face with three corners repeats the third as its fourth. This comes before the swap below,
    // which then exchanges two equal points.
    if (!seen.test(13))
        r.corner[3] = r.corner[2];
    // SOLID and TRACE give their corners crosswise; the outline runs 1, 2, 4, 3.
    if (type_name == "SOLID" || type_name == "TRACE")
        std::swap(r.corner[2], r.corner[3]);
}

void dxfReadTextEntity(dxfGroup& g, dxfTextRecord& r, dxfEntityHeader& h) {
    r = dxfTextRecord{};
    SeenCodes seen;
    readEntityGroups(g, h, seen, [&r](dxfGroup& gr, SeenCodes& s) { return textGroup(gr, r, s); },
                     {1, 10, 40, 8});
}

void dxfReadAttribEntity(dxfGroup& g, dxfAttribRecord& r) {
    // Text and flags are reset by hand; the common loop resets the header, except for the type
    // name set here.
    r.text = dxfTextRecord{};
    r.flags = 0;
    r.header.type_name = "ATTRIB";
    SeenCodes seen;
    readEntityGroups(g, r.header, seen,
                     [&r](dxfGroup& gr, SeenCodes& s) {
                         if (gr.code == 70) {
                             r.flags = asInt16(gr);
                             return Taken::yes;
                         }
                         return textGroup(gr, r.text, s);
                     },
                     {1, 10, 40, 8});
}

void dxfReadInsertEntity(dxfGroup& g, dxfInsertRecord& r, dxfEntityHeader& h) {
    r = dxfInsertRecord{};
    SeenCodes seen;
    readEntityGroups(g, h, seen,
                     [&r](dxfGroup& gr, SeenCodes& s) {
                         switch (gr.code) {
                         case 2:
                             r.block = gr.text;
                             return Taken::yes;
                         case 66:
                             // Switched off as soon as group 66 appears, whatever its value, and
                             // on again after the attributes on every path, including a stop.
                             dxfSetTracking(false);
                             r.attributes_follow = gr.ivalue != 0;
                             return Taken::yes;
                         default: {
                             const Taken t = fieldGroup(gr, {{41, r.sx},
                                                             {42, r.sy},
                                                             {43, r.sz},
                                                             {50, r.rotation},
                                                             {70, r.columns},
                                                             {71, r.rows},
                                                             {44, r.column_spacing},
                                                             {45, r.row_spacing}});
                             return t != Taken::no ? t : pointGroup(gr, 10, r.point, s);
                         }
                         }
                     },
                     {10, 2, 8});
    // Attributes are read even without group 66 when an ATTRIB follows directly. With 66 set and
    // no ATTRIB next, everything up to SEQEND or the end of the block or section is passed over.
    if (r.attributes_follow || dxfGroupIs(g, 0, "ATTRIB")) {
        while (g_mtl.dxfState != DXF_STOP && dxfGroupIs(g, 0, "ATTRIB")) {
            dxfAttribRecord attrib;
            dxfReadAttribEntity(g, attrib);
            // The structure pass only reads past the attributes.
            if (!g_mtl.structure_mode)
                r.attribs.push_back(std::move(attrib));
        }
        readThroughSeqend(g);
    }
    dxfSetTracking(true);
    if (g_mtl.dxfState == DXF_STOP)
        return;
    // Each zero scale gets its own message, so 0, 0, 1 gives two; the values stay zero in the
    // record.
    for (double scale : {r.sx, r.sy, r.sz})
        if (scale == 0.0)
            msgReport(331);
    // Comes after the attributes, which have headers of their own, so the colour handed over is
    // still that of the insert.
    attrSetByblockColor(h.color);
}

// Only the block name and the layer are required. Points and angles that don't come keep their
// defaults without a message, since which ones are given may differ.
void dxfReadDimensionEntity(dxfGroup& g, dxfDimensionRecord& r, dxfEntityHeader& h) {
    r = dxfDimensionRecord{};
    SeenCodes seen;
    readEntityGroups(g, h, seen,
                     [&r](dxfGroup& gr, SeenCodes& s) {
                         switch (gr.code) {
                         case 1:
                             r.text = gr.text;
                             return Taken::yes;
                         case 2:
                             r.block = gr.text;
                             return Taken::yes;
                         case 7:
                             r.style = gr.text;
                             return Taken::yes;
                         case 40:
                             r.leader_length = gr.rvalue;
                             return Taken::yes;
                         case 70:
                             r.type = asInt16(gr);
                             return Taken::yes;
                         default:
                             break;
                         }
                         // Codes map to array places by subtraction: 51 goes to angle[1], and in
                         // the same way 13 goes to point[3] below.
                         if (gr.code >= 50 && gr.code <= 53) {
                             r.angle[static_cast<std::size_t>(gr.code - 50)] = gr.rvalue;
                             return Taken::yes;
                         }
                         if (gr.code >= 10 && gr.code <= 16)
                             return pointGroup(gr, gr.code,
                                               r.point[static_cast<std::size_t>(gr.code - 10)], s);
                         return Taken::no;
                     },
                     {2, 8});
}

// Unlike the drawing entities, a block header is not reported for a missing layer, but it is for
// missing flags.
void dxfReadBlockHeader(dxfGroup& g, dxfBlockHeader& r, dxfEntityHeader& h) {
    r = dxfBlockHeader{};
    SeenCodes seen;
    readEntityGroups(g, h, seen,
                     [&r](dxfGroup& gr, SeenCodes& s) {
                         if (gr.code == 2) {
                             r.name = gr.text;
                             return Taken::yes;
                         }
                         if (gr.code == 70) {
                             r.flags = asInt16(gr);
                             return Taken::yes;
                         }
                         return pointGroup(gr, 10, r.base, s);
                     },
                     {10, 2, 70});
    attrSetByblockColor(h.color);
}

void dxfReadVertex(dxfGroup& g, dxfVertexRecord& r, dxfEntityHeader& h) {
    r = dxfVertexRecord{};
    SeenCodes seen;
    readEntityGroups(g, h, seen,
                     [&r](dxfGroup& gr, SeenCodes& s) {
                         switch (gr.code) {
                         case 70:
                             r.flags = asInt16(gr);
                             return Taken::yes;
                         case 42:
                             r.bulge = gr.rvalue;
                             // An explicit bulge of 0 counts as none, so the mark is set only by a
                             // value other than zero.
                             if (gr.rvalue != 0.0)
                                 r.has_bulge = true;
                             return Taken::yes;
                         case 50:
                             r.tangent = gr.rvalue;
                             return Taken::yes;
                         case 71: {
                             // Polyface indices: 72 must follow 71 directly, 73 and 74 may follow
                             // in turn; an index that does not come repeats the one before.
                             r.index.fill(asInt16(gr));
                             dxfReadGroup(gr);
                             if (gr.code != 72) {
                                 msgReport(308, "72");
                                 return Taken::advanced;
                             }
                             r.index[1] = r.index[2] = r.index[3] = asInt16(gr);
                             dxfReadGroup(gr);
                             if (gr.code == 73) {
                                 r.index[2] = r.index[3] = asInt16(gr);
                                 dxfReadGroup(gr);
                                 if (gr.code == 74) {
                                     r.index[3] = asInt16(gr);
                                     dxfReadGroup(gr);
                                 }
                             }
                             return Taken::advanced;
                         }
                         default:
                             return pointGroup(gr, 10, r.point, s);
                         }
                     },
                     {10, 8});
}

// Called once per vertex to check its flags and count it, then once more with final_check set and
// the last vertex's flags to judge the totals. The counters must be the same object through all
// calls of one polyline.
void dxfCheckVertex(const dxfPolylineRecord& p, int v, dxfVertexCounters& c, bool final_check) {
    const int flags = p.flags;
    const int t = p.curve_type;
    // Bit 8 is tested first and returns, so a polyline with both 8 and 16 set is never measured
    // against its mesh size.
    if (flags & 8) {
        if (v & 64) {
            msgReport(311);
            return;
        }
        if (flags & 4) {
            if (v & 16) {
                if (!final_check)
                    ++c.frame_points;
                else if ((t == 5 || t == 6) && c.frame_points < 2)
                    msgReport(312);
            } else if (v & 2) {
                msgReport(311);
            }
        } else if ((flags & 2) && (v & 16)) {
            msgReport(311);
        }
        return;
    }
    if (flags & 16) {
        if (v & 32) {
            msgReport(311);
            return;
        }
        // Curve type 0 needs exactly m times n vertices: counts of 4 and 3 require 12, and both 11
        // and 13 give message 312.
        if (t == 0) {
            if (!final_check)
                ++c.mesh_vertices;
            else if (c.mesh_vertices != static_cast<long>(p.m_count) * p.n_count)
                msgReport(312);
        } else if (t == 5 || t == 6 || t == 8) {
            // For these types only vertices with bit 16 count. Type 5 needs at least 9 of them,
            // type 6 at least 16, and type 8 may have at most 121.
            if (!final_check) {
                if (v & 16)
                    ++c.mesh_vertices;
            } else if ((t == 5 && c.mesh_vertices < 9) || (t == 6 && c.mesh_vertices < 16) ||
                       (t == 8 && c.mesh_vertices >= 122)) {
                msgReport(312);
            }
        }
    }
}

void dxfReadPolylineEntity(dxfGroup& g, dxfPolylineRecord& r, dxfEntityHeader& h, bool to_scratch) {
    r = dxfPolylineRecord{};
    // Off for the whole sequence of vertices; every way out of this function has to switch it on
    // again, which is why the early returns below do so.
    dxfSetTracking(false);
    SeenCodes seen;
    readEntityGroups(g, h, seen,
                     [&r](dxfGroup& gr, SeenCodes& s) {
                         const Taken t = fieldGroup(gr, {{70, r.flags},
                                                         {71, r.m_count},
                                                         {72, r.n_count},
                                                         {73, r.m_density},
                                                         {74, r.n_density},
                                                         {75, r.curve_type}});
                         return t != Taken::no ? t : pointGroup(gr, 10, r.point, s);
                     },
                     {});
    if (g_mtl.dxfState == DXF_STOP) {
        dxfSetTracking(true);
        return;
    }
    // Tested before any vertex is read or the scratch file is touched. The vertices are skipped,
    // and the record returns with the polyline's header groups only, the group that ended the
    // search still waiting.
    if ((r.flags & 16) && (r.m_count > static_cast<int>(kMaxMeshCount) ||
                           r.n_count > static_cast<int>(kMaxMeshCount))) {
        msgReport(330);
        while (g_mtl.dxfState != DXF_STOP && !dxfGroupIs(g, 0, "SEQEND") && !stopsSearch(g))
            dxfReadGroup(g);
        dxfSetTracking(true);
        return;
    }
    // The layer is checked here and not through the empty list above, so a mesh rejected for its
    // size gets no further message about it.
    if (!seen.test(8))
        msgReport(308, "8");
    if (to_scratch)
        scrRewind();
    const bool flat = !geoIsZero(r.point.z);
    dxfVertexCounters counters;
    int last_flags = 0;
    dxfVertexRecord vertex;
    dxfEntityHeader vertex_header;
    while (g_mtl.dxfState != DXF_STOP && !dxfGroupIs(g, 0, "SEQEND") && !stopsSearch(g)) {
        // Has to be taken before the vertex is read, since reading overwrites the group's text;
        // the header reset leaves it in place.
        vertex_header.type_name = g.text;
        dxfReadVertex(g, vertex, vertex_header);
        ++r.vertex_count;
        if (to_scratch) {
            if (flat)
                vertex.point.z = 0.0;
            // With bit 64 in the polyline, its sequence mixes points and faces. Vertex bit 64 is
            // tested first, so a vertex with both 64 and 128 is a point for the scratch file and
            // only 128 alone makes a face. Eight points and six faces give a vertex_count of 14,
            // with 8 in the scratch file.
            if (r.flags & 64) {
                if (vertex.flags & 64)
                    scrPutVertex(&vertex);
                else if (vertex.flags & 128)
                    addFace(r, vertex.index);
            } else {
                scrPutVertex(&vertex);
            }
        }
        last_flags = vertex.flags;
        dxfCheckVertex(r, last_flags, counters, false);
    }
    // Skipped for an empty sequence, which has no last vertex; the message for fewer than two
    // vertices below covers it.
    if (r.vertex_count > 0)
        dxfCheckVertex(r, last_flags, counters, true);
    // Follows every rewind above, even when there was no vertex or reading was stopped.
    if (to_scratch)
        scrPutVertex(nullptr);
    if (g_mtl.dxfState == DXF_STOP) {
        dxfSetTracking(true);
        return;
    }
    if (r.vertex_count < 2)
        msgReport(309);
    dxfSetTracking(true);
    readThroughSeqend(g);
}

// False means the type is not handled: no group was read and the records are untouched, so the
// caller must move on itself. True says only that a reader ran, not that the entity was complete.
bool dxfReadEntity(dxfGroup& g, dxfEntityRecord& r, dxfEntityHeader& h, bool polyline_to_scratch) {
    // A reference to the group's text, which changes with the first group a reader takes; it may
    // be compared only before a reader is called.
    const std::string& type = g.text;
    if (type == "LINE" || type == "3DLINE")
        dxfReadLineEntity(g, r.line, h);
    else if (type == "POINT")
        dxfReadPointEntity(g, r.point, h);
    else if (type == "CIRCLE")
        dxfReadCircleEntity(g, r.circle, h);
    else if (type == "ARC")
        dxfReadArcEntity(g, r.circle, h);
    else if (type == "TEXT")
        dxfReadTextEntity(g, r.text, h);
    else if (type == "INSERT")
        dxfReadInsertEntity(g, r.insert, h);
    else if (type == "POLYLINE")
        dxfReadPolylineEntity(g, r.polyline, h, polyline_to_scratch);
    else if (type == "TRACE" || type == "SOLID" || type == "3DFACE") {
        // A copy, because this reader still needs the name after its groups have replaced the
        // text.
        const std::string name = type;
        dxfReadFaceEntity(g, r.face, h, name);
    } else if (type == "DIMENSION")
        dxfReadDimensionEntity(g, r.dimension, h);
    else
        return false;
    return true;
}

} // namespace mtl
