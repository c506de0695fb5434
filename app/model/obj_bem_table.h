// Dimension objects: dimension line, extension-line distances, dimension text and boundary
// symbol (OBJ_BEM.DEF). The text background colour and "Symbole ausrichten" live only until the
// program ends; the reserved flag is kept to be written back.
#pragma once

#include "app/model/obj_def_table.h"

namespace velmar {

class CObjBemTable : public CObjDefTable {
public:
    CObjBemTable();
    explicit CObjBemTable(Detached);
    ~CObjBemTable();

    VELMAR_OBJDEF_FIELD(int, LineColor, line_color_)
    VELMAR_OBJDEF_FIELD(int, LineType, line_type_)
    VELMAR_OBJDEF_FIELD(int, LineWidth, line_width_)
    VELMAR_OBJDEF_FIELD(double, DistBelow, dist_below_)
    VELMAR_OBJDEF_FIELD(double, DistAbove, dist_above_)
    VELMAR_OBJDEF_FIELD(double, DistSide, dist_side_)
    VELMAR_OBJDEF_FIELD(double, TextGap, text_gap_)
    VELMAR_OBJDEF_FIELD(double, TextHeight, text_height_)
    VELMAR_OBJDEF_FIELD(double, TextWidth, text_width_)
    VELMAR_OBJDEF_FIELD(int, TextFont, text_font_)
    VELMAR_OBJDEF_FIELD(int, TextColor, text_color_)
    VELMAR_OBJDEF_FIELD(int, TextBgColor, text_bg_color_)
    VELMAR_OBJDEF_FIELD(int, DrawToPoint, draw_to_point_)
    VELMAR_OBJDEF_FIELD(int, AlignSymbols, align_symbols_)

    // The boundary symbol's file name (CP1252); the setter keeps at most 119 characters.
    std::string GetSymbolName() const { return symbol_[static_cast<std::size_t>(current_)]; }
    int SetSymbolName(const std::string& name);

    static const DefFileFormat& Format();

private:
    Slots<int> line_color_{};
    Slots<int> line_type_{};
    Slots<int> line_width_{};
    Slots<double> dist_below_{};
    Slots<double> dist_above_{};
    Slots<double> dist_side_{};
    Slots<double> text_gap_{};
    Slots<double> text_height_{};
    Slots<double> text_width_{};
    Slots<int> text_font_{};
    Slots<int> text_color_{};
    Slots<int> text_bg_color_{};
    Slots<std::string> symbol_{};
    Slots<int> draw_to_point_{};
    Slots<int> reserved_{};
    Slots<int> align_symbols_{};
};

} // namespace velmar
