// The selection loop: the user clicks an element of the chosen kind, drags a selection window,
// or takes a kind, everything or the elements of a current definition from the pick popup.
#include "app/model/drawing_workspace.h"

#include "app/model/feedback_overlay.h"
#include "app/model/layer_dialog_slot.h"
#include "app/model/rubber_band.h"
#include "app/model/table_file.h"
#include "app/model/text_prompt.h"
#include "app/model/workspace_loop.h"
#include "app/res/resource_ids.h"
#include "app/res/shell_resources.h"
#include "platform/appkit/menus.h"
#include "platform/appkit/modal_loop.h"
#include "platform/appkit/resources.h"
#include "platform/appkit/sound.h"
#include "platform/window/surface_widget.h"

#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <QWidget>

#include <array>
#include <span>
#include <string>

namespace velmar {

namespace {

namespace appkit = platform::appkit;

// What each selection kind shows and lets the user click.
struct KindRow {
    int kind;
    int command;   // its item of the pick popup
    int prompt;    // status pane 0
    int not_found; // the text of a click that hit nothing
    int cursor;
};

constexpr std::array<KindRow, 7> kKinds{{
    {-1, res::ID_SELECT_BELIEBIG, res::IDS_SELECT_ANY_PROMPT, res::IDS_WS_NOTHING_FOUND,
     res::IDC_SELECT_ANY},
    {2, res::ID_SELECT_STRECKE, res::IDS_SELECT_LINE_PROMPT, res::IDS_PICK_NO_LINE,
     res::IDC_SELECT_LINE},
    {8, res::ID_SELECT_TEXT, res::IDS_SELECT_TEXT_PROMPT, res::IDS_SELECT_TEXT_NONE,
     res::IDC_SELECT_TEXT},
    {7, res::ID_SELECT_FLAECHE, res::IDS_SELECT_AREA_PROMPT, res::IDS_SELECT_AREA_NONE,
     res::IDC_SELECT_AREA},
    {15, res::ID_SELECT_SYMBOL, res::IDS_SELECT_SYMBOL_PROMPT, res::IDS_SELECT_SYMBOL_NONE,
     res::IDC_SELECT_SYMBOL},
    {5, res::ID_SELECT_KREIS, res::IDS_SELECT_CIRCLE_PROMPT, res::IDS_SELECT_CIRCLE_NONE,
     res::IDC_SELECT_CIRCLE},
    {99, res::ID_SELECT_AUSSCHNITT, res::IDS_SELECT_WINDOW_PROMPT, res::IDS_SELECT_WINDOW_NONE,
     res::IDC_SELECT_WINDOW},
}};

constexpr int kWindowKind = 99;
constexpr int kFinished = 1;
constexpr int kCancelled = 0;

const KindRow* row_of_kind(int kind) {
    for (const KindRow& row : kKinds)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

// Kinds whose elements may also be hit inside their area rather than on their outline.
bool picks_inside(int kind) {
    return kind == 7 || kind == 5 || kind == -1 || kind == 8;
}

// Whether an item of the pick popup is enabled. The selection by layers needs the layer dialog,
// the object-name search needs a text prompt.
bool select_item_enabled(int id) {
    switch (id) {
    case res::ID_SELECT_FOLIEN:
        return HasLayerDialog();
    case res::ID_SELECT_OBJEKTNAME:
        return HasTextPrompt();
    default:
        return true;
    }
}

// The router the popup's choice is posted to; the running selection loop takes it on its way.
// Outside a loop nobody handles it. Made on first use and kept for the run.
appkit::CommandRouter& select_menu_router() {
    static auto* router = new appkit::CommandRouter;
    return *router;
}

// One run of the selection loop.
class SelectRun {
public:
    SelectRun(CDrawingWorkspace& ws, QWidget* view, QStatusBar* status_bar, int full)
        : ws_(ws), view_(view), status_bar_(status_bar), full_(full), band_(view) {}

    int Run() {
        {
            const OverlayPause pause(view_.data());
            Kelvo_pick_clear(&ws_.last_status);
        }
        SetUpKind();
        WritePanes();
        const int code =
            RunWorkspaceLoop(view_, cursor_, true, [this](const appkit::LoopInput& in) {
                const int end = OnInput(in);
                if (end < 0) {
                    SetCursor();
                    WritePanes();
                }
                return end;
            });
        // The view (and with it this workspace) may be gone: nothing more is touched then.
        if (view_ == nullptr)
            return 0;
        band_.Cancel();
        SetStatusPane(status_bar_, 0, QString(20, QLatin1Char(' ')));
        if (code == kFinished)
            ws_.InquirePicked(full_);
        // Kinds that narrowed what is pickable give every element back its layer's pick flag;
        // after the layer filter alone that walk over the whole drawing would change nothing.
        if (pick_narrowed_)
            ws_.ApplyLayerFilter();
        return code == kFinished ? 1 : 0;
    }

private:
    // The remembered kind's texts, pickable elements and cursor; the window kind drags a window.
    void SetUpKind() {
        const KindRow* row = row_of_kind(ws_.selection_kind);
        prompt_ = row != nullptr ? appkit::load_string(row->prompt) : QString();
        not_found_ = row != nullptr ? row->not_found : 0;
        cursor_ = appkit::load_cursor(row != nullptr ? row->cursor : res::IDC_SELECT_ANY);
        switch (ws_.selection_kind) {
        case -1:
        case kWindowKind:
            ws_.ApplyLayerFilter();
            pick_narrowed_ = false;
            break;
        case 2:
            ws_.RestrictPickToType(KELVO_LINE);
            pick_narrowed_ = true;
            break;
        case 8:
            ws_.RestrictPickToType(KELVO_TEXT);
            pick_narrowed_ = true;
            break;
        case 7:
            ws_.RestrictPickToTypes(KELVO_POLYGON, KELVO_PIXIMAGE);
            pick_narrowed_ = true;
            break;
        case 15:
            ws_.RestrictPickToType(KELVO_SYMBOL);
            pick_narrowed_ = true;
            break;
        case 5:
            ws_.RestrictPickToTypes(KELVO_ARC, KELVO_CIRCLE);
            pick_narrowed_ = true;
            break;
        default:
            break;
        }
        if (ws_.selection_kind == kWindowKind)
            window_mode_ = true;
    }

    void SetCursor() {
        auto* surface = dynamic_cast<platform::wnd::SurfaceWidget*>(view_.data());
        if (cursor_ != nullptr && surface != nullptr && surface->record() != nullptr)
            surface->record()->set_cursor(cursor_);
    }

    void WritePanes() {
        SetStatusPane(status_bar_, 0, prompt_);
        SetStatusPane(status_bar_, 1,
                      QStringLiteral("Auswahl über mittlere Maustaste o. Leertaste"));
    }

    // The end of the loop an input makes (kFinished, kCancelled), or -1 to go on.
    int OnInput(const appkit::LoopInput& in) {
        using appkit::LoopInputKind;
        switch (in.kind) {
        case LoopInputKind::mouse_move:
            ws_.last_cursor = {in.pos.x(), in.pos.y()};
            if (window_mode_)
                band_.Move(in.pos.x(), in.pos.y());
            return -1;
        case LoopInputKind::mouse_press:
        case LoopInputKind::mouse_double:
            if (in.button == Qt::LeftButton)
                return OnLeftButton(in.pos);
            if (in.button == Qt::RightButton) {
                band_.Cancel();
                return kCancelled;
            }
            if (in.button == Qt::MiddleButton)
                ShowPickMenu(view_->mapToGlobal(in.pos));
            return -1;
        case LoopInputKind::key_press:
            if (in.key == Qt::Key_Space)
                ShowPickMenu(QCursor::pos());
            return -1;
        case LoopInputKind::command:
            return OnCommand(in.command_id);
        default:
            return -1;
        }
    }

    int OnLeftButton(QPoint pos) {
        if (OutsideView(view_, pos)) {
            appkit::beep();
            band_.Cancel();
            return kCancelled;
        }
        if (window_mode_) {
            band_.Click(pos.x(), pos.y());
            if (band_.IsComplete() == 0)
                return -1;
            band_.Reset();
            const kelvo_point corners[2] = {{band_.world[0], band_.world[1]},
                                            {band_.world[2], band_.world[3]}};
            {
                const OverlayPause pause(view_.data());
                Kelvo_pick(corners, &ws_.last_status);
            }
            if (ws_.last_status == 0)
                return kFinished;
            ws_.ShowMessageId(not_found_);
            return -1;
        }
        {
            const OverlayPause pause(view_.data());
            Kelvo_pick_next_element(pos.x(), pos.y(), &ws_.last_status);
            if (ws_.last_status == 0) {
                ws_.BlinkPicked();
                ws_.InquirePicked(full_);
                // A click on one element of a group selects the whole group.
                SelectWholeGroup();
                return kFinished;
            }
            if (picks_inside(ws_.selection_kind)) {
                Kelvo_pick_inside(pos.x(), pos.y(), 1, &ws_.last_status);
                if (ws_.last_status == 0) {
                    ws_.InquirePicked(full_);
                    return kFinished;
                }
            }
        }
        ws_.ShowMessageId(not_found_);
        return -1;
    }

    // The drag of a window ends; the popup's choice comes back as a command.
    void ShowPickMenu(QPoint screen) {
        band_.Cancel();
        window_mode_ = false;
        ws_.BuildObjectMenu({screen.x(), screen.y()}, view_);
    }

    // The group of the first selected element instead, when it belongs to one.
    void SelectWholeGroup() {
        int32_t group = 0;
        Kelvo_pick_get_group(&group, &ws_.last_status);
        if (ws_.last_status == 0 && group != 0) {
            Kelvo_pick_clear(&ws_.last_status);
            Kelvo_pick_group(group, &ws_.last_status);
        }
    }

    // Selects the elements of a current definition, with whole_group the group of the first one
    // found instead. Nothing found cancels the loop.
    int OnDefinition(int (CDrawingWorkspace::*select)(), bool whole_group) {
        {
            const OverlayPause pause(view_.data());
            if ((ws_.*select)() != 0) {
                if (whole_group)
                    SelectWholeGroup();
                return kFinished;
            }
        }
        ws_.ShowMessageId(res::IDS_SELECT_NO_OBJECTS);
        return kCancelled;
    }

    int OnCommand(int id) {
        for (const KindRow& row : kKinds) {
            if (row.command != id)
                continue;
            ws_.selection_kind = row.kind;
            SetUpKind();
            SetCursor();
            return -1;
        }
        switch (id) {
        case res::ID_SELECT_ALLES: {
            {
                const OverlayPause pause(view_.data());
                Kelvo_pick_all(1, &ws_.last_status);
            }
            // An empty drawing gives nothing to act on: no success without a selection.
            if (ws_.last_status == 0)
                return kFinished;
            ws_.ShowMessageId(res::IDS_SELECT_NO_OBJECTS);
            return kCancelled;
        }
        case res::ID_SELECT_LINIENOBJEKT:
            return OnDefinition(&CDrawingWorkspace::SelectCurrentLineObject, false);
        case res::ID_SELECT_PUNKTOBJEKT:
            return OnDefinition(&CDrawingWorkspace::SelectCurrentPointObject, false);
        case res::ID_SELECT_FLAECHENOBJEKT:
            return OnDefinition(&CDrawingWorkspace::SelectCurrentAreaObject, false);
        case res::ID_SELECT_TEXTOBJEKT:
            return OnDefinition(&CDrawingWorkspace::SelectCurrentTextObject, false);
        case res::ID_SELECT_MULTILINIENOBJEKT:
            return OnDefinition(&CDrawingWorkspace::SelectCurrentMultilineObject, true);
        case res::ID_SELECT_BEMASSUNGSOBJEKT:
            return OnDefinition(&CDrawingWorkspace::SelectCurrentDimensionObject, true);
        case res::ID_SELECT_OBJEKTNAME:
            return OnObjectName();
        case res::ID_SELECT_FOLIEN:
            // A cancelled layer dialog leaves the user in the loop.
            return ws_.SelectByLayers() == 1 ? kFinished : -1;
        case res::ID_SELECT_V_PUNKT:
            return OnSurveyPoint();
        default:
            // Other commands are dropped while the loop runs.
            return -1;
        }
    }

    // A survey point clicked with its labels; anything else leaves the user in the loop.
    int OnSurveyPoint() {
        const int picked = ws_.PickSurveyPointInteractive(view_.data());
        if (view_ == nullptr)
            return kCancelled;
        // The pick made every element pickable: the layers' pick flags come back at the end.
        pick_narrowed_ = true;
        if (picked == 1)
            return kFinished;
        ws_.ShowMessage(QStringLiteral("Kein Vermessungspunkt gefunden !"));
        SetUpKind();
        return -1;
    }

    int OnObjectName() {
        std::string name;
        if (!RunTextPrompt(QStringLiteral("Objektname :"), name))
            return -1;
        if (!name.empty()) {
            const OverlayPause pause(view_.data());
            if (ws_.SelectByObjectName(name) != 0)
                return kFinished;
        }
        // An empty name would match every named element: it finds nothing, as an unknown one.
        ws_.ShowMessage(QStringLiteral("Element nicht gefunden !"));
        return -1;
    }

    CDrawingWorkspace& ws_;
    QPointer<QWidget> view_;
    QPointer<QStatusBar> status_bar_;
    int full_;
    CRubberBand band_;
    // Whether a kind restricted the pick flags since the layer filter last set them (unknown
    // before the loop sets up its kind).
    bool pick_narrowed_ = true;
    bool window_mode_ = false;
    QString prompt_;
    int not_found_ = 0;
    const platform::wnd::Cursor* cursor_ = nullptr;
};

} // namespace

int CDrawingWorkspace::Select(QWidget* view, QStatusBar* status_bar, int full) {
    return SelectLoop(view, status_bar, full);
}

int CDrawingWorkspace::SelectLoop(QWidget* view, QStatusBar* status_bar, int full) {
    if (view == nullptr)
        return 0;
    SelectRun run(*this, view, status_bar, full);
    return run.Run();
}

void CDrawingWorkspace::BuildObjectMenu(kelvo_device_point screen_point, QWidget* owner) {
    QMenu menu(owner);
    // The items belong to the menu, not to a command router, so the choice is posted once the
    // menu has gone and reaches the selection loop, which takes input again by then.
    appkit::fill_menu(&menu, res::select_popup_menu(),
                      [](QAction* item, int id) { item->setEnabled(select_item_enabled(id)); });
    // The object items name the current definition of their table.
    const struct {
        int id;
        const char* key;
        const CObjDefTable& table;
    } named[] = {
        {res::ID_SELECT_FLAECHENOBJEKT, "&F :  ", area_objects},
        {res::ID_SELECT_LINIENOBJEKT, "&L :  ", line_objects},
        {res::ID_SELECT_PUNKTOBJEKT, "&P :  ", point_objects},
        {res::ID_SELECT_TEXTOBJEKT, "&T :  ", text_objects},
        {res::ID_SELECT_BEMASSUNGSOBJEKT, "&B :  ", dimension_objects},
        {res::ID_SELECT_MULTILINIENOBJEKT, "&M :  ", multiline_objects},
    };
    for (QAction* item : menu.findChildren<QAction*>()) {
        for (const auto& n : named)
            if (item->data().toInt() == n.id)
                item->setText(QString::fromLatin1(n.key) + from_cp1252(n.table.GetCurrentName()));
    }
    appkit::track_popup_menu(&menu, QPoint(screen_point.x, screen_point.y), select_menu_router());
}

} // namespace velmar
