// The settings sheet: one property sheet with its thirteen pages, kept for the whole run and
// shown with the pages a command chooses. It serves the element properties (the picked element's
// record copied into the pages and back) and the settings "Einstellungen" (extents and grid).
#pragma once

#include "app/workspace_dialogs/set_allg_attribute.h"
#include "app/workspace_dialogs/set_fill_attribute.h"
#include "app/workspace_dialogs/set_geo_arc.h"
#include "app/workspace_dialogs/set_geo_circle.h"
#include "app/workspace_dialogs/set_geo_line.h"
#include "app/workspace_dialogs/set_geo_poly.h"
#include "app/workspace_dialogs/set_geo_rect.h"
#include "app/workspace_dialogs/set_geo_text.h"
#include "app/workspace_dialogs/set_line_attribute.h"
#include "app/workspace_dialogs/set_page1.h"
#include "app/workspace_dialogs/set_page6.h"
#include "app/workspace_dialogs/set_page7.h"
#include "app/workspace_dialogs/set_text_attribute.h"
#include "platform/appkit/property_sheet.h"

#include <vector>

namespace velmar {

class CElementInfo;

class CSettings : public platform::appkit::CPropertySheet {
public:
    CSettings();
    ~CSettings() override;

    // Remembers the record and copies it into every page, whatever its kind; a null record does
    // nothing.
    void LoadRecord(CElementInfo* record);
    // Copies the pages back into the record last loaded (nothing before the first load). The
    // geometry, area and length are not written back.
    void StoreRecord();
    CElementInfo* Record() const { return record_; }

    // The title and the pages, in order, of the element properties of a kind; empty for a kind
    // that shows none.
    static const char* ElementTitle(int kind); // UTF-8; null for none
    std::vector<platform::appkit::CPropertyPage*> ElementPages(int kind);
    // Adds the pages, runs the sheet on its first page and takes the pages off again; IDOK or
    // IDCANCEL.
    int Show(const QString& title, const std::vector<platform::appkit::CPropertyPage*>& pages);

    CSetPage1 m_page1;
    CSetPage6 m_page6;
    CSetPage7 m_page7;
    CSetFillAttribute m_fill;
    CSetAllgAttribute m_general;
    CSetLineAttribute m_line;
    CSetTextAttribute m_text;
    CSetGeoArc m_geo_arc;
    CSetGeoCircle m_geo_circle;
    CSetGeoText m_geo_text;
    CSetGeoRect m_geo_rect;
    CSetGeoLine m_geo_line;
    CSetGeoPoly m_geo_poly;

private:
    CElementInfo* record_ = nullptr;
};

} // namespace velmar
