/*
 * Turns a table of field descriptions into read-only rows and keeps one number per row for them. A
 * derived page calls AddFields in its constructor, Load then copies the numbers out of an element
 * record, and the exchange writes them to the edits. The table and the value list run in parallel,
 * so the same position in both means the same field.
 */
#include "app/workspace_dialogs/set_geo_page.h"

#include "app/model/element_info.h"
#include "app/workspace_dialogs/set_page_controls.h"

#include <QFormLayout>
#include <QLineEdit>

#include <algorithm>
#include <cstring>

namespace velmar {

double RecordValue(const CElementInfo& record, int index) {
    // The smaller of the two counts limits the access; a negative point_count becomes 0 first, as
    // the cast would otherwise turn it into a huge number.
    const std::size_t points =
        std::min(record.points.size(), static_cast<std::size_t>(std::max(record.point_count, 0)));
    // Index 7 means point 3 (7 / 2), y because it is odd. Negative indexes need their own test: -1
    // / 2 is 0 and would pass as the first point.
    if (index < 0 || static_cast<std::size_t>(index / 2) >= points)
        return 0.0;
    const kelvo_point& p = record.points[static_cast<std::size_t>(index / 2)];
    return index % 2 == 0 ? p.x : p.y;
}

CSetGeoPage::CSetGeoPage() : CPropertyPage(QStringLiteral("Geometrie")) {}

void CSetGeoPage::AddFields(std::span<const GeoField> fields) {
    // Only a view is kept, so the table must outlive the page; the derived pages pass constants of
    // static lifetime.
    fields_ = fields;
    values_.assign(fields.size(), 0.0);
    QFormLayout* form = nullptr;
    const char* group = nullptr;
    for (const GeoField& f : fields) {
        // Titles are compared by content, because equal literals need not share an address. Only
        // neighbouring rows share a box: a title that returns after another one opens a new box.
        const bool same_group = f.group == nullptr
                                    ? group == nullptr
                                    : group != nullptr && std::strcmp(f.group, group) == 0;
        if (form == nullptr || !same_group) {
            form = PageGroup(this, f.group);
            group = f.group;
        }
        form->addRow(QString::fromUtf8(f.label), PageEdit(f.id, true));
    }
}

void CSetGeoPage::Load(const CElementInfo& record) {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const GeoField& f = fields_[i];
        double& v = values_[i];
        switch (f.source) {
        case GeoSource::Value:
            v = RecordValue(record, f.index);
            break;
        case GeoSource::Angle:
            v = RecordValue(record, f.index) * kPageDegreesPerRadian;
            break;
        case GeoSource::Direction:
            v = record.direction * kPageDegreesPerRadian;
            break;
        case GeoSource::Area:
            v = record.area;
            break;
        case GeoSource::Length:
            v = record.length;
            break;
        }
    }
}

double CSetGeoPage::Value(int id) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].id == id)
            return values_[i];
    return 0.0;
}

void CSetGeoPage::DoDataExchange(platform::appkit::DataExchange& dx) {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        DDX_Display(dx, fields_[i].id, values_[i]);
}

} // namespace velmar
