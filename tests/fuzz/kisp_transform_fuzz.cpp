// Takes arbitrary bytes up to the first line feed as a transformation string and the rest as its
// input, and decodes the whole as a view handle text. No match leaves the input as it was; a
// decoded text encodes back to itself apart from its blanks.
#include "engine/core/engine_globals.h"
#include "engine/script/kisp.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kelvo::engine_globals().log_stream = nullptr;
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::size_t nl = all.find('\n');
    const std::string_view rules = all.substr(0, nl);
    const std::string_view input = nl == std::string_view::npos ? "" : all.substr(nl + 1);
    std::string out;
    const int matched = kelvo::kisp_tr_apply(rules, input, out);
    if (matched != 1 && (matched != 0 || out != input))
        std::abort();

    std::uint32_t window = 0;
    std::uint32_t dc = 0;
    if (kelvo::kisp_view_handle_decode(all, &window, &dc) == 0) {
        auto unblanked = [](std::string_view text) {
            std::string out;
            for (const char c : text)
                if (c != ' ')
                    out += c;
            return out;
        };
        if (unblanked(kelvo::kisp_view_handle_encode(window, dc)) != unblanked(all))
            std::abort();
    }
    return 0;
}
