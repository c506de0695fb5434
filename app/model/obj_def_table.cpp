/*
 * Holds the named definitions and the current index that the derived tables' accessors share. A
 * derived constructor calls UseFormat, which stores the layout and, when attached, fills the table
 * from the file; the derived destructor calls WriteFile. Adding and deleting keep the used slots
 * gapless from 0, and deletion moves the derived fields through the same layout that drives the
 * file.
 */
#include "app/model/obj_def_table.h"

#include <QComboBox>

#include "app/model/text_prompt.h"
#include "app/res/resource_ids.h"
#include "platform/appkit/resources.h"

namespace velmar {

using platform::appkit::MbButtons;

int CObjDefTable::AddDefinition(int prompt) {
    // With 98 definitions a 99th still fits; with 99 the call is refused. Slot 99 thus stays free
    // as the source DeleteCurrent copies from when it empties the last slot.
    if (count_ + 1 >= kSlots) {
        show_message(res::IDS_OBJDEF_TOO_MANY);
        return 0;
    }
    const std::size_t slot = static_cast<std::size_t>(count_);
    if (prompt) {
        res::install_resources();
        std::string name;
        if (!RunTextPrompt(platform::appkit::load_string(res::IDS_OBJDEF_NAME_PROMPT), name))
            return 0;
        if (name.empty()) {
            show_message(res::IDS_OBJDEF_NAME_EMPTY);
            return 0;
        }
        if (ContainsName(name)) {
            show_message(res::IDS_OBJDEF_NAME_EXISTS);
            return 0;
        }
        names_[slot] = name;
    }
    // Raised only after every refusal is past, so a cancelled or rejected name leaves the table
    // unchanged. Without a prompt the name is left for the caller to set.
    ++count_;
    current_ = count_ - 1;
    layer_[slot] = 0;
    base_height_[slot] = 0.0;
    object_height_[slot] = 0.0;
    return 1;
}

int CObjDefTable::SelectIndex(int index) {
    if (index < 0 || index >= kSlots) {
        show_message(res::IDS_OBJDEF_BAD_INDEX);
        return 0;
    }
    current_ = index;
    return 1;
}

int CObjDefTable::SelectByName(const std::string& name) {
    for (int i = 0; i < count_; ++i)
        if (names_[static_cast<std::size_t>(i)] == name) {
            current_ = i;
            return 1;
        }
    return 0;
}

int CObjDefTable::RenameCurrent(const std::string& name) {
    // The current definition is searched too, so giving it the name it already has is refused.
    if (ContainsName(name)) {
        show_message(res::IDS_OBJDEF_NAME_EXISTS);
        return 0;
    }
    names_[static_cast<std::size_t>(current_)] = name;
    return 1;
}

int CObjDefTable::ContainsName(const std::string& name) const {
    for (int i = 0; i < count_; ++i)
        if (names_[static_cast<std::size_t>(i)] == name)
            return 1;
    return 0;
}

int CObjDefTable::FillComboBox(QComboBox* box) const {
    if (box == nullptr)
        return 0;
    box->clear();
    for (int i = 0; i < count_; ++i)
        box->addItem(from_cp1252(names_[static_cast<std::size_t>(i)]));
    return 1;
}

int CObjDefTable::DeleteCurrent(int ask) {
    if (count_ < 2) {
        show_message(res::IDS_OBJDEF_LAST);
        return 0;
    }
    // A current slot at or beyond the count holds no definition: removing "it" would drop the
    // last one.
    if (current_ >= count_)
        return 0;
    if (ask && show_message(res::IDS_OBJDEF_DELETE_OBJECTS, MbButtons::yes_no) !=
                   platform::appkit::IDYES) {
        show_message(res::IDS_OBJDEF_NOTHING_DELETED);
        return 0;
    }
    // Every later definition moves down one slot, the empty slot after the last one too, so the
    // freed last slot ends empty.
    for (int to = current_; to < count_; ++to) {
        // With 5 definitions and slot 3 current, slot 4 moves to 3 and the empty slot 5 to 4. The
        // source never passes slot 99, as count_ is at most 99.
        const std::size_t t = static_cast<std::size_t>(to);
        names_[t] = names_[t + 1];
        layer_[t] = layer_[t + 1];
        base_height_[t] = base_height_[t + 1];
        object_height_[t] = object_height_[t + 1];
        if (format_ != nullptr)
            copy_definition_fields(*this, *format_, to, to + 1);
    }
    --count_;
    // Otherwise the index stays and now means the definition that followed; deleting 4 of 0..4
    // makes 3 current.
    if (current_ >= count_)
        current_ = count_ - 1;
    return 1;
}

int CObjDefTable::Clear() {
    count_ = 0;
    current_ = 0;
    return 1;
}

void CObjDefTable::ReadText(std::optional<std::string_view> bytes) {
    read_definitions(*this, *format_, bytes);
}

std::string CObjDefTable::WriteText() const {
    return write_definitions(*this, *format_);
}

void CObjDefTable::UseFormat(const DefFileFormat& format, bool attached) {
    // Set before reading, since ReadText dereferences it.
    format_ = &format;
    attached_ = attached;
    if (attached)
        ReadText(read_table_file(format.file_name));
}

void CObjDefTable::WriteFile() {
    if (!attached_)
        return;
    // Cleared first, so a second call from another destructor in the chain writes nothing.
    attached_ = false;
    write_table_back(format_->file_name, WriteText(), lines_not_taken_ == 0);
}

void CObjDefTable::DropLast() {
    if (count_ == 0)
        return;
    --count_;
    // Keeps the slot after the last one nameless, as DeleteCurrent relies on.
    names_[static_cast<std::size_t>(count_)].clear();
    if (current_ >= count_)
        current_ = count_ > 0 ? count_ - 1 : 0;
}

} // namespace velmar
