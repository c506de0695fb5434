/*
 * Keeps one definition of a table on screen and writes it back on request. Values go from the
 * getters into values_ and through DoDataExchange into the controls; on the way back StoreStep
 * hands them to the setters. values_ runs parallel to fields_, so an index into one is valid for
 * the other. Choosing another name, adding a definition and pressing OK go through StoreStep
 * first, while deleting does not. Derived editors must add their controls and call SetBindings
 * before the dialog opens.
 */
#include "app/workspace_dialogs/objekt_def_dlg.h"

#include "app/dialogs/farb_combo_box.h"
#include "app/dialogs/fill_pattern_slot.h"
#include "app/model/obj_def_table.h"
#include "app/model/text_prompt.h"
#include "app/res/line_style_names.h"
#include "platform/appkit/data_exchange.h"
#include "platform/appkit/message_box.h"
#include "platform/base/c_format.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace velmar {

namespace appkit = platform::appkit;

namespace {

constexpr int kMaxLayer = 1000;

// The position of an entry is the value the table stores, so the order of the array matters: an
// entry inserted in the middle would change what stored numbers select.
template <std::size_t N>
QComboBox* fixed_list(int id, const std::array<const char*, N>& entries) {
    auto* list = MakeControl<QComboBox>(id);
    for (const char* entry : entries)
        list->addItem(QString::fromUtf8(entry));
    return list;
}

} // namespace

CObjektDefDlg::CObjektDefDlg(CObjDefTable& table, const QString& caption, bool ask_delete,
                             QWidget* parent)
    : CDialog(parent), table_(table), ask_delete_(ask_delete) {
    setWindowTitle(caption);
    names_ = MakeControl<QComboBox>(IDC_OBJDEF_NAMES);
    names_->setMinimumContentsLength(20);
    new_ = MakeControl<QPushButton>(IDC_OBJDEF_NEW, QStringLiteral("&Neu"));
    auto* remove = MakeControl<QPushButton>(IDC_OBJDEF_DELETE, QStringLiteral("&Löschen"));
    auto* name_group = new QGroupBox(QStringLiteral("Objektname"));
    auto* name_row = new QHBoxLayout(name_group);
    name_row->addWidget(names_, 1);
    name_row->addWidget(new_);
    name_row->addWidget(remove);

    const auto [box, ok] = MakeOkCancelRow(this);
    buttons_ = box;

    // Stays empty until the derived constructor adds its groups through Body().
    body_ = new QVBoxLayout;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name_group);
    layout->addLayout(body_, 1);
    layout->addWidget(buttons_);
    // Made default once it is inside the dialog: before, the dialog would make the first button
    // of its focus chain ("&Neu") default when shown, and Return in a field would add a
    // definition.
    ok->setDefault(true);

    connect(new_, &QPushButton::clicked, this, [this] { OnNew(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDelete(); });
    // This signal also fires when code changes the selection, which is why FillNames and
    // OnNameSelected block it around their own changes.
    connect(names_, &QComboBox::currentIndexChanged, this,
            [this](int index) { OnNameSelected(index); });
}

CObjektDefDlg::~CObjektDefDlg() = default;

// Sizes values_ to match fields_, which ShowCurrent and DoDataExchange rely on. The click handlers
// keep the index i, so the fields must not be reordered afterwards, and a second call would
// connect the pattern buttons twice.
void CObjektDefDlg::SetBindings(std::vector<FieldBinding> fields) {
    fields_ = std::move(fields);
    values_.assign(fields_.size(), 0.0);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].kind != BindingKind::Pattern)
            continue;
        if (auto* button = qobject_cast<QPushButton*>(GetDlgItem(fields_[i].id)))
            connect(button, &QPushButton::clicked, this, [this, i] { ChoosePattern(i); });
    }
}

double CObjektDefDlg::FieldValue(int id) const {
    const std::size_t i = FieldIndex(id);
    return i < values_.size() ? values_[i] : 0.0;
}

// An unknown id gives fields_.size(), one past the last valid index; FieldValue tests for that and
// answers 0.0.
std::size_t CObjektDefDlg::FieldIndex(int id) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].id == id)
            return i;
    return fields_.size();
}

// ---- Controls ----

QComboBox* CObjektDefDlg::ColourList(int id, bool with_none) {
    // The list is recorded as well as created, because OnInitDialog fills the colours of the
    // recorded lists.
    auto* list = MakeControl<CFarbComboBox>(id);
    colour_lists_.push_back({list, with_none});
    return list;
}

QComboBox* CObjektDefDlg::StyleList(int id) {
    return fixed_list(id, res::kLineListEntries.styles);
}

QComboBox* CObjektDefDlg::WidthList(int id) {
    return fixed_list(id, res::kLineListEntries.widths);
}

QPushButton* CObjektDefDlg::PatternButton(int id) {
    auto* button = MakeControl<QPushButton>(id);
    // The chooser is a slot: without it the button only shows the number.
    button->setEnabled(HasFillPatternChooser());
    return button;
}

QGroupBox* CObjektDefDlg::LayerGroup(int id) {
    auto* group = new QGroupBox(QStringLiteral("Folie"));
    auto* row = new QHBoxLayout(group);
    row->addWidget(MakeControl<QLineEdit>(id));
    row->addWidget(new QLabel(QStringLiteral("0=akt. Arbeitsfolie")));
    return group;
}

// The three ids are fixed, so a dialog can hold this group only once. The editor has to add the
// matching bindings from LineAttributes itself.
QGroupBox* CObjektDefDlg::LineAttributeGroup(const QString& title) {
    auto* group = new QGroupBox(title);
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("Farbe :"), ColourList(IDC_OBJDEF_COLOUR, false));
    form->addRow(QStringLiteral("Strichart :"), StyleList(IDC_OBJDEF_STYLE));
    form->addRow(QStringLiteral("Breite:"), WidthList(IDC_OBJDEF_WIDTH));
    return group;
}

QGroupBox* CObjektDefDlg::HeightsGroup() {
    auto* group = new QGroupBox(QStringLiteral("3D-Parameter"));
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("Grundhöhe:"), MakeControl<QLineEdit>(IDC_OBJDEF_BASE));
    form->addRow(QStringLiteral("Objekthöhe:"), MakeControl<QLineEdit>(IDC_OBJDEF_HEIGHT));
    return group;
}

std::vector<FieldBinding> CObjektDefDlg::LayerAndHeights(int layer_id, bool heights) {
    std::vector<FieldBinding> fields{Bind(layer_id, BindingKind::Layer, table_,
                                          &CObjDefTable::GetLayer, &CObjDefTable::SetLayer, 0,
                                          kMaxLayer)};
    if (heights) {
        fields.push_back(Bind(IDC_OBJDEF_BASE, BindingKind::Length, table_,
                              &CObjDefTable::GetBaseHeight, &CObjDefTable::SetBaseHeight));
        fields.push_back(Bind(IDC_OBJDEF_HEIGHT, BindingKind::Length, table_,
                              &CObjDefTable::GetObjectHeight, &CObjDefTable::SetObjectHeight));
    }
    return fields;
}

// ---- Opening, exchange and the store step ----

bool CObjektDefDlg::OnInitDialog() {
    // ShowCurrent selects by position, so the colour lists need their entries before it runs.
    for (const ColourListEntry& entry : colour_lists_)
        entry.list->FillColors(entry.with_none);
    new_->setEnabled(HasTextPrompt());
    FillNames();
    ShowCurrent();
    return true;
}

// Signals are blocked so that the refill is not taken for a choice by the user. shown_index_ is
// read back from the list and not from the table, so it becomes -1 when the table's index has no
// entry.
void CObjektDefDlg::FillNames() {
    const QSignalBlocker block(names_);
    table_.FillComboBox(names_);
    names_->setCurrentIndex(table_.GetCurrentIndex());
    shown_index_ = names_->currentIndex();
}

// Overwrites values_ from the table and then the controls, so anything typed but not stored is
// lost. Callers that must keep it run StoreStep first.
void CObjektDefDlg::ShowCurrent() {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        values_[i] = fields_[i].get();
    UpdateData(false);
}

// Works in both directions, as dx.saving() tells. It stops at the first failed field, when earlier
// entries of values_ may already hold new input; the table is still untouched, because StoreStep
// returns before calling a setter.
void CObjektDefDlg::DoDataExchange(appkit::DataExchange& dx) {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const FieldBinding& f = fields_[i];
        double& value = values_[i];
        switch (f.kind) {
        case BindingKind::Layer: {
            int layer = static_cast<int>(value);
            appkit::DDX_Text(dx, f.id, layer);
            // The limits come from the constant; the range in the binding is not read for this
            // kind.
            appkit::DDV_MinMaxInt(dx, layer, 0, kMaxLayer);
            value = layer;
            break;
        }
        case BindingKind::Length:
            appkit::DDX_TextFixed(dx, f.id, value);
            // A binding made without a range has min 0 and max -1, which skips the check.
            if (f.min <= f.max)
                appkit::DDV_MinMaxDouble(dx, value, f.min, f.max);
            break;
        case BindingKind::List: {
            auto* list = qobject_cast<QComboBox*>(dx.prepare(f.id));
            if (list == nullptr)
                break;
            // A value beyond the list selects nothing, and the resulting -1 keeps the old value on
            // saving: with 12 entries and a stored 20, the 20 survives until the user picks an
            // entry.
            if (!dx.saving())
                list->setCurrentIndex(static_cast<int>(value));
            else if (list->currentIndex() >= 0)
                value = list->currentIndex();
            break;
        }
        case BindingKind::Check: {
            int on = static_cast<int>(value);
            appkit::DDX_Check(dx, f.id, on);
            value = on;
            break;
        }
        case BindingKind::Radio: {
            int index = static_cast<int>(value);
            appkit::DDX_Radio(dx, f.id, index);
            // With no option checked the index is negative and the previous value stays.
            if (index >= 0)
                value = index;
            break;
        }
        case BindingKind::Pattern:
            // Nothing is read back on saving, since ChoosePattern has already put the number into
            // values_.
            if (!dx.saving())
                ShowPattern(i);
            break;
        }
        if (dx.failed())
            return;
    }
}

bool CObjektDefDlg::StoreStep() {
    if (!UpdateData(true))
        return false;
    bool changed = false;
    // The comparison is exact. A height of 1.234 shown as 1.23 must therefore come back as 1.234,
    // or pressing OK without an edit would count as a change and run DefinitionChanged.
    for (std::size_t i = 0; i < fields_.size(); ++i)
        changed = changed || fields_[i].get() != values_[i];
    if (!changed)
        return true;
    for (std::size_t i = 0; i < fields_.size(); ++i)
        fields_[i].set(values_[i]);
    DefinitionChanged();
    return true;
}

void CObjektDefDlg::OnOK() {
    if (StoreStep())
        EndDialog(appkit::IDOK);
}

// ---- Name list, "&Neu" and "&Löschen" ----

void CObjektDefDlg::OnNameSelected(int index) {
    // Neither an empty selection nor a second choice of the shown name is a switch, so nothing is
    // stored.
    if (index < 0 || index == shown_index_)
        return;
    // Must come before SelectIndex: the bindings work on the table's current definition, so after
    // the switch the typed values would land in the newly chosen one.
    if (!StoreStep()) {
        // The shown definition keeps its name selected until its fields pass.
        const QSignalBlocker block(names_);
        // For example, with definition 0 shown and layer 1200 typed, choosing name 2 fails the 0
        // to 1000 check and the list returns to 0.
        names_->setCurrentIndex(shown_index_);
        return;
    }
    // An answer of 0 means no switch took place, so the list goes back to the index the table
    // reports.
    if (table_.SelectIndex(index) == 0) {
        FillNames();
        return;
    }
    shown_index_ = index;
    ShowCurrent();
}

void CObjektDefDlg::OnNew() {
    // The order of the test matters: no definition is added while the shown one fails its checks.
    // SetDefaults then writes through the table's setters, so it counts on the added definition
    // being the current one.
    if (!StoreStep() || table_.AddDefinition(1) == 0)
        return;
    SetDefaults();
    FillNames();
    ShowCurrent();
}

void CObjektDefDlg::OnDelete() {
    // Nothing is stored beforehand, and the reload runs whatever the call did, so unstored input
    // is replaced by the table's values.
    table_.DeleteCurrent(ask_delete_ ? 1 : 0);
    FillNames();
    ShowCurrent();
}

// ---- Fill-pattern buttons ----

void CObjektDefDlg::ShowPattern(std::size_t field) {
    if (auto* button = qobject_cast<QPushButton*>(GetDlgItem(fields_[field].id)))
        button->setText(
            QString::fromStdString(platform::format("(%d)", static_cast<int>(values_[field]))));
}

// The chooser gets the shown number and the colour chosen in the row's fill-colour list; the
// number it answers (the old one when cancelled) is shown and stored by the next store step.
void CObjektDefDlg::ChoosePattern(std::size_t field) {
    // If no list is found under this id, the chooser gets -1, the same as for a list with nothing
    // selected.
    const auto* colour = qobject_cast<QComboBox*>(GetDlgItem(fields_[field].colour_list));
    values_[field] = RunFillPatternChooser(this, static_cast<int>(values_[field]),
                                           colour != nullptr ? colour->currentIndex() : -1);
    ShowPattern(field);
}

} // namespace velmar
