// Reading CADdy drawings (PIC) and symbols (SYB) into the current drawing: lines, areas from the
// edge chains marked 7, 8 and 9, arcs, texts and symbol references become elements, with the
// colours of an INF file by layer if one was loaded. A box counts what was made.
//
// The reading makes its elements through a target: the workspace's creation members in the
// program, a recorder in tests and the fuzzer.
#pragma once

#include <QString>

#include <functional>
#include <span>
#include <string>

#include "app/model/point2d.h"

namespace velmar {

class CCaddyFile;
class CCaddyInfMap;
class CDrawingWorkspace;
class CFilePath;

// The four counters of the summary: elements made (and texts read empty).
struct CaddyCounts {
    int lines = 0;
    int texts = 0;
    int arcs = 0;
    int symbols = 0;
};

class CaddyTarget {
public:
    virtual ~CaddyTarget() = default;
    // The sheet (0, 0) - (x, y) of a drawing file.
    virtual void SetBounds(double x, double y) = 0;
    // The id new elements get: the record's colour as read.
    virtual void SetElementId(int id) = 0;
    // Line width 0 and these for the elements that follow.
    virtual void SetAttributes(int line_color, int layer, int line_type) = 0;
    // Each answers true when the element was made.
    virtual bool Line(const CPoint2D& from, const CPoint2D& to) = 0;
    // Fill pattern 1, line colour 0.
    virtual bool Area(std::span<const CPoint2D> points, int fill_color) = 0;
    virtual bool Arc(const CPoint2D& centre, double radius, double start, double end) = 0;
    // scale: first and second factor.
    virtual bool Symbol(const CPoint2D& at, double rotation, const double (&scale)[2],
                        const std::string& name) = 0;
    virtual bool Text(const CPoint2D& at, const std::string& text, int justification, int color,
                      double height, double angle) = 0;
    // The question for a symbol that could not be placed: true goes on without it.
    virtual bool ContinueWithoutSymbol(const std::string& name) = 0;
    virtual void Message(const QString& text) = 0;
    // Bytes of the file read so far.
    virtual void Progress(long done, long total) {
        (void)done;
        (void)total;
    }
};

// The element records of an opened file, up to the first that cannot be read or a No to the
// symbol question. Symbol files are shifted by minus their origin.
CaddyCounts CaddyReadRecords(CCaddyFile& file, CaddyTarget& target, const CCaddyInfMap& map);

// The summary text of the counters.
QString CaddySummary(const CaddyCounts& counts);

// Reads the opened file into the workspace: drawing unit 0, no object definitions, one redraw
// at the end, each distinct message once; the workspace's settings as they were afterwards.
// Shows the summary, or leaves the counters in counts for the caller to show it once its engine
// call is over; 0.
int CaddyReadDrawing(CCaddyFile& file, CDrawingWorkspace& workspace, const CCaddyInfMap& map,
                     CaddyCounts* counts = nullptr);

// 1 without reading (and a message) when the file cannot be opened or is no record file, 1
// silently for a symbol file; else CaddyReadDrawing's answer.
int CaddyImportPic(const CFilePath& path, CDrawingWorkspace& workspace, const CCaddyInfMap& map,
                   CaddyCounts* counts = nullptr);
// As CaddyImportPic for symbol files, without mapping. before_reading runs once the header is
// accepted, before the first element record; false reads nothing and answers 1.
int CaddyImportSyb(const CFilePath& path, CDrawingWorkspace& workspace,
                   const std::function<bool()>& before_reading, CaddyCounts* counts = nullptr);

// The message of a file that cannot be read as a record file.
QString CaddyOpenFailedText();

} // namespace velmar
