// The fill-pattern chooser that the pattern buttons of the area and multiline definitions and of
// the fill page open: a slot the chooser dialog fills. While none is installed the pattern
// buttons are disabled and show "(%d)" of the stored pattern number.
#pragma once

#include <functional>

class QWidget;

namespace velmar {

// Runs the chooser over parent with the shown pattern number (the program's numbering) and the
// colour position of the samples; answers the chosen pattern, the given one when cancelled.
using FillPatternChooser = std::function<int(QWidget* parent, int pattern, int colour_position)>;

// Installs a chooser (an empty function removes it); answers the previous one.
FillPatternChooser SetFillPatternChooser(FillPatternChooser chooser);
// True while a chooser is installed.
bool HasFillPatternChooser();
// The chosen pattern; the given one while no chooser is installed.
int RunFillPatternChooser(QWidget* parent, int pattern, int colour_position);

} // namespace velmar
