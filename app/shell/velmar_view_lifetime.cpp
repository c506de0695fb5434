// The view's construction and destruction, its first update, its commands and the work that
// waits for a running engine call.
#include "app/res/resource_ids.h"
#include "app/shell/velmar_doc.h"
#include "app/shell/velmar_view.h"
#include "app/shell/view_engine_call.h"
#include "app/shell/view_progress_bar.h"
#include "app/workspace_dialogs/settings.h"
#include "platform/appkit/profile.h"
#include "platform/appkit/resources.h"
#include "platform/appkit/sound.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QStatusBar>

#include <span>
#include <utility>

namespace velmar {

namespace {

using platform::appkit::CommandEntry;

constexpr CommandEntry<CVelmarView> kViewCommands[] = {
    {res::ID_FILE_NEW, &CVelmarView::OnFileNew, nullptr},
    {res::ID_FILE_OPEN, &CVelmarView::OnFileOpen, nullptr},
    {res::ID_FILE_SAVE, &CVelmarView::OnFileSaveCommand, nullptr},
    {res::ID_FILE_PRINT, &CVelmarView::OnFilePrint, &CVelmarView::OnUpdateInformation},
    {res::ID_ZOOMEN_ORIGINAL, &CVelmarView::OnZoomenOriginal, nullptr},
    {res::ID_ZOOMEN_VERGROESSERN, &CVelmarView::OnZoomenVergroessern, nullptr},
    {res::ID_ZOOMEN_VERKLEINERN, &CVelmarView::OnZoomenVerkleinern, nullptr},
    {res::ID_BILD_NEU_ZEICHNEN, &CVelmarView::OnBildNeuZeichnen, nullptr},
    {res::ID_ALLES_LOESCHEN, &CVelmarView::OnAllesLoeschen, nullptr},
};

// The cursors of the first update: the standard arrow (id 0), then the snap modes' cursors.
constexpr int kCursorIds[10] = {0,
                                res::IDC_SNAP_CURSOR,
                                res::IDC_SNAP_END,
                                res::IDC_SNAP_MODE3,
                                res::IDC_SNAP_MIDDLE,
                                res::IDC_SNAP_SYMBOL_REF,
                                res::IDC_SNAP_TEXT_REF,
                                res::IDC_SNAP_CENTRE,
                                res::IDC_SNAP_INTERSECTION,
                                res::IDC_SNAP_ALONG_LINE};

// The widest read-outs of ordinary drawings in status panes 1 and 2: the cursor's point and a
// band's length and direction.
constexpr const char* kWidestPaneText[2] = {"X: -00000.000 Y: -00000.000 ",
                                            "L: 00000.00 W: 000.00"};

// The six object-bar lists, in the order of the workspace's tables they show.
constexpr int kObjectLists[6] = {res::IDC_OBJ_LINE, res::IDC_OBJ_AREA, res::IDC_OBJ_MULT,
                                 res::IDC_OBJ_TEXT, res::IDC_OBJ_DIM,  res::IDC_OBJ_POINT};

// The pane the view and its scroll bars share; the view is placed by its constructor.
QWidget* make_pane(QWidget* parent) {
    auto* pane = new QWidget(parent);
    auto* grid = new QGridLayout(pane);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    return pane;
}

} // namespace

CVelmarView::CVelmarView(CVelmarDoc& doc, QWidget* parent)
    : SurfaceWidget(make_pane(parent)), doc_(doc),
      workspace_(std::make_unique<CDrawingWorkspace>()), settings_(std::make_unique<CSettings>()) {
    setObjectName(QStringLiteral("Velmar"));
    // "&Berechnen" asks the engine for the extents as one of the view's engine calls.
    settings_->m_page1.engine_scope = [this](const std::function<void()>& work) {
        EngineCall call(*this);
        work();
    };
    pane_ = parentWidget();
    hbar_ = new QScrollBar(Qt::Horizontal, pane_);
    vbar_ = new QScrollBar(Qt::Vertical, pane_);
    auto* grid = static_cast<QGridLayout*>(pane_->layout());
    grid->addWidget(this, 0, 0);
    grid->addWidget(vbar_, 0, 1);
    grid->addWidget(hbar_, 1, 0);
    hbar_->hide();
    vbar_->hide();
    pane_->setFocusProxy(this);
    connect(hbar_, &QScrollBar::actionTriggered, this,
            [this](int action) { OnScrollAction(Qt::Horizontal, action); });
    connect(vbar_, &QScrollBar::actionTriggered, this,
            [this](int action) { OnScrollAction(Qt::Vertical, action); });
    setAcceptDrops(true);
    doc_.SetView(this);
    platform::appkit::play_sound("WAV\\GutenTag.WAV");
}

CVelmarView::~CVelmarView() {
    // No inverting figure stays behind on the window.
    if (FeedbackOverlay* overlay = FeedbackOverlay::Of(this))
        overlay->HideAll();
    FreeBackgroundBuffer();
    workspace_->ExitEngine();
    platform::appkit::play_sound("WAV\\GOODBYE.WAV");
    // The workspace goes last: its tables write their files as it is destroyed.
    settings_.reset();
    workspace_.reset();
    progress_bar_.reset();
    if (doc_.GetView() == this)
        doc_.SetView(nullptr);
}

kelvo_window CVelmarView::Handle() const {
    return reinterpret_cast<kelvo_window>(record());
}

const platform::wnd::Cursor* CVelmarView::CursorById(int id) const {
    for (const auto& [cursor_id, cursor] : cursors_)
        if (cursor_id == id && cursor != nullptr)
            return cursor;
    return nullptr;
}

void CVelmarView::OnInitialUpdate(const QString& command_file, const ViewFrameParts& frame) {
    // A second first update (a file handed over later) only opens the file: the engine runs.
    if (started_) {
        if (!command_file.isEmpty())
            RunWhenIdle([this, command_file] {
                const QString path = QDir::current().absoluteFilePath(command_file);
                if (OpenFile(path))
                    platform::appkit::add_recent_file(path);
            });
        return;
    }

    status_bar = frame.status_bar;
    for (std::size_t i = 0; i < frame.panes.size(); ++i) {
        QLabel* pane = frame.panes[i];
        panes_[i] = pane;
        if (pane == nullptr)
            continue;
        pane->setObjectName(QString::number(i + 1));
        pane->setFrameStyle(QFrame::Panel | QFrame::Raised);
        // Wide enough for the read-out of five-digit coordinates from the start; a wider text
        // widens the pane when it shows.
        ShowPane(static_cast<int>(i) + 1, QString::fromLatin1(kWidestPaneText[i]));
        ShowPane(static_cast<int>(i) + 1, QString(15, QLatin1Char(' ')));
    }

    for (std::size_t i = 0; i < cursors_.size(); ++i) {
        const int id = kCursorIds[i];
        cursors_[i] = {
            id, id == 0 ? platform::wnd::cursor_standard(platform::wnd::StandardCursor::Arrow)
                        : platform::appkit::load_cursor(id)};
    }
    snap_mode = 1;
    rubber_band = 0;
    interaction_state = 0;

    object_bar_ = frame.object_bar;
    if (frame.object_bar != nullptr) {
        const CDrawingWorkspace& ws = *workspace_;
        const CObjDefTable* tables[6] = {&ws.line_objects,      &ws.area_objects,
                                         &ws.multiline_objects, &ws.text_objects,
                                         &ws.dimension_objects, &ws.point_objects};
        for (std::size_t i = 0; i < 6; ++i)
            RefillObjectList(*tables[i], kObjectLists[i]);
    }
    x_lock = 0;
    y_lock = 0;
    last_point = 0;
    rotation_step_3d = 5.0;
    rotate_tracker.Attach(this);

    // The progress bar and the break test serve every drawing loop from the engine's start on,
    // the command-line file's opening included.
    if (status_bar != nullptr)
        progress_bar_ = std::make_unique<ViewProgressBar>(status_bar);
    workspace_->progress.SetSink(progress_bar_.get());
    workspace_->progress.SetBreakTest([this] { return BreakTest(); });
    {
        EngineCall call(*this);
        workspace_->InitEngine(Handle(), this);
        started_ = workspace_->engine_started != 0;
        workspace_->SelectDrawing(1);
        // The file named on the command line heads the recent files once it has opened.
        if (!command_file.isEmpty()) {
            const QString path = QDir::current().absoluteFilePath(command_file);
            if (LoadFile(path))
                platform::appkit::add_recent_file(path);
        }
        workspace_->AdaptView();
        UpdateSnapDistance();
        busy = 0;
        new_symbol = 0;
        int32_t status = 0;
        workspace_->progress.Register(&status);
        Kelvo_cb_enable(0, 1, &status);
    }
    first_paint = 1;
    // Closes of the window that holds the view wait for a running engine call.
    if (window() != this)
        window()->installEventFilter(this);
}

bool CVelmarView::OnCmdMsg(int id, platform::appkit::CmdUI* ui) {
    // Every command but the turns ends the 3-D picture before it runs, whoever answers it.
    if (ui == nullptr && view3d_shown_ && id != res::ID_3D_HORIZONTAL_DREHEN &&
        id != res::ID_3D_VERTIKAL_DREHEN)
        RunWhenIdle([this] { LeaveView3D(); });
    const std::span<const CommandEntry<CVelmarView>> maps[] = {
        kViewCommands,        InteractionCommands(), ModificationCommands(), DimensionCommands(),
        DefinitionCommands(), InformationCommands(), SettingsCommands(),     ImportCommands(),
        SurveyCommands(),     View3DCommands()};
    for (const auto map : maps) {
        if (ui != nullptr) {
            if (platform::appkit::dispatch_command(*this, map, id, ui))
                return true;
            continue;
        }
        for (const CommandEntry<CVelmarView>& entry : map) {
            if (entry.id != id || entry.handler == nullptr)
                continue;
            RunWhenIdle([this, handler = entry.handler] { (this->*handler)(); });
            return true;
        }
    }
    return false;
}

// ---- Work that waits for the engine ----

void CVelmarView::RunWhenIdle(std::function<void()> work) {
    if (!InEngineCall() && deferred_.empty()) {
        work();
        return;
    }
    deferred_.push_back(std::move(work));
    if (!InEngineCall())
        ScheduleDeferred();
}

void CVelmarView::EngineCallEnded() {
    shown_ = QImage();
    // The new picture comes in one paint.
    update();
    ScheduleDeferred();
}

void CVelmarView::ScheduleDeferred() {
    if (deferred_.empty() || flush_posted_)
        return;
    flush_posted_ = true;
    QMetaObject::invokeMethod(
        this, [this] { RunDeferred(); }, Qt::QueuedConnection);
}

void CVelmarView::RunDeferred() {
    flush_posted_ = false;
    QPointer<CVelmarView> self(this);
    while (!deferred_.empty()) {
        // A piece of work that started an engine call left the rest for that call's end.
        if (InEngineCall())
            return;
        std::function<void()> work = std::move(deferred_.front());
        deferred_.pop_front();
        work();
        if (self == nullptr)
            return;
    }
}

bool CVelmarView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close && (InEngineCall() || !deferred_.empty())) {
        event->ignore();
        QPointer<QWidget> target(qobject_cast<QWidget*>(watched));
        deferred_.push_back([target] {
            if (target != nullptr)
                target->close();
        });
        if (!InEngineCall())
            ScheduleDeferred();
        return true;
    }
    return SurfaceWidget::eventFilter(watched, event);
}

} // namespace velmar
