// Loads a drawing file without a window and prints the number of its elements (a group counts
// as one).
//
//   velmar_display_elements <engine configuration> <folder/> <file>
#include "kelvo.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: velmar_display_elements <configuration> <folder/> <file>\n", stderr);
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
    int32_t count = 0;
    Kelvo_pick_all(1, &status);
    Kelvo_pick_get_count(&count, &status);
    Kelvo_pick_clear(&status);
    Kelvo_exit(&status);
    std::printf("%d\n", static_cast<int>(count));
    return 0;
}
