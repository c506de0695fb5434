// Writes a realistic DXF drawing: realistic_dxf ENTITIES r12|later FILE
#include "realistic_dxf.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Returns 2 for wrong arguments, 1 when the drawing cannot be written and 0 on success.
int main(int argc, char** argv) {
    if (argc != 4 || (std::strcmp(argv[2], "r12") != 0 && std::strcmp(argv[2], "later") != 0)) {
        std::fprintf(stderr, "usage: realistic_dxf ENTITIES r12|later FILE\n");
        return 2;
    }
    // The check above lets only two spellings through, so whatever is not r12 must be later.
    const auto release = std::strcmp(argv[2], "r12") == 0 ? velmar_bench::DxfRelease::r12
                                                          : velmar_bench::DxfRelease::later;
    velmar_bench::RealisticDxf info;
    if (!velmar_bench::write_realistic_dxf(argv[3], std::atoll(argv[1]), release, &info)) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    // std::int64_t is plain long on some platforms, so %lld needs the casts.
    std::printf("%lld entities, %lld bytes\n", static_cast<long long>(info.entities),
                static_cast<long long>(info.bytes));
    return 0;
}
