// The settings, information and filter commands that open the settings dialogs and bring the
// drawing, the view and the object bar up to date afterwards.
#include "app/dialogs/darzustellende_elemente_dlg.h"
#include "app/dialogs/farbpalette_dlg.h"
#include "app/dialogs/textfont_dlg.h"
#include "app/model/text_prompt.h"
#include "app/res/resource_ids.h"
#include "app/shell/velmar_view.h"
#include "app/shell/view_engine_call.h"
#include "app/shell/view_point_loop.h"
#include "app/workspace_dialogs/darstellungsfolien_dlg.h"
#include "app/workspace_dialogs/folieneinstellung_dlg.h"
#include "app/workspace_dialogs/settings.h"
#include "platform/appkit/data_exchange.h"

#include <QAbstractButton>
#include <QPointer>

#include <string>

namespace velmar {

using platform::appkit::CommandEntry;
using V = CVelmarView;

// ---- settings sheet and element properties ----

void CVelmarView::OnEinstellungenParameter() {
    ShowSettings(1);
}

void CVelmarView::ShowSettings(int compute_allowed) {
    CDrawingWorkspace& ws = *workspace_;
    CSetPage1& extents = settings_->m_page1;
    CSetPage6& grid = settings_->m_page6;
    extents.m_x_min = ws.sheet_x_min;
    extents.m_y_min = ws.sheet_y_min;
    extents.m_x_max = ws.sheet_x_max;
    extents.m_y_max = ws.sheet_y_max;
    extents.m_unit = ws.drawing_unit;
    extents.m_compute_allowed = compute_allowed;
    grid.m_grid_on = ws.grid_snap;
    grid.m_grid_drawn = ws.grid_shown;
    grid.m_step_x = ws.grid_step_x;
    grid.m_step_y = ws.grid_step_y;
    const QPointer<CVelmarView> self(this);
    const int result = settings_->Show(QStringLiteral("Einstellungen"), {&extents, &grid});
    // Only OK applies what the pages hold.
    if (result != platform::appkit::IDOK || self == nullptr)
        return;
    EngineCall call(*this);
    ws.drawing_unit = extents.m_unit;
    ws.SetDrawingBounds(extents.m_x_min, extents.m_y_min, extents.m_x_max, extents.m_y_max);
    ws.grid_snap = grid.m_grid_on;
    ws.grid_shown = grid.m_grid_drawn;
    ws.grid_step_x = grid.m_step_x;
    ws.grid_step_y = grid.m_step_y;
    ws.ApplyGrid();
    ws.UpdateView();
}

void CVelmarView::ShowElementProperties() {
    CElementInfo& record = workspace_->element;
    settings_->LoadRecord(&record);
    const char* title = CSettings::ElementTitle(record.kind);
    if (title == nullptr)
        return;
    const QPointer<CVelmarView> self(this);
    const int result =
        settings_->Show(QString::fromUtf8(title), settings_->ElementPages(record.kind));
    // "Abbrechen" leaves the element and the drawing's change status as they were.
    if (result != platform::appkit::IDOK || self == nullptr)
        return;
    settings_->StoreRecord();
    EngineCall call(*this);
    workspace_->ChangePicked();
    // Writing the element back redraws only its box, which left it shown as selected or erased
    // until the next redraw: the whole picture is drawn again.
    workspace_->UpdateView();
}

void CVelmarView::OnInformationElementAntippen() {
    const QPointer<CVelmarView> self(this);
    const PointLoop loop(*this);
    while (!loop.Gone() && workspace_->SelectLoop(this, status_bar, 1) != 0) {
        if (self == nullptr)
            return;
        ShowElementProperties();
    }
}

// ---- filters and object search ----

void CVelmarView::OnFilterElementtypen() {
    CDarzustellendeElementeDlg dialog;
    dialog.m_kinds = workspace_->display_kinds;
    QPointer<CVelmarView> self(this);
    if (dialog.DoModal() != platform::appkit::IDOK || self == nullptr)
        return;
    EngineCall call(*this);
    workspace_->display_kinds = dialog.m_kinds;
    workspace_->ApplyKindFilter();
    workspace_->UpdateView();
}

void CVelmarView::OnInformationObjektSuchen() {
    std::string name;
    QPointer<CVelmarView> self(this);
    if (!RunTextPrompt(QStringLiteral("Objektname:"), name) || self == nullptr)
        return;
    // The search takes names beginning with the text: an empty one would match every named
    // element, so it finds nothing, as an unknown name.
    bool found = false;
    bool has_point = false;
    {
        EngineCall call(*this);
        if (!name.empty() && workspace_->SelectByObjectName(name) != 0) {
            found = true;
            workspace_->InquirePicked(0);
            has_point = workspace_->last_status == 0 && workspace_->element.point_count > 0;
        }
    }
    if (!found) {
        workspace_->ShowMessage(QStringLiteral("Objekt nicht gefunden !"));
        return;
    }
    // The first point becomes the centre at the present scale; an element without points is
    // only shown where it stands.
    if (has_point) {
        const kelvo_point first = workspace_->element.points.front();
        PrepareScrollBars(workspace_->zoom_scale >= 1.0);
        {
            EngineCall call(*this);
            workspace_->ZoomAt(first.x, first.y);
        }
        UpdateScrollBars();
    }
    SaveBackground();
    EngineCall call(*this);
    workspace_->BlinkPicked();
}

// ---- fonts ----

// The font assignment rewrites the font slots of the engine configuration, which the engine
// reads at its next start; the drawing is not touched.
void CVelmarView::OnEinstellungenGlobaleEinstellungenTextfontZuordnung() {
    CTextfontDlg dialog(nullptr);
    dialog.DoModal();
}

// ---- colour palette ----

// The editor stands alone: it writes the palette file, which the engine reads at the next start.
void CVelmarView::OnEinstellungenGlobaleEinstellungenFarbpalette() {
    CFarbpaletteDlg dialog;
    dialog.DoModal();
}

// ---- layers ----

// The layer tree switches layers 1..1000 and chooses the work layer in the table; only after OK
// are the flags handed to the engine's filters. Layer 0, which the tree does not show, keeps its
// flag: an imported drawing may hold most of its elements there.
void CVelmarView::OnFilterFolien() {
    CDarstellungsfolienDlg dialog(workspace_->layers);
    QPointer<CVelmarView> self(this);
    if (dialog.DoModal() != platform::appkit::IDOK || self == nullptr)
        return;
    EngineCall call(*this);
    workspace_->ApplyLayerFilter();
    workspace_->UpdateView();
}

// The layer tree in its work-layer mode: a click chooses the work layer, OK stores it and leaves
// the layers' flags alone. The button shows the work layer however the dialog ended.
void CVelmarView::OnAktFolie() {
    CDarstellungsfolienDlg dialog(workspace_->layers);
    dialog.m_mode = 1;
    QPointer<CVelmarView> self(this);
    dialog.DoModal();
    if (self == nullptr || object_bar_ == nullptr)
        return;
    if (auto* button = qobject_cast<QAbstractButton*>(
            platform::appkit::find_control(object_bar_, res::IDC_AKT_FOLIE)))
        button->setText(QStringLiteral("Folie: %1").arg(workspace_->layers.GetWorkLayer()));
}

// The example layer tree keeps nothing: whatever the user does in it leaves the drawing.
void CVelmarView::OnAktuelleArbeitsfolieEinstellen() {
    CFolieneinstellungDlg dialog(nullptr);
    dialog.DoModal();
}

namespace {

constexpr CommandEntry<CVelmarView> kSettingsCommands[] = {
    // ---- settings sheet and element properties ----
    {res::ID_EINSTELLUNGEN_PARAMETER, &V::OnEinstellungenParameter, &V::OnUpdateInformation},
    {res::ID_INFO_ELEMENT_ANTIPPEN, &V::OnInformationElementAntippen, &V::OnUpdateInformation},
    // ---- filters and object search ----
    {res::ID_FILTER_ELEMENTTYPEN, &V::OnFilterElementtypen, &V::OnUpdateInformation},
    {res::ID_INFO_OBJEKT_SUCHEN, &V::OnInformationObjektSuchen, &V::OnUpdateErzeugenText},
    // ---- fonts ----
    {res::ID_TEXTFONT_ZUORDNUNG, &V::OnEinstellungenGlobaleEinstellungenTextfontZuordnung, nullptr},
    // ---- colour palette ----
    {res::ID_FARBPALETTE, &V::OnEinstellungenGlobaleEinstellungenFarbpalette, nullptr},
    // ---- layers ----
    {res::ID_AKTUELLE_ARBEITSFOLIE, &V::OnAktuelleArbeitsfolieEinstellen, nullptr},
    {res::ID_FILTER_FOLIEN, &V::OnFilterFolien, &V::OnUpdateInformation},
    {res::IDC_AKT_FOLIE, &V::OnAktFolie, &V::OnUpdateInformation},
};

} // namespace

std::span<const CommandEntry<CVelmarView>> CVelmarView::SettingsCommands() {
    return kSettingsCommands;
}

} // namespace velmar
