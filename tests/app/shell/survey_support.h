// What the shell's survey tests share: a survey point looked up by its number.
#pragma once

#include <cstring>

#include "app/model/drawing_workspace.h"
#include "app/model/survey_point.h"

namespace shell_test {

// The survey point of the number into p: 1 found, 0 not; nothing stays selected.
inline int find_survey_point(velmar::CDrawingWorkspace& ws, const char* number,
                             velmar::CSurveyPoint& p) {
    std::strncpy(p.number.data(), number, velmar::CSurveyPoint::kMaxNumberLength);
    const int found = ws.FindSurveyPoint(p);
    int32_t s = 0;
    Kelvo_pick_clear(&s);
    return found;
}

} // namespace shell_test
