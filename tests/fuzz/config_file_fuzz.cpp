// Reads arbitrary bytes as the engine configuration file, then looks every slot up directly and
// by logical reference. Every value a slot hands out must fit the slot.
#include "engine/core/config_file.h"
#include "engine/core/engine_globals.h"
#include "fuzz_scratch_folder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

void check_value(int status, const char* value) {
    if (status == 44 || status == 45) {
        if (value != nullptr)
            std::abort();
    } else if (value == nullptr || std::strlen(value) > 256) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const velmar_fuzz::ScratchFolder scratch("config");
    const std::string path =
        scratch.write("config.txt", std::string_view(reinterpret_cast<const char*>(data), size));

    kelvo::engine_globals_reset();
    kelvo::engine_globals_init();
    kelvo::warn_level_set(0);
    const int status = kelvo::config_read(path, 0);
    if (status != 0 && status != 88)
        std::abort();

    const char* value = nullptr;
    int type = 0;
    int index = 0;
    for (int slot = 0; slot < kelvo::KV_NLOGIDS; ++slot) {
        int got = kelvo::log_id_get(slot, value, type, index);
        check_value(got, value);
        const std::string reference =
            "_" + std::string(kelvo::kv_config_keys[static_cast<std::size_t>(slot)]);
        got = kelvo::log_name_get(reference, value, type, index);
        check_value(got, value);
    }
    // A complete read is not repeated; a failed one is tried again.
    const int again = kelvo::config_read(path, 0);
    if (status == 0 ? again != 5 : again != 0 && again != 88)
        std::abort();
    kelvo::engine_globals_reset();
    return 0;
}
