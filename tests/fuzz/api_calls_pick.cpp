// Calls of the element and selection exports that the call switch leaves out.
#include "api_calls_fuzz.h"

#include "platform/base/clock.h"

#include <cstdlib>
#include <cstring>

// Showing the selection blinking pauses a second between its two phases; the fuzz target does
// not wait, so that inputs that blink run as fast as the others. It replaces the platform's
// pause for the engine archives linked into this program.
namespace platform {
// The namespace and the std::int64_t parameter must match the platform's declaration exactly.
// Another signature would make this an unrelated overload, and the engine's calls would still link
// to the real pause.
void sleep_ms(std::int64_t) {}
} // namespace platform

namespace velmar_fuzz::api {

namespace {

// The association test of a host: a match for non-empty bytes when the client word is odd.
int assoz_test(const void* bytes, std::uintptr_t client) {
    // The bytes are checked for null but not read, so no length is needed. The client word is the
    // one given to Kelvo_pick_assoz: with 5 every non-null association matches, with 4 none does.
    return bytes != nullptr && (client & 1u) != 0 ? 1 : 0;
}

// The association-change handler of a host: it frees what the engine hands back (mode 0) and
// copies on request (mode 1), refusing the copy when its user word says so.
std::uintptr_t assoz_changed(int, int, void* bytes, int length, std::uintptr_t user, int mode,
                             std::uintptr_t) {
    // This stands before the mode tests because neither mode has anything to do without bytes.
    if (bytes == nullptr)
        return 0;
    // Freeing is settled before the user word is looked at, so an odd word refuses copies but
    // never keeps a block from being freed.
    if (mode == 0) {
        // The block must come from std::malloc, as the copies made below do.
        std::free(bytes);
        return 0;
    }
    // The length test protects the conversion to std::size_t further down, where -1 would become
    // the largest possible size.
    if (mode != 1 || length < 0 || (user & 1u) != 0)
        return 0;
    // malloc(0) may return null, which the caller could not tell from a refusal. Asking for one
    // byte gives an empty association an address of its own, while the memcpy still copies zero
    // bytes.
    void* copy = std::malloc(length > 0 ? static_cast<std::size_t>(length) : 1);
    if (copy != nullptr)
        std::memcpy(copy, bytes, static_cast<std::size_t>(length));
    // The caller receives the new block and with it the duty to hand it back in mode 0. A failed
    // allocation returns 0, the same answer as a refusal.
    return reinterpret_cast<std::uintptr_t>(copy);
}

// One byte chooses the entry by its remainder: 7 % 6 is 1, so 7 gives "na*", and 5 or 11 gives the
// null pointer. The entries are literals, so the pointer stays valid after the return. Adding an
// entry changes the divisor and with it what existing inputs select.
const char* name_arg(Bytes& in) {
    static const char* const names[] = {"name", "na*", "*", "a/b", "", nullptr};
    return names[in.byte() % std::size(names)];
}

const char* file_arg(Bytes& in, const std::string& dir) {
    // The string is static because its c_str() is returned; a local one would leave the pointer
    // dangling. The pointer holds until the next call that builds a path.
    static std::string file;
    // Bytes divisible by 4 give no path, so 8 returns null and 9 goes on to the file name.
    if (in.byte() % 4 == 0)
        return nullptr;
    // Nothing is put between the two parts, so dir has to end with a separator: "x/" gives
    // "x/names.txt".
    file = dir + "names.txt";
    return file.c_str();
}

} // namespace

// One call of the selection exports: picking by box, id, name, point, layer, group and
// association; walking, showing, restacking, transforming, changing, properties, names,
// associations and inquiries.
void pick_calls(Bytes& in, const std::string& dir, std::int32_t* status) {
    // The arrays are static and keep their contents from call to call, so a case that does not
    // fill one passes on what earlier calls left there. The single values below start at zero each
    // time.
    static kelvo_point points[128];
    static char bytes[1024];
    static double values[128];
    static const char* labels[128];
    int32_t n = 0;
    int32_t m = 0;
    int32_t k = 0;
    std::uint32_t u = 0;
    double r = 0;
    kelvo_point p{};
    kelvo_point q{};
    // The remainder picks the export, for example 37 % 32 = 5, and each case then reads its own
    // arguments from the same bytes. Changing the divisor or renumbering cases gives stored inputs
    // another meaning.
    switch (in.byte() % 32) {
    case 0:
        // Inside braces the reads run left to right, so x takes its bytes before y. The two
        // corners are not sorted, so the second may lie left of or below the first.
        points[0] = {in.real(), in.real()};
        points[1] = {in.real(), in.real()};
        Kelvo_pick_bounds(maybe(in, points), in.small(), status);
        break;
    case 1:
        Kelvo_pick_id(in.word(), in.small(), status);
        break;
    case 2:
        if (in.byte() % 2)
            Kelvo_pick_name(name_arg(in), status);
        else
            Kelvo_pick_nameset(name_arg(in), status);
        break;
    case 3:
        Kelvo_pick_nearest_visible(in.small(), in.small(), in.small(), status);
        break;
    case 4:
        Kelvo_pick_next_element(in.small(), in.small(), status);
        break;
    case 5:
        Kelvo_pick_inside(in.small(), in.small(), in.small(), status);
        break;
    case 6:
        if (in.byte() % 2)
            Kelvo_pick_layer(in.small(), status);
        else
            Kelvo_pick_group(in.small(), status);
        break;
    case 7:
        // A byte divisible by 4 passes no test function. The last byte is the client word whose
        // lowest bit assoz_test answers with, so one call treats all its non-null associations
        // alike.
        Kelvo_pick_assoz(in.small(), in.byte() % 4 ? &assoz_test : nullptr, in.byte(), status);
        break;
    case 8:
        Kelvo_pick_sort_view(status);
        break;
    case 9:
        Kelvo_pick_inquire(maybe(in, &n), maybe(in, &m), maybe(in, &u), maybe(in, &k), status);
        break;
    case 10:
        Kelvo_pick_get_count(maybe(in, &n), status);
        break;
    case 11:
        Kelvo_pick_prev(maybe(in, &n), maybe(in, &m), maybe(in, &u), status);
        break;
    case 12:
        switch (in.byte() % 6) {
        case 0:
            Kelvo_pick_draw(status);
            break;
        case 1:
            Kelvo_pick_undraw(status);
            break;
        case 2:
            Kelvo_pick_highlight(status);
            break;
        case 3:
            // The pause between the two phases ends in the empty sleep_ms at the top.
            Kelvo_pick_blink(status);
            break;
        case 4:
            Kelvo_pick_update(status);
            break;
        default:
            Kelvo_pick_config(status);
            break;
        }
        break;
    case 13:
        if (in.byte() % 2)
            Kelvo_pick_set_highlight(in.small(), status);
        else
            Kelvo_pick_set_type(in.word(), in.small(), status);
        break;
    case 14:
        if (in.byte() % 2)
            Kelvo_pick_top(status);
        else
            Kelvo_pick_bottom(status);
        break;
    case 15: {
        // The six numbers are read in member order, and before the byte that chooses the export,
        // so both branches take the matrix from the same place in the input.
        const kelvo_matrix matrix{in.real(), in.real(), in.real(), in.real(), in.real(), in.real()};
        if (in.byte() % 2)
            Kelvo_pick_transform(maybe(in, &matrix), status);
        else
            Kelvo_pick_copy_transform(maybe(in, &matrix), status);
        break;
    }
    case 16:
        Kelvo_pick_mirror(in.real(), in.real(), in.real(), in.real(), status);
        break;
    case 17:
        if (in.byte() % 2)
            Kelvo_pick_copy_translate(in.real(), in.real(), status);
        else
            Kelvo_pick_copy_rotate(in.real(), in.real(), in.real(), status);
        break;
    case 18: {
        // For values from 0 up this leaves 0 to 16 points, for example 20 % 17 = 3, far below the
        // 128 that points holds. A negative remainder would skip the loop and be passed on as it
        // is.
        const auto first = static_cast<std::int16_t>(in.small() % 17);
        for (int i = 0; i < first; ++i)
            points[i] = {in.real(), in.real()};
        const auto second = static_cast<std::int16_t>(in.byte() % 2 ? in.small() : in.byte());
        // All 256 bytes are read whatever second says, so the place of the following arguments in
        // the input does not depend on it.
        for (int i = 0; i < 256; ++i)
            bytes[i] = static_cast<char>(in.byte());
        // The last byte read is replaced by a terminator, so a reader that stops at zero stays
        // inside the filled part.
        bytes[255] = '\0';
        Kelvo_pick_change_element(first, maybe(in, points), second, maybe(in, bytes), in.word(),
                                  in.word(), status);
        break;
    }
    case 19:
        if (in.byte() % 2)
            Kelvo_pick_inquire_attr(status);
        else
            Kelvo_pick_change_attr(status);
        break;
    case 20:
        switch (in.byte() % 3) {
        case 0:
            Kelvo_pick_change_color(in.small(), status);
            break;
        case 1:
            Kelvo_pick_change_line_color(in.small(), status);
            break;
        default:
            Kelvo_pick_change_text_color(in.small(), status);
            break;
        }
        break;
    case 21: {
        // The count is not limited here, so filling values and labels relies on small() giving no
        // more than their 128 entries.
        const int32_t count = in.small();
        if (in.byte() % 2) {
            for (int i = 0; i < count; ++i) {
                values[i] = in.real();
                // Both texts are literals, so the stored pointers stay valid however long labels
                // keeps them.
                labels[i] = in.byte() % 2 ? "label" : "";
            }
            // The export takes this argument as an integer, so the address of the label array
            // travels as a word, and 0 stands for no labels.
            const std::uintptr_t word =
                in.byte() % 2 ? reinterpret_cast<std::uintptr_t>(labels) : 0;
            Kelvo_pick_update_data(in.small(), count, maybe(in, values), word, status);
        } else {
            Kelvo_pick_get_data(in.small(), count, maybe(in, values), maybe(in, &n), in.small(),
                                status);
        }
        break;
    }
    case 22:
        switch (in.byte() % 5) {
        case 0:
            Kelvo_pick_set_visible(in.small(), status);
            break;
        case 1:
            Kelvo_pick_set_blinking(in.small(), status);
            break;
        case 2:
            Kelvo_pick_set_pickable(in.small(), status);
            break;
        case 3:
            Kelvo_pick_set_changable(in.small(), status);
            break;
        default:
            Kelvo_pick_set_modifiable(in.small(), status);
            break;
        }
        break;
    case 23:
        Kelvo_pick_get_state(maybe(in, &n), status);
        break;
    case 24:
        switch (in.byte() % 4) {
        case 0:
            Kelvo_pick_set_mask(in.word(), status);
            break;
        case 1:
            Kelvo_pick_set_id(in.word(), status);
            break;
        case 2:
            // The first byte decides between a small number and a full word, so both modest and
            // extreme layers are tried; the group below is read the same way.
            Kelvo_pick_set_layer(in.byte() % 2 ? in.small() : in.word(), status);
            break;
        default:
            Kelvo_pick_set_group(in.byte() % 2 ? in.small() : in.word(), status);
            break;
        }
        break;
    case 25:
        // The three calls are separate statements, so their bytes are read in this order. They
        // share one status pointer.
        Kelvo_pick_get_id(maybe(in, &u), status);
        Kelvo_pick_get_layer(maybe(in, &n), status);
        Kelvo_pick_get_group(maybe(in, &m), status);
        break;
    case 26:
        Kelvo_pick_get_fullname(maybe(in, bytes), in.small(), maybe(in, &n), status);
        break;
    case 27:
        if (in.byte() % 2)
            Kelvo_pick_write_names(file_arg(in, dir), status);
        else
            Kelvo_write_names_elements(file_arg(in, dir), status);
        break;
    case 28:
        // The second argument is the user word of assoz_changed: an odd byte makes the handler
        // refuse copies, an even one lets it make them. No handler is passed when the first test
        // finds a multiple of 4.
        Kelvo_assoz_handler_set(in.byte() % 4 ? &assoz_changed : nullptr, in.byte(), status);
        break;
    case 29:
        if (in.byte() % 2)
            Kelvo_pick_inquire_bounds(maybe(in, &p), maybe(in, &q), status);
        else
            Kelvo_pick_inquire_distance(in.real(), in.real(), maybe(in, &r), status);
        break;
    case 30:
        switch (in.byte() % 3) {
        case 0:
            Kelvo_pick_inquire_length(maybe(in, &r), status);
            break;
        case 1:
            Kelvo_pick_inquire_area(maybe(in, &r), status);
            break;
        default:
            Kelvo_pick_inquire_point(in.real(), maybe(in, &p), status);
            break;
        }
        break;
    // Only the remainder 31 arrives here. The points array is passed without being filled first.
    default:
        Kelvo_pick_inquire_lines(in.small(), in.small(), in.small(), maybe(in, points),
                                 maybe(in, &n), status);
        break;
    }
}

} // namespace velmar_fuzz::api
