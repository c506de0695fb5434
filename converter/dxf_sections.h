// The three passes over the DXF sections, the HEADER variables, the LAYER, STYLE and LTYPE
// tables, the BLOCKS section and passing over what the converter does not handle.
#pragma once

#include "converter/records.h"

#include <string_view>

namespace mtl {

// Pass 1: HEADER, TABLES and the block directory; writes the output header and stops at the
// start of the ENTITIES section.
void dxfReadStructure();
// Pass 2 (and, in structure mode, the BLOCKS part of pass 1).
void dxfProcessBlocks(dxfGroup& group);
// Pass 3: the ENTITIES section through the dispatch hook.
void dxfConvertEntities();

void dxfReadHeaderVariables(dxfGroup& group);
void dxfTakeDrawingExtents();
void dxfParseTables(dxfGroup& group);
void dxfReadLayerEntry(dxfGroup& group, dxfLayerEntry& entry);
void dxfReadStyleEntry(dxfGroup& group, dxfStyleEntry& entry);
void dxfReadLtypeEntry(dxfGroup& group, dxfLtypeEntry& entry);

// Reads one entity through the reader of its type without converting it.
void dxfSkipEntity(dxfGroup& group);

enum class PassOverEnd {
    entity,          // the next group 0
    header_variable, // the next group 9 or 0
    section,         // (0, "ENDSEC")
    table            // (0, "ENDTAB")
};

// Passes over data silently, up to its end, reading code and value lines without value kinds.
// A non-empty name is counted in the report's list of data passed over.
void dxfPassOver(dxfGroup& group, PassOverEnd end, std::string_view listed_name);

} // namespace mtl
