// The modification commands: deleting, moving, copying, turning, scaling, restacking and
// multiplying elements the user selects, and bringing the last deletion back.
//
// A command that selects first ends the running input. The selection loops, the point loops and
// the prompts run outside any engine call; each pass on a selection runs in one.
#include "app/model/plane_geometry.h"
#include "app/model/value_prompt.h"
#include "app/res/resource_ids.h"
#include "app/shell/velmar_view.h"
#include "app/shell/view_engine_call.h"
#include "app/shell/view_point_loop.h"
#include "platform/appkit/message_box.h"
#include "platform/appkit/resources.h"
#include "platform/base/numeric.h"

#include <QPointer>

#include <cmath>

namespace velmar {

namespace {

namespace appkit = platform::appkit;
using appkit::CommandEntry;
using V = CVelmarView;

constexpr CommandEntry<CVelmarView> kModificationCommands[] = {
    {res::ID_AENDERN_LOESCHEN, &V::OnAendernLoeschen, &V::OnUpdateLoopCommand},
    {res::ID_VERSCHIEBEN_VEKTOR, &V::OnAendernVerschiebenUeberVektor, nullptr},
    {res::ID_VERSCHIEBEN_CURSOR, &V::OnAendernVerschiebenPerCursor, &V::OnUpdateLoopCommand},
    {res::ID_KOPIEREN_VEKTOR, &V::OnAendernKopierenPerVektor, nullptr},
    {res::ID_KOPIEREN_CURSOR, &V::OnAendernKopierenMitCursor, &V::OnUpdateLoopCommand},
    {res::ID_DREHEN_WINKEL, &V::OnAendernDrehenWinkelEingeben, &V::OnUpdateValueLoopCommand},
    {res::ID_DREHEN_DYNAMISCH, &V::OnAendernDrehenDynamischPerCursor, &V::OnUpdateLoopCommand},
    {res::ID_AENDERN_SKALIEREN, &V::OnAendernSkalieren, &V::OnUpdateValueLoopCommand},
    {res::ID_AENDERN_VORDERGRUND, &V::OnAendernVordergrund, &V::OnUpdateLoopCommand},
    {res::ID_AENDERN_HINTERGRUND, &V::OnAendernHintergrund, &V::OnUpdateLoopCommand},
    {res::ID_MULTIPLIZIEREN_VEKTOR, &V::OnAendernMultiplizierenUeberVektor,
     &V::OnUpdateValueLoopCommand},
    {res::ID_EDIT_UNDO, &V::OnEditUndo, nullptr},
    {res::ID_AENDERN_FOLIE, &V::OnAendernFolie, &V::OnUpdateValueLoopCommand},
    {res::ID_LINIENFARBE_ANTIPPEN, &V::OnAendernLinienfarbeAntippen,
     &V::OnUpdateLinienfarbeAntippen},
    {res::ID_LINIENFARBE_ZUORDNUNG, &V::OnAendernLinienfarbeFarbzuordnung,
     &V::OnUpdateLinienfarbeFarbzuordnung},
    {res::ID_AENDERN_FUELLFARBE, &V::OnAendernFuellfarbe, &V::OnUpdateValueLoopCommand},
    {res::ID_AENDERN_TEXT, &V::OnAendernText, &V::OnUpdateAendernText},
    {res::ID_AENDERN_TRIMMEN, &V::OnAendernTrimmen, &V::OnUpdateLoopCommand},
    {res::ID_AENDERN_ANSCHLIESSEN, &V::OnAendernAnschliessen, &V::OnUpdateLoopCommand},
    {res::ID_SYMBOL_ERZEUGEN, &V::OnBearbeitenSymbolErzeugen, &V::OnUpdateLoopCommand},
    {res::ID_SYMBOL_AUFLOESEN, &V::OnBearbeitenSymbolAufloesen, &V::OnUpdateLoopCommand},
    {res::ID_HILFSLINIEN_LOESCHEN, &V::OnBearbeitenHilfslinienLoeschen, nullptr},
    {res::ID_MULTILINIE_AENDERN, &V::OnBearbeitenMultilinieAendern, &V::OnUpdateLoopCommand},
};

// A typed number: false when the prompt was cancelled or the number is not finite.
bool ask_value(int prompt, double& value) {
    value = 0.0;
    return RunValuePrompt(appkit::load_string(prompt), value) && std::isfinite(value);
}

// The centre through the running point loop, then the value: false when either was cancelled or
// the view went away meanwhile.
bool ask_centre_and_value(PointLoop& loop, int centre_prompt, int value_prompt, kelvo_point& centre,
                          double& value) {
    if (!loop.Ask(centre, appkit::load_string(centre_prompt)))
        return false;
    const bool given = ask_value(value_prompt, value);
    return !loop.Gone() && given;
}

} // namespace

std::span<const CommandEntry<CVelmarView>> CVelmarView::ModificationCommands() {
    return kModificationCommands;
}

bool CVelmarView::ForEachSelection(int full, const std::function<void(CDrawingWorkspace&)>& pass) {
    const QPointer<CVelmarView> self(this);
    CDrawingWorkspace& ws = *workspace_;
    for (;;) {
        const int chosen =
            full != 0 ? ws.SelectLoop(this, status_bar, 1) : ws.Select(this, status_bar, 0);
        if (self == nullptr)
            return false;
        if (chosen == 0)
            return true;
        EngineCall call(*this);
        pass(ws);
    }
}

// ---- Delete, restack, undo ----

void CVelmarView::OnAendernLoeschen() {
    SetInteractionState(0);
    ApplyObjectBar();
    ForEachSelection(0, [](CDrawingWorkspace& ws) {
        ws.DeletePicked();
        ws.UpdateView();
    });
}

void CVelmarView::OnAendernVordergrund() {
    Restack(&CDrawingWorkspace::BringPickedToTop);
}

void CVelmarView::OnAendernHintergrund() {
    Restack(&CDrawingWorkspace::SendPickedToBottom);
}

void CVelmarView::Restack(void (CDrawingWorkspace::*restack)()) {
    SetInteractionState(0);
    ApplyObjectBar();
    ForEachSelection(0, [this, restack](CDrawingWorkspace& ws) {
        (ws.*restack)();
        ApplyObjectBar();
        ws.UpdateView();
    });
}

void CVelmarView::OnEditUndo() {
    // A drag, a rotation or a join owns the selection: it ends (cancelled) first.
    EndSelectionState();
    int32_t status = 0;
    EngineCall call(*this);
    Kelvo_pick_undelete(&status);
    if (status == 0)
        Kelvo_pick_draw(&status);
    Kelvo_pick_clear(&status);
}

// ---- Move and copy ----

void CVelmarView::OnAendernVerschiebenUeberVektor() {
    ApplyObjectBar();
    SetInteractionState(9);
}

void CVelmarView::OnAendernKopierenPerVektor() {
    ApplyObjectBar();
    SetInteractionState(10);
}

// Ends the running input and lets the user select what the cursor drags; false when nothing was
// selected or the view is gone.
bool CVelmarView::SelectForCursorDrag() {
    SetInteractionState(0);
    ApplyObjectBar();
    const QPointer<CVelmarView> self(this);
    const int chosen = workspace_->Select(this, status_bar, 0);
    return self != nullptr && chosen != 0;
}

void CVelmarView::OnAendernVerschiebenPerCursor() {
    if (!SelectForCursorDrag())
        return;
    {
        EngineCall call(*this);
        workspace_->HidePicked();
        workspace_->UpdateView();
    }
    CreateBackgroundBuffer();
    SetInteractionState(5);
    ApplyObjectBar();
}

void CVelmarView::OnAendernKopierenMitCursor() {
    if (!SelectForCursorDrag())
        return;
    {
        // The copy stays where the selection stands (and a snap target there); the selected
        // originals are dragged, over the picture as it is.
        EngineCall call(*this);
        int32_t status = 0;
        Kelvo_pick_copy_translate(0.0, 0.0, &status);
        workspace_->HidePicked();
    }
    SetInteractionState(5);
    drag_copy_ = true;
    ApplyObjectBar();
    CreateBackgroundBuffer();
}

// ---- Rotation and scaling ----

void CVelmarView::OnAendernDrehenWinkelEingeben() {
    ApplyObjectBar();
    PointLoop loop(*this);
    kelvo_point centre{0.0, 0.0};
    double degrees = 0.0;
    if (!ask_centre_and_value(loop, res::IDS_ROTATE_CENTRE_PROMPT, res::IDS_ROTATION_PROMPT, centre,
                              degrees))
        return;
    // The engine refuses turns beyond one full turn; the orientation is the same modulo 360.
    const double radians = geometry::DegToRad(std::fmod(degrees, 360.0));
    ForEachSelection(0, [&](CDrawingWorkspace& ws) {
        Kelvo_pick_rotate(centre.x, centre.y, radians, &ws.last_status);
        ws.UpdateView();
        Kelvo_pick_clear(&ws.last_status);
    });
}

void CVelmarView::OnAendernDrehenDynamischPerCursor() {
    const QPointer<CVelmarView> self(this);
    CDrawingWorkspace& ws = *workspace_;
    kelvo_point centre{0.0, 0.0};
    {
        PointLoop loop(*this);
        if (!loop.Ask(centre, appkit::load_string(res::IDS_ROTATE_CENTRE_PROMPT)))
            return;
        ws.DrawWorldMarker(centre.x, centre.y, 1);
        const int chosen = ws.SelectLoop(this, status_bar, 1);
        // The loop's end takes the marker away; a selection goes on in the rotation.
        if (loop.Gone() || chosen == 0)
            return;
    }
    if (self == nullptr)
        return;
    {
        EngineCall call(*this);
        ws.HidePicked();
        ws.UpdateView();
    }
    CreateBackgroundBuffer();
    rotate_tracker.Begin(centre.x, centre.y);
    SetInteractionState(14);
}

void CVelmarView::OnAendernSkalieren() {
    ApplyObjectBar();
    PointLoop loop(*this);
    kelvo_point centre{0.0, 0.0};
    double factor = 0.0;
    if (!ask_centre_and_value(loop, res::IDS_SCALE_CENTRE_PROMPT, res::IDS_FACTOR_PROMPT, centre,
                              factor))
        return;
    // The engine refuses such a factor without a word.
    if (factor <= 0.0) {
        appkit::message_box(res::IDS_FACTOR_NOT_POSITIVE);
        return;
    }
    ForEachSelection(0, [&](CDrawingWorkspace& ws) {
        Kelvo_pick_scale(centre.x, centre.y, factor, factor, &ws.last_status);
        ws.UpdateView();
        Kelvo_pick_clear(&ws.last_status);
    });
}

// ---- Multiplying along a vector ----

void CVelmarView::OnAendernMultiplizierenUeberVektor() {
    SetInteractionState(0);
    const QPointer<CVelmarView> self(this);
    double typed = 0.0;
    const bool given = ask_value(res::IDS_COUNT_PROMPT, typed);
    if (self == nullptr || !given)
        return;
    const int count = platform::trunc_sat<int>(typed);
    if (count < 1) {
        appkit::message_box(res::IDS_COUNT_NOT_POSITIVE);
        return;
    }
    // The two markers stay while the selections are copied: the loop ends with the command.
    PointLoop loop(*this);
    CDrawingWorkspace& ws = *workspace_;
    kelvo_point from{0.0, 0.0};
    if (!loop.Ask(from, appkit::load_string(res::IDS_VECTOR_START_PROMPT)))
        return;
    ws.DrawWorldMarker(from.x, from.y, 1);
    kelvo_point to{0.0, 0.0};
    if (!loop.Ask(to, appkit::load_string(res::IDS_VECTOR_END_PROMPT)))
        return;
    ws.DrawWorldMarker(to.x, to.y, 1);
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    ForEachSelection(1, [&](CDrawingWorkspace& w) {
        // Each copy from the same selection; a refused one ends the selection's copies.
        for (int k = 1; k <= count; ++k) {
            Kelvo_pick_copy_translate(k * dx, k * dy, &w.last_status);
            if (w.last_status != 0)
                break;
        }
        w.UpdateView();
    });
}

} // namespace velmar
