// Line objects: colour, line type and width of new lines (OBJ_LINE.DEF).
#pragma once

#include "app/model/obj_def_table.h"

namespace velmar {

class CObjLineTable : public CObjDefTable {
public:
    CObjLineTable();
    explicit CObjLineTable(Detached);
    ~CObjLineTable();

    VELMAR_OBJDEF_FIELD(int, LineColor, line_color_)
    VELMAR_OBJDEF_FIELD(int, LineType, line_type_)
    VELMAR_OBJDEF_FIELD(int, LineWidth, line_width_)

    // Message 59033 with Yes and No: 1 for Yes.
    int AskChangeObjects() const;

    static const DefFileFormat& Format();

protected:
    Slots<int> line_color_{};
    Slots<int> line_type_{};
    Slots<int> line_width_{};
};

} // namespace velmar
