// Real drawings: the ezdxf drawing in every release it writes, and the DXF symbols of Debian's
// librecad-data.
#include "conversion_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using converter_test::Conversion;
using converter_test::Drawing;
using converter_test::Element;

// Each test puts real input through a Conversion and checks the result code, the report and the
// element records. The seven releases of one drawing are reduced by convertRelease to a Converted,
// and the R12 one is the reference for the others. A second test feeds the same text with LF and
// with CR LF ends and expects equal output. The last test takes its files from the installed
// package, and headerClosedEarly decides which outcome it expects for each of them. Options are
// set after the Conversion is made or initialised and before run.
const char* const kReleases[] = {"R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"};

// Holds its own copies of what a conversion gave, because the Conversion itself ends when
// convertRelease returns.
struct Converted {
    int result = -1;
    std::string elements; // without element names
    std::string report;
    Drawing drawing;
};

// The element records without the name records (the handles differ between releases).
std::string withoutNames(const std::string& elements) {
    std::string out;
    std::size_t at = 0;
    // True while the line just kept was an "ep " head; the line after it is then the name record
    // and is dropped. So "ep 3", "name", "xy" becomes "ep 3", "xy".
    bool after_head = false;
    while (at < elements.size()) {
        std::size_t end = elements.find('\n', at);
        // A last line without a newline runs to the end of the text. It gets a newline in the
        // result all the same, so this difference does not show in a comparison.
        if (end == std::string::npos)
            end = elements.size();
        const std::string line = elements.substr(at, end - at);
        at = end + 1;
        if (after_head) {
            after_head = false;
            continue;
        }
        // Only position 0 is looked at, so "ep " further inside a line does not count. A dropped
        // line never comes here, so a name that itself begins with "ep " does not cause another
        // line to be dropped.
        after_head = line.rfind("ep ", 0) == 0;
        out += line;
        out += '\n';
    }
    return out;
}

Converted convertRelease(const std::string& release) {
    Conversion c;
    mtlDxfSetBlockConversion(3);
    mtlDxfSetMaxErrors(9999, 9999);
    Converted out;
    out.result = c.run(converter_test::readBytes(
        velmar_test::fixture("converter/ezdxf/drawing_" + release + ".dxf")));
    out.elements = withoutNames(c.elements());
    out.report = c.report();
    out.drawing = c.drawing();
    return out;
}

TEST(RealFiles, EzdxfDrawingIsTheSameInEveryRelease) {
    // The reference is asserted before the loop, since each comparison below would mean nothing if
    // it had failed. R12 is in the list too, so it is converted twice and must repeat its own
    // result.
    const Converted r12 = convertRelease("R12");
    ASSERT_EQ(r12.result, MTL_DXF_OK) << r12.report;
    ASSERT_TRUE(r12.drawing.well_formed);
    // Lines, circle, arcs, point, texts, solid, 3D face, two inserts (one an array) with their
    // attributes, two polylines (one with a bulge).
    EXPECT_GE(r12.drawing.elements.size(), 30u);
    for (const char* release : kReleases) {
        SCOPED_TRACE(release);
        const Converted r = convertRelease(release);
        EXPECT_EQ(r.result, MTL_DXF_OK);
        EXPECT_TRUE(r.drawing.well_formed);
        // Texts of release 2007 and later are UTF-8 in the file and CP1252 in the drawing.
        EXPECT_EQ(r.elements, r12.elements);
        // The report counts the entity types of the input, so it can differ where the elements do
        // not: R12 has neither LWPOLYLINE nor MTEXT.
        if (std::string(release) != "R12") {
            EXPECT_NE(r.report.find("LWPOLYLINE                 :       1"), std::string::npos);
            EXPECT_NE(r.report.find("MTEXT                      :       1"), std::string::npos);
        }
    }
    // The literal is split because a hex escape takes in all hex digits that follow: the c of
    // "che" and the d after \xFC would become part of the number. Each \042 is four characters in
    // the file and stands for one quotation mark; counted so, the text has 16 bytes.
    EXPECT_NE(r12.elements.find("   16 \"Gr\xFC"
                                "nfl\xE4"
                                "che \\042S\xFC"
                                "d\\042\"\n"),
              std::string::npos);
}

TEST(RealFiles, CrLfLineEndsConvertAlike) {
    const std::string lf =
        converter_test::readBytes(velmar_test::fixture("converter/entities/texts.dxf"));
    std::string crlf;
    // The fixture must have plain LF ends, or this would give two carriage returns in a row.
    for (char ch : lf) {
        if (ch == '\n')
            crlf += '\r';
        crlf += ch;
    }
    std::string results[2];
    for (int i = 0; i < 2; ++i) {
        Conversion c;
        EXPECT_EQ(c.run(i == 0 ? lf : crlf), MTL_DXF_WARNINGS);
        // Drawing and report are joined so that one comparison covers both. It holds only while
        // neither of them contains anything that changes from run to run.
        results[i] = c.file("plan.klv") + c.report();
    }
    EXPECT_EQ(results[0], results[1]);
}

// The DXF files that Debian's librecad-data installs.
std::vector<std::string> librecadFiles() {
    std::vector<std::string> files;
    // The shell runs the command, so a missing dpkg or package gives no output rather than a null
    // pipe. Both ways lead to an empty list, for which the test is skipped.
    FILE* pipe = ::popen("dpkg -L librecad-data 2>/dev/null", "r");
    if (pipe == nullptr)
        return files;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string name(line);
        // fgets keeps the newline, which would spoil the comparison of the last four characters.
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
            name.pop_back();
        // The length is tested first because substr would throw for a start before the beginning
        // of a short name. Only the two spellings match, not a mixed one such as ".Dxf".
        if (name.size() > 4 &&
            (name.substr(name.size() - 4) == ".dxf" || name.substr(name.size() - 4) == ".DXF"))
            files.push_back(name);
    }
    ::pclose(pipe);
    return files;
}

// Some symbols written by dxflib close their HEADER section early and go on with variables: the
// data between the sections is a structure fault (1000), after which the entities still convert.
bool headerClosedEarly(const std::string& dxf) {
    // A sliding window of the last three lines. It begins with empty strings, so nothing can match
    // before three lines are read.
    std::vector<std::string> last(3);
    std::size_t at = 0;
    while (at < dxf.size()) {
        std::size_t end = dxf.find('\n', at);
        if (end == std::string::npos)
            end = dxf.size();
        std::string line = dxf.substr(at, end - at);
        at = end + 1;
        const std::size_t first = line.find_first_not_of(" \t\r");
        const std::size_t past = line.find_last_not_of(" \t\r");
        // Group codes are often padded, so "  0" has to equal "0". A line of blanks only has no
        // first character and becomes empty.
        line = first == std::string::npos ? std::string() : line.substr(first, past - first + 1);
        last = {last[1], last[2], line};
        if (last[0] == "0" && last[1] == "ENDSEC" && last[2] == "9")
            return true;
    }
    return false;
}

TEST(RealFiles, EveryLibrecadSymbolConverts) {
    const std::vector<std::string> files = librecadFiles();
    if (files.empty())
        GTEST_SKIP() << "librecad-data is not installed";
    Conversion c;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        // One Conversion serves all files, so it is initialised for each of them and the options
        // are set again afterwards.
        c.init();
        mtlDxfSetBlockConversion(3);
        mtlDxfSetMaxErrors(9999, 9999);
        const std::string dxf = converter_test::readBytes(file);
        const int result = c.run(dxf);
        const std::string report = c.report();
        if (headerClosedEarly(dxf)) {
            EXPECT_EQ(result, MTL_DXF_FATAL);
            EXPECT_NE(report.find("Fatal Error Nr. 1000"), std::string::npos);
            // The first message 1000 must also be the last fatal message, so nothing fatal may
            // follow it.
            EXPECT_EQ(report.find("Fatal Error Nr. 1000"), report.rfind("Fatal Error"));
        } else {
            EXPECT_NE(result, MTL_DXF_FATAL);
            EXPECT_EQ(report.find("Fatal Error"), std::string::npos);
        }
        EXPECT_TRUE(c.drawing().well_formed);
        EXPECT_NE(report.find("Fitting of DXF Layer to KELVO Layer"), std::string::npos);
        // Stops at the first file that fails, so that one fault does not fill the log for the
        // whole package.
        if (HasFailure())
            break;
    }
}

} // namespace
