// What the CADdy tests share: the fixture files, a little-endian record builder of their own
// (independent of the program's writer) and a target that records what an import makes.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/formats/caddy_import.h"
#include "workspace_support.h"

namespace caddy_test {

inline std::filesystem::path fixture(const std::string& name) {
    return std::filesystem::path(VELMAR_FIXTURES) / "formats" / "caddy" / name;
}

// Records as bytes: head, letter, length, data.
class Bytes {
public:
    // Writes 9 bytes: four 16-bit words, the last fixed at zero, then the letter. No length byte
    // follows, so each caller except end() must chain data() to complete the record.
    Bytes& head(int marker, int color, int layer, char letter) {
        word(marker);
        word(color);
        word(layer);
        word(0);
        bytes.push_back(letter);
        return *this;
    }
    Bytes& word(int v) {
        // Going through 16 bits keeps the two's complement pattern of negative values: -2 becomes
        // FE FF, low byte first.
        const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
        return *this;
    }
    Bytes& real(double v) {
        char b[8];
        std::memcpy(b, &v, 8); // the tests run on little-endian hosts only
        bytes.append(b, 8);
        return *this;
    }
    // The length goes into a single byte, so it must stay at or below 255, and block must not
    // exceed it: the subtraction is unsigned and would wrap to a huge padding count. The 16 bytes
    // from drawing() with length 32 get 16 zeros appended.
    Bytes& data(const std::string& block, int length) {
        bytes.push_back(static_cast<char>(length));
        bytes += block;
        bytes.append(static_cast<std::size_t>(length) - block.size(), '\0');
        return *this;
    }
    Bytes& version(const std::string& text = "7.00") {
        head(0, 0, 0, 'V');
        return data(text, 25);
    }
    // Coordinates are stored y first, the reverse of the argument order; the other builders here
    // do the same with each point.
    Bytes& drawing(double x, double y) {
        head(0, 0, 0, 'Q');
        return data(Bytes().real(y).real(x).bytes, 32);
    }
    Bytes& symbol_file(double x, double y) {
        head(0, 0, 0, 'X');
        return data(Bytes().real(y).real(x).bytes, 32);
    }
    Bytes& line(double x1, double y1, double x2, double y2, int marker = 0, int color = 0,
                int layer = 1, int type = 0) {
        head(marker, color, layer, 'L');
        return data(Bytes().real(y1).real(x1).real(y2).real(x2).word(type).word(0).bytes, 64);
    }
    // The end angle is stored before the start angle, and the radius comes after the two zero
    // words. That makes 44 bytes, padded to 72.
    Bytes& arc(double cx, double cy, double r, double start, double end, int color = 0) {
        head(0, color, 1, 'K');
        return data(Bytes().real(cy).real(cx).real(end).real(start).word(0).word(0).real(r).bytes,
                    72);
    }
    // The fixed part takes 32 bytes: three reals, three words and two single bytes. The letter
    // sets the block length and so the room for t: 104 characters for D, 56 for C, 40 for any
    // other letter.
    Bytes& text(double x, double y, double height, int tenths, const std::string& t,
                std::uint8_t code1 = 0, int color = 0, char letter = 'D') {
        head(0, color, 1, letter);
        Bytes d;
        d.real(y).real(x).real(height).word(100).word(100).word(tenths);
        d.bytes.push_back(0);
        d.bytes.push_back(static_cast<char>(code1));
        d.bytes += t;
        return data(d.bytes, letter == 'D' ? 136 : (letter == 'C' ? 88 : 72));
    }
    // The name is cut to 8 characters but not padded here; data() fills the rest with zeros. The
    // scales are stored sy before sx.
    Bytes& symbol(const std::string& name, double x, double y, double rot = 0.0, double sx = 0.0,
                  double sy = 0.0) {
        head(0, 0, 1, 'A');
        Bytes d;
        d.real(y).real(x).real(rot).real(sy).real(sx);
        d.bytes += name.substr(0, 8);
        return data(d.bytes, 80);
    }
    Bytes& end() { return head(0, 0, 0, 'E'); }

    std::string bytes;
};

struct Made {
    std::string what; // "line", "area", "arc", "symbol", "text"
    // An arc uses three entries: the centre, the radius as {r, 0}, and the start and end angles as
    // a pair.
    std::vector<velmar::CPoint2D> points;
    int color = 0; // line colour, fill colour of an area, text colour
    int layer = 0;
    int type = 0;
    int id = 0;
    std::string text; // text or symbol name
    int justification = 0;
    double height = 0.0;
    double angle = 0.0;
    double scale[2] = {0.0, 0.0};
};

// Records each call; symbols named in missing fail; questions take the queued answers.
class Recorder : public velmar::CaddyTarget {
public:
    void SetBounds(double x, double y) override {
        bounds = {x, y};
        has_bounds = true;
    }
    // The id and the attributes stay in force until set again; each element made afterwards gets a
    // copy of the values current at that moment.
    void SetElementId(int i) override { id = i; }
    void SetAttributes(int c, int l, int t) override {
        color = c;
        layer = l;
        type = t;
    }
    bool Line(const velmar::CPoint2D& a, const velmar::CPoint2D& b) override {
        made.push_back({"line", {a, b}, color, layer, type, id, ""});
        return true;
    }
    // The fill replaces the current colour in the record, while layer and type still come from
    // SetAttributes. The points are copied, so the record outlives the caller's span.
    bool Area(std::span<const velmar::CPoint2D> p, int fill) override {
        made.push_back({"area", {p.begin(), p.end()}, fill, layer, type, id, ""});
        return true;
    }
    bool Arc(const velmar::CPoint2D& c, double r, double s, double e) override {
        made.push_back({"arc", {c, {r, 0.0}, {s, e}}, color, layer, type, id, ""});
        return true;
    }
    bool Symbol(const velmar::CPoint2D& at, double rot, const double (&scale)[2],
                const std::string& name) override {
        // Checked before anything is recorded, so a refused symbol leaves no entry in made.
        for (const std::string& m : missing)
            if (m == name)
                return false;
        Made m{"symbol", {at}, color, layer, type, id, name};
        m.angle = rot;
        m.scale[0] = scale[0];
        m.scale[1] = scale[1];
        made.push_back(m);
        return true;
    }
    bool Text(const velmar::CPoint2D& at, const std::string& t, int j, int c, double h,
              double a) override {
        Made m{"text", {at}, c, layer, type, id, t};
        m.justification = j;
        m.height = h;
        m.angle = a;
        made.push_back(m);
        return true;
    }
    bool ContinueWithoutSymbol(const std::string& name) override {
        questions.push_back(name);
        // The answer is copied out before the erase, since front() of a vector<bool> is a proxy
        // into the vector. With no answer queued the reply is no.
        const bool yes = answers.empty() ? false : answers.front();
        if (!answers.empty())
            answers.erase(answers.begin());
        return yes;
    }
    void Message(const QString& t) override { messages.push_back(t.toStdString()); }

    std::vector<Made> made;
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::vector<bool> answers;
    std::vector<std::string> missing;
    velmar::CPoint2D bounds;
    bool has_bounds = false;
    int color = 0, layer = 0, type = 0, id = 0;
};

// The top-level elements of the current drawing, read into the workspace's record in turn.
inline std::vector<velmar::CElementInfo> drawing_elements(velmar::CDrawingWorkspace& ws) {
    std::vector<velmar::CElementInfo> out;
    model_test::for_each_element([&] {
        ws.InquirePicked(1);
        // Stores a copy, because the next pick overwrites ws.element.
        out.push_back(ws.element);
    });
    return out;
}

} // namespace caddy_test
