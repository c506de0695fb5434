// Loads arbitrary bytes as an attribute-set file, saves the record and loads the saved file
// again, which must give the same record.
#include "engine/core/attribs.h"
#include "engine/core/attribs_file.h"
#include "engine/core/attribs_set.h"
#include "fuzz_scratch_folder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const velmar_fuzz::ScratchFolder scratch("attribs");
    scratch.write("in.txt", std::string_view(reinterpret_cast<const char*>(data), size));
    static char info[1024];
    static char unit[8];
    kelvo::kv_attribs record{};
    kelvo::attribs_set_defaults(&record, info, unit, nullptr);
    if (kelvo::attribs_load(&record, scratch.file("in.txt")) != 0)
        std::abort();
    if (kelvo::attribs_save(&record, scratch.file("out.txt")) != 0)
        std::abort();
    kelvo::kv_attribs again{};
    kelvo::attribs_set_defaults(&again, info, unit, nullptr);
    if (kelvo::attribs_load(&again, scratch.file("out.txt")) != 0)
        std::abort();
    // Every value the file carries comes back as it was saved.
    for (int id : {0, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 15, 22})
        if (again.bytes[id] != record.bytes[id])
            std::abort();
    return 0;
}
