// The text-font assignment: which font of the list each of the ten font slots of the engine
// configuration names. The list is the engine's vector fonts "Vektor1".."Vektor5", then the
// smoothly scalable font families of the system in their order, at most 200 names. The dialog
// also serves the font lists of other dialogs, which construct it only to read the slot names.
#pragma once

#include <string>
#include <vector>

#include "app/dialogs/font_config.h"
#include "platform/appkit/dialog.h"

class QComboBox;

namespace velmar {

class CTextfontDlg : public platform::appkit::CDialog {
public:
    // Lists the system's fonts and reads the slots of INIT\CONFIG under the start directory.
    explicit CTextfontDlg(QWidget* parent = nullptr);
    // The same over the given system font names (CP1252).
    CTextfontDlg(std::vector<std::string> system_fonts, QWidget* parent);

    // Tells when the configuration could not be read (its slots then show the engine's defaults).
    bool OnInitDialog() override;
    void DoDataExchange(platform::appkit::DataExchange& dx) override;
    // Takes the ten choices and rewrites the slot lines of the configuration.
    void OnOK() override;

    // The name of the font of slot 0..9 (CP1252); empty for another slot.
    std::string GetSlotFontName(int slot) const;
    // The font list: the vector fonts, the system's, then names the configuration added.
    const std::vector<std::string>& FontNames() const { return names_; }

    // The smoothly scalable font families of the system in its order, CP1252, at most max_count;
    // a family whose name the code page cannot hold is left out.
    static std::vector<std::string> ScalableFontFamilies(std::size_t max_count);
    // The names the ten slots hold in the configuration now, as the dialog would show them,
    // without making the dialog: the font lists of other dialogs ask for them.
    static FontSlotValues CurrentSlotFontNames();

    FontSlotTable m_slots{}; // the list index of each slot

private:
    std::vector<std::string> names_;
    bool config_read_ = false;
    std::vector<QComboBox*> lists_;
};

} // namespace velmar
