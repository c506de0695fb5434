// The base of the six object-definition editors: the name list 1027 (the table's current
// definition), OK 1 and "Abbrechen" 2, "&Neu" 3 and "&Löschen" 4, and the store step.
//
// An editor describes its fields once, as a table of bindings (control id, kind, the table's
// getter and setter, range). Opening shows every field from its getter, the data exchange moves
// the values between the controls and the dialog's members, and the store step compares the
// members with the getters and, when one differs, sets them all and lets the editor ask about
// the elements already drawn.
#pragma once

#include "app/dialogs/dialog_controls.h"
#include "platform/appkit/data_exchange.h"
#include "platform/appkit/dialog.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QPushButton;
class QVBoxLayout;

namespace velmar {

class CFarbComboBox;
class CObjDefTable;

// Control ids every editor has.
enum ObjektDefControl : int {
    IDC_OBJDEF_NEW = 3,       // "&Neu"
    IDC_OBJDEF_DELETE = 4,    // "&Löschen"
    IDC_OBJDEF_NAMES = 1027,  // the definition names
    IDC_OBJDEF_STYLE = 1019,  // line attributes: "Strichart :"
    IDC_OBJDEF_COLOUR = 1020, // "Farbe :"
    IDC_OBJDEF_WIDTH = 1021,  // "Breite:"
    IDC_OBJDEF_BASE = 1126,   // "Grundhöhe:"
    IDC_OBJDEF_HEIGHT = 1127, // "Objekthöhe:"
};

// How a field's control holds its value.
enum class BindingKind {
    Layer,   // edit, signed integer, 0..1000
    Length,  // edit, two decimals; a field left as shown keeps the exact value
    List,    // drop-down list: the list position (a value beyond the list is kept)
    Check,   // check box, 0 or 1
    Radio,   // option buttons from the id on: the index of the checked one
    Pattern, // fill-pattern button showing "(%d)"; the value is held by the dialog
};

struct FieldBinding {
    int id;
    BindingKind kind;
    std::function<double()> get;
    std::function<void(double)> set;
    // Range of an edit, checked when min <= max.
    double min = 0.0;
    double max = -1.0;
    // Pattern: the fill-colour list of the same row, whose position goes to the chooser.
    int colour_list = 0;
};

// A binding to a table's getter and setter for the current definition.
template <class Table, class V>
FieldBinding Bind(int id, BindingKind kind, Table& table, V (Table::*get)() const,
                  int (Table::*set)(V), double min = 0.0, double max = -1.0) {
    return {id,
            kind,
            [&table, get] { return static_cast<double>((table.*get)()); },
            [&table, set](double v) { (table.*set)(static_cast<V>(v)); },
            min,
            max};
}

// The same for a member-line accessor pair (getter (i), setter (value, i)).
template <class Table, class V>
FieldBinding BindMember(int id, BindingKind kind, Table& table, int i, V (Table::*get)(int) const,
                        int (Table::*set)(V, int), double min = 0.0, double max = -1.0) {
    return {id,
            kind,
            [&table, get, i] { return static_cast<double>((table.*get)(i)); },
            [&table, set, i](double v) { (table.*set)(static_cast<V>(v), i); },
            min,
            max};
}

class CObjektDefDlg : public platform::appkit::CDialog {
public:
    ~CObjektDefDlg() override;

    // The value last exchanged with a field's control (by control id; 0 for an unknown id).
    double FieldValue(int id) const;

protected:
    // ask_delete: "&Löschen" asks 59044 first.
    CObjektDefDlg(CObjDefTable& table, const QString& caption, bool ask_delete, QWidget* parent);

    // The layout the editor puts its groups into, between the name group and the buttons.
    QVBoxLayout* Body() const { return body_; }
    // The editor's fields; called once, after its controls exist.
    void SetBindings(std::vector<FieldBinding> fields);

    // Controls with their id as control id and object name.
    QComboBox* ColourList(int id, bool with_none);
    QComboBox* StyleList(int id);
    QComboBox* WidthList(int id);
    QPushButton* PatternButton(int id);
    // Group "Folie" with the layer edit and its note, and group "3D-Parameter" with the two
    // height edits (1126, 1127); their bindings.
    QGroupBox* LayerGroup(int id);
    QGroupBox* HeightsGroup();
    std::vector<FieldBinding> LayerAndHeights(int layer_id, bool heights);
    // Group title with the colour list 1020 (without "Ohne"), the style list 1019 and the width
    // list 1021 (line, area and dimension editors), and their bindings.
    QGroupBox* LineAttributeGroup(const QString& title);
    template <class Table>
    static std::vector<FieldBinding> LineAttributes(Table& table) {
        return {Bind<Table, int>(IDC_OBJDEF_COLOUR, BindingKind::List, table, &Table::GetLineColor,
                                 &Table::SetLineColor),
                Bind<Table, int>(IDC_OBJDEF_STYLE, BindingKind::List, table, &Table::GetLineType,
                                 &Table::SetLineType),
                Bind<Table, int>(IDC_OBJDEF_WIDTH, BindingKind::List, table, &Table::GetLineWidth,
                                 &Table::SetLineWidth)};
    }

    bool OnInitDialog() override;
    void DoDataExchange(platform::appkit::DataExchange& dx) override;
    // The store step, then closes; a failed check keeps the dialog open.
    void OnOK() override;

    // The store step: false when a check failed (nothing stored). When a field differs from
    // the definition, all are set and DefinitionChanged runs.
    bool StoreStep();
    virtual void DefinitionChanged() {}
    // The defaults "&Neu" gives a new definition (layer and heights are 0 already).
    virtual void SetDefaults() = 0;

    CObjDefTable& table_;

private:
    // Every field from its getter into the controls.
    void ShowCurrent();
    void FillNames();
    void OnNameSelected(int index);
    void OnNew();
    void OnDelete();
    void ChoosePattern(std::size_t field);
    void ShowPattern(std::size_t field);
    std::size_t FieldIndex(int id) const;

    bool ask_delete_;
    QComboBox* names_ = nullptr;
    QPushButton* new_ = nullptr;
    QVBoxLayout* body_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    std::vector<FieldBinding> fields_;
    std::vector<double> values_;
    struct ColourListEntry {
        CFarbComboBox* list;
        bool with_none;
    };
    std::vector<ColourListEntry> colour_lists_;
    int shown_index_ = -1;
};

} // namespace velmar
