/*
 * Edits one line definition at a time through the base dialog. The constructor builds the controls
 * first and then hands over the bindings that tie them to the table; the base's store step calls
 * DefinitionChanged once a changed definition has been written.
 */
#include "app/workspace_dialogs/linienobjekte_dlg.h"

#include "app/model/drawing_workspace.h"
#include "app/model/obj_line_table.h"

#include <QComboBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace velmar {

namespace {

constexpr int kLayer = 1028;

} // namespace

CLinienobjekteDlg::CLinienobjekteDlg(CObjLineTable& table, CDrawingWorkspace& workspace,
                                     QWidget* parent)
    : CObjektDefDlg(table, QStringLiteral("Linienobjekte"), true, parent), lines_(table),
      workspace_(workspace) {
    Body()->addWidget(LineAttributeGroup(QStringLiteral("Linienattribute")));
    Body()->addWidget(LayerGroup(kLayer));
    Body()->addWidget(HeightsGroup());
    std::vector<FieldBinding> fields = LineAttributes(lines_);
    for (FieldBinding& f : LayerAndHeights(kLayer, true))
        fields.push_back(std::move(f));
    SetBindings(std::move(fields));
}

void CLinienobjekteDlg::DefinitionChanged() {
    // Runs after the setters have stored the new values; an answer of 0 leaves the drawn elements
    // as they are.
    if (lines_.AskChangeObjects() != 0)
        workspace_.UpdateLineObjectElements();
}

void CLinienobjekteDlg::SetDefaults() {
    lines_.SetLineColor(1);
    lines_.SetLineWidth(0);
    lines_.SetLineType(1);
}

} // namespace velmar
