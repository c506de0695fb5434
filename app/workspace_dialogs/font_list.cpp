/*
 * Creates and refills combo boxes in which the item position is the font slot. Names and plain
 * numbers are added in the same slot order, so a position keeps its meaning whether or not names
 * are installed.
 */
#include "app/workspace_dialogs/font_list.h"

#include "app/dialogs/font_slot_names.h"
#include "app/workspace_dialogs/objekt_def_dlg.h"
#include "platform/base/cp1252.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace velmar {

QComboBox* FontList(int id) {
    auto* list = MakeControl<QComboBox>(id);
    FillFontList(list);
    return list;
}

void FillFontList(QComboBox* list) {
    const QSignalBlocker blocker(list);
    list->clear();
    const bool named = HasFontSlotNames();
    for (int slot = 0; slot < kFontSlotCount; ++slot)
        list->addItem(named
                          ? QString::fromStdU16String(platform::cp1252_to_utf16(FontSlotName(slot)))
                          : QString::number(slot));
    list->setEnabled(named);
}

} // namespace velmar
