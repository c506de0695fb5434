// What the dynamics kind modules share: the ASCII line codec and the finiteness checks.
#include "engine/types/dyna_kit.h"

#include "engine/core/klv_numbers.h"
#include "platform/base/text_file.h"

#include <cmath>

namespace kelvo {

// Checks point arrays for finite coordinates, narrows doubles to 8 bits and codes the ASCII lines.
// The writer collects its text in memory until write() hands it over in one call. The reader takes
// each field straight from the file and stops reading at the first failure, so a chain of calls
// needs one ok() check at its end.
bool dyna_finite(const kv_point* points, int n) {
    for (int k = 0; k < n; ++k) {
        if (!dyna_finite(points[k]))
            return false;
    }
    return true;
}

// fmod brings the value within -255..255 before the integer cast, which is undefined for doubles
// out of range: 300.7 gives 300, then 44.
std::uint8_t dyna_low8(double x) {
    return static_cast<std::uint8_t>(static_cast<std::int32_t>(std::fmod(std::trunc(x), 256.0)));
}

void dyna_lines_out::gap() {
    text_ += line_open_ ? " " : "   ";
    line_open_ = true;
}

dyna_lines_out& dyna_lines_out::i(std::int64_t v) {
    gap();
    klv_append_integer(text_, v);
    return *this;
}

dyna_lines_out& dyna_lines_out::d(double v) {
    gap();
    klv_append_double(text_, v);
    return *this;
}

void dyna_lines_out::end() {
    text_ += '\n';
    line_open_ = false;
}

int dyna_lines_out::write(platform::TextFile& file) const {
    return file.write(text_) ? 1 : 0;
}

dyna_lines_in& dyna_lines_in::i(std::int32_t& v) {
    ok_ = ok_ && klv_read_i32(file_, v);
    return *this;
}

dyna_lines_in& dyna_lines_in::i(std::uint8_t& v) {
    std::int32_t wide = 0;
    ok_ = ok_ && klv_read_i32(file_, wide);
    v = static_cast<std::uint8_t>(wide & 0xFF);
    return *this;
}

dyna_lines_in& dyna_lines_in::d(double& v) {
    ok_ = ok_ && klv_read_double(file_, v) && dyna_finite(v);
    return *this;
}

} // namespace kelvo
