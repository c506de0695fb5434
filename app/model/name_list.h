// A list of names with a read cursor.
#pragma once

#include <string>
#include <vector>

namespace velmar {

class CNameList {
public:
    // Appends the name; answers its index.
    int Add(const std::string& name);
    // Appends the name unless an equal one is present; on appending the cursor moves to it and
    // the answer is 1, else 0.
    int AddUnique(const std::string& name);
    int Contains(const std::string& name) const;
    // Name i, or "" outside the list.
    std::string GetAt(int i) const;
    int GetSize() const { return static_cast<int>(names_.size()); }
    // 0 for an empty list, else name 0 into out and 1; the cursor moves to 0.
    int GetFirst(std::string& out);
    // Moves the cursor on; 0 past the end, else that name into out and 1.
    int GetNext(std::string& out);

private:
    std::vector<std::string> names_;
    int cursor_ = 0;
};

} // namespace velmar
