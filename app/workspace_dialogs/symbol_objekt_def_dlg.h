// An object-definition editor whose definitions name a symbol file (dimension and point
// objects): a button runs the symbol chooser and stores the chosen file at once, without the
// store step, and a control shows the current definition's symbol.
#pragma once

#include "app/workspace_dialogs/objekt_def_dlg.h"

#include <functional>
#include <string>

namespace velmar {

class CDrawingWorkspace;

// The symbol name of a table's current definition (CP1252).
struct SymbolAccess {
    std::function<std::string()> get;
    std::function<void(const std::string&)> set;
};

template <class Table>
SymbolAccess SymbolOf(Table& table) {
    return {[&table] { return table.GetSymbolName(); },
            [&table](const std::string& name) { table.SetSymbolName(name); }};
}

class CSymbolObjektDefDlg : public CObjektDefDlg {
protected:
    CSymbolObjektDefDlg(CObjDefTable& table, const QString& caption, bool ask_delete,
                        CDrawingWorkspace& workspace, SymbolAccess symbol, QWidget* parent);

    // The button of that id; display_id is the editor's control showing the name.
    QPushButton* SymbolButton(int id, const QString& text, int display_id);
    // Also shows the symbol when the fields are shown.
    void DoDataExchange(platform::appkit::DataExchange& dx) override;

    CDrawingWorkspace& workspace_;

private:
    // Runs the chooser. A file name the definition file could not give back (over 119
    // characters, or with a blank, which ends the name when it is read) is refused with 59055
    // and the old symbol kept.
    void OnChooseSymbol();
    void ShowSymbol();

    SymbolAccess symbol_;
    int display_id_ = 0;
};

} // namespace velmar
