// The "Textfont :" lists of the text, dimension and point editors and of the text page.
#pragma once

class QComboBox;

namespace velmar {

// A font list with its control id as object name: the ten font-slot names in slot order, so the
// list position is the slot 0..9. While no slot names are installed the list is disabled and
// shows the stored number instead (its items are the numbers 0..9).
QComboBox* FontList(int id);
// Fills a font list anew with the slot names installed now; no item is chosen afterwards.
void FillFontList(QComboBox* list);

} // namespace velmar
