/*
 * Supplies the line-specific part of the shared definition table: a layout naming the slot behind
 * each value, and five default definitions. Both constructors hand the same static layout to
 * UseFormat and differ only in the flag; the destructor calls WriteFile whichever of them ran. The
 * default filler in Format() works on the current definition, so AddDefinition has to come before
 * the setters meant for it.
 */
#include "app/model/obj_line_table.h"

#include "app/res/resource_ids.h"
#include "platform/base/c_format.h"

namespace velmar {

CObjLineTable::CObjLineTable() {
    UseFormat(Format(), true);
}

CObjLineTable::CObjLineTable(Detached) {
    UseFormat(Format(), false);
}

CObjLineTable::~CObjLineTable() {
    // Has to run in this destructor: by the time a base destructor runs, line_color_, line_type_
    // and line_width_ are already destroyed.
    WriteFile();
}

int CObjLineTable::AskChangeObjects() const {
    return show_message(res::IDS_OBJDEF_CHANGE_OBJECTS, platform::appkit::MbButtons::yes_no) ==
                   platform::appkit::IDYES
               ? 1
               : 0;
}

const DefFileFormat& CObjLineTable::Format() {
    using K = FieldKind;
    static constexpr DefField kValues[] = {
        VELMAR_SLOT_FIELD(K::integer, CObjLineTable, line_color_),
        VELMAR_SLOT_FIELD(K::integer, CObjLineTable, line_type_),
        VELMAR_SLOT_FIELD(K::integer, CObjLineTable, line_width_),
        VELMAR_SLOT_FIELD(K::integer, CObjLineTable, layer_),
        VELMAR_SLOT_FIELD(K::real, CObjLineTable, base_height_),
        VELMAR_SLOT_FIELD(K::real, CObjLineTable, object_height_),
    };
    static constexpr DefLine kLines[] = {{kValues, false, false}};
    static const DefFileFormat format{"OBJ_LINE.DEF",
                                      "LINE",
                                      kLines,
                                      {},
                                      res::IDS_OBJDEF_BAD_HEADER,
                                      nullptr,
                                      res::IDS_OBJDEF_LINE_READ,
                                      nullptr,
                                      [](CObjDefTable& table) {
                                          auto& t = static_cast<CObjLineTable&>(table);
                                          // Names count from 0 but colours and types from 1: the
                                          // first default is Linendef 0 with colour 1 and type 1,
                                          // the last Linendef 4 with colour 5 and type 5.
                                          for (int i = 0; i < 5; ++i) {
                                              t.AddDefinition(0);
                                              t.RenameCurrent(platform::format("Linendef %d", i));
                                              t.SetLineColor(i + 1);
                                              t.SetLineType(i + 1);
                                              t.SetLineWidth(0);
                                          }
                                      }};
    return format;
}

} // namespace velmar
