// The string table and the cursors of the program's resources, found by their ids.
//
// The program registers its tables once at start; the kit's own texts (the data-exchange
// messages) answer when the program's table has no entry of that id.
#pragma once

#include <QString>

#include <cstdint>
#include <span>

namespace platform::wnd {
struct Cursor;
}

namespace platform::appkit {

struct StringResource {
    int id;
    const char* text; // UTF-8
};

// A cursor made from 32 x 32 masks (the AND mask and the XOR mask, 128 bytes each).
struct CursorResource {
    int id;
    int hot_x;
    int hot_y;
    const std::uint8_t* and_mask;
    const std::uint8_t* xor_mask;
};

// The tables must live as long as the program (they are constant tables of app/res). A new
// cursor table frees the cursors made from the previous one; the same table again keeps them.
void set_string_table(std::span<const StringResource> table);
void set_cursor_table(std::span<const CursorResource> table);

// The text of an id; "" for an id no table holds.
QString load_string(int id);

// The cursor of an id, made once and kept until the cursor table changes; null for an unknown
// id.
const wnd::Cursor* load_cursor(int id);

} // namespace platform::appkit
