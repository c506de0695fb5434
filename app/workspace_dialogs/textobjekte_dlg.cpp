/*
 * Builds the editor for text-object definitions on top of the general definition dialog. The
 * constructor makes the controls and then hands the base a list of bindings, each joining a
 * control id to a getter and a setter of the text table. The table is shared with the base, so
 * defaults written here reach the same definitions the base edits. A changed definition can be
 * passed on to the texts in the workspace.
 */
#include "app/workspace_dialogs/textobjekte_dlg.h"

#include "app/model/drawing_workspace.h"
#include "app/model/obj_text_table.h"
#include "app/res/resource_ids.h"
#include "app/workspace_dialogs/font_list.h"
#include "platform/appkit/message_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace velmar {

namespace appkit = platform::appkit;

namespace {

// The nine justifications, index 3 r + c from the bottom left; shown with the top row first.
constexpr const char* kJustifications[] = {"u.L.", "u.M.", "u.R.", "m.L.", "M.",
                                           "m.R.", "o.L.", "o.M.", "o.R."};

} // namespace

// The same table goes to the base as a general definition table and stays here under its own type,
// whose text setters the bindings and SetDefaults need. Table and workspace are held by reference
// and must outlive the dialog.
CTextobjekteDlg::CTextobjekteDlg(CObjTextTable& table, CDrawingWorkspace& workspace,
                                 QWidget* parent)
    : CObjektDefDlg(table, QStringLiteral("Textobjekte"), false, parent), texts_(table),
      workspace_(workspace) {
    auto* attributes = new QFormLayout;
    attributes->addRow(QStringLiteral("Buchstabenhöhe :"),
                       MakeControl<QLineEdit>(IDC_TEXTOBJ_HEIGHT));
    attributes->addRow(QStringLiteral("Textfarbe :"), ColourList(IDC_TEXTOBJ_COLOUR, false));
    attributes->addRow(QStringLiteral("Textfont :"), FontList(IDC_TEXTOBJ_FONT));
    // This list is made with the extra entry "Ohne" for no background, which the text colour list
    // lacks.
    attributes->addRow(QStringLiteral("Hintergrundfarbe :"),
                       ColourList(IDC_TEXTOBJ_BACKGROUND, true));
    attributes->addRow(MakeControl<QCheckBox>(IDC_TEXTOBJ_FRAME, QStringLiteral("Mit Rahmen")));

    auto* justification = new QGroupBox(QStringLiteral("Textjustierung"));
    auto* grid = new QGridLayout(justification);
    // Row 2 - i / 3 turns the order upside down, as the index counts from the bottom and the grid
    // from the top. Index 0, "u.L.", lands in row 2, column 0; index 7, "o.M.", in row 0, column 1
    // with control id 1123 + 7 = 1130.
    for (int i = 0; i < 9; ++i)
        grid->addWidget(MakeControl<QRadioButton>(IDC_TEXTOBJ_JUSTIFY + i,
                                                  QString::fromUtf8(kJustifications[i])),
                        2 - i / 3, i % 3);

    auto* row = new QHBoxLayout;
    row->addLayout(attributes, 1);
    row->addWidget(justification);
    Body()->addLayout(row);
    Body()->addWidget(LayerGroup(IDC_TEXTOBJ_LAYER));

    // The ids must match those given to the controls above. The radio binding names only the first
    // of the nine buttons, so their ids have to stay consecutive and in the order of
    // kJustifications.
    std::vector<FieldBinding> fields{
        Bind(IDC_TEXTOBJ_HEIGHT, BindingKind::Length, texts_, &CObjTextTable::GetLetterHeight,
             &CObjTextTable::SetLetterHeight),
        Bind(IDC_TEXTOBJ_COLOUR, BindingKind::List, texts_, &CObjTextTable::GetTextColor,
             &CObjTextTable::SetTextColor),
        Bind(IDC_TEXTOBJ_FONT, BindingKind::List, texts_, &CObjTextTable::GetFont,
             &CObjTextTable::SetFont),
        Bind(IDC_TEXTOBJ_BACKGROUND, BindingKind::List, texts_, &CObjTextTable::GetBackgroundColor,
             &CObjTextTable::SetBackgroundColor),
        Bind(IDC_TEXTOBJ_FRAME, BindingKind::Check, texts_, &CObjTextTable::GetFrame,
             &CObjTextTable::SetFrame),
        Bind(IDC_TEXTOBJ_JUSTIFY, BindingKind::Radio, texts_, &CObjTextTable::GetJustification,
             &CObjTextTable::SetJustification),
    };
    // The shared layer fields come as bindings from the base and join the same list. They need the
    // id that LayerGroup was given above.
    for (FieldBinding& f : LayerAndHeights(IDC_TEXTOBJ_LAYER, false))
        fields.push_back(std::move(f));
    SetBindings(std::move(fields));
}

// Any answer but Yes leaves the texts already drawn as they are; the question does not decide
// about the definition itself.
void CTextobjekteDlg::DefinitionChanged() {
    if (appkit::message_box(res::IDS_OBJDEF_CHANGE_OBJECTS, appkit::MbButtons::yes_no) ==
        appkit::IDYES)
        workspace_.UpdateTextObjectElements();
}

// Writes to the table and not to the controls.
void CTextobjekteDlg::SetDefaults() {
    texts_.SetTextColor(1);
    // The dialog has no field for the letter width, so this is the only place here that sets it,
    // to the same 2.0 as the height.
    texts_.SetLetterWidth(2.0);
    texts_.SetLetterHeight(2.0);
    texts_.SetFont(3);
    // Zero means no background, the "Ohne" entry.
    texts_.SetBackgroundColor(0);
    texts_.SetFrame(0);
    // Zero is the first entry of kJustifications, "u.L." at the bottom left.
    texts_.SetJustification(0);
    texts_.SetLayer(0);
}

} // namespace velmar
