// A CADdy record file (drawing PIC or symbol SYB) opened for reading or writing: its two header
// records, the current record, and the conversions between the record's fields and points,
// angles and texts. Results are 0 for success and 1 for failure unless said otherwise.
//
// Writing never touches the target until the file is complete: the records go to a new file
// beside it, which Finish renames over the target when every write succeeded and removes
// otherwise, so a failed export leaves the old file as it was.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/formats/caddy_record.h"
#include "app/model/angle.h"
#include "app/model/file_path.h"
#include "app/model/point2d.h"

namespace platform {
class FileReplacement;
}

namespace velmar {

class CBinFileStream;

// A text's height and its two proportions as lengths (per cent of the height in the record).
struct CaddyTextSize {
    double height = 0.0;
    double first = 0.0;
    double second = 0.0;
};

class CCaddyFile {
public:
    enum Mode { modeRead = 1, modeWrite = 2 };
    enum FileKind { kindDrawing = 0, kindSymbol = 1 };

    // Read mode reads the two header records; write mode makes the new file beside the target.
    CCaddyFile(const CFilePath& path, int mode);
    // In write mode finishes the file unless Finish ran.
    virtual ~CCaddyFile();
    // Stored only while no version is set.
    virtual int SetVersion(int version);
    virtual int SetDrawingExtents(double x, double y);
    virtual int SetSymbolOrigin(double x, double y);
    // Write mode: 'V' ("7.00" up to version 700, else "9.00E"), then 'Q' or 'X'.
    virtual int WriteHeader();
    virtual int ReadRecord();
    virtual int WriteRecord();
    // The kind number of the current letter.
    virtual int GetKind();
    // The head: 0 for letters without a head meaning ('V', 'Q', 'X', 'E').
    virtual int GetColor();
    virtual int SetColor(int color);
    virtual int GetLayer();
    virtual int SetLayer(int layer);
    virtual int GetMarker();
    virtual int SetMarker(int marker);
    // Line type and parameter of 'K', 'L' and 'k' (0 for others; the setters refuse them). A
    // 'K' record with a negative value reads 0.
    virtual int GetLineType();
    virtual int SetLineType(int type);
    virtual int GetLineParam();
    virtual int SetLineParam(int param);
    // The getters of points, lines and symbols answer 1 and leave their arguments when the
    // letter does not match; arcs and texts read their fields whatever the letter. Every setter
    // clears the record and sets its letter.
    virtual int GetPoint(CPoint2D& point);
    virtual int SetPoint(const CPoint2D& point);
    virtual int GetLine(CPoint2D& first, CPoint2D& second);
    virtual int SetLine(const CPoint2D& first, const CPoint2D& second);
    // Arcs run counter-clockwise from start over the sweep; the record keeps end >= start.
    virtual int GetArc(CPoint2D& centre, double& radius, CAngle& start, CSignedAngle& sweep);
    virtual int SetArc(const CPoint2D& centre, double radius, const CAngle& start,
                       const CSignedAngle& sweep);
    virtual int GetEllipseArc(CPoint2D& centre, double& radius1, double& radius2, CAngle& rotation,
                              CAngle& start, CSignedAngle& sweep);
    virtual int SetEllipseArc(const CPoint2D& centre, double radius1, double radius2,
                              const CAngle& rotation, const CAngle& start,
                              const CSignedAngle& sweep);
    virtual int GetThreePointsLower(CPoint2D& first, CPoint2D& second, CPoint2D& third);
    virtual int SetThreePointsLower(const CPoint2D& first, const CPoint2D& second,
                                    const CPoint2D& third);
    virtual int GetTwoPoints(CPoint2D& first, CPoint2D& second);
    virtual int SetTwoPoints(const CPoint2D& first, const CPoint2D& second);
    virtual int GetThreePoints(CPoint2D& first, CPoint2D& second, CPoint2D& third);
    virtual int SetThreePoints(const CPoint2D& first, const CPoint2D& second,
                               const CPoint2D& third);
    // Texts: 'C', 'd' and 'D' read; 'D' written (at most 80 characters). code gets the two code
    // bytes and a zero.
    virtual int GetText(CPoint2D& point, std::string& text, CaddyTextSize& size, double& angle,
                        std::array<char, 3>& code);
    virtual int SetText(const CPoint2D& point, std::string_view text, const CaddyTextSize& size,
                        double angle);
    // Symbol references: scale holds the first and the second factor.
    virtual int GetSymbol(std::string& name, CPoint2D& point, CAngle& rotation,
                          std::array<double, 2>& scale);
    virtual int SetSymbol(std::string_view name, const CPoint2D& point, const CAngle& rotation,
                          const std::array<double, 2>& scale);

    // Write mode: the 'E' record, the file closed and renamed over the target; 0 when every
    // write of the file succeeded, else 1 with the new file removed and the target unchanged.
    int Finish();

    // Read mode: the file was opened and its header is a 'V' record with a number followed by
    // 'Q' or 'X'.
    bool HeaderAccepted() const { return header_accepted_; }
    int GetFileKind() const { return kind_; }
    std::int32_t GetVersion() const { return version_; }
    double ExtentX() const { return extent_x_; }
    double ExtentY() const { return extent_y_; }
    double OriginX() const { return origin_x_; }
    double OriginY() const { return origin_y_; }
    // How far reading has come: bytes read and the file's size.
    long Position();
    long Size() const { return size_; }

    CCaddyRecord record;

private:
    bool HasHead() const;
    bool HasLineType() const;
    void Start(char letter);

    std::unique_ptr<CBinFileStream> stream_;
    std::unique_ptr<platform::FileReplacement> replacement_;
    int mode_;
    int kind_ = kindDrawing;
    std::int32_t version_ = 0;
    bool version_set_ = false;
    double extent_x_ = 0.0;
    double extent_y_ = 0.0;
    double origin_x_ = 0.0;
    double origin_y_ = 0.0;
    bool header_accepted_ = false;
    bool write_failed_ = false;
    bool finished_ = false;
    long size_ = 0;
};

} // namespace velmar
