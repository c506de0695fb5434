/*
 * Edits the dimension-object definitions of one table through a form on top of the general
 * symbol-object dialog. The constructor first creates the controls, partly with helpers of the
 * base class, and then hands the base a list that ties control ids to getters and setters of the
 * table. SetDefaults works the other way: it writes starting values straight into the table
 * without touching a control.
 */
#include "app/workspace_dialogs/bemassungsobjekte_dlg.h"

#include "app/model/obj_bem_table.h"
#include "app/workspace_dialogs/font_list.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace velmar {

// The same table goes to the base and into dimensions_, which keeps its full type because the
// bindings and the defaults need functions of CObjBemTable.
CBemassungsobjekteDlg::CBemassungsobjekteDlg(CObjBemTable& table, CDrawingWorkspace& workspace,
                                             QWidget* parent)
    : CSymbolObjektDefDlg(table, QStringLiteral("Bemaßungsobjekte"), false, workspace,
                          SymbolOf(table), parent),
      dimensions_(table) {
    // The controls of this group come from the base; their bindings are the ones LineAttributes
    // supplies below.
    QGroupBox* line = LineAttributeGroup(QStringLiteral("Maßlinienattribute"));

    auto* distances = new QGroupBox(QStringLiteral("Abstände"));
    auto* distance_form = new QFormLayout(distances);
    distance_form->addRow(QStringLiteral("unten:"), MakeControl<QLineEdit>(IDC_BEMOBJ_BELOW));
    distance_form->addRow(QStringLiteral("oben:"), MakeControl<QLineEdit>(IDC_BEMOBJ_ABOVE));
    distance_form->addRow(QStringLiteral("links/rechts:"), MakeControl<QLineEdit>(IDC_BEMOBJ_SIDE));
    distance_form->addRow(QStringLiteral("Text  zur Maßlinie:"),
                          MakeControl<QLineEdit>(IDC_BEMOBJ_TEXT_GAP));

    auto* text = new QGroupBox(QStringLiteral("Bemaßungstext"));
    auto* text_form = new QFormLayout(text);
    text_form->addRow(QStringLiteral("Buchstabenhöhe :"),
                      MakeControl<QLineEdit>(IDC_BEMOBJ_TEXT_HEIGHT));
    text_form->addRow(QStringLiteral("Textfarbe :"), ColourList(IDC_BEMOBJ_TEXT_COLOUR, false));
    text_form->addRow(QStringLiteral("Textfont :"), FontList(IDC_BEMOBJ_TEXT_FONT));
    // The true adds the choice "Ohne" for a text without background; the text colour above has no
    // such choice.
    text_form->addRow(QStringLiteral("Hintergrundfarbe :"), ColourList(IDC_BEMOBJ_TEXT_BG, true));

    auto* symbol_name = MakeControl<QLineEdit>(IDC_BEMOBJ_SYMBOL_NAME);
    // The name is not typed: the button beside it is given this field's id, and no binding for the
    // field is made here.
    symbol_name->setReadOnly(true);
    auto* symbol_row = new QHBoxLayout;
    symbol_row->addWidget(
        SymbolButton(IDC_BEMOBJ_SYMBOL, QStringLiteral("Grenzsymbol"), IDC_BEMOBJ_SYMBOL_NAME));
    symbol_row->addWidget(symbol_name, 1);

    auto* grid = new QGridLayout;
    grid->addWidget(line, 0, 0);
    grid->addWidget(distances, 0, 1);
    grid->addWidget(text, 1, 0);
    auto* switches = new QVBoxLayout;
    switches->addWidget(
        MakeControl<QCheckBox>(IDC_BEMOBJ_TO_POINT, QStringLiteral("Zum Punkt ziehen")));
    switches->addWidget(
        MakeControl<QCheckBox>(IDC_BEMOBJ_ALIGN, QStringLiteral("Symbole ausrichten")));
    switches->addLayout(symbol_row);
    switches->addWidget(LayerGroup(IDC_BEMOBJ_LAYER));
    switches->addStretch(1);
    grid->addLayout(switches, 1, 1);
    Body()->addLayout(grid);

    CObjBemTable& t = dimensions_;
    std::vector<FieldBinding> fields = LineAttributes(t);
    // Each id must be that of a control created above, and the kind must suit it: Length for the
    // line edits with measures, List for the combo boxes, Check for the switches.
    std::vector<FieldBinding> more{
        Bind(IDC_BEMOBJ_BELOW, BindingKind::Length, t, &CObjBemTable::GetDistBelow,
             &CObjBemTable::SetDistBelow),
        Bind(IDC_BEMOBJ_ABOVE, BindingKind::Length, t, &CObjBemTable::GetDistAbove,
             &CObjBemTable::SetDistAbove),
        Bind(IDC_BEMOBJ_SIDE, BindingKind::Length, t, &CObjBemTable::GetDistSide,
             &CObjBemTable::SetDistSide),
        Bind(IDC_BEMOBJ_TEXT_GAP, BindingKind::Length, t, &CObjBemTable::GetTextGap,
             &CObjBemTable::SetTextGap),
        Bind(IDC_BEMOBJ_TEXT_HEIGHT, BindingKind::Length, t, &CObjBemTable::GetTextHeight,
             &CObjBemTable::SetTextHeight),
        Bind(IDC_BEMOBJ_TEXT_COLOUR, BindingKind::List, t, &CObjBemTable::GetTextColor,
             &CObjBemTable::SetTextColor),
        Bind(IDC_BEMOBJ_TEXT_FONT, BindingKind::List, t, &CObjBemTable::GetTextFont,
             &CObjBemTable::SetTextFont),
        Bind(IDC_BEMOBJ_TEXT_BG, BindingKind::List, t, &CObjBemTable::GetTextBgColor,
             &CObjBemTable::SetTextBgColor),
        Bind(IDC_BEMOBJ_TO_POINT, BindingKind::Check, t, &CObjBemTable::GetDrawToPoint,
             &CObjBemTable::SetDrawToPoint),
        Bind(IDC_BEMOBJ_ALIGN, BindingKind::Check, t, &CObjBemTable::GetAlignSymbols,
             &CObjBemTable::SetAlignSymbols),
    };
    // The bindings are moved behind the line attributes, so the final order is line, dimension
    // fields, then layer.
    for (FieldBinding& f : more)
        fields.push_back(std::move(f));
    for (FieldBinding& f : LayerAndHeights(IDC_BEMOBJ_LAYER, false))
        fields.push_back(std::move(f));
    SetBindings(std::move(fields));
}

// Background colour, the two switches and the layer are not set here and keep what the table
// holds.
void CBemassungsobjekteDlg::SetDefaults() {
    CObjBemTable& t = dimensions_;
    t.SetLineColor(1);
    t.SetLineWidth(0);
    t.SetLineType(1);
    t.SetTextColor(1);
    t.SetTextFont(1);
    t.SetTextHeight(2.5);
    // The width has no field in this form, so it is set here together with the height and to the
    // same value.
    t.SetTextWidth(2.5);
    t.SetDistBelow(5.0);
    t.SetDistAbove(5.0);
    t.SetDistSide(5.0);
    t.SetTextGap(5.0);
    t.SetSymbolName("KREIS.VLM");
}

} // namespace velmar
