// DXF text for the converter benchmarks: one group, its code line and value line, CR LF ended.
#pragma once

#include <string>

namespace bench_dxf {

inline void group(std::string& s, const char* code, const std::string& value) {
    s += code;
    s += "\r\n";
    s += value;
    s += "\r\n";
}

} // namespace bench_dxf
