// Dialog templates: the object bar, the about box and the tip of the day.
#include "app/res/resource_ids.h"
#include "app/res/shell_resources.h"

namespace velmar::res {

namespace {

using platform::appkit::ControlKind;
using platform::appkit::DialogControl;
using platform::appkit::DialogTemplate;
using platform::appkit::kNoControlId;

// Six columns of a label over its list, then the layer button; 447 x 30 dialog units.
constexpr int kColumn = 66;
constexpr int kListWidth = 62;
constexpr int kListHeight = 100; // with the dropped-down list

constexpr DialogControl column_label(int column, const char* text) {
    return {ControlKind::Label, kNoControlId, text, 4 + column * kColumn, 3, kListWidth, 8};
}

constexpr DialogControl column_list(int column, int id) {
    return {ControlKind::DropList, id, nullptr, 4 + column * kColumn, 13, kListWidth, kListHeight};
}

constexpr DialogControl kObjectBarControls[] = {
    column_label(0, "Strecke:"),
    column_list(0, IDC_OBJ_LINE),
    column_label(1, "Fläche:"),
    column_list(1, IDC_OBJ_AREA),
    column_label(2, "Multiline:"),
    column_list(2, IDC_OBJ_MULT),
    column_label(3, "Text:"),
    column_list(3, IDC_OBJ_TEXT),
    column_label(4, "Bemaßung:"),
    column_list(4, IDC_OBJ_DIM),
    column_label(5, "Punkte"),
    column_list(5, IDC_OBJ_POINT),
    {ControlKind::Button, IDC_AKT_FOLIE, "Akt. Folie", 4 + 6 * kColumn, 12, 43, 14},
};

constexpr DialogTemplate kObjectBar = {IDD_OBJECT_BAR, nullptr, 447, 30, kObjectBarControls};

static_assert(4 + 6 * kColumn + 43 <= 447, "the layer button fits into the bar");

// The about box: picture 210 beside the program's name, and OK. The picture keeps its pixel
// size, so its place leaves room for it; the texts are as wide as the longer one needs in a
// wide desktop font.
constexpr DialogControl kAboutControls[] = {
    {ControlKind::Picture, kNoControlId, nullptr, 11, 12, 28, 28, IDB_INFO},
    {ControlKind::Label, kNoControlId, "Quendal-CAD Version 1.0", 44, 10, 150, 8},
    {ControlKind::Label, kNoControlId, "Zeichnen und Konstruieren in der Ebene", 44, 26, 150, 8},
    {ControlKind::DefaultButton, 1, "&OK", 202, 6, 32, 14},
};

constexpr DialogTemplate kAboutBox = {IDD_INFO, "Info über Quendal-CAD  Version 1.0", 243, 55,
                                      kAboutControls};

// The tip of the day: the white frame the dialog paints its picture and heading into, the tip
// below the heading, the start-up box and the two buttons ("&Schließen" is OK).
constexpr DialogControl kTipControls[] = {
    {ControlKind::Frame, IDC_TIP_FRAME, nullptr, 12, 11, 207, 123},
    {ControlKind::Label, IDC_TIP_TEXT, nullptr, 28, 48, 178, 78},
    {ControlKind::CheckBox, IDC_TIP_STARTUP, "&Tips beim Start zeigen", 12, 140, 95, 10},
    {ControlKind::Button, IDC_TIP_NEXT, "&Nächster Tip", 113, 137, 50, 14},
    {ControlKind::DefaultButton, 1, "&Schließen", 169, 137, 50, 14},
};

constexpr DialogTemplate kTip = {IDD_TIP, "Tip des Tages", 231, 164, kTipControls};

} // namespace

const DialogTemplate& object_bar_template() {
    return kObjectBar;
}

const DialogTemplate& about_box_template() {
    return kAboutBox;
}

const DialogTemplate& tip_template() {
    return kTip;
}

// Dialog 163, typed point entry: the group box with the two labelled fields, OK and cancel. It
// has no caption; the caller sets the texts of the group box and the labels.
namespace {

constexpr DialogControl kPunkteingabeControls[] = {
    {ControlKind::GroupBox, IDC_PUNKT_GROUP, "Punkteingabe (Absolut)", 7, 7, 132, 50},
    {ControlKind::Label, IDC_PUNKT_FIRST_LABEL, "X :", 15, 23, 36, 8},
    {ControlKind::Edit, IDC_PUNKT_FIRST_VALUE, nullptr, 54, 21, 78, 12},
    {ControlKind::Label, IDC_PUNKT_SECOND_LABEL, "Y:", 15, 39, 36, 8},
    {ControlKind::Edit, IDC_PUNKT_SECOND_VALUE, nullptr, 54, 37, 78, 12},
    {ControlKind::DefaultButton, 1, "OK", 148, 11, 50, 14},
    {ControlKind::Button, 2, "A&bbrechen", 148, 29, 50, 14},
};

constexpr DialogTemplate kPunkteingabe = {IDD_PUNKTEINGABE, nullptr, 205, 64,
                                          kPunkteingabeControls};

} // namespace

const DialogTemplate& punkteingabe_template() {
    return kPunkteingabe;
}

// Dialogs 151 and 164, the input prompts: the prompt above its one-line field, OK and cancel
// beside them. Neither has a caption; the caller gives the prompt.
namespace {

constexpr DialogControl kTextEingabeControls[] = {
    {ControlKind::Label, IDC_TEXT_EINGABE_PROMPT, nullptr, 7, 7, 160, 8},
    {ControlKind::Edit, IDC_TEXT_EINGABE_EDIT, nullptr, 7, 19, 160, 12},
    {ControlKind::DefaultButton, 1, "OK", 176, 7, 50, 14},
    {ControlKind::Button, 2, "A&bbrechen", 176, 25, 50, 14},
};

constexpr DialogTemplate kTextEingabe = {IDD_TEXT_EINGABE, nullptr, 233, 46, kTextEingabeControls};

constexpr DialogControl kWertEingabeControls[] = {
    {ControlKind::Label, IDC_WERT_EINGABE_PROMPT, nullptr, 7, 7, 120, 8},
    {ControlKind::Edit, IDC_WERT_EINGABE_EDIT, nullptr, 7, 19, 120, 12},
    {ControlKind::DefaultButton, 1, "OK", 136, 7, 50, 14},
    {ControlKind::Button, 2, "A&bbrechen", 136, 25, 50, 14},
};

constexpr DialogTemplate kWertEingabe = {IDD_WERT_EINGABE, nullptr, 193, 46, kWertEingabeControls};

} // namespace

const DialogTemplate& text_eingabe_template() {
    return kTextEingabe;
}

const DialogTemplate& wert_eingabe_template() {
    return kWertEingabe;
}

} // namespace velmar::res
