// The page "Füllparameter" of the element properties: fill colour and fill pattern, the pattern
// chosen in the fill-pattern chooser.
#pragma once

#include "platform/appkit/property_sheet.h"

namespace velmar {

class CSetFillAttribute : public platform::appkit::CPropertyPage {
public:
    CSetFillAttribute();

    int m_color = 0;   // list position; kept while the list has no entry for it
    int m_pattern = 0; // the program's pattern number

    // The pattern button: the chooser with the pattern and the colour position chosen now; the
    // button shows the pattern it answers.
    void OnChoosePattern();

protected:
    void DoDataExchange(platform::appkit::DataExchange& dx) override;

private:
    void ShowPattern();
};

} // namespace velmar
