// The view's mouse handlers: the cursor's read-out in the status panes, the hidden
// element-information mode, the locks, the hand-over of every event to the routine of the
// interaction state, the object bar copied into the workspace before elements are created.
#include "app/model/feedback_overlay.h"
#include "app/model/plane_geometry.h"
#include "app/res/resource_ids.h"
#include "app/shell/main_frame.h"
#include "app/shell/velmar_view.h"
#include "app/shell/view_engine_call.h"
#include "app/shell/view_points.h"
#include "platform/appkit/resources.h"
#include "platform/base/c_format.h"
#include "platform/base/cp1252.h"

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QStatusBar>

#include <span>
#include <string>
#include <utility>

namespace velmar {

namespace {

struct NamedValue {
    const char* text; // UTF-8
    int value;
};

constexpr NamedValue kColours[] = {{"Weiss", 0}, {"Schwarz", 1}, {"Rot", 2},
                                   {"Grün", 3},  {"Blau", 4},    {"Grau", 5},
                                   {"Gelb", 6},  {"Cyan", 7},    {"Magenta", 8}};
constexpr NamedValue kFillPatterns[] = {
    {"Ohne", 0}, {"Voll", 1}, {"Pattern", 2}, {"Schraffiert", 4}};
constexpr NamedValue kFillTypes[] = {{"Ohne", 0},     {"Hell 1", 1},   {"Hell 2", 2},
                                     {"Mittel 1", 3}, {"Mittel 2", 4}, {"Dunkel 1", 5},
                                     {"Dunkel 2", 6}};

// The value of the text the object bar's control shows; 1 when there is no such control or its
// text is none of the table's.
int bar_value(const QWidget* bar, int control, std::span<const NamedValue> table) {
    if (bar == nullptr)
        return 1;
    const auto* box = bar->findChild<const QComboBox*>(QString::number(control));
    if (box == nullptr)
        return 1;
    const QString text = box->currentText();
    for (const NamedValue& entry : table) {
        if (text == QString::fromUtf8(entry.text))
            return entry.value;
    }
    return 1;
}

// The resource cursor of a snap mode; -1 for the modes that leave the cursor as it is.
int snap_cursor_id(int mode) {
    switch (mode) {
    case 0:
        return 0;
    case 1:
        return res::IDC_SNAP_CURSOR;
    case 2:
        return res::IDC_SNAP_MIDDLE;
    case 3:
        return res::IDC_SNAP_MODE3;
    case 4:
        return res::IDC_SNAP_END;
    case 6:
        return res::IDC_SNAP_SYMBOL_REF;
    case 7:
        return res::IDC_SNAP_TEXT_REF;
    case 8:
        return res::IDC_SNAP_INTERSECTION;
    case 9:
        return res::IDC_SNAP_CENTRE;
    case 10:
        return res::IDC_SNAP_ALONG_LINE;
    default:
        return -1;
    }
}

} // namespace

// ---- Qt's mouse events ----

void CVelmarView::mouseMoveEvent(QMouseEvent* event) {
    SurfaceWidget::mouseMoveEvent(event);
    // Input waits while the engine works; a view without engine has nothing to track.
    if (!started_ || InEngineCall())
        return;
    OnMouseMove(static_cast<int>(event->modifiers()), event->position().toPoint());
}

void CVelmarView::mousePressEvent(QMouseEvent* event) {
    SurfaceWidget::mousePressEvent(event);
    if (!started_ || InEngineCall())
        return;
    // A press on the 3-D picture brings the drawing back; the press acts on the drawing.
    LeaveView3D();
    const int flags = static_cast<int>(event->modifiers());
    const QPoint point = event->position().toPoint();
    switch (event->button()) {
    case Qt::LeftButton:
        OnLButtonDown(flags, point);
        break;
    case Qt::RightButton:
        OnRButtonDown(flags, point);
        break;
    case Qt::MiddleButton:
        OnMButtonDown(flags, point);
        break;
    default:
        break;
    }
}

void CVelmarView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click comes as the double click alone: the record sees it as
    // the press it always saw, the running input not as a further point.
    SurfaceWidget::mousePressEvent(event);
    if (!started_ || InEngineCall() || event->button() != Qt::LeftButton)
        return;
    OnLButtonDblClk(static_cast<int>(event->modifiers()), event->position().toPoint());
}

// ---- The handlers ----

void CVelmarView::OnMouseMove(int /*flags*/, QPoint pos) {
    CDrawingWorkspace& ws = *workspace_;
    kelvo_device_point point{pos.x(), pos.y()};
    ws.last_cursor = point;

    if (hidden_info != 0 && interaction_state == 0) {
        ShowHiddenInfo(pos);
        return;
    }

    // Pane 1 shows the cursor's world point; a running band shows the snapped one instead.
    if (interaction_state == 0 || rubber_band == 0) {
        const kelvo_point world = to_world(point.x, point.y);
        ShowPane(1,
                 QString::fromStdString(platform::format("X: %.3lf Y: %.3lf ", world.x, world.y)));
    }
    ws.snap_mode = snap_mode;

    if (interaction_state == 0) {
        ShowPane(0, QString(15, QLatin1Char(' ')));
        SetSnapCursor();
        return;
    }

    SetSnapCursor();
    if (snap_mode == 1) {
        ws.SnapCursorToGrid(point);
        if (interaction_state != 1 && interaction_state != 6)
            ApplyLocks(point);
    }
    if (rubber_band != 0) {
        const kelvo_point world = to_world(point.x, point.y);
        ShowPane(1,
                 QString::fromStdString(platform::format("X: %.3lf Y: %.3lf", world.x, world.y)));
        const double length = geometry::Distance(start_point.x, start_point.y, world.x, world.y);
        const double angle =
            geometry::DirectionAngle(start_point.x, start_point.y, world.x, world.y);
        ShowPane(2, QString::fromStdString(platform::format("L: %.2lf W: %.2lf", length, angle)));
    }
    // A command's own point input shows its own prompt there.
    if (interaction_state != 2)
        ShowPane(0, platform::appkit::load_string(res::IDS_POINT_PROMPT));

    if (interaction_state == 14) {
        EngineCall call(*this);
        RestoreBackground();
        rotate_tracker.Track(point.x, point.y);
        return;
    }
    RunStateRoutine(1, point.x, point.y);
}

void CVelmarView::OnLButtonDown(int /*flags*/, QPoint pos) {
    kelvo_device_point point{pos.x(), pos.y()};
    if (interaction_state != 0 && interaction_state != 1)
        ApplyLocks(point);
    x_lock = 0;
    y_lock = 0;
    if (busy != 0)
        return;
    if (interaction_state == 14) {
        {
            EngineCall call(*this);
            workspace_->ShowPicked();
            workspace_->UpdateView();
        }
        EndDrag();
    } else {
        RunStateRoutine(2, point.x, point.y);
    }
    if (snap_mode == 10)
        snap_mode = 1;
}

void CVelmarView::OnRButtonDown(int /*flags*/, QPoint pos) {
    x_lock = 0;
    y_lock = 0;
    if (interaction_state == 14) {
        // Leaving the rotation other than by its click turns the selection back.
        SetInteractionState(0);
    } else {
        RunStateRoutine(3, pos.x(), pos.y());
    }
    if (snap_mode == 10)
        snap_mode = 1;
}

void CVelmarView::OnLButtonDblClk(int /*flags*/, QPoint pos) {
    // The properties of the element under the cursor.
    if (interaction_state != 0)
        return;
    int32_t status = 0;
    bool picked = false;
    {
        EngineCall call(*this);
        Kelvo_pick_clear(&status);
        Kelvo_pick_next_element(pos.x(), pos.y(), &status);
        picked = status == 0;
        if (!picked) {
            Kelvo_pick_inside(pos.x(), pos.y(), 1, &status);
            picked = status == 0;
        }
        if (picked) {
            Kelvo_pick_blink(&status);
            workspace_->InquirePicked(1);
        }
    }
    if (!picked)
        return;
    const QPointer<CVelmarView> self(this);
    ShowElementProperties();
    if (self == nullptr)
        return;
    EngineCall call(*this);
    Kelvo_pick_clear(&status);
}

void CVelmarView::OnMButtonDown(int /*flags*/, QPoint point) {
    ShowSnapPopup(point);
}

// ---- State ----

void CVelmarView::EndSelectionState() {
    if (interaction_state == 5 || interaction_state == 13 || interaction_state == 14)
        SetInteractionState(0);
}

void CVelmarView::SetInteractionState(int state) {
    // A drag or a rotation left for anything but its own end leaves nothing hidden in the
    // drawing, and its selection is cleared, as is the join's: the next element created would
    // otherwise give its layer to the elements still selected.
    const bool leaves_selection = (interaction_state == 5 && state != 5) ||
                                  (interaction_state == 14 && state != 14) ||
                                  (interaction_state == 13 && state != 13);
    if (interaction_state == 5 && state != 5 && !drag_ending_)
        CancelDrag();
    if (interaction_state == 14 && state != 14 && !drag_ending_)
        CancelRotation();
    if (leaves_selection) {
        int32_t status = 0;
        const OverlayPause pause(this);
        Kelvo_pick_clear(&status);
    }
    // The running input ends with the state: nothing of it stays on the window or in the flags.
    if (FeedbackOverlay* overlay = FeedbackOverlay::Of(this))
        overlay->HideAll();
    // A multiline left before its finish leaves no pieces; its finish makes them anew.
    if (multiline_preview_) {
        RemoveMultilinePreview();
        RedrawMultilineArea();
    }
    rubber_band = 0;
    last_point = 0;
    point_count = 0;
    // The background belongs to the drag and the rotation; the new symbol to its drag, which
    // has placed it once it ends other than by a cancel.
    if (state != 5 && state != 14)
        FreeBackgroundBuffer();
    if (state != 5) {
        new_symbol = 0;
        drag_copy_ = false;
    }
    const bool changed = state != interaction_state;
    interaction_state = state;
    // The commands' tool buttons and menu items show the new state at once, however the input
    // ended (a click, the right button, a key, another command).
    if (changed)
        if (auto* frame = dynamic_cast<CMainFrame*>(window()))
            frame->router().update_all();
}

void CVelmarView::OnUpdateErzeugenStrecke(platform::appkit::CmdUI& ui) {
    ui.SetCheck(interaction_state == 3 ? 1 : 0);
}

void CVelmarView::ApplyObjectBar() {
    CDrawingWorkspace& ws = *workspace_;
    const QWidget* bar = object_bar_.data();
    ws.SetFillColor(bar_value(bar, 1027, kColours));
    ws.SetFillPattern(bar_value(bar, 1029, kFillPatterns));
    ws.SetFillType(bar_value(bar, 1030, kFillTypes));
    ws.SetLineColor(bar_value(bar, 1028, kColours));
    ws.SetLayer(ws.layers.GetWorkLayer());
    if (bar == nullptr)
        return;
    const std::pair<int, CObjDefTable*> lists[6] = {
        {res::IDC_OBJ_LINE, &ws.line_objects},      {res::IDC_OBJ_AREA, &ws.area_objects},
        {res::IDC_OBJ_MULT, &ws.multiline_objects}, {res::IDC_OBJ_TEXT, &ws.text_objects},
        {res::IDC_OBJ_DIM, &ws.dimension_objects},  {res::IDC_OBJ_POINT, &ws.point_objects}};
    for (const auto& [id, table] : lists) {
        const auto* box = bar->findChild<const QComboBox*>(QString::number(id));
        if (box != nullptr && box->currentIndex() >= 0)
            table->SelectIndex(box->currentIndex());
    }
}

// ---- Helpers ----

void CVelmarView::ShowPane(int pane, const QString& text) {
    if (pane == 0) {
        if (status_bar != nullptr)
            status_bar->showMessage(text);
        return;
    }
    QLabel* label = panes_[static_cast<std::size_t>(pane - 1)].data();
    if (label == nullptr)
        return;
    label->setText(text);
    // The pane keeps the width of the widest text it has shown: the text is never cut, and the
    // panes beside it do not move with every shorter one.
    const int width = label->sizeHint().width();
    if (width > label->minimumWidth())
        label->setMinimumWidth(width);
}

void CVelmarView::SetSnapCursor() {
    const int id = snap_cursor_id(interaction_state == 0 ? 0 : snap_mode);
    if (id < 0)
        return;
    if (const platform::wnd::Cursor* cursor = CursorById(id))
        record()->set_cursor(cursor);
}

void CVelmarView::ApplyLocks(kelvo_device_point& point) const {
    if (y_lock != 0)
        point.y = lock_point.y;
    if (x_lock != 0)
        point.x = lock_point.x;
}

void CVelmarView::ShowHiddenInfo(QPoint pos) {
    CDrawingWorkspace& ws = *workspace_;
    int32_t status = 0;
    Kelvo_pick_clear(&status);
    Kelvo_pick_inside(pos.x(), pos.y(), 1, &status);
    if (status != 0) {
        ShowPane(0, QStringLiteral("--") + QString(23, QLatin1Char(' ')));
        return;
    }
    ws.InquirePicked(1);
    std::string name;
    ws.layers.GetName(ws.element.layer, name);
    const std::string text = platform::format("Staat: (%d) ", ws.element.layer);
    ShowPane(0, QString::fromStdString(text + platform::cp1252_to_utf8(name)));
}

} // namespace velmar
