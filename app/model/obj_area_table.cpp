/*
 * Defines how area definitions are laid out in OBJ_AREA.DEF and which five stand in when no usable
 * file is found. The constructors hand this layout to the base, which reads the file at once if
 * attached; the destructor has it written back. Reading, writing and moving definitions all work
 * from this one layout.
 */
#include "app/model/obj_area_table.h"

#include "app/res/resource_ids.h"
#include "platform/base/c_format.h"

namespace velmar {

// The line table underneath stays detached: an area table reads and writes only its own file.
CObjAreaTable::CObjAreaTable() : CObjLineTable(kDetached) {
    // Called in the body, because the fill arrays the reader writes into exist only after the base
    // constructor has finished.
    UseFormat(Format(), true);
}

CObjAreaTable::CObjAreaTable(Detached) : CObjLineTable(kDetached) {
    UseFormat(Format(), false);
}

CObjAreaTable::~CObjAreaTable() {
    // Must run here, while the fill arrays still exist; a further call from a base destructor
    // finds the table no longer attached.
    WriteFile();
}

const DefFileFormat& CObjAreaTable::Format() {
    using K = FieldKind;
    // The order is that of the value line: default 2 is written as "3 3 3 3 0 0 0.000000
    // 0.000000".
    static constexpr DefField kValues[] = {
        VELMAR_SLOT_FIELD(K::integer, CObjAreaTable, fill_color_),
        VELMAR_SLOT_FIELD(K::integer, CObjAreaTable, fill_type_),
        VELMAR_SLOT_FIELD(K::integer, CObjAreaTable, line_color_),
        VELMAR_SLOT_FIELD(K::integer, CObjAreaTable, line_type_),
        VELMAR_SLOT_FIELD(K::integer, CObjAreaTable, line_width_),
        VELMAR_SLOT_FIELD(K::integer, CObjAreaTable, layer_),
        VELMAR_SLOT_FIELD(K::real, CObjAreaTable, base_height_),
        VELMAR_SLOT_FIELD(K::real, CObjAreaTable, object_height_),
    };
    static constexpr DefLine kLines[] = {{kValues, false, false}};
    static const DefFileFormat format{"OBJ_AREA.DEF",
                                      "AREA",
                                      kLines,
                                      {},
                                      res::IDS_OBJDEF_BAD_HEADER,
                                      nullptr,
                                      res::IDS_OBJDEF_AREA_READ,
                                      nullptr,
                                      [](CObjDefTable& table) {
                                          auto& t = static_cast<CObjAreaTable&>(table);
                                          for (int i = 0; i < 5; ++i) {
                                              t.AddDefinition(0);
                                              // The literal is split because the c after \xE4
                                              // would otherwise count as a further hex digit.
                                              t.RenameCurrent(platform::format("Fl\xE4"
                                                                               "chendef %d",
                                                                               i));
                                              t.SetFillColor(i + 1);
                                              t.SetFillType(i + 1);
                                              t.SetLineColor(i + 1);
                                              t.SetLineType(i + 1);
                                              t.SetLineWidth(0);
                                          }
                                      }};
    return format;
}

} // namespace velmar
