/*
 * Copies one element record into the member pages of a property sheet and back, and chooses by
 * element kind which of these pages a run shows. LoadRecord fills the pages and remembers the
 * record, and StoreRecord later writes to that same record, so loading comes first and the record
 * must stay alive until the store. The kind table gives both the title and the page order. Show
 * puts the chosen pages on the sheet only for the modal run, so the same page objects serve one
 * showing after another.
 */
#include "app/workspace_dialogs/settings.h"

#include "app/model/element_info.h"

#include <QTabWidget>

#include <array>
#include <cstddef>

namespace velmar {

namespace appkit = platform::appkit;

namespace {

// The pages an element-property sheet may show.
enum PageSlot : int {
    // Must stay zero: the entries a kKindSheets line leaves out are zero-initialised and so become
    // kEnd. Kind 4 names three pages, and its last two entries end the list.
    kEnd, // after the last page
    kGeneral,
    kLine,
    kFill,
    kText,
    kHeights,
    kGeoLine,
    kGeoPoly,
    kGeoArc,
    kGeoCircle,
    kGeoRect,
    kGeoText,
};

// The element-property sheets of the engine's element types 2 (line) to 9 (circle segment): the
// title and the pages in their order.
struct KindSheet {
    int kind;
    const char* title;
    // Sized for the longest lists, kinds 6 and 7 with five pages. These hold no kEnd and end with
    // the array, so a kind with a sixth page needs a larger size here.
    std::array<PageSlot, 5> pages;
};

constexpr KindSheet kKindSheets[] = {
    {2, "Parameter: Strecke", {kGeneral, kLine, kGeoLine, kHeights}},
    {3, "Parameter: Polyline", {kGeneral, kLine, kGeoPoly, kHeights}},
    {4, "Parameter: Kreisbogen", {kGeneral, kLine, kGeoArc}},
    {5, "Parameter: Vollkreis", {kGeneral, kLine, kFill, kGeoCircle}},
    {6, "Parameter: Rechteck", {kGeneral, kLine, kFill, kGeoRect, kHeights}},
    {7, "Parameter: Fläche", {kGeneral, kLine, kFill, kGeoPoly, kHeights}},
    {8, "Parameter: Text", {kGeneral, kText, kGeoText}},
    {9, "Parameter: Kreissegment", {kGeneral, kLine, kFill, kGeoArc}},
};

const KindSheet* sheet_of(int kind) {
    for (const KindSheet& sheet : kKindSheets)
        if (sheet.kind == kind)
            return &sheet;
    // A kind outside the table is no error: ElementTitle turns this into null and ElementPages
    // into an empty list.
    return nullptr;
}

} // namespace

CSettings::CSettings() : CPropertySheet(QString()) {
    // Every tab stays in sight: the sheet is as wide as its tab titles.
    if (auto* tabs = findChild<QTabWidget*>())
        tabs->setUsesScrollButtons(false);
}

CSettings::~CSettings() {
    // The pages are members: none stays on a tab the base would delete.
    while (GetPageCount() > 0)
        RemovePage(0);
}

void CSettings::LoadRecord(CElementInfo* record) {
    if (record == nullptr)
        return;
    record_ = record;
    const CElementInfo& r = *record;
    m_general.m_layer = r.layer;
    m_general.m_definition_name = r.name;
    m_general.m_id = r.id;
    m_general.m_object_name = r.object_name;
    m_line.m_color = r.line_color;
    m_line.m_style = r.line_type;
    m_line.m_width = r.line_width;
    m_fill.m_color = r.fill_color;
    m_fill.m_pattern = r.fill_pattern;
    m_text.m_color = r.text_color;
    m_text.m_font = r.font;
    m_text.m_frame = r.frame;
    m_text.m_background = r.background;
    m_text.m_height = RecordValue(r, 3);
    m_page7.m_base_height = r.base_height;
    m_page7.m_object_height = r.object_height;
    for (CSetGeoPage* page : std::initializer_list<CSetGeoPage*>{
             &m_geo_arc, &m_geo_circle, &m_geo_text, &m_geo_rect, &m_geo_line, &m_geo_poly})
        page->Load(r);
}

void CSettings::StoreRecord() {
    if (record_ == nullptr)
        return;
    // Every field below is written whatever the element's kind. A page that was not shown gives
    // back what LoadRecord put there, which is why loading fills all these pages and not just the
    // visible ones.
    CElementInfo& r = *record_;
    r.layer = m_general.m_layer;
    r.name = m_general.m_definition_name;
    r.id = m_general.m_id;
    r.object_name = m_general.m_object_name;
    r.line_color = m_line.m_color;
    r.line_type = m_line.m_style;
    r.line_width = m_line.m_width;
    r.fill_color = m_fill.m_color;
    r.fill_pattern = m_fill.m_pattern;
    // The only value taken back from a geometry page.
    r.text = m_geo_text.m_text;
    r.text_color = m_text.m_color;
    r.frame = m_text.m_frame;
    r.background = m_text.m_background;
    r.font = m_text.m_font;
    r.text_size = m_text.m_height;
    r.base_height = m_page7.m_base_height;
    r.object_height = m_page7.m_object_height;
}

const char* CSettings::ElementTitle(int kind) {
    const KindSheet* sheet = sheet_of(kind);
    return sheet != nullptr ? sheet->title : nullptr;
}

std::vector<appkit::CPropertyPage*> CSettings::ElementPages(int kind) {
    std::vector<appkit::CPropertyPage*> pages;
    if (const KindSheet* sheet = sheet_of(kind))
        for (const PageSlot slot : sheet->pages) {
            if (slot == kEnd)
                break;
            // Indexed by the PageSlot value, so the order here must follow the enum: kHeights is 5
            // and gives m_page7, kGeoLine is 6 and gives m_geo_line. The null at position 0 stands
            // for kEnd and is not reached, as the loop stops there first. A new slot needs its
            // entry at the same position and a larger array.
            const std::array<appkit::CPropertyPage*, 12> by_slot = {
                nullptr,     &m_general,  &m_line,    &m_fill,       &m_text,     &m_page7,
                &m_geo_line, &m_geo_poly, &m_geo_arc, &m_geo_circle, &m_geo_rect, &m_geo_text};
            pages.push_back(by_slot[slot]);
        }
    return pages;
}

int CSettings::Show(const QString& title, const std::vector<appkit::CPropertyPage*>& pages) {
    SetTitle(title);
    for (appkit::CPropertyPage* page : pages)
        AddPage(page);
    // Every showing starts on its first page.
    if (auto* tabs = findChild<QTabWidget*>())
        tabs->setCurrentIndex(0);
    const int result = DoModal();
    // The pages come off again whatever the result, so the next showing can add another selection
    // to an empty sheet.
    for (appkit::CPropertyPage* page : pages)
        RemovePage(page);
    return result;
}

} // namespace velmar
