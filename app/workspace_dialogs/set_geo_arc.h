// The geometry page of an arc and of a circle segment: centre, angles, radius, area, arc length.
#pragma once

#include "app/workspace_dialogs/set_geo_page.h"

namespace velmar {

class CSetGeoArc : public CSetGeoPage {
public:
    CSetGeoArc();
};

} // namespace velmar
