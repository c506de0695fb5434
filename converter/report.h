// The report file (title, parameters, headings, element lines, statistics, data passed over,
// layer table), the layer file beside it and the statistics counters.
#pragma once

#include <string>
#include <string_view>

namespace mtl {

// Opens the report for writing; false when it cannot be opened.
bool protOpen(const std::string& name);
void protClose();
// Writes text to the report; a failing write (or no report) stops the conversion.
bool protWrite(std::string_view text);

void protWriteTitle(const std::string& dxf_name);
void protWriteParameters();
void protWriteStructureHeading();
void protWriteConversionHeading();
void protWriteElementLine(std::string_view dxf_type, int output_type);
void protWriteStatistics();
void protWriteLayerTable();

// Today as day, month and year (four digits): the platform clock unless a test fixed the date.
void protToday(int& day, int& month, int& year);
// Today as "3.1.2004".
std::string protDateString();

// The name of an output element type as the report writes it; empty for other types.
std::string_view klvTypeName(int type);

void statReset();
void statCountDxfEntity(std::string_view type_name);
void statCountOutputType(int type);

// Counts one piece of DXF data passed over without a message ("SECTION CLASSES", "TABLE VIEW",
// an entity type name).
void protNotePassedOver(std::string_view name);

} // namespace mtl
