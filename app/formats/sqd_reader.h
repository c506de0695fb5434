// The reader of SICAD sequential data files (SQD, ".SQD" or ".001").
//
// An SQD file is a text of records: a record line begins with "ETYP=" followed by the record's
// kind (two letters, blanks before them skipped) and keys such as "ENUM=", "EB=", "SM=", "STU=";
// the lines after it, up to the next record line, are its field lines ("X 12.5", "NAM 'BAUM'").
// The reader reads the whole file once per element kind (a pass), in a fixed order: the points
// pass fills a point table that lines and arcs refer to by number, the lines pass a line table
// that areas chain their boundaries from. Every element is handed to a SicadTarget, so the
// reader knows nothing of the drawing it fills.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/formats/sqd_name_table.h"
#include "app/model/survey_point.h"

namespace platform {
class TextFile;
}

namespace velmar {

struct SicadPoint {
    double x = 0.0;
    double y = 0.0;
};

// The attributes of a line, circle or arc.
struct SicadLineStyle {
    int colour = 1;    // 1..127, from the colour table by level
    int layer = 1;     // 0..1000
    int line_type = 0; // the record's "SM=" value less 1
};

// A text or text annotation.
struct SicadText {
    SicadPoint at;
    std::string text; // CP1252
    int layer = 1;
    int colour = 1;
    double height = 0.0;
    double angle = 0.0; // degrees
};

// What the reader makes elements with. Each creating member answers whether the element was
// made; the reader counts made elements only.
class SicadTarget {
public:
    virtual ~SicadTarget() = default;

    // A message box of the reader (UTF-8).
    virtual void Message(const std::string& text) = 0;
    // The sheet extents become the window, and the view shows it all.
    virtual void SetSheet(double x_min, double y_min, double x_max, double y_max) = 0;
    // A survey point with its number, position and height.
    virtual bool SurveyPoint(const CSurveyPoint& point) = 0;
    // A line tagged with its record name, so that it can be told as an imported line later.
    virtual bool Line(SicadPoint start, SicadPoint end, const SicadLineStyle& style,
                      const std::string& name) = 0;
    // Whether an area object definition of that name exists.
    virtual bool AreaObjectDefined(const std::string& name) = 0;
    // An area with the points of its boundary, taking the named area object definition. The
    // areas of one pass come between BeginAreas and EndAreas.
    virtual void BeginAreas() = 0;
    virtual bool Area(const std::vector<SicadPoint>& boundary, const std::string& object_name,
                      int layer) = 0;
    virtual void EndAreas() = 0;
    // Whether the symbol folder holds the symbol's file (the name is a plain file name).
    virtual bool SymbolExists(const std::string& name) = 0;
    virtual bool Symbol(SicadPoint at, double angle, double factor, const std::string& name,
                        int layer) = 0;
    // Asked when a symbol could not be inserted: true goes on with the symbols.
    virtual bool ContinueSymbols(const std::string& name) = 0;
    virtual bool Text(const SicadText& text) = 0;
    virtual bool Circle(SicadPoint centre, double radius, const SicadLineStyle& style) = 0;
    virtual bool Arc(SicadPoint centre, SicadPoint start, SicadPoint end,
                     const SicadLineStyle& style) = 0;
    // Asked at every record line: true stops the pass after the record just ended. offset and
    // size are the bytes read so far and the file's size.
    virtual bool Cancelled(std::int64_t offset, std::int64_t size) = 0;
};

// Names in the order first met, each once.
class SicadNameList {
public:
    // Appends the name unless it is there already; answers 1 when appended.
    int AddUnique(const std::string& name);
    const std::vector<std::string>& names() const { return names_; }

private:
    std::vector<std::string> names_;
    std::unordered_set<std::string> known_;
};

// Removes single quotes around a name: only the first 20 characters count; when they begin with
// a quote the text becomes them without it, and without the 20th as well when that is a quote.
void SicadStripQuotes(std::string& text);

class CSicadReader {
public:
    // Answers of the passes.
    static constexpr int kPassFailed = 0;    // the file could not be read from its start
    static constexpr int kPassDone = 1;      //
    static constexpr int kPassCancelled = 2; // the target asked to stop

    static constexpr int kLevels = 1000; // entries of the colour table

    CSicadReader(SicadTarget& target, std::string file_name);
    ~CSicadReader();
    CSicadReader(const CSicadReader&) = delete;
    CSicadReader& operator=(const CSicadReader&) = delete;

    // 0 opened; 1 not, after the message "Datei %s kann nicht geöffnet werden !".
    int Open();
    void Close();
    // 1 when the first 100 lines give the picture window, else 0.
    int ReadHeader();
    // The sheet extents become the window.
    void ApplyWindow();

    int ReadPoints();
    int ReadLines();
    int ReadAreas();
    // Also kPassFailed when the user chose not to go on after a symbol that failed.
    int ReadSymbols();
    int ReadTextAnnotations();
    int ReadCircles();
    int ReadArcs();
    int ReadTexts();

    // Filled by the dialog before the passes.
    std::array<int, kLevels> colour_table{}; // colour number per level, 0: colour 1
    int survey_switch = 1;                   // 1: numbered points become survey points

    // Read by the dialog.
    std::array<double, 4> window{0.0, 0.0, 0.0, 0.0}; // XLU, YLU, XRO, YRO
    double x_min = 99999999999.99;
    double y_min = 99999999999.99;
    double x_max = -9999999999.99;
    double y_max = -9999999999.99;
    int points = 0;
    int lines = 0;
    int symbols = 0;
    int text_annotations = 0;
    int circles = 0;
    int survey_points = 0;
    int arcs = 0;
    int texts = 0;
    int areas = 0;
    SicadNameList missing_area_objects;
    SicadNameList missing_symbols;

    // ---- The reading steps (public for the tests) ----

    // Whether the line is a record line ("ETYP=" at its start).
    static bool IsRecordStart(std::string_view line);
    // Whether the line is a record line of the kind: the two letters after "ETYP=".
    static bool IsRecordOfType(std::string_view line, std::string_view code);
    // The record name after "ENUM=", else after "ENUMI=", up to white space; 0 without either.
    int ReadEnum();
    // The level after "EB=", 1 without it or without a number.
    void ReadLevel();
    // The line type: the number after "SM=" less 1, 0 without it.
    void ReadSm();
    // The number after "STU=", -1 without it.
    int ReadStu() const;
    // A line holding "XLU=", "YLU=", "XRO=", "YRO=" with numbers: 1, the window read.
    int ReadWindowLine();
    // A field line of the given two or three letters: 1 when the line is one (the value stored
    // in value, or absent: 0 in present), else 0.
    int ReadField(std::string_view key, double& value, int& present) const;
    void StorePointRecord();
    void CreateSurveyPointRecord();
    int CreateLineRecord();
    // The first point of the points pass named number.
    const SicadPoint* FindPoint(const std::string& number) const;
    // The end points of the first line of the lines pass named name, appended to the boundary.
    int FindLineEnds(const std::string& name);
    int CreateAreaRecord();
    int InsertSymbolRecord();
    int CreateTextAnnotation();
    int CreateCircleRecord();
    int CreateArcRecord();
    int CreateTextRecord();
    void UpdateExtentX(double x);
    void UpdateExtentY(double y);

private:
    struct Pass;
    // Sets the file back to its start and the values to a pass's defaults; false on failure.
    bool Rewind();
    bool NextLine();
    int ColourOf(int level) const;
    int LayerOf(int level) const;
    SicadLineStyle Style() const;
    // A field line of the key whose value is 0.0 unless the line gives one.
    bool ReadZeroed(std::string_view key, double& value);
    // A field line of the key: its value, marked as given when the line has one.
    bool ReadMarked(std::string_view key, double& value, bool& given);
    // An "X " or "Y " field line: the position of the open record.
    bool ReadPosition();
    // Reads a point reference: the record's point into the start, else the end.
    void ReadPointReference();

    SicadTarget& target_;
    std::string file_name_;
    std::unique_ptr<platform::TextFile> file_;
    std::int64_t file_size_ = 0;
    std::string line_;

    // The point table and the line table: the first record of a name wins.
    SicadNameTable<SicadPoint> point_table_;
    SicadNameTable<std::pair<SicadPoint, SicadPoint>> line_table_;

    // Last values read, and whether the open record gave them.
    SicadPoint centre_;
    double r_ = 0.0, x_ = 0.0, y_ = 0.0, z_ = 0.0;
    SicadPoint start_, end_;
    bool has_r_ = false, has_x_ = false, has_y_ = false, has_z_ = false;
    bool has_number_ = false, has_start_ = false, has_end_ = false, has_name_ = false;
    std::string point_number_;
    std::string record_name_;
    std::string line_name_;
    int level_ = 1;
    int area_level_ = 1;
    int line_type_ = 0;
    double factor_ = 1.0;
    double angle_ = 0.0;
    std::string name_or_text_;
    std::string area_object_name_;
    bool area_name_pending_ = false;
    std::vector<SicadPoint> boundary_; // start and end of each referenced line
    std::string annotation_text_;
    double annotation_height_ = 0.0;
    double height_ = 0.0;
};

} // namespace velmar
