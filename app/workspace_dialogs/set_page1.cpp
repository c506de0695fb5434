/*
 * Edits the drawing extents and their unit, and can compute the extents from the drawing's
 * elements. The exchange moves the values between members and controls and, on loading, enables or
 * disables the compute button. The button's handler picks all elements, asks the engine for their
 * bounds, and writes the result to both the members and the edits without a full exchange.
 */
#include "app/workspace_dialogs/set_page1.h"

#include "app/res/resource_ids.h"
#include "app/workspace_dialogs/set_page_controls.h"
#include "include/kelvo.h"
#include "platform/appkit/message_box.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace velmar {

namespace appkit = platform::appkit;

namespace {

enum : int {
    kXMin = 1022,
    kYMin = 1023,
    kXMax = 1024,
    kYMax = 1025,
    kUnit = 1026,
    kCompute = 1129,
};

// The position here is the number stored in m_unit, so a changed order would change the meaning of
// stored values.
constexpr const char* kUnits[] = {"m", "cm", "mm"};

} // namespace

CSetPage1::CSetPage1() : CPropertyPage(QStringLiteral("Bildmaße")) {
    QFormLayout* form = PageGroup(this, nullptr);
    form->addRow(QStringLiteral("X-Koo Links unten :"), PageEdit(kXMin));
    form->addRow(QStringLiteral("Y-Koo Links unten :"), PageEdit(kYMin));
    form->addRow(QStringLiteral("X-Koo Rechts oben :"), PageEdit(kXMax));
    form->addRow(QStringLiteral("Y-Koo Rechts oben:"), PageEdit(kYMax));
    form->addRow(QStringLiteral("Maßeinheit :"), PageList(kUnit, kUnits));
    auto* compute = MakeControl<QPushButton>(kCompute, QStringLiteral("&Berechnen"));
    connect(compute, &QPushButton::clicked, this, [this] { OnBerechnen(); });
    form->addRow(compute);
}

void CSetPage1::DoDataExchange(appkit::DataExchange& dx) {
    appkit::DDX_Text(dx, kXMin, m_x_min);
    appkit::DDX_Text(dx, kYMin, m_y_min);
    appkit::DDX_Text(dx, kXMax, m_x_max);
    appkit::DDX_Text(dx, kYMax, m_y_max);
    DDX_ListPosition(dx, kUnit, m_unit);
    if (!dx.saving())
        if (QWidget* compute = appkit::find_control(this, kCompute))
            compute->setEnabled(m_compute_allowed != 0);
}

void CSetPage1::OnBerechnen() {
    int32_t status = 0;
    kelvo_point low{0.0, 0.0};
    kelvo_point high{0.0, 0.0};
    // The work fills these locals by reference and status is read right after it, so engine_scope
    // has to run it before returning.
    const std::function<void()> work = [&] {
        Kelvo_pick_all(1, &status);
        if (status != 0)
            return;
        Kelvo_pick_inquire_bounds(&low, &high, &status);
        // Clearing reports into its own variable; sharing status would let it overwrite a failed
        // bounds inquiry.
        int32_t cleared = 0;
        Kelvo_pick_clear(&cleared);
    };
    if (engine_scope)
        engine_scope(work);
    else
        work();
    if (status != 0) {
        appkit::message_box(res::IDS_NO_PICTURE_ELEMENTS);
        return;
    }
    m_x_min = low.x;
    m_y_min = low.y;
    m_x_max = high.x;
    m_y_max = high.y;
    // Only the four extent edits are rewritten, so a unit chosen but not yet saved stays selected.
    for (const auto& [id, value] :
         {std::pair{kXMin, m_x_min}, {kYMin, m_y_min}, {kXMax, m_x_max}, {kYMax, m_y_max}})
        if (auto* edit = qobject_cast<QLineEdit*>(appkit::find_control(this, id)))
            edit->setText(appkit::format_fixed(value));
}

} // namespace velmar
