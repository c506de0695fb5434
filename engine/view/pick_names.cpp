// Names of the picked elements and the name files.
#include "engine/view/pick_names.h"

#include "engine/core/elem_names.h"
#include "engine/core/element.h"
#include "engine/core/engine_globals.h"
#include "engine/view/drawing_view.h"
#include "engine/view/pick.h"
#include "engine/view/pick_internal.h"
#include "platform/base/text_file.h"

#include <cstring>
#include <string>
#include <vector>

namespace kelvo {

namespace {

// Works on the names of picked elements through the first node of the pick set and writes names to
// text files. A full name is built by finding the pick path and popping it upward, putting one
// level name after another in front, after which the path is cleared. pick_write_names uses the
// same routine for each picked element by putting a one-node pick set in place of the real one for
// the length of one call. Only pick_set_name changes the drawing's data, and it marks the drawing
// modified.
inline constexpr int KV_NAMES_NONE = 40;
inline constexpr int KV_NAMES_TAKEN = 42;
inline constexpr int KV_NAMES_NOT_ONE = 51;
inline constexpr int KV_NAMES_CUT = 90;
inline constexpr int KV_NAMES_NOTHING_TO_WRITE = 50;
inline constexpr int KV_NAMES_NO_FILE = 3;
// Counts the terminating NUL, so a line written by pick_write_names has at most 255 characters of
// name.
inline constexpr int KV_FULLNAME_SIZE = 256;

// A null name counts as length 0 and so skips the uniqueness search in pick_set_name.
int name_length(const char* name) {
    return name == nullptr ? 0 : static_cast<int>(std::strlen(name));
}

std::unique_ptr<platform::TextFile> open_for_writing(const char* file_name) {
    if (file_name == nullptr)
        return nullptr;
    return platform::TextFile::open(file_name, platform::TextMode::write);
}

} // namespace

// The picked element is not left out of the search, so giving a valid top-level element its
// present name with the unique flag set answers 42.
int drawing_name_taken(const kv_drawing* drawing, const char* name, int n) {
    for (kv_list list = drawing->elements; list != nullptr; list = list_next(list))
        if (elem_name_equals(pick_element_of(list), name, n) != 0)
            return 1;
    return 0;
}

int pick_set_name(kv_drawing* drawing, const char* name, int unique) {
    if (drawing == nullptr)
        return 1;
    const int n = name_length(name);
    if (unique != 0 && n > 0 && drawing_name_taken(drawing, name, n) != 0)
        return KV_NAMES_TAKEN;
    // An empty pick set passes this test; the null element then makes elem_set_name fail, which
    // gives the same answer 51.
    if (drawing->pick_set != nullptr && list_next(drawing->pick_set) != nullptr)
        return KV_NAMES_NOT_ONE;
    if (elem_set_name(pick_first_element(drawing), name, n, 1) == 0)
        return KV_NAMES_NOT_ONE;
    drawing_mark_modified(drawing);
    return 0;
}

int pick_get_name(const kv_drawing* drawing, char* buffer, int size, int* length) {
    const int pre = pick_precondition(drawing);
    if (pre >= 0)
        return pre;
    int n = 0;
    const int answer = elem_get_name(pick_first_element(drawing), buffer, size, &n);
    if (length != nullptr)
        *length = n;
    // With size 8, a 12-character name answers 90 with 7 characters and length 12; a second call
    // with size 13 gets it whole.
    if (answer == 2)
        return 0;
    return answer == 3 ? KV_NAMES_CUT : KV_NAMES_NONE;
}

int pick_get_fullname(kv_drawing* drawing, char* buffer, int size, int* length) {
    if (length != nullptr)
        *length = 0;
    if (buffer != nullptr && size > 0)
        buffer[0] = '\0';
    const int pre = pick_precondition(drawing);
    if (pre >= 0)
        return pre;
    if (buffer == nullptr || size < 1)
        return KV_NAMES_NONE;
    int n = 0;
    if (elem_get_name(pick_first_element(drawing), buffer, size, &n) != 2) {
        buffer[0] = '\0';
        return KV_NAMES_NONE;
    }
    // The buffer already holds the element's own name here, so a failure has to empty it again.
    if (pick_path_build(drawing, 20, 0, 0) == 0) {
        buffer[0] = '\0';
        return KV_NAMES_NONE;
    }
    // Level names go in front of what was built so far while they fit.
    const char delimiter = engine_globals().delimiters[0];
    std::string full(buffer, static_cast<std::size_t>(n));
    std::vector<char> name(static_cast<std::size_t>(size));
    kv_list_node* node = nullptr;
    int depth = 0;
    // The pop drops the head before handing out a node, so the first pass already sees the
    // container and the element's own name is not repeated.
    while (pick_path_pop(drawing, &node, &depth) != 0) {
        const kv_element* level = pick_element_of(node);
        const int room = size - static_cast<int>(full.size()) - 1;
        int level_length = 0;
        // With size 16 and "door" built so far, room is 11, so a level name of up to 10 characters
        // fits along with its delimiter. A level that is skipped does not end the loop; a shorter
        // name further out can still be added.
        if (elem_get_name(level, name.data(), size, &level_length) != 2 || level_length + 1 > room)
            continue;
        full.insert(0, 1, delimiter);
        full.insert(0, name.data(), static_cast<std::size_t>(level_length));
    }
    pick_path_clear(drawing);
    std::memcpy(buffer, full.c_str(), full.size() + 1);
    if (length != nullptr)
        *length = static_cast<int>(full.size());
    return 0;
}

int pick_write_names(kv_drawing* drawing, const char* file_name) {
    if (drawing == nullptr)
        return 1;
    auto file = open_for_writing(file_name);
    if (file == nullptr)
        return KV_NAMES_NO_FILE;
    const kv_list picked = drawing->pick_set;
    if (picked == nullptr) {
        file->close();
        return KV_NAMES_NOTHING_TO_WRITE;
    }
    // Each element in turn stands alone as the first picked element.
    pick_path_clear(drawing);
    for (kv_list node = picked; node != nullptr; node = list_next(node)) {
        // The temporary node only refers to the element, so freeing it below leaves the element
        // and the real pick set's nodes alone.
        drawing->pick_set = list_insert_after(nullptr, list_value(node));
        char name[KV_FULLNAME_SIZE];
        int n = 0;
        const int answer = pick_get_fullname(drawing, name, sizeof name, &n);
        list_free(drawing->pick_set);
        drawing->pick_set = picked;
        if (answer == 0)
            file->printf("%s\n", name);
    }
    file->close();
    return 0;
}

int pick_first_name_equals(const kv_drawing* drawing, const char* name) {
    if (drawing == nullptr || drawing->pick_set == nullptr)
        return 0;
    return elem_name_equals(pick_first_element(drawing), name, name_length(name)) != 0 ? 1 : 0;
}

int drawing_write_element_names(const kv_drawing* drawing, const char* file_name) {
    if (drawing == nullptr)
        return 1;
    auto file = open_for_writing(file_name);
    if (file == nullptr)
        return KV_NAMES_NO_FILE;
    elem_list_write_names(drawing->elements, *file, "", 0);
    file->close();
    return 0;
}

} // namespace kelvo
