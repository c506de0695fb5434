// Data exchange in dialogs and property sheets: numbers in the C form, range checks, messages
// and focus.
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "german_locale.h"
#include "kit_support.h"
#include "platform/appkit/dialog.h"
#include "platform/appkit/property_sheet.h"

using namespace platform::appkit;

namespace {

enum : int { IDC_COUNT = 1001, IDC_SCALE = 1002, IDC_NAME = 1003, IDC_NOTE = 1004 };

QLineEdit* add_edit(QWidget* parent, int id) {
    auto* e = new QLineEdit(parent);
    set_control_id(e, id);
    parent->layout()->addWidget(e);
    return e;
}

// A dialog with an int of 1..1000, a double of 0.01..9999999.99 and a text of 30.
class TestDialog : public CDialog {
public:
    TestDialog() {
        new QVBoxLayout(this);
        count = add_edit(this, IDC_COUNT);
        scale = add_edit(this, IDC_SCALE);
        name = add_edit(this, IDC_NAME);
        note = new QPlainTextEdit(this);
        set_control_id(note, IDC_NOTE);
        layout()->addWidget(note);
    }
    void DoDataExchange(DataExchange& dx) override {
        DDX_Text(dx, IDC_COUNT, m_count);
        DDV_MinMaxInt(dx, m_count, 1, 1000);
        DDX_Text(dx, IDC_SCALE, m_scale);
        DDV_MinMaxDouble(dx, m_scale, 0.01, 9999999.99);
        DDX_Text(dx, IDC_NAME, m_name);
        DDV_MaxChars(dx, m_name, 30);
        DDX_Text(dx, IDC_NOTE, m_note);
        DDV_MaxChars(dx, m_note, 30);
    }
    int m_count = 5;
    double m_scale = 1.0;
    QString m_name = "Plan";
    QString m_note;
    QLineEdit* count;
    QLineEdit* scale;
    QLineEdit* name;
    QPlainTextEdit* note;
};

const QString kInt = "Bitte eine ganze Zahl eingeben.";
const QString kReal = "Bitte eine Zahl eingeben.";
const QString kIntRange = "Bitte eine ganze Zahl zwischen 1 und 1000 eingeben.";
const QString kRealRange = "Bitte eine Zahl zwischen 0.01 und 9999999.99 eingeben.";

void check_fields() {
    struct Case {
        int field; // 0 count, 1 scale, 2 note
        const char* text;
        QString message; // empty: accepted
        double value;
    };
    const Case cases[] = {
        {0, "12", "", 12},
        {0, " 12 ", "", 12},
        {0, "12a", kInt, 0},
        {0, "", kInt, 0},
        {0, "2147483648", kInt, 0},
        {0, "2.5", kInt, 0},
        {0, "0x10", kInt, 0},
        {0, "1", "", 1},
        {0, "1000", "", 1000},
        {0, "0", kIntRange, 0},
        {0, "1001", kIntRange, 0},
        {1, "2.5", "", 2.5},
        {1, "2,5", kReal, 0},
        {1, "1e3", "", 1000},
        {1, "inf", kReal, 0},
        {1, "0x10", kReal, 0},
        {1, "", kReal, 0},
        {1, " 0.01 ", "", 0.01},
        {1, "9999999.99", "", 9999999.99},
        {1, "0.009", kRealRange, 0},
        {1, "10000000", kRealRange, 0},
        {2, "123456789012345678901234567890", "", 0},
        {2, "1234567890123456789012345678901", "Bitte nicht mehr als 30 Zeichen eingeben.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in field " + std::to_string(c.field));
        kit_test::Boxes boxes;
        TestDialog d;
        d.show();
        QWidget* field = c.field == 0   ? static_cast<QWidget*>(d.count)
                         : c.field == 1 ? static_cast<QWidget*>(d.scale)
                                        : static_cast<QWidget*>(d.note);
        if (c.field == 2)
            d.note->setPlainText(c.text);
        else
            static_cast<QLineEdit*>(field)->setText(c.text);
        d.accept();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(boxes.texts.empty());
            EXPECT_FALSE(d.isVisible());
            EXPECT_EQ(d.result(), QDialog::Accepted);
            if (c.field == 0) {
                EXPECT_EQ(d.m_count, c.value);
            } else if (c.field == 1) {
                EXPECT_EQ(d.m_scale, c.value);
            }
        } else {
            ASSERT_EQ(boxes.texts.size(), 1u);
            EXPECT_EQ(QString::fromStdString(boxes.texts[0]), c.message);
            EXPECT_TRUE(d.isVisible()); // the dialog stays open
            EXPECT_EQ(d.focusWidget(), field);
            if (auto* e = qobject_cast<QLineEdit*>(field)) {
                EXPECT_EQ(e->selectedText(), e->text());
            }
        }
    }

    // Doubles show 15 significant digits; a text longer than its limit cannot be typed.
    TestDialog d;
    d.m_scale = std::atan(1.0) * 2 * 57.295780490442965;
    d.show();
    EXPECT_EQ(d.scale->text(), "90.0000015352345");
    EXPECT_EQ(d.count->text(), "5");
    EXPECT_EQ(d.name->maxLength(), 30);
}

} // namespace

TEST(DataExchange, FieldsMessagesAndFocus) {
    check_fields();
}

TEST(DataExchange, TheSameUnderAGermanLocale) {
    const velmar_test::GermanLocale german;
    if (!german.installed())
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    check_fields();
}

// Two decimals shown whatever the locale; the text left as shown keeps the exact value, an edited
// one is read, a bad one refused.
TEST(DataExchange, FixedDecimalsKeepAnUneditedValue) {
    const velmar_test::GermanLocale german;
    struct Case {
        const char* typed; // null: left as shown
        double value;      // after OK
        bool refused;
    };
    const Case cases[] = {
        {nullptr, 1.126, false}, {"1.13", 1.126, false}, {"1.130", 1.13, false},
        {"2.5", 2.5, false},     {" 0 ", 0.0, false},    {"2,5", 1.126, true},
        {"", 1.126, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed == nullptr ? "unedited" : c.typed);
        kit_test::Boxes boxes;
        CDialog d;
        new QVBoxLayout(&d);
        QLineEdit* edit = add_edit(&d, IDC_SCALE);
        double value = 1.126;
        DataExchange load(&d, false);
        DDX_TextFixed(load, IDC_SCALE, value);
        EXPECT_EQ(edit->text(), "1.13");
        if (c.typed != nullptr)
            edit->setText(c.typed);
        DataExchange save(&d, true);
        DDX_TextFixed(save, IDC_SCALE, value);
        EXPECT_EQ(save.failed(), c.refused);
        EXPECT_EQ(boxes.texts.size(), c.refused ? 1u : 0u);
        EXPECT_EQ(value, c.value);
    }
}

// A static text shows its member and gives back what it shows.
TEST(DataExchange, StaticTexts) {
    QWidget dialog;
    auto* label = new QLabel(&dialog);
    set_control_id(label, IDC_NOTE);
    QString text = "Wussten Sie schon...";
    DataExchange show(&dialog, false);
    DDX_Text(show, IDC_NOTE, text);
    EXPECT_EQ(label->text(), text);
    label->setText("anders");
    DataExchange take(&dialog, true);
    DDX_Text(take, IDC_NOTE, text);
    EXPECT_EQ(text, "anders");
    EXPECT_FALSE(take.failed());
}

namespace {

class NumberPage : public CPropertyPage {
public:
    explicit NumberPage(const QString& title) : CPropertyPage(title) {
        new QVBoxLayout(this);
        edit = add_edit(this, IDC_COUNT);
    }
    void DoDataExchange(DataExchange& dx) override {
        DDX_Text(dx, IDC_COUNT, value);
        DDV_MinMaxInt(dx, value, 1, 1000);
    }
    int value = 1;
    QLineEdit* edit;
};

} // namespace

TEST(PropertySheet, LeavingAPageTakesItsValues) {
    kit_test::Boxes boxes;
    CPropertySheet sheet("Einstellungen");
    NumberPage first("Erste");
    NumberPage second("Zweite");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    sheet.show();
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(first.edit->text(), "1");

    // A bad value keeps its page, with the message and the focus on the field.
    first.edit->setText("0");
    EXPECT_FALSE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(sheet.findChild<QTabWidget*>()->currentIndex(), 0);
    EXPECT_EQ(QString::fromStdString(boxes.texts.at(0)), kIntRange);
    EXPECT_EQ(sheet.focusWidget(), first.edit);

    // A good leave takes the page's values; Cancel later takes nothing more but keeps them.
    first.edit->setText("7");
    EXPECT_TRUE(sheet.SetActivePage(1));
    second.edit->setText("8");
    sheet.reject();
    EXPECT_EQ(first.value, 7);
    EXPECT_EQ(second.value, 1);

    // OK takes the active page.
    CPropertySheet again("Einstellungen");
    NumberPage only("Erste");
    again.AddPage(&only);
    again.show();
    only.edit->setText("9");
    again.accept();
    EXPECT_EQ(only.value, 9);
    EXPECT_EQ(again.result(), QDialog::Accepted);
}

namespace {

// Counts the fills of its controls from its members.
class CountingPage : public NumberPage {
public:
    using NumberPage::NumberPage;
    void DoDataExchange(DataExchange& dx) override {
        if (!dx.saving())
            ++fills;
        NumberPage::DoDataExchange(dx);
    }
    int fills = 0;
};

} // namespace

TEST(PropertySheet, EveryShowingRefillsAPageAtItsFirstActivation) {
    kit_test::Boxes boxes;
    CPropertySheet sheet("");
    CountingPage first("Erste");
    CountingPage second("Zweite");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    sheet.show();
    EXPECT_TRUE(sheet.SetActivePage(1));
    EXPECT_TRUE(sheet.SetActivePage(0));
    EXPECT_EQ(first.fills, 1);
    EXPECT_EQ(second.fills, 1);
    // Within one showing a later activation keeps what was typed.
    first.edit->setText("5");
    EXPECT_TRUE(sheet.SetActivePage(1));
    EXPECT_TRUE(sheet.SetActivePage(0));
    EXPECT_EQ(first.edit->text(), "5");
    EXPECT_EQ(first.fills, 1);
    sheet.reject();

    // The next showing shows the members as they are now, also after typing left unconfirmed.
    first.value = 42;
    second.value = 43;
    second.edit->setText("99");
    sheet.show();
    EXPECT_EQ(first.edit->text(), "42");
    EXPECT_EQ(first.fills, 2);
    EXPECT_EQ(second.fills, 1);
    EXPECT_TRUE(sheet.SetActivePage(1));
    EXPECT_EQ(second.edit->text(), "43");
    EXPECT_EQ(second.fills, 2);
    sheet.accept();
    EXPECT_EQ(second.value, 43);
}

TEST(PropertySheet, RemovedPagesLiveOnAndCanBeAddedAgain) {
    kit_test::Boxes boxes;
    CountingPage kept("Erste");
    CountingPage other("Zweite");
    {
        CPropertySheet sheet("");
        sheet.SetTitle("Einstellungen");
        EXPECT_EQ(sheet.windowTitle(), "Einstellungen");
        sheet.AddPage(&kept);
        sheet.AddPage(&other);
        auto* tabs = sheet.findChild<QTabWidget*>();
        sheet.show();
        EXPECT_TRUE(sheet.SetActivePage(1));

        // Removing a page before the active one keeps the active page active.
        sheet.RemovePage(&kept);
        EXPECT_EQ(sheet.GetPageCount(), 1);
        EXPECT_EQ(tabs->count(), 1);
        EXPECT_EQ(sheet.GetActivePage(), &other);
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        EXPECT_EQ(kept.parent(), nullptr);
        sheet.reject();

        // The same page is added again and the sheet, titled anew, shows it with its members.
        sheet.RemovePage(0);
        EXPECT_EQ(sheet.GetPageCount(), 0);
        kept.value = 17;
        sheet.SetTitle("Elementeigenschaften");
        sheet.AddPage(&kept);
        sheet.show();
        EXPECT_EQ(sheet.windowTitle(), "Elementeigenschaften");
        EXPECT_EQ(tabs->tabText(0), "Erste");
        EXPECT_EQ(sheet.GetActivePage(), &kept);
        EXPECT_EQ(kept.edit->text(), "17");
        kept.edit->setText("18");
        sheet.accept();
        sheet.RemovePage(&kept);
    }
    // The sheet is gone; its removed pages are not.
    EXPECT_EQ(kept.value, 18);
    EXPECT_EQ(kept.edit->text(), "18");
    EXPECT_EQ(other.parent(), nullptr);
}
