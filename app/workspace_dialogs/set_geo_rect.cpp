/*
 * Gives the base page the field table for a rectangle, shown as two corner groups and two computed
 * values.
 */
#include "app/workspace_dialogs/set_geo_rect.h"

namespace velmar {

namespace {

// The corners are the first and third points (indexes 0, 1 and 4, 5); the second point is skipped.
constexpr GeoField kFields[] = {
    {1066, "Punkt u.L.", "X-Koo :", GeoSource::Value, 0},
    {1067, "Punkt u.L.", "Y-Koo", GeoSource::Value, 1},
    {1069, "Punkt o.R.", "X-Koo :", GeoSource::Value, 4},
    {1070, "Punkt o.R.", "Y-Koo", GeoSource::Value, 5},
    {1072, nullptr, "Fläche:", GeoSource::Area},
    {1073, nullptr, "Umfang :", GeoSource::Length},
};

} // namespace

CSetGeoRect::CSetGeoRect() {
    AddFields(kFields);
}

} // namespace velmar
