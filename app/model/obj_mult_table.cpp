/*
 * Describes multiline definitions through a layout of two lines, one with values for the whole
 * definition and one with the per-member arrays, and fills in five defaults. The arrays are
 * indexed by the current definition first and by the member second. They hold gaps between
 * neighbours rather than positions, so GetAxisDistance adds the gaps up from the axis line on each
 * call.
 */
#include "app/model/obj_mult_table.h"

#include "app/res/resource_ids.h"
#include "platform/base/c_format.h"

namespace velmar {

CObjMultTable::CObjMultTable() {
    UseFormat(Format(), true);
}

CObjMultTable::CObjMultTable(Detached) {
    UseFormat(Format(), false);
}

CObjMultTable::~CObjMultTable() {
    WriteFile();
}

double CObjMultTable::GetAxisDistance(int i) const {
    // The stored axis index is clamped on reading, so a value of 7 counts as 5 and the loops below
    // stay inside the six offsets.
    const int a = axis_line_[cur()] < 0 ? 0 : axis_line_[cur()] > 5 ? 5 : axis_line_[cur()];
    i = static_cast<int>(member(i));
    double d = 0.0;
    // Entry k is the gap between members k and k + 1, so entry 5 is not read here. With axis 1 and
    // offsets 1.0, 0.5, 0.5, 1.0, member 4 gets 0.5 + 0.5 + 1.0 = 2.0, and the second loop gives
    // member 0 the value -1.0. For the axis line itself neither loop runs and the result is 0.
    for (int k = a; k < i; ++k)
        d += offset_[cur()][static_cast<std::size_t>(k)];
    for (int k = i; k < a; ++k)
        d -= offset_[cur()][static_cast<std::size_t>(k)];
    return d;
}

namespace {

// The two first defaults differ from the general one member by member.
struct MemberDefaults {
    int line_color[6];
    int fill_type[6];
    int fill_color[6];
    double offset[6];
    int line_on[6];
};

// The two rows agree in fill types and offsets. They differ in the line colour of member 2, the
// fill colours of members 0 and 3, and the line_on value of member 2.
constexpr MemberDefaults kChanged[2] = {
    {{1, 1, 2, 1, 1, 5},
     {1, 0, 0, 1, 0, 1},
     {5, 0, 0, 5, 4, 5},
     {1.0, 0.5, 0.5, 1.0, 1.0, 1.0},
     {1, 1, 0, 1, 1, 0}},
    {{1, 1, 4, 1, 1, 5},
     {1, 0, 0, 1, 0, 1},
     {0, 0, 0, 0, 4, 5},
     {1.0, 0.5, 0.5, 1.0, 1.0, 1.0},
     {1, 1, 1, 1, 1, 0}},
};

} // namespace

const DefFileFormat& CObjMultTable::Format() {
    using K = FieldKind;
    static constexpr DefField kHead[] = {
        VELMAR_SLOT_FIELD(K::integer, CObjMultTable, layer_),
        VELMAR_SLOT_FIELD(K::axis_line, CObjMultTable, axis_line_),
        VELMAR_SLOT_FIELD(K::real, CObjMultTable, base_height_),
        VELMAR_SLOT_FIELD(K::real, CObjMultTable, object_height_),
    };
    static constexpr DefField kMember[] = {
        VELMAR_MEMBER_FIELD(K::integer, CObjMultTable, line_color_),
        VELMAR_MEMBER_FIELD(K::integer, CObjMultTable, line_type_),
        VELMAR_MEMBER_FIELD(K::integer, CObjMultTable, line_width_),
        VELMAR_MEMBER_FIELD(K::integer, CObjMultTable, fill_color_),
        VELMAR_MEMBER_FIELD(K::integer, CObjMultTable, fill_type_),
        VELMAR_MEMBER_FIELD(K::integer, CObjMultTable, line_on_),
        VELMAR_MEMBER_FIELD(K::real, CObjMultTable, offset_),
    };
    static constexpr DefLine kLines[] = {{kHead, false, false}, {kMember, true, false}};
    static const DefFileFormat format{
        "OBJ_MULT.DEF",
        "MULTILINE",
        kLines,
        {},
        res::IDS_OBJDEF_BAD_HEADER,
        nullptr,
        res::IDS_OBJDEF_MULT_READ,
        nullptr,
        [](CObjDefTable& table) {
            auto& t = static_cast<CObjMultTable&>(table);
            for (int i = 0; i < 5; ++i) {
                t.AddDefinition(0);
                t.RenameCurrent(platform::format("Multilinie %d", i + 1));
                t.SetAxisLine(1);
                for (int j = 0; j < kMembers; ++j) {
                    // From the third definition on, c is null: line and fill colours then equal
                    // the member index, and fill type, line_on and offset are 1.
                    const MemberDefaults* c = i < 2 ? &kChanged[i] : nullptr;
                    t.SetLineColor(c ? c->line_color[j] : j, j);
                    t.SetLineType(1, j);
                    t.SetLineWidth(1, j);
                    t.SetFillColor(c ? c->fill_color[j] : j, j);
                    t.SetFillType(c ? c->fill_type[j] : 1, j);
                    t.SetLineOn(c ? c->line_on[j] : 1, j);
                    t.SetOffset(c ? c->offset[j] : 1.0, j);
                }
            }
        }};
    return format;
}

} // namespace velmar
