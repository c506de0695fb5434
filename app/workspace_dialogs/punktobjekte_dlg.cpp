/*
 * Builds two label groups of the same shape and a symbol row, and binds the label and layer fields
 * to the point table. One lambda creates both groups from a set of ids, and the bindings use the
 * same sets, so a control and its binding cannot drift apart. The symbol gets no binding here; its
 * button comes from the base class. Loading, checking and storing are left to the base classes.
 */
#include "app/workspace_dialogs/punktobjekte_dlg.h"

#include "app/model/obj_pnt_table.h"
#include "app/workspace_dialogs/font_list.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velmar {

namespace {

// The controls of one label: "Punktnummer" or "Punkthöhe".
struct LabelIds {
    // Filled by position in kNumber and kElev. As all members are int, the compiler cannot notice
    // two swapped ids; the controls would carry each other's ids while caption and binding still
    // agree.
    int height, width, colour, font, background, x, y, show;
};

constexpr LabelIds kNumber{IDC_PNTOBJ_NUMBER_HEIGHT, IDC_PNTOBJ_NUMBER_WIDTH,
                           IDC_PNTOBJ_NUMBER_COLOUR, IDC_PNTOBJ_NUMBER_FONT,
                           IDC_PNTOBJ_NUMBER_BG,     IDC_PNTOBJ_NUMBER_X,
                           IDC_PNTOBJ_NUMBER_Y,      IDC_PNTOBJ_SHOW_NUMBER};
constexpr LabelIds kElev{IDC_PNTOBJ_ELEV_HEIGHT, IDC_PNTOBJ_ELEV_WIDTH, IDC_PNTOBJ_ELEV_COLOUR,
                         IDC_PNTOBJ_ELEV_FONT,   IDC_PNTOBJ_ELEV_BG,    IDC_PNTOBJ_ELEV_X,
                         IDC_PNTOBJ_ELEV_Y,      IDC_PNTOBJ_SHOW_ELEV};

} // namespace

// The base is built from the parameter table, because points_ is not yet bound while the base
// constructor runs.
CPunktobjekteDlg::CPunktobjekteDlg(CObjPntTable& table, CDrawingWorkspace& workspace,
                                   QWidget* parent)
    : CSymbolObjektDefDlg(table, QStringLiteral("Punktobjekte"), true, workspace, SymbolOf(table),
                          parent),
      points_(table) {
    auto label_group = [this](const char* title, const LabelIds& ids) {
        auto* group = new QGroupBox(QString::fromUtf8(title));
        auto* form = new QFormLayout(group);
        form->addRow(QStringLiteral("Buchstabenhöhe :"), MakeControl<QLineEdit>(ids.height));
        form->addRow(QStringLiteral("Buchstabenbreite :"), MakeControl<QLineEdit>(ids.width));
        form->addRow(QStringLiteral("Textfarbe :"), ColourList(ids.colour, false));
        form->addRow(QStringLiteral("Textfont :"), FontList(ids.font));
        // The background passes true for with_none, unlike the text colour above, so its list can
        // offer the choice of no colour.
        form->addRow(QStringLiteral("Hintergrundfarbe :"), ColourList(ids.background, true));
        form->addRow(QStringLiteral("Abstand X:"), MakeControl<QLineEdit>(ids.x));
        form->addRow(QStringLiteral("Abstand Y:"), MakeControl<QLineEdit>(ids.y));
        form->addRow(MakeControl<QCheckBox>(ids.show, QStringLiteral("Anzeigen")));
        return group;
    };
    auto* labels = new QHBoxLayout;
    labels->addWidget(label_group("Punktnummer", kNumber));
    labels->addWidget(label_group("Punkthöhe", kElev));

    auto* symbol_row = new QHBoxLayout;
    // The button is given the id of the name label before that label exists; the label is created
    // in the next step.
    symbol_row->addWidget(
        SymbolButton(IDC_PNTOBJ_SYMBOL, QStringLiteral("Punktsymbol"), IDC_PNTOBJ_SYMBOL_NAME));
    symbol_row->addWidget(MakeControl<QLabel>(IDC_PNTOBJ_SYMBOL_NAME), 1);

    Body()->addLayout(labels);
    Body()->addLayout(symbol_row);
    Body()->addWidget(LayerGroup(IDC_PNTOBJ_LAYER));

    CObjPntTable& t = points_;
    using T = CObjPntTable;
    // The lengths are bound without a range, so no limit is checked and a negative distance such
    // as -1.0 is accepted. List positions and check marks travel as double and are cast back for
    // the setter: font 3 is held as 3.0 and stored as 3.
    std::vector<FieldBinding> fields{
        Bind(kNumber.height, BindingKind::Length, t, &T::GetNumberTextHeight,
             &T::SetNumberTextHeight),
        Bind(kNumber.width, BindingKind::Length, t, &T::GetNumberTextWidth, &T::SetNumberTextWidth),
        Bind(kNumber.colour, BindingKind::List, t, &T::GetNumberColor, &T::SetNumberColor),
        Bind(kNumber.font, BindingKind::List, t, &T::GetNumberFont, &T::SetNumberFont),
        Bind(kNumber.background, BindingKind::List, t, &T::GetNumberBgColor, &T::SetNumberBgColor),
        Bind(kNumber.x, BindingKind::Length, t, &T::GetNumberOffsetX, &T::SetNumberOffsetX),
        Bind(kNumber.y, BindingKind::Length, t, &T::GetNumberOffsetY, &T::SetNumberOffsetY),
        Bind(kNumber.show, BindingKind::Check, t, &T::GetShowNumber, &T::SetShowNumber),
        Bind(kElev.height, BindingKind::Length, t, &T::GetElevTextHeight, &T::SetElevTextHeight),
        Bind(kElev.width, BindingKind::Length, t, &T::GetElevTextWidth, &T::SetElevTextWidth),
        Bind(kElev.colour, BindingKind::List, t, &T::GetElevColor, &T::SetElevColor),
        Bind(kElev.font, BindingKind::List, t, &T::GetElevFont, &T::SetElevFont),
        Bind(kElev.background, BindingKind::List, t, &T::GetElevBgColor, &T::SetElevBgColor),
        Bind(kElev.x, BindingKind::Length, t, &T::GetElevOffsetX, &T::SetElevOffsetX),
        Bind(kElev.y, BindingKind::Length, t, &T::GetElevOffsetY, &T::SetElevOffsetY),
        Bind(kElev.show, BindingKind::Check, t, &T::GetShowElev, &T::SetShowElev),
    };
    // With false only the layer binding comes back. The dialog has no heights group, so height
    // bindings would have no controls to work on.
    for (FieldBinding& f : LayerAndHeights(IDC_PNTOBJ_LAYER, false))
        fields.push_back(std::move(f));
    SetBindings(std::move(fields));
}

// Writes straight to the table and leaves the controls alone; OnNew calls ShowCurrent afterwards
// to bring the values on screen.
void CPunktobjekteDlg::SetDefaults() {
    CObjPntTable& t = points_;
    t.SetNumberColor(0);
    // The font is bound as a list, so 3 is a zero-based position and selects the fourth entry.
    t.SetNumberFont(3);
    t.SetNumberTextHeight(2.5);
    t.SetNumberTextWidth(2.5);
    t.SetNumberBgColor(0);
    t.SetNumberOffsetX(1.0);
    t.SetNumberOffsetY(1.0);
    t.SetElevColor(0);
    t.SetElevFont(3);
    t.SetElevTextHeight(2.5);
    t.SetElevTextWidth(2.5);
    t.SetElevBgColor(0);
    t.SetElevOffsetX(1.0);
    // The only default that differs between the two labels: with X at 1.0 for both, Y at 1.0 and
    // -1.0 keeps their offsets apart.
    t.SetElevOffsetY(-1.0);
    // The symbol is not among the fields bound above, so its default is set by name here.
    t.SetSymbolName("KREIS.VLM");
    t.SetShowNumber(1);
    t.SetShowElev(1);
}

} // namespace velmar
