/*
 * Adds an editable text above the read-only geometry fields of the base page. Load takes both from
 * the record, and loading the page remembers the displayed string in shown_. A save compares the
 * edit with that string and converts it back to CP1252 only if they differ.
 */
#include "app/workspace_dialogs/set_geo_text.h"

#include "app/model/element_info.h"
#include "app/workspace_dialogs/set_page_controls.h"
#include "platform/base/cp1252.h"

#include <QFormLayout>
#include <QLineEdit>

namespace velmar {

namespace appkit = platform::appkit;

namespace {

constexpr int kText = 1028;
constexpr int kMaxText = 100;

constexpr GeoField kFields[] = {
    {1063, "Referenzpunkt", "X-Koo :", GeoSource::Value, 0},
    {1064, "Referenzpunkt", "Y-Koo", GeoSource::Value, 1},
    {1062, nullptr, "Winkel:", GeoSource::Angle, 2},
};

} // namespace

CSetGeoText::CSetGeoText() {
    // Comes before AddFields so that the text group stands at the top of the page.
    PageGroup(this, "Text")->addRow(PageEdit(kText));
    AddFields(kFields);
}

void CSetGeoText::Load(const CElementInfo& record) {
    CSetGeoPage::Load(record);
    m_text = record.text;
}

void CSetGeoText::DoDataExchange(appkit::DataExchange& dx) {
    auto* edit = qobject_cast<QLineEdit*>(dx.prepare(kText));
    if (edit != nullptr) {
        if (!dx.saving()) {
            shown_ = QString::fromStdU16String(platform::cp1252_to_utf16(m_text));
            edit->setText(shown_);
        } else if (edit->text() != shown_) {
            appkit::DDV_MaxChars(dx, edit->text(), kMaxText);
            // On failure m_text and shown_ stay as they were, so the next save sees the text as
            // edited and checks it again.
            if (dx.failed())
                return;
            m_text = platform::utf16_to_cp1252(edit->text().toStdU16String());
            // Makes the accepted text the new reference, so a second save without further typing
            // leaves m_text alone.
            shown_ = edit->text();
        }
    }
    CSetGeoPage::DoDataExchange(dx);
}

} // namespace velmar
