// The page "Allgemein" of the element properties: layer, definition name and object name.
#pragma once

#include "platform/appkit/property_sheet.h"

#include <string>

namespace velmar {

class CSetAllgAttribute : public platform::appkit::CPropertyPage {
public:
    CSetAllgAttribute();

    int m_layer = 0;               // accepted from 1 to 1000
    std::string m_definition_name; // CP1252, shown only: carried whole
    int m_id = 0;                  // carried
    std::string m_object_name;     // CP1252; its edit and label are hidden

protected:
    void DoDataExchange(platform::appkit::DataExchange& dx) override;
};

} // namespace velmar
