// Point objects: a survey point drawn as a symbol with two optional labels, its number and its
// height (OBJ_PNT.DEF).
#pragma once

#include "app/model/obj_def_table.h"

namespace velmar {

// Holds one value per definition in each of its slot arrays; the same index in all of them belongs
// to the same definition. A new stored field needs a slot here, its accessors and an entry in
// Format(), since the layout there names its fields one by one.
class CObjPntTable : public CObjDefTable {
public:
    CObjPntTable();
    // Uses the same layout as the default constructor but passes false to UseFormat. Being
    // explicit, it keeps a Detached value from turning into a table unnoticed.
    explicit CObjPntTable(Detached);
    ~CObjPntTable();

    VELMAR_OBJDEF_FIELD(double, NumberOffsetX, number_offset_x_)
    VELMAR_OBJDEF_FIELD(double, NumberOffsetY, number_offset_y_)
    VELMAR_OBJDEF_FIELD(double, ElevOffsetX, elev_offset_x_)
    VELMAR_OBJDEF_FIELD(double, ElevOffsetY, elev_offset_y_)
    VELMAR_OBJDEF_FIELD(double, NumberTextHeight, number_text_height_)
    VELMAR_OBJDEF_FIELD(double, NumberTextWidth, number_text_width_)
    VELMAR_OBJDEF_FIELD(int, NumberFont, number_font_)
    VELMAR_OBJDEF_FIELD(int, NumberColor, number_color_)
    VELMAR_OBJDEF_FIELD(int, NumberBgColor, number_bg_color_)
    VELMAR_OBJDEF_FIELD(double, ElevTextHeight, elev_text_height_)
    VELMAR_OBJDEF_FIELD(double, ElevTextWidth, elev_text_width_)
    VELMAR_OBJDEF_FIELD(int, ElevFont, elev_font_)
    VELMAR_OBJDEF_FIELD(int, ElevColor, elev_color_)
    VELMAR_OBJDEF_FIELD(int, ElevBgColor, elev_bg_color_)
    VELMAR_OBJDEF_FIELD(int, ShowNumber, show_number_)
    VELMAR_OBJDEF_FIELD(int, ShowElev, show_elev_)

    // The point symbol's file name (CP1252); the setter keeps at most 119 characters.
    std::string GetSymbolName() const { return symbol_[static_cast<std::size_t>(current_)]; }
    int SetSymbolName(const std::string& name);

    // Returns a reference to one function-local static, shared by all tables of this class and
    // built on the first call.
    static const DefFileFormat& Format();

private:
    Slots<double> number_offset_x_{};
    Slots<double> number_offset_y_{};
    Slots<double> elev_offset_x_{};
    Slots<double> elev_offset_y_{};
    Slots<double> number_text_height_{};
    Slots<double> number_text_width_{};
    Slots<int> number_font_{};
    Slots<int> number_color_{};
    Slots<int> number_bg_color_{};
    Slots<double> elev_text_height_{};
    Slots<double> elev_text_width_{};
    Slots<int> elev_font_{};
    Slots<int> elev_color_{};
    Slots<int> elev_bg_color_{};
    Slots<int> show_number_{};
    Slots<int> show_elev_{};
    // GetSymbolName returns a copy of the entry, so a name fetched earlier stays the same when the
    // current definition or its symbol changes.
    Slots<std::string> symbol_{};
};

} // namespace velmar
