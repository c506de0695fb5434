// The geometry page of a text: the text itself (editable), its reference point and angle.
#pragma once

#include "app/workspace_dialogs/set_geo_page.h"

#include <QString>

#include <string>

namespace velmar {

class CSetGeoText : public CSetGeoPage {
public:
    CSetGeoText();

    // Also takes the record's text.
    void Load(const CElementInfo& record) override;

    std::string m_text; // CP1252

protected:
    // The text is taken back only when it was edited: an unedited text is kept whole, however
    // long; an edited one may have at most 100 characters.
    void DoDataExchange(platform::appkit::DataExchange& dx) override;

private:
    QString shown_;
};

} // namespace velmar
