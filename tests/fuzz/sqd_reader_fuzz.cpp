// Reads arbitrary bytes as an SQD file with every pass, as the import dialog does. Every pass
// must end; every element must have finite coordinates, every area three points or more and
// every symbol a plain name.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/formats/sqd_reader.h"
#include "app/model/symbol_name.h"
#include "fuzz_scratch_folder.h"
#include "sqd_recording_target.h"

namespace {

// Aborting is what reports a finding: libFuzzer keeps the input that led to the crash, and the
// line on stderr tells which rule it broke.
[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "%s\n", why);
    std::abort();
}

// Rejects NaN and both infinities; finite values of whatever size pass.
void check(velmar::SicadPoint p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        fail("a coordinate is not finite");
}

// Stands between the reader and the recording base: each override that takes an element checks its
// values first, then hands them on unchanged and returns the base's answer, so the checks do not
// alter what the reader is told.
class CheckingTarget : public velmar_test::SqdRecordingTarget {
public:
    CheckingTarget() { symbol_files.clear(); }
    bool SurveyPoint(const velmar::CSurveyPoint& point) override {
        check({point.x, point.y});
        return SqdRecordingTarget::SurveyPoint(point);
    }
    bool Line(velmar::SicadPoint a, velmar::SicadPoint b, const velmar::SicadLineStyle& style,
              const std::string& name) override {
        check(a);
        check(b);
        return SqdRecordingTarget::Line(a, b, style, name);
    }
    bool Area(const std::vector<velmar::SicadPoint>& points, const std::string& object_name,
              int layer) override {
        // Checked before the points themselves, so an empty list fails here rather than passing
        // the loop unseen.
        if (points.size() < 3)
            fail("an area of fewer than three points");
        for (const auto& p : points)
            check(p);
        return SqdRecordingTarget::Area(points, object_name, layer);
    }
    // Says yes to each plain name without asking the base, so whether a symbol counts as present
    // does not depend on the list emptied in the constructor.
    bool SymbolExists(const std::string& name) override {
        if (!velmar::IsPlainSymbolName(name))
            fail("a symbol name that is not plain");
        return true;
    }
    bool Symbol(velmar::SicadPoint at, double angle, double factor, const std::string& name,
                int layer) override {
        check(at);
        if (!std::isfinite(angle) || !std::isfinite(factor))
            fail("a symbol's angle or factor is not finite");
        // The name is tested again on delivery, so the rule holds for what is drawn and not just
        // for what was asked of SymbolExists.
        if (!velmar::IsPlainSymbolName(name))
            fail("a symbol name that is not plain");
        return SqdRecordingTarget::Symbol(at, angle, factor, name, layer);
    }
    bool Text(const velmar::SicadText& t) override {
        check(t.at);
        if (t.text.empty())
            fail("an empty text");
        return SqdRecordingTarget::Text(t);
    }
    bool Circle(velmar::SicadPoint c, double r, const velmar::SicadLineStyle& style) override {
        check(c);
        // The radius goes in as both coordinates to reuse the finiteness test; a zero or negative
        // radius is not refused.
        check({r, r});
        return SqdRecordingTarget::Circle(c, r, style);
    }
    bool Arc(velmar::SicadPoint c, velmar::SicadPoint a, velmar::SicadPoint b,
             const velmar::SicadLineStyle& style) override {
        check(c);
        check(a);
        check(b);
        return SqdRecordingTarget::Arc(c, a, b, style);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static, so the folder is set up on the first input and shared by later runs in the process.
    static const velmar_fuzz::ScratchFolder folder("sqd_reader");
    const std::string path =
        folder.write("in.sqd", std::string_view(reinterpret_cast<const char*>(data), size));
    CheckingTarget target;
    velmar::CSicadReader reader(target, path);
    if (reader.Open() != 0)
        fail("the file did not open");
    // Neither result is looked at: the passes must cope with whatever header the bytes gave.
    reader.ReadHeader();
    reader.ApplyWindow();
    // The eight passes run in turn on the same open reader, so each must also cope with the state
    // the one before left.
    for (int (velmar::CSicadReader::*pass)() :
         {&velmar::CSicadReader::ReadPoints, &velmar::CSicadReader::ReadLines,
          &velmar::CSicadReader::ReadAreas, &velmar::CSicadReader::ReadSymbols,
          &velmar::CSicadReader::ReadTextAnnotations, &velmar::CSicadReader::ReadCircles,
          &velmar::CSicadReader::ReadArcs, &velmar::CSicadReader::ReadTexts}) {
        // Other results are accepted, as arbitrary bytes may well be faulty. A pass that never
        // ends does not get here and is left to the fuzzer's time limit.
        if ((reader.*pass)() == velmar::CSicadReader::kPassCancelled)
            fail("a pass stopped unasked");
    }
    reader.Close();
    return 0;
}
