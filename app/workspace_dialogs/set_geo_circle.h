// The geometry page of a full circle: centre, radius, area and perimeter.
#pragma once

#include "app/workspace_dialogs/set_geo_page.h"

namespace velmar {

class CSetGeoCircle : public CSetGeoPage {
public:
    CSetGeoCircle();
};

} // namespace velmar
