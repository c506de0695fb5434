// A whole conversion through the library's interface for one test: a fresh temporary folder as
// the current directory (the default file names are relative) holding the translation files of
// tests/fixtures/converter, element numbers from 0 and the date fixed at 3 January 2004.
#pragma once

#include "converter/dispatch.h"
#include "converter/state.h"
#include "converter_session.h"
#include "include/mtl10.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace converter_test {

// The whole-file helpers of the converter tests under the names these tests use.
inline std::string readBytes(const std::filesystem::path& path) {
    return readFile(path);
}

inline void writeBytes(const std::filesystem::path& path, std::string_view bytes) {
    writeFile(path, bytes);
}

// The text with every CR LF as LF.
inline std::string withLf(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return out;
}

// DXF lines joined by LF.
inline std::string lines(std::initializer_list<std::string_view> list) {
    return dxf(list);
}

// A DXF file of an ENTITIES section only.
inline std::string entitiesOnly(std::string_view entities) {
    return "0\nSECTION\n2\nENTITIES\n" + std::string(entities) + "0\nENDSEC\n0\nEOF\n";
}

// One element record of a drawing as the tests look at it.
struct Element {
    int type = 0;
    long visibility = 0;
    long number = 0;
    long layer = 0;
    int depth = 0; // containers around it
    std::string name;
    std::vector<int> attr;
    std::vector<double> geometry; // every number from the "gp" line on
    std::string text;             // the quoted text of a TEXT element
};

struct Drawing {
    std::vector<Element> elements;
    bool well_formed = false; // every container closed and the list ended by "ee"
};

// Reads the element records that follow a drawing header.
inline Drawing parseElements(const std::string& text) {
    Drawing d;
    int depth = 0;
    bool ended = false;
    bool in_geometry = false;
    int after_head = 0; // lines read since the element's "ep" line
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (ended)
            return d; // anything after the end of the list
        if (line == "ee") {
            if (depth == 0)
                ended = true;
            else
                --depth;
            in_geometry = false;
            continue;
        }
        if (line.rfind("ep ", 0) == 0) {
            Element e;
            std::sscanf(line.c_str(), "ep %d %ld %ld %*d %ld", &e.type, &e.visibility, &e.number,
                        &e.layer);
            e.depth = depth;
            if (e.type == 15)
                ++depth;
            d.elements.push_back(e);
            in_geometry = false;
            after_head = 0;
            continue;
        }
        if (d.elements.empty())
            continue;
        Element& e = d.elements.back();
        if (++after_head == 1) {
            // The name record: its length and the name.
            const std::size_t space = line.find(' ', 3);
            if (space != std::string::npos)
                e.name = line.substr(space + 1);
            continue;
        }
        if (line.rfind("ap", 0) == 0) {
            std::istringstream in(line.substr(2));
            int v = 0;
            while (in >> v)
                e.attr.push_back(v);
            continue;
        }
        if (line.rfind("gp", 0) == 0)
            in_geometry = true;
        if (!in_geometry)
            continue;
        const std::size_t quote = line.find('"');
        std::istringstream in(line.substr(line.rfind("gp", 0) == 0 ? 2 : 0, quote));
        double v = 0;
        while (in >> v)
            e.geometry.push_back(v);
        if (quote != std::string::npos && line.size() > quote + 1)
            e.text = line.substr(quote + 1, line.size() - quote - 2);
    }
    d.well_formed = ended && depth == 0;
    return d;
}

class Conversion {
public:
    Conversion() : previous_(std::filesystem::current_path()) {
        for (const char* name :
             {"dxfcol.txt", "dxfline.txt", "dxffonts.txt", "dxfascii.txt", "config"})
            std::filesystem::copy_file(velmar_test::fixture(std::string("converter/") + name),
                                       dir_ / name);
        std::filesystem::current_path(dir_.path());
        mtl::convResetElementNumber();
        init();
    }
    ~Conversion() {
        std::filesystem::current_path(previous_);
        mtl::mtlStateReset();
    }
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;

    // mtlDxfInit with the date of the report and the drawing header fixed.
    void init() {
        EXPECT_EQ(mtlDxfInit(), MTL_DXF_OK);
        mtl::g_mtl.date_fixed = true;
        mtl::g_mtl.fixed_day = 3;
        mtl::g_mtl.fixed_month = 1;
        mtl::g_mtl.fixed_year = 2004;
    }

    // Writes the DXF text as <name>.dxf and converts it into <name>.klv.
    int run(std::string_view dxf, const std::string& name = "plan") {
        writeBytes(dir_ / (name + ".dxf"), dxf);
        std::string buffer = name;
        return mtlDxfToKlv(buffer.data(), (name + ".klv").c_str());
    }

    std::string file(const std::string& name) const { return readBytes(dir_ / name); }
    std::string klv(const std::string& name = "plan.klv") const { return withLf(file(name)); }
    std::string report() const { return withLf(file("dxfprot.txt")); }

    // The element records of the drawing: everything after the header's point count.
    std::string elements(const std::string& name = "plan.klv") const {
        const std::string text = klv(name);
        const std::size_t gd = text.find("\ngd ");
        if (gd == std::string::npos)
            return {};
        std::size_t at = gd + 1;
        for (int i = 0; i < 5 && at != std::string::npos; ++i)
            at = text.find('\n', at) + 1;
        return text.substr(at);
    }

    Drawing drawing(const std::string& name = "plan.klv") const {
        return parseElements(elements(name));
    }

    // The numbers of the messages in the report, in order.
    std::vector<int> messages() const { return messageNumbers(report()); }

    const velmar_test::TempDir& dir() const { return dir_; }
    std::filesystem::path path(const std::string& name) const { return dir_ / name; }

private:
    velmar_test::TempDir dir_;
    std::filesystem::path previous_;
};

} // namespace converter_test
