// Area objects: the outline of a line object and a fill type and colour (OBJ_AREA.DEF).
#pragma once

#include "app/model/obj_line_table.h"

namespace velmar {

class CObjAreaTable : public CObjLineTable {
public:
    CObjAreaTable();
    explicit CObjAreaTable(Detached);
    ~CObjAreaTable();

    VELMAR_OBJDEF_FIELD(int, FillType, fill_type_)
    VELMAR_OBJDEF_FIELD(int, FillColor, fill_color_)

    static const DefFileFormat& Format();

private:
    Slots<int> fill_type_{};
    Slots<int> fill_color_{};
};

} // namespace velmar
