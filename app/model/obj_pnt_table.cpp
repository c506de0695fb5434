/*
 * Maps each stored value of a point definition to its slot, in one layout line of 18 fields, and
 * supplies five defaults for the table. Construction passes that layout to UseFormat, and
 * destruction calls WriteFile while the slots still exist. SetSymbolName is written out by hand
 * because, unlike the numeric setters, it has to limit what it stores. It acts on the definition
 * that is current at the time of the call.
 */
#include "app/model/obj_pnt_table.h"

#include "platform/base/c_format.h"

namespace velmar {

CObjPntTable::CObjPntTable() {
    // The derived slots are already initialised when a constructor body starts, so the layout is
    // handed over here, where its fields can be used.
    UseFormat(Format(), true);
}

CObjPntTable::CObjPntTable(Detached) {
    UseFormat(Format(), false);
}

CObjPntTable::~CObjPntTable() {
    // The slots belong to this class and are gone once a base destructor runs, so this call cannot
    // move there.
    WriteFile();
}

int CObjPntTable::SetSymbolName(const std::string& name) {
    // A longer name is cut without notice and the result is still 1. Starting at position 0,
    // substr accepts an empty name too, which clears the symbol.
    symbol_[static_cast<std::size_t>(current_)] = name.substr(0, kMaxWordLength);
    return 1;
}

const DefFileFormat& CObjPntTable::Format() {
    using K = FieldKind;
    using T = CObjPntTable;
    // Apart from layer_, which is not declared in this class, the entries cover the class's own
    // slots. The kind must match the slot's type: integer for int, real for double and word for
    // the one string.
    static constexpr DefField kValues[] = {
        VELMAR_SLOT_FIELD(K::integer, T, layer_),
        VELMAR_SLOT_FIELD(K::real, T, number_offset_x_),
        VELMAR_SLOT_FIELD(K::real, T, number_offset_y_),
        VELMAR_SLOT_FIELD(K::real, T, elev_offset_x_),
        VELMAR_SLOT_FIELD(K::real, T, elev_offset_y_),
        VELMAR_SLOT_FIELD(K::real, T, number_text_height_),
        VELMAR_SLOT_FIELD(K::real, T, number_text_width_),
        VELMAR_SLOT_FIELD(K::integer, T, number_font_),
        VELMAR_SLOT_FIELD(K::integer, T, number_color_),
        VELMAR_SLOT_FIELD(K::integer, T, number_bg_color_),
        VELMAR_SLOT_FIELD(K::real, T, elev_text_height_),
        VELMAR_SLOT_FIELD(K::real, T, elev_text_width_),
        VELMAR_SLOT_FIELD(K::integer, T, elev_font_),
        VELMAR_SLOT_FIELD(K::integer, T, elev_color_),
        VELMAR_SLOT_FIELD(K::integer, T, elev_bg_color_),
        VELMAR_SLOT_FIELD(K::integer, T, show_number_),
        VELMAR_SLOT_FIELD(K::integer, T, show_elev_),
        VELMAR_SLOT_FIELD(K::word, T, symbol_),
    };
    static constexpr DefLine kLines[] = {{kValues, false, false}};
    // The point file's two messages are fixed texts, not string-table entries.
    static const DefFileFormat format{"OBJ_PNT.DEF",
                                      "POINTS",
                                      kLines,
                                      {},
                                      0,
                                      "Fehlerhafte Objectdefinition !",
                                      0,
                                      "Fehler beim Lesen der Punktobjectdefinition !!",
                                      [](CObjDefTable& table) {
                                          auto& t = static_cast<CObjPntTable&>(table);
                                          // Nothing but the name depends on i, so the five
                                          // defaults, Punktdef 0 to Punktdef 4, start out alike.
                                          for (int i = 0; i < 5; ++i) {
                                              t.AddDefinition(0);
                                              t.RenameCurrent(platform::format("Punktdef %d", i));
                                              t.SetNumberOffsetX(1.0);
                                              t.SetNumberOffsetY(1.0);
                                              t.SetNumberTextHeight(2.5);
                                              t.SetNumberTextWidth(2.5);
                                              t.SetNumberFont(3);
                                              t.SetNumberColor(1);
                                              t.SetNumberBgColor(0);
                                              t.SetElevOffsetX(1.0);
                                              // The opposite sign to the number label's y offset
                                              // puts the two labels on different sides of the
                                              // point, so they do not start at the same place.
                                              t.SetElevOffsetY(-1.0);
                                              t.SetElevTextHeight(1.5);
                                              t.SetElevTextWidth(1.5);
                                              t.SetElevFont(3);
                                              t.SetElevColor(2);
                                              t.SetElevBgColor(0);
                                              t.SetShowNumber(1);
                                              t.SetShowElev(1);
                                              t.SetSymbolName("KREIS.VLM");
                                          }
                                      }};
    return format;
}

} // namespace velmar
