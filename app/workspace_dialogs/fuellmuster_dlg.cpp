#include "app/workspace_dialogs/fuellmuster_dlg.h"

#include "app/dialogs/canvas_ctrl.h"
#include "app/model/drawing_workspace.h"
#include "app/res/resource_ids.h"
#include "include/kelvo.h"
#include "platform/appkit/data_exchange.h"
#include "platform/appkit/message_box.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace velmar {

namespace appkit = platform::appkit;
using namespace velmar::res;

namespace {

constexpr int kColumns = 8;
constexpr int kRows = 3;
// The canvas holds the cells and a margin of this many pixels right and below.
constexpr int kCanvasMargin = 6;
constexpr int kCellPixels = 50;
// The gap between neighbouring samples and the frame width of the current one.
constexpr int kSampleGap = 2;
constexpr int kCurrentFrameWidth = 5;
// The world the samples are drawn in.
constexpr double kWorldSize = 100.0;

} // namespace

CFuellmusterDlg::CFuellmusterDlg(CDrawingWorkspace& workspace, int pattern, int colour_position,
                                 QWidget* parent)
    : CDialog(parent), workspace_(workspace), given_(pattern), current_(pattern),
      colour_position_(colour_position), canvas_(new CCanvasCtrl), preview_(workspace, *canvas_) {
    setWindowTitle(QStringLiteral("Füllmuster"));
    appkit::set_control_id(canvas_, IDC_FILL_PATTERN_CANVAS);
    canvas_->setObjectName(QString::number(IDC_FILL_PATTERN_CANVAS));
    canvas_->setFixedSize(kColumns * kCellPixels + kCanvasMargin,
                          kRows * kCellPixels + kCanvasMargin);
    canvas_->installEventFilter(this);

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    for (auto [button, id] : {std::pair{ok, 1}, std::pair{cancel, 2}}) {
        appkit::set_control_id(button, id);
        button->setObjectName(QString::number(id));
    }
    ok->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(canvas_);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
}

CFuellmusterDlg::~CFuellmusterDlg() = default;

int CFuellmusterDlg::DoModal() {
    // The cells from the canvas's own size (the samples stay inside it).
    cell_ = QSize((canvas_->width() - kCanvasMargin) / kColumns,
                  (canvas_->height() - kCanvasMargin) / kRows);
    preview_.SelectDrawing1BetweenSteps();
    // Without a preview the dialog still opens, without samples.
    if (preview_.Open()) {
        // The samples are drawn when the canvas first shows, at its final size; later showings
        // and size changes only show them again.
        canvas_->SetRedraw([this] {
            if (drawn_)
                preview_.Redraw();
            else
                DrawSamples();
        });
    }
    ShowCaption();
    // The dialog goes with a parent that goes while it runs, drawing 4 given back by then.
    const QPointer<CFuellmusterDlg> alive(this);
    const int given = given_;
    const int result = CDialog::DoModal();
    if (alive == nullptr)
        return given;
    preview_.Close();
    return result == appkit::IDOK ? current_ : given_;
}

int CFuellmusterDlg::PatternAt(QPoint canvas_point, QSize cell) {
    if (canvas_point.x() < 0 || canvas_point.y() < 0 || cell.width() <= 0 || cell.height() <= 0)
        return -1;
    const int column = canvas_point.x() / cell.width();
    const int row = canvas_point.y() / cell.height();
    if (column >= kColumns || row >= kRows)
        return -1;
    return column + kColumns * row;
}

bool CFuellmusterDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == canvas_ && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return true;
        const int pattern = PatternAt(mouse->position().toPoint(), cell_);
        if (pattern >= 0) {
            current_ = pattern;
            ShowCaption();
            DrawSamples();
        }
        return true;
    }
    return CDialog::eventFilter(watched, event);
}

void CFuellmusterDlg::ShowCaption() {
    setWindowTitle(QStringLiteral("Füllmuster (%1)").arg(current_));
}

void CFuellmusterDlg::DrawSamples() {
    if (!preview_.Select())
        return;
    const CanvasPreview::Step step(preview_);
    CDrawingWorkspace& ws = workspace_;
    // The samples set the engine's current attributes; the drawing they belong to gets them
    // back.
    int32_t kept = 0;
    Kelvo_attribs_store(&kept, &ws.last_status);
    const bool stored = ws.last_status == 0;

    Kelvo_drawing_clear(&ws.last_status);
    Kelvo_drawing_set_bounds(0.0, 0.0, kWorldSize, kWorldSize, &ws.last_status);
    Kelvo_view_clear(&ws.last_status);
    Kelvo_view_adapt(&ws.last_status);
    drawn_ = true;

    // A sample filled in colour 1 is framed in colour 2.
    const int frame_colour = colour_position_ == 1 ? 2 : 1;
    Kelvo_fill_color_set(colour_position_, &ws.last_status);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const int pattern = column + kColumns * row;
            const bool current = pattern == current_;
            Kelvo_line_width_set(current ? kCurrentFrameWidth : 0, &ws.last_status);
            Kelvo_line_color_set(current ? frame_colour : 1, &ws.last_status);
            ws.SetFillPattern(pattern);
            const int x = column * cell_.width() + kSampleGap;
            const int y = row * cell_.height() + kSampleGap;
            kelvo_point corners[2]{};
            Kelvo_view_to_world(x, y, &corners[0], &ws.last_status);
            Kelvo_view_to_world(x + cell_.width() - kSampleGap, y + cell_.height() - kSampleGap,
                                &corners[1], &ws.last_status);
            Kelvo_element_new(KELVO_RECTANGLE, 2, corners, 0, nullptr, nullptr, &ws.last_status);
            Kelvo_pick_draw(&ws.last_status);
        }
    }
    if (stored)
        Kelvo_attribs_restore(kept, &ws.last_status);
}

} // namespace velmar
