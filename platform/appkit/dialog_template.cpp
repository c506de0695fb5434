/*
 * Turns a constant table of controls into child widgets at fixed positions. For each row
 * build_dialog creates the widget, tags it with its id, by which find_control can find it, and
 * places it through dialog_units_to_pixels. No layout is used, and the scale comes from the
 * widget's font at that moment, so set the font first.
 */
#include "platform/appkit/dialog_template.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include "platform/appkit/application.h"
#include "platform/appkit/bitmaps.h"
#include "platform/appkit/data_exchange.h"

namespace platform::appkit {

namespace {

enum : int { kOkId = 1, kCancelId = 2 };

// A new ControlKind needs its own case, since build_dialog relies on getting a widget for every
// row.
QWidget* make_control(QWidget* parent, const DialogControl& c) {
    const QString text = c.text != nullptr ? QString::fromUtf8(c.text) : QString();
    switch (c.kind) {
    case ControlKind::Label:
        return new QLabel(text, parent);
    case ControlKind::Picture: {
        auto* label = new QLabel(parent);
        label->setPixmap(QPixmap::fromImage(load_bitmap(c.picture)));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    case ControlKind::Frame: {
        auto* frame = new QFrame(parent);
        frame->setFrameShape(QFrame::Box);
        return frame;
    }
    case ControlKind::GroupBox:
        return new QGroupBox(text, parent);
    case ControlKind::CheckBox:
        return new QCheckBox(text, parent);
    case ControlKind::Button:
    case ControlKind::DefaultButton: {
        auto* button = new QPushButton(text, parent);
        // Push buttons in a dialog are auto-default unless told otherwise, and one with the focus
        // would take Return from the DefaultButton.
        button->setAutoDefault(false);
        button->setDefault(c.kind == ControlKind::DefaultButton);
        // In a dialog bar the cast gives null and ids 1 and 2 are ordinary buttons. In a dialog
        // accept and reject are virtual, so a CDialog runs OnOK or OnCancel.
        if (auto* dialog = qobject_cast<QDialog*>(parent)) {
            if (c.id == kOkId)
                QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
            else if (c.id == kCancelId)
                QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::reject);
        }
        return button;
    }
    case ControlKind::DropList:
        return new QComboBox(parent);
    case ControlKind::Edit:
        return new QLineEdit(text, parent);
    }
    return nullptr;
}

} // namespace

// Adding 26, half of 52, rounds the average width: a total of 390 gives 416 / 52 = 8, not 7.
QRect dialog_units_to_pixels(const QWidget* widget, QRect units) {
    const QFontMetrics fm(widget->font());
    // The average width of the 52 letters, as dialog base units have always been measured.
    const int base_x = (fm.horizontalAdvance(QStringLiteral(
                            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) +
                        26) /
                       52;
    const int base_y = fm.height();
    // Multiplying before dividing keeps the precision: 10 units at a base width of 7 are 70 / 4 =
    // 17 pixels, while 7 / 4 first would give 10.
    return {units.x() * base_x / 4, units.y() * base_y / 8, units.width() * base_x / 4,
            units.height() * base_y / 8};
}

void build_dialog(QWidget* widget, const DialogTemplate& tmpl) {
    for (const DialogControl& c : tmpl.controls) {
        QWidget* control = make_control(widget, c);
        if (c.id != kNoControlId) {
            set_control_id(control, c.id);
            control->setObjectName(QString::number(c.id));
        }
        control->setGeometry(dialog_units_to_pixels(widget, {c.x, c.y, c.width, c.height}));
    }
    const QSize size = dialog_units_to_pixels(widget, {0, 0, tmpl.width, tmpl.height}).size();
    // The children do not move, so a dialog gets a fixed size; another widget may still be made
    // larger by its container.
    if (qobject_cast<QDialog*>(widget) != nullptr)
        widget->setFixedSize(size);
    else {
        widget->setMinimumSize(size);
        widget->resize(size);
    }
    // A dialog without a caption of its own carries the program's title, as message boxes do.
    if (tmpl.caption != nullptr)
        widget->setWindowTitle(QString::fromUtf8(tmpl.caption));
    else if (qobject_cast<QDialog*>(widget) != nullptr)
        widget->setWindowTitle(app_title());
}

} // namespace platform::appkit
