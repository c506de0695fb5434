// A SicadTarget that writes every call as one line of text, for the reader's tests and fuzzer.
#pragma once

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "app/formats/sqd_reader.h"

namespace velmar_test {

// Stands in for the drawing: the fields choose the answers the reader gets, and the calls that
// would draw or ask something are kept as text in order. Tests change the fields before reading
// and compare the whole list, so a change in the format of a line here changes the expected lines
// in the tests.
class SqdRecordingTarget : public velmar::SicadTarget {
public:
    std::vector<std::string> calls;
    // Names outside these sets, such as MOOR or LINDE, count as undefined and end up in the
    // reader's missing lists.
    std::set<std::string> defined_areas{"WALD", "HAUS"};
    std::set<std::string> symbol_files{"BAUM", "KREIS", "SCHACHT"};
    std::set<std::string> failing_symbols; // exist, but the insertion fails
    bool continue_symbols = true;
    int cancel_at_record = -1; // Cancelled answers true at this record line (0 the first)
    // Counts on across passes and readers. Clearing the calls does not reset it, so a test that
    // cancels needs a target that has not been read into.
    int record_lines = 0;
    std::int64_t last_offset = 0;
    std::int64_t size = 0;

    void Message(const std::string& text) override { calls.push_back("message " + text); }
    void SetSheet(double x1, double y1, double x2, double y2) override {
        calls.push_back("sheet " + P(x1, y1) + " " + P(x2, y2));
    }
    bool SurveyPoint(const velmar::CSurveyPoint& point) override {
        // The number is read up to its terminating zero, so the array must hold one.
        calls.push_back("survey " + std::string(point.number.data()) + " " + P(point.x, point.y) +
                        " h" + N(point.height));
        return true;
    }
    bool Line(velmar::SicadPoint a, velmar::SicadPoint b, const velmar::SicadLineStyle& style,
              const std::string& name) override {
        calls.push_back("line " + P(a.x, a.y) + " " + P(b.x, b.y) + S(style) + " " + name);
        return true;
    }
    void BeginAreas() override {}
    void EndAreas() override {}
    bool AreaObjectDefined(const std::string& name) override {
        return defined_areas.count(name) != 0;
    }
    bool Area(const std::vector<velmar::SicadPoint>& points, const std::string& object_name,
              int layer) override {
        std::string text = "area " + object_name + " l" + std::to_string(layer);
        for (const auto& p : points)
            text += " " + P(p.x, p.y);
        calls.push_back(text);
        return true;
    }
    bool SymbolExists(const std::string& name) override { return symbol_files.count(name) != 0; }
    bool Symbol(velmar::SicadPoint at, double angle, double factor, const std::string& name,
                int layer) override {
        // A refused symbol leaves no line of its own; only the question that follows is recorded.
        if (failing_symbols.count(name) != 0)
            return false;
        calls.push_back("symbol " + name + " " + P(at.x, at.y) + " w" + N(angle) + " f" +
                        N(factor) + " l" + std::to_string(layer));
        return true;
    }
    bool ContinueSymbols(const std::string& name) override {
        calls.push_back("ask " + name);
        return continue_symbols;
    }
    bool Text(const velmar::SicadText& t) override {
        calls.push_back("text " + t.text + " " + P(t.at.x, t.at.y) + " l" +
                        std::to_string(t.layer) + " c" + std::to_string(t.colour) + " h" +
                        N(t.height) + " w" + N(t.angle));
        return true;
    }
    bool Circle(velmar::SicadPoint c, double r, const velmar::SicadLineStyle& style) override {
        calls.push_back("circle " + P(c.x, c.y) + " r" + N(r) + S(style));
        return true;
    }
    bool Arc(velmar::SicadPoint c, velmar::SicadPoint a, velmar::SicadPoint b,
             const velmar::SicadLineStyle& style) override {
        calls.push_back("arc " + P(c.x, c.y) + " " + P(a.x, a.y) + " " + P(b.x, b.y) + S(style));
        return true;
    }
    bool Cancelled(std::int64_t offset, std::int64_t file_size) override {
        last_offset = offset;
        size = file_size;
        // Compares the count before it is raised, so 0 cancels at the first record line and the
        // default of -1 never matches.
        return record_lines++ == cancel_at_record;
    }

    static std::string N(double v) {
        // %g keeps six significant digits and drops trailing zeros: 12.50 gives 12.5, while
        // 1234567 would give 1.23457e+06. Coordinates in the tests must differ within six digits
        // to be told apart. A value that is not a number prints as nan, which the test with
        // damaged files searches for.
        char buf[64];
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }
    static std::string P(double x, double y) { return N(x) + "," + N(y); }
    static std::string S(const velmar::SicadLineStyle& s) {
        return " c" + std::to_string(s.colour) + " l" + std::to_string(s.layer) + " t" +
               std::to_string(s.line_type);
    }
};

} // namespace velmar_test
