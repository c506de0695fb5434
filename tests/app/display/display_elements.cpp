// Loads a drawing file without a window and prints the number of its elements (a group counts
// as one). With "list" it prints one line per top-level element instead: its type, its group,
// whether it carries the associations 6 (multiline piece), 7 (multiline axis) and 5 (dimension
// text), its association 8 (symbol name, "-" when absent), and for a line its two points (x1 y1
// x2 y2).
//
//   velmar_display_elements <engine configuration> <folder/> <file> [list]
#include "kelvo.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The reached element's association, empty when it has none.
std::string assoz(int32_t number) {
    int32_t flags = 0;
    const void* bytes = nullptr;
    int32_t length = 0;
    int32_t status = 0;
    Kelvo_pick_get_assoz(number, &flags, &bytes, &length, &status);
    if (status != 0 || bytes == nullptr || length <= 0)
        return {};
    return {static_cast<const char*>(bytes), static_cast<std::size_t>(length)};
}

// The reached line's two points.
void print_points() {
    // The room asked for may exceed the line's two points.
    kelvo_point points[256] = {};
    int32_t type = 0, count = 256, second = 0, status = 0;
    char bytes[512] = {};
    uint32_t id = 0, mask = 0;
    Kelvo_pick_inquire_element(&type, &count, points, &second, bytes, &id, &mask, &status);
    if (status == 0 && count == 2)
        std::printf(" %.6f %.6f %.6f %.6f", points[0].x, points[0].y, points[1].x, points[1].y);
}

// Walks the top-level elements, one line each.
void list_elements() {
    int32_t depth = 0;
    int32_t type = 0;
    uint32_t mask = 0;
    int32_t status = 0;
    Kelvo_pick_first(&depth, &type, &mask, &status);
    for (int32_t step = Kelvo_pick_down(&depth, &type, &mask, &status); step == 0;
         step = Kelvo_pick_next(&depth, &type, &mask, &status)) {
        int32_t group = 0;
        int32_t s = 0;
        Kelvo_pick_get_group(&group, &s);
        std::string name = assoz(8);
        for (char& c : name)
            if (static_cast<unsigned char>(c) <= ' ')
                c = '_';
        std::printf("%d %d %d %d %d %s", static_cast<int>(type), static_cast<int>(group),
                    assoz(6).empty() ? 0 : 1, assoz(7).empty() ? 0 : 1, assoz(5).empty() ? 0 : 1,
                    name.empty() ? "-" : name.c_str());
        if (type == KELVO_LINE)
            print_points();
        std::printf("\n");
    }
    Kelvo_pick_clear(&status);
}

} // namespace

int main(int argc, char** argv) {
    const bool list = argc == 5 && std::strcmp(argv[4], "list") == 0;
    if (argc != 4 && !list) {
        std::fputs("usage: velmar_display_elements <configuration> <folder/> <file> [list]\n",
                   stderr);
        return 2;
    }
    int32_t status = 0;
    if (Kelvo_init(argv[1], KELVO_INIT_WINDOW, &status) != 0) {
        std::fprintf(stderr, "the engine did not start: %d\n", status);
        return 1;
    }
    if (Kelvo_drawing_load(argv[2], argv[3], 1, &status) != 0) {
        std::fprintf(stderr, "%s%s not loaded: %d\n", argv[2], argv[3], status);
        Kelvo_exit(&status);
        return 1;
    }
    if (list) {
        list_elements();
    } else {
        int32_t count = 0;
        Kelvo_pick_all(1, &status);
        Kelvo_pick_get_count(&count, &status);
        Kelvo_pick_clear(&status);
        std::printf("%d\n", static_cast<int>(count));
    }
    Kelvo_exit(&status);
    return 0;
}
