// The geometry page of a line: start and end point, length and direction.
#pragma once

#include "app/workspace_dialogs/set_geo_page.h"

namespace velmar {

class CSetGeoLine : public CSetGeoPage {
public:
    CSetGeoLine();
};

} // namespace velmar
