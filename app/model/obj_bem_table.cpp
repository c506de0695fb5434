/*
 * Gives dimension objects their file layout, OBJ_BEM.DEF, and their five default definitions. An
 * attached table has the base read the file through this layout when it is made and write it back
 * when it is destroyed. Two fields move with their definition on deletion but never reach the
 * file.
 */
#include "app/model/obj_bem_table.h"

#include "app/res/resource_ids.h"
#include "platform/base/c_format.h"

namespace velmar {

CObjBemTable::CObjBemTable() {
    UseFormat(Format(), true);
}

CObjBemTable::CObjBemTable(Detached) {
    UseFormat(Format(), false);
}

CObjBemTable::~CObjBemTable() {
    WriteFile();
}

int CObjBemTable::SetSymbolName(const std::string& name) {
    // Cut to the length the reader accepts: a longer word would make it refuse the whole
    // definition on the next read. A name of 130 characters is stored as its first 119.
    symbol_[static_cast<std::size_t>(current_)] = name.substr(0, kMaxWordLength);
    return 1;
}

const DefFileFormat& CObjBemTable::Format() {
    using K = FieldKind;
    using T = CObjBemTable;
    // Reader and writer both follow this order, so changing it would load existing files into the
    // wrong fields. The symbol comes last, so an empty one shifts no other value.
    static constexpr DefField kValues[] = {
        VELMAR_SLOT_FIELD(K::integer, T, line_color_),
        VELMAR_SLOT_FIELD(K::integer, T, line_type_),
        VELMAR_SLOT_FIELD(K::integer, T, line_width_),
        VELMAR_SLOT_FIELD(K::integer, T, layer_),
        VELMAR_SLOT_FIELD(K::integer, T, text_color_),
        VELMAR_SLOT_FIELD(K::integer, T, text_font_),
        VELMAR_SLOT_FIELD(K::real, T, text_height_),
        VELMAR_SLOT_FIELD(K::real, T, text_width_),
        VELMAR_SLOT_FIELD(K::real, T, dist_below_),
        VELMAR_SLOT_FIELD(K::real, T, dist_above_),
        VELMAR_SLOT_FIELD(K::real, T, dist_side_),
        VELMAR_SLOT_FIELD(K::real, T, text_gap_),
        VELMAR_SLOT_FIELD(K::integer, T, reserved_),
        VELMAR_SLOT_FIELD(K::integer, T, draw_to_point_),
        VELMAR_SLOT_FIELD(K::word, T, symbol_),
    };
    // Listed so that copy_definition_fields moves them on deletion; otherwise they would stay in
    // the slot and attach to the next definition.
    static constexpr DefField kUnstored[] = {
        VELMAR_SLOT_FIELD(K::integer, T, text_bg_color_),
        VELMAR_SLOT_FIELD(K::integer, T, align_symbols_),
    };
    static constexpr DefLine kLines[] = {{kValues, false, true}};
    // Static, because UseFormat keeps only its address.
    static const DefFileFormat format{"OBJ_BEM.DEF",
                                      "BEMASSUNG",
                                      kLines,
                                      kUnstored,
                                      res::IDS_OBJDEF_BAD_HEADER,
                                      nullptr,
                                      res::IDS_OBJDEF_DIM_READ,
                                      nullptr,
                                      [](CObjDefTable& table) {
                                          auto& t = static_cast<CObjBemTable&>(table);
                                          for (int i = 0; i < 5; ++i) {
                                              // Makes the new slot current for the setters; the
                                              // table starts empty, so i is also the slot that
                                              // reserved_, which has no setter, is indexed with.
                                              t.AddDefinition(0);
                                              t.RenameCurrent(i == 3 ? std::string("Architektur")
                                                                     : platform::format("Bema\xDF"
                                                                                        "ung %d",
                                                                                        i));
                                              t.SetLineColor(1);
                                              t.SetLineType(1);
                                              t.SetLineWidth(0);
                                              t.SetTextColor(1);
                                              t.SetTextFont(3);
                                              t.SetTextHeight(i == 3 ? 1.0 : 2.5);
                                              t.SetTextWidth(2.5);
                                              t.SetDistBelow(i == 3 ? 50.0 : i == 4 ? 0.0 : 10.0);
                                              t.SetDistAbove(i == 3 ? 25.0 : 5.0);
                                              t.SetDistSide(i == 3 ? 20.0 : 5.0);
                                              t.SetTextGap(1.0);
                                              t.reserved_[static_cast<std::size_t>(i)] =
                                                  i == 4 ? 1 : 0;
                                              t.SetDrawToPoint(i == 3 ? 0 : 1);
                                              // Slot 3 is thus written as "1 1 0 0 1 3 1.000000
                                              // 2.500000 50.000000 25.000000 20.000000 1.000000 0
                                              // 0 STRICH.VLM ", ending in this kind's trailing
                                              // blank.
                                              t.SetSymbolName(i == 3 ? "STRICH.VLM" : "KREIS.VLM");
                                          }
                                      }};
    return format;
}

} // namespace velmar
