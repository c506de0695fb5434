/*
 * Builds the editor for area-object definitions from controls and field bindings supplied by the
 * base dialog. The constructor first places the control groups in the body, then hands over
 * bindings that tie control ids to getters and setters of the table. DefinitionChanged carries an
 * edited definition over to the drawing, and SetDefaults writes starting values into the table
 * itself.
 */
#include "app/workspace_dialogs/flaechenobjekte_dlg.h"

#include "app/model/drawing_workspace.h"
#include "app/model/obj_area_table.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmar {

namespace {

constexpr int kPattern = 1023;
constexpr int kLayer = 1028;
constexpr int kFillColour = 1036;

} // namespace

CFlaechenobjekteDlg::CFlaechenobjekteDlg(CObjAreaTable& table, CDrawingWorkspace& workspace,
                                         QWidget* parent)
    : CObjektDefDlg(table, QStringLiteral("Flächenobjekte"), true, parent), areas_(table),
      workspace_(workspace) {
    auto* fill = new QGroupBox(QStringLiteral("Füllattribute"));
    auto* form = new QFormLayout(fill);
    form->addRow(QStringLiteral("Farbe :"), ColourList(kFillColour, false));
    form->addRow(QStringLiteral("Art :"), PatternButton(kPattern));
    Body()->addWidget(LineAttributeGroup(QStringLiteral("Linienattribute")));
    Body()->addWidget(fill);
    Body()->addWidget(LayerGroup(kLayer));
    Body()->addWidget(HeightsGroup());

    std::vector<FieldBinding> fields = LineAttributes(areas_);
    fields.push_back(Bind(kFillColour, BindingKind::List, areas_, &CObjAreaTable::GetFillColor,
                          &CObjAreaTable::SetFillColor));
    FieldBinding pattern = Bind(kPattern, BindingKind::Pattern, areas_, &CObjAreaTable::GetFillType,
                                &CObjAreaTable::SetFillType);
    // Ties the pattern field to the colour list made above; both use the same id, so changing one
    // without the other breaks the link.
    pattern.colour_list = kFillColour;
    fields.push_back(std::move(pattern));
    for (FieldBinding& f : LayerAndHeights(kLayer, true))
        fields.push_back(std::move(f));
    SetBindings(std::move(fields));
}

void CFlaechenobjekteDlg::DefinitionChanged() {
    // An answer of 0 leaves the drawn areas as they are.
    if (areas_.AskChangeObjects() == 0)
        return;
    // The update names no drawing, so drawing 1 has to be made current first.
    workspace_.SelectDrawing(1);
    workspace_.UpdateAreaObjectElements();
}

void CFlaechenobjekteDlg::SetDefaults() {
    areas_.SetLineColor(1);
    areas_.SetLineWidth(0);
    areas_.SetLineType(1);
    areas_.SetFillColor(1);
    areas_.SetFillType(1);
    areas_.SetLayer(0);
}

} // namespace velmar
