/*
 * Supplies the building blocks from which the settings pages put together their controls and
 * exchange list positions and display values. Pages call the builders in their constructors and
 * the exchange helpers from DoDataExchange.
 */
#include "app/workspace_dialogs/set_page_controls.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace velmar {

namespace appkit = platform::appkit;

QLineEdit* PageEdit(int id, bool read_only) {
    auto* edit = MakeControl<QLineEdit>(id);
    edit->setReadOnly(read_only);
    return edit;
}

QComboBox* PageList(int id, std::span<const char* const> entries) {
    auto* list = MakeControl<QComboBox>(id);
    for (const char* entry : entries)
        list->addItem(QString::fromUtf8(entry));
    return list;
}

QFormLayout* PageGroup(QWidget* page, const char* title) {
    // Repeated calls stack their groups in the same column. The page must have no layout yet or a
    // vertical one, since Qt does not replace a layout already set.
    auto* column = qobject_cast<QVBoxLayout*>(page->layout());
    if (column == nullptr)
        column = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    if (title == nullptr) {
        column->addLayout(form);
    } else {
        auto* group = new QGroupBox(QString::fromUtf8(title));
        group->setLayout(form);
        column->addWidget(group);
    }
    return form;
}

void DDX_ListPosition(appkit::DataExchange& dx, int id, int& value, int offset) {
    auto* list = qobject_cast<QComboBox*>(dx.prepare(id));
    if (list == nullptr)
        return;
    if (!dx.saving()) {
        // With offset 1, value 3 selects position 2, and saving gives 2 + 1 = 3 again. Value 0
        // would be position -1, so nothing is selected and saving leaves it at 0.
        const int position = value - offset;
        list->setCurrentIndex(position >= 0 && position < list->count() ? position : -1);
    } else if (list->currentIndex() >= 0) {
        value = list->currentIndex() + offset;
    }
}

void DDX_Display(appkit::DataExchange& dx, int id, double value) {
    if (!dx.saving())
        appkit::DDX_Text(dx, id, value);
}

} // namespace velmar
