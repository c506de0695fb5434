/*
 * Writes a synthetic floor plan as DXF text, either for release 12 or in the later form with
 * subclass markers. Drawing decides what the plan contains, taking every choice from one Random
 * with a fixed seed, and hands each group (a code line and a value line) to Writer, which buffers
 * the bytes for the file. The sections must be written in the order header, tables, blocks,
 * entities, end: the entities insert blocks whose names and attribute counts are collected while
 * the blocks are written. Write errors are remembered by the Writer and come out once, at its
 * finish.
 */
#include "realistic_dxf.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmar_bench {

namespace {

// The named layers; the layer table holds one more, layer "0", which the contents of blocks use.
constexpr int kLayers = 300;
constexpr int kBlocks = 40;
constexpr double kPi = 3.14159265358979323846;

// A 64-bit xorshift generator: the same numbers with every standard library.
class Random {
public:
    // The seed must not be 0: shifts and exclusive ors turn a zero state into zero again, and
    // every number would be 0.
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    // 0..n-1
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // lo..hi inclusive
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // [0, 1)
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    // Takes one number from the generator whatever the answer, as below does.
    bool percent(int p) { return below(100) < p; }

private:
    // Each draw advances this one state, so adding, removing or moving a draw changes everything
    // generated after it.
    std::uint64_t state_;
};

// The groups of the drawing, flushed to the file in large blocks.
class Writer {
public:
    // The file is borrowed: the Writer neither closes it nor flushes on destruction, so finish
    // must be called before the file is closed.
    explicit Writer(std::FILE* file) : file_(file), buffer_(new char[kBuffer]) {}

    // For example text(0, "LINE") writes "  0", a line end, "LINE" and a line end. The value must
    // not contain a line break, since readers take the lines in pairs.
    void text(int code, std::string_view value) {
        put_code(code);
        put(value);
        put("\r\n");
    }
    // Integers as the release 12 writers put them: right-aligned in six places.
    void integer(int code, long value) {
        put_code(code);
        char digits[24];
        const auto r = std::to_chars(digits, digits + sizeof digits, value);
        put_padded(digits, r.ptr, 6);
        put("\r\n");
    }
    // A real in its shortest exact form with at least one decimal ("12.0", "3527.418372641098").
    void real(int code, double value) {
        put_code(code);
        char digits[40];
        const auto r = std::to_chars(digits, digits + sizeof digits, value);
        const std::string_view written(digits, static_cast<std::size_t>(r.ptr - digits));
        put(written);
        // A whole number comes out without a point, so 12 becomes "12.0"; a form with an exponent
        // such as "1e+20" is left as it is.
        if (written.find_first_of(".e") == std::string_view::npos)
            put(".0");
        put("\r\n");
    }
    // DXF numbers the coordinates of a point in steps of ten: code 11 puts x in group 11 and y in
    // 21, and point3 adds z in 31.
    void point(int code, double x, double y) {
        real(code, x);
        real(code + 10, y);
    }
    void point3(int code, double x, double y) {
        point(code, x, y);
        real(code + 20, 0.0);
    }
    // Writes the counter in hexadecimal and advances it for the caller. to_chars gives lower-case
    // digits, which are turned into capitals: 0x1af is written as "1AF".
    void handle(std::uint64_t& next) {
        char digits[20];
        const auto r = std::to_chars(digits, digits + sizeof digits, next++, 16);
        for (char* p = digits; p != r.ptr; ++p)
            if (*p >= 'a' && *p <= 'f')
                *p = static_cast<char>(*p - 'a' + 'A');
        text(5, std::string_view(digits, static_cast<std::size_t>(r.ptr - digits)));
    }

    // Empties the buffer and tells whether every write so far succeeded.
    bool finish() {
        flush();
        return ok_;
    }
    // Counts the bytes still in the buffer too, so the size is right before and after a flush.
    std::int64_t bytes() const { return written_ + static_cast<std::int64_t>(used_); }

private:
    static constexpr std::size_t kBuffer = 1 << 20;

    void put(std::string_view bytes) {
        // Text larger than the whole buffer always passes through this flush first, so the direct
        // write below cannot overtake bytes put earlier.
        if (kBuffer - used_ < bytes.size())
            flush();
        if (bytes.size() > kBuffer) {
            write(bytes.data(), bytes.size());
            return;
        }
        std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
        used_ += bytes.size();
    }
    void put_padded(const char* first, const char* last, std::ptrdiff_t width) {
        // Eight blanks are the most that can be put in front, so the width must not exceed 8. A
        // value longer than the width is written whole, not cut.
        static constexpr char blanks[] = "        ";
        if (last - first < width)
            put(std::string_view(blanks, static_cast<std::size_t>(width - (last - first))));
        put(std::string_view(first, static_cast<std::size_t>(last - first)));
    }
    void put_code(int code) {
        char digits[8];
        const auto r = std::to_chars(digits, digits + sizeof digits, code);
        put_padded(digits, r.ptr, 3);
        put("\r\n");
    }
    void write(const char* data, std::size_t n) {
        // A short write sets the flag for good; later successful writes do not clear it.
        if (n > 0 && std::fwrite(data, 1, n, file_) != n)
            ok_ = false;
        written_ += static_cast<std::int64_t>(n);
    }
    void flush() {
        write(buffer_.get(), used_);
        used_ = 0;
    }

    std::FILE* file_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    std::int64_t written_ = 0;
    bool ok_ = true;
};

struct LineType {
    const char* name;
    const char* description;
    // Positive values are dashes, negative ones gaps and 0.0 a dot. The table writes the sum of
    // the absolute values as the pattern length: 2.0 for CENTER.
    std::vector<double> dashes;
};

// The first entry must stay the solid line, which layer "0" takes by index. The random choice and
// the layer table both count on six entries.
const std::array<LineType, 6> kLineTypes = {{
    {"CONTINUOUS", "Solid line", {}},
    {"DASHED", "__ __ __ __", {0.5, -0.25}},
    {"HIDDEN", "- - - - - -", {0.25, -0.125}},
    {"CENTER", "____ _ ____ _", {1.25, -0.25, 0.25, -0.25}},
    {"DASHDOT", "__ . __ . __", {0.5, -0.25, 0.0, -0.25}},
    {"PHANTOM", "_____ _ _ _____", {1.25, -0.25, 0.25, -0.25, 0.25, -0.25}},
}};

struct Style {
    const char* name;
    const char* font;
};

// STANDARD stays first: texts pick only from entries 1 to 3 and leave the group out when they mean
// the default.
const std::array<Style, 4> kStyles = {{
    {"STANDARD", "txt"},
    {"ROMANS", "romans.shx"},
    {"ARIAL", "arial.ttf"},
    {"SIMPLEX", "simplex.shx"},
}};

// Windows-1252 bytes: the umlauts and the sharp s of the texts.
const std::array<std::string_view, 16> kWords = {
    "Raum",
    "K\xFC"
    "che",
    "B\xFC"
    "ro",
    "Flur",
    "W\xE4rmed\xE4mmung",
    "Au\xDF"
    "enwand",
    "T\xFCr",
    "Fenster",
    "Gro\xDF"
    "raum",
    "Abstellraum",
    "\xD6lheizung",
    "St\xFCtze",
    "Tr\xE4ger",
    "Stra\xDF"
    "e",
    "Ma\xDF"
    "stab 1:100",
    "Geb\xE4ude",
};

// The layer names: discipline, element group and a number, as plans name them.
std::string layer_name(int i) {
    // The index is split like a number with mixed bases, 6 disciplines by 10 groups, so no two
    // layers share a name. Layer 299 gives 299 % 6 = 5, 49 % 10 = 9 and 299 / 60 + 1 = 5:
    // "L-SCHRAFFUR-5".
    static const std::array<std::string_view, 6> disciplines = {"A", "T", "E", "H", "S", "L"};
    static const std::array<std::string_view, 10> groups = {
        "WAND", "TUER",   "FENSTER", "MOEBEL", "BEMASSUNG",
        "TEXT", "ACHSEN", "DECKE",   "BODEN",  "SCHRAFFUR"};
    std::string name(disciplines[static_cast<std::size_t>(i % 6)]);
    name += '-';
    name += groups[static_cast<std::size_t>((i / 6) % 10)];
    name += '-';
    name += std::to_string(i / 60 + 1);
    return name;
}

std::string block_name(int i) {
    static const std::array<std::string_view, 8> kinds = {"TUER", "FENSTER", "STUHL",    "TISCH",
                                                          "WC",   "STUETZE", "SCHALTER", "BAUM"};
    // Unique in the same way: block 39 is kind 7 with number 5, "BAUM_5".
    return std::string(kinds[static_cast<std::size_t>(i % 8)]) + "_" + std::to_string(i / 8 + 1);
}

// A coordinate as exporters write them: some on whole or tenth units, most with every digit.
double coordinate(Random& r, double lo, double hi) {
    // Two in ten values are rounded to whole units and two in ten to thousandths (12.34567 becomes
    // 12.346), which makes them short in the file. The other six keep all their digits. Rounding
    // can reach hi, which the range itself does not.
    const double v = r.range(lo, hi);
    switch (r.below(10)) {
    case 0:
    case 1:
        return std::round(v);
    case 2:
    case 3:
        return std::round(v * 1000.0) / 1000.0;
    default:
        return v;
    }
}

class Drawing {
public:
    // No random draw depends on the release, so both forms of a drawing with the same entity count
    // describe the same geometry.
    Drawing(Writer& w, DxfRelease release, std::uint64_t seed)
        : w_(w), later_(release == DxfRelease::later), random_(seed) {}

    void header(std::int64_t entities) {
        section("HEADER");
        variable("$ACADVER");
        w_.text(1, later_ ? "AC1015" : "AC1009");
        variable("$INSBASE");
        w_.point3(10, 0.0, 0.0);
        variable("$EXTMIN");
        w_.point3(10, 0.0, 0.0);
        variable("$EXTMAX");
        // Uses the same extent as the entities section, so the stated size fits the square in
        // which the entities are placed. Shapes near its edge can still reach beyond it.
        w_.point3(10, extent(entities), extent(entities));
        variable("$LIMMIN");
        w_.point(10, 0.0, 0.0);
        variable("$LIMMAX");
        w_.point(10, 420.0, 297.0);
        variable("$TEXTSTYLE");
        w_.text(7, "STANDARD");
        variable("$CLAYER");
        w_.text(8, "0");
        variable("$LUNITS");
        w_.integer(70, 2);
        variable("$LUPREC");
        w_.integer(70, 4);
        variable("$HANDLING");
        w_.integer(70, 1);
        variable("$HANDSEED");
        // Stands above the handles given out, which count up from 0x100, as long as a drawing uses
        // fewer than about 268 million of them.
        w_.text(5, "FFFFFFF");
        end_section();
    }

    void tables() {
        section("TABLES");
        table("LTYPE", static_cast<int>(kLineTypes.size()));
        for (const LineType& t : kLineTypes) {
            w_.text(0, "LTYPE");
            if (later_)
                subclasses({"AcDbSymbolTableRecord", "AcDbLinetypeTableRecord"});
            w_.text(2, t.name);
            w_.integer(70, 0);
            w_.text(3, t.description);
            w_.integer(72, 65);
            w_.integer(73, static_cast<long>(t.dashes.size()));
            double length = 0.0;
            for (double d : t.dashes)
                length += std::fabs(d);
            w_.real(40, length);
            for (double d : t.dashes)
                w_.real(49, d);
        }
        w_.text(0, "ENDTAB");
        table("LAYER", kLayers + 1);
        // Index -1 stands for layer "0", which has to be in the table beside the named ones.
        for (int i = -1; i < kLayers; ++i) {
            w_.text(0, "LAYER");
            if (later_)
                subclasses({"AcDbSymbolTableRecord", "AcDbLayerTableRecord"});
            w_.text(2, i < 0 ? std::string("0") : layer_name(i));
            w_.integer(70, 0);
            // Gives colours 1 to 255. As 37 and 255 share no factor, the first 255 layers all
            // differ; layer 7 gets 1 + 259 % 255 = 5.
            w_.integer(62, i < 0 ? 7 : 1 + (i * 37) % 255);
            // The remainder 0 to 10 is folded onto six line types, so the first five come up twice
            // in eleven layers and the last one once.
            w_.text(6, kLineTypes[static_cast<std::size_t>(i < 0 ? 0 : (i % 11) % 6)].name);
        }
        w_.text(0, "ENDTAB");
        table("STYLE", static_cast<int>(kStyles.size()));
        for (const Style& s : kStyles) {
            w_.text(0, "STYLE");
            if (later_)
                subclasses({"AcDbSymbolTableRecord", "AcDbTextStyleTableRecord"});
            w_.text(2, s.name);
            w_.integer(70, 0);
            w_.real(40, 0.0);
            w_.real(41, 1.0);
            w_.real(50, 0.0);
            w_.integer(71, 0);
            w_.real(42, 2.5);
            w_.text(3, s.font);
            w_.text(4, "");
        }
        w_.text(0, "ENDTAB");
        end_section();
    }

    // Blocks of 5 to 50 entities, most of them small; every other one with attributes, some
    // with an insert of an earlier block.
    void blocks() {
        section("BLOCKS");
        for (int b = 0; b < kBlocks; ++b) {
            BlockInfo info;
            info.name = block_name(b);
            // Even blocks get one to three attributes: block 0 gets 1, block 2 gets 3 and block 4
            // gets 2.
            info.attributes = b % 2 == 0 ? 1 + b % 3 : 0;
            w_.text(0, "BLOCK");
            if (later_)
                subclasses({"AcDbEntity", "AcDbBlockBegin"});
            w_.text(8, "0");
            w_.text(2, info.name);
            // Flag 2 tells the reader that attribute definitions follow in the block.
            w_.integer(70, info.attributes > 0 ? 2 : 0);
            w_.point3(10, 0.0, 0.0);
            // Blocks 6, 13, 20, 27 and 34 are the large ones.
            const int count = b % 7 == 6 ? random_.between(30, 50) : random_.between(5, 16);
            const double size = random_.range(0.5, 3.0);
            for (int k = 0; k < count; ++k) {
                // Blocks 10, 15, 20, 25, 30 and 35 end with an insert of one of the first eight.
                // Those are already defined and hold no insert themselves, so nesting stops at one
                // level and cannot form a circle.
                if (k == count - 1 && b >= 8 && b % 5 == 0)
                    insert_of(block_name(b % 8), "0", 0.0, 0.0, 0.5, 0.0, 0, false);
                else
                    shape(random_.below(100), "0", size, false);
            }
            for (int a = 0; a < info.attributes; ++a) {
                w_.text(0, "ATTDEF");
                if (later_)
                    subclasses({"AcDbEntity", "AcDbText", "AcDbAttributeDefinition"});
                w_.text(8, "0");
                // Tags and line spacing match those insert_of writes for the attributes of an
                // insert; change both together.
                w_.point3(10, 0.0, -0.5 - a * 0.4);
                w_.real(40, 0.25);
                w_.text(1, a == 0 ? "T01" : "?");
                w_.text(3, a == 0 ? "Nummer" : "Bezeichnung");
                w_.text(2, a == 0 ? "NR" : (a == 1 ? "NAME" : "MATERIAL"));
                w_.integer(70, 0);
            }
            w_.text(0, "ENDBLK");
            if (later_)
                subclasses({"AcDbEntity", "AcDbBlockEnd"});
            w_.text(8, "0");
            // Remembered for the entities section, which needs the name and the number of
            // attributes of each block it inserts.
            blocks_.push_back(info);
        }
        end_section();
    }

    // The model: entities in the mix of a floor plan, grouped by storeys of 200 x 200 units.
    std::int64_t entities(std::int64_t n) {
        section("ENTITIES");
        const double side = extent(n);
        for (std::int64_t i = 0; i < n; ++i) {
            // Kinds 0 to 3 become inserts. The rest give, on average, 40 % lines, 14 % polylines,
            // 10 % arcs, 8 % circles and 24 % texts.
            const int kind = random_.below(100);
            const std::string& layer = layers_[static_cast<std::size_t>(random_.below(kLayers))];
            if (kind < 4) {
                const BlockInfo& b =
                    blocks_[static_cast<std::size_t>(random_.below(kBlocks) % kBlocks)];
                const double rotation =
                    random_.percent(60) ? 90.0 * random_.below(4) : random_.range(0.0, 360.0);
                insert_of(b.name, layer, coordinate(random_, 0.0, side),
                          coordinate(random_, 0.0, side), random_.percent(80) ? 1.0 : 0.5, rotation,
                          b.attributes, true);
            } else {
                // Read by shape only for model entities, so it has to be set before the call.
                place_ = {coordinate(random_, 0.0, side), coordinate(random_, 0.0, side)};
                shape(kind, layer, random_.range(0.2, 12.0), true);
            }
        }
        end_section();
        // Each insert or polyline counts as one; its attributes, vertices and end records are not
        // counted.
        return n;
    }

    void end() { w_.text(0, "EOF"); }

    // The side of the square the entities cover: about 2,000 entities per 100 x 100 units.
    static double extent(std::int64_t entities) {
        // The area grows with the count, so the density stays about the same. For 100,000
        // entities: 50 fields, root 7.07, rounded up to 8, so 800 + 100 = 900 units.
        return std::ceil(std::sqrt(static_cast<double>(entities) / 2000.0)) * 100.0 + 100.0;
    }

private:
    struct BlockInfo {
        std::string name;
        int attributes = 0;
    };
    struct Place {
        double x = 0.0;
        double y = 0.0;
    };

    void section(const char* name) {
        w_.text(0, "SECTION");
        w_.text(2, name);
    }
    void end_section() { w_.text(0, "ENDSEC"); }
    void variable(const char* name) { w_.text(9, name); }
    void table(const char* name, int entries) {
        w_.text(0, "TABLE");
        w_.text(2, name);
        if (later_)
            w_.text(100, "AcDbSymbolTable");
        w_.integer(70, entries);
    }
    // Group 100 markers belong to the later form; the callers test for it.
    void subclasses(std::initializer_list<const char*> names) {
        for (const char* n : names)
            w_.text(100, n);
    }

    // The groups every entity starts with: handle, layer, now and then a line type or a colour
    // of its own.
    void entity(const char* type, const std::string& layer, const char* subclass, bool model) {
        // With model false, as inside block definitions, the entity gets no handle, line type or
        // colour of its own, and no random number is drawn.
        w_.text(0, type);
        if (model)
            w_.handle(handle_);
        if (later_)
            subclasses({"AcDbEntity"});
        w_.text(8, layer);
        if (model && random_.percent(8))
            w_.text(6, kLineTypes[static_cast<std::size_t>(random_.below(6))].name);
        if (model && random_.percent(15))
            w_.integer(62, random_.between(1, 255));
        if (later_ && subclass != nullptr)
            w_.text(100, subclass);
    }

    // One entity of the mix (kind 0..99; below 4 stands for an insert elsewhere and draws a
    // line here) around place_, of about `size` units.
    void shape(int kind, const std::string& layer, double size, bool model) {
        // Inside a block the shape lies around the block's origin, at most `size` away in each
        // direction, so that an insert places it sensibly.
        const Place p =
            model ? place_ : Place{random_.range(-size, size), random_.range(-size, size)};
        if (kind < 44) {
            entity("LINE", layer, "AcDbLine", model);
            // Seven in ten lines run along an axis, as walls do; the others take any angle.
            const double a = random_.percent(70) ? 90.0 * random_.below(4) : random_.range(0, 360);
            w_.point3(10, p.x, p.y);
            w_.point3(11, p.x + size * std::cos(a * kPi / 180.0),
                      p.y + size * std::sin(a * kPi / 180.0));
        } else if (kind < 58) {
            polyline(layer, p, size, model);
        } else if (kind < 68) {
            entity("ARC", layer, "AcDbCircle", model);
            w_.point3(10, p.x, p.y);
            w_.real(40, size * 0.5);
            // The later form splits an arc in two: centre and radius belong to the circle's
            // subclass, the angles to the arc's own, so this marker must stand between them.
            if (later_)
                w_.text(100, "AcDbArc");
            const double start =
                random_.percent(50) ? 90.0 * random_.below(4) : random_.range(0.0, 360.0);
            w_.real(50, start);
            // The end angle is brought back below 360: a start of 300 with a sweep of 100 ends at
            // 40, and the arc runs through 0.
            w_.real(51, std::fmod(start + random_.range(10.0, 270.0), 360.0));
        } else if (kind < 76) {
            entity("CIRCLE", layer, "AcDbCircle", model);
            w_.point3(10, p.x, p.y);
            w_.real(40, size * random_.range(0.05, 0.5));
        } else {
            text_entity(layer, p, model);
        }
    }

    void text_entity(const std::string& layer, const Place& p, bool model) {
        entity("TEXT", layer, "AcDbText", model);
        w_.point3(10, p.x, p.y);
        static const double heights[] = {1.8, 2.5, 3.5, 5.0};
        w_.real(40, heights[random_.below(4)]);
        std::string text(kWords[static_cast<std::size_t>(random_.below(16))]);
        if (random_.percent(60)) {
            text += ' ';
            text += std::to_string(random_.between(1, 999));
        }
        if (random_.percent(25)) {
            text += ' ';
            text += kWords[static_cast<std::size_t>(random_.below(16))];
        }
        w_.text(1, text);
        // Left out for the other texts, which are then horizontal by default.
        if (random_.percent(30))
            w_.real(50, random_.percent(70) ? 90.0 : random_.range(0.0, 360.0));
        if (random_.percent(40))
            w_.text(7, kStyles[static_cast<std::size_t>(1 + random_.below(3))].name);
        if (random_.percent(20)) {
            // A horizontal alignment other than 0 makes readers place the text by the second
            // point, so groups 72 and 11 are written together.
            w_.integer(72, random_.between(1, 2));
            w_.point3(11, p.x + 1.0, p.y);
        }
        if (later_)
            w_.text(100, "AcDbText");
    }

    // 2 to 50 vertices, most polylines short; a tenth with bulges, a third closed.
    void polyline(const std::string& layer, const Place& p, double size, bool model) {
        const int n = random_.percent(70) ? random_.between(2, 8) : random_.between(9, 50);
        const bool closed = random_.percent(33);
        const bool bulges = random_.percent(10);
        double x = p.x;
        double y = p.y;
        // Collected before anything is written, because the later form states the number of
        // vertices ahead of them.
        std::vector<std::array<double, 3>> vertices;
        vertices.reserve(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k) {
            // Only every second vertex can carry a bulge, the tangent of a quarter of the arc's
            // angle: 1 or -1 is a half circle, 0 a straight segment.
            vertices.push_back({x, y, bulges && k % 2 == 1 ? random_.range(-1.0, 1.0) : 0.0});
            // Each step moves along one axis only, which gives the right-angled outlines of a
            // plan.
            if (random_.percent(50))
                x += random_.range(-size, size);
            else
                y += random_.range(-size, size);
        }
        if (later_) {
            entity("LWPOLYLINE", layer, "AcDbPolyline", model);
            w_.integer(90, n);
            w_.integer(70, closed ? 1 : 0);
            for (const auto& v : vertices) {
                w_.point(10, v[0], v[1]);
                if (v[2] != 0.0)
                    w_.real(42, v[2]);
            }
            return;
        }
        entity("POLYLINE", layer, nullptr, model);
        // Announces the VERTEX records that follow; the SEQEND after them ends the list.
        w_.integer(66, 1);
        w_.point3(10, 0.0, 0.0);
        w_.integer(70, closed ? 1 : 0);
        for (const auto& v : vertices) {
            w_.text(0, "VERTEX");
            // Each vertex, and the SEQEND too, takes a handle of its own, so a release 12 polyline
            // uses several where the later form uses one.
            if (model)
                w_.handle(handle_);
            w_.text(8, layer);
            w_.point3(10, v[0], v[1]);
            if (v[2] != 0.0)
                w_.real(42, v[2]);
        }
        w_.text(0, "SEQEND");
        if (model)
            w_.handle(handle_);
        w_.text(8, layer);
    }

    void insert_of(const std::string& name, const std::string& layer, double x, double y,
                   double scale, double rotation, int attributes, bool model) {
        entity("INSERT", layer, "AcDbBlockReference", model);
        // Promises ATTRIB records after the insert, closed by a SEQEND. Without attributes neither
        // may appear, hence the early return below.
        if (attributes > 0)
            w_.integer(66, 1);
        w_.text(2, name);
        w_.point3(10, x, y);
        // A scale of 1 and a rotation of 0 are the format's defaults and are left out.
        if (scale != 1.0) {
            w_.real(41, scale);
            w_.real(42, scale);
        }
        if (rotation != 0.0)
            w_.real(50, rotation);
        if (attributes == 0)
            return;
        for (int a = 0; a < attributes; ++a) {
            entity("ATTRIB", layer, "AcDbText", model);
            w_.point3(10, x, y - 0.5 - a * 0.4);
            w_.real(40, 0.25 * scale);
            if (a == 0) {
                // Holds at most "T400", so the eight characters suffice; the text is passed with
                // its length and needs no terminator.
                char value[8] = "T";
                const auto r =
                    std::to_chars(value + 1, value + sizeof value, random_.between(1, 400));
                w_.text(1, std::string_view(value, static_cast<std::size_t>(r.ptr - value)));
            } else {
                w_.text(1, kWords[static_cast<std::size_t>(random_.below(16))]);
            }
            if (later_)
                w_.text(100, "AcDbAttribute");
            w_.text(2, a == 0 ? "NR" : (a == 1 ? "NAME" : "MATERIAL"));
            w_.integer(70, 0);
        }
        w_.text(0, "SEQEND");
        if (model)
            w_.handle(handle_);
        w_.text(8, layer);
    }

    Writer& w_;
    bool later_;
    Random random_;
    std::uint64_t handle_ = 0x100;
    Place place_;
    std::vector<BlockInfo> blocks_;
    // Built once, so that each entity takes a reference instead of putting its layer name together
    // anew; the names are those of the layer table.
    std::vector<std::string> layers_ = [] {
        std::vector<std::string> names;
        for (int i = 0; i < kLayers; ++i)
            names.push_back(layer_name(i));
        return names;
    }();
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

bool write_realistic_dxf(const std::filesystem::path& path, std::int64_t entities,
                         DxfRelease release, RealisticDxf* written) {
    // Opened in binary mode, since the Writer puts the line ends itself.
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        return false;
    Writer w(file.get());
    Drawing d(w, release, 0x9E3779B97F4A7C15ULL);
    d.header(entities);
    d.tables();
    d.blocks();
    const std::int64_t n = d.entities(entities);
    d.end();
    // The file is released to this close so that its result can be checked and it is closed once.
    // If finish fails, the close is skipped here and the pointer closes the file on return.
    const bool ok = w.finish() && std::fclose(file.release()) == 0;
    // Filled in even when writing failed, so the return value decides whether the numbers count; a
    // null pointer skips them.
    if (written != nullptr)
        *written = {n, w.bytes()};
    return ok;
}

} // namespace velmar_bench
