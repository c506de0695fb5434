// Entity dispatch: reads one DXF entity through its group reader and hands it to its converter,
// and the parts every converter shares: the element head, the element report, writing element
// records within the conversion's budget and opening and closing containers.
#pragma once

#include "converter/dxf_entities.h"
#include "converter/geometry.h"
#include "converter/klv_writer.h"
#include "converter/records.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace mtl {

// Reads the entity whose group 0 is in the group record and converts it when its kind is
// switched on; the next group 0 is left in the record. The record and header keep the entity
// as read, so that further cells of an insert array can convert it again.
void dxfDispatchEntity(dxfGroup& group, const dxfMatrix& matrix, bool transform,
                       dxfEntityRecord& record, dxfEntityHeader& header);
// Converts an entity already read once more, with the transformation on (a further cell of an
// insert array, or an ATTRIB whose text is in record.text).
void dxfDispatchStoredEntity(const dxfEntityRecord& record, const dxfMatrix& matrix,
                             const dxfEntityHeader& header);

// Fills the element's head from the entity's header; the layer's index in the layer list goes
// to layer_out.
void convSetElementHeader(const dxfEntityHeader& header, klvElement& element,
                          std::size_t& layer_out);
// The report line and the statistics of an element written (only while the state is 1).
void convReportElement(const klvElement& element, const dxfEntityHeader& header);

// The element record the converters fill, cleared for a new element of the type. There is one:
// a converter is done with it before it converts anything further.
klvElement& convElement(int type);

// Writes one element record; false when nothing may be written any more (stopped, or the
// conversion's element budget is spent, which is fatal 1024).
bool convWriteElement(const klvElement& element);
// Writes the head of a container (type 15) for the entity; false when it was not written.
bool convOpenContainer(const dxfEntityHeader& header, klvElement& container);
// Closes the container opened last with "ee".
void convCloseContainer();

// Keeps the colour and line type for BYBLOCK while an INSERT or DIMENSION (and the blocks it
// brings in) or a block of its own picture file is converted, so that the entities after it
// keep the values of their own block.
class ByblockScope {
public:
    ByblockScope();
    ~ByblockScope();
    ByblockScope(const ByblockScope&) = delete;
    ByblockScope& operator=(const ByblockScope&) = delete;

private:
    std::int16_t color_;
    std::string ltype_;
};

// Whether an entity kind (by its switch number) is converted.
bool convKindOn(int entity_switch);

// The running element number goes on across conversions; tests start it from 0.
void convResetElementNumber();
long convElementNumber();

} // namespace mtl
