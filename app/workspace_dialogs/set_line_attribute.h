// The page "Linienparameter" of the element properties: line colour, style and width.
#pragma once

#include "platform/appkit/property_sheet.h"

namespace velmar {

class CSetLineAttribute : public platform::appkit::CPropertyPage {
public:
    CSetLineAttribute();

    // List positions; a value the list has no entry for is kept unless the user picks one.
    int m_color = 0;
    int m_style = 0;
    int m_width = 0;

protected:
    void DoDataExchange(platform::appkit::DataExchange& dx) override;
};

} // namespace velmar
