// The palette editor: red, green and blue sliders over the palette's entries, palette files
// (*.COL) to load and save, the import of CADdy palettes (*.RGB); OK writes INIT\colors.txt.
//
// The editor works on its own copy of the palette; the engine reads INIT\colors.txt when it sets
// up its views, so a change shows after the program is started again.
#pragma once

#include "app/dialogs/palette_file.h"
#include "platform/appkit/dialog.h"

class QSlider;
class QWidget;

namespace velmar {

class CFarbpaletteDlg : public platform::appkit::CDialog {
public:
    // Reads INIT\colors.txt under the start directory into the copy (256 black entries when it
    // cannot be read) and shows entry 0.
    explicit CFarbpaletteDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(platform::appkit::DataExchange& dx) override;
    // Writes INIT\colors.txt; a failed write keeps the dialog open and the old file.
    void OnOK() override;

    // The buttons.
    void OnLesen();      // 4: a *.COL file into the copy
    void OnSpeichern();  // 3: the copy into a *.COL file
    void OnCaddyLesen(); // 5: a CADdy *.RGB file into the copy

    PaletteTable m_palette{}; // the edited copy
    int m_red = 0;            // edit 1028, 0..255
    int m_green = 0;          // edit 1029, 0..255
    int m_blue = 0;           // edit 1030, 0..255
    int m_entry = 0;          // edit 1178, 0..126

private:
    // The shown red, green and blue into the current entry.
    void StoreShown();
    // The current entry's colour into the shown values, the sliders and the edits.
    void ShowEntry();
    // The shown values into the sliders and the edits ("%3d"), and the swatch repainted.
    void ShowValues();
    // Takes the fields' values; when one fails its check, the members keep the values they had.
    bool Exchange();
    // An edit of a component was left: the values exchanged, the sliders and the swatch follow.
    void OnComponentLeft();
    // The entry number changed: the shown colour stays with the old entry, the new one shows.
    void OnEntryChanged();
    void OnSliderMoved();

    QSlider* sliders_[3] = {};
    QWidget* swatch_ = nullptr;
    bool exchanging_ = false;
};

} // namespace velmar
