// The attribute commands: a new layer, line colour or fill colour for every element selected, the
// line and text colours by layer, and the text of the texts clicked.
//
// Each ends the running input first. The colour choices come through the view's hooks; their
// commands are disabled while a hook is empty.
#include "app/model/text_prompt.h"
#include "app/model/value_prompt.h"
#include "app/res/resource_ids.h"
#include "app/shell/velmar_view.h"
#include "app/shell/view_engine_call.h"
#include "platform/appkit/message_box.h"
#include "platform/appkit/resources.h"
#include "platform/base/numeric.h"

#include <QPointer>

#include <cmath>

namespace velmar {

namespace {

namespace appkit = platform::appkit;

// A typed whole number, truncated towards zero: false when the prompt was cancelled, the number
// is not finite or the view went away meanwhile.
bool ask_whole(QWidget* view, int prompt, int& number) {
    const QPointer<QWidget> self(view);
    double typed = 0.0;
    if (!RunValuePrompt(appkit::load_string(prompt), typed) || !std::isfinite(typed) ||
        self == nullptr)
        return false;
    number = platform::trunc_sat<int>(typed);
    return true;
}

// The engine keeps colour numbers 0..127.
constexpr int kLastColor = 127;
constexpr int kLastFillColor = 16;
constexpr int kLastLayer = 1000;

} // namespace

void CVelmarView::OnAendernFolie() {
    SetInteractionState(0);
    int layer = 0;
    if (!ask_whole(this, res::IDS_NEW_LAYER_PROMPT, layer))
        return;
    if (layer < 1 || layer > kLastLayer) {
        appkit::message_box(res::IDS_LAYER_NOT_VALID);
        return;
    }
    ForEachSelection(1, [layer](CDrawingWorkspace& ws) { ws.SetPickedLayer(layer); });
}

void CVelmarView::OnAendernLinienfarbeAntippen() {
    SetInteractionState(0);
    if (!choose_line_color)
        return;
    const QPointer<CVelmarView> self(this);
    int color = -1;
    const bool chosen = choose_line_color(color);
    if (self == nullptr || !chosen)
        return;
    if (color < 0 || color > kLastColor) {
        appkit::message_box(res::IDS_COLOR_NOT_VALID);
        return;
    }
    ForEachSelection(1, [color](CDrawingWorkspace& ws) {
        ws.SetPickedLineColor(color);
        ws.UpdateView();
    });
}

void CVelmarView::OnAendernFuellfarbe() {
    SetInteractionState(0);
    int color = 0;
    if (!ask_whole(this, res::IDS_NEW_LINE_COLOR_PROMPT, color))
        return;
    if (color < 0 || color > kLastFillColor) {
        appkit::message_box(res::IDS_COLOR_NOT_VALID);
        return;
    }
    ForEachSelection(1, [color](CDrawingWorkspace& ws) {
        ws.SetPickedFillColor(color);
        ws.UpdateView();
    });
}

void CVelmarView::OnAendernLinienfarbeFarbzuordnung() {
    SetInteractionState(0);
    if (!choose_layer_colors)
        return;
    const QPointer<CVelmarView> self(this);
    std::array<int, 1000> colours{};
    const bool chosen = choose_layer_colors(colours);
    if (self == nullptr || !chosen)
        return;
    // Layer 0 and the layers given colour 0 keep their colours.
    EngineCall call(*this);
    for (std::size_t layer = 1; layer < colours.size(); ++layer)
        if (colours[layer] > 0)
            workspace_->SetLayerColor(static_cast<int>(layer), colours[layer]);
    workspace_->UpdateView();
}

void CVelmarView::OnAendernText() {
    SetInteractionState(0);
    const QPointer<CVelmarView> self(this);
    CDrawingWorkspace& ws = *workspace_;
    const QString prompt = appkit::load_string(res::IDS_TEXT_PROMPT);
    for (;;) {
        const int picked = ws.PickTextInteractive(this, 1);
        if (self == nullptr || picked == 0)
            return;
        // The old text is the prompt's preset; an empty answer changes nothing.
        std::string text = ws.element.text;
        const bool ok = RunTextPrompt(prompt, text);
        if (self == nullptr)
            return;
        EngineCall call(*this);
        if (ok && !text.empty()) {
            ws.ChangePickedText(text);
            ws.UpdateView();
        }
        Kelvo_pick_clear(&ws.last_status);
    }
}

void CVelmarView::OnUpdateLinienfarbeAntippen(appkit::CmdUI& ui) {
    ui.Enable(interaction_state != 2 && choose_line_color != nullptr);
}

void CVelmarView::OnUpdateLinienfarbeFarbzuordnung(appkit::CmdUI& ui) {
    ui.Enable(interaction_state != 2 && choose_layer_colors != nullptr);
}

void CVelmarView::OnUpdateAendernText(appkit::CmdUI& ui) {
    ui.Enable(interaction_state != 2 && HasTextPrompt());
}

} // namespace velmar
