// Point input by a survey point's number: the typed entry of the snap menu and the point input's
// own command ask for a number and answer the survey point's position.
#pragma once

#include "include/kelvo.h"

namespace velmar {

class CDrawingWorkspace;

// Asks for a number with the text prompt "Punktnummer :" (at most 119 characters) and looks the
// survey point up. The caller's selection (a command moving it, say) is stored around the
// lookup and comes back. 1 with the point's position; 0 when the prompt was cancelled or no
// point has the number ("Punkt nicht gefunden :" and the number shown).
int AskSurveyPointPosition(CDrawingWorkspace& ws, kelvo_point& position);

} // namespace velmar
