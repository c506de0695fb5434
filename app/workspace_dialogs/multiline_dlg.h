// Dialog 185 "Multiline": the multiline definitions, one row per member line (axis, on,
// distance to the next line, colour, style, width) and one fill strip per gap between two
// lines, with layer and heights. Changes are stored without a question; elements already drawn
// keep their look.
#pragma once

#include "app/workspace_dialogs/objekt_def_dlg.h"

namespace velmar {

class CObjMultTable;

class CMultilineDlg : public CObjektDefDlg {
public:
    explicit CMultilineDlg(CObjMultTable& table, QWidget* parent = nullptr);

protected:
    void SetDefaults() override;

private:
    CObjMultTable& multilines_;
};

} // namespace velmar
