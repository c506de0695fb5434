#include "platform/appkit/resources.h"

#include <map>

#include "platform/window/window.h"

namespace platform::appkit {

namespace {

// The kit's own texts: the messages of dialog data exchange, under the ids the program's
// dialogs have always used for them.
constexpr StringResource kKitStrings[] = {
    {61712, "Bitte eine ganze Zahl eingeben."},
    {61713, "Bitte eine Zahl eingeben."},
    {61714, "Bitte eine ganze Zahl zwischen %1 und %2 eingeben."},
    {61715, "Bitte eine Zahl zwischen %1 und %2 eingeben."},
    {61716, "Bitte nicht mehr als %1 Zeichen eingeben."},
};

std::span<const StringResource> g_strings;
std::span<const CursorResource> g_cursors;

// Cursors are made on first use and kept: callers hold the pointers as handles.
std::map<int, wnd::Cursor*>& made_cursors() {
    static std::map<int, wnd::Cursor*> made;
    return made;
}

const char* find(std::span<const StringResource> table, int id) {
    for (const StringResource& s : table)
        if (s.id == id)
            return s.text;
    return nullptr;
}

} // namespace

void set_string_table(std::span<const StringResource> table) {
    g_strings = table;
}

void set_cursor_table(std::span<const CursorResource> table) {
    // The same table again keeps the cursors made from it: callers hold them as handles.
    if (table.data() == g_cursors.data() && table.size() == g_cursors.size())
        return;
    for (const auto& [id, cursor] : made_cursors())
        wnd::cursor_destroy(cursor);
    made_cursors().clear();
    g_cursors = table;
}

QString load_string(int id) {
    const char* text = find(g_strings, id);
    if (text == nullptr)
        text = find(kKitStrings, id);
    return text != nullptr ? QString::fromUtf8(text) : QString();
}

const wnd::Cursor* load_cursor(int id) {
    auto& made = made_cursors();
    if (const auto it = made.find(id); it != made.end())
        return it->second;
    for (const CursorResource& c : g_cursors) {
        if (c.id != id)
            continue;
        wnd::Cursor* cursor = wnd::cursor_create(
            c.hot_x, c.hot_y, std::span<const std::uint8_t, 128>(c.and_mask, 128),
            std::span<const std::uint8_t, 128>(c.xor_mask, 128));
        made.emplace(id, cursor);
        return cursor;
    }
    return nullptr;
}

} // namespace platform::appkit
