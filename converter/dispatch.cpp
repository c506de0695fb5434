/*
 * Routes each DXF entity to its converter through a table keyed by type name, and provides the
 * steps the converters share. A new entity is read from the group stream first, while a stored one
 * goes straight to its converter with the transformation on. The converters come back here to fill
 * an element head, write the record against the run's budget and then report it. Block-bringing
 * entities run inside a scope that restores the BYBLOCK values. The element counter and the shared
 * element record outlive a single conversion.
 */
#include "converter/dispatch.h"

#include "converter/attributes.h"
#include "converter/blocks.h"
#include "converter/converters.h"
#include "converter/dxf_reader.h"
#include "converter/dxf_sections.h"
#include "converter/messages.h"
#include "converter/polylines.h"
#include "converter/report.h"
#include "converter/state.h"

#include <optional>
#include <string>
#include <string_view>

namespace mtl {

namespace {

// Rises for every element head filled, across all conversions of the process.
long g_element_number = 0;

bool running() {
    return g_mtl.dxfState != DXF_STOP;
}

// A uniform scale of 2 counts, and so does a mirroring: sx = -1 already gives true.
bool isScaled(const dxfInsertRecord& insert) {
    return !geoIsEqual(insert.sx, 1.0) || !geoIsEqual(insert.sy, 1.0) ||
           !geoIsEqual(insert.sz, 1.0);
}

using Converter = void (*)(const dxfEntityRecord&, const dxfEntityHeader&, const dxfMatrix&, bool);

// This and the following adapters give the converters one signature for the table and pick the
// part of the record that belongs to the kind.
void convertPoint(const dxfEntityRecord& r, const dxfEntityHeader& h, const dxfMatrix& m, bool t) {
    convPoint(r.point, h, m, t);
}

void convertLine(const dxfEntityRecord& r, const dxfEntityHeader& h, const dxfMatrix& m, bool t) {
    convLine(r.line, h, m, t);
}

void convertCircle(const dxfEntityRecord& r, const dxfEntityHeader& h, const dxfMatrix& m, bool t) {
    convCircle(r.circle, h, m, t);
}

void convertArc(const dxfEntityRecord& r, const dxfEntityHeader& h, const dxfMatrix& m, bool t) {
    convArc(r.circle, h, m, t);
}

void convertFace(const dxfEntityRecord& r, const dxfEntityHeader& h, const dxfMatrix& m, bool t) {
    convFace(r.face, h, m, t);
}

void convertText(const dxfEntityRecord& r, const dxfEntityHeader& h, const dxfMatrix& m, bool t) {
    convText(r.text, h, m, t);
}

// The transformation flag is dropped and the matrix always handed on, so it must be valid even
// with the flag off; the ENTITIES section passes the identity.
void convertDimension(const dxfEntityRecord& r, const dxfEntityHeader& h, const dxfMatrix& m,
                      bool) {
    convDimension(r.dimension, h, m);
}

void convertPolyline(const dxfEntityRecord& r, const dxfEntityHeader& h, const dxfMatrix& m,
                     bool t) {
    convPolyline(r.polyline, h, m, t);
}

// An insert with a scale other than 1 switches the scaled-insert flag on for its own expansion
// and everything nested in it.
void convertInsert(const dxfEntityRecord& r, const dxfEntityHeader& h, const dxfMatrix& m, bool t) {
    // Only the insert that switched the flag on clears it. With a scale of 3 nested in a scale of
    // 2, the inner one finds it on and leaves it on for the rest of the outer block.
    bool& scaled = g_mtl.run.scaled_insert;
    const bool sets_flag = !scaled && isScaled(r.insert);
    if (sets_flag)
        scaled = true;
    convInsert(r.insert, h, m, t);
    if (sets_flag)
        scaled = false;
}

// The dispatchers compare the convert pointer to recognise INSERT and DIMENSION, so these two need
// adapters of their own.
struct EntityKind {
    std::string_view name;
    int entity_switch; // 0: converted whenever its insert is
    Converter convert;
};

// The kinds the converters know, by the type name in the entity header. A converted POLYLINE
// carries the name POLYCURV; an ATTRIB is only converted as part of its INSERT.
constexpr EntityKind kEntityKinds[] = {
    {"POINT", ENT_POINT, convertPoint},
    {"LINE", ENT_LINE, convertLine},
    {"3DLINE", ENT_LINE, convertLine},
    {"CIRCLE", ENT_CIRCLE, convertCircle},
    {"ARC", ENT_ARC, convertArc},
    {"TRACE", ENT_TRACE, convertFace},
    {"SOLID", ENT_SOLID, convertFace},
    {"3DFACE", ENT_3DFACE, convertFace},
    {"TEXT", ENT_TEXT, convertText},
    {"DIMENSION", ENT_DIMENSION, convertDimension},
    {"INSERT", ENT_INSERT, convertInsert},
    {"POLYLINE", ENT_POLYLINE, convertPolyline},
    {"POLYCURV", ENT_POLYLINE, convertPolyline},
    {"ATTRIB", 0, convertText},
};

// The match is exact, case included; null means a kind that is not converted.
const EntityKind* findKind(std::string_view name) {
    for (const EntityKind& kind : kEntityKinds)
        if (kind.name == name)
            return &kind;
    return nullptr;
}

// Switch 0 skips the settings. Only stored entities get here with it, as dxfDispatchEntity passes
// such kinds over earlier.
bool kindOn(const EntityKind& kind) {
    return kind.entity_switch == 0 || convKindOn(kind.entity_switch);
}

} // namespace

// The range check protects the array index; 0 answers false here, which is why kindOn tests for it
// first.
bool convKindOn(int entity_switch) {
    return entity_switch >= 1 && entity_switch <= ENT_COUNT &&
           g_mtl.settings.entity_on[static_cast<std::size_t>(entity_switch)];
}

void dxfDispatchEntity(dxfGroup& g, const dxfMatrix& matrix, bool transform,
                       dxfEntityRecord& record, dxfEntityHeader& header) {
    dxfStateSetBack();
    // Reading one group on lets a caller that tries again move towards the next entity.
    if (g.code != 0) {
        msgReport(336);
        dxfReadGroup(g);
        return;
    }
    // A copy is needed, since reading the entity overwrites the group with the one that starts the
    // next entity.
    const std::string type = g.text;
    header.type_name = type;
    const EntityKind* kind = findKind(type);
    // The readers of INSERT and of the blocks it brings in set the BYBLOCK values.
    std::optional<ByblockScope> byblock;
    // Lives to the end of the function, so the early returns below restore the values too.
    if (kind != nullptr && (kind->convert == convertInsert || kind->convert == convertDimension))
        byblock.emplace();
    // The order of the tests matters: only a known kind with a switch is read. An ATTRIB met on
    // its own and a failed read end here as well.
    if (kind == nullptr || kind->entity_switch == 0 || !dxfReadEntity(g, record, header, true)) {
        // A kind the converter does not convert: passed over silently and listed in the report.
        dxfPassOver(g, PassOverEnd::entity, type);
        statCountDxfEntity(type);
        return;
    }
    // The entity has been read even if its kind is off, so the stream stands at the next one and
    // the count below still includes it.
    if (g_mtl.dxfState == DXF_RUNNING && kindOn(*kind)) {
        // Set in the record itself, so that further cells of an insert array find the full circle
        // too.
        if (type == "CIRCLE") {
            record.circle.start_angle = 0.0;
            record.circle.end_angle = 360.0;
        }
        if (type == "POLYLINE") {
            // 3-D polygon meshes and polyface meshes are not converted.
            if ((record.polyline.flags & (16 | 64)) != 0) {
                // The name stays POLYLINE, by which dxfDispatchStoredEntity refuses the mesh in
                // later cells. Flags 17, for example, contain 16 and end here.
                protNotePassedOver("POLYLINE (Mesh)");
                statCountDxfEntity(header.type_name);
                return;
            }
            // Under the new name the polyline is counted below and accepted again by
            // dxfDispatchStoredEntity.
            header.type_name = "POLYCURV";
        }
        kind->convert(record, header, matrix, transform);
    }
    statCountDxfEntity(header.type_name);
}

// Counts no DXF entity, so an entity repeated over an array is counted once, at its reading,
// though its elements are counted for each cell.
void dxfDispatchStoredEntity(const dxfEntityRecord& record, const dxfMatrix& matrix,
                             const dxfEntityHeader& header) {
    if (!running())
        return;
    const EntityKind* kind = findKind(header.type_name);
    // A POLYLINE that kept its name is a mesh, which is not converted.
    if (kind == nullptr || header.type_name == "POLYLINE" || !kindOn(*kind))
        return;
    std::optional<ByblockScope> byblock;
    if (kind->convert == convertInsert || kind->convert == convertDimension)
        byblock.emplace();
    kind->convert(record, header, matrix, true);
}

void convSetElementHeader(const dxfEntityHeader& header, klvElement& element,
                          std::size_t& layer_out) {
    // Must come first: it sets layer_out, which the frozen test below and the callers' colour and
    // line type lookups use.
    element.layer = attrLayerNumber(header, layer_out);
    // Bit 1 of the layer flags marks it frozen: flags 5 give visibility -1, flags 4 give 1. An
    // index outside the list counts as not frozen.
    const bool frozen = layer_out < g_mtl.layers.size() && (g_mtl.layers[layer_out].flags & 1) != 0;
    element.visibility = frozen ? -1 : 1;
    // The number is used up even if the element is then refused, so call this once for each
    // element.
    element.number = g_element_number++;
    element.mask = 0;
    element.group = 0;
    element.name = header.handle;
}

void convReportElement(const klvElement& element, const dxfEntityHeader& header) {
    if (g_mtl.dxfState != DXF_RUNNING)
        return;
    // The level limits only the report line; the statistics count the element at any level.
    if (g_mtl.settings.proto_level < 2)
        protWriteElementLine(header.type_name, element.type);
    statCountOutputType(element.type);
}

klvElement& convElement(int type) {
    // Kept between elements so that its lists keep their memory.
    static klvElement element;
    // Whatever is not reset here would carry over from the previous element, so a new field of
    // klvElement that converters fill needs its reset too.
    element.type = type;
    element.visibility = 1;
    element.number = element.mask = element.layer = element.group = 0;
    element.name.clear();
    element.attr.clear();
    element.points.clear();
    element.radius = element.start_angle = element.end_angle = 0.0;
    element.scale = 1.0;
    element.oblique = element.width = element.rotation = element.height = 0.0;
    element.size_code = 0;
    // 10 * vertical + horizontal, the code convText gives for justifications 0 and 0.
    element.alignment = 11;
    element.text.clear();
    element.coef = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0};
    element.picture_dir.clear();
    element.picture_name.clear();
    return element;
}

bool convWriteElement(const klvElement& element) {
    if (!running())
        return false;
    ConversionRun& run = g_mtl.run;
    // Tested before counting, so a limit of 3 lets three records through and refuses the fourth.
    // Container heads count as well, their end records do not.
    if (run.elements_written >= run.element_limit) {
        msgReport(1024);
        return false;
    }
    ++run.elements_written;
    klvWriteElement(element);
    return true;
}

bool convOpenContainer(const dxfEntityHeader& header, klvElement& container) {
    if (!running())
        return false;
    // Fills the caller's record instead of the shared one, which the entities inside the container
    // would overwrite.
    container = klvElement{};
    container.type = KLV_SYMBOL;
    std::size_t layer = 0;
    convSetElementHeader(header, container, layer);
    if (!convWriteElement(container))
        return false;
    // Raised only once the head is written, so that the clean-up of an interrupted run writes one
    // end for each open head. After a false answer there is nothing to close.
    ++g_mtl.run.open_containers;
    return true;
}

// Writes the end even after a stop; lowering the count keeps the clean-up from ending the
// container twice.
void convCloseContainer() {
    klvWriteEnd();
    --g_mtl.run.open_containers;
}

ByblockScope::ByblockScope() : color_(g_mtl.byblock_color), ltype_(g_mtl.byblock_ltype) {}

// Swapping the line type back copies no text and cannot throw, which suits a destructor.
ByblockScope::~ByblockScope() {
    g_mtl.byblock_color = color_;
    g_mtl.byblock_ltype.swap(ltype_);
}

void convResetElementNumber() {
    g_element_number = 0;
}

// The number the next element head will get.
long convElementNumber() {
    return g_element_number;
}

} // namespace mtl
