// Reads arbitrary bytes as each of the six object-definition files, writes the table, reads the
// writing back and writes again: the two writings must be equal and the table within its ranges.
// No window and no file: message boxes answer at once without a Qt application.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "table_roundtrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string why = model_test::all_definition_round_trips(
        std::string_view(reinterpret_cast<const char*>(data), size));
    if (!why.empty()) {
        std::fprintf(stderr, "%s\n", why.c_str());
        std::abort();
    }
    return 0;
}
