// The page "Bildmaße" of the settings sheet: the drawing extents, their unit, and "&Berechnen",
// which fits the extents to the elements of the drawing.
#pragma once

#include "platform/appkit/property_sheet.h"

#include <functional>

namespace velmar {

class CSetPage1 : public platform::appkit::CPropertyPage {
public:
    CSetPage1();

    double m_x_min = 0.0; // lower left
    double m_y_min = 0.0;
    double m_x_max = 0.0; // upper right
    double m_y_max = 0.0;
    int m_unit = 0;            // 0 m, 1 cm, 2 mm
    int m_compute_allowed = 0; // enables "&Berechnen"
    // Runs the engine work of "&Berechnen" (the owner makes it one of its engine calls); while
    // empty the work runs directly.
    std::function<void(const std::function<void()>& work)> engine_scope;

    // "&Berechnen": the corners of all elements of the current drawing into the fields ("%.2lf");
    // a drawing without elements is reported and leaves the fields as they were.
    void OnBerechnen();

protected:
    void DoDataExchange(platform::appkit::DataExchange& dx) override;
};

} // namespace velmar
