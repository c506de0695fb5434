/*
 * Builds the plot dialog in code, moves its fields to and from the members and locks the scale
 * field while the sheet is to be fitted. The constructor gives the controls their ids and the
 * other methods find them by these ids, so both sides must use the same ones. Most values pass
 * through DoDataExchange. The frame choice does not: it is read from the button group in OnOK.
 */
#include "app/dialogs/plotten_dlg.h"

#include "app/dialogs/dialog_controls.h"
#include "app/res/resource_ids.h"
#include "platform/appkit/data_exchange.h"
#include "platform/appkit/message_box.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velmar {

namespace appkit = platform::appkit;
using namespace velmar::res;

namespace {

// Scale, length and height below or above these give no page: a scale of 0 an infinite
// factor, a length of 0 a window without width.
constexpr double kLeast = 0.000001;
constexpr double kMost = 1e12;

// A group of number fields, each with its label.
QGroupBox* FieldGroup(const QString& title,
                      std::initializer_list<std::pair<int, const char*>> fields) {
    // The group has no parent yet; it gets one when the layout that holds it is installed in the
    // dialog, which then owns it.
    auto* group = new QGroupBox(title);
    auto* form = new QFormLayout(group);
    // The labels are UTF-8 bytes, so "Länge :" needs fromUtf8 to keep its umlaut.
    for (const auto& [id, label] : fields)
        form->addRow(QString::fromUtf8(label), MakeControl<QLineEdit>(id));
    return group;
}

} // namespace

CPlottenDlg::CPlottenDlg(QWidget* parent) : CDialog(parent) {
    setWindowTitle(QStringLiteral("Plotten"));

    QGroupBox* window =
        FieldGroup(QStringLiteral("Bildausschnitt"), {{IDC_PLOT_WINDOW_X, "X-Links unten :"},
                                                      {IDC_PLOT_WINDOW_Y, "Y-Links unten:"},
                                                      {IDC_PLOT_LENGTH, "Länge :"},
                                                      {IDC_PLOT_HEIGHT, "Höhe :"}});
    QGroupBox* origin =
        FieldGroup(QStringLiteral("Zeichnungsursprung auf Blatt in mm"),
                   {{IDC_PLOT_ORIGIN_X, "X-Links unten :"}, {IDC_PLOT_ORIGIN_Y, "Y-Links unten:"}});

    auto* frame = new QGroupBox(QStringLiteral("Rahmen"));
    auto* frame_buttons = new QVBoxLayout(frame);
    frames_ = new QButtonGroup(this);
    const std::pair<int, const char*> kFrames[] = {
        {IDC_PLOT_FRAME_NONE, "ohne"},
        {IDC_PLOT_FRAME_LINE, "mit akt. Linienobjekt"},
        {IDC_PLOT_FRAME_MULTILINE, "mit akt. Multilinienobjekt"},
    };
    for (const auto& [id, text] : kFrames) {
        auto* button = MakeControl<QRadioButton>(id, QString::fromUtf8(text));
        // The resource id doubles as the id within the group, so checkedId answers a resource id
        // that OnOK can convert.
        frames_->addButton(button, id);
        frame_buttons->addWidget(button);
    }

    auto* unit = MakeControl<QComboBox>(IDC_PLOT_UNIT);
    unit->addItems({QStringLiteral("m"), QStringLiteral("cm"), QStringLiteral("mm")});
    auto* scale = MakeControl<QLineEdit>(IDC_PLOT_SCALE);
    auto* fit = MakeControl<QCheckBox>(IDC_PLOT_FIT, QStringLiteral("Blatt optimiert plotten"));
    // The clicked signal comes only from the user's action, not from setChecked, which is why
    // OnInitDialog calls the handler itself.
    connect(fit, &QCheckBox::clicked, this, [this] { OnBlattOptimiert(); });
    auto* settings = new QFormLayout;
    settings->addRow(QString::fromUtf8("Maßeinheit :"), unit);
    settings->addRow(QString::fromUtf8("Maßstab  1 : "), scale);
    settings->addRow(fit);

    auto* grid = new QGridLayout;
    // The window group spans two rows beside origin and frame; the settings below span both
    // columns.
    grid->addWidget(window, 0, 0, 2, 1);
    grid->addWidget(origin, 0, 1);
    grid->addWidget(frame, 1, 1);
    grid->addLayout(settings, 2, 0, 1, 2);

    const OkCancelRow row = MakeOkCancelRow(this, QStringLiteral("&Abbruch"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(row.box);
    row.ok->setDefault(true);
}

bool CPlottenDlg::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    if (auto* line = qobject_cast<QRadioButton*>(GetDlgItem(IDC_PLOT_FRAME_LINE)))
        line->setChecked(true);
    // Only the control is set here and m_fitToSheet is not touched, so the box starts checked
    // whatever the member holds.
    if (auto* fit = qobject_cast<QCheckBox*>(GetDlgItem(IDC_PLOT_FIT)))
        fit->setChecked(true);
    OnBlattOptimiert();
    return true;
}

void CPlottenDlg::DoDataExchange(appkit::DataExchange& dx) {
    appkit::DDX_CBIndex(dx, IDC_PLOT_UNIT, m_unit);
    appkit::DDX_Text(dx, IDC_PLOT_SCALE, m_scale);
    // Each range check directly follows the transfer of its own field, so it tests the value just
    // taken and not an older one.
    appkit::DDV_MinMaxDouble(dx, m_scale, kLeast, kMost);
    appkit::DDX_Text(dx, IDC_PLOT_HEIGHT, m_height);
    appkit::DDV_MinMaxDouble(dx, m_height, kLeast, kMost);
    appkit::DDX_Text(dx, IDC_PLOT_LENGTH, m_length);
    appkit::DDV_MinMaxDouble(dx, m_length, kLeast, kMost);
    appkit::DDX_Check(dx, IDC_PLOT_FIT, m_fitToSheet);
    // No limits are set for the window and origin coordinates, unlike scale, height and length.
    appkit::DDX_Text(dx, IDC_PLOT_WINDOW_X, m_windowX);
    appkit::DDX_Text(dx, IDC_PLOT_ORIGIN_X, m_originX);
    appkit::DDX_Text(dx, IDC_PLOT_WINDOW_Y, m_windowY);
    appkit::DDX_Text(dx, IDC_PLOT_ORIGIN_Y, m_originY);
}

void CPlottenDlg::OnBlattOptimiert() {
    auto* fit = qobject_cast<QCheckBox*>(GetDlgItem(IDC_PLOT_FIT));
    // Read-only stops typing but leaves the text in place. The scale is still exchanged and
    // checked while the box is on, so it must hold a valid number even then.
    if (auto* scale = qobject_cast<QLineEdit*>(GetDlgItem(IDC_PLOT_SCALE)); scale && fit)
        scale->setReadOnly(fit->isChecked());
}

void CPlottenDlg::OnOK() {
    // Qt answers -1 when no button is checked, and that is passed on as it is. Otherwise the
    // result is the distance from the first id: "ohne" gives 0, and the other two give 1 and 2
    // only while the three ids are consecutive.
    m_frame = frames_->checkedId() < 0 ? -1 : frames_->checkedId() - IDC_PLOT_FRAME_NONE;
    // Frame and unit are taken before the base class call, so both members have changed even if
    // that call does not close the dialog.
    if (auto* unit = qobject_cast<QComboBox*>(GetDlgItem(IDC_PLOT_UNIT)))
        m_unit = unit->currentIndex();
    CDialog::OnOK();
}

} // namespace velmar
