// The creation commands that hand the drawing to an interaction state, the zoom window, the
// centring on a clicked point, and the command rows of the interaction.
#include "app/res/resource_ids.h"
#include "app/shell/velmar_view.h"
#include "app/shell/view_engine_call.h"
#include "platform/appkit/resources.h"

#include <QPointer>

namespace velmar {

namespace {

using platform::appkit::CommandEntry;
using V = CVelmarView;

// Commands without a row (the other creation commands) show disabled until the commands and
// dialogs they need exist.
constexpr CommandEntry<CVelmarView> kInteractionCommands[] = {
    {res::ID_ERZEUGEN_STRECKE, &V::OnErzeugenStrecke, &V::OnUpdateErzeugenStrecke},
    {res::ID_ERZEUGEN_POLYGON, &V::OnErzeugenPolygon, nullptr},
    {res::ID_ERZEUGEN_VOLLKREIS, &V::OnErzeugenKreisVollkreis, nullptr},
    {res::ID_ERZEUGEN_RECHTECK, &V::OnErzeugenRechteck, nullptr},
    {res::ID_ERZEUGEN_FLAECHE, &V::OnErzeugenFlaeche, nullptr},
    {res::ID_ERZEUGEN_TEXT, &V::OnErzeugenText, &V::OnUpdateErzeugenText},
    // The loop commands (view_construct.cpp); 32778, 32784 and 32850 have no menu item.
    {res::ID_ERZEUGEN_KREISBOGEN_3_PUNKTE, &V::OnErzeugenKreisKreisbogen3Punkte,
     &V::OnUpdateLoopCommand},
    {res::ID_ERZEUGEN_KREISBOGEN_MITTELPUNKT, &V::OnErzeugenKreisKreisbogenMittelpunkt,
     &V::OnUpdateLoopCommand},
    {res::ID_KREISSEGMENT_3_PUNKTE, &V::OnKreissegmentUeber3PunkteErzeugen,
     &V::OnUpdateLoopCommand},
    {res::ID_KREISSEGMENT_MITTELPUNKT, &V::OnKreissegmentUeberMittelpunktErzeugen,
     &V::OnUpdateLoopCommand},
    {res::ID_ERZEUGEN_BITMAP_ORIGINAL, &V::OnErzeugenBitmapOriginalgroesse,
     &V::OnUpdateLoopCommand},
    {res::ID_ERZEUGEN_BITMAP_EINGEPASST, &V::OnErzeugenBitmapBitmapEingepasst,
     &V::OnUpdateLoopCommand},
    {res::ID_SPLINE_ERZEUGEN, &V::OnSplineErzeugen, &V::OnUpdateLoopCommand},
    {res::ID_ERZEUGEN_PARALLELE, &V::OnErzeugenParallele, &V::OnUpdateValueLoopCommand},
    {res::ID_N_ECK_SEITENLAENGE, &V::OnErzeugenNEckUeberSeitenlaenge, &V::OnUpdateValueLoopCommand},
    {res::ID_N_ECK_RADIUS, &V::OnErzeugenNEckUeberRadius, &V::OnUpdateValueLoopCommand},
    {res::ID_TEXT_MEHRZEILIG_ERZEUGEN, &V::OnTextMehrzeiligErzeugen, &V::OnUpdateLoopCommand},
    {res::ID_PARALLELE_ERZEUGEN, &V::OnParalleleErzeugen, &V::OnUpdateLoopCommand},
    {res::ID_ERZEUGEN_SYMBOL, &V::OnErzeugenSymbol, &V::OnUpdateErzeugenSymbol},
    {res::ID_ERZEUGEN_MEHRFACHLINIE, &V::OnErzeugenMehrfachlinie, nullptr},
    {res::ID_HILFSLINIE_HORIZONTAL, &V::OnErzeugenHilfslinieHorizontal, &V::OnUpdateHilfslinie},
    {res::ID_HILFSLINIE_VERTIKAL, &V::OnErzeugenHilfslinieVertikal, &V::OnUpdateHilfslinie},
    {res::ID_HILFSLINIE_GEDREHT, &V::OnErzeugenHilfslinieGedreht, &V::OnUpdateHilfslinieGedreht},
    {res::ID_ZOOMEN_AUSSCHNITT, &V::OnZoomenAusschnitt, nullptr},
    {res::ID_ZEICHNUNG_ZENTRIEREN, &V::OnZeichnungZentrieren, nullptr},
    // Menu 145 and the snap mode without a menu item.
    {res::ID_POPUP_CURSOR, &V::OnPopupCursor, &V::OnUpdatePopupSnapMode},
    {res::ID_POPUP_ENDPUNKT, &V::OnPopupEndpunkt, &V::OnUpdatePopupSnapMode},
    {res::ID_POPUP_MITTE, &V::OnPopupMitte, &V::OnUpdatePopupSnapMode},
    {res::ID_SNAP_MODE3, &V::OnSetSnapMode3, nullptr},
    {res::ID_POPUP_REFERENZPUNKT_SYMBOL, &V::OnPopupReferenzpunktSymbol, &V::OnUpdatePopupSnapMode},
    {res::ID_POPUP_REFERENZPUNKT_TEXT, &V::OnPopupReferenzpunktText, &V::OnUpdatePopupSnapMode},
    {res::ID_POPUP_SCHNITTPUNKT, &V::OnPopupSchnittpunkt, &V::OnUpdatePopupSnapMode},
    {res::ID_POPUP_MITTELPUNKT, &V::OnPopupMittelpunkt, &V::OnUpdatePopupSnapMode},
    {res::ID_POPUP_ENTLANG_EINER_LINIE, &V::OnPopupEntlangEinerLinie, &V::OnUpdatePopupSnapMode},
    {res::ID_POPUP_HORIZONTAL, &V::OnPopupHorizontal, nullptr},
    {res::ID_POPUP_VERTIKAL, &V::OnPopupVertikal, nullptr},
    {res::ID_POPUP_PUNKTEINGABE_ABSOLUT, &V::OnPopupPunkteingabeAbsolut, &V::OnUpdatePopupAbsolut},
    {res::ID_POPUP_PUNKTEINGABE_RELATIV, &V::OnPopupPunkteingabeRelativ, &V::OnUpdatePopupRelativ},
    {res::ID_POPUP_PUNKTEINGABE_POLAR, &V::OnPopupPunkteingabePolar, &V::OnUpdatePopupPolar},
    {res::ID_POPUP_LAENGE_HORIZONTAL, &V::OnPopupLaengeEingebenHorizontal, &V::OnUpdatePopupLaenge},
    {res::ID_POPUP_LAENGE_VERTIKAL, &V::OnPopupLaengeEingebenVertikal, &V::OnUpdatePopupLaenge},
    {res::ID_POPUP_PUNKTNUMMER, &V::OnPopupPunktnummer, &V::OnUpdatePopupPunktnummer},
};

} // namespace

// The span points into a constexpr table at namespace scope, so it stays valid for as long as the
// program runs. A row whose third entry is null brings no update handler of its own.
std::span<const CommandEntry<CVelmarView>> CVelmarView::InteractionCommands() {
    return kInteractionCommands;
}

// State 3 sends the mouse phases to TrackVector. CompleteVector sets state 3 again before it
// creates the line, so one command draws line after line until the right button sets state 0.
void CVelmarView::OnErzeugenStrecke() {
    SetInteractionState(3);
    ApplyObjectBar();
}

// In state 7 each accepted vertex after the first creates its line at once, and AddPolygonVertex
// applies the object bar before each one. The right button therefore only ends the input and has
// no figure left to make.
void CVelmarView::OnErzeugenPolygon() {
    SetInteractionState(7);
}

// The band's radius is the larger coordinate difference: from (100, 100) to (130, 110) it is 30,
// so the ellipse spans (70, 70) to (130, 130). CompleteCircle applies the object bar again before
// each circle.
void CVelmarView::OnErzeugenKreisVollkreis() {
    ApplyObjectBar();
    SetInteractionState(4);
}

// State 6 shares TrackRectangle with the zoom window, but asks for its first corner with grid
// argument 1 instead of 0 and stays active after each rectangle.
void CVelmarView::OnErzeugenRechteck() {
    SetInteractionState(6);
}

// State 8 only collects vertices. The area is made when the input finishes, and only from three or
// more points; with two, nothing is created.
void CVelmarView::OnErzeugenFlaeche() {
    SetInteractionState(8);
}

void CVelmarView::OnZoomenAusschnitt() {
    // CompleteRectangle ends a zoom window in state 0 and remembers no earlier state, so starting
    // one during another interaction would drop that interaction.
    if (interaction_state != 0)
        return;
    // Both corners are picked with this mode. It also replaces mode 10, in which
    // SnapToReferenceLine would move the corners.
    snap_mode = 1;
    SetInteractionState(1);
}

void CVelmarView::OnZeichnungZentrieren() {
    workspace_->snap_mode = snap_mode;
    // Read before state 2 overwrites it, so centring in the middle of a line command returns to
    // state 3.
    const int previous = interaction_state;
    SetInteractionState(2);
    ApplyObjectBar();
    kelvo_point centre{0.0, 0.0};
    // The view can be destroyed while the point input is running. The QPointer then becomes null,
    // and no member may be touched, not even to restore the state.
    QPointer<CVelmarView> self(this);
    const int given =
        workspace_->InputPoint(centre, platform::appkit::load_string(res::IDS_CENTRE_PROMPT), this,
                               status_bar, &snap_mode);
    if (self == nullptr)
        return;
    // Without a point the zoom and the scroll bars stay as they are, but the earlier state is
    // still restored below.
    if (given != 0) {
        // A current scale of exactly 1.0 passes true, 0.5 passes false. CompleteRectangle applies
        // the same limit to the scale its zoom is about to get.
        PrepareScrollBars(workspace_->zoom_scale >= 1.0);
        {
            // The block ends the engine call before the scroll bars and background are refreshed,
            // so by then the inverting figures' pause is over and, if this was the outermost call,
            // EngineCallEnded has run.
            EngineCall call(*this);
            workspace_->ZoomAt(centre.x, centre.y);
        }
        UpdateScrollBars();
        // Recomputes the window position of a started band from its world point, since the zoom
        // has changed the mapping between them.
        SaveBackground();
    }
    SetInteractionState(previous);
}

} // namespace velmar
