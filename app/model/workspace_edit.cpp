// Changes of the selected elements: their count, layer, colours and text, and the colours of a
// whole layer.
#include "app/model/drawing_workspace.h"

#include "app/res/resource_ids.h"

namespace velmar {

namespace {

// After a change of the selection: 1 done, else the message with the engine's code and 0.
int changed(CDrawingWorkspace& ws, int message_id) {
    if (ws.last_status != 0) {
        ws.ReportErrorId(message_id);
        return 0;
    }
    return 1;
}

} // namespace

int CDrawingWorkspace::CountPickedElements() {
    // The engine knows the count: no walk over the selection. The element buffer is emptied as
    // well, as callers expect.
    int32_t count = 0;
    Kelvo_pick_get_count(&count, &last_status);
    if (last_status != 0)
        count = 0;
    Kelvo_buffer_clear(&last_status);
    Kelvo_pick_clear(&last_status);
    return count;
}

int CDrawingWorkspace::SetPickedLayer(int layer) {
    Kelvo_pick_set_layer(layer, &last_status);
    return changed(*this, res::IDS_WS_LAYER_NOT_CHANGED);
}

int CDrawingWorkspace::SetPickedLineColor(int color) {
    Kelvo_pick_change_line_color(color, &last_status);
    return changed(*this, res::IDS_WS_COLOR_NOT_CHANGED);
}

int CDrawingWorkspace::SetPickedFillColor(int color) {
    Kelvo_pick_change_color(color, &last_status);
    return changed(*this, res::IDS_WS_COLOR_NOT_CHANGED);
}

int CDrawingWorkspace::SetLayerColor(int layer, int color) {
    Kelvo_pick_clear(&last_status);
    // A layer without elements answers 0 without a message.
    Kelvo_pick_layer(layer, &last_status);
    if (last_status != 0)
        return 0;
    Kelvo_pick_change_line_color(color, &last_status);
    Kelvo_pick_change_text_color(color, &last_status);
    if (changed(*this, res::IDS_WS_COLOR_NOT_CHANGED) == 0)
        return 0;
    Kelvo_pick_clear(&last_status);
    return 1;
}

int CDrawingWorkspace::ChangePickedText(const std::string& text) {
    Kelvo_pick_change_text(text.c_str(), &last_status);
    return changed(*this, res::IDS_WS_TEXT_NOT_CHANGED);
}

} // namespace velmar
