// Text objects: colour, font, letter size, frame, justification and background (OBJ_TEXT.DEF).
#pragma once

#include "app/model/obj_def_table.h"

namespace velmar {

class CObjTextTable : public CObjDefTable {
public:
    CObjTextTable();
    explicit CObjTextTable(Detached);
    ~CObjTextTable();

    VELMAR_OBJDEF_FIELD(int, TextColor, text_color_)
    VELMAR_OBJDEF_FIELD(int, Font, font_)
    VELMAR_OBJDEF_FIELD(double, LetterWidth, letter_width_)
    VELMAR_OBJDEF_FIELD(double, LetterHeight, letter_height_)
    VELMAR_OBJDEF_FIELD(int, Frame, frame_)
    VELMAR_OBJDEF_FIELD(int, Justification, justification_)
    VELMAR_OBJDEF_FIELD(int, BackgroundColor, background_color_)

    // The engine's code of the justification index 0..8 (row r, column c: 10 (r + 1) + c + 1);
    // 11 for any other index.
    int GetJustificationCode() const;

    static const DefFileFormat& Format();

private:
    Slots<int> text_color_{};
    Slots<int> font_{};
    Slots<double> letter_width_{};
    Slots<double> letter_height_{};
    Slots<int> frame_{};
    Slots<int> justification_{};
    Slots<int> background_color_{};
};

} // namespace velmar
