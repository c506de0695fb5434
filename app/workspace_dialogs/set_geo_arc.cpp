/*
 * Hands a table of display fields to the base page, which builds the rows and fills them from the
 * record.
 */
#include "app/workspace_dialogs/set_geo_arc.h"

namespace velmar {

namespace {

// Indexes count single coordinates: 6 is the x of the fourth point, 7 its y, and 8 the x of the
// fifth.
constexpr GeoField kFields[] = {
    {1052, "Mittelpunkt", "X-Koo :", GeoSource::Value, 0},
    {1053, "Mittelpunkt", "Y-Koo", GeoSource::Value, 1},
    {1048, nullptr, "Startwinkel:", GeoSource::Angle, 7},
    {1051, nullptr, "Endwinkel:", GeoSource::Angle, 8},
    {1047, nullptr, "Radius:", GeoSource::Value, 6},
    {1050, nullptr, "Fläche :", GeoSource::Area},
    {1049, nullptr, "Bogenlänge :", GeoSource::Length},
};

} // namespace

CSetGeoArc::CSetGeoArc() {
    AddFields(kFields);
}

} // namespace velmar
