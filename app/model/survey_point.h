// A survey point ("V2-Punkt") as it passes between the workspace and its callers: the survey
// commands, the coordinate-file and SICAD imports and the point-number snap of point input.
#pragma once

#include <array>

namespace velmar {

class CSurveyPoint {
public:
    // The longest number a survey point holds, in CP1252 bytes.
    static constexpr int kMaxNumberLength = 119;

    // An empty number and every value 0.0.
    CSurveyPoint() = default;

    std::array<char, kMaxNumberLength + 1> number{}; // zero-terminated CP1252
    double x = 0.0;
    double y = 0.0;
    double height = 0.0;
    double found_x = 0.0; // the position again, as the reading members found it
    double found_y = 0.0;
};

} // namespace velmar
