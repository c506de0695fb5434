// A clean converter run for one test: the state reset, the report in a temporary folder, the
// date fixed at 3 January 2004, and the messages of the report as numbers.
#pragma once

#include "converter/dxf_reader.h"
#include "converter/report.h"
#include "converter/state.h"
#include "temp_dir.h"

#include "platform/base/text_file.h"

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace converter_test {

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Lines joined by LF: {"0", "SECTION"} gives "0\nSECTION\n".
inline std::string dxf(std::initializer_list<std::string_view> lines) {
    std::string s;
    for (std::string_view l : lines) {
        s += l;
        s += '\n';
    }
    return s;
}

// The numbers of the messages in a report text, in order.
inline std::vector<int> messageNumbers(const std::string& text) {
    static const std::regex number(R"((?:Error|Warning) Nr\. (\d+))");
    std::vector<int> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number);
         it != std::sregex_iterator(); ++it)
        out.push_back(std::stoi((*it)[1].str()));
    return out;
}

class Session {
public:
    Session() {
        mtl::mtlStateReset();
        mtl::g_mtl.date_fixed = true;
        mtl::g_mtl.fixed_day = 3;
        mtl::g_mtl.fixed_month = 1;
        mtl::g_mtl.fixed_year = 2004;
        report_path_ = dir_ / "dxfprot.txt";
        EXPECT_TRUE(mtl::protOpen(report_path_.string()));
    }
    ~Session() { mtl::mtlStateReset(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // DXF text read from memory that the session keeps.
    void input(std::string text) {
        text_ = std::move(text);
        mtl::dxfOpenInputMemory(text_);
    }

    std::string report() {
        if (mtl::g_mtl.report != nullptr)
            mtl::g_mtl.report->flush();
        return readFile(report_path_);
    }

    // The numbers of the messages written so far, in order.
    std::vector<int> messages() { return messageNumbers(report()); }

    const velmar_test::TempDir& dir() const { return dir_; }
    std::filesystem::path path(const std::string& name) const { return dir_ / name; }

private:
    velmar_test::TempDir dir_;
    std::filesystem::path report_path_;
    std::string text_;
};

} // namespace converter_test
