/*
 * Shows text colour, background colour, font and letter height, of which the height is display
 * only. Every loading refills the two colour lists and the font list before the stored positions
 * are selected. Saving skips the refill and reads the three choices back.
 */
#include "app/workspace_dialogs/set_text_attribute.h"

#include "app/dialogs/farb_combo_box.h"
#include "app/workspace_dialogs/font_list.h"
#include "app/workspace_dialogs/set_page_controls.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

namespace velmar {

namespace {

enum : int { kColour = 1018, kBackground = 1020, kFont = 1017, kHeight = 1013 };

} // namespace

CSetTextAttribute::CSetTextAttribute() : CPropertyPage(QStringLiteral("Textparameter")) {
    QFormLayout* form = PageGroup(this, nullptr);
    form->addRow(QStringLiteral("Textfarbe :"), MakeControl<CFarbComboBox>(kColour));
    form->addRow(QStringLiteral("Hintergrundfarbe :"), MakeControl<CFarbComboBox>(kBackground));
    form->addRow(QStringLiteral("Textfont :"), FontList(kFont));
    form->addRow(QStringLiteral("Buchstabenhöhe :"), PageEdit(kHeight, true));
}

void CSetTextAttribute::DoDataExchange(platform::appkit::DataExchange& dx) {
    if (!dx.saving()) {
        // Both colour lists use the same control class; only the background is filled with
        // with_none set, so the two may differ in their entries.
        for (const auto& [id, with_none] : {std::pair{kColour, false}, {kBackground, true}})
            if (auto* colours =
                    dynamic_cast<CFarbComboBox*>(platform::appkit::find_control(this, id)))
                colours->FillColors(with_none);
        // The slot names as the font assignment reads them at this showing.
        if (auto* fonts = qobject_cast<QComboBox*>(platform::appkit::find_control(this, kFont)))
            FillFontList(fonts);
    }
    DDX_ListPosition(dx, kColour, m_color);
    DDX_ListPosition(dx, kBackground, m_background);
    // Font numbers start at 1 while list positions start at 0: m_font 1 selects the first entry,
    // and choosing the third stores 3.
    DDX_ListPosition(dx, kFont, m_font, 1);
    // Nothing is read back here, so saving leaves m_height unchanged.
    DDX_Display(dx, kHeight, m_height);
}

} // namespace velmar
