/*
 * Exchanges two heights as plain numbers between edits and members. The same two calls serve both
 * directions: loading writes the members to the edits, saving reads them back. The page applies no
 * range of its own.
 */
#include "app/workspace_dialogs/set_page7.h"

#include "app/workspace_dialogs/set_page_controls.h"

#include <QFormLayout>
#include <QLineEdit>

namespace velmar {

namespace {

enum : int { kBase = 1126, kObject = 1127 };

} // namespace

CSetPage7::CSetPage7() : CPropertyPage(QStringLiteral("3D-Information")) {
    QFormLayout* form = PageGroup(this, nullptr);
    form->addRow(QStringLiteral("Grundhöhe:"), PageEdit(kBase));
    form->addRow(QStringLiteral("Objekthöhe:"), PageEdit(kObject));
}

void CSetPage7::DoDataExchange(platform::appkit::DataExchange& dx) {
    platform::appkit::DDX_Text(dx, kBase, m_base_height);
    platform::appkit::DDX_Text(dx, kObject, m_object_height);
}

} // namespace velmar
