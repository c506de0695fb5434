/*
 * Moves values between a dialog's members and its controls in either direction, finding each
 * control by a number stored on it as a dynamic property. An exchange routine calls prepare, which
 * looks the control up and records it, then converts according to saving(). The checks rely on
 * that record: fail focuses the control prepared last, so a range check has to follow the exchange
 * of its own field. After the first failure prepare returns null and later steps leave their
 * members alone, but members read before it keep their new values.
 */
#include "platform/appkit/data_exchange.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include <cmath>

#include "platform/appkit/message_box.h"
#include "platform/appkit/resources.h"
#include "platform/base/c_format.h"
#include "platform/base/cp1252.h"

namespace platform::appkit {

namespace {

constexpr const char* kIdProperty = "velmarControlId";

// String ids for load_string. The two range messages are filled with a minimum and a maximum,
// kMaxChars with the limit alone.
enum : int {
    kParseInt = 61712,
    kParseReal = 61713,
    kRangeInt = 61714,
    kRangeReal = 61715,
    kMaxChars = 61716,
};

// A widget of another class reads as an empty string, which both number parsers refuse.
QString text_of(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return p->toPlainText();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    return {};
}

// Counterpart of text_of; a widget of another class is left alone. A combo box that is not
// editable changes only when one of its items has this text.
void set_text_of(QWidget* w, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setCurrentText(text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->setPlainText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(text);
}

// The text between leading and trailing blanks (blanks and tabs, as the C library skips them).
std::string trimmed_bytes(const QString& text) {
    const std::string s = text.toStdString();
    const std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    // For " 42" followed by a tab the first kept byte is 1 and the last is 2, so the length is 2 -
    // 1 + 1 = 2.
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

} // namespace

void set_control_id(QWidget* control, int id) {
    control->setProperty(kIdProperty, id);
}

// Answers 0 for a widget that was never given an id, so 0 cannot serve as a control's id:
// find_control would take the first unmarked descendant for it.
int control_id(const QWidget* control) {
    const QVariant v = control->property(kIdProperty);
    return v.isValid() ? v.toInt() : 0;
}

// The search goes through all levels, so controls inside a group box are found too. With a
// duplicate id the first match wins.
QWidget* find_control(QWidget* dialog, int id) {
    if (dialog == nullptr)
        return nullptr;
    for (QWidget* w : dialog->findChildren<QWidget*>())
        if (control_id(w) == id)
            return w;
    return nullptr;
}

// An id without a control also clears last_, so a check that fails next shows its message but
// moves no focus.
QWidget* DataExchange::prepare(int id) {
    last_ = find_control(dialog_, id);
    return failed_ ? nullptr : last_;
}

void DataExchange::fail(const QString& message) {
    if (failed_)
        return;
    failed_ = true;
    message_box(message, MbButtons::ok, MbIcon::warning);
    if (last_ != nullptr) {
        last_->setFocus(Qt::OtherFocusReason);
        // Selecting the text lets the user's next keystroke replace the bad value. Only an
        // editable combo box has a line edit to select in.
        if (auto* e = qobject_cast<QLineEdit*>(last_))
            e->selectAll();
        else if (auto* c = qobject_cast<QComboBox*>(last_); c != nullptr && c->lineEdit())
            c->lineEdit()->selectAll();
    }
}

void DataExchange::fail_with(int message_id) {
    fail(load_string(message_id));
}

QString format_int(int value) {
    return QString::fromStdString(platform::format("%d", value));
}

// With 15 digits 0.1 shows as 0.1; 17 would show 0.10000000000000001.
QString format_double(double value) {
    return QString::fromStdString(platform::format("%.15g", value));
}

QString format_fixed(double value) {
    return QString::fromStdString(platform::format("%.2lf", value));
}

bool parse_int(const QString& text, int& value) {
    const std::string s = trimmed_bytes(text);
    std::size_t i = s.size() > 0 && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    // Stops both the empty text (i and size 0) and a lone sign (i and size 1).
    if (i == s.size())
        return false;
    for (std::size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9')
            return false;
    // Scanned into a local, so the caller's value stays as it was when the text is refused.
    int v = 0;
    std::size_t used = 0;
    if (platform::scan_n(s, &used, "%d", &v) != 1 || used != s.size())
        return false;
    value = v;
    return true;
}

// The character filter lets some malformed text through, such as "1.2.3"; the scan then ends after
// "1.2", and used (3) differs from the size (5). The finite check refuses a result that overflowed
// to infinity. As in parse_int, value is written only on success.
bool parse_double(const QString& text, double& value) {
    const std::string s = trimmed_bytes(text);
    // Decimal numbers only: digits, sign, point and exponent (no "inf", "nan" or hex forms).
    if (s.empty() || s.find_first_not_of("0123456789+-.eE") != std::string::npos)
        return false;
    double v = 0;
    std::size_t used = 0;
    if (platform::scan_n(s, &used, "%lf", &v) != 1 || used != s.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

void DDX_Text(DataExchange& dx, int id, int& value) {
    QWidget* w = dx.prepare(id);
    if (w == nullptr)
        return;
    if (!dx.saving())
        set_text_of(w, format_int(value));
    else if (!parse_int(text_of(w), value))
        dx.fail_with(kParseInt);
}

void DDX_Text(DataExchange& dx, int id, double& value) {
    QWidget* w = dx.prepare(id);
    if (w == nullptr)
        return;
    if (!dx.saving())
        set_text_of(w, format_double(value));
    else if (!parse_double(text_of(w), value))
        dx.fail_with(kParseReal);
}

// When saving, value must still be what was loaded, because formatting it again reproduces the
// text shown. A member of 2.3456 shows "2.35": that text keeps 2.3456, while "2.350" differs, is
// parsed and stores 2.35.
void DDX_TextFixed(DataExchange& dx, int id, double& value) {
    QWidget* w = dx.prepare(id);
    if (w == nullptr)
        return;
    if (!dx.saving())
        set_text_of(w, format_fixed(value));
    else if (const QString text = text_of(w);
             text != format_fixed(value) && !parse_double(text, value))
        dx.fail_with(kParseReal);
}

void DDX_Text(DataExchange& dx, int id, QString& value) {
    QWidget* w = dx.prepare(id);
    if (w == nullptr)
        return;
    if (dx.saving())
        value = text_of(w);
    else
        set_text_of(w, value);
}

// Works through the QString overload on a converted copy. The member is written back only when
// saving without a failure, so a stopped exchange leaves its bytes untouched.
void DDX_Text(DataExchange& dx, int id, std::string& value) {
    QString text = QString::fromStdU16String(platform::cp1252_to_utf16(value));
    DDX_Text(dx, id, text);
    if (dx.saving() && !dx.failed())
        value = platform::utf16_to_cp1252(text.toStdU16String());
}

void DDX_Check(DataExchange& dx, int id, int& value) {
    auto* b = qobject_cast<QAbstractButton*>(dx.prepare(id));
    if (b == nullptr)
        return;
    if (dx.saving())
        value = b->isChecked() ? 1 : 0;
    else
        b->setChecked(value != 0);
}

void DDX_Radio(DataExchange& dx, int id, int& value) {
    auto* first = qobject_cast<QAbstractButton*>(dx.prepare(id));
    if (first == nullptr)
        return;
    // The group: the first button and those with the following ids.
    std::vector<QAbstractButton*> group;
    // Ids must run on without a gap: the group ends at the first id that has no button or has one
    // that cannot be checked, and after 64 ids at the latest. With radio buttons 100 to 102 and a
    // push button 103, checking 101 saves 1. The lookup uses find_control, not prepare, so last_
    // stays on the first button.
    for (int k = id; k < id + 64; ++k) {
        auto* b = qobject_cast<QAbstractButton*>(find_control(dx.dialog(), k));
        if (b == nullptr || (k > id && !b->isCheckable()))
            break;
        group.push_back(b);
    }
    if (dx.saving()) {
        value = -1;
        for (std::size_t i = 0; i < group.size(); ++i)
            if (group[i]->isChecked())
                value = static_cast<int>(i);
    } else {
        for (std::size_t i = 0; i < group.size(); ++i)
            group[i]->setChecked(static_cast<int>(i) == value);
    }
}

void DDX_CBIndex(DataExchange& dx, int id, int& value) {
    auto* c = qobject_cast<QComboBox*>(dx.prepare(id));
    if (c == nullptr)
        return;
    if (dx.saving())
        value = c->currentIndex();
    else
        c->setCurrentIndex(value);
}

// Both bounds are allowed values. The failed() test matters because after a parse error value is
// still the old member, not what the user typed.
void DDV_MinMaxInt(DataExchange& dx, int value, int min, int max) {
    if (!dx.saving() || dx.failed() || (value >= min && value <= max))
        return;
    dx.fail(load_string(kRangeInt).arg(format_int(min), format_int(max)));
}

// A NaN fails both comparisons and is therefore reported as out of range.
void DDV_MinMaxDouble(DataExchange& dx, double value, double min, double max) {
    if (!dx.saving() || dx.failed() || (value >= min && value <= max))
        return;
    dx.fail(load_string(kRangeReal).arg(format_double(min), format_double(max)));
}

// When loading, the limit goes to the control prepared last, so call this right after the field's
// DDX_Text. QLineEdit cuts text already longer than the limit. When saving, the size counts UTF-16
// units, and exactly max passes.
void DDV_MaxChars(DataExchange& dx, const QString& value, int max) {
    if (dx.failed())
        return;
    if (!dx.saving()) {
        if (auto* e = qobject_cast<QLineEdit*>(dx.last_control()); e != nullptr)
            e->setMaxLength(max);
        return;
    }
    if (value.size() > max)
        dx.fail(load_string(kMaxChars).arg(format_int(max)));
}

void DDV_MaxChars(DataExchange& dx, const std::string& value, int max) {
    DDV_MaxChars(dx, QString::fromStdU16String(platform::cp1252_to_utf16(value)), max);
}

} // namespace platform::appkit
