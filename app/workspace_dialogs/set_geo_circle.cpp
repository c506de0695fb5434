/*
 * Describes a circle's display fields in a table from which the base page builds and fills its
 * rows.
 */
#include "app/workspace_dialogs/set_geo_circle.h"

namespace velmar {

namespace {

// Index 4 is the x of the third point, which holds the radius.
constexpr GeoField kFields[] = {
    {1046, "Mittelpunkt", "X-Koo :", GeoSource::Value, 0},
    {1045, "Mittelpunkt", "Y-Koo", GeoSource::Value, 1},
    {1041, nullptr, "Radius:", GeoSource::Value, 4},
    {1042, nullptr, "Fläche :", GeoSource::Area},
    {1043, nullptr, "Umfang:", GeoSource::Length},
};

} // namespace

CSetGeoCircle::CSetGeoCircle() {
    AddFields(kFields);
}

} // namespace velmar
