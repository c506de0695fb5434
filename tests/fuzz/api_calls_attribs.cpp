// Calls of the layer, group, current attribute, attribute-set exports.
#include "api_calls_fuzz.h"

#include <cstdio>
#include <iterator>

namespace velmar_fuzz::api {

namespace {

using IntSetter = std::int32_t (*)(std::int32_t, std::int32_t*);
using DoubleSetter = std::int32_t (*)(double, std::int32_t*);

// Turns a stream of input bytes into calls of the attribute functions, one branch for each run of
// attribs_calls. The first byte selects the branch, and the bytes after it supply function
// indices, values, pointers and file names. Numeric results land in locals and are dropped, while
// the text buffer and the files in the scratch folder outlive the call. A later call can therefore
// read back what an earlier one wrote, so the outcome depends on the sequence of calls as well as
// on the current bytes.
constexpr IntSetter int_setters[] = {
    Kelvo_layer_set,        Kelvo_group_set,        Kelvo_marker_type_set,
    Kelvo_marker_color_set, Kelvo_line_type_set,    Kelvo_line_width_set,
    Kelvo_line_color_set,   Kelvo_fill_style_set,   Kelvo_fill_type_set,
    Kelvo_fill_color_set,   Kelvo_text_font_set,    Kelvo_text_type_set,
    Kelvo_text_color_set,   Kelvo_text_bgcolor_set, Kelvo_grid_color_set,
    Kelvo_draw_colors_set,  Kelvo_curves_index_set, Kelvo_curves_n_curves_set,
    Kelvo_attribs_restore,
};
// Kept apart from the integer setters because the value has another type and is drawn with
// in.real().
constexpr DoubleSetter double_setters[] = {Kelvo_text_size_set, Kelvo_text_width_set,
                                           Kelvo_text_lfeed_set, Kelvo_text_slant_set};

// A file of the scratch folder, the folder itself, or none (empty).
std::string file_arg(Bytes& in, const std::string& dir) {
    // The names are appended to dir without a separator, so dir must already end in one. Picks 0
    // to 2 give files, 3 appends nothing and yields the folder, and 4 lies outside this array and
    // is caught before indexing.
    static const char* const names[] = {"a.atr", "b.atr", "a.klv", ""};
    const std::uint8_t pick = in.byte() % 5;
    return pick == 4 ? std::string() : dir + names[pick];
}

} // namespace

void attribs_calls(Bytes& in, const std::string& dir, std::int32_t* status) {
    // Static, so it starts as zeros and keeps its content between calls. Text fetched by cases 9
    // and 11 can come back as input to cases 8 and 10.
    static char text[1100];
    std::int32_t n = 0;
    std::int32_t m = 0;
    std::int32_t k = 0;
    double a = 0;
    double b = 0;
    // Values 0 to 14 have their own case and 15 goes to the default. A new case needs a larger
    // divisor to be reachable, which also changes what existing inputs select.
    switch (in.byte() % 16) {
    case 0:
        // The index wraps at the table's length: with 19 entries byte 20 picks entry 1. Adding or
        // moving entries changes which function a stored input calls.
        int_setters[in.byte() % std::size(int_setters)](in.small(), status);
        break;
    case 1:
        double_setters[in.byte() % std::size(double_setters)](in.real(), status);
        break;
    case 2:
        Kelvo_text_offset_set(in.real(), in.real(), status);
        break;
    case 3:
        switch (in.byte() % 4) {
        case 0:
            Kelvo_layer_get(maybe(in, &n), status);
            break;
        case 1:
            Kelvo_group_get(maybe(in, &n), status);
            break;
        case 2:
            Kelvo_curves_index_get(maybe(in, &n), status);
            break;
        default:
            Kelvo_curves_n_curves_get(maybe(in, &n), status);
            break;
        }
        break;
    case 4:
        Kelvo_text_attribs_get(maybe(in, &n), maybe(in, &m), maybe(in, &k), maybe(in, &a),
                               maybe(in, &b), status);
        break;
    case 5:
        Kelvo_text_bgcolor_get(maybe(in, &n), status);
        Kelvo_text_offset_get(maybe(in, &a), maybe(in, &b), status);
        break;
    case 6:
        Kelvo_text_width_get(maybe(in, &a), status);
        Kelvo_text_lfeed_get(maybe(in, &b), status);
        break;
    case 7:
        Kelvo_line_attribs_get(maybe(in, &n), maybe(in, &m), maybe(in, &k), status);
        Kelvo_marker_attribs_get(maybe(in, &n), maybe(in, &m), maybe(in, &k), status);
        Kelvo_fill_attribs_get(maybe(in, &n), maybe(in, &m), maybe(in, &k), status);
        break;
    case 8: {
        // Lengths around the 1024-byte storage and beyond the text.
        const std::int32_t length = in.byte() % 2 ? in.small() : in.small() * 16;
        Kelvo_symbol_info_set(maybe(in, static_cast<const char*>(text)), length, status);
        break;
    }
    case 9: {
        const std::int32_t size = in.byte() % 2 ? in.small() : in.small() * 16;
        // The buffer is passed just for sizes from 0 to 1100, its real length. Other sizes,
        // negative ones included, go with a null pointer, so the call still sees them without
        // being given storage that is too short.
        Kelvo_symbol_attribs_get(maybe(in, &n), maybe(in, &m), maybe(in, &k),
                                 size >= 0 && size <= 1100 ? maybe(in, text) : nullptr, size,
                                 status);
        break;
    }
    case 10:
        Kelvo_curves_unit_set(maybe(in, static_cast<const char*>(text)), in.small(), status);
        break;
    case 11:
        Kelvo_curves_unit_get(maybe(in, text), maybe(in, &n), status);
        break;
    case 12:
        // The number written to n is not kept. Kelvo_attribs_restore in the integer table gets its
        // argument from the input instead, so it can meet numbers that match no stored set.
        Kelvo_attribs_store(maybe(in, &n), status);
        break;
    case 13: {
        const std::string path = file_arg(in, dir);
        // An empty path becomes a null pointer here and in the load below, which exercises the
        // missing-name case.
        Kelvo_attribs_save(path.empty() ? nullptr : path.c_str(), status);
        break;
    }
    case 14: {
        const std::string path = file_arg(in, dir);
        Kelvo_attribs_load(path.empty() ? nullptr : path.c_str(), status);
        break;
    }
    default: {
        // A file of the bytes that follow, then loaded: damaged attribute-set files.
        const std::string path = file_arg(in, dir);
        // Without a name there is nothing to write, so the branch ends before opening a file.
        if (path.empty())
            break;
        std::string content;
        // At most 255 bytes are taken, fewer if the input runs out first. A length of 0 leaves the
        // content empty and tests an empty file.
        for (std::uint8_t length = in.byte(); length > 0 && !in.empty(); --length)
            content.push_back(static_cast<char>(in.byte()));
        // Opening fails when the path is the folder itself. The write is then skipped, but the
        // load below still runs on that path. Binary mode keeps the bytes unchanged on Windows.
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(content.data(), 1, content.size(), f);
            std::fclose(f);
        }
        Kelvo_attribs_load(path.c_str(), status);
        break;
    }
    }
}

} // namespace velmar_fuzz::api
