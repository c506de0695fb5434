/*
 * Supplies the field table from which the base page builds and fills the rows for a line.
 */
#include "app/workspace_dialogs/set_geo_line.h"

namespace velmar {

namespace {

// Indexes 0 to 3 span the first two points; length and angle come from the record's own members,
// not from these coordinates.
constexpr GeoField kFields[] = {
    {1037, "Startpunkt", "X-Koo :", GeoSource::Value, 0},
    {1038, "Startpunkt", "Y-Koo", GeoSource::Value, 1},
    {1040, "Endpunkt", "X-Koo :", GeoSource::Value, 2},
    {1041, "Endpunkt", "Y-Koo", GeoSource::Value, 3},
    {1044, nullptr, "Länge :", GeoSource::Length},
    {1045, nullptr, "Winkel :", GeoSource::Direction},
};

} // namespace

CSetGeoLine::CSetGeoLine() {
    AddFields(kFields);
}

} // namespace velmar
