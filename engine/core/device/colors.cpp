// The colour table of a view: the 16 built-in colours, the colour file "colors.txt", the
// logical palette that goes with the table, and the colour getters and setters.
#include "engine/core/device/view.h"

#include "engine/core/text_helpers.h"
#include "platform/base/path_resolver.h"
#include "platform/base/text_file.h"
#include "platform/gdi/gdi.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

namespace kelvo {

namespace {

// The setters of single values return 0 for success and one of these codes otherwise.
// dev_colors_load and dev_color_table_set go the other way: 1 is success and 0 is failure.
constexpr int KV_STATUS_NO_VIEW = 6;
constexpr int KV_STATUS_BAD_INDEX = 10;
constexpr int KV_STATUS_BAD_COLOR_INDEX = 30;
constexpr int KV_STATUS_NO_WINDOW = 102;

// Reads the next white-space separated word; false at the end of the file.
bool next_word(platform::TextFile& in, std::string& word) {
    word.clear();
    int c = in.get();
    while (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v')
        c = in.get();
    // A negative value from get marks the end of the file, so a last word without a trailing line
    // break is still returned.
    while (c >= 0 && c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') {
        word.push_back(static_cast<char>(c));
        c = in.get();
    }
    return !word.empty();
}

// The next word as a 16-bit number; false at the end of the file or for anything else.
bool next_short(platform::TextFile& in, int& value) {
    std::string word;
    if (!next_word(in, word))
        return false;
    std::string_view digits = word;
    // std::from_chars accepts a minus sign but no plus sign, so a leading plus is taken off first.
    // front() is valid here because next_word succeeds only with a non-empty word.
    if (digits.front() == '+')
        digits.remove_prefix(1);
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole word has to be used up and fit 16 bits: "12a" fails on the remaining letter,
    // "40000" on the range, and a lone "+" because no digits are left.
    return !digits.empty() && ec == std::errc() && end == digits.data() + digits.size() &&
           value >= std::numeric_limits<std::int16_t>::min() &&
           value <= std::numeric_limits<std::int16_t>::max();
}

bool view_bound(const kv_view* view) {
    return view != nullptr && view->window != nullptr;
}

} // namespace

// The position is the colour index, so reordering entries changes the colour of whatever refers to
// an index: 0 is white and 1 is black.
const std::array<gdi::Color, KV_BUILTIN_COLORS> kv_builtin_colors = {
    gdi::rgb(255, 255, 255), gdi::rgb(0, 0, 0),     gdi::rgb(255, 0, 0),
    gdi::rgb(0, 255, 0),     gdi::rgb(0, 0, 255),   gdi::rgb(192, 192, 192),
    gdi::rgb(255, 255, 0),   gdi::rgb(255, 0, 255), gdi::rgb(0, 255, 255),
    gdi::rgb(210, 105, 30),  gdi::rgb(165, 42, 42), gdi::rgb(204, 50, 50),
    gdi::rgb(79, 47, 79),    gdi::rgb(176, 0, 255), gdi::rgb(188, 143, 143),
    gdi::rgb(168, 168, 168)};

// A record is five words: index, name, red, green, blue. Line breaks count as plain white space. A
// missing file gives an empty list, and the first record that is cut short or malformed ends the
// reading while the earlier ones are kept.
std::vector<kv_color_entry> colors_file_read(std::string_view dir) {
    std::vector<kv_color_entry> entries;
    const std::optional<std::filesystem::path> path =
        platform::resolve_existing(path_join(dir, "colors.txt"));
    std::error_code ec;
    if (!path || std::filesystem::is_directory(*path, ec))
        return entries;
    std::unique_ptr<platform::TextFile> in =
        platform::TextFile::open(*path, platform::TextMode::read);
    if (in == nullptr)
        return entries;
    std::string name;
    for (;;) {
        int index = 0;
        int red = 0;
        int green = 0;
        int blue = 0;
        // The name is one word of any length; it is not used.
        if (!next_short(*in, index) || !next_word(*in, name) || !next_short(*in, red) ||
            !next_short(*in, green) || !next_short(*in, blue))
            break;
        // The cast turns negative indexes into large ones, so a single comparison catches both
        // ends: -1 becomes 65535 and lands in the last slot, as does any index beyond the table.
        const int slot =
            static_cast<std::uint16_t>(index) > KV_VIEW_COLORS - 1 ? KV_VIEW_COLORS - 1 : index;
        // Only the low byte of each part is kept: 256 becomes 0 and -1 becomes 255.
        entries.push_back({slot, red & 0xff, green & 0xff, blue & 0xff});
    }
    return entries;
}

// Builds the colour table and a matching palette in layers, built-in colours, black for the rest,
// then the file's entries, and hands both to dev_color_table_set. Without a usable file the first
// two layers stand.
int dev_colors_load(kv_view* view, std::string_view dir) {
    if (!view_bound(view))
        return 0;
    std::array<gdi::Color, KV_VIEW_COLORS> table{};
    gdi::LogPalette* palette = gdi::logpalette_alloc(KV_VIEW_COLORS);
    if (palette == nullptr)
        return 0;
    const auto set_entry = [&](int index, gdi::Color table_color, gdi::Color palette_color) {
        table[static_cast<std::size_t>(index)] = table_color;
        palette->entries[static_cast<std::size_t>(index)] = {
            static_cast<std::uint8_t>(gdi::color_red(palette_color)),
            static_cast<std::uint8_t>(gdi::color_green(palette_color)),
            static_cast<std::uint8_t>(gdi::color_blue(palette_color)), gdi::palette_no_collapse};
    };
    for (int i = 0; i < KV_BUILTIN_COLORS; ++i) {
        gdi::Color c =
            gdi::nearest_color(view->target, kv_builtin_colors[static_cast<std::size_t>(i)]);
        // Where the target cannot name a nearest colour, the exact built-in value is used instead
        // of storing the invalid marker.
        if (c == gdi::color_invalid)
            c = kv_builtin_colors[static_cast<std::size_t>(i)];
        set_entry(i, c, c);
    }
    for (int i = KV_BUILTIN_COLORS; i < KV_VIEW_COLORS; ++i)
        set_entry(i, gdi::rgb(0, 0, 0), gdi::rgb(0, 0, 0));
    // These entries come last so that they override the built-in ones; when an index occurs twice,
    // the later record wins. They are stored as read, without the nearest-colour step.
    for (const kv_color_entry& e : colors_file_read(dir)) {
        const gdi::Color c = gdi::rgb(e.red, e.green, e.blue);
        set_entry(e.index, c, c);
    }
    const int result = dev_color_table_set(view, palette, KV_VIEW_COLORS, table.data());
    // A failed call may still have taken the palette, because it is stored before the table's
    // allocation is judged. It is freed here only if the view does not hold it, which avoids
    // freeing it twice.
    if (result == 0 && view->log_palette != palette)
        gdi::logpalette_free(palette);
    return result;
}

// Copies the colours but takes ownership of the palette, freeing the one held before. A null
// palette leaves the present one in place. When the arguments are refused, nothing is taken over.
int dev_color_table_set(kv_view* view, gdi::LogPalette* palette, int count,
                        const gdi::Color* colors) {
    if (!view_bound(view) || colors == nullptr || count < 0)
        return 0;
    // Copied before the old table goes: colors may be the view's own table.
    std::unique_ptr<gdi::Color[]> table(new (std::nothrow) gdi::Color[count > 0 ? count : 1]);
    if (table != nullptr)
        std::copy(colors, colors + count, table.get());
    if (palette != nullptr && palette != view->log_palette) {
        gdi::logpalette_free(view->log_palette);
        view->log_palette = palette;
    }
    // If the allocation failed, the view ends up without colours and with count 0, and
    // dev_color_get then answers 0 for each index.
    view->colors = std::move(table);
    view->color_count = view->colors != nullptr ? count : 0;
    return view->colors != nullptr ? 1 : 0;
}

// Writes the colour table alone; the palette has to exist, but its entry stays as it was. The name
// is ignored.
int dev_color_set(kv_view* view, int index, std::string_view /*name*/, int red, int green,
                  int blue) {
    if (view == nullptr)
        return KV_STATUS_NO_VIEW;
    if (view->window == nullptr || view->log_palette == nullptr || view->colors == nullptr)
        return KV_STATUS_NO_WINDOW;
    if (index < 0 || index >= view->color_count)
        return KV_STATUS_BAD_INDEX;
    view->colors[static_cast<std::size_t>(index)] = gdi::rgb(red, green, blue);
    return 0;
}

gdi::Color dev_color_get(const kv_view* view, int index) {
    if (view == nullptr || view->colors == nullptr || index < 0 || index >= view->color_count)
        return 0;
    return view->colors[static_cast<std::size_t>(index)];
}

gdi::Color dev_background_color_get(const kv_view* view) {
    return view != nullptr ? dev_color_get(view, view->bg_index) : 0;
}

gdi::Color dev_highlight_color_get(const kv_view* view) {
    return view != nullptr ? dev_color_get(view, view->hl_color) : 0;
}

// The limit is the fixed table size, not color_count. With a shorter table an index may be
// accepted that dev_color_get answers with 0. A refused index is handed back unchanged.
int dev_background_index_set(kv_view* view, int& index) {
    if (view == nullptr || index < 0 || index > KV_VIEW_COLORS - 1)
        return KV_STATUS_BAD_COLOR_INDEX;
    view->bg_index = index;
    return 0;
}

// The view keeps ownership. The pointer is valid until dev_color_table_set installs another
// palette, which frees this one.
gdi::LogPalette* view_ctx_palette_get(const kv_view* view) {
    return view != nullptr ? view->log_palette : nullptr;
}

} // namespace kelvo
