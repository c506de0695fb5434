// The geometry page of a rectangle: its two corners, area and perimeter.
#pragma once

#include "app/workspace_dialogs/set_geo_page.h"

namespace velmar {

class CSetGeoRect : public CSetGeoPage {
public:
    CSetGeoRect();
};

} // namespace velmar
