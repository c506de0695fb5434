/*
 * Reads and writes CADdy files one record at a time through a single current record. For reading,
 * the constructor opens the file and checks the two header records; then each ReadRecord refills
 * the current record and the getters interpret its slots. For writing, the order is WriteHeader,
 * then a setter that starts a record, the colour, layer and line type, and WriteRecord, and at the
 * end Finish. The output goes to a replacement file, and write_failed_, once set, stays set, so
 * Finish commits only if no step failed.
 */
#include "app/formats/caddy_file.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/model/bin_file_stream.h"
#include "platform/appkit/application.h"
#include "platform/base/binary_file.h"
#include "platform/base/file_replacement.h"

namespace velmar {
namespace {

// The binary stream over the new file of a replacement; its close reports a failed write.
class ReplacementStream : public CBinFileStream {
public:
    // The replacement has already opened the file, so it is put straight into file_ and the stream
    // needs no Open.
    ReplacementStream(const CFilePath& path, platform::PosixFile file)
        : CBinFileStream(path, modeWrite, 0) {
        file_ = platform::BinaryFile::write_to(std::move(file));
    }
    // The result of closing is passed on because Finish must know of a failed write before it
    // commits. A second call finds no file and returns 0.
    int Close() override {
        bool ok = true;
        if (file_) {
            ok = file_->close();
            file_.reset();
        }
        return ok ? 0 : 1;
    }
};

constexpr double kPercent = 100.0;
constexpr double kTenths = 10.0;

// Halves upwards, saturated into int16.
std::int16_t RoundToWord(double value) {
    // NaN would pass through clamp unchanged, and converting it to an integer is undefined.
    if (std::isnan(value))
        return 0;
    // 2.5 becomes 3 and -2.5 becomes -2. The clamp has to come before the cast, since a double
    // outside the int16 range has no defined conversion.
    const double r = std::floor(value + 0.5);
    return static_cast<std::int16_t>(std::clamp(r, -32768.0, 32767.0));
}

// Fields of the records, by slot.
enum Slot { kY0 = 0, kX0 = 1, kY1 = 2, kX1 = 3, kY2 = 4, kX2 = 5 };
// The end angle lies before the start angle. The slots up to the radius are shared by 'K' and 'k';
// the last two are used for the ellipse arc 'k'.
enum ArcSlot { kArcEnd = 2, kArcStart = 3, kArcRadius = 4, kRadius2 = 5, kRotation = 6 };
enum TextWord { kFirstProportion = 0, kSecondProportion = 1, kTextAngle = 2 };
// The second scale lies before the first, so the two are swapped on the way in and out.
enum SymbolSlot { kSymbolRotation = 2, kSecondScale = 3, kFirstScale = 4 };
constexpr int kTextHeight = 2;
constexpr int kLineType = 0;
constexpr int kLineParam = 1;

// y_slot names the slot of y; x is in the next one.
CPoint2D PointAt(const caddy::Record& r, int y_slot) {
    return {r.real[static_cast<std::size_t>(y_slot + 1)], r.real[static_cast<std::size_t>(y_slot)]};
}
void PutPoint(caddy::Record& r, int y_slot, const CPoint2D& p) {
    r.real[static_cast<std::size_t>(y_slot)] = p.y;
    r.real[static_cast<std::size_t>(y_slot + 1)] = p.x;
}

// start and end of an arc from start and sweep: end >= start.
void PutArcAngles(caddy::Record& r, double start, double sweep) {
    // A negative sweep is stored as the same arc run the other way: start 90 with sweep -30
    // becomes start 60 and end 90, and reads back as start 60, sweep 30. The end is not reduced to
    // one turn, so start 350 with sweep 20 gives 370.
    if (sweep >= 0.0) {
        r.real[kArcStart] = start;
        r.real[kArcEnd] = start + sweep;
    } else {
        r.real[kArcStart] = start + sweep;
        r.real[kArcEnd] = start;
    }
}
void GetArcAngles(const caddy::Record& r, CAngle& start, CSignedAngle& sweep) {
    start.Set(r.real[kArcStart]);
    sweep.Set(r.real[kArcEnd] - r.real[kArcStart]);
}

} // namespace

// The constructor cannot return an error. A writer whose replacement could not begin has no stream
// and write_failed_ set, so WriteHeader, WriteRecord and Finish return 1. A reader shows through
// header_accepted_ whether both header records were valid.
CCaddyFile::CCaddyFile(const CFilePath& path, int mode) : mode_(mode) {
    if (mode == modeWrite) {
        replacement_ = std::make_unique<platform::FileReplacement>();
        if (replacement_->begin(platform::appkit::resolve_for_create(path.GetFullPath())))
            stream_ = std::make_unique<ReplacementStream>(path, replacement_->writer());
        else
            write_failed_ = true;
        return;
    }
    if (mode != modeRead)
        return;
    stream_ = std::make_unique<CBinFileStream>(path, CFileStream::modeRead, 0);
    if (stream_->Open() != 0) {
        stream_.reset();
        return;
    }
    // size_ is the position reported after the first seek; the second seek moves back before the
    // first record is read. If the first one fails, reading goes on without a size.
    if (stream_->Seek(0, 3) == 0) {
        size_ = stream_->Tell();
        stream_->Seek(0, 1);
    }
    // The first record must be the version and the second either 'Q' for a drawing or 'X' for a
    // symbol. After an accepted header the second one is still the current record, so the caller's
    // next ReadRecord gets the one that follows it.
    if (ReadRecord() != 0 || record.data.letter != 'V' ||
        !caddy::ParseVersion(record.data.Text(), version_))
        return;
    version_set_ = true;
    if (ReadRecord() != 0)
        return;
    if (record.data.letter == 'Q') {
        kind_ = kindDrawing;
        extent_x_ = record.data.real[kX0];
        extent_y_ = record.data.real[kY0];
        header_accepted_ = true;
    } else if (record.data.letter == 'X') {
        kind_ = kindSymbol;
        origin_x_ = record.data.real[kX0];
        origin_y_ = record.data.real[kY0];
        header_accepted_ = true;
    }
}

// A writer dropped without a call of Finish is finished here: unless a write failed, the file gets
// its end record and replaces the target. The result is lost, so callers who need it call Finish
// themselves.
CCaddyFile::~CCaddyFile() {
    if (mode_ == modeWrite)
        Finish();
}

// Can be called repeatedly: later calls do nothing and return the first result, or 1 if a
// WriteRecord was tried afterwards.
int CCaddyFile::Finish() {
    if (mode_ != modeWrite || finished_)
        return write_failed_ ? 1 : 0;
    finished_ = true;
    if (stream_) {
        // The end record goes directly to the stream, because WriteRecord refuses once finished_
        // is set. Whatever the caller had in the current record is gone.
        record.Clear();
        record.data.letter = 'E';
        if (record.Write(*stream_) != 0)
            write_failed_ = true;
        // Closing comes before the commit, since an error may show up only here and must still
        // keep the old file in place.
        if (stream_->Close() != 0)
            write_failed_ = true;
        stream_.reset();
    }
    // The commit is tried only after a clean run; if it fails itself, the new file is discarded
    // like after a failed write.
    if (!write_failed_ && !replacement_->commit())
        write_failed_ = true;
    if (write_failed_)
        replacement_->discard();
    return write_failed_ ? 1 : 0;
}

long CCaddyFile::Position() {
    return stream_ ? stream_->Tell() : 0;
}

// The version can be set once. A later call, or one on a file whose version was read, returns 1
// and changes nothing.
int CCaddyFile::SetVersion(int version) {
    if (version_set_)
        return 1;
    version_ = version;
    version_set_ = true;
    return 0;
}

// Takes effect through WriteHeader, so it has to be called before that.
int CCaddyFile::SetDrawingExtents(double x, double y) {
    extent_x_ = x;
    extent_y_ = y;
    return 0;
}

int CCaddyFile::SetSymbolOrigin(double x, double y) {
    origin_x_ = x;
    origin_y_ = y;
    return 0;
}

int CCaddyFile::WriteHeader() {
    constexpr std::int32_t kLastOldVersion = 700;
    if (mode_ != modeWrite || !stream_)
        return 1;
    record.Clear();
    record.data.letter = 'V';
    // Two version texts are written: up to 700 gives "7.00", anything higher, such as 750, gives
    // "9.00E".
    record.data.SetText(version_ <= kLastOldVersion ? "7.00" : "9.00E");
    if (WriteRecord() != 0)
        return 1;
    record.Clear();
    // Any kind other than a symbol gets the drawing header.
    if (kind_ == kindSymbol) {
        record.data.letter = 'X';
        PutPoint(record.data, kY0, {origin_x_, origin_y_});
    } else {
        record.data.letter = 'Q';
        PutPoint(record.data, kY0, {extent_x_, extent_y_});
    }
    return WriteRecord();
}

int CCaddyFile::ReadRecord() {
    if (mode_ != modeRead || !stream_)
        return 1;
    return record.Read(*stream_);
}

// A refused call counts as a failed write too, so a caller who ignores the result still gets 1
// from Finish and the target is not replaced.
int CCaddyFile::WriteRecord() {
    if (mode_ != modeWrite || !stream_ || finished_) {
        write_failed_ = true;
        return 1;
    }
    if (record.Write(*stream_) != 0) {
        write_failed_ = true;
        return 1;
    }
    return 0;
}

// 0 for a letter outside the table, which includes the empty letter before anything has been read.
int CCaddyFile::GetKind() {
    const caddy::Letter* l = caddy::FindLetter(record.data.letter);
    return l != nullptr ? l->kind : 0;
}

// The letters whose colour, layer and marker are reported; for others the getters return 0
// whatever the head bytes hold. The setters do not ask and store the value for any letter.
bool CCaddyFile::HasHead() const {
    switch (record.data.letter) {
    case 'A':
    case 'C':
    case 'D':
    case 'K':
    case 'L':
    case 'M':
    case 'N':
    case 'O':
    case 'd':
    case 'k':
    case 'm':
        return true;
    default:
        return false;
    }
}

bool CCaddyFile::HasLineType() const {
    const char l = record.data.letter;
    return l == 'K' || l == 'L' || l == 'k';
}

int CCaddyFile::GetColor() {
    return HasHead() ? record.data.color : 0;
}
// Goes into the current record, so it must follow the call that starts the record, or Start clears
// it. The same holds for SetLayer and SetMarker.
int CCaddyFile::SetColor(int color) {
    record.data.color = static_cast<std::int16_t>(color);
    return 0;
}
int CCaddyFile::GetLayer() {
    return HasHead() ? record.data.layer : 0;
}
int CCaddyFile::SetLayer(int layer) {
    record.data.layer = static_cast<std::int16_t>(layer);
    return 0;
}
int CCaddyFile::GetMarker() {
    return HasHead() ? record.data.marker : 0;
}
int CCaddyFile::SetMarker(int marker) {
    record.data.marker = static_cast<std::int16_t>(marker);
    return 0;
}

int CCaddyFile::GetLineType() {
    if (!HasLineType())
        return 0;
    const int type = record.data.word[kLineType];
    // Negative values count as 0 in 'K' but are passed on in 'L' and 'k': -1 reads as 0 from an
    // arc and as -1 from a line.
    return record.data.letter == 'K' && type < 0 ? 0 : type;
}
// Returns 1 unless the current record is a line, arc or ellipse arc, so SetLine, SetArc or
// SetEllipseArc has to come first.
int CCaddyFile::SetLineType(int type) {
    if (!HasLineType())
        return 1;
    record.data.word[kLineType] = static_cast<std::int16_t>(type);
    return 0;
}
int CCaddyFile::GetLineParam() {
    if (!HasLineType())
        return 0;
    const int param = record.data.word[kLineParam];
    return record.data.letter == 'K' && param < 0 ? 0 : param;
}
int CCaddyFile::SetLineParam(int param) {
    if (!HasLineType())
        return 1;
    record.data.word[kLineParam] = static_cast<std::int16_t>(param);
    return 0;
}

// Clearing first keeps values of the previous record out of slots that the new letter's setter
// does not fill.
void CCaddyFile::Start(char letter) {
    record.Clear();
    record.data.letter = letter;
}

// For another letter this returns 1 and leaves point untouched, as GetLine, GetSymbol and the two-
// and three-point getters do with their arguments.
int CCaddyFile::GetPoint(CPoint2D& point) {
    if (record.data.letter != 'O')
        return 1;
    point = PointAt(record.data, kY0);
    return 0;
}
int CCaddyFile::SetPoint(const CPoint2D& point) {
    Start('O');
    PutPoint(record.data, kY0, point);
    return 0;
}

int CCaddyFile::GetLine(CPoint2D& first, CPoint2D& second) {
    if (record.data.letter != 'L')
        return 1;
    first = PointAt(record.data, kY0);
    second = PointAt(record.data, kY1);
    return 0;
}
int CCaddyFile::SetLine(const CPoint2D& first, const CPoint2D& second) {
    Start('L');
    PutPoint(record.data, kY0, first);
    PutPoint(record.data, kY1, second);
    return 0;
}

// The letter is not checked: the caller must know from GetKind or the letter that the current
// record is an arc, or the slots of another layout are read as one. GetEllipseArc and GetText
// expect the same.
int CCaddyFile::GetArc(CPoint2D& centre, double& radius, CAngle& start, CSignedAngle& sweep) {
    centre = PointAt(record.data, kY0);
    radius = record.data.real[kArcRadius];
    GetArcAngles(record.data, start, sweep);
    return 0;
}
int CCaddyFile::SetArc(const CPoint2D& centre, double radius, const CAngle& start,
                       const CSignedAngle& sweep) {
    Start('K');
    PutPoint(record.data, kY0, centre);
    record.data.real[kArcRadius] = radius;
    // The centre, radius and angles use separate slots, so their order is free; only Start has to
    // come first.
    PutArcAngles(record.data, start.GetDegrees(), sweep.GetDegrees());
    return 0;
}

int CCaddyFile::GetEllipseArc(CPoint2D& centre, double& radius1, double& radius2, CAngle& rotation,
                              CAngle& start, CSignedAngle& sweep) {
    centre = PointAt(record.data, kY0);
    radius1 = record.data.real[kArcRadius];
    radius2 = record.data.real[kRadius2];
    rotation.Set(record.data.real[kRotation]);
    GetArcAngles(record.data, start, sweep);
    return 0;
}
int CCaddyFile::SetEllipseArc(const CPoint2D& centre, double radius1, double radius2,
                              const CAngle& rotation, const CAngle& start,
                              const CSignedAngle& sweep) {
    Start('k');
    PutPoint(record.data, kY0, centre);
    record.data.real[kArcRadius] = radius1;
    record.data.real[kRadius2] = radius2;
    record.data.real[kRotation] = rotation.GetDegrees();
    PutArcAngles(record.data, start.GetDegrees(), sweep.GetDegrees());
    return 0;
}

// Two- and three-point records keep the second point first.
namespace {

// third is null for the two-point record, which has no third pair of slots to read.
int GetPoints(const caddy::Record& r, char letter, CPoint2D& first, CPoint2D& second,
              CPoint2D* third) {
    if (r.letter != letter)
        return 1;
    second = PointAt(r, kY0);
    first = PointAt(r, kY1);
    if (third != nullptr)
        *third = PointAt(r, kY2);
    return 0;
}

void PutPoints(caddy::Record& r, const CPoint2D& first, const CPoint2D& second,
               const CPoint2D* third) {
    PutPoint(r, kY0, second);
    PutPoint(r, kY1, first);
    if (third != nullptr)
        PutPoint(r, kY2, *third);
}

} // namespace

// 'm' and 'M' share one slot layout and differ only in the letter, so each getter accepts just its
// own.
int CCaddyFile::GetThreePointsLower(CPoint2D& first, CPoint2D& second, CPoint2D& third) {
    return GetPoints(record.data, 'm', first, second, &third);
}
int CCaddyFile::SetThreePointsLower(const CPoint2D& first, const CPoint2D& second,
                                    const CPoint2D& third) {
    Start('m');
    PutPoints(record.data, first, second, &third);
    return 0;
}
int CCaddyFile::GetTwoPoints(CPoint2D& first, CPoint2D& second) {
    return GetPoints(record.data, 'N', first, second, nullptr);
}
int CCaddyFile::SetTwoPoints(const CPoint2D& first, const CPoint2D& second) {
    Start('N');
    PutPoints(record.data, first, second, nullptr);
    return 0;
}
int CCaddyFile::GetThreePoints(CPoint2D& first, CPoint2D& second, CPoint2D& third) {
    return GetPoints(record.data, 'M', first, second, &third);
}
int CCaddyFile::SetThreePoints(const CPoint2D& first, const CPoint2D& second,
                               const CPoint2D& third) {
    Start('M');
    PutPoints(record.data, first, second, &third);
    return 0;
}

int CCaddyFile::GetText(CPoint2D& point, std::string& text, CaddyTextSize& size, double& angle,
                        std::array<char, 3>& code) {
    const caddy::Record& r = record.data;
    point = PointAt(r, kY0);
    text.assign(r.Text());
    size.height = r.real[kTextHeight];
    // The proportions are percentages of the height: height 5 with a stored 80 gives 4. The angle
    // is in tenths of a degree, so 450 is 45 degrees.
    size.first = r.word[kFirstProportion] * size.height / kPercent;
    size.second = r.word[kSecondProportion] * size.height / kPercent;
    angle = r.word[kTextAngle] / kTenths;
    // The third character is a zero, so the two code bytes can be used as a C string.
    code = {static_cast<char>(r.code[0]), static_cast<char>(r.code[1]), 0};
    return 0;
}
int CCaddyFile::SetText(const CPoint2D& point, std::string_view text, const CaddyTextSize& size,
                        double angle) {
    Start('D');
    caddy::Record& r = record.data;
    PutPoint(r, kY0, point);
    // Start has to come before this, because the length at which the text is cut depends on the
    // record's letter.
    r.SetText(text);
    r.real[kTextHeight] = size.height;
    // A text without height has no proportions.
    if (size.height > 0.0) {
        // The inverse of GetText: size 4 at height 5 is stored as 80. Whole percents are kept, and
        // values beyond int16 saturate.
        r.word[kFirstProportion] = RoundToWord(size.first / size.height * kPercent);
        r.word[kSecondProportion] = RoundToWord(size.second / size.height * kPercent);
    }
    // Angles keep one decimal: 12.34 degrees is stored as 123 and reads back as 12.3.
    r.word[kTextAngle] = RoundToWord(angle * kTenths);
    return 0;
}

int CCaddyFile::GetSymbol(std::string& name, CPoint2D& point, CAngle& rotation,
                          std::array<double, 2>& scale) {
    if (record.data.letter != 'A')
        return 1;
    name.assign(record.data.Text());
    point = PointAt(record.data, kY0);
    rotation.Set(record.data.real[kSymbolRotation]);
    scale = {record.data.real[kFirstScale], record.data.real[kSecondScale]};
    return 0;
}
int CCaddyFile::SetSymbol(std::string_view name, const CPoint2D& point, const CAngle& rotation,
                          const std::array<double, 2>& scale) {
    Start('A');
    // The name is cut to the text field of 'A', so the letter must already be set.
    record.data.SetText(name);
    PutPoint(record.data, kY0, point);
    record.data.real[kSymbolRotation] = rotation.GetDegrees();
    record.data.real[kFirstScale] = scale[0];
    record.data.real[kSecondScale] = scale[1];
    return 0;
}

} // namespace velmar
