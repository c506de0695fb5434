// Dialog 201 "Folien-Farb-Einstellung": a colour for each layer, ten layers to a page, read from
// and written to layer colour files. The caller takes the table after OK and applies it.
#pragma once

#include <array>

#include "app/dialogs/layer_colour_file.h"
#include "platform/appkit/dialog.h"

class QLabel;

namespace velmar {

class CFarbComboBox;

class CFolienFarbDlg : public platform::appkit::CDialog {
public:
    static constexpr int kRows = 10;

    explicit CFolienFarbDlg(QWidget* parent = nullptr);

    // Fills the lists from the palette and shows the rows from the first layer on.
    bool OnInitDialog() override;
    // Takes the shown choices into the table and closes.
    void OnOK() override;

    // Takes the shown choices into the table, moves the first layer by step (kept in 1..990; a
    // step of 100 forward stops at 900) and shows the rows again.
    void Page(int step);
    void OnRead();
    void OnWrite();

    int m_first = 1;              // the layer of the top row, 1..990
    LayerColourTable m_colours{}; // entry L for layer L

private:
    // The table's entries into the rows, and the rows' choices back; a row without a choice (an
    // entry the list does not hold) keeps its entry.
    void ShowRows();
    void StoreRows();

    std::array<CFarbComboBox*, kRows> lists_{};
    std::array<QLabel*, kRows> numbers_{};
};

} // namespace velmar
