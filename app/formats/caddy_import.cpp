/*
 * Turns the records of an opened CADdy file into drawing elements. CaddyImportPic and
 * CaddyImportSyb open a file and check its kind, CaddyReadDrawing sets up the workspace, and
 * CaddyReadRecords hands file, target and colour map to Reader, which loops until a record cannot
 * be read or a missing symbol is answered with No. For each record the area markers come first,
 * then the attributes, then the element; the open area chain, the current colour and the skipped
 * symbol names carry over from record to record. Reader knows the workspace only as a CaddyTarget,
 * which WorkspaceTarget implements.
 */
#include "app/formats/caddy_import.h"

#include <algorithm>
#include <set>
#include <vector>

#include "app/formats/caddy_file.h"
#include "app/formats/caddy_inf_map.h"
#include "app/formats/dos_text.h"
#include "app/model/drawing_workspace.h"
#include "app/res/resource_ids.h"
#include "platform/appkit/message_box.h"
#include "platform/appkit/resources.h"
#include "platform/base/cp1252.h"

namespace velmar {
namespace {

// Counts the closing point too: a chain of 197 corners and its return to the start just fits.
constexpr int kMaxAreaPoints = 198;
constexpr int kFirstEdge = 7;
constexpr int kLastEdge = 9;
// Largest values as the record holds them; Attributes adds one to colour and line type afterwards,
// so colour 16 reaches the target as 17.
constexpr int kLargestColor = 16;
constexpr int kLargestLineType = 5;
constexpr int kLargestLayer = 999;
constexpr int kLargestFill = 127;
constexpr int kFallbackFill = 2;
constexpr int kTextFont = 4;
constexpr double kHeightFactor = 1.1;
// The letter heights the workspace's CreateText takes.
constexpr double kSmallestHeight = 0.1;
constexpr double kLargestHeight = 255.0;
constexpr unsigned kCentred = 0x80;
constexpr unsigned kRight = 0x40;
// A text starting with this byte is a CADdy comment, not shown.
constexpr char kHiddenText = '`';

enum Kind { kArc = 1, kLine = 6, kSymbol = 8, kText = 9 };

// The edge chain of an area while it is read.
class OpenArea {
public:
    bool open() const { return open_; }
    void Start(int color) {
        open_ = true;
        color_ = color;
        points_.clear();
        has_current_ = false;
    }
    void Reset() { *this = OpenArea{}; }
    // Adds a point at a marker: false (point dropped) when the area is full.
    bool Add(const CPoint2D& p) {
        if (static_cast<int>(points_.size()) >= kMaxAreaPoints)
            return false;
        points_.push_back(p);
        return true;
    }
    // The end of the latest edge is held back here, since the next edge's start normally repeats
    // it; Markers adds it only when the chain ends.
    void SetCurrent(const CPoint2D& p) {
        current_ = p;
        has_current_ = true;
    }
    bool has_current() const { return has_current_; }
    const CPoint2D& current() const { return current_; }
    // The fill is the colour as read, before Attributes limits it, plus one: 5 gives 6 and 126
    // gives 127, while 127 or a value below -1 falls back to 2.
    int fill_color() const {
        const int fill = color_ + 1;
        return fill >= 0 && fill <= kLargestFill ? fill : kFallbackFill;
    }
    const std::vector<CPoint2D>& points() const { return points_; }

private:
    bool open_ = false;
    int color_ = 0;
    std::vector<CPoint2D> points_;
    CPoint2D current_;
    bool has_current_ = false;
};

class Reader {
public:
    Reader(CCaddyFile& file, CaddyTarget& target, const CCaddyInfMap& map)
        : file_(file), target_(target), map_(map) {
        // An origin is removed for symbol files only: with origin (10, 5), Shift takes (12, 9) to
        // (2, 4).
        if (file.GetFileKind() == CCaddyFile::kindSymbol)
            origin_ = {file.OriginX(), file.OriginY()};
    }

    CaddyCounts Run() {
        constexpr int kProgressEvery = 4096;
        int records = 0;
        while (file_.ReadRecord() == 0) {
            if (!Record())
                break;
            if (++records % kProgressEvery == 0)
                target_.Progress(file_.Position(), file_.Size());
        }
        return counts_;
    }

private:
    CPoint2D Shift(const CPoint2D& p) const { return {p.x - origin_.x, p.y - origin_.y}; }

    void AddAtMarker(const CPoint2D& p) {
        if (!area_.Add(p))
            target_.Message(QStringLiteral("Zu viele Polygonpunkte !"));
    }

    void MakeArea() {
        const std::vector<CPoint2D>& points = area_.points();
        // A chain of one or two points, or one that fails the closing test, makes no area and no
        // message; its lines are drawn all the same.
        if (points.size() > 2 && points.back().x == points.front().x)
            target_.Area(points, area_.fill_color());
    }

    // The area markers of the head, judged before the record itself.
    void Markers(int marker, int color) {
        // A new chain that begins before a 9 was met ends the open one first. This record's own
        // line belongs to the new chain, so only the held end point can still complete the old
        // one. Colour 0 starts nothing.
        if (marker == kFirstEdge && color != 0) {
            if (area_.open()) {
                if (area_.has_current())
                    AddAtMarker(area_.current());
                MakeArea();
            }
            // Triangle A-B-C as three lines: the 7 line adds A, the next adds B and holds C. At
            // the 9 line C is added here and, unless its x equals that of A, the line's end A
            // follows, giving A, B, C, A.
            area_.Start(color);
        } else if (marker == kLastEdge && area_.open()) {
            if (area_.has_current())
                AddAtMarker(area_.current());
            // The closing edge ends where the chain began; when the last point read is not
            // there yet, the edge's own end point closes the outline.
            CPoint2D from;
            CPoint2D to;
            const std::vector<CPoint2D>& points = area_.points();
            if (!points.empty() && points.back().x != points.front().x &&
                file_.GetLine(from, to) == 0)
                AddAtMarker(Shift(to));
            MakeArea();
            // Closed before Line handles the same record, so the closing edge is drawn but adds no
            // further point.
            area_.Reset();
        }
    }

    void Attributes(int color, int type, int layer) {
        // The id keeps the colour as read, before the limits below or the map change it.
        target_.SetElementId(color);
        if (color > kLargestColor || color < 0)
            color = 1;
        if (type > kLargestLineType || type < 0)
            type = 0;
        if (layer < 1 || layer > kLargestLayer)
            layer = 1;
        // The map is asked with the corrected layer: 1200 has become 1 and takes the colour of
        // layer 1. Where the map has no colour, the record's stays.
        if (map_.IsLoaded()) {
            const int mapped = map_.ColorOf(layer);
            if (mapped != -1)
                color = mapped;
        }
        color_ = color;
        target_.SetAttributes(color + 1, layer, type + 1);
    }

    bool Record() {
        const int color = file_.GetColor();
        // Markers has to run before Attributes: making an area sets the workspace's line colour to
        // 0, and Attributes then sets it for this record's own element. The area itself is made
        // under the layer and id set for the record before.
        Markers(file_.GetMarker(), color);
        Attributes(color, file_.GetLineType(), file_.GetLayer());
        switch (file_.GetKind()) {
        case kArc:
            Arc();
            break;
        case kLine:
            Line();
            break;
        case kSymbol:
            return Symbol();
        case kText:
            Text();
            break;
        default:
            break;
        }
        return true;
    }

    void Arc() {
        CPoint2D centre;
        double radius = 0.0;
        CAngle start;
        CSignedAngle sweep;
        file_.GetArc(centre, radius, start, sweep);
        // The end angle is start plus sweep and may pass 360: start 350 with sweep 20 gives 370.
        const double a = start.GetDegrees();
        if (target_.Arc(Shift(centre), radius, a, a + sweep.GetDegrees()))
            ++counts_.arcs;
    }

    void Line() {
        CPoint2D from;
        CPoint2D to;
        file_.GetLine(from, to);
        from = Shift(from);
        to = Shift(to);
        if (target_.Line(from, to))
            ++counts_.lines;
        // Any line met while an area is open extends it, whatever its marker, so edges with marker
        // 8 need no case of their own.
        if (area_.open()) {
            if (area_.Add(from)) {
                area_.SetCurrent(to);
            } else {
                target_.Message(QStringLiteral("Zu viele Punkte in Fläche !"));
                area_.Reset();
            }
        }
    }

    bool Symbol() {
        std::string name;
        CPoint2D at;
        CAngle rotation;
        std::array<double, 2> scale{};
        file_.GetSymbol(name, at, rotation, scale);
        // One trimmed form of the name serves the lookup, the insertion and the question, so a
        // symbol passed over once is found again in skipped_ and not asked about twice.
        name = std::string(caddy::TrimName(name));
        if (skipped_.contains(name))
            return true;
        const double factors[2] = {scale[0], scale[1]};
        if (target_.Symbol(Shift(at), rotation.GetDegrees(), factors, name)) {
            ++counts_.symbols;
            return true;
        }
        if (!target_.ContinueWithoutSymbol(name))
            return false;
        skipped_.insert(name);
        return true;
    }

    void Text() {
        CPoint2D at;
        std::string text;
        CaddyTextSize size;
        double angle = 0.0;
        std::array<char, 3> code{};
        file_.GetText(at, text, size, angle, code);
        if (!text.empty() && text.front() == kHiddenText)
            return;
        // An empty text makes no element but is counted, unlike a hidden one, which is left out of
        // the count.
        if (text.empty()) {
            ++counts_.texts;
            return;
        }
        // The second code byte holds the justification bits. Centred wins if both are set: 0xC0
        // gives 12.
        const auto flags = static_cast<unsigned char>(code[1]);
        int justification = 11;
        if ((flags & kCentred) != 0)
            justification = 12;
        else if ((flags & kRight) != 0)
            justification = 13;
        CaddyTextToAnsi(text);
        // A height of 2.2 becomes 2.0; 0 is raised to 0.1, and 300, about 272.7 after the
        // division, is cut to 255.
        const double height =
            std::clamp(size.height / kHeightFactor, kSmallestHeight, kLargestHeight);
        if (target_.Text(Shift(at), text, justification, color_ + 1, height, angle))
            ++counts_.texts;
    }

    CCaddyFile& file_;
    CaddyTarget& target_;
    const CCaddyInfMap& map_;
    CPoint2D origin_;
    OpenArea area_;
    CaddyCounts counts_;
    int color_ = 0;
    std::set<std::string> skipped_;
};

// The workspace's creation members behind the reading.
class WorkspaceTarget : public CaddyTarget {
public:
    explicit WorkspaceTarget(CDrawingWorkspace& ws) : ws_(ws) {}

    void SetBounds(double x, double y) override { ws_.SetDrawingBounds(0.0, 0.0, x, y); }
    void SetElementId(int id) override { ws_.new_element_id = id; }
    void SetAttributes(int line_color, int layer, int line_type) override {
        ws_.SetLineWidth(0);
        ws_.SetLineColor(line_color);
        ws_.SetLayer(layer);
        ws_.SetLineType(line_type);
    }
    bool Line(const CPoint2D& from, const CPoint2D& to) override {
        return ws_.CreateLine(from.x, from.y, to.x, to.y, 1) != 0;
    }
    bool Area(std::span<const CPoint2D> points, int fill_color) override {
        std::vector<kelvo_point> corners;
        corners.reserve(points.size());
        for (const CPoint2D& p : points)
            corners.push_back({p.x, p.y});
        ws_.SetFillColor(fill_color);
        ws_.SetFillPattern(1);
        ws_.SetLineColor(0);
        return ws_.CreateArea(corners.data(), static_cast<int>(corners.size()), 1) != 0;
    }
    bool Arc(const CPoint2D& centre, double radius, double start, double end) override {
        return ws_.CreateArcByAngle(centre.x, centre.y, radius, start, end, 1) != 0;
    }
    bool Symbol(const CPoint2D& at, double rotation, const double (&scale)[2],
                const std::string& name) override {
        return ws_.InsertSymbol(at.x, at.y, rotation, scale, name, 1) != 0;
    }
    bool Text(const CPoint2D& at, const std::string& text, int justification, int color,
              double height, double angle) override {
        ws_.SetTextJustification(justification);
        ws_.SetTextColor(color);
        ws_.SetTextHeight(height);
        ws_.SetTextFont(kTextFont);
        ws_.SetTextAngle(angle);
        return ws_.CreateText(at.x, at.y, text, 1) != 0;
    }
    bool ContinueWithoutSymbol(const std::string& name) override {
        namespace appkit = platform::appkit;
        const QString text = QStringLiteral("Symbol nicht vorhanden !\n") +
                             QString::fromStdString(platform::cp1252_to_utf8(name)) +
                             QStringLiteral("\nKonvertierung fortfahren ?");
        return appkit::message_box(text, appkit::MbButtons::yes_no, appkit::MbIcon::question) ==
               appkit::IDYES;
    }
    void Message(const QString& text) override { ws_.ShowMessage(text); }
    // The workspace's progress display follows the share of the file read, one step per per
    // cent, through the engine's progress function (which also lets the bar be painted).
    void Progress(long done, long total) override {
        if (total <= 0)
            return;
        // The limit keeps the calls at 100 for the whole file, matching the 100 steps of kInterval
        // given to Begin. From 20 to 25 per cent the loop makes five calls; without a full per
        // cent gained it makes none.
        const long percent = std::min(done * kPercent / total, kPercent);
        for (; percent_ < percent; ++percent_)
            EngineProgress::Call(0, 0, reinterpret_cast<uintptr_t>(&ws_.progress));
    }
    static constexpr long kPercent = 100;

private:
    CDrawingWorkspace& ws_;
    long percent_ = 0;
};

// The workspace settings an import changes, put back on every way out.
class SettingsKept {
public:
    explicit SettingsKept(CDrawingWorkspace& ws)
        : ws_(ws), unit_(ws.drawing_unit), no_definition_(ws.no_definition),
          draw_(ws.draw_after_create), id_(ws.new_element_id) {}
    ~SettingsKept() {
        ws_.drawing_unit = unit_;
        ws_.no_definition = no_definition_;
        ws_.draw_after_create = draw_;
        ws_.new_element_id = id_;
    }
    SettingsKept(const SettingsKept&) = delete;
    SettingsKept& operator=(const SettingsKept&) = delete;

private:
    CDrawingWorkspace& ws_;
    int unit_;
    int no_definition_;
    int draw_;
    int id_;
};

} // namespace

CaddyCounts CaddyReadRecords(CCaddyFile& file, CaddyTarget& target, const CCaddyInfMap& map) {
    if (file.GetFileKind() == CCaddyFile::kindDrawing)
        target.SetBounds(file.ExtentX(), file.ExtentY());
    return Reader(file, target, map).Run();
}

QString CaddySummary(const CaddyCounts& counts) {
    return QStringLiteral("Anzahl Linien:%1 Texte:%2 Kreise:%3 Symbole:%4")
        .arg(counts.lines)
        .arg(counts.texts)
        .arg(counts.arcs)
        .arg(counts.symbols);
}

QString CaddyOpenFailedText() {
    return platform::appkit::load_string(res::IDS_FILE_NOT_OPENED);
}

int CaddyReadDrawing(CCaddyFile& file, CDrawingWorkspace& workspace, const CCaddyInfMap& map,
                     CaddyCounts* counts_out) {
    CaddyCounts counts;
    {
        // Constructed before the assignments below, so that it saves the caller's values; the
        // inner block ends before UpdateView, which then runs with them restored.
        SettingsKept kept(workspace);
        CDrawingWorkspace::MessagesOnce once(workspace);
        workspace.drawing_unit = 0;
        workspace.no_definition = 1;
        workspace.draw_after_create = 0;
        WorkspaceTarget target(workspace);
        workspace.progress.Begin(ProgressPhase::drawing,
                                 static_cast<int>(WorkspaceTarget::kPercent) *
                                     EngineProgress::kInterval);
        counts = CaddyReadRecords(file, target, map);
        workspace.progress.End();
    }
    workspace.UpdateView();
    if (counts_out != nullptr)
        *counts_out = counts;
    else
        platform::appkit::message_box(CaddySummary(counts));
    return 0;
}

namespace {

// Opens the file and checks its header: null (with the message) when it is no record file.
std::unique_ptr<CCaddyFile> OpenForImport(const CFilePath& path) {
    auto file = std::make_unique<CCaddyFile>(path, CCaddyFile::modeRead);
    // The constructor has already tried the header, so a file that will not open and one of
    // another format end here alike.
    if (!file->HeaderAccepted()) {
        platform::appkit::message_box(CaddyOpenFailedText());
        return nullptr;
    }
    return file;
}

} // namespace

int CaddyImportPic(const CFilePath& path, CDrawingWorkspace& workspace, const CCaddyInfMap& map,
                   CaddyCounts* counts) {
    const std::unique_ptr<CCaddyFile> file = OpenForImport(path);
    if (!file || file->GetFileKind() != CCaddyFile::kindDrawing)
        return 1;
    return CaddyReadDrawing(*file, workspace, map, counts);
}

int CaddyImportSyb(const CFilePath& path, CDrawingWorkspace& workspace,
                   const std::function<bool()>& before_reading, CaddyCounts* counts) {
    const std::unique_ptr<CCaddyFile> file = OpenForImport(path);
    if (!file || file->GetFileKind() != CCaddyFile::kindSymbol)
        return 1;
    // An empty function counts as agreement. It is asked only after both header checks, so a file
    // of the wrong kind never triggers what it does.
    if (before_reading && !before_reading())
        return 1;
    // An unfilled map answers false to IsLoaded, so the record's own colours stay.
    const CCaddyInfMap none;
    return CaddyReadDrawing(*file, workspace, none, counts);
}

} // namespace velmar
