/*
 * Holds one process-wide function that gives font names by slot, which callers can swap in and
 * out.
 */
#include "app/dialogs/font_slot_names.h"

#include <utility>

namespace velmar {

namespace {

FontSlotNames installed_names;

} // namespace

FontSlotNames SetFontSlotNames(FontSlotNames names) {
    return std::exchange(installed_names, std::move(names));
}

bool HasFontSlotNames() {
    return static_cast<bool>(installed_names);
}

std::string FontSlotName(int slot) {
    // Calling an empty std::function throws std::bad_function_call.
    if (!installed_names || slot < 0 || slot >= kFontSlotCount)
        return {};
    return installed_names(slot);
}

} // namespace velmar
