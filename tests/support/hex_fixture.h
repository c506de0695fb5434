// Annotated byte-list fixtures and whole-file helpers for tests of binary formats.
//
// A byte-list fixture holds per line an offset (hex, checked against the bytes so far), hex byte
// strings or quoted ASCII texts, and after ';' the field's name; lines starting with '#' are
// comments.
#pragma once

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace velmar_test {

// The bytes of a byte-list fixture below tests/fixtures.
inline std::string hex_fixture(const std::string& relative) {
    std::ifstream in(fixture(relative));
    EXPECT_TRUE(in.good()) << relative;
    std::string bytes;
    std::string line;
    const std::regex token(R"("[^"]*"|\S+)");
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        line = line.substr(0, line.find(';'));
        std::istringstream fields(line);
        std::string offset;
        if (!(fields >> offset))
            continue;
        EXPECT_EQ(std::stoul(offset, nullptr, 16), bytes.size()) << relative << ": " << line;
        const std::string rest = line.substr(line.find(offset) + offset.size());
        for (std::sregex_iterator i(rest.begin(), rest.end(), token), end; i != end; ++i) {
            const std::string t = i->str();
            if (t[0] == '"') {
                bytes += t.substr(1, t.size() - 2);
                continue;
            }
            for (std::size_t k = 0; k + 1 < t.size(); k += 2)
                bytes += static_cast<char>(std::stoi(t.substr(k, 2), nullptr, 16));
        }
    }
    return bytes;
}

inline std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text with the first occurrence of `from` replaced by `to` (a failure when there is none).
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

inline void put_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace velmar_test
