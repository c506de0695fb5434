// Multiline objects: up to six member lines drawn side by side along one path, with fills
// between neighbours (OBJ_MULT.DEF). Member accessors take the member index 0..5 last.
#pragma once

#include "app/model/obj_def_table.h"

namespace velmar {

class CObjMultTable : public CObjDefTable {
public:
    static constexpr int kMembers = 6;

    CObjMultTable();
    explicit CObjMultTable(Detached);
    ~CObjMultTable();

#define VELMAR_MULT_FIELD(Type, Name, array)                                                       \
    Type Get##Name(int i) const {                                                                  \
        return array[cur()][member(i)];                                                            \
    }                                                                                              \
    int Set##Name(Type value, int i) {                                                             \
        array[cur()][member(i)] = value;                                                           \
        return 1;                                                                                  \
    }
    VELMAR_MULT_FIELD(int, LineColor, line_color_)
    VELMAR_MULT_FIELD(int, LineType, line_type_)
    VELMAR_MULT_FIELD(int, LineWidth, line_width_)
    VELMAR_MULT_FIELD(int, FillColor, fill_color_)
    VELMAR_MULT_FIELD(int, FillType, fill_type_)
    VELMAR_MULT_FIELD(int, LineOn, line_on_)
    VELMAR_MULT_FIELD(double, Offset, offset_)
#undef VELMAR_MULT_FIELD
    VELMAR_OBJDEF_FIELD(int, AxisLine, axis_line_)

    // Signed distance of member line i from the axis line: positive after it, negative before.
    double GetAxisDistance(int i) const;

    static const DefFileFormat& Format();

private:
    using Members = std::array<int, kMembers>;
    std::size_t cur() const {
        return static_cast<std::size_t>(current_);
    }
    // Member indexes outside 0..5 use the nearest member line.
    static std::size_t member(int i) {
        return static_cast<std::size_t>(i < 0 ? 0 : i > 5 ? 5 : i);
    }

    Slots<Members> line_color_{};
    Slots<Members> line_type_{};
    Slots<Members> line_width_{};
    Slots<Members> fill_color_{};
    Slots<Members> fill_type_{};
    Slots<Members> line_on_{};
    Slots<int> axis_line_{};
    Slots<std::array<double, kMembers>> offset_{};
};

} // namespace velmar
