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
#include "platform/appkit/commands.h"
#include "platform/window/surface_widget.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

class QComboBox;
class QLabel;
class QScrollBar;
class QStatusBar;

namespace velmar {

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
    // Milliseconds between two event passes of the break test (10); 0 looks at every call.
    void SetBreakTestInterval(int ms) { break_interval_ms_ = ms; }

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

private:
    friend class EngineCall;

    void OnSize();
    void ApplyResize();
    void DrawRequested();
    void EngineCallEnded();
    void ScheduleDeferred();
    void HideScrollBars();
    void ShowScrollBars();
    void OnScrollAction(Qt::Orientation orientation, int action);
    void Scroll(bool horizontal, int code, int thumb);
    void RunDeferred();
    // "Öffnen..." after its dialog: the drawing emptied, the bars hidden, the file loaded.
    void OpenFile(const QString& path);
    // Loads the file (absolute) and names the document after it.
    void LoadFile(const QString& path);
    kelvo_window Handle() const;

    CVelmarDoc& doc_;
    QWidget* pane_ = nullptr;
    QScrollBar* hbar_ = nullptr;
    QScrollBar* vbar_ = nullptr;
    std::unique_ptr<CDrawingWorkspace> workspace_;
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
};

} // namespace velmar
