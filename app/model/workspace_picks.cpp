// The interactive picks of one element kind: a line, a text, a symbol or a whole multiline. They
// share one loop; each pick is a row of what it wants and how it judges a hit.
#include "app/model/drawing_workspace.h"

#include "app/model/workspace_loop.h"
#include "app/res/resource_ids.h"
#include "platform/appkit/message_box.h"
#include "platform/appkit/modal_loop.h"
#include "platform/appkit/resources.h"
#include "platform/appkit/sound.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>

namespace velmar {

namespace {

// The association that marks an element as a member of a multiline.
constexpr int kMultilineAssociation = 6;

// How a pick judges the element a click hit.
enum class HitTest {
    single,    // no member of a multiline; blinks
    any,       // every hit counts; blinks
    multiline, // the hit's group, selected whole, must be a multiline; no blinking
};

struct PickRow {
    int type;        // the engine type that is pickable
    int second_type; // a second pickable type, or -1
    int cursor;      // cursor resource
    int not_found;   // message when nothing or the wrong thing was hit
    int not_valid;   // message when the multiline test fails
    HitTest test;
};

constexpr PickRow kLinePick{
    KELVO_LINE,     -1, res::IDC_SELECT_LINE, res::IDS_PICK_NO_LINE, res::IDS_PICK_NO_LINE,
    HitTest::single};
constexpr PickRow kTextPick{
    KELVO_TEXT,     -1, res::IDC_SELECT_TEXT, res::IDS_SELECT_TEXT_NONE, res::IDS_SELECT_TEXT_NONE,
    HitTest::single};
constexpr PickRow kSymbolPick{KELVO_SYMBOL,
                              -1,
                              res::IDC_SELECT_SYMBOL,
                              res::IDS_SELECT_SYMBOL_NONE,
                              res::IDS_SELECT_SYMBOL_NONE,
                              HitTest::any};
// A multiline is found by a member line or by a fill strip.
constexpr PickRow kMultilinePick{KELVO_LINE,
                                 KELVO_POLYGON,
                                 res::IDC_SELECT_LINE,
                                 res::IDS_PICK_NO_MULTILINE,
                                 res::IDS_WS_NO_MULTILINE,
                                 HitTest::multiline};

// Judges the element the click selected: answers 0 when it is what the pick wants (then the
// selection holds it, or the whole multiline), else the message to show.
int judge_hit(CDrawingWorkspace& ws, const PickRow& row) {
    std::string name;
    switch (row.test) {
    case HitTest::single:
        if (ws.GetObjectAssociation(name, kMultilineAssociation) != 0)
            return row.not_found;
        ws.BlinkPicked();
        return 0;
    case HitTest::any:
        ws.BlinkPicked();
        return 0;
    case HitTest::multiline: {
        int32_t group = 0;
        Kelvo_pick_get_group(&group, &ws.last_status);
        if (ws.last_status != 0 || group == 0)
            return row.not_valid;
        Kelvo_pick_clear(&ws.last_status);
        Kelvo_pick_group(group, &ws.last_status);
        if (ws.last_status != 0 || ws.GetObjectAssociation(name, kMultilineAssociation) != 1)
            return row.not_valid;
        return 0;
    }
    }
    return row.not_found;
}

// The loop the picks share: restricts picking to the row's types, then waits for a left click
// that hits what the row wants (1) or a cancel (0). show_prompt runs at the start, on moves and
// after each message box.
int run_pick(CDrawingWorkspace& ws, QWidget* view, const PickRow& row, int full,
             const std::function<void()>& show_prompt) {
    if (view == nullptr)
        return 0;
    if (row.second_type >= 0)
        ws.RestrictPickToTypes(row.type, row.second_type);
    else
        ws.RestrictPickToType(row.type);
    Kelvo_pick_clear(&ws.last_status);
    show_prompt();

    // The view owns the workspace: once the view is gone, so is the workspace. Keys and commands
    // are not carried out while the pick runs: they would start another operation inside it.
    // Moves still reach the view; the middle button is ignored.
    const QPointer<QWidget> alive(view);
    const int result = RunWorkspaceLoop(
        view, platform::appkit::load_cursor(row.cursor), false,
        [&](const platform::appkit::LoopInput& in) {
            if (in.kind != platform::appkit::LoopInputKind::mouse_press) {
                if (in.kind == platform::appkit::LoopInputKind::mouse_move)
                    show_prompt();
                return -1;
            }
            if (in.button == Qt::RightButton)
                return 0;
            if (in.button != Qt::LeftButton)
                return -1;
            if (OutsideView(view, in.pos)) {
                platform::appkit::beep();
                return 0;
            }
            Kelvo_view_to_world(in.pos.x(), in.pos.y(), &ws.last_pick_point, &ws.last_status);
            Kelvo_pick_next_element(in.pos.x(), in.pos.y(), &ws.last_status);
            const int message = ws.last_status == 0 ? judge_hit(ws, row) : row.not_found;
            if (message == 0) {
                ws.InquirePicked(full);
                return 1;
            }
            // What a failed test selected must not stay: the next hit would be read behind it.
            Kelvo_pick_clear(&ws.last_status);
            platform::appkit::message_box(message);
            if (alive)
                show_prompt();
            return -1;
        });
    if (alive.isNull())
        return 0;
    ws.AllowPickAll();
    return result == 1 ? 1 : 0;
}

} // namespace

int CDrawingWorkspace::PickLineInteractive(QWidget* view, const QString& prompt,
                                           QStatusBar* status_bar, int full) {
    return run_pick(*this, view, kLinePick, full, [&] { SetStatusPane(status_bar, 0, prompt); });
}

int CDrawingWorkspace::PickTextInteractive(QWidget* view, int full) {
    return run_pick(*this, view, kTextPick, full, [] {});
}

int CDrawingWorkspace::PickSymbolInteractive(QWidget* view, int full) {
    return run_pick(*this, view, kSymbolPick, full, [] {});
}

int CDrawingWorkspace::PickMultilineInteractive(QWidget* view, int full) {
    return run_pick(*this, view, kMultilinePick, full, [] {});
}

} // namespace velmar
