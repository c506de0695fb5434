// Reads arbitrary bytes as CADdy records one after another: every record the codec accepts is
// encoded again and decodes to the same record.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "app/formats/caddy_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmar::caddy;
    std::span<const std::uint8_t> rest(data, size);
    while (!rest.empty()) {
        Record record;
        const std::size_t used = DecodeRecord(rest, record);
        if (used == 0)
            break;
        if (used > rest.size())
            std::abort();
        std::array<std::uint8_t, kMaxRecord> out{};
        const std::size_t n = EncodeRecord(record, out);
        Record again;
        if (n == 0 || DecodeRecord(std::span<const std::uint8_t>(out.data(), n), again) != n ||
            !(again == record)) {
            std::fprintf(stderr, "record '%c' changed on the way round\n", record.letter);
            std::abort();
        }
        rest = rest.subspan(used);
    }
    return 0;
}
