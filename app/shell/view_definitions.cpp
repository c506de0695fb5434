// The object-definition commands of "Ein&stellungen" > "&Obektdefinition" and 32904 (the point
// editor, in no menu): each opens the editor of its table. The editor's store step may draw
// (elements given a changed definition), so the dialog runs inside one engine call: the view
// shows the result when it closes. Whatever the answer, the object bar's list of that kind shows
// the table as it now is, since "&Neu", "&Löschen" and a selection change store even when the
// dialog is cancelled.
#include "app/res/resource_ids.h"
#include "app/shell/velmar_view.h"
#include "app/shell/view_engine_call.h"
#include "app/workspace_dialogs/bemassungsobjekte_dlg.h"
#include "app/workspace_dialogs/flaechenobjekte_dlg.h"
#include "app/workspace_dialogs/linienobjekte_dlg.h"
#include "app/workspace_dialogs/multiline_dlg.h"
#include "app/workspace_dialogs/punktobjekte_dlg.h"
#include "app/workspace_dialogs/textobjekte_dlg.h"

#include <QComboBox>

namespace velmar {

namespace {

using platform::appkit::CommandEntry;
using V = CVelmarView;

constexpr CommandEntry<CVelmarView> kDefinitionCommands[] = {
    {res::ID_OBJDEF_STRECKEN, &V::OnEinstellungenObektdefinitionStrecken, &V::OnUpdateLoopCommand},
    {res::ID_OBJDEF_MULTILINIEN, &V::OnEinstellungenObektdefinitionMultilinien,
     &V::OnUpdateLoopCommand},
    {res::ID_OBJDEF_FLAECHEN, &V::OnEinstellungenObektdefinitionFlaechen, &V::OnUpdateLoopCommand},
    {res::ID_OBJDEF_BEMASSUNG, &V::OnEinstellungenObektdefinitionBemassung,
     &V::OnUpdateLoopCommand},
    {res::ID_OBJDEF_TEXTE, &V::OnEinstellungenObektdefinitionTexte, &V::OnUpdateLoopCommand},
    {res::ID_OBJDEF_PUNKTE, &V::OnEinstellungenObektdefinitionPunkte, &V::OnUpdateLoopCommand},
};

} // namespace

std::span<const CommandEntry<CVelmarView>> CVelmarView::DefinitionCommands() {
    return kDefinitionCommands;
}

void CVelmarView::RefillObjectList(const CObjDefTable& table, int list_id) {
    if (object_bar_ == nullptr)
        return;
    auto* box = object_bar_->findChild<QComboBox*>(QString::number(list_id));
    if (box == nullptr)
        return;
    table.FillComboBox(box);
    box->setCurrentIndex(table.GetCurrentIndex());
}

void CVelmarView::RunDefinitionEditor(CObjektDefDlg& dlg, const CObjDefTable& table, int list_id) {
    {
        EngineCall call(*this);
        dlg.DoModal();
    }
    RefillObjectList(table, list_id);
}

void CVelmarView::OnEinstellungenObektdefinitionStrecken() {
    CLinienobjekteDlg dlg(workspace_->line_objects, *workspace_);
    RunDefinitionEditor(dlg, workspace_->line_objects, res::IDC_OBJ_LINE);
}

void CVelmarView::OnEinstellungenObektdefinitionMultilinien() {
    CMultilineDlg dlg(workspace_->multiline_objects);
    RunDefinitionEditor(dlg, workspace_->multiline_objects, res::IDC_OBJ_MULT);
}

void CVelmarView::OnEinstellungenObektdefinitionFlaechen() {
    CFlaechenobjekteDlg dlg(workspace_->area_objects, *workspace_);
    RunDefinitionEditor(dlg, workspace_->area_objects, res::IDC_OBJ_AREA);
}

void CVelmarView::OnEinstellungenObektdefinitionBemassung() {
    CBemassungsobjekteDlg dlg(workspace_->dimension_objects, *workspace_);
    RunDefinitionEditor(dlg, workspace_->dimension_objects, res::IDC_OBJ_DIM);
}

void CVelmarView::OnEinstellungenObektdefinitionTexte() {
    CTextobjekteDlg dlg(workspace_->text_objects, *workspace_);
    RunDefinitionEditor(dlg, workspace_->text_objects, res::IDC_OBJ_TEXT);
}

void CVelmarView::OnEinstellungenObektdefinitionPunkte() {
    CPunktobjekteDlg dlg(workspace_->point_objects, *workspace_);
    RunDefinitionEditor(dlg, workspace_->point_objects, res::IDC_OBJ_POINT);
}

} // namespace velmar
