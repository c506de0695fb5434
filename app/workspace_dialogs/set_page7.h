// The page "3D-Information" of the settings sheet: base height and object height.
#pragma once

#include "platform/appkit/property_sheet.h"

namespace velmar {

class CSetPage7 : public platform::appkit::CPropertyPage {
public:
    CSetPage7();

    double m_base_height = 0.0;
    double m_object_height = 0.0;

protected:
    void DoDataExchange(platform::appkit::DataExchange& dx) override;
};

} // namespace velmar
