// The group readers of the DXF entities: each is called with the entity's group 0 read, reads the
// entity's groups up to the next group 0 (left in the group record), keeps the groups it knows
// and reports the required groups that did not come.
#pragma once

#include "converter/records.h"

#include <string_view>

namespace mtl {

// Every record an entity can be read into.
struct dxfEntityRecord {
    dxfPointRecord point;
    dxfLineRecord line;
    dxfCircleRecord circle;
    dxfFaceRecord face;
    dxfTextRecord text;
    dxfInsertRecord insert;
    dxfDimensionRecord dimension;
    dxfPolylineRecord polyline;
};

// Counters of the vertex checks of one polyline.
struct dxfVertexCounters {
    long frame_points = 0;
    long mesh_vertices = 0;
};

void dxfReadPointEntity(dxfGroup& group, dxfPointRecord& record, dxfEntityHeader& header);
void dxfReadLineEntity(dxfGroup& group, dxfLineRecord& record, dxfEntityHeader& header);
void dxfReadCircleEntity(dxfGroup& group, dxfCircleRecord& record, dxfEntityHeader& header);
void dxfReadArcEntity(dxfGroup& group, dxfCircleRecord& record, dxfEntityHeader& header);
void dxfReadFaceEntity(dxfGroup& group, dxfFaceRecord& record, dxfEntityHeader& header,
                       std::string_view type_name);
void dxfReadTextEntity(dxfGroup& group, dxfTextRecord& record, dxfEntityHeader& header);
void dxfReadInsertEntity(dxfGroup& group, dxfInsertRecord& record, dxfEntityHeader& header);
void dxfReadAttribEntity(dxfGroup& group, dxfAttribRecord& record);
void dxfReadDimensionEntity(dxfGroup& group, dxfDimensionRecord& record, dxfEntityHeader& header);
void dxfReadBlockHeader(dxfGroup& group, dxfBlockHeader& record, dxfEntityHeader& header);
void dxfReadVertex(dxfGroup& group, dxfVertexRecord& record, dxfEntityHeader& header);
void dxfReadPolylineEntity(dxfGroup& group, dxfPolylineRecord& record, dxfEntityHeader& header,
                           bool to_scratch);

void dxfCheckVertex(const dxfPolylineRecord& polyline, int vertex_flags,
                    dxfVertexCounters& counters, bool final_check);

// Reads the entity whose group 0 is in the group record by the reader of its type name into
// the record; false (nothing read) for a type name without a reader.
bool dxfReadEntity(dxfGroup& group, dxfEntityRecord& record, dxfEntityHeader& header,
                   bool polyline_to_scratch);

} // namespace mtl
