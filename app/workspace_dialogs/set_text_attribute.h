// The page "Textparameter" of the element properties: text and background colour, the font slot
// and the letter height (shown only).
#pragma once

#include "platform/appkit/property_sheet.h"

namespace velmar {

class CSetTextAttribute : public platform::appkit::CPropertyPage {
public:
    CSetTextAttribute();

    int m_color = 0;      // list position
    int m_background = 0; // 0 none, n colour n - 1: the position in the list with "Ohne"
    int m_font = 0;       // slot + 1; a number without a slot is kept unless one is picked
    double m_height = 0.0;
    int m_frame = 0; // carried

protected:
    void DoDataExchange(platform::appkit::DataExchange& dx) override;
};

} // namespace velmar
