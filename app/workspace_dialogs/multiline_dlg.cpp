/*
 * Builds a grid with one row per member line and binds its controls to the table's per-member
 * getters and setters. The member index ties it together: it gives the grid row, selects the
 * control ids and is captured in each member binding. Six lines leave five gaps, so distance, fill
 * pattern and fill colour exist only in the first five rows. Loading, checking and storing are
 * left to the base once it has the bindings.
 */
#include "app/workspace_dialogs/multiline_dlg.h"

#include "app/model/obj_mult_table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

namespace velmar {

namespace {

constexpr int kMembers = CObjMultTable::kMembers;
constexpr int kStrips = kMembers - 1;
constexpr int kAxis = 1088; // + member
constexpr int kOn = 1029;   // + member
// Indexed by member. The ids of a column jump after the first entry, here from 1095 to 1098, so
// they are listed instead of being computed from a first id as with kAxis and kOn.
constexpr std::array<int, kMembers> kLineColour{1095, 1098, 1099, 1100, 1101, 1102};
constexpr std::array<int, kMembers> kLineStyle{1096, 1103, 1104, 1105, 1106, 1107};
constexpr std::array<int, kMembers> kLineWidth{1097, 1108, 1109, 1110, 1111, 1112};
constexpr std::array<int, kStrips> kDistance{1028, 1035, 1036, 1037, 1038};
constexpr int kPattern = 1113;    // + strip
// Five strips take 1040 to 1044, which ends just before the layer edit's 1045.
constexpr int kFillColour = 1040; // + strip
constexpr int kLayer = 1045;
constexpr double kMaxDistance = 999.99;

// One header word per column of the member grid.
constexpr const char* kColumns[] = {"Achse",  "An",      "Abstand", "Linienfarbe",
                                    "-style", "-breite", "Füllart", "-farbe"};

} // namespace

CMultilineDlg::CMultilineDlg(CObjMultTable& table, QWidget* parent)
    : CObjektDefDlg(table, QStringLiteral("Multiline"), true, parent), multilines_(table) {
    auto* grid = new QGridLayout;
    for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c)
        grid->addWidget(new QLabel(QString::fromUtf8(kColumns[c])), 0, c);
    std::vector<FieldBinding> fields;
    // One binding serves the whole radio column. It carries the first button's id, and its value
    // is the index of the checked button: axis 2 is button 1090 in the third member row.
    fields.push_back(Bind(kAxis, BindingKind::Radio, multilines_, &CObjMultTable::GetAxisLine,
                          &CObjMultTable::SetAxisLine));
    for (int i = 0; i < kMembers; ++i) {
        const std::size_t m = static_cast<std::size_t>(i);
        const int row = 1 + i;
        grid->addWidget(MakeControl<QRadioButton>(kAxis + i), row, 0);
        grid->addWidget(MakeControl<QCheckBox>(kOn + i), row, 1);
        if (i < kStrips)
            grid->addWidget(MakeControl<QLineEdit>(kDistance[m]), row, 2);
        grid->addWidget(ColourList(kLineColour[m], false), row, 3);
        grid->addWidget(StyleList(kLineStyle[m]), row, 4);
        grid->addWidget(WidthList(kLineWidth[m]), row, 5);
        if (i < kStrips) {
            grid->addWidget(PatternButton(kPattern + i), row, 6);
            grid->addWidget(ColourList(kFillColour + i, false), row, 7);
        }
        fields.push_back(BindMember(kOn + i, BindingKind::Check, multilines_, i,
                                    &CObjMultTable::GetLineOn, &CObjMultTable::SetLineOn));
        fields.push_back(BindMember(kLineColour[m], BindingKind::List, multilines_, i,
                                    &CObjMultTable::GetLineColor, &CObjMultTable::SetLineColor));
        fields.push_back(BindMember(kLineStyle[m], BindingKind::List, multilines_, i,
                                    &CObjMultTable::GetLineType, &CObjMultTable::SetLineType));
        fields.push_back(BindMember(kLineWidth[m], BindingKind::List, multilines_, i,
                                    &CObjMultTable::GetLineWidth, &CObjMultTable::SetLineWidth));
        if (i == kStrips)
            continue; // the last line's distance leads nowhere and stays as it is
        // Passing both limits switches the range check on for this field.
        fields.push_back(BindMember(kDistance[m], BindingKind::Length, multilines_, i,
                                    &CObjMultTable::GetOffset, &CObjMultTable::SetOffset, 0.0,
                                    kMaxDistance));
        FieldBinding pattern = BindMember(kPattern + i, BindingKind::Pattern, multilines_, i,
                                          &CObjMultTable::GetFillType, &CObjMultTable::SetFillType);
        // The chooser opens with the colour picked in the same row, so the binding must name that
        // row's list: strip 2 pairs button 1115 with list 1042.
        pattern.colour_list = kFillColour + i;
        fields.push_back(std::move(pattern));
        fields.push_back(BindMember(kFillColour + i, BindingKind::List, multilines_, i,
                                    &CObjMultTable::GetFillColor, &CObjMultTable::SetFillColor));
    }
    Body()->addLayout(grid);
    Body()->addWidget(LayerGroup(kLayer));
    Body()->addWidget(HeightsGroup());
    for (FieldBinding& f : LayerAndHeights(kLayer, true))
        fields.push_back(std::move(f));
    // SetBindings finds the pattern buttons through the dialog, so it has to run after the grid
    // has joined the dialog's layout and its widgets have a parent.
    SetBindings(std::move(fields));
}

void CMultilineDlg::SetDefaults() {
    // Fill values are set for the last line too, although its row has no controls for them.
    for (int i = 0; i < kMembers; ++i) {
        multilines_.SetLineColor(1, i);
        multilines_.SetLineWidth(0, i);
        multilines_.SetLineType(1, i);
        multilines_.SetFillColor(1, i);
        multilines_.SetFillType(1, i);
        multilines_.SetLineOn(1, i);
    }
    multilines_.SetAxisLine(2);
    multilines_.SetLayer(0);
}

} // namespace velmar
