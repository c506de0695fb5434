#include "app/workspace_dialogs/set_page6.h"

#include "app/workspace_dialogs/set_page_controls.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

namespace velmar {

namespace appkit = platform::appkit;

namespace {

enum : int { kGridOn = 1123, kGridDrawn = 1029, kStepX = 1124, kStepY = 1125 };

// A step below the smallest one would make the grid too dense to draw, and zero or a negative
// one would reach the grid routine.
constexpr double kMinStep = 0.01;
constexpr double kMaxStep = 9999999.99;

} // namespace

CSetPage6::CSetPage6() : CPropertyPage(QStringLiteral("Raster")) {
    QFormLayout* form = PageGroup(this, nullptr);
    form->addRow(MakeControl<QCheckBox>(kGridOn, QStringLiteral("Raster an/aus")));
    form->addRow(MakeControl<QCheckBox>(kGridDrawn, QStringLiteral("Raster zeichnen")));
    form->addRow(QStringLiteral("X-Richtung :"), PageEdit(kStepX));
    form->addRow(QStringLiteral("Y-Richtung :"), PageEdit(kStepY));
}

void CSetPage6::DoDataExchange(appkit::DataExchange& dx) {
    appkit::DDX_Check(dx, kGridOn, m_grid_on);
    appkit::DDX_Check(dx, kGridDrawn, m_grid_drawn);
    appkit::DDX_Text(dx, kStepX, m_step_x);
    appkit::DDV_MinMaxDouble(dx, m_step_x, kMinStep, kMaxStep);
    appkit::DDX_Text(dx, kStepY, m_step_y);
    appkit::DDV_MinMaxDouble(dx, m_step_y, kMinStep, kMaxStep);
}

} // namespace velmar
