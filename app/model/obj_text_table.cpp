/*
 * Ties the text values to their slots, supplies five default definitions and translates the stored
 * justification index into a two-digit code. Constructors and destructor follow the table pattern
 * of layout first and WriteFile last. The index is what the layout lists; the code is worked out
 * on request and not kept.
 */
#include "app/model/obj_text_table.h"

#include "app/res/resource_ids.h"
#include "platform/base/c_format.h"

namespace velmar {

CObjTextTable::CObjTextTable() {
    UseFormat(Format(), true);
}

CObjTextTable::CObjTextTable(Detached) {
    UseFormat(Format(), false);
}

CObjTextTable::~CObjTextTable() {
    // Needs the text slots alive, which they are until this body has finished.
    WriteFile();
}

int CObjTextTable::GetJustificationCode() const {
    const int j = GetJustification();
    // Without this test, index 9 would give 41 and index -1 would give 10, neither of them a code
    // of the 3 by 3 grid. The fallback 11 is also the code of index 0.
    if (j < 0 || j > 8)
        return 11;
    // The tens digit is the row and the units digit the column, both counted from 1: index 5 is
    // row 1, column 2, giving 10 * 2 + 2 + 1 = 23, and index 8 gives 33.
    return 10 * (j / 3 + 1) + j % 3 + 1;
}

const DefFileFormat& CObjTextTable::Format() {
    using K = FieldKind;
    // The order here is not that of the class members: height comes before width and justification
    // before frame.
    static constexpr DefField kValues[] = {
        VELMAR_SLOT_FIELD(K::integer, CObjTextTable, text_color_),
        VELMAR_SLOT_FIELD(K::integer, CObjTextTable, font_),
        VELMAR_SLOT_FIELD(K::real, CObjTextTable, letter_height_),
        VELMAR_SLOT_FIELD(K::real, CObjTextTable, letter_width_),
        VELMAR_SLOT_FIELD(K::integer, CObjTextTable, justification_),
        VELMAR_SLOT_FIELD(K::integer, CObjTextTable, frame_),
        VELMAR_SLOT_FIELD(K::integer, CObjTextTable, background_color_),
        VELMAR_SLOT_FIELD(K::integer, CObjTextTable, layer_),
    };
    static constexpr DefLine kLines[] = {{kValues, false, true}};
    static const DefFileFormat format{"OBJ_TEXT.DEF",
                                      "TEXT",
                                      kLines,
                                      {},
                                      res::IDS_OBJDEF_BAD_HEADER,
                                      nullptr,
                                      res::IDS_OBJDEF_TEXT_READ,
                                      nullptr,
                                      [](CObjDefTable& table) {
                                          auto& t = static_cast<CObjTextTable&>(table);
                                          // Only the name and the colour vary: Textdef 0 has
                                          // colour 1, Textdef 4 colour 5.
                                          for (int i = 0; i < 5; ++i) {
                                              t.AddDefinition(0);
                                              t.RenameCurrent(platform::format("Textdef %d", i));
                                              t.SetTextColor(i + 1);
                                              t.SetFont(3);
                                              t.SetLetterWidth(1.0);
                                              t.SetLetterHeight(5.0);
                                              t.SetJustification(0);
                                              t.SetFrame(0);
                                              t.SetBackgroundColor(0);
                                          }
                                      }};
    return format;
}

} // namespace velmar
