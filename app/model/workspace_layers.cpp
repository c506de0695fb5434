// The selection by layers: the user ticks layers in the layer dialog and every element on them
// is selected, without changing which layers are shown.
#include "app/model/drawing_workspace.h"

#include "app/model/feedback_overlay.h"
#include "app/model/layer_dialog_slot.h"

namespace velmar {

int CDrawingWorkspace::SelectByLayers() {
    // The dialog works on the table's visibility: it starts with no layer ticked, and the
    // layers' own flags come back whichever way it closes.
    layers.SaveVisibility();
    layers.SetAllVisible(0);
    const bool ok = RunLayerDialog(layers, QStringLiteral("Elementauswahl"), view_window);
    if (ok) {
        const OverlayPause pause(view_window);
        Kelvo_pick_clear(&last_status);
        // One engine pick per ticked layer; a layer without elements adds nothing.
        for (int layer = 1; layer <= layers.GetMaxLayer(); ++layer)
            if (layers.IsVisible(layer) != 0)
                Kelvo_pick_layer(layer, &last_status);
    }
    layers.RestoreVisibility();
    return ok ? 1 : 0;
}

} // namespace velmar
