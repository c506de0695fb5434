// The survey-point commands ("V2-Punkt"): points made by position, number and height, a point
// found by its number, every point written into a coordinate file, the number and height of the
// selected points shown, and a clicked point dragged with its labels.
#include "app/formats/kor_file.h"
#include "app/model/pictures_folder.h"
#include "app/model/survey_input.h"
#include "app/model/survey_point.h"
#include "app/model/table_file.h"
#include "app/model/text_prompt.h"
#include "app/model/value_prompt.h"
#include "app/res/resource_ids.h"
#include "app/shell/velmar_view.h"
#include "app/shell/view_engine_call.h"
#include "app/shell/view_point_loop.h"
#include "platform/appkit/file_dialog.h"
#include "platform/appkit/resources.h"
#include "platform/base/c_format.h"

#include <QPointer>

#include <cstring>
#include <string>

namespace velmar {

namespace {

namespace appkit = platform::appkit;
using appkit::CommandEntry;
using V = CVelmarView;

// Turns operator input into survey points and reads such points back through the workspace. A
// CSurveyPoint record carries number, position and height between the prompts, the workspace and
// the coordinate file writer. Prompts, the file dialog and the interactive pick run outside the
// EngineCall scopes, which enclose just the workspace calls that follow them. The view can
// disappear while such input is open, so the handlers test a QPointer or the point loop before
// they touch members again.
constexpr CommandEntry<CVelmarView> kSurveyCommands[] = {
    {res::ID_V2_ERZEUGEN, &V::OnV2PunktErzeugen, &V::OnUpdateV2PunktErzeugen},
    {res::ID_V2_SUCHEN, &V::OnV2PunktSuchen, &V::OnUpdateAendernText},
    {res::ID_V2_KOORDINATENDATEI_SCHREIBEN, &V::OnV2PunktKoordinatendateiSchreiben,
     &V::OnUpdateLoopCommand},
    {res::ID_V2_DATEN_ANZEIGEN, &V::OnV2PunktDatenAnzeigen, &V::OnUpdateLoopCommand},
    {res::ID_V2_VERSCHIEBEN, &V::OnVermessungspunktVerschieben, &V::OnUpdateLoopCommand},
};

// The associations "Daten anzeigen" reads: the mark, the number and the height.
constexpr int kMark = 8;
constexpr int kNumber = 9;
constexpr int kHeight = 10;

// A number typed in the text prompt (at most 119 characters) in a fresh record; false when the
// prompt was cancelled.
bool ask_number(const QString& prompt, CSurveyPoint& point) {
    std::string number;
    if (!RunTextPrompt(prompt, number, CSurveyPoint::kMaxNumberLength))
        return false;
    // The cut keeps the copy and its terminator inside the record whatever length the prompt hands
    // back: 130 bytes become 119, and the zero goes to index 119. An empty entry that was
    // confirmed still counts as a number and returns true.
    number.resize(std::min<std::size_t>(number.size(), CSurveyPoint::kMaxNumberLength));
    std::memcpy(point.number.data(), number.data(), number.size());
    point.number[number.size()] = '\0';
    return true;
}

} // namespace

std::span<const CommandEntry<CVelmarView>> CVelmarView::SurveyCommands() {
    return kSurveyCommands;
}

// Creating a point needs both prompts, the text prompt for the number and the value prompt for the
// height, so the command stays disabled if either is lacking.
void CVelmarView::OnUpdateV2PunktErzeugen(appkit::CmdUI& ui) {
    ui.Enable(interaction_state != 2 && HasTextPrompt() && HasValuePrompt());
}

void CVelmarView::OnV2PunktErzeugen() {
    PointLoop loop(*this);
    const QString number_prompt = appkit::load_string(res::IDS_NUMBER_PROMPT);
    for (;;) {
        kelvo_point at{0.0, 0.0};
        // Each round makes one point. Cancelling the position, the number or the height ends the
        // whole command, and points from earlier rounds stay.
        if (!loop.Ask(at, QStringLiteral("Punkt bestimmen!")))
            return;
        CSurveyPoint point;
        if (!ask_number(number_prompt, point))
            return;
        double height = 0.0;
        if (!RunValuePrompt(QStringLiteral("Höhe :"), height) || loop.Gone())
            return;
        point.x = at.x;
        point.y = at.y;
        point.height = height;
        // Declared last in the loop body, so the guard is released before the next round asks for
        // a point.
        EngineCall call(*this);
        workspace_->CreateSurveyPoint(point);
    }
}

void CVelmarView::OnV2PunktSuchen() {
    CSurveyPoint point;
    const QPointer<CVelmarView> self(this);
    if (!ask_number(QStringLiteral("Punktnummer"), point) || self == nullptr)
        return;
    int found = 0;
    {
        EngineCall call(*this);
        // The record goes in with just the number typed; a hit supplies the position that the zoom
        // below uses.
        found = workspace_->FindSurveyPoint(point);
    }
    if (found == 0) {
        workspace_->ShowMessage(QStringLiteral("Punkt nicht gefunden !"));
        return;
    }
    // Same order as in the object search: scroll bars prepared from the scale before the zoom,
    // updated after it.
    PrepareScrollBars(workspace_->zoom_scale >= 1.0);
    {
        EngineCall call(*this);
        workspace_->ZoomAt(point.x, point.y);
    }
    UpdateScrollBars();
}

void CVelmarView::OnV2PunktKoordinatendateiSchreiben() {
    CDrawingWorkspace& ws = *workspace_;
    int collected = 0;
    {
        EngineCall call(*this);
        // Collecting comes before the file dialog, so a drawing without survey points never asks
        // for a file name. The NextSurveyPoint loop below depends on this call.
        collected = ws.CollectSurveyPoints();
    }
    if (collected == 0) {
        ws.ShowMessage(QStringLiteral("Keine V2-Punkte vorhanden !"));
        return;
    }
    const QPointer<CVelmarView> self(this);
    const std::optional<QString> chosen = appkit::file_dialog(appkit::make_file_request(
        false, QStringLiteral("kor"), QStringLiteral("*.kor"), QString(), PicturesFolder()));
    if (!chosen || self == nullptr)
        return;
    KorWriter writer;
    if (writer.Begin(std::filesystem::path(chosen->toStdString())) != KorWriteStatus::ok) {
        ws.ShowMessageId(res::IDS_FILE_NOT_OPENED);
        return;
    }
    {
        EngineCall call(*this);
        CSurveyPoint point;
        while (ws.NextSurveyPoint(point) == 1)
            writer.Write(point.number.data(), point.x, point.y, point.height);
    }
    if (writer.Commit() != KorWriteStatus::ok)
        ws.ShowMessageId(res::IDS_FILE_NOT_WRITTEN);
}

void CVelmarView::OnV2PunktDatenAnzeigen() {
    SetInteractionState(0);
    // The lambda runs per selection, so its return skips just the current element and does not end
    // the command.
    ForEachSelection(1, [](CDrawingWorkspace& ws) {
        // Only a survey point's symbol carries the mark beside its number: a SICAD line's
        // number association has no height.
        std::string mark;
        std::string number;
        if (ws.GetObjectAssociation(mark, kMark) == 0 || mark != "V2P" ||
            ws.GetObjectAssociation(number, kNumber) == 0) {
            ws.ShowMessage(QStringLiteral("Kein gültiger V2-Punkt !"));
            return;
        }
        CSurveyPoint point;
        // Stays 0 when the height association is absent or not 8 bytes long, and the message then
        // shows "H: 0.00".
        point.height = 0.0;
        std::string height;
        if (ws.GetObjectAssociation(height, kHeight) == 1 && height.size() == 8) {
            // ReadSurveyPoint takes the height as the symbol holds it.
            ws.ReadSurveyPoint(point);
        }
        ws.ShowMessage(QStringLiteral("No: ") + from_cp1252(number) +
                       QString::fromStdString(platform::format(" H: %.2f", point.height)));
    });
}

void CVelmarView::OnVermessungspunktVerschieben() {
    SetInteractionState(0);
    ApplyObjectBar();
    const QPointer<CVelmarView> self(this);
    const int picked = workspace_->PickSurveyPointInteractive(this);
    // The view is tested first, since the pick runs interactively. Without a pick the command ends
    // in state 0, with no drag begun.
    if (self == nullptr || picked == 0)
        return;
    {
        EngineCall call(*this);
        // The point is hidden and the view redrawn before the background buffer is created, so
        // that the buffer does not hold the point at its old place when drag state 5 begins.
        workspace_->HidePicked();
        workspace_->UpdateView();
    }
    CreateBackgroundBuffer();
    SetInteractionState(5);
    ApplyObjectBar();
}

} // namespace velmar
