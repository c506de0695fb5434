// Reads arbitrary bytes as a chart data file. The first byte picks the reader from the table
// below (modulo its size), the second the chart kind of the small fixed layout it reads into;
// the rest is the file. Every store must stay inside the display arrays (AddressSanitizer), and
// nothing read may exceed its array's capacity.
#include "engine/core/engine_globals.h"
#include "engine/types/curves.h"
#include "fuzz_scratch_folder.h"
#include "platform/base/text_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string_view>

namespace {

using namespace kelvo;

constexpr int KINDS[] = {1, 2, 3, 4, 8, 16, 64, 66};

// The curves reader over a layout of an x item with labels and three curves of the kind, with
// value texts, 16 x positions, 40 rows after 2 skipped, every second row used.
void curves_read(platform::TextFile& in, int selector) {
    kv_curves_prim p;
    p.x_span = 16;
    p.rows = 40;
    p.first_row = 2;
    p.top_left = {0.0, 100.0};
    p.bottom_right = {160.0, 0.0};
    if (!p.item.resize(4))
        return;
    const auto kind = static_cast<std::int16_t>(KINDS[selector % std::size(KINDS)]);
    p.planes = static_cast<std::int16_t>(selector & 1);
    p.item.items[0] = {128, 5, 6, 0, 5, 0, 3, 0, {2.0, 100.0}, {18.0, -50.0}};
    for (int k = 1; k < 4; ++k)
        p.item.items[k] = {kind, 7, 4, 16, 7, 40, 3, 2, {2.0, 100.0}, {18.0, -50.0}};
    kv_curves_attr a;
    if (!a.entries.resize(3)) // one item without an entry
        return;
    a.entries.items[1].unit_length = 2;
    a.entries.items[1].unit[0] = 'k';
    a.entries.items[1].unit[1] = 'g';
    a.entries.items[1].fill_shape = 16;
    a.entries.items[2].fill_style = 1;
    kv_curves_disp d;
    if (!curves_display_make(d, p))
        return;
    kv_matrix view{};
    geo_matrix_identity(view);
    curves_layout(d, p, a, view);
    curves_data_read(in, d, p, a);
    for (std::int32_t k = 0; k < d.count; ++k) {
        const kv_curves_ditem& it = d.item[k];
        if (it.values > it.capacity || it.texts_used > it.texts.count || it.closing > 2)
            std::abort();
    }
}

using reader_fn = void (*)(platform::TextFile& in, int selector);
constexpr reader_fn READERS[] = {&curves_read};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const velmar_fuzz::ScratchFolder scratch("chart_data");
    if (size < 2)
        return 0;
    const std::string path = scratch.write(
        "chart.dat", std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2));
    engine_globals_reset();
    engine_globals_init();
    auto file = platform::TextFile::open(path, platform::TextMode::read);
    if (!file)
        std::abort();
    READERS[data[0] % std::size(READERS)](*file, data[1]);
    engine_globals_reset();
    return 0;
}
