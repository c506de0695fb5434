// How the next point is caught: the snap modes, the horizontal and vertical locks, the snap
// pop-up (menu 145), the snap keys and the typed point entries, which feed the running state's
// routine as a click would.
#include "app/dialogs/punkteingabe_dlg.h"
#include "app/model/survey_input.h"
#include "app/model/text_prompt.h"
#include "app/model/value_prompt.h"
#include "app/res/resource_ids.h"
#include "app/res/shell_resources.h"
#include "app/shell/main_frame.h"
#include "app/shell/velmar_view.h"
#include "app/shell/view_points.h"
#include "platform/appkit/menus.h"
#include "platform/appkit/resources.h"
#include "platform/appkit/sound.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

#include <cmath>
#include <cstddef>
#include <span>

namespace velmar {

namespace {

namespace appkit = platform::appkit;

struct SnapCommand {
    int id;
    int mode;
    const char* sound; // null: none
};

// The snap modes the commands choose, with the sound each plays.
constexpr SnapCommand kSnapCommands[] = {
    {res::ID_POPUP_CURSOR, 1, nullptr},
    {res::ID_POPUP_MITTE, 2, nullptr},
    {res::ID_SNAP_MODE3, 3, "WAV\\DOG.WAV"},
    {res::ID_POPUP_ENDPUNKT, 4, nullptr},
    {res::ID_POPUP_REFERENZPUNKT_SYMBOL, 6, "WAV\\LASER.WAV"},
    {res::ID_POPUP_REFERENZPUNKT_TEXT, 7, "WAV\\LASER2.WAV"},
    {res::ID_POPUP_SCHNITTPUNKT, 8, "WAV\\SCHNITT.WAV"},
    {res::ID_POPUP_MITTELPUNKT, 9, nullptr},
    {res::ID_POPUP_ENTLANG_EINER_LINIE, 10, nullptr},
};

const SnapCommand* snap_command(int id) {
    for (const SnapCommand& c : kSnapCommands)
        if (c.id == id)
            return &c;
    return nullptr;
}

// The view's snap mode, the workspace's copy at once (a click may come before the next move),
// and the mode's sound.
void choose_snap_mode(CVelmarView& view, int id) {
    const SnapCommand* c = snap_command(id);
    view.snap_mode = c->mode;
    view.Workspace().snap_mode = c->mode;
    if (c->sound != nullptr)
        appkit::play_sound(c->sound);
}

// Switches a lock on or off, the other one off; the lock holds at the band's start, or where the
// cursor last stood, and the point snaps to the cursor.
void toggle_lock(CVelmarView& view, int& lock, int& other) {
    other = 0;
    lock = lock != 0 ? 0 : 1;
    view.lock_point = view.rubber_band != 0 ? view.band_start : view.Workspace().last_cursor;
    choose_snap_mode(view, res::ID_POPUP_CURSOR);
}

// Polar and length entries: the join (13) has no use for them.
bool takes_polar_point(int state) {
    return CVelmarView::HasStateRoutine(state) && state != 13;
}

// Hands the typed point member to the running state's routine: phase 5 a point, phase 4 an
// offset from the start point (the routine gets the window point it leads to). A point beyond
// the numbers' range goes nowhere.
void send_typed(CVelmarView& view, int phase) {
    const kelvo_point target = phase == 4 ? kelvo_point{view.start_point.x + view.typed_point.x,
                                                        view.start_point.y + view.typed_point.y}
                                          : view.typed_point;
    if (!std::isfinite(target.x) || !std::isfinite(target.y))
        return;
    const kelvo_device_point p = to_window(target);
    view.RunStateRoutine(phase, p.x, p.y);
}

// Stores a typed point or offset; a value that is no finite number goes nowhere.
bool store_typed(CVelmarView& view, double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    view.typed_point = {x, y};
    return true;
}

// Runs a coordinate dialog of the view and answers its two values when it was accepted. The
// dialog lives on the heap: it goes with the view should the view be destroyed meanwhile.
bool ask_point(CVelmarView& view, CPunkteingabeDlg* dialog, double& first, double& second) {
    const QPointer<CPunkteingabeDlg> alive(dialog);
    const QPointer<CVelmarView> self(&view);
    dialog->DoModal();
    if (alive == nullptr || self == nullptr)
        return false;
    const bool accepted = dialog->m_accepted == 1;
    first = dialog->m_firstValue;
    second = dialog->m_secondValue;
    delete dialog;
    return accepted;
}

// The length entries: a value typed in the value prompt, added to the start point.
void enter_length(CVelmarView& view, int prompt_id, bool horizontal) {
    if (view.last_point == 0 || !takes_polar_point(view.interaction_state) || !HasValuePrompt())
        return;
    double value = 0.0;
    const QPointer<CVelmarView> self(&view);
    if (!RunValuePrompt(appkit::load_string(prompt_id), value) || self == nullptr)
        return;
    const kelvo_point s = view.start_point;
    if (store_typed(view, horizontal ? s.x + value : s.x, horizontal ? s.y : s.y + value))
        send_typed(view, 5);
}

// The router the pop-up's choice goes to: the frame's, or one of the view's own when the view
// sits in no frame.
appkit::CommandRouter& popup_router(CVelmarView& view) {
    if (auto* frame = dynamic_cast<CMainFrame*>(view.window()))
        return frame->router();
    for (QObject* child : view.children())
        if (auto* router = dynamic_cast<appkit::CommandRouter*>(child))
            return *router;
    auto* router = new appkit::CommandRouter(&view);
    router->set_targets({&view});
    return *router;
}

} // namespace

// ---- Snap modes ----

void CVelmarView::OnPopupCursor() {
    choose_snap_mode(*this, res::ID_POPUP_CURSOR);
}

void CVelmarView::OnPopupEndpunkt() {
    choose_snap_mode(*this, res::ID_POPUP_ENDPUNKT);
}

void CVelmarView::OnPopupMitte() {
    choose_snap_mode(*this, res::ID_POPUP_MITTE);
}

void CVelmarView::OnSetSnapMode3() {
    choose_snap_mode(*this, res::ID_SNAP_MODE3);
}

void CVelmarView::OnPopupReferenzpunktSymbol() {
    choose_snap_mode(*this, res::ID_POPUP_REFERENZPUNKT_SYMBOL);
}

void CVelmarView::OnPopupReferenzpunktText() {
    choose_snap_mode(*this, res::ID_POPUP_REFERENZPUNKT_TEXT);
}

void CVelmarView::OnPopupSchnittpunkt() {
    choose_snap_mode(*this, res::ID_POPUP_SCHNITTPUNKT);
}

void CVelmarView::OnPopupMittelpunkt() {
    choose_snap_mode(*this, res::ID_POPUP_MITTELPUNKT);
}

void CVelmarView::OnPopupEntlangEinerLinie() {
    // The line pick makes its own selection; the one before it comes back afterwards.
    int32_t stored = -1;
    int32_t status = 0;
    if (Kelvo_pick_store(&stored, &status) != 0)
        stored = -1;
    QPointer<CVelmarView> self(this);
    const int picked = workspace_->PickLineInteractive(
        this, appkit::load_string(res::IDS_LINE_PROMPT), status_bar, 1);
    if (self == nullptr)
        return;
    const CElementInfo& line = workspace_->element;
    if (picked != 0 && line.point_count >= 2 && line.points.size() >= 2) {
        workspace_->reference_line = {line.points[0].x, line.points[0].y, line.points[1].x,
                                      line.points[1].y};
        choose_snap_mode(*this, res::ID_POPUP_ENTLANG_EINER_LINIE);
        if (interaction_state == 5) {
            const kelvo_device_point p = to_window(line.points[0]);
            TrackDrag(1, p.x, p.y);
        }
    }
    // Nothing was selected before: the picked line does not stay selected either.
    if (stored != -1)
        Kelvo_pick_restore(stored, &status);
    else
        Kelvo_pick_clear(&status);
}

void CVelmarView::OnUpdatePopupSnapMode(platform::appkit::CmdUI& ui) {
    const SnapCommand* c = snap_command(ui.id());
    ui.SetCheck(c != nullptr && c->mode == snap_mode ? 1 : 0);
}

// ---- Locks: each holds for the next point ----

void CVelmarView::OnPopupHorizontal() {
    toggle_lock(*this, y_lock, x_lock);
}

void CVelmarView::OnPopupVertikal() {
    toggle_lock(*this, x_lock, y_lock);
}

// ---- The snap pop-up and the keys ----

void CVelmarView::ShowSnapPopup(QPoint point) {
    if (interaction_state == 0 || interaction_state == 1)
        return;
    // Without a parent: the menu must not go with the view while it is open.
    QMenu menu;
    // The items show what the view's update handlers say of them: enabled, the mode checked.
    appkit::fill_menu(&menu, res::snap_popup_menu(), [this](QAction* item, int id) {
        appkit::CmdUI ui(id);
        item->setEnabled(OnCmdMsg(id, &ui) && ui.enabled);
        if (ui.checked) {
            item->setCheckable(true);
            item->setChecked(true);
        }
    });
    appkit::CommandRouter& router = popup_router(*this);
    QPointer<CVelmarView> self(this);
    busy = 1;
    appkit::track_popup_menu(&menu, mapToGlobal(point), router);
    if (self != nullptr)
        busy = 0;
}

void CVelmarView::keyPressEvent(QKeyEvent* event) {
    QPointer<CVelmarView> self(this);
    OnKeyDown(event->key());
    if (self != nullptr)
        OnChar(event->text());
    if (self != nullptr)
        SurfaceWidget::keyPressEvent(event);
}

void CVelmarView::OnKeyDown(int key) {
    switch (key) {
    case Qt::Key_E:
        choose_snap_mode(*this, res::ID_POPUP_ENDPUNKT);
        break;
    case Qt::Key_M:
        choose_snap_mode(*this, res::ID_POPUP_MITTE);
        break;
    case Qt::Key_R:
        choose_snap_mode(*this, res::ID_POPUP_REFERENZPUNKT_SYMBOL);
        break;
    case Qt::Key_T:
        choose_snap_mode(*this, res::ID_POPUP_REFERENZPUNKT_TEXT);
        break;
    default:
        break;
    }
}

void CVelmarView::OnChar(const QString& text) {
    if (text.size() != 1)
        return;
    const char16_t c = text.front().unicode();
    // The 3-D turns: the key sets the step in any state; the turn acts while the view shows the
    // 3-D picture.
    const auto turn = [this](double step, void (CVelmarView::*command)()) {
        rotation_step_3d = step;
        RunWhenIdle([this, command] { (this->*command)(); });
    };
    switch (c) {
    case u'Q':
    case u'q':
        turn(5.0, &CVelmarView::On3dAnsichtVertikalDrehen);
        return;
    case u'W':
    case u'w':
        turn(5.0, &CVelmarView::On3dAnsichtHorizontalDrehen);
        return;
    case u'x':
        turn(-5.0, &CVelmarView::On3dAnsichtVertikalDrehen);
        return;
    case u'y':
        turn(-5.0, &CVelmarView::On3dAnsichtHorizontalDrehen);
        return;
    default:
        break;
    }
    if (interaction_state == 0)
        return;
    switch (c) {
    case u' ':
        OnMButtonDown(0, QPoint(workspace_->last_cursor.x, workspace_->last_cursor.y));
        break;
    case u'E':
    case u'e':
        choose_snap_mode(*this, res::ID_POPUP_ENDPUNKT);
        break;
    case u'H':
    case u'h':
        OnPopupHorizontal();
        break;
    case u'M':
    case u'm':
        choose_snap_mode(*this, res::ID_POPUP_MITTE);
        break;
    case u'S':
    case u's':
        choose_snap_mode(*this, res::ID_POPUP_SCHNITTPUNKT);
        break;
    case u'V':
    case u'v':
        OnPopupVertikal();
        break;
    default:
        break;
    }
}

// ---- Typed point entry ----

void CVelmarView::OnPopupPunkteingabeAbsolut() {
    if (!HasStateRoutine(interaction_state))
        return;
    double x = 0.0;
    double y = 0.0;
    if (ask_point(*this, new CPunkteingabeDlg(this), x, y) && store_typed(*this, x, y))
        send_typed(*this, 5);
}

void CVelmarView::OnPopupPunkteingabeRelativ() {
    if (last_point == 0 || !HasStateRoutine(interaction_state))
        return;
    double dx = 0.0;
    double dy = 0.0;
    auto* dialog = new CPunkteingabeDlg(appkit::load_string(res::IDS_COORD_RELATIVE),
                                        QStringLiteral("X:"), QStringLiteral("Y:"), this);
    if (ask_point(*this, dialog, dx, dy) && store_typed(*this, dx, dy))
        send_typed(*this, 4);
}

void CVelmarView::OnPopupPunkteingabePolar() {
    if (last_point == 0 || !takes_polar_point(interaction_state))
        return;
    double angle = 0.0;
    double length = 0.0;
    auto* dialog = new CPunkteingabeDlg(appkit::load_string(res::IDS_COORD_POLAR),
                                        appkit::load_string(res::IDS_COORD_ANGLE),
                                        appkit::load_string(res::IDS_COORD_LENGTH), this);
    if (!ask_point(*this, dialog, angle, length))
        return;
    kelvo_point p{0.0, 0.0};
    workspace_->PolarPoint(start_point.x, start_point.y, length, angle, p);
    if (store_typed(*this, p.x, p.y))
        send_typed(*this, 5);
}

void CVelmarView::OnPopupPunktnummer() {
    if (!HasStateRoutine(interaction_state))
        return;
    kelvo_point at{0.0, 0.0};
    const QPointer<CVelmarView> self(this);
    const int found = AskSurveyPointPosition(*workspace_, at);
    if (self != nullptr && found == 1 && store_typed(*this, at.x, at.y))
        send_typed(*this, 5);
}

void CVelmarView::OnUpdatePopupPunktnummer(platform::appkit::CmdUI& ui) {
    OnUpdatePopupAbsolut(ui);
    if (!HasTextPrompt())
        ui.Enable(false);
}

void CVelmarView::OnPopupLaengeEingebenHorizontal() {
    enter_length(*this, res::IDS_HORIZONTAL_LENGTH, true);
}

void CVelmarView::OnPopupLaengeEingebenVertikal() {
    enter_length(*this, res::IDS_VERTICAL_LENGTH, false);
}

void CVelmarView::OnUpdatePopupAbsolut(platform::appkit::CmdUI& ui) {
    // In state 2 the running point input takes the typed point itself.
    ui.Enable(HasStateRoutine(interaction_state) || interaction_state == 2);
}

void CVelmarView::OnUpdatePopupRelativ(platform::appkit::CmdUI& ui) {
    ui.Enable(last_point != 0 && HasStateRoutine(interaction_state));
}

void CVelmarView::OnUpdatePopupPolar(platform::appkit::CmdUI& ui) {
    ui.Enable(last_point != 0 && takes_polar_point(interaction_state));
}

void CVelmarView::OnUpdatePopupLaenge(platform::appkit::CmdUI& ui) {
    ui.Enable(last_point != 0 && takes_polar_point(interaction_state) && HasValuePrompt());
}

} // namespace velmar
