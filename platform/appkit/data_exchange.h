// Dialog data exchange: values copied between members and controls, with range checks.
//
// Controls are found by the program's control id (set_control_id). Reading a number accepts the
// C form only: decimal digits, "." as the decimal point whatever the locale, blanks around it.
// Doubles are shown with 15 significant digits. The first failure stops the exchange: its
// message shows, its control gets the focus with its text selected, and the exchange answers
// false (the dialog stays open, the page stays active).
#pragma once

#include <QString>

#include <string>

class QWidget;

namespace platform::appkit {

// The control ids of a dialog's widgets.
void set_control_id(QWidget* control, int id);
int control_id(const QWidget* control);
// The control of id among dialog's descendants, or null.
QWidget* find_control(QWidget* dialog, int id);

class DataExchange {
public:
    DataExchange(QWidget* dialog, bool save) : dialog_(dialog), save_(save) {}

    bool saving() const { return save_; }
    bool failed() const { return failed_; }
    QWidget* dialog() const { return dialog_; }
    // The control of the last field exchanged.
    QWidget* last_control() const { return last_; }

    // The control of id, remembered for a following range check; null when there is none.
    QWidget* prepare(int id);
    // Shows the message, focuses the last control and stops the exchange.
    void fail(const QString& message);
    // The parse check of a read value failed: message of id (61712 or 61713).
    void fail_with(int message_id);

private:
    QWidget* dialog_;
    bool save_;
    bool failed_ = false;
    QWidget* last_ = nullptr;
};

// Line edits (and editable combo boxes) with numbers and texts; static texts (labels, group boxes)
// too.
void DDX_Text(DataExchange& dx, int id, int& value);
void DDX_Text(DataExchange& dx, int id, double& value);
// A double shown with two decimals ("%.2lf"). A field whose text is still the one shown keeps the
// member's exact value, so an unedited 1.125 stays 1.125 and does not become 1.13.
void DDX_TextFixed(DataExchange& dx, int id, double& value);
void DDX_Text(DataExchange& dx, int id, QString& value);
// A CP1252 member.
void DDX_Text(DataExchange& dx, int id, std::string& value);
// Check box state 0/1 (2 partly).
void DDX_Check(DataExchange& dx, int id, int& value);
// The radio group that starts at the button id: index of the checked button, -1 for none.
void DDX_Radio(DataExchange& dx, int id, int& value);
// Combo box selection index, -1 for none.
void DDX_CBIndex(DataExchange& dx, int id, int& value);

// Range checks after the exchange of their field (saving only).
void DDV_MinMaxInt(DataExchange& dx, int value, int min, int max);
void DDV_MinMaxDouble(DataExchange& dx, double value, double min, double max);
// Limits the control's text when loading, checks it when saving.
void DDV_MaxChars(DataExchange& dx, const QString& value, int max);
void DDV_MaxChars(DataExchange& dx, const std::string& value, int max);

// The C forms used: "%d", "%.15g" and "%.2lf"; parsing answers false for anything but a whole
// number.
QString format_int(int value);
QString format_double(double value);
QString format_fixed(double value);
bool parse_int(const QString& text, int& value);
bool parse_double(const QString& text, double& value);

} // namespace platform::appkit
