/*
 * Shows the edited drawing from two adjustable angles on a canvas and saves that picture as a
 * drawing. Sliders, menu views and typed values store their angles in the workspace and end in
 * Render, which reads them from there and draws into drawing 4. Engine work runs with the
 * preview's drawing selected and inside a step, so that canvas redraws wait for it. DoModal opens
 * the preview before the dialog runs and closes it afterwards.
 */
#include "app/workspace_dialogs/ansicht_3d_dlg.h"

#include "app/dialogs/canvas_ctrl.h"
#include "app/dialogs/punkteingabe_dlg.h"
#include "app/model/drawing_workspace.h"
#include "app/res/resource_ids.h"
#include "app/res/shell_resources.h"
#include "include/kelvo.h"
#include "platform/appkit/data_exchange.h"
#include "platform/appkit/file_dialog.h"
#include "platform/appkit/message_box.h"
#include "platform/appkit/wait_cursor.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <utility>

namespace velmar {

namespace appkit = platform::appkit;
using namespace velmar::res;

namespace {

// Position p stands for the angle 360 - 2p, so 0 to 180 covers a full turn in steps of two
// degrees.
constexpr int kSliderMax = 180;
// The position nearest below the opening angle: (360 - 315) / 2 is 22.5, and position 22 alone
// would mean 316 degrees.
constexpr int kOpeningPosition = 22;
constexpr double kOpeningAngle = 315.0;
constexpr int kCanvasWidth = 480;
constexpr int kCanvasHeight = 360;

void name_control(QWidget* control, int id) {
    appkit::set_control_id(control, id);
    control->setObjectName(QString::number(id));
}

// The slider has no parent yet; the layout that takes it in gives it to the dialog.
QSlider* make_slider(Qt::Orientation orientation, int id) {
    auto* slider = new QSlider(orientation);
    name_control(slider, id);
    slider->setRange(0, kSliderMax);
    // A vertical slider counts from the top.
    slider->setInvertedAppearance(orientation == Qt::Vertical);
    // Keys and wheel are turned round with the appearance, so that "up" still moves the handle up,
    // towards 0.
    slider->setInvertedControls(orientation == Qt::Vertical);
    return slider;
}

} // namespace

// The canvas must exist before preview_, which binds a reference to it; the member order in the
// class ensures this. On destruction preview_ goes first, while the canvas, a child widget, is
// still alive for its Close.
C3DAnsichtDlg::C3DAnsichtDlg(CDrawingWorkspace& workspace, QWidget* parent)
    : CDialog(parent), workspace_(workspace), canvas_(new CCanvasCtrl),
      vertical_(make_slider(Qt::Vertical, IDC_3D_VERTICAL)),
      horizontal_(make_slider(Qt::Horizontal, IDC_3D_HORIZONTAL)), preview_(workspace, *canvas_),
      renderer_(workspace) {
    setWindowTitle(QStringLiteral("3D-Ansicht"));
    setObjectName(QString::number(IDD_ANSICHT_3D));
    name_control(canvas_, IDC_3D_CANVAS);
    canvas_->setMinimumSize(kCanvasWidth, kCanvasHeight);
    canvas_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    faces_ = new QCheckBox(QStringLiteral("&Flächenhafte Darstellung"));
    name_control(faces_, IDC_3D_FACES);
    auto* save = new QPushButton(QStringLiteral("als 2D-Bild speichern"));
    name_control(save, IDC_3D_SAVE);
    // Without this the button would become the default while it has the focus, and Enter would
    // save instead of pressing OK.
    save->setAutoDefault(false);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    name_control(ok, appkit::IDOK);
    ok->setDefault(true);

    // Menu 148 in the dialog's own menu bar.
    auto* bar = new QMenuBar;
    bar->setObjectName(QString::number(IDR_ANSICHT_3D_MENU));
    // A menu entry whose id is not in this table is still shown but does nothing when chosen.
    const std::pair<int, void (C3DAnsichtDlg::*)()> handlers[] = {
        {ID_3D_OBEN, &C3DAnsichtDlg::OnAnsichtOben},
        {ID_3D_UNTEN, &C3DAnsichtDlg::OnAnsichtUnten},
        {ID_3D_RECHTS, &C3DAnsichtDlg::OnAnsichtRechts},
        {ID_3D_LINKS, &C3DAnsichtDlg::OnAnsichtLinks},
        {ID_3D_VORNE, &C3DAnsichtDlg::OnAnsichtVorne},
        {ID_3D_HINTEN, &C3DAnsichtDlg::OnAnsichtHinten},
        {ID_3D_WINKEL_EINGEBEN, &C3DAnsichtDlg::OnAnsichtWinkelEingeben},
    };
    // Stays null until the first entry of level 0, so the menu table has to begin with one.
    QMenu* menu = nullptr;
    for (const appkit::MenuEntry& entry : view3d_menu()) {
        if (entry.level == 0) {
            menu = bar->addMenu(QString::fromUtf8(entry.text));
            continue;
        }
        if (entry.text == nullptr) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromUtf8(entry.text));
        action->setObjectName(QString::number(entry.id));
        // The handler is copied into h because a lambda cannot capture a structured binding by
        // name in C++17.
        for (const auto& [id, handler] : handlers)
            if (id == entry.id)
                connect(action, &QAction::triggered, this, [this, h = handler] { (this->*h)(); });
    }

    auto* picture = new QGridLayout;
    picture->addWidget(vertical_, 0, 0);
    picture->addWidget(canvas_, 0, 1);
    picture->addWidget(horizontal_, 1, 1);
    // Only the canvas cell stretches, so a larger dialog gives its extra room to the picture.
    picture->setColumnStretch(1, 1);
    picture->setRowStretch(0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(faces_);
    buttons->addWidget(save);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addLayout(picture, 1);
    layout->addLayout(buttons);

    // valueChanged also fires when code moves a slider, which is why SetSliders blocks it. clicked
    // comes from the user alone.
    connect(horizontal_, &QSlider::valueChanged, this, [this] { OnHScroll(); });
    connect(vertical_, &QSlider::valueChanged, this, [this] { OnVScroll(); });
    connect(faces_, &QCheckBox::clicked, this, [this] { OnFlaechenhafteDarstellung(); });
    connect(save, &QPushButton::clicked, this, [this] { OnAls2dBildSpeichern(); });
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
}

C3DAnsichtDlg::~C3DAnsichtDlg() = default;

int C3DAnsichtDlg::DoModal() {
    Open();
    // The dialog goes with a parent that goes while it runs, drawing 4 given back by then.
    const QPointer<C3DAnsichtDlg> alive(this);
    const int result = CDialog::DoModal();
    // A dialog destroyed during the run must not be touched; its result is already held in a local
    // variable.
    if (alive != nullptr)
        Close();
    return result;
}

bool C3DAnsichtDlg::Open() {
    SetSliders(kOpeningPosition, kOpeningPosition);
    // No slider position is negative, so the first movement after an opening is always handled.
    last_horizontal_ = -1;
    last_vertical_ = -1;
    CDrawingWorkspace& ws = workspace_;
    // Taken before the preview makes drawing 4 current, while the extents are still those of the
    // edited drawing.
    frame_ = FrameOfExtents(ws.sheet_x_min, ws.sheet_y_min, ws.sheet_x_max, ws.sheet_y_max);
    // Between the dialog's steps the view's own work meets the edited drawing.
    preview_.SelectDrawing1BetweenSteps();
    if (!preview_.Open())
        return false;
    {
        // This step ends before the first render, which marks its own. Its end runs a waiting
        // redraw or selects drawing 1 again.
        const CanvasPreview::Step step(preview_);
        preview_.Select();
        Kelvo_drawing_set_bounds(frame_.bounds[0], frame_.bounds[1], frame_.bounds[2],
                                 frame_.bounds[3], &ws.last_status);
        Kelvo_view_clear(&ws.last_status);
        Kelvo_view_adapt(&ws.last_status);
    }
    // Both angles are stored before the one call that renders; going through both setters would
    // draw the picture twice.
    ws.view3d_vertical = kOpeningAngle;
    ws.view3d_horizontal = kOpeningAngle;
    SetVerticalAngle(kOpeningAngle);
    return true;
}

void C3DAnsichtDlg::Close() {
    preview_.Close();
}

void C3DAnsichtDlg::SetHorizontalAngle(double angle) {
    workspace_.view3d_horizontal = angle;
    Render();
}

void C3DAnsichtDlg::SetVerticalAngle(double angle) {
    workspace_.view3d_vertical = angle;
    Render();
}

void C3DAnsichtDlg::Render() {
    // The angles are read when the render runs, not when it is asked for, so a delayed request
    // draws with the latest ones.
    gate_.Request([this] {
        // With the preview closed the angle stays stored but nothing is drawn or counted.
        if (!preview_.Select())
            return;
        const CanvasPreview::Step step(preview_);
        const appkit::WaitCursor wait;
        CMatrix3D matrix;
        matrix.SetViewAngles(workspace_.view3d_vertical, workspace_.view3d_horizontal, 0.0, 0.0);
        renderer_.Render(4, matrix, frame_, face_mode != 0);
        ++renders;
    });
}

void C3DAnsichtDlg::OnHScroll() {
    const int p = horizontal_->value();
    if (p == last_horizontal_)
        return;
    last_horizontal_ = p;
    // Position 0 gives 360 degrees, 45 gives 270 and 180 gives 0.
    SetHorizontalAngle(360.0 - 2.0 * p);
}

void C3DAnsichtDlg::OnVScroll() {
    const int p = vertical_->value();
    if (p == last_vertical_)
        return;
    last_vertical_ = p;
    SetVerticalAngle(360.0 - 2.0 * p);
}

void C3DAnsichtDlg::OnFlaechenhafteDarstellung() {
    // The mode has to be 0 or 1 for this to toggle it. The mode leads and the check box follows
    // it, whatever the click made of the box.
    face_mode = 1 - face_mode;
    {
        const QSignalBlocker block(faces_);
        faces_->setChecked(face_mode != 0);
    }
    // Storing the unchanged angle again is just the way to a new render in the new mode.
    SetVerticalAngle(workspace_.view3d_vertical);
}

void C3DAnsichtDlg::OnAls2dBildSpeichern() {
    const std::optional<QString> chosen = appkit::file_dialog(appkit::make_file_request(
        false, QString::fromLatin1(kDrawingExtension), QString::fromLatin1(kDrawingPattern),
        QString::fromLatin1(kDrawingFilter)));
    // Drawing 4 is selected only after the file dialog has closed, because drawing 1 is current
    // between the steps. A cancelled choice or a closed preview saves nothing.
    if (!chosen || !preview_.Select())
        return;
    const CanvasPreview::Step step(preview_);
    CDrawingWorkspace& ws = workspace_;
    // Kept in a variable so that the bytes handed to the engine live through the call.
    const QByteArray path = QDir::toNativeSeparators(*chosen).toLocal8Bit();
    Kelvo_drawing_save("", path.constData(), 1, &ws.last_status);
    if (ws.last_status != 0)
        ws.ReportErrorId(IDS_WS_SAVE_FAILED);
}

// Moves the handles without running OnHScroll and OnVScroll, which would render again and replace
// an exact angle by the even one of the position.
void C3DAnsichtDlg::SetSliders(int horizontal_pos, int vertical_pos) {
    const QSignalBlocker block_horizontal(horizontal_);
    const QSignalBlocker block_vertical(vertical_);
    horizontal_->setValue(horizontal_pos);
    vertical_->setValue(vertical_pos);
}

void C3DAnsichtDlg::Preset(double horizontal, double vertical, int horizontal_pos,
                           int vertical_pos) {
    // Stored directly so that the vertical setter makes the only render, with both new angles.
    workspace_.view3d_horizontal = horizontal;
    SetVerticalAngle(vertical);
    SetSliders(horizontal_pos, vertical_pos);
}

void C3DAnsichtDlg::OnAnsichtOben() {
    Preset(360.0, 360.0, 0, 0);
}
void C3DAnsichtDlg::OnAnsichtUnten() {
    // The vertical slider at its end: 360 - 2 * 180 is 0.
    Preset(360.0, 0.0, 0, 180);
}
void C3DAnsichtDlg::OnAnsichtRechts() {
    // Position 135 matches the angle: 360 - 2 * 135 is 90.
    Preset(90.0, 360.0, 135, 0);
}
void C3DAnsichtDlg::OnAnsichtLinks() {
    Preset(270.0, 360.0, 45, 0);
}
void C3DAnsichtDlg::OnAnsichtVorne() {
    Preset(360.0, 270.0, 0, 45);
}
void C3DAnsichtDlg::OnAnsichtHinten() {
    // 360 - 2 * 90 gives 180 horizontally, 360 - 2 * 45 gives 270 vertically.
    Preset(180.0, 270.0, 90, 45);
}

void C3DAnsichtDlg::OnAnsichtWinkelEingeben() {
    CPunkteingabeDlg dialog(QStringLiteral("Blickwinkel"), QStringLiteral("Horizontal :"),
                            QStringLiteral("Vertikal :"));
    if (dialog.DoModal() != appkit::IDOK)
        return;
    const double first = dialog.m_firstValue;
    const double second = dialog.m_secondValue;
    // A typed 90 becomes the angle 270 and slider position 45, which mean the same view. A typed
    // 45 keeps its exact angle 315 while the position is cut from 22.5 to 22.
    workspace_.view3d_horizontal = 360.0 - first;
    SetVerticalAngle(360.0 - second);
    SetSliders(static_cast<int>(first * 0.5), static_cast<int>(second * 0.5));
}

} // namespace velmar
