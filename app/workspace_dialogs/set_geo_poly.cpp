/*
 * Shows an element's area and length in one titled group, without reading any point coordinates.
 */
#include "app/workspace_dialogs/set_geo_poly.h"

namespace velmar {

namespace {

constexpr GeoField kFields[] = {
    {1055, "Berechnete Werte", "Fläche :", GeoSource::Area},
    {1056, "Berechnete Werte", "Umfang:", GeoSource::Length},
};

} // namespace

CSetGeoPoly::CSetGeoPoly() {
    AddFields(kFields);
}

} // namespace velmar
