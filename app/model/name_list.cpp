/*
 * Keeps names in insertion order and walks them with one stored cursor, which GetFirst resets,
 * GetNext advances and AddUnique moves to the name it appends.
 */
#include "app/model/name_list.h"

#include <algorithm>

namespace velmar {

int CNameList::Add(const std::string& name) {
    names_.push_back(name);
    return static_cast<int>(names_.size()) - 1;
}

int CNameList::AddUnique(const std::string& name) {
    if (Contains(name))
        return 0;
    cursor_ = Add(name);
    return 1;
}

int CNameList::Contains(const std::string& name) const {
    return std::find(names_.begin(), names_.end(), name) != names_.end() ? 1 : 0;
}

std::string CNameList::GetAt(int i) const {
    if (i < 0 || i >= GetSize())
        return {};
    return names_[static_cast<std::size_t>(i)];
}

int CNameList::GetFirst(std::string& out) {
    cursor_ = 0;
    if (names_.empty())
        return 0;
    out = names_.front();
    return 1;
}

int CNameList::GetNext(std::string& out) {
    if (cursor_ >= GetSize())
        return 0;
    // The step comes before the read, so at the last name the cursor stops at GetSize() and out
    // stays untouched.
    ++cursor_;
    if (cursor_ >= GetSize())
        return 0;
    out = names_[static_cast<std::size_t>(cursor_)];
    return 1;
}

} // namespace velmar
