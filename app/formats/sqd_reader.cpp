/*
 * Turns an SQD text file into drawing elements, with one run through the file for each kind of
 * element. Each Read method for a kind gives Pass::Run a few lambdas: a record line opens a
 * record, its field lines fill members, and its end hands the element to target_. Open comes
 * first, then points, lines and areas, since lines and arcs find their ends in point_table_ and
 * areas their sides in line_table_. The passes share members such as line_, record_name_, level_,
 * height_ and angle_, so a value that must survive the next record line needs a copy.
 */
#include "app/formats/sqd_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <unordered_map>

#include "app/formats/dos_text.h"
#include "app/model/symbol_name.h"
#include "platform/base/c_format.h"
#include "platform/base/text_file.h"

namespace velmar {

namespace {

constexpr std::string_view kRecordStart = "ETYP=";
constexpr std::size_t kNameWindow = 20; // characters of a quoted name that count
constexpr int kHeaderLines = 100;       // lines searched for the picture window

// Spelled out instead of calling the C library, so that neither the locale nor a byte above 127
// changes the answer.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A line shorter than the key gives a shorter piece, which is unequal, so no length test is
// needed.
bool StartsWith(std::string_view line, std::string_view key) {
    return line.substr(0, key.size()) == key;
}

// The text from pos on without the white space in front.
std::string_view SkipSpace(std::string_view text, std::size_t pos = 0) {
    while (pos < text.size() && IsSpace(text[pos]))
        ++pos;
    // substr throws when its start lies behind the end; the limit turns such a position into an
    // empty result.
    return text.substr(std::min(pos, text.size()));
}

// The first word of text (after white space), and the text behind it.
std::string_view Word(std::string_view text, std::string_view* rest = nullptr) {
    text = SkipSpace(text);
    std::size_t end = 0;
    while (end < text.size() && !IsSpace(text[end]))
        ++end;
    // Text is a copy of the view, so a caller may pass the same variable for the line and the
    // rest, as WordAfter and ReadField do to step through a line.
    if (rest != nullptr)
        *rest = text.substr(end);
    return text.substr(0, end);
}

// The word after the skipped words, or empty.
std::string_view WordAfter(std::string_view line, int skipped) {
    // With one word skipped, "NAM  'A1' 7" gives "'A1'". Skipping past the last word leaves an
    // empty view and is harmless.
    for (int i = 0; i < skipped; ++i)
        Word(line, &line);
    return Word(line);
}

// The start of a number after white space; a plus sign goes, as the C scanner takes it.
std::string_view NumberText(std::string_view text) {
    text = SkipSpace(text);
    // from_chars refuses a leading plus, so "+1.5" becomes "1.5". In "+-1" the plus stays, and the
    // text is refused as a number.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+')
        text.remove_prefix(1);
    return text;
}

// A finite number at the start of text (after white space), read as the C locale does.
bool Number(std::string_view text, double& value) {
    text = NumberText(text);
    double v = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars also reads "inf" and "nan", which must not become coordinates. On failure value
    // stays untouched, and callers count on that to keep their defaults. Text behind the number is
    // ignored: "12.5 m" gives 12.5.
    if (error != std::errc() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// Stops at the first character that is no digit, so "3.7" gives 3. A number too large for an int
// fails and leaves value as it was.
bool Number(std::string_view text, int& value) {
    text = NumberText(text);
    int v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error != std::errc())
        return false;
    value = v;
    return true;
}

// The text after key somewhere in the line, or nothing.
bool After(std::string_view line, std::string_view key, std::string_view& rest) {
    const std::size_t at = line.find(key);
    if (at == std::string_view::npos)
        return false;
    // The rest is a view into the line and holds only until the next line is read.
    rest = line.substr(at + key.size());
    return true;
}

// The key for a hash table of points: -0.0 and 0.0 are the same point.
struct PointKey {
    double x;
    double y;
    // Compares exactly, without a tolerance.
    bool operator==(const PointKey& o) const { return x == o.x && y == o.y; }
};
struct PointKeyHash {
    std::size_t operator()(const PointKey& p) const {
        // The two zeros compare equal above, and an unordered map needs equal keys to have equal
        // hashes; other values pass unchanged.
        const double x = p.x == 0.0 ? 0.0 : p.x;
        const double y = p.y == 0.0 ? 0.0 : p.y;
        return std::hash<double>()(x) * 31 + std::hash<double>()(y);
    }
};

// A field's value, when the line gave one.
void Take(int present, double v, double& value, bool& given) {
    if (present != 0) {
        value = v;
        // The flag is set here but not cleared; that is left to the start of each record.
        given = true;
    }
}

// An exact comparison is enough: line ends are copies out of the point table, so two lines that
// name the same point hold identical numbers.
bool Same(const SicadPoint& a, const SicadPoint& b) {
    return a.x == b.x && a.y == b.y;
}

} // namespace

// The set answers whether the name is new, the vector keeps the order in which the names first
// came.
int SicadNameList::AddUnique(const std::string& name) {
    if (!known_.insert(name).second)
        return 0;
    names_.push_back(name);
    return 1;
}

void SicadStripQuotes(std::string& text) {
    if (text.empty() || text[0] != '\'')
        return;
    // Text without a quote in front is left at full length above. With one, only the first 20
    // characters count: "'ABC'" gives ABC, and a quoted name of 30 characters gives the 19 behind
    // the quote. The closing quote goes only if it is the last of those considered; a lone quote
    // gives an empty text.
    const std::size_t considered = std::min(text.size(), kNameWindow);
    const bool closing = considered > 1 && text[considered - 1] == '\'';
    text = text.substr(1, considered - (closing ? 2 : 1));
}

// Keeps a reference to the target, which therefore has to outlive the reader.
CSicadReader::CSicadReader(SicadTarget& target, std::string file_name)
    : target_(target), file_name_(std::move(file_name)) {}

CSicadReader::~CSicadReader() = default;

// Answers 0 on success and 1 on failure, after telling the target.
int CSicadReader::Open() {
    file_ = platform::TextFile::open(std::filesystem::path(file_name_), platform::TextMode::read);
    if (file_ == nullptr) {
        target_.Message(
            platform::format("Datei %s kann nicht geöffnet werden !", file_name_.c_str()));
        return 1;
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(std::filesystem::path(file_name_), error);
    // The size only serves the progress display, so failing to learn it does not fail the opening;
    // 0 stands for unknown.
    file_size_ = error ? 0 : static_cast<std::int64_t>(size);
    return 0;
}

// From here on ReadHeader and the passes find no file and answer with failure.
void CSicadReader::Close() {
    file_.reset();
}

// Without the reset the texts, which share height_ with the points, could begin with a point's
// height. Within the pass, a text without an H line has the height of the text before it. Level
// and line type are missing here because the record kinds that use them set them on opening.
bool CSicadReader::Rewind() {
    if (file_ == nullptr || !file_->seek(0))
        return false;
    // Every pass starts from the same values: a record without an optional line takes the
    // value of an earlier record of its own pass only.
    height_ = 0.0;
    angle_ = 0.0;
    annotation_height_ = 0.0;
    factor_ = 1.0;
    annotation_text_.clear();
    return true;
}

// Overwrites line_, which ends the life of views into the line before. The file must be open.
bool CSicadReader::NextLine() {
    return file_->read_line(line_);
}

// ---- Record lines ----

bool CSicadReader::IsRecordStart(std::string_view line) {
    return StartsWith(line, kRecordStart);
}

bool CSicadReader::IsRecordOfType(std::string_view line, std::string_view code) {
    if (!IsRecordStart(line))
        return false;
    std::size_t pos = kRecordStart.size();
    // Blanks may stand between "ETYP=" and the code. Just the characters of code are compared,
    // whatever follows them.
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
        ++pos;
    return line.substr(pos, code.size()) == code;
}

int CSicadReader::ReadEnum() {
    record_name_.clear();
    std::string_view rest;
    if (!After(line_, "ENUM=", rest) && !After(line_, "ENUMI=", rest))
        return 0;
    record_name_ = Word(rest);
    return 1;
}

void CSicadReader::ReadLevel() {
    // Stays at 1 when the line has no level or an unreadable one, as Number leaves it alone on
    // failure.
    level_ = 1;
    std::string_view rest;
    if (After(line_, "EB=", rest))
        Number(rest, level_);
}

void CSicadReader::ReadSm() {
    line_type_ = 0;
    std::string_view rest;
    int sm = 0;
    // The file counts line types from 1, the target from 0: "SM=3" gives 2. The smallest int is
    // kept out because subtracting 1 from it would overflow.
    if (After(line_, "SM=", rest) && Number(rest, sm) && sm > std::numeric_limits<int>::min())
        line_type_ = sm - 1;
}

int CSicadReader::ReadStu() const {
    std::string_view rest;
    // The answer for a line without a structure level; it lies below 2, so ReadAreas takes such a
    // line as the end of an area.
    int stu = -1;
    if (After(line_, "STU=", rest))
        Number(rest, stu);
    return stu;
}

// Accepts the line only if all four keys are there with a number. They are kept in the order of
// window: left, lower, right, upper.
int CSicadReader::ReadWindowLine() {
    static constexpr std::string_view kKeys[] = {"XLU=", "YLU=", "XRO=", "YRO="};
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
        std::string_view rest;
        if (!After(line_, kKeys[i], rest) || !Number(rest, window[i]))
            return 0;
    }
    return 1;
}

// The answer tells whether the line carries the key, present whether a number followed. Callers
// need both, to tell a foreign line from a field left empty. Keys have two or three characters; a
// blank at the end belongs to the key, which keeps "X " apart from "X1".
int CSicadReader::ReadField(std::string_view key, double& value, int& present) const {
    if (!StartsWith(line_, key))
        return 0;
    // "X 1.5" or "X Z 1.5"; "X1 1.5" or "X1 Z 1.5"; "HTA x 1.5".
    int skipped = 1;
    // For "X1 Z 1.5" the fourth character is Z, so two words go and 1.5 is read; for "X1 1.5" only
    // one goes. A key of three characters always drops the word after it as well.
    if (key.size() == 3)
        skipped = 2;
    else if (key[1] == ' ')
        skipped = line_.size() > 2 && line_[2] == 'Z' ? 2 : 1;
    else
        skipped = line_.size() > 3 && line_[3] == 'Z' ? 2 : 1;
    std::string_view rest = line_;
    for (int i = 0; i < skipped; ++i)
        Word(rest, &rest);
    // An empty field leaves value as the caller set it.
    present = Number(rest, value) ? 1 : 0;
    return 1;
}

int CSicadReader::ColourOf(int level) const {
    // Colour 1 serves for a level outside the table as well as for an entry of 0 inside it.
    if (level < 0 || level >= kLevels)
        return 1;
    const int colour = colour_table[static_cast<std::size_t>(level)];
    return colour == 0 ? 1 : colour;
}

// Levels 0 to 1000 are used as layers unchanged; -1 or 1001 goes to layer 1.
int CSicadReader::LayerOf(int level) const {
    return level < 0 || level > 1000 ? 1 : level;
}

// Describes the record opened last, so the opening step must have called ReadLevel and ReadSm.
SicadLineStyle CSicadReader::Style() const {
    return {ColourOf(level_), LayerOf(level_), line_type_};
}

// ---- Header ----

int CSicadReader::ReadHeader() {
    if (file_ == nullptr || !file_->seek(0))
        return 0;
    bool in_header = false;
    // The window comes in one of two forms: all four values on one line, or separate X1, Y1, X2
    // and Y2 fields behind a "GV" record line. If neither turns up within the limit the answer is
    // 0.
    for (int n = 0; n < kHeaderLines && NextLine(); ++n) {
        if (ReadWindowLine() != 0)
            return 1;
        if (!in_header) {
            // The record line itself carries no field, so reading the fields starts with the next
            // line.
            in_header = IsRecordOfType(line_, "GV");
            continue;
        }
        double value = 0.0;
        int present = 0;
        // A key without a number counts as no match, so an empty field neither changes the window
        // nor ends the search.
        if (ReadField("X1", value, present) != 0 && present != 0)
            window[0] = value;
        else if (ReadField("Y1", value, present) != 0 && present != 0)
            window[1] = value;
        else if (ReadField("X2", value, present) != 0 && present != 0)
            window[2] = value;
        else if (ReadField("Y2", value, present) != 0 && present != 0) {
            // The upper edge is taken as the last of the four fields and ends the search.
            window[3] = value;
            return 1;
        }
    }
    return 0;
}

// Needs the window from a ReadHeader that answered 1.
void CSicadReader::ApplyWindow() {
    target_.SetSheet(window[0], window[1], window[2], window[3]);
}

// ---- The pass loop ----

// Reads the file once. A record line of the kind opens a record; its field lines go to field();
// the next record line, or the end, completes it. reference() is offered every record line
// while a record is open and answers whether it took the line as a reference of the open record
// (which then stays open). complete() answers false to end the pass at once (kPassFailed).
// Every line outside a record goes to outside().
struct CSicadReader::Pass {
    template <class Open, class Field, class Reference, class Complete, class Outside>
    static int Run(CSicadReader& r, std::string_view kind, Open open, Field field,
                   Reference reference, Complete complete, Outside outside) {
        // In the lines pass, the record lines LI, PG, PG, LI run like this: the first opens a
        // line, the two PG lines are taken as its references, and the second LI completes it and
        // opens the next.
        if (!r.Rewind())
            return kPassFailed;
        bool is_open = false;
        while (r.NextLine()) {
            if (IsRecordStart(r.line_)) {
                if (is_open && reference())
                    continue;
                // The same line can end one record and start another, so the old one is completed
                // before the new one overwrites the shared members.
                if (is_open) {
                    is_open = false;
                    if (!complete())
                        return kPassFailed;
                }
                // Asked between two records, so a cancelled pass leaves no half-made element.
                // Lines taken as references do not get here.
                if (r.target_.Cancelled(r.file_->tell(), r.file_size_))
                    return kPassCancelled;
                if (IsRecordOfType(r.line_, kind)) {
                    open();
                    is_open = true;
                }
            } else if (is_open) {
                // False closes the record without calling complete(); the text annotations use
                // this after making their element themselves.
                if (!field())
                    is_open = false;
            } else {
                outside();
            }
        }
        // No record line follows the last record, so the end of the file has to complete it.
        if (is_open && !complete())
            return kPassFailed;
        return kPassDone;
    }
};

namespace {
// For kinds without references, so that the next record line of whatever type ends the record.
constexpr auto kNoReference = [] { return false; };
constexpr auto kNothingOutside = [] {};
} // namespace

// ---- Points ----

int CSicadReader::ReadPoints() {
    const int answer = Pass::Run(
        *this, "PG",
        [&] {
            // A coordinate counts only if this record gave it; without the reset an incomplete
            // point would take that of the one before.
            has_x_ = has_y_ = has_z_ = has_number_ = false;
            ReadEnum();
        },
        [&] {
            // Each reader answers true when the line is its own, so the chain stops at the first
            // match.
            if (ReadPosition() || ReadMarked("Z ", z_, has_z_) || ReadZeroed("H ", height_))
                return true;
            if (StartsWith(line_, "PNR")) {
                point_number_ = WordAfter(line_, 1);
                // Cut to what the number field of a survey point can hold.
                point_number_.resize(
                    std::min<std::size_t>(point_number_.size(), CSurveyPoint::kMaxNumberLength));
                has_number_ = true;
            }
            return true;
        },
        kNoReference,
        [&] {
            StorePointRecord();
            has_x_ = has_y_ = false;
            return true;
        },
        kNothingOutside);
    // The points staged last join the table the later passes look names up in.
    point_table_.Flush();
    return answer;
}

// A field without a number sets the value to 0, while a missing line leaves it alone. That suits
// heights and angles, where 0 is a usable default.
bool CSicadReader::ReadZeroed(std::string_view key, double& value) {
    double v = 0.0;
    int present = 0;
    if (ReadField(key, v, present) == 0)
        return false;
    value = present != 0 ? v : 0.0;
    return true;
}

// A field without a number changes neither the value nor the flag, so a coordinate left empty
// counts as not given and the record stays incomplete.
bool CSicadReader::ReadMarked(std::string_view key, double& value, bool& given) {
    double v = 0.0;
    int present = 0;
    if (ReadField(key, v, present) == 0)
        return false;
    Take(present, v, value, given);
    return true;
}

bool CSicadReader::ReadPosition() {
    return ReadMarked("X ", x_, has_x_) || ReadMarked("Y ", y_, has_y_);
}

void CSicadReader::StorePointRecord() {
    if (!has_x_ || !has_y_)
        return;
    // The extent covers every complete point, whether or not an element uses it; the import dialog
    // proposes the drawing bounds from it.
    UpdateExtentX(x_);
    UpdateExtentY(y_);
    // The table keeps the first point of a name. A second one under that name still widens the
    // extent and is counted, but references find the first.
    point_table_.Stage(record_name_, SicadPoint{x_, y_});
    // A survey point needs a number, a height above 0 and the switch; the plain point is stored
    // either way.
    if (has_number_ && height_ > 0.0 && survey_switch == 1)
        CreateSurveyPointRecord();
    ++points;
}

void CSicadReader::CreateSurveyPointRecord() {
    CSurveyPoint point;
    // Leaves at least the last character of the array unwritten.
    const std::size_t n = std::min(point_number_.size(), point.number.size() - 1);
    std::memcpy(point.number.data(), point_number_.data(), n);
    point.x = x_;
    point.y = y_;
    point.height = height_;
    // Counted only when the target took it, as with the other elements made through it.
    if (target_.SurveyPoint(point))
        ++survey_points;
}

void CSicadReader::UpdateExtentX(double x) {
    x_max = std::max(x_max, x);
    x_min = std::min(x_min, x);
}

void CSicadReader::UpdateExtentY(double y) {
    y_max = std::max(y_max, y);
    y_min = std::min(y_min, y);
}

// Null for an unknown name. The pointer leads into the table and may dangle after the next entry,
// so callers copy the point at once.
const SicadPoint* CSicadReader::FindPoint(const std::string& number) const {
    return point_table_.Find(number);
}

// ---- Lines and arcs ----

void CSicadReader::ReadPointReference() {
    ReadEnum();
    const SicadPoint* point = FindPoint(record_name_);
    if (point == nullptr)
        return;
    // The first known point becomes the start, each later one the end: references A, B, C give a
    // line from A to C. A name not in the table is passed over, so with A unknown the line runs
    // from B to C.
    if (!has_start_) {
        start_ = *point;
        has_start_ = true;
    } else {
        end_ = *point;
        has_end_ = true;
    }
}

int CSicadReader::ReadLines() {
    const int answer = Pass::Run(
        *this, "LI",
        [&] {
            has_start_ = has_end_ = false;
            ReadEnum();
            // The point references that follow overwrite record_name_ through ReadEnum, and the
            // areas need the line under its own name.
            line_name_ = record_name_;
            ReadLevel();
            ReadSm();
        },
        [] { return true; },
        [&] {
            // The point references of a line are record lines of their own.
            if (!IsRecordOfType(line_, "PG"))
                return false;
            ReadPointReference();
            return true;
        },
        [&] {
            CreateLineRecord();
            return true;
        },
        kNothingOutside);
    // Staged entries are invisible to Find until this call, and the areas look up lines next.
    line_table_.Flush();
    return answer;
}

int CSicadReader::CreateLineRecord() {
    if (!has_start_ || !has_end_)
        return 0;
    if (!target_.Line(start_, end_, Style(), line_name_))
        return 0;
    // Entered only after the target took the line, so an area cannot be bounded by a line the
    // drawing does not have.
    line_table_.Stage(line_name_, {start_, end_});
    ++lines;
    return 1;
}

int CSicadReader::ReadArcs() {
    return Pass::Run(
        *this, "BO",
        [&] {
            has_start_ = has_end_ = has_r_ = false;
            ReadEnum();
            ReadLevel();
            ReadSm();
        },
        [&] {
            // X and Y before the radius give the centre.
            bool given = false;
            if (!has_r_ &&
                (ReadMarked("X ", centre_.x, given) || ReadMarked("Y ", centre_.y, given)))
                return true;
            ReadMarked("R ", r_, has_r_);
            return true;
        },
        [&] {
            if (!IsRecordOfType(line_, "PG"))
                return false;
            ReadPointReference();
            return true;
        },
        [&] {
            CreateArcRecord();
            return true;
        },
        kNothingOutside);
}

int CSicadReader::CreateArcRecord() {
    // The radius serves here as a sign that the record is complete; the target gets the centre and
    // the two ends.
    if (!has_start_ || !has_end_ || !has_r_)
        return 0;
    if (!target_.Arc(centre_, start_, end_, Style()))
        return 0;
    ++arcs;
    return 1;
}

// ---- Areas ----

int CSicadReader::ReadAreas() {
    // Paired with EndAreas below, which is reached after a cancelled or failed pass too.
    target_.BeginAreas();
    const int answer = Pass::Run(
        *this, "FL",
        [&] {
            boundary_.clear();
            area_name_pending_ = true;
            area_object_name_.clear();
            ReadLevel();
            area_level_ = level_;
        },
        [&] {
            // The area stays open across the records that belong to it, so their NAM lines arrive
            // here as well; the first one names the area.
            if (area_name_pending_ && StartsWith(line_, "NAM")) {
                area_object_name_ = WordAfter(line_, 1);
                SicadStripQuotes(area_object_name_);
                area_name_pending_ = false;
            }
            return true;
        },
        [&] {
            // Lines of structure level 2 or more belong to the open area; an area record
            // or any other record line below level 2 ends it.
            if (ReadStu() < 2 || IsRecordOfType(line_, "FL"))
                return false;
            // Other records of the area, such as the points of its lines, are taken so that it
            // stays open, but add nothing.
            if (IsRecordOfType(line_, "LI")) {
                ReadEnum();
                FindLineEnds(record_name_);
            }
            return true;
        },
        [&] {
            CreateAreaRecord();
            return true;
        },
        kNothingOutside);
    target_.EndAreas();
    return answer;
}

int CSicadReader::FindLineEnds(const std::string& name) {
    const std::pair<SicadPoint, SicadPoint>* found = line_table_.Find(name);
    // An unknown line adds neither end. The list so keeps its pairs, on which CreateAreaRecord
    // relies.
    if (found == nullptr)
        return 0;
    boundary_.push_back(found->first);
    boundary_.push_back(found->second);
    return 1;
}

int CSicadReader::CreateAreaRecord() {
    // q[2i] and q[2i+1] are the ends of the i-th line; the boundary goes from the first line's
    // start to its end and on, at each corner, to the other end of the line met there last.
    const std::vector<SicadPoint>& q = boundary_;
    const std::size_t s = q.size() / 2;
    // Two lines or fewer enclose nothing.
    if (s < 3)
        return 0;
    // Leads from a corner to the positions in q where it occurs, so that each step looks at the
    // lines meeting there and not at the whole boundary.
    std::unordered_map<PointKey, std::vector<std::size_t>, PointKeyHash> at;
    at.reserve(q.size());
    for (std::size_t j = 0; j < 2 * s; ++j)
        at[PointKey{q[j].x, q[j].y}].push_back(j);
    // The lines AB, BC, CD, DA give q = A B B C C D D A and s = 4. From A, B the walk finds C at B
    // and D at C, and stops with the four corners A B C D.
    std::vector<SicadPoint> p{q[0], q[1]};
    while (true) {
        const SicadPoint corner = p.back();
        const SicadPoint before = p[p.size() - 2];
        const SicadPoint* candidate = nullptr;
        for (const std::size_t j : at[PointKey{corner.x, corner.y}]) {
            // Flipping the lowest bit leads to the other end of the same line: 4 gives 5 and 5
            // gives 4.
            const SicadPoint& other = q[j ^ 1];
            // Keeps the walk from going back along the line it came by, even if that line is
            // listed twice.
            if (!Same(other, before))
                candidate = &other;
        }
        // No way on from this corner: the boundary is open and no area is made.
        if (candidate == nullptr)
            return 0;
        // The ring is closed without repeating its first corner. This happens before s corners are
        // reached when there are more lines than the ring needs.
        if (Same(*candidate, p[0]))
            break;
        p.push_back(*candidate);
        // Each round adds one corner, so this limit also ends a walk that never comes back to its
        // start.
        if (p.size() == s)
            break;
    }
    // Tested after the walk, so a name is reported missing only for an area whose boundary was
    // usable.
    if (!target_.AreaObjectDefined(area_object_name_)) {
        missing_area_objects.AddUnique(area_object_name_);
        return 0;
    }
    if (!target_.Area(p, area_object_name_, LayerOf(area_level_)))
        return 0;
    ++areas;
    return 1;
}

// ---- Symbols ----

int CSicadReader::ReadSymbols() {
    return Pass::Run(
        *this, "SY",
        [&] {
            has_x_ = has_y_ = has_name_ = false;
            ReadEnum();
            ReadLevel();
        },
        [&] {
            if (ReadPosition() || ReadZeroed("W ", angle_))
                return true;
            int present = 0;
            double v = 0.0;
            if (ReadField("F ", v, present) != 0) {
                // A factor that is absent or 0 would leave no visible symbol, so it becomes 1.
                factor_ = present != 0 && v != 0.0 ? v : 1.0;
            } else if (StartsWith(line_, "NAM")) {
                name_or_text_ = WordAfter(line_, 1);
                has_name_ = true;
            }
            return true;
        },
        kNoReference,
        [&] {
            const int go_on = InsertSymbolRecord();
            has_x_ = has_y_ = has_name_ = false;
            // False ends the whole pass, with the symbols made so far kept.
            return go_on != 0;
        },
        kNothingOutside);
}

int CSicadReader::InsertSymbolRecord() {
    // An incomplete record makes nothing.
    if (!has_x_ || !has_y_ || !has_name_)
        return 1;
    // The cut comes first because SicadStripQuotes shortens quoted names only; this way 20
    // characters are the limit for both kinds.
    std::string name = name_or_text_.substr(0, kNameWindow);
    SicadStripQuotes(name);
    // The name becomes a file name in the symbol folder: anything else is missing.
    if (!IsPlainSymbolName(name) || !target_.SymbolExists(name)) {
        // A missing symbol is noted for the list after the import and does not stop the pass.
        missing_symbols.AddUnique(name);
        return 1;
    }
    if (target_.Symbol({x_, y_}, angle_, factor_, name, LayerOf(level_))) {
        ++symbols;
        return 1;
    }
    // The symbol exists but the target refused it; the target then decides whether the pass goes
    // on with the next one.
    return target_.ContinueSymbols(name) ? 1 : 0;
}

// ---- Text annotations ----

int CSicadReader::ReadTextAnnotations() {
    // The letter height and text come from any line of the file.
    const auto any_line = [&] {
        // Both values stay until another line replaces them, so one GFD line can serve several
        // annotations after it.
        if (!ReadZeroed("HTA", annotation_height_) && StartsWith(line_, "GFD")) {
            annotation_text_ = WordAfter(line_, 1);
            SicadStripQuotes(annotation_text_);
        }
    };
    return Pass::Run(
        *this, "TA",
        [&] {
            has_x_ = has_y_ = false;
            ReadEnum();
            ReadLevel();
        },
        [&] {
            if (ReadPosition())
                return true;
            if (ReadZeroed("W ", angle_)) {
                // The angle line completes the record.
                CreateTextAnnotation();
                // Closes the record without complete(), which would make the annotation a second
                // time. The lines up to the next record line then go to any_line through
                // outside().
                return false;
            }
            any_line();
            return true;
        },
        kNoReference,
        [&] {
            // Without its angle line the record ends at the next record line, unturned.
            angle_ = 0.0;
            CreateTextAnnotation();
            return true;
        },
        any_line);
}

int CSicadReader::CreateTextAnnotation() {
    // Without a text line so far in this pass there is nothing to write.
    if (!has_x_ || !has_y_ || annotation_text_.empty())
        return 0;
    SicadText text{{x_, y_},         annotation_text_,   LayerOf(level_),
                   ColourOf(level_), annotation_height_, angle_};
    if (!target_.Text(text))
        return 0;
    ++text_annotations;
    return 1;
}

// ---- Circles ----

int CSicadReader::ReadCircles() {
    return Pass::Run(
        *this, "KR",
        [&] {
            has_x_ = has_y_ = has_z_ = has_r_ = false;
            ReadEnum();
            ReadLevel();
            ReadSm();
        },
        [&] {
            // Evaluated for its effects alone: the first reader that knows the line stores its
            // value, and a line none of them knows is ignored.
            ReadPosition() || ReadMarked("Z ", z_, has_z_) || ReadMarked("R ", r_, has_r_);
            return true;
        },
        kNoReference,
        [&] {
            CreateCircleRecord();
            has_x_ = has_y_ = has_r_ = false;
            return true;
        },
        kNothingOutside);
}

int CSicadReader::CreateCircleRecord() {
    // A circle missing a coordinate or its radius is dropped without a message, and the pass goes
    // on.
    if (!has_x_ || !has_y_ || !has_r_)
        return 0;
    if (!target_.Circle({x_, y_}, r_, Style()))
        return 0;
    ++circles;
    return 1;
}

// ---- Texts ----

int CSicadReader::ReadTexts() {
    return Pass::Run(
        *this, "TX",
        [&] {
            has_x_ = has_y_ = has_name_ = false;
            ReadEnum();
            ReadLevel();
        },
        [&] {
            if (ReadPosition() || ReadZeroed("H ", height_) || ReadZeroed("W ", angle_))
                return true;
            if (StartsWith(line_, "TXT")) {
                // Takes everything behind "TXT" and one separator, blanks included, where
                // WordAfter would stop at the first blank. A shorter line gives an empty text;
                // substr would throw for a start behind the end.
                name_or_text_ = line_.size() > 4 ? line_.substr(4) : std::string();
                has_name_ = true;
            }
            return true;
        },
        kNoReference,
        [&] {
            CreateTextRecord();
            has_x_ = has_y_ = has_name_ = false;
            return true;
        },
        kNothingOutside);
}

int CSicadReader::CreateTextRecord() {
    if (!has_x_ || !has_y_ || !has_name_)
        return 0;
    // A text keeps all its characters: only the quotes around it go.
    std::string text = name_or_text_;
    // SicadStripQuotes would cut the text at 20 characters, so the quotes go by hand: "'Haus 12'"
    // gives Haus 12. The one at the end goes only if there was one in front.
    if (!text.empty() && text.front() == '\'') {
        text.erase(0, 1);
        if (!text.empty() && text.back() == '\'')
            text.pop_back();
    }
    SicadTextToAnsi(text);
    // Tested after the quotes are gone, so a pair of quotes with nothing between them makes no
    // element.
    if (text.empty())
        return 0;
    SicadText made{{x_, y_}, std::move(text), LayerOf(level_), ColourOf(level_), height_, angle_};
    if (!target_.Text(made))
        return 0;
    ++texts;
    return 1;
}

} // namespace velmar
