// The page "Raster" of the settings sheet: grid snap, grid drawn and the two grid spacings.
#pragma once

#include "platform/appkit/property_sheet.h"

namespace velmar {

class CSetPage6 : public platform::appkit::CPropertyPage {
public:
    CSetPage6();

    int m_grid_on = 0;
    int m_grid_drawn = 0;
    double m_step_x = 0.0; // both accepted from 0.01 to 9999999.99
    double m_step_y = 0.0;

protected:
    void DoDataExchange(platform::appkit::DataExchange& dx) override;
};

} // namespace velmar
