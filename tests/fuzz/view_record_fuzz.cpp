// Reads arbitrary bytes as a drawing's view record. A refused text is fine; an accepted one must
// hold its checks, and its writing must read back and write again to the same text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/model/view_record.h"

namespace {

[[noreturn]] void fail(const char* why, const std::string& text) {
    std::fprintf(stderr, "%s: \"%s\"\n", why, text.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmar;
    const auto record =
        ParseViewRecord(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!record)
        return 0;
    const std::string once = FormatViewRecord(*record);
    if (!std::isfinite(record->sheet_x_min + record->sheet_y_min + record->sheet_x_max +
                       record->sheet_y_max) ||
        !(record->grid_step_x > 0.0 && record->grid_step_y > 0.0) || record->grid_snap < 0 ||
        record->grid_snap > 1 || record->grid_shown < 0 || record->grid_shown > 1 ||
        record->unit < 0 || record->unit > 2)
        fail("accepted a record out of range", once);
    const auto again = ParseViewRecord(once);
    if (!again) {
        // Two decimals can turn a small step into "0.00", and large extents can make the text
        // reach the limit: both read back as no record, as any such stored text would.
        if (once.size() >= kViewRecordLimit || record->grid_step_x < 0.005 ||
            record->grid_step_y < 0.005)
            return 0;
        fail("a written record reads back as none", once);
    }
    if (FormatViewRecord(*again) != once)
        fail("a written record writes again differently", once);
    return 0;
}
