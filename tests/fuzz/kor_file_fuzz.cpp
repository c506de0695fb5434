// Reads arbitrary bytes as the lines of a coordinate file. A line taken must give a number
// without white space of at most 119 bytes, finite values and a code within the code length,
// and its point written back must read again equal to three decimals.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/formats/kor_file.h"

namespace {

[[noreturn]] void fail(const char* why, std::string_view line) {
    std::fprintf(stderr, "%s: %.*s\n", why, static_cast<int>(line.size()), line.data());
    std::abort();
}

bool close_enough(double a, double b) {
    return std::fabs(a - b) <= 0.0005 + std::fabs(a) * 1e-15;
}

void check_line(std::string_view line, int code_length) {
    velmar::KorRecord record;
    if (!velmar::ParseKorLine(line, code_length, record))
        return;
    if (record.number.empty() || record.number.size() > velmar::kKorNumberLength)
        fail("number length", line);
    for (const char c : record.number)
        if (c == ' ' || (c >= '\t' && c <= '\r'))
            fail("white space in the number", line);
    if (!std::isfinite(record.x) || !std::isfinite(record.y) || !std::isfinite(record.height))
        fail("a value that is not finite", line);
    if (record.code.size() > static_cast<std::size_t>(code_length))
        fail("code longer than the code length", line);
    const std::string written =
        velmar::FormatKorLine(record.number, record.x, record.y, record.height);
    velmar::KorRecord back;
    if (!velmar::ParseKorLine(written, code_length, back))
        fail("a written line does not read back", line);
    if (back.number != record.number || !back.code.empty())
        fail("the number does not read back", line);
    if (!close_enough(record.x, back.x) || !close_enough(record.y, back.y) ||
        !close_enough(record.height, back.height))
        fail("a value does not read back to three decimals", line);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const int code_length = size > 0 ? 1 + data[0] % velmar::kKorCodeLengthMax : 2;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        check_line(line, code_length);
        if (end == std::string_view::npos)
            break;
        bytes.remove_prefix(end + 1);
    }
    return 0;
}
