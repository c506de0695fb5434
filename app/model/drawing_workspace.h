// The program's model over the engine: one object, owned by the view, that keeps the layer and
// object-definition tables, the settings new elements are made with, the engine session, the
// sheet extents and zoom, and the record of the picked element. Every engine call of the model
// goes through one of its members and leaves the engine's answer in last_status, so that an
// error report can name the engine's code.
//
// Members answer 1 for success and 0 for failure unless said otherwise, and report a failure to
// the user themselves. Points and lengths are world units, angles degrees unless a member says
// radians. Texts from drawings and files are CP1252 std::string, messages UTF-8 QString.
//
// The fields are public: the view, the dialogs and the imports read and set them. Their order is
// the order of construction: the layer table is made (and reads LAYER.REM) before the object
// tables; destruction runs backwards, so OBJ_PNT.DEF is written first and LAYER.REM last.
#pragma once

#include <QSet>
#include <QString>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/model/element_info.h"
#include "app/model/engine_progress.h"
#include "app/model/layer_table.h"
#include "app/model/obj_area_table.h"
#include "app/model/obj_bem_table.h"
#include "app/model/obj_line_table.h"
#include "app/model/obj_mult_table.h"
#include "app/model/obj_pnt_table.h"
#include "app/model/obj_text_table.h"
#include "include/kelvo.h"

class QStatusBar;
class QWidget;

namespace velmar {

// Copy of the current multiline definition while a multiline is built.
struct MultilineMembers {
    std::array<int, 6> fill_pattern{};
    std::array<int, 6> fill_color{};
    std::array<double, 6> offset{};
    int count = 0;
    std::array<int, 6> line_color{};
    std::array<int, 6> line_type{};
    std::array<int, 6> line_width{};
    std::array<int, 6> on{};
};

class CSurveyPoint;
class FeedbackOverlay;
class CRotateTracker;

class CDrawingWorkspace {
public:
    CDrawingWorkspace();
    ~CDrawingWorkspace();
    CDrawingWorkspace(const CDrawingWorkspace&) = delete;
    CDrawingWorkspace& operator=(const CDrawingWorkspace&) = delete;

    // ---- Engine session, reports, redraw and zoom ----

    // Starts the engine on the window (the platform window behind the view widget): 1 started or
    // already started, 0 failed (reported).
    int InitEngine(kelvo_window window_handle, QWidget* view);
    // Kelvo_exit; 1 also when no engine ran.
    int ExitEngine();
    // "<text> CODE:<last status>" in a message box.
    void ReportError(const QString& text);
    void ReportErrorId(int string_id);
    // The text alone in a message box, kept in message_text: refusals the engine's code would
    // not explain.
    void ShowMessage(const QString& text);
    void ShowMessageId(int string_id);
    // While one lives, the message boxes above show each distinct text once: an import meets the
    // same refusal for many of its elements and must not ask for one OK per element. Scopes nest;
    // the outermost one decides.
    class MessagesOnce {
    public:
        explicit MessagesOnce(CDrawingWorkspace& workspace);
        ~MessagesOnce();
        MessagesOnce(const MessagesOnce&) = delete;
        MessagesOnce& operator=(const MessagesOnce&) = delete;

    private:
        CDrawingWorkspace& workspace_;
        QSet<QString>* outer_;
        QSet<QString> shown_;
    };
    int UpdateView();
    // Kelvo_view_adapt, only while the engine runs.
    void AdaptView();
    // The window was drawn anew: the inverting figures on it are gone (see FeedbackOverlay).
    void ForgetFeedback();
    int ZoomIn();
    int ZoomOut();
    int ZoomAll(int zoom_now);
    int ZoomWindow(double x1, double y1, double x2, double y2);
    // The scale at which the window with these corners fills the view, centred, its shape kept;
    // not a number for a window without width and height.
    double ZoomWindowScale(double x1, double y1, double x2, double y2);
    int ZoomAt(double x, double y);
    // Shows the stored zoom centre and scale (Kelvo_view_zoom) with the centre in the middle of
    // the view whatever the view's shape; leaves the engine's answer in last_status.
    void ShowZoom();
    // Width over height of the world window the view shows; 0 without a view.
    double ViewAspect();
    // The folder private to this run for temporary drawings: made on first use with mode 0700,
    // removed with its files by the destructor. Empty when it cannot be made.
    std::filesystem::path GetScratchFolder();

    // ---- Element record, picking at a point, inquiry ----

    // Snaps the device point by the snap mode (0..10) into a world point; the device point gets
    // the snapped point's position. The caller's selection is kept. 0: nothing found (reported).
    int PickElementAt(kelvo_device_point& view_point, kelvo_point& world, int mode, int grid_flag);
    // Picks the nearest element of a kind 1..6 (1 arc or circle, 2 any but texts, 3 line, 4 none,
    // 5 text, 6 symbol) and its point; the element stays selected. 0: none, world untouched.
    int PickElementOfKind(int kind, int x, int y, kelvo_point& world);
    // Reads the first selected element into the record; full != 0 also its attributes,
    // associations, length, area and direction.
    void InquirePicked(int full);
    // Writes the record back to the first selected element.
    void ChangePicked();

    // ---- Display and pick filters ----

    // Shows every element kind, then hides those whose display flag is 0.
    void ApplyKindFilter();
    // Shows and makes pickable only the elements of the visible layers.
    void ApplyLayerFilter();
    // Pick restrictions: only one type pickable; only two types; every type but texts.
    void RestrictPickToType(int type);
    void RestrictPickToTypes(int type1, int type2);
    void RestrictPickToAllButTexts();
    // Every element pickable again.
    void AllowPickAll();

    // ---- Drawing files, view record, drawing slots, extents and grid ----

    // Reads the file beside the edited drawing and makes it the edited drawing only when it
    // could be read: a failed read leaves the edited drawing, its view and picture as they were.
    int LoadDrawing(const std::string& folder, const std::string& file);
    int SaveDrawing(const std::string& path);
    int SaveDrawingTo(const std::string& folder, const std::string& file);
    int WriteViewRecord();
    int ReadViewRecord();
    void FitDrawingBounds();
    void SetDrawingBounds(double x_min, double y_min, double x_max, double y_max);
    void ApplyGrid();
    void GridPointAt(int x, int y, kelvo_point& world);
    void SnapCursorToGrid(kelvo_device_point& point);
    int SetDrawingSnap(double distance);
    // Slots: 1 the edited drawing (engine id edited_drawing_id), 2 the plot drawing, 4 the
    // symbol preview. GetDrawingId answers the current one's slot.
    int SelectDrawing(int id);
    int GetDrawingId();

    // ---- Plane geometry, fill patterns, heights and associations ----

    void PolarPoint(double x, double y, double distance, double angle, kelvo_point& result);
    void OffsetSegment(double x1, double y1, double x2, double y2, kelvo_point& start,
                       kelvo_point& end, double distance);
    void LineIntersection(const kelvo_point& a1, const kelvo_point& a2, const kelvo_point& b1,
                          const kelvo_point& b2, kelvo_point& result);
    double SegmentLength(double x1, double y1, double x2, double y2);
    double Distance(double x1, double y1, double x2, double y2);
    void FootOfPerpendicular(const kelvo_point& p1, const kelvo_point& p2, const kelvo_point& q,
                             kelvo_point& result);
    int SideOfLine(const kelvo_point& a, const kelvo_point& b, const kelvo_point& c);
    // Index of the point nearest to (x, y), the first of equal distances; -1 without points.
    int FindNearestPoint(double x, double y, const kelvo_point* points, int count);
    // Fill style and index of the current attribute set from a pattern number 0..26.
    void SetFillPattern(int number);
    // The element's association number (1..6 an object kind, 9 a survey point's number, -1 the
    // object association of the element's type) into text: 1 found, 0 not (text empty).
    int GetObjectAssociation(std::string& text, int number);
    // Base and object height of the picked element from its association 7 into the record.
    int GetPickedHeights();
    // The record's base and object height as the picked element's association 7.
    int StorePickedHeights();
    // Draws the next group number for the elements of one construction.
    void NewGroupNumber();
    // Draws group numbers until one is not 0 and no top-level element of the current drawing
    // has it, at most 1,000 draws, and answers it (it is then group_number); 0 when every draw
    // was taken. The selection is cleared.
    int UnusedGroupNumber();

    // ---- Members defined by later program steps ----

    // Interactive selection and point input: modal loops on the view window that hold the
    // mouse capture and dispatch what they do not handle. The status bar may be null.
    int Select(QWidget* view, QStatusBar* status_bar, int full);
    int SelectLoop(QWidget* view, QStatusBar* status_bar, int full);
    // The pick popup with the names of the current definitions, at a screen point.
    void BuildObjectMenu(kelvo_device_point screen_point, QWidget* owner);
    // One world point, snapped by the snap mode, typed, or taken from a survey point: 1, or 0
    // cancelled (point untouched).
    int InputPoint(kelvo_point& point, const QString& prompt, QWidget* view, QStatusBar* status_bar,
                   int* view_snap_mode);

    // Element creation. clear 1: the selection is cleared before and after; 0: the new element
    // stays selected and is copied into the engine's element buffer.
    int CreateLine(double x1, double y1, double x2, double y2, int clear);
    int CreatePolyline(const kelvo_point* points, int count, int clear);
    int CreateArea(const kelvo_point* points, int count, int clear);
    int CreateRectangle(double x1, double y1, double x2, double y2);
    int CreateCircle(double center_x, double center_y, double x, double y, int clear);
    // The three-point forms rewrite the array to (centre, first point, third point).
    int CreateArc3Points(kelvo_point (&points)[3], int clear);
    int CreateArcFromPoints(const kelvo_point (&points)[3], int clear);
    int CreateArcByAngle(double center_x, double center_y, double radius, double start_angle,
                         double end_angle, int clear);
    int CreatePie3Points(kelvo_point (&points)[3]);
    int CreatePieFromPoints(const kelvo_point (&points)[3]);
    int CreateText(double x, double y, const std::string& text, int clear);
    // Symbols, pictures and raster images by file path.
    int PlaceSymbol(double x, double y, const std::string& path, double angle, int clear);
    int InsertSymbolInBox(double x1, double y1, double x2, double y2, const std::string& path,
                          int clear);
    int InsertPictureElement(double x, double y, const std::string& path);
    int InsertImageInRect(double x1, double y1, double x2, double y2, const std::string& path);
    int InsertImageAt(double x, double y, const std::string& path);
    // Deleting and restacking the selection.
    int DeletePicked();
    void BringPickedToTop();
    void SendPickedToBottom();
    // Setters of the engine's current attributes.
    void SetFillColor(int color);
    void SetFillType(int index);
    void SetLineColor(int color);
    void SetLineType(int type);
    void SetLineWidth(int width);
    void SetLayer(int layer);

    // Multiline construction along an axis of count points.
    int CreateMultiline(const kelvo_point* points, int count, int clear);

    // Object definitions applied to the engine's current attributes, the definition names
    // written as associations, and the selections by definition or object name.
    void ApplyLineObject();
    void ApplyAreaObject();
    void ApplyTextObject();
    // 1 the number label's attributes, 0 the height label's.
    void ApplyPointLabelObject(int which);
    void ApplyDimensionObject();
    void ApplyMultilineObject();
    void SetObjectAssociation(int kind);
    // The current definition given anew to the elements carrying its name, which are redrawn
    // and left unselected; 1.
    int UpdateTextObjectElements();
    int UpdateAreaObjectElements();
    int UpdateLineObjectElements();
    // Selects every element whose association kind (1..6) holds the name, cut to 20 characters
    // as it was written, as a whole: 1 selected, 0 nothing found.
    int SelectByDefinitionName(int kind, const std::string& name);
    int SelectCurrentTextObject();
    int SelectCurrentLineObject();
    int SelectCurrentAreaObject();
    int SelectCurrentPointObject();
    int SelectCurrentDimensionObject();
    int SelectCurrentMultilineObject();
    // Selects the elements whose object name begins with the text.
    int SelectByObjectName(const std::string& text);
    // Text settings of new texts; font and colour answer the engine status.
    void SetTextJustification(int code);
    void SetTextAngle(double angle);
    void SetTextHeight(double height);
    int SetTextFont(int font);
    int SetTextColor(int color);

    // Interactive picks of one element kind; full as for InquirePicked.
    int PickLineInteractive(QWidget* view, const QString& prompt, QStatusBar* status_bar, int full);
    int PickTextInteractive(QWidget* view, int full);
    int PickSymbolInteractive(QWidget* view, int full);
    int PickMultilineInteractive(QWidget* view, int full);
    // Editing the selection, selection by layers, scrolling, markers and the along-a-line snap.
    void BlinkPicked();
    // The number of selected elements; the selection and the element buffer are cleared.
    int CountPickedElements();
    int SelectByLayers();
    int ShowPicked(); // engine status
    int HidePicked(); // engine status
    int SetPickedLayer(int layer);
    int SetPickedLineColor(int color);
    int SetPickedFillColor(int color);
    int SetLayerColor(int layer, int color);
    int ChangePickedText(const std::string& text);
    int ScrollHorizontal(double distance);
    int ScrollVertical(double distance);
    // A line's direction, a text's angle, 0 for other kinds; degrees.
    double GetPickedAngle();
    void DrawMarker(int x, int y);
    // Markers at world points, held until removed: a second call at a held point removes its
    // marker. Held markers are drawn again at their places after every full redraw.
    void DrawWorldMarker(double x, double y, int unused);
    // Removes every held world marker.
    void ClearWorldMarkers();
    // Shows the held world markers at their window points (none: the slot is hidden).
    void ShowWorldMarkers();
    void SnapAlongLine(int x, int y, kelvo_device_point& point);

    // Symbols and auxiliary lines (layer 1111).
    std::string GetSymbolDirectory();
    int GetSymbolCategory();
    // 0 and unchanged outside 0..9.
    int SetSymbolCategory(int category);
    // The symbol named in the current category's folder, turned and scaled (sx, sy) about
    // (x, y); a scale of 0 in both leaves it unscaled.
    int InsertSymbol(double x, double y, double angle, const double (&scale)[2],
                     const std::string& name, int clear);
    int DissolveSymbol();
    int CreateGuideLineHorizontal(double x, double y);
    int CreateGuideLineVertical(double x, double y);
    int CreateGuideLineRotated(double x, double y, double angle);
    int DeleteGuideLines();

    // Survey points: a symbol with its number and height labels, tied by a time stamp.
    int CreateSurveyPoint(CSurveyPoint point);
    // The survey point of the record's number, selected; position and height filled.
    int FindSurveyPoint(CSurveyPoint& point);
    int CollectSurveyPoints();
    int NextSurveyPoint(CSurveyPoint& point);
    void ReadSurveyPoint(CSurveyPoint& point);
    int PickSurveyPointInteractive(QWidget* view);
    void MakeTimeStamp(std::string& text);

    // Plot of the plot settings' window onto the printer: 1 printed, 0 not (reported). Drawing 1
    // keeps its name and change status; the plot settings are only read.
    int PlotDrawing(kelvo_dc printer);
    // The masks around the plotted window and its frame, in the current drawing; length and
    // height are the window's size on the sheet in millimetres.
    void DrawPlotFrame(double length, double height);

    // Dimensions from the measured points 0 and 1 with the dimension line through point 2.
    int DimensionHorizontal(kelvo_point (&points)[3]);
    int DimensionVertical(kelvo_point (&points)[3]);
    int DimensionAligned(kelvo_point (&points)[3]);
    // Builds the dimension in a frame turned by the angle (degrees); the points come back as
    // they were given.
    int DrawDimension(kelvo_point (&points)[3], double angle);

    // Construction operations on the picked element. x, y: the clicked side in window
    // coordinates, -1 when none.
    int CreateParallel(double distance, int x, int y);
    // Trims the picked line at the cutting line a-b, keeping the part on the click's side.
    int TrimLine(const kelvo_point& a, const kelvo_point& b, const kelvo_point& click);
    // by_radius 0: size is the side length.
    int CreateRegularPolygon(double center_x, double center_y, int corners, double size,
                             int by_radius, int clear);
    int CreateMultilineAxis(const kelvo_point* points, int count, int group);
    // 1: the axis' points are in the record.
    int FindMultilineAxis(int group);
    int RebuildMultiline();
    // The record written to the picked element; engine status.
    int UpdatePickedElement();
    int IsShortMultilineSegment(const kelvo_point& p, const kelvo_point& q);

    // ---- Fields ----

    QWidget* view_window = nullptr; // where markers are drawn
    QString message_text;           // the last message loaded from the string table

    // Plot settings, written by the print command and read by the plot.
    double plot_origin_x = 0.0; // where the plotted window lands on the sheet, millimetres
    double plot_origin_y = 0.0;
    double plot_window_x = 0.0; // lower-left corner of the plotted window
    double plot_window_y = 0.0;
    double plot_window_length = 0.0;
    double plot_window_height = 0.0;
    int plot_frame = 0;        // 0 none, 1 line object, 2 multiline object
    int plot_fit_to_sheet = 0; // 1: drawing 1 printed unchanged, fitted
    double plot_scale = 1.0;   // n of the scale 1 : n

    int current_drawing_id = 1;
    // The engine id of the edited drawing, slot 1: 1 or 3. LoadDrawing reads into the other one
    // and takes it over when the read worked.
    int edited_drawing_id = 1;
    double view3d_horizontal = 45.0; // degrees
    double view3d_vertical = 315.0;
    double grid_step_x = 20.0;
    double grid_step_y = 20.0;
    int grid_snap = 0;  // 1: window points snap to the grid
    int grid_shown = 0; // 1: the grid is drawn
    int snap_mode = 1;  // the view's snap mode, copied in before every point input

    CLayerTable layers;
    CObjLineTable line_objects;
    CObjAreaTable area_objects;
    CObjMultTable multiline_objects;
    CObjTextTable text_objects;
    CObjBemTable dimension_objects;
    CObjPntTable point_objects;

    kelvo_device_point last_cursor{0, 0}; // last mouse position seen by a selection loop
    kelvo_point last_pick_point{0.0, 0.0};
    // Display flags, 1 shown: arcs and circles, areas, raster images, lines, texts, symbols.
    std::array<int, 6> display_kinds{1, 1, 1, 1, 1, 1};
    MultilineMembers multiline_members;
    int no_definition = 0; // 1: new elements take no object definition
    int multiline_in_progress = 0;
    int dimension_in_progress = 0;
    int draw_after_create = 1;
    int survey_label = 0;
    double text_angle = 0.0;
    int text_justification = 11;
    double text_height = 1.0;
    int group_number = 1;
    int symbol_category = 0;                                  // 0..9
    std::array<std::string, 10> symbol_folders;               // CP1252, with a trailing "\"
    std::array<double, 4> reference_line{0.0, 0.0, 0.0, 0.0}; // x1, y1, x2, y2 of snap mode 10
    kelvo_window window = nullptr;
    int engine_started = 0;
    int32_t last_status = 0;
    double sheet_x_min = 0.0;
    double sheet_y_min = 0.0;
    double sheet_x_max = 0.0;
    double sheet_y_max = 0.0;
    double zoom_center_x = 0.0;
    double zoom_center_y = 0.0;
    double zoom_scale = 1.0;
    int drawing_unit = 0; // 0 metre, 1 centimetre, 2 millimetre
    int new_element_id = 0;
    CElementInfo element;
    int selection_kind = -1;

    // Progress and break of the engine's drawing loops.
    EngineProgress progress;

private:
    // Kelvo_pick_change_element with the record's counts, points, text, id and mask; a text's
    // second count is its text's length, every other type keeps its own.
    void ChangePickedGeometry();
    // A message box, unless a MessagesOnce scope has shown the same text already.
    void ShowBox(const QString& text);

    std::filesystem::path scratch_folder_;
    QSet<QString>* shown_once_ = nullptr;
    // The wall-clock second and the milliseconds of the last survey stamp: stamps made within
    // one millisecond still differ.
    std::int64_t last_stamp_second_ = -1;
    std::int64_t last_stamp_ms_ = -1;
    struct WorldPointHash {
        std::size_t operator()(const kelvo_point& p) const;
    };
    struct WorldPointEqual {
        bool operator()(const kelvo_point& a, const kelvo_point& b) const;
    };
    // The held world markers in the overlay's order, and the place of each in that list.
    std::vector<kelvo_point> world_markers_;
    std::unordered_map<kelvo_point, std::size_t, WorldPointHash, WorldPointEqual>
        world_marker_index_;
    // The overlay that redraws the world markers after a full redraw; told when the
    // workspace goes.
    FeedbackOverlay* marker_overlay_ = nullptr;
};

} // namespace velmar
