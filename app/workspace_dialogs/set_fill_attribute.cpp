/*
 * Lets the user set a fill colour from a list and a fill pattern through a chooser behind a
 * button. The colour follows the exchange: loading fills the list and selects the entry, saving
 * reads it back. The pattern does not wait for a save: the click handler writes m_pattern at once
 * and refreshes the button text.
 */
#include "app/workspace_dialogs/set_fill_attribute.h"

#include "app/dialogs/farb_combo_box.h"
#include "app/dialogs/fill_pattern_slot.h"
#include "app/workspace_dialogs/set_page_controls.h"

#include <QFormLayout>
#include <QPushButton>

namespace velmar {

namespace {

enum : int { kColour = 1036, kPattern = 1035 };

} // namespace

CSetFillAttribute::CSetFillAttribute() : CPropertyPage(QStringLiteral("Füllparameter")) {
    QFormLayout* form = PageGroup(this, nullptr);
    form->addRow(QStringLiteral("Farbe :"), MakeControl<CFarbComboBox>(kColour));
    auto* pattern = MakeControl<QPushButton>(kPattern);
    connect(pattern, &QPushButton::clicked, this, [this] { OnChoosePattern(); });
    form->addRow(QStringLiteral("Füllart :"), pattern);
}

void CSetFillAttribute::DoDataExchange(platform::appkit::DataExchange& dx) {
    if (!dx.saving()) {
        if (auto* colours =
                dynamic_cast<CFarbComboBox*>(platform::appkit::find_control(this, kColour)))
            colours->FillColors(false);
        ShowPattern();
    }
    // On loading this has to follow FillColors, because a position is selected only if the list
    // already has an entry there.
    DDX_ListPosition(dx, kColour, m_color);
}

void CSetFillAttribute::OnChoosePattern() {
    const auto* colours =
        dynamic_cast<CFarbComboBox*>(platform::appkit::find_control(this, kColour));
    // Read from the list, since m_color keeps the old position until a save; -1 stands for no
    // selected colour.
    const int position = colours != nullptr ? colours->currentIndex() : -1;
    m_pattern = RunFillPatternChooser(this, m_pattern, position);
    ShowPattern();
}

void CSetFillAttribute::ShowPattern() {
    if (auto* button = qobject_cast<QPushButton*>(platform::appkit::find_control(this, kPattern))) {
        button->setText(QStringLiteral("(%1)").arg(m_pattern));
        // The chooser is a slot: without it the button only shows the number.
        button->setEnabled(HasFillPatternChooser());
    }
}

} // namespace velmar
