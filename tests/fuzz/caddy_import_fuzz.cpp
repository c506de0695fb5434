// Reads arbitrary bytes as a CADdy drawing or symbol file into a recording target. The first
// byte chooses the PIC (even) or the SYB import (odd), which reads only a file of its own kind;
// the second answers the symbol questions (question k takes bit k modulo 8: set goes on); the
// rest is the file. Counts never exceed the records read,
// areas hold 3..198 points, and every coordinate handed on is finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/formats/caddy_file.h"
#include "app/formats/caddy_import.h"
#include "app/formats/caddy_inf_map.h"
#include "fuzz_scratch_folder.h"

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

bool Finite(const velmar::CPoint2D& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

class Recorder : public velmar::CaddyTarget {
public:
    explicit Recorder(unsigned char answers) : answers_(answers) {}
    void SetBounds(double, double) override {}
    void SetElementId(int) override {}
    void SetAttributes(int color, int layer, int type) override {
        Check(color >= 1 && color <= 127 && layer >= 1 && layer <= 999 && type >= 1 && type <= 6,
              "attributes out of range");
    }
    bool Line(const velmar::CPoint2D& a, const velmar::CPoint2D& b) override {
        Check(Finite(a) && Finite(b), "line not finite");
        ++made;
        return true;
    }
    bool Area(std::span<const velmar::CPoint2D> points, int fill) override {
        Check(points.size() >= 3 && points.size() <= 198, "area size");
        Check(fill >= 0 && fill <= 127, "fill colour");
        for (const auto& p : points)
            Check(Finite(p), "area not finite");
        return true;
    }
    bool Arc(const velmar::CPoint2D& c, double r, double s, double e) override {
        Check(Finite(c) && std::isfinite(r) && std::isfinite(s) && std::isfinite(e),
              "arc not finite");
        ++made;
        return true;
    }
    bool Symbol(const velmar::CPoint2D& at, double rotation, const double (&scale)[2],
                const std::string& name) override {
        Check(Finite(at) && std::isfinite(rotation) && std::isfinite(scale[0]) &&
                  std::isfinite(scale[1]),
              "symbol not finite");
        // Names ending in an odd byte are missing (of the seeds' names "BAUM" and "FEHLT1").
        const bool placed = name.empty() || (static_cast<unsigned char>(name.back()) & 1) == 0;
        made += placed ? 1 : 0;
        return placed;
    }
    bool Text(const velmar::CPoint2D& at, const std::string&, int justification, int color,
              double height, double angle) override {
        Check(Finite(at) && std::isfinite(angle) && height >= 0.1 && height <= 255.0,
              "text out of range");
        Check(justification >= 11 && justification <= 13 && color >= 1 && color <= 127,
              "text attributes");
        ++made;
        return true;
    }
    bool ContinueWithoutSymbol(const std::string&) override {
        constexpr unsigned kBits = 8;
        const bool yes = ((answers_ >> (questions_ % kBits)) & 1U) != 0;
        ++questions_;
        return yes;
    }
    void Message(const QString&) override {}

    long made = 0;

private:
    unsigned answers_;
    unsigned questions_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const velmar_fuzz::ScratchFolder folder("caddy_import");
    constexpr std::size_t kPrefix = 2;
    if (size < kPrefix)
        return 0;
    const bool symbol = (data[0] & 1) != 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + kPrefix, size - kPrefix);
    const std::string path = folder.write(symbol ? "f.syb" : "f.pic", rest);
    velmar::CCaddyFile file(velmar::CFilePath(path.c_str()), velmar::CCaddyFile::modeRead);
    const int kind = symbol ? velmar::CCaddyFile::kindSymbol : velmar::CCaddyFile::kindDrawing;
    if (!file.HeaderAccepted() || file.GetFileKind() != kind)
        return 0;
    Recorder target(data[1]);
    const velmar::CCaddyInfMap none;
    const velmar::CaddyCounts counts = velmar::CaddyReadRecords(file, target, none);
    // Each record is at least the 9 bytes of head and letter.
    const long records = static_cast<long>(rest.size() / 9);
    Check(counts.lines >= 0 && counts.texts >= 0 && counts.arcs >= 0 && counts.symbols >= 0,
          "negative count");
    Check(counts.lines + counts.texts + counts.arcs + counts.symbols <= records,
          "more counted than records");
    return 0;
}
