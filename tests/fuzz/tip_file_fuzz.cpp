// Reads arbitrary bytes as the tip file of the tip of the day, opened at a stored position with
// a stored stamp, then asks for twenty further tips. No tip may hold a CR or a line end, be
// longer than a piece, or be a line the file marks as skipped (nor the rest of one); and the
// tips must follow the file's tips in order from one of them on, none left out.
//
// Input: 4 bytes of the stored "FilePos" (little-endian, signed), 1 byte whose lowest bit says
// whether the stored "TimeStamp" differs from the file's, then the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialogs/tip_file.h"

namespace {

[[noreturn]] void fail(const char* why, const std::string& tip) {
    std::fprintf(stderr, "%s: \"%s\"\n", why, tip.c_str());
    std::abort();
}

bool skipped(std::string_view piece) {
    return piece.empty() || piece.front() == ' ' || piece.front() == '\t' || piece.front() == ';';
}

// The tips of a file in their order: lines without CR, cut into pieces of the longest tip.
std::vector<std::string> expected_tips(std::string_view bytes) {
    std::vector<std::string> tips;
    std::string line;
    const auto flush = [&] {
        for (std::size_t i = 0; i < line.size(); i += velmar::kTipLineMax) {
            std::string piece = line.substr(i, velmar::kTipLineMax);
            if (!skipped(piece))
                tips.push_back(std::move(piece));
        }
        line.clear();
    };
    for (const char c : bytes) {
        if (c == '\n')
            flush();
        else if (c != '\r')
            line.push_back(c);
    }
    flush();
    return tips;
}

void check(const std::string& tip) {
    if (tip.find_first_of("\r\n") != std::string::npos)
        fail("a tip shows a line end", tip);
    if (tip.size() > velmar::kTipLineMax)
        fail("a tip longer than a piece", tip);
    if (skipped(tip))
        fail("a skipped line shown", tip);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5)
        return 0;
    const std::int32_t stored_position = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
        static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24);
    const bool new_stamp = (data[4] & 1) != 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 5, size - 5);
    const std::vector<std::string> expected = expected_tips(bytes);

    velmar::TipFile file(bytes);
    const char* stamp = "Thu Dec 17 18:23:10 2026";
    const velmar::TipOpening opening =
        velmar::open_tips(file, stored_position, new_stamp ? "" : stamp, stamp);
    if (opening.seek_failed && (opening.tip || file.position() != 0))
        fail("a refused position read a tip", opening.tip.value_or(""));
    std::vector<std::optional<std::string>> shown;
    if (!opening.seek_failed)
        shown.push_back(opening.tip);
    for (int i = 0; i < 20; ++i)
        shown.push_back(file.next_tip());

    if (expected.empty()) {
        for (const auto& tip : shown)
            if (tip)
                fail("a tip in a file without tips", *tip);
        if (file.position() != 0)
            fail("a tipless search left its position", "");
        return 0;
    }
    for (const auto& tip : shown) {
        if (!tip)
            fail("no tip in a file with tips", expected.front());
        check(*tip);
    }
    // The tips follow the file's from one of them on; from the start after a refused position
    // or a new stamp.
    const std::size_t n = expected.size();
    const bool from_start = opening.seek_failed || new_stamp || stored_position == 0;
    for (std::size_t k = 0; k < (from_start ? 1 : n); ++k) {
        std::size_t i = 0;
        while (i < shown.size() && *shown[i] == expected[(k + i) % n])
            ++i;
        if (i == shown.size())
            return 0;
    }
    fail("tips out of order or left out", *shown.front());
}
