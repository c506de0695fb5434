/*
 * Builds a property page for layer, definition name and object name, and moves the values between
 * its edits and the public members. The definition name travels only to the screen, so the stored
 * string is never rebuilt from what the edit shows. The layer is checked before the other fields
 * are handled, and a failed check ends the exchange.
 */
#include "app/workspace_dialogs/set_allg_attribute.h"

#include "app/workspace_dialogs/set_page_controls.h"
#include "platform/base/cp1252.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace velmar {

namespace appkit = platform::appkit;

namespace {

enum : int {
    kLayer = 1028,
    kDefinition = 1029,
    kObjectName = 1030,
    kObjectNameLabel = 1209,
};

} // namespace

CSetAllgAttribute::CSetAllgAttribute() : CPropertyPage(QStringLiteral("Allgemein")) {
    QFormLayout* form = PageGroup(this, nullptr);
    form->addRow(QStringLiteral("Folie :"), PageEdit(kLayer));
    form->addRow(QStringLiteral("Geo-Objekt:"), PageEdit(kDefinition, true));
    form->addRow(MakeControl<QLabel>(kObjectNameLabel, QStringLiteral("Objektname:")),
                 PageEdit(kObjectName));
}

void CSetAllgAttribute::DoDataExchange(appkit::DataExchange& dx) {
    appkit::DDX_Text(dx, kLayer, m_layer);
    appkit::DDV_MinMaxInt(dx, m_layer, 1, 1000);
    // Without this return, a save refused for layer 0 or 1001 would still go on to the object
    // name.
    if (dx.failed())
        return;
    if (!dx.saving()) {
        if (auto* edit =
                qobject_cast<QLineEdit*>(platform::appkit::find_control(this, kDefinition)))
            edit->setText(QString::fromStdU16String(platform::cp1252_to_utf16(m_definition_name)));
    }
    // The edit is exchanged although it is hidden, so the name loaded into it comes back on
    // saving.
    appkit::DDX_Text(dx, kObjectName, m_object_name);
    // The object name is not offered for editing: edit and label stay hidden at every showing.
    if (!dx.saving())
        for (const int id : {kObjectName, kObjectNameLabel})
            if (QWidget* w = platform::appkit::find_control(this, id))
                w->hide();
}

} // namespace velmar
