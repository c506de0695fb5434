// The drawing window: a window surface the engine draws on, with its two scroll bars, the
// program's model (the drawing workspace) and the file, zoom and scroll commands.
//
// The engine draws into the view's window surface; a paint event only shows that surface, so
// exposing the window redraws nothing. A repaint request (Window::invalidate, a redraw stopped by
// one) is answered by drawing the drawing again, a resize by adapting the engine's view.
//
// The engine runs on this thread and must not be called while it works. Its drawing loops ask a
// break test that runs an event pass (input, paints and timers held back): resizes, closes,
// drops, queued calls and commands delivered there do not reach the engine at once but are done
// in order after the running engine call has returned, a resize once for the last size.
#pragma once

#include "app/model/drawing_workspace.h"
#include "app/model/view3d_render.h"
#include "app/shell/rotate_tracker.h"
#include "platform/appkit/commands.h"
#include "platform/gdi/gdi_fwd.h"
#include "platform/window/surface_widget.h"

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <utility>

class QComboBox;
class QPrinter;
class QLabel;
class QScrollBar;
class QStatusBar;

namespace velmar {

class CObjektDefDlg;
class CSettings;
class CVelmarDoc;
class ViewProgressBar;

// What the frame hands the view's first update.
struct ViewFrameParts {
    // The frame's status bar: prompts of later commands, and the progress bar of long openings.
    QStatusBar* status_bar = nullptr;
    // Status panes 1 and 2 (the frame's CAPS and NUM indicators): the view takes them over.
    std::array<QLabel*, 2> panes{};
    // The object bar: its six lists are QComboBox children named "1081" to "1086".
    QWidget* object_bar = nullptr;
};

// The scroll codes of the horizontal and vertical scroll handlers.
enum ScrollCode {
    kScrollLineUp = 0,
    kScrollLineDown = 1,
    kScrollPageUp = 2,
    kScrollPageDown = 3,
    kScrollThumbPosition = 4,
    kScrollThumbTrack = 5,
    kScrollTop = 6,
    kScrollBottom = 7,
    kScrollEnd = 8,
};

class CVelmarView : public platform::wnd::SurfaceWidget, public platform::appkit::CommandTarget {
public:
    // Builds the workspace (its tables read their files from the start directory), attaches the
    // view to the document and plays "WAV\GutenTag.WAV" to its end. The view sits in a pane
    // with its two scroll bars; parent is the pane's parent.
    explicit CVelmarView(CVelmarDoc& doc, QWidget* parent = nullptr);
    // Stops the engine, plays "WAV\GOODBYE.WAV" to its end; the workspace goes last, its tables
    // writing their files into the start directory.
    ~CVelmarView() override;
    CVelmarView(const CVelmarView&) = delete;
    CVelmarView& operator=(const CVelmarView&) = delete;

    // The view with its scroll bars: the frame's central widget. Deleting it deletes the view.
    QWidget* Pane() const { return pane_; }
    QScrollBar* HorizontalBar() const { return hbar_; }
    QScrollBar* VerticalBar() const { return vbar_; }

    // Starts the engine on the view's window, loads the start drawing, opens command_file (the
    // file named on the command line, absolute or relative to the process's current directory;
    // empty for none), fits the view and installs the drawing break and the progress bar.
    void OnInitialUpdate(const QString& command_file, const ViewFrameParts& frame);

    CDrawingWorkspace& Workspace() { return *workspace_; }
    CVelmarDoc& GetDocument() const { return doc_; }

    // ---- Commands (the view's message map answers them through OnCmdMsg).
    void OnFileNew();  // 57600
    void OnFileOpen(); // 57601
    // 57603: the save dialog, then the workspace's save; true when the drawing was written.
    bool OnFileSave();
    void OnFileSaveCommand() { OnFileSave(); }
    // Before the drawing is replaced by another (open, imports): when it holds elements and
    // changes, asks whether to save it first; "Ja" saves. False when the user cancelled or the
    // save did not happen: the drawing must stay.
    bool AskSaveBeforeReplace();
    // 57607: the plot settings, then the print dialog and the plot onto the printer; with no
    // printer installed the dialog offers a PDF file "Bilder/<title>.pdf".
    void OnFilePrint();
    // The plot of the workspace's plot settings as one page on the printer, in one engine call
    // during which a click does not break the drawing off.
    void OnPrint(QPrinter& printer);
    void OnZoomenVergroessern(); // 32820
    void OnZoomenVerkleinern();  // 32821
    void OnZoomenOriginal();     // 32818
    void OnBildNeuZeichnen();    // 32958
    void OnAllesLoeschen();      // 32877
    bool OnCmdMsg(int id, platform::appkit::CmdUI* ui) override;

    // Dropped files: the first opens as "Öffnen..." opens the file chosen in its dialog.
    void OnDropFiles(const QStringList& paths);

    // ---- Scroll bars and snap distance.
    void OnHScroll(int code, int thumb);
    void OnVScroll(int code, int thumb);
    void UpdateScrollBars();
    void UpdateSnapDistance();

    // ---- Re-entry and the drawing break.
    // True while one of the view's engine calls runs.
    bool InEngineCall() const { return engine_depth_ > 0; }
    // Runs work now when the view is idle, else after the running engine call and the work
    // deferred before it.
    void RunWhenIdle(std::function<void()> work);
    // The drawing break's test: true when a left press (anywhere in the program) or a repaint
    // request waits.
    bool BreakTest();
    // The cancel test of the long imports: true when a left press (anywhere in the program)
    // waits; a repaint request or a resize does not cancel. Looks at most once per break-test
    // interval.
    bool ImportCancelTest();
    // Milliseconds between two event passes of the break test (10); 0 looks at every call.
    void SetBreakTestInterval(int ms) { break_interval_ms_ = ms; }

    // ---- Interaction: mouse handlers and the feedback routines of the interaction states.
    // Points are widget-local; flags are Qt::KeyboardModifiers.
    void OnMouseMove(int flags, QPoint point);
    void OnLButtonDown(int flags, QPoint point);
    void OnRButtonDown(int flags, QPoint point);
    void OnLButtonDblClk(int flags, QPoint point);
    void OnMButtonDown(int flags, QPoint point);
    // The routine of the running state, for a phase (1 move, 2 click, 3 right button, 4 typed
    // offset, 5 typed point); states without routine ignore it.
    void RunStateRoutine(int phase, int x, int y);
    // Whether a state has a routine, which takes clicks and typed points.
    static bool HasStateRoutine(int state);
    void TrackRectangle(int phase, int x, int y); // states 1 and 6
    void TrackVector(int phase, int x, int y);    // states 3, 9, 10 and 13
    void TrackCircle(int phase, int x, int y);    // state 4
    void TrackDrag(int phase, int x, int y);      // state 5
    void TrackPolygon(int phase, int x, int y);   // states 7, 8 and 12
    // State 12: the multiline along the points so far as a preview, made anew for each vertex
    // from the second; and the finished multiline with its axis, in a group of its own.
    void MultilinePreview(const kelvo_point* points, int count);
    void MultilineFinish(const kelvo_point* points, int count);
    // Ends the running input: figures hidden, rubber-band and last-point flags and the point
    // count 0. Every change of the interaction state goes through it; a drag left other than by
    // its own end is cancelled first (its elements back and shown, a new symbol deleted).
    void SetInteractionState(int state);
    // Ends a drag, a rotation or a join (cancelled) before a command that takes the selection.
    void EndSelectionState();
    // The background buffer of drags and rotations.
    void CreateBackgroundBuffer();
    void SaveBackground();
    void RestoreBackground();
    void FreeBackgroundBuffer();
    void RefreshRubberBandPoints();
    void ApplyObjectBar();
    void OnUpdateErzeugenStrecke(platform::appkit::CmdUI& ui);

    // ---- Snap modes, locks, keys and typed point entry.
    void OnPopupCursor();                   // 32829
    void OnPopupEndpunkt();                 // 32830
    void OnPopupMitte();                    // 32832
    void OnSetSnapMode3();                  // 32831
    void OnPopupReferenzpunktSymbol();      // 32861
    void OnPopupReferenzpunktText();        // 32862
    void OnPopupSchnittpunkt();             // 32863
    void OnPopupMittelpunkt();              // 32864
    void OnPopupEntlangEinerLinie();        // 32965
    void OnPopupHorizontal();               // 32914
    void OnPopupVertikal();                 // 32915
    void OnPopupPunkteingabeAbsolut();      // 32860
    void OnPopupPunkteingabeRelativ();      // 32859
    void OnPopupPunkteingabePolar();        // 32916
    void OnPopupLaengeEingebenHorizontal(); // 32912
    void OnPopupLaengeEingebenVertikal();   // 32913
    void OnPopupPunktnummer();              // 32997
    void ShowSnapPopup(QPoint point);
    // A key press read as its key-down (key()) and as its character (text()).
    void OnKeyDown(int key);
    void OnChar(const QString& text);
    // Update handlers of menu 145: the current snap mode checked; a typed entry enabled only
    // where a routine takes its point (and, for relative, polar and lengths, after a first one).
    void OnUpdatePopupSnapMode(platform::appkit::CmdUI& ui);
    void OnUpdatePopupAbsolut(platform::appkit::CmdUI& ui);
    void OnUpdatePopupRelativ(platform::appkit::CmdUI& ui);
    void OnUpdatePopupPolar(platform::appkit::CmdUI& ui);
    void OnUpdatePopupLaenge(platform::appkit::CmdUI& ui);

    // ---- Creation commands and the zoom window.
    void OnErzeugenStrecke();        // 32771
    void OnErzeugenPolygon();        // 32772
    void OnErzeugenKreisVollkreis(); // 32774
    void OnErzeugenRechteck();       // 32813
    void OnErzeugenFlaeche();        // 32783
    void OnErzeugenMehrfachlinie();  // 32817
    void OnZoomenAusschnitt();       // 32819
    void OnZeichnungZentrieren();    // 32881
    void OnErzeugenText();           // 32781
    // Commands that ask for a text are enabled while the text prompt is filled.
    void OnUpdateErzeugenText(platform::appkit::CmdUI& ui);
    // The creation commands with point loops of their own (interaction state 2 while they run).
    void OnErzeugenKreisKreisbogen3Punkte();       // 32775
    void OnErzeugenKreisKreisbogenMittelpunkt();   // 32776
    void OnKreissegmentUeber3PunkteErzeugen();     // 32873
    void OnKreissegmentUeberMittelpunktErzeugen(); // 32875
    void OnErzeugenBitmapOriginalgroesse();        // 32780
    void OnErzeugenBitmapBitmapEingepasst();       // 32969
    void OnSplineErzeugen();                       // 32778
    void OnErzeugenParallele();                    // 32925
    void OnErzeugenNEckUeberSeitenlaenge();        // 32993
    void OnErzeugenNEckUeberRadius();              // 32994
    void OnTextMehrzeiligErzeugen();               // 32784
    void OnParalleleErzeugen();                    // 32850
    // The loop commands are enabled while no loop runs; those asking a value also need the
    // value prompt.
    void OnUpdateLoopCommand(platform::appkit::CmdUI& ui);
    void OnUpdateValueLoopCommand(platform::appkit::CmdUI& ui);
    // 32779: a symbol from the chooser, placed by dragging.
    void OnErzeugenSymbol();
    void OnUpdateErzeugenSymbol(platform::appkit::CmdUI& ui);
    // Auxiliary lines through every point given until the input is cancelled (view_guides.cpp).
    void OnErzeugenHilfslinieHorizontal(); // 32814
    void OnErzeugenHilfslinieVertikal();   // 32815
    void OnErzeugenHilfslinieGedreht();    // 32816: the angle first
    void OnUpdateHilfslinie(platform::appkit::CmdUI& ui);
    void OnUpdateHilfslinieGedreht(platform::appkit::CmdUI& ui);
    // The command rows of the interaction (creation, zoom window, centring, menu 145), which
    // OnCmdMsg consults after the file and zoom commands.
    static std::span<const platform::appkit::CommandEntry<CVelmarView>> InteractionCommands();

    // ---- Modification commands (view_modify.cpp).
    void OnAendernLoeschen();                  // 32807
    void OnAendernVerschiebenUeberVektor();    // 32810: state 9
    void OnAendernVerschiebenPerCursor();      // 32843: state 5
    void OnAendernKopierenPerVektor();         // 32808: state 10
    void OnAendernKopierenMitCursor();         // 32844: a copy in place, then state 5
    void OnAendernDrehenWinkelEingeben();      // 32809
    void OnAendernDrehenDynamischPerCursor();  // 32845: state 14
    void OnAendernSkalieren();                 // 32945
    void OnAendernVordergrund();               // 32871
    void OnAendernHintergrund();               // 32855
    void OnAendernMultiplizierenUeberVektor(); // 32991
    // The attributes of the elements selected or clicked (view_modify_attrs.cpp).
    void OnAendernFolie();                    // 32962
    void OnAendernLinienfarbeAntippen();      // 32963: the colour from choose_line_color
    void OnAendernLinienfarbeFarbzuordnung(); // 32967: the colours from choose_layer_colors
    void OnAendernFuellfarbe();               // 32964
    void OnAendernText();                     // 32988
    void OnUpdateLinienfarbeAntippen(platform::appkit::CmdUI& ui);
    void OnUpdateLinienfarbeFarbzuordnung(platform::appkit::CmdUI& ui);
    void OnUpdateAendernText(platform::appkit::CmdUI& ui);
    void OnAendernTrimmen(); // 32835
    // 32848: a selected element's vertex nearest to the selecting click follows a band from the
    // vertex before it (state 13); the command selects again until a selection is cancelled.
    void OnAendernAnschliessen();
    // The end of state 13: the vertex placed at the band's end point (commit 1) or left (0);
    // the selection cleared, then the next selection.
    void FinishJoin(int commit);
    // 32876: each selection saved as a library symbol relative to a reference point.
    void OnBearbeitenSymbolErzeugen();
    // The whole drawing saved as a library symbol relative to the origin, under the name the
    // symbol dialog asks for; true when it was written.
    bool SavePickedAsPart();
    void OnBearbeitenSymbolAufloesen();     // 32972
    void OnBearbeitenHilfslinienLoeschen(); // 32974
    void OnBearbeitenMultilinieAendern();   // 32976
    // 57643: the last deletion back and drawn; the selection is cleared.
    void OnEditUndo();
    // The rows of the modification commands, which OnCmdMsg consults after the interaction's.
    static std::span<const platform::appkit::CommandEntry<CVelmarView>> ModificationCommands();

    // ---- Information commands (view_information.cpp): the totals by definition.
    void OnInformationFlaechenobjekte(); // 32933
    void OnInformationStreckenobjekte(); // 32934
    // Enabled while the engine runs and no loop does.
    void OnUpdateInformation(platform::appkit::CmdUI& ui);
    // The rows of the information commands, which OnCmdMsg consults after the modification's.
    static std::span<const platform::appkit::CommandEntry<CVelmarView>> InformationCommands();
    // ---- Object-definition editors (view_definitions.cpp): each runs in one engine call, then
    // the object bar's list of its kind shows the table's names and current definition.
    void OnEinstellungenObektdefinitionStrecken();    // 32905
    void OnEinstellungenObektdefinitionMultilinien(); // 32906
    void OnEinstellungenObektdefinitionFlaechen();    // 32907
    void OnEinstellungenObektdefinitionBemassung();   // 32908
    void OnEinstellungenObektdefinitionTexte();       // 32909
    void OnEinstellungenObektdefinitionPunkte();      // 32904: in no menu
    static std::span<const platform::appkit::CommandEntry<CVelmarView>> DefinitionCommands();
    // ---- Dimensioning commands (view_dimension.cpp).
    void OnStreckeBemassen();           // 32910
    void OnKettenbemassungHorizontal(); // 32917
    void OnBemassungVertikal();         // 32918
    void OnKettenbemassungVertikal();   // 32919
    void OnBeliebigesBemassen();        // 32920
    void OnKreisBemassen();             // 32911: a sound
    // Enabled while the engine runs and no loop does.
    void OnUpdateDimensionCommand(platform::appkit::CmdUI& ui);
    // The rows of the dimensioning commands, which OnCmdMsg consults after the modification's.
    static std::span<const platform::appkit::CommandEntry<CVelmarView>> DimensionCommands();

    // ---- Settings, information and filter commands (view_settings.cpp).
    // 32804: the settings "Einstellungen" with "&Berechnen" enabled.
    void OnEinstellungenParameter();
    // 32782: selections one after the other, each showing the properties of the element picked,
    // until a selection is cancelled.
    void OnInformationElementAntippen();
    // The property sheet of the element in the workspace's record (kinds 2 to 9; others show
    // none). OK writes the pages into the element; "Abbrechen" leaves it as it was.
    void ShowElementProperties();
    // The settings "Einstellungen": extents with their unit, and the grid; OK applies them and
    // redraws, "Abbrechen" applies nothing. compute_allowed enables "&Berechnen".
    void ShowSettings(int compute_allowed);
    // The settings sheet and its pages, kept for the whole run.
    CSettings& Settings() { return *settings_; }
    // 32883: the display-kind flags in the kind dialog; after OK applied and drawn.
    void OnFilterElementtypen();
    // 32999: the elements whose object name begins with the text asked for, selected and
    // blinking, the first one's first point centred.
    void OnInformationObjektSuchen();
    // 32996: the font slots of the engine configuration.
    void OnEinstellungenGlobaleEinstellungenTextfontZuordnung();
    // 32989: the palette editor.
    void OnEinstellungenGlobaleEinstellungenFarbpalette();
    // 32837, in no menu: the layer settings over their example tree.
    void OnAktuelleArbeitsfolieEinstellen();
    // 32882: the layers' flags and the work layer in the layer tree; after OK applied and drawn.
    void OnFilterFolien();
    // 1077, the object bar's button: the work layer chosen in the layer tree, shown on the button.
    void OnAktFolie();
    // The rows of the settings commands, which OnCmdMsg consults after the other tables.
    static std::span<const platform::appkit::CommandEntry<CVelmarView>> SettingsCommands();

    // ---- Imports and exports of other programs' files (view_import.cpp and beside it).
    // The rows of the import and export commands, which OnCmdMsg consults after the others.
    static std::span<const platform::appkit::CommandEntry<CVelmarView>> ImportCommands();
    // 32839: a DXF file converted and loaded in place of the drawing, titled "Ohne Namen".
    void OnDateiImportDxf();
    // The imports: enabled while the engine runs and no loop does.
    void OnUpdateImportCommand(platform::appkit::CmdUI& ui);
    void OnDateiImportKoordinatendatei(); // 32932: the coordinate-file dialog

    // ---- Survey points ("V2-Punkt", view_survey.cpp).
    void OnV2PunktErzeugen();                  // 32977: points by position, number and height
    void OnV2PunktSuchen();                    // 32979: the point of a number in the middle
    void OnV2PunktKoordinatendateiSchreiben(); // 32983: every point into a coordinate file
    void OnV2PunktDatenAnzeigen();             // 32984: number and height of selected points
    void OnVermessungspunktVerschieben();      // 33001: a clicked point dragged with its labels
    void OnUpdateV2PunktErzeugen(platform::appkit::CmdUI& ui);
    void OnUpdatePopupPunktnummer(platform::appkit::CmdUI& ui);
    static std::span<const platform::appkit::CommandEntry<CVelmarView>> SurveyCommands();

    // ---- The 3-D picture of the drawing (view_3d.cpp).
    // 32926: the 3-D dialog; its OK shows the line picture at its angles in the view (drawing 2,
    // left current), tool bar 143 shown and the scroll bars hidden meanwhile.
    void OnAnsicht3dDarstellung();
    void OnMainDrawing();               // 32931: back to the drawing
    void On3dAnsichtHorizontalDrehen(); // 32928: the horizontal angle turned by the step
    void On3dAnsichtVertikalDrehen();   // 32929: the vertical angle turned by the step
    void OnUpdateAnsicht3d(platform::appkit::CmdUI& ui);
    void OnUpdateIn3dView(platform::appkit::CmdUI& ui);
    // True while the view shows the 3-D picture.
    bool InView3D() const { return view3d_shown_; }
    // Ends the 3-D picture: drawing 1 current with its extents and zoom, drawn anew, the tool
    // bar hidden. Nothing when the picture is not shown.
    void LeaveView3D();
    static std::span<const platform::appkit::CommandEntry<CVelmarView>> View3DCommands();
    // 32995: the SICAD import dialog over the workspace.
    void OnSicadSqdFileLesen();
    // Enabled while the engine runs and no loop does.
    void OnUpdateSicadSqdFileLesen(platform::appkit::CmdUI& ui);
    void OnDateiImportCaddyPic(); // 32840
    void OnDateiImportCaddySyb(); // 32970
    void OnDateiExportCaddy();    // 32842

    // ---- Hooks of later commands; empty until those commands fill them.
    // The colour choices: a colour number (-1 for none), and a colour for each layer 0..999.
    // True for OK.
    std::function<bool(int& position)> choose_line_color;
    std::function<bool(std::array<int, 1000>& colours)> choose_layer_colors;

    // ---- State (read by the later commands and the tests).
    int first_paint = 0; // 0: the next requested redraw draws nothing
    int h_pos = 0, h_page = 0, h_range = 0;
    double h_unit = 0.0;
    int v_pos = 0, v_page = 0, v_range = 0;
    double v_unit = 0.0;
    int snap_mode = 1;
    int interaction_state = 0;
    int rubber_band = 0;
    int x_lock = 0, y_lock = 0;
    int last_point = 0;
    double rotation_step_3d = 5.0;
    int busy = 0;
    int new_symbol = 0;
    int hidden_info = 0; // the hidden element-information mode
    kelvo_device_point lock_point{0, 0};
    kelvo_device_point band_start{0, 0};   // rubber-band start (window)
    kelvo_device_point band_current{0, 0}; // rubber-band current point (window)
    kelvo_point start_point{0.0, 0.0};     // world
    kelvo_point end_point{0.0, 0.0};       // world
    kelvo_point typed_point{0.0, 0.0};     // an offset for phase 4, a point for phase 5
    int point_count = 0;
    std::array<kelvo_point, 200> points{};
    int join_vertex = 0; // the record's vertex the join moves
    CRotateTracker rotate_tracker;
    QStatusBar* status_bar = nullptr;
    // The cursors loaded by the first update, by resource id (0: the standard arrow); null for
    // an id the view has not loaded.
    const platform::wnd::Cursor* CursorById(int id) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The mouse: the record gets every event as before, then the interaction handlers.
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Hands a key press to OnKeyDown and OnChar, then to the window.
    void keyPressEvent(QKeyEvent* event) override;
    // The engine's drawing during one of the view's calls is shown with the update at the call's
    // end, not at the event passes of its break test.
    void backend_damaged(const platform::wnd::Rect& rect) override;

private:
    friend class EngineCall;

    void OnSize();
    void ApplyResize();
    void DrawRequested();
    void EngineCallEnded();
    void ScheduleDeferred();
    void HideScrollBars();
    void ShowScrollBars();
    // Shows or hides the bars as the zoom about to be made will leave them (shown from scale
    // 1.0 on, hidden by "Original") and lays the pane out now.
    void PrepareScrollBars(bool shown);
    void OnScrollAction(Qt::Orientation orientation, int action);
    void Scroll(bool horizontal, int code, int thumb);
    void RunDeferred();
    // "Öffnen..." after its dialog: the file loaded, then the bars hidden; false when it could
    // not be read (the drawing, its picture and the title stay).
    bool OpenFile(const QString& path);
    // Loads the file (absolute) and names the document after it; false when it could not be
    // read (reported, nothing changed).
    bool LoadFile(const QString& path);
    kelvo_window Handle() const;

    CVelmarDoc& doc_;
    QWidget* pane_ = nullptr;
    QScrollBar* hbar_ = nullptr;
    QScrollBar* vbar_ = nullptr;
    std::unique_ptr<CDrawingWorkspace> workspace_;
    std::unique_ptr<CSettings> settings_; // made after the workspace
    std::unique_ptr<ViewProgressBar> progress_bar_;
    int engine_depth_ = 0;
    QImage shown_; // the picture as it was when the running engine call began
    std::deque<std::function<void()>> deferred_;
    bool resize_deferred_ = false;
    bool flush_posted_ = false;
    bool redraw_posted_ = false;
    int break_interval_ms_ = 10;
    std::int64_t last_look_ms_ = 0;
    bool started_ = false;
    std::array<std::pair<int, const platform::wnd::Cursor*>, 10> cursors_{};
    // The background of drags and rotations: the window's picture, null when there is none.
    platform::gdi::Dc* background_dc_ = nullptr;
    platform::gdi::Bitmap* background_bitmap_ = nullptr;
    int window_width_ = 0, window_height_ = 0;

    // ---- Interaction.
    // Status pane 0 (the status bar's message) and the two panes the view took over.
    void ShowPane(int pane, const QString& text);
    // The cursor of the snap mode (the arrow for 0; others leave the cursor as it is).
    void SetSnapCursor();
    // The locks on a window point: the y-lock keeps the lock point's y, the x-lock its x.
    void ApplyLocks(kelvo_device_point& point) const;
    // The along-a-line snap of the rectangle, vector, drag and polygon routines: the point moves
    // onto the reference line, marked there while it moves.
    void SnapToReferenceLine(int phase, int& x, int& y);
    // The rubber band from the band start to the band current point in the state's shape.
    void ShowBand();
    void HideBand();
    // Phases 1, 2, 4 and 5 of the rectangle, vector and circle routines; complete ends the input.
    void TrackTwoPoints(int phase, int x, int y, bool prompts, int first_grid,
                        void (CVelmarView::*complete)());
    // The ends of a routine's input: the rectangle's, the vector's and the polygon's.
    void CompleteRectangle();
    void CompleteVector();
    void CompleteCircle();
    // The drag's cancel: its elements back where it began and shown, a new symbol deleted.
    void CancelDrag();
    // The drag's or the rotation's own end: state 0 without a cancel.
    void EndDrag();
    // The rotation's cancel: the selection turned back and shown.
    void CancelRotation();
    // Runs pass in an engine call for every selection made until one is cancelled: Select for
    // full 0, SelectLoop (1) for full 1. False when the view went away meanwhile.
    bool ForEachSelection(int full, const std::function<void(CDrawingWorkspace&)>& pass);
    // Every selection made to the top (BringPickedToTop) or the bottom (SendPickedToBottom).
    void Restack(void (CDrawingWorkspace::*restack)());
    bool TrimAtCuttingLines();
    // The selection as a symbol relative to the reference point, which joins the drawing's snap
    // points: written into the scratch folder, shown in the symbol dialog, then written into the
    // symbol folder under the name given there. 1 saved, 0 the dialog cancelled, -1 a save
    // failed (reported).
    int SavePickedSymbol(const kelvo_point& reference);
    void AddPolygonVertex(int phase, int x, int y);
    void FinishPolygon();
    // Deletes the multiline's preview pieces, which wait in the engine's element buffer.
    void RemoveMultilinePreview();
    // Draws again every element that reaches into the area the multiline's previews and pieces
    // covered, and forgets the area.
    void RedrawMultilineArea();
    // Widens the box (lower left, upper right) by the bounds of the selected elements; empty:
    // the box holds nothing yet.
    static void GrowBySelection(std::array<kelvo_point, 2>& box, bool& empty);
    // Draws again, in the drawing's order, every element that reaches into the box; nothing
    // stays selected.
    void RedrawElementsIn(const std::array<kelvo_point, 2>& box);
    // The element information of hidden mode at a window point.
    void ShowHiddenInfo(QPoint point);
    // The three-point loop: the prompts of the three points, the object bar applied once before
    // the first point or not, and the creation member the points go to.
    void RunThreePointLoop(const std::array<int, 3>& prompts, bool apply_first,
                           void (*create)(CDrawingWorkspace&, kelvo_point (&)[3]));
    // The loops of the image commands: one point per image, or two corners fitting it.
    void RunImageLoop(bool fitted);
    // The regular polygon by side length (by_radius 0) or radial distance (1).
    void RunRegularPolygon(int by_radius);
    // Ends the running input and selects for a drag per cursor; false when nothing was selected
    // or the view is gone.
    bool SelectForCursorDrag();
    // A chain of dimensions on one position, each starting where the one before ended.
    void RunDimensionChain(int (CDrawingWorkspace::*builder)(kelvo_point (&)[3]));

    // Runs an editor dialog in an engine call, whatever its answer, then refills the object
    // bar's list list_id from table.
    void RunDefinitionEditor(CObjektDefDlg& dlg, const CObjDefTable& table, int list_id);
    // The object bar's list list_id: the table's names, its current definition selected.
    void RefillObjectList(const CObjDefTable& table, int list_id);

    // The 3-D picture: drawn into drawing 2 at the workspace's angles; renders never nest.
    void RenderView3D();
    void ShowView3DBar(bool shown);
    bool view3d_shown_ = false;
    bool view3d_bars_shown_ = false; // the scroll bars were shown when the picture came
    // Drawing 1's sheet extents, zoom centre and scale while the picture shows.
    std::array<double, 7> view3d_kept_{};
    RenderGate view3d_gate_;

    std::array<QPointer<QLabel>, 2> panes_{};
    QPointer<QWidget> object_bar_;
    kelvo_point drag_origin_{0.0, 0.0}; // where the dragged elements stood when the drag began
    bool drag_ending_ = false;          // the drag or the rotation ends by its own phase
    // The drag moves the originals of a copy made in place: its cancel destroys them, the copy
    // stays where they stood.
    bool drag_copy_ = false;
    bool multiline_preview_ = false; // preview pieces of state 12 are in the drawing
    // The world box of the multiline's previews and pieces (lower left, upper right).
    std::array<kelvo_point, 2> multiline_area_{};
    bool multiline_area_empty_ = true;
};

} // namespace velmar
