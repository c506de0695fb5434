// Symbols made from the drawing: the selected elements saved as a symbol of the library, relative
// to a reference point the user gives, or the whole drawing relative to the origin. The part is
// first written into the scratch folder, where the symbol dialog shows it while the user names
// the symbol; then it is written into the current symbol folder under that name.
#include "app/res/resource_ids.h"
#include "app/shell/velmar_view.h"
#include "app/shell/view_engine_call.h"
#include "app/shell/view_point_loop.h"
#include "app/workspace_dialogs/symbolauswahl_dlg.h"
#include "platform/appkit/message_box.h"
#include "platform/appkit/resources.h"

#include <QPointer>

#include <filesystem>
#include <string>

namespace velmar {

namespace {

namespace appkit = platform::appkit;

// The part the dialog shows, in the scratch folder.
constexpr const char* kScratchPart = "@@Velmar";

} // namespace

int CVelmarView::SavePickedSymbol(const kelvo_point& reference) {
    CDrawingWorkspace& ws = *workspace_;
    int32_t status = 0;
    const std::filesystem::path scratch = ws.GetScratchFolder();
    {
        EngineCall call(*this);
        // The reference point stays a snap target of the drawing.
        Kelvo_snappoints_set(1, &reference, &status);
        if (scratch.empty())
            status = 1;
        else
            Kelvo_drawing_part_save(scratch.string().c_str(), kScratchPart, reference.x,
                                    reference.y, 1, &status);
    }
    if (status != 0) {
        appkit::message_box(res::IDS_PART_SAVE_FAILED);
        return -1;
    }
    std::string name;
    {
        // The view waits while the dialog works in its own engine drawing.
        EngineCall call(*this);
        CSymbolauswahlDlg dialog(ws, CSymbolauswahlDlg::kSave, window());
        dialog.m_previewFile = (scratch / kScratchPart).string();
        const int answer = dialog.DoModal();
        ws.SelectDrawing(1);
        // The preview put the held markers back through its own view: they return to their
        // places in the drawing's.
        ws.ShowWorldMarkers();
        if (answer != appkit::IDOK)
            return 0;
        name = dialog.m_symbolName;
    }
    {
        EngineCall call(*this);
        Kelvo_drawing_part_save(ws.GetSymbolDirectory().c_str(), name.c_str(), reference.x,
                                reference.y, 1, &status);
    }
    if (status != 0) {
        appkit::message_box(res::IDS_PART_SAVE_FAILED);
        return -1;
    }
    return 1;
}

void CVelmarView::OnBearbeitenSymbolErzeugen() {
    const QPointer<CVelmarView> self(this);
    PointLoop loop(*this);
    CDrawingWorkspace& ws = *workspace_;
    const QString prompt = appkit::load_string(res::IDS_REFERENCE_POINT_PROMPT);
    const auto clear = [this, &ws] {
        EngineCall call(*this);
        Kelvo_pick_clear(&ws.last_status);
    };
    clear();
    while (ws.SelectLoop(this, status_bar, 1) != 0) {
        if (self == nullptr)
            return;
        kelvo_point reference{0.0, 0.0};
        const bool given = loop.Ask(reference, prompt);
        if (self == nullptr)
            return;
        if (given) {
            ws.DrawWorldMarker(reference.x, reference.y, 1);
            const int saved = SavePickedSymbol(reference);
            if (self == nullptr)
                return;
            if (saved != 1)
                break;
        }
        clear();
    }
    if (self != nullptr)
        clear();
}

bool CVelmarView::SavePickedAsPart() {
    const QPointer<CVelmarView> self(this);
    {
        EngineCall call(*this);
        int32_t status = 0;
        Kelvo_pick_clear(&status);
        Kelvo_pick_all(1, &status);
    }
    const bool saved = SavePickedSymbol(kelvo_point{0.0, 0.0}) == 1;
    if (self != nullptr) {
        EngineCall call(*this);
        int32_t status = 0;
        Kelvo_pick_clear(&status);
    }
    return saved;
}

} // namespace velmar
