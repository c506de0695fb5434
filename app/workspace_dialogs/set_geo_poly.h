// The geometry page of a polyline and of an area: the computed area and length.
#pragma once

#include "app/workspace_dialogs/set_geo_page.h"

namespace velmar {

class CSetGeoPoly : public CSetGeoPage {
public:
    CSetGeoPoly();
};

} // namespace velmar
