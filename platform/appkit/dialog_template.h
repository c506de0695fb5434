// Dialog templates: the controls of a dialog or a dialog bar as a constant table, placed in
// dialog units.
//
// A dialog unit is a quarter of the average character width horizontally and an eighth of the
// character height vertically, both of the widget's font, so a template keeps its proportions
// whatever font the desktop uses.
#pragma once

#include <QRect>

#include <span>

class QWidget;

namespace platform::appkit {

enum class ControlKind {
    Label,         // static text
    Picture,       // static showing a picture of the bitmap table
    Frame,         // static rectangle (a place the dialog paints into)
    GroupBox,      // titled frame around other controls
    CheckBox,      // auto check box
    Button,        // push button
    DefaultButton, // the push button Return presses
    DropList,      // combo box with a list only
    Edit,          // one-line text field
};

// Controls without an id of their own (labels, frames) carry kNoControlId.
inline constexpr int kNoControlId = -1;

struct DialogControl {
    ControlKind kind;
    int id;
    const char* text; // UTF-8; null for none
    int x;
    int y;
    int width;
    int height;
    int picture = 0; // picture id of a Picture control
};

struct DialogTemplate {
    int id;
    const char* caption; // UTF-8; null for a widget without caption (a dialog bar)
    int width;
    int height;
    std::span<const DialogControl> controls;
};

// A rectangle in dialog units as pixels of widget's font.
QRect dialog_units_to_pixels(const QWidget* widget, QRect units);

// Creates the template's controls as children of widget, in table order (the tab order), each
// with its control id (set_control_id) and its id as object name, sizes the widget and sets the
// caption. On a dialog the buttons 1 and 2 accept and reject it.
void build_dialog(QWidget* widget, const DialogTemplate& tmpl);

} // namespace platform::appkit
