/*
 * Keeps the chooser in one function object for the whole program; installing hands back the former
 * one, so a caller can put it back later.
 */
#include "app/dialogs/fill_pattern_slot.h"

#include <utility>

namespace velmar {

namespace {

FillPatternChooser installed_chooser;

} // namespace

FillPatternChooser SetFillPatternChooser(FillPatternChooser chooser) {
    return std::exchange(installed_chooser, std::move(chooser));
}

bool HasFillPatternChooser() {
    return static_cast<bool>(installed_chooser);
}

int RunFillPatternChooser(QWidget* parent, int pattern, int colour_position) {
    return installed_chooser ? installed_chooser(parent, pattern, colour_position) : pattern;
}

} // namespace velmar
