#include "app/model/symbol_name.h"

#include <algorithm>

namespace velmar {

std::string SymbolFileNameFor(std::string_view entered) {
    std::string upper(entered);
    // Only ASCII letters are folded: ".VLM" is ASCII, and CP1252 letters above 127 must stay.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) {
        return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    });
    std::string name(entered);
    if (upper.find(".VLM") == std::string::npos)
        name += ".VLM";
    return name;
}

} // namespace velmar
