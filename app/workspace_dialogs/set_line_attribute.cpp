/*
 * Offers line colour, style and width as three drop-down lists and exchanges each as a list
 * position. Style and width entries are fixed when the page is built, while the colours are filled
 * in again at every loading.
 */
#include "app/workspace_dialogs/set_line_attribute.h"

#include "app/dialogs/farb_combo_box.h"
#include "app/res/line_style_names.h"
#include "app/workspace_dialogs/set_page_controls.h"

#include <QComboBox>
#include <QFormLayout>

namespace velmar {

namespace {

enum : int { kColour = 1020, kStyle = 1019, kWidth = 1021 };

} // namespace

CSetLineAttribute::CSetLineAttribute() : CPropertyPage(QStringLiteral("Linienparameter")) {
    QFormLayout* form = PageGroup(this, nullptr);
    form->addRow(QStringLiteral("Farbe :"), MakeControl<CFarbComboBox>(kColour));
    form->addRow(QStringLiteral("Strichart :"), PageList(kStyle, res::kLineListEntries.styles));
    form->addRow(QStringLiteral("Breite:"), PageList(kWidth, res::kLineListEntries.widths));
}

void CSetLineAttribute::DoDataExchange(platform::appkit::DataExchange& dx) {
    if (!dx.saving())
        if (auto* colours =
                dynamic_cast<CFarbComboBox*>(platform::appkit::find_control(this, kColour)))
            colours->FillColors(false);
    // The colour list must be filled by now: selecting a position in an empty list would leave no
    // item chosen, and the stored colour would not be shown.
    DDX_ListPosition(dx, kColour, m_color);
    DDX_ListPosition(dx, kStyle, m_style);
    DDX_ListPosition(dx, kWidth, m_width);
}

} // namespace velmar
