#include "app/model/assoc_match.h"

#include <cstring>
#include <string>

namespace velmar {

int AssocBeginsWith(const void* bytes, std::uintptr_t client) {
    const auto* text = reinterpret_cast<const std::string*>(client);
    return std::strncmp(static_cast<const char*>(bytes), text->c_str(), text->size()) == 0 ? 1 : 0;
}

} // namespace velmar
