// Damaged input: drawings cut short or with changed lines, binary and empty files, an
// overlong line. Every case ends cleanly with a complete drawing file.
#include "conversion_fixture.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using converter_test::Conversion;

// Feeds the converter damaged input and checks that each run ends with a known result code. The
// ezdxf drawing is cut at many places, or split into lines, changed at random and joined again; a
// few small inputs are no DXF text at all. A stopped conversion must leave the folder as it was,
// and any other must leave a well-formed drawing. Where one Conversion serves many inputs, init
// comes before each run.
std::string ezdxfDrawing(const std::string& release) {
    return converter_test::readBytes(
        velmar_test::fixture("converter/ezdxf/drawing_" + release + ".dxf"));
}

TEST(Robustness, DrawingsCutShortEndWithTheEndOfFileMessage) {
    for (const char* release : {"R12", "R2018"}) {
        const std::string dxf = ezdxfDrawing(release);
        Conversion c;
        // Cuts at 1/64 to 59/64 of the size: for 6400 bytes at 100, 200 and so on up to 5900. The
        // last part is left out, so the end of the file is missing each time.
        for (int i = 1; i < 60; ++i) {
            const std::size_t cut = dxf.size() * static_cast<std::size_t>(i) / 64;
            SCOPED_TRACE(std::string(release) + " cut at " + std::to_string(cut));
            c.init();
            EXPECT_EQ(c.run(dxf.substr(0, cut)), MTL_DXF_FATAL);
            EXPECT_NE(c.report().find("Fatal Error Nr. 1006"), std::string::npos);
            EXPECT_FALSE(std::filesystem::exists(c.path("plan.klv")));
            if (HasFailure())
                return;
        }
    }
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        // "a\n\nb\n" gives "a", "" and "b": empty lines are kept, but a final newline adds no
        // empty line. A last line without a newline is taken to the end of the text.
        out.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return out;
}

TEST(Robustness, MutatedLinesNeverBreakTheOutput) {
    const std::vector<std::string> original = splitLines(ezdxfDrawing("R12"));
    // Covers an empty line, numbers too large for an int or a double, names that open or close a
    // nested structure, and plain group codes. Each may land on a code line or on a value line.
    const std::vector<std::string> junk = {"",      "-1",     "99999999999", "1e999",  "nan",
                                           "BLOCK", "INSERT", "ENDBLK",      "SEQEND", "38",
                                           "70",    "0",      "2",           "-32768", "*U1"};
    // With the fixed seed, the round number in a failure message is enough to find the same input
    // again.
    std::mt19937 random(20240611u);
    Conversion c;
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> lines = original;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int k = 0; k < changes; ++k) {
            // Drawn from the present size, since earlier changes of this round may have removed or
            // added a line.
            const std::size_t at = random() % lines.size();
            switch (random() % 4) {
            case 0:
                lines[at] = junk[random() % junk.size()];
                break;
            case 1:
                // Codes and values alternate by line, so one missing line swaps their roles in all
                // that follows: 8, 0, 10, 5 without the first line pairs 0 with 10.
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            case 2:
                // Shifts the pairs like a removal. Inserting an element of the vector into itself
                // is allowed; insert copes with the reference.
                lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), lines[at]);
                break;
            default:
                lines[at] = lines[random() % lines.size()];
                break;
            }
        }
        std::string dxf;
        for (const std::string& l : lines)
            dxf += l + "\n";
        SCOPED_TRACE("round " + std::to_string(round));
        c.init();
        mtlDxfSetMaxErrors(9999, 9999);
        // The folder is shared by all rounds, so a drawing from an earlier round may still be
        // there. Its state has to be noted before run for the comparison afterwards.
        const bool existed = std::filesystem::exists(c.path("plan.klv"));
        const std::string before = existed ? c.file("plan.klv") : "";
        const int result = c.run(dxf);
        EXPECT_GE(result, MTL_DXF_OK);
        EXPECT_LE(result, MTL_DXF_FATAL);
        // A stopped conversion keeps what was there; a finished one leaves a whole drawing.
        if (result == MTL_DXF_FATAL) {
            EXPECT_EQ(std::filesystem::exists(c.path("plan.klv")), existed);
            EXPECT_EQ(existed ? c.file("plan.klv") : "", before);
        } else {
            EXPECT_TRUE(c.drawing().well_formed);
        }
        if (HasFailure())
            return;
    }
}

TEST(Robustness, FilesThatAreNoDxfText) {
    struct Case {
        const char* name;
        std::string dxf;
        // Null when the case must not end with a fatal message.
        const char* fatal;
    };
    static const char kBinary[] =
        "AutoCAD Binary DXF\r\n\x1a\0\0\x01SECTION\0\x02HEADER\0\x09$ACADVER";
    // The length is given because the data contains zero bytes, at the first of which a plain C
    // string would end. sizeof also counts the terminating zero.
    const std::string binary(kBinary, sizeof kBinary);
    // The long line is the value of group 8, the layer name; the groups around it are complete, so
    // the rest can still be read.
    const std::string huge_line = std::string("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n") +
                                  std::string(10 * 1024 * 1024, 'x') +
                                  "\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n0\nEOF\n";
    const Case cases[] = {
        {"binary", binary, "Fatal Error Nr. 1000"},
        {"empty", "", "Fatal Error Nr. 1006"},
        {"one line of 10 MB", huge_line, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new one for each case, so that a drawing found afterwards cannot come from the case
        // before.
        Conversion c;
        const int result = c.run(k.dxf);
        if (k.fatal != nullptr) {
            EXPECT_EQ(result, MTL_DXF_FATAL);
            EXPECT_NE(c.report().find(k.fatal), std::string::npos);
            EXPECT_FALSE(std::filesystem::exists(c.path("plan.klv")));
        } else {
            // The overlong layer name is an error; the line is not converted.
            EXPECT_EQ(result, MTL_DXF_ERRORS);
            EXPECT_NE(c.report().find("Error Nr. 322"), std::string::npos);
            EXPECT_TRUE(c.drawing().well_formed);
        }
    }
}

} // namespace
