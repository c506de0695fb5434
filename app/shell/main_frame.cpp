/*
 * Builds and runs the main window. The constructor settles the start directory; OnCreate, called
 * afterwards, puts the view, the menu, the bars and the splash picture around a document. Menu
 * items, tool buttons and the layer button share the actions of one CommandActions object, whose
 * router also reaches the frame's own commands, which show or hide bars. Commands and closing that
 * arrive while the view is inside an engine call are put off until it returns. Popups get their
 * tips entry as they open, and the destructor takes the view down before the bars it uses.
 */
#include "app/shell/main_frame.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <system_error>

#include "app/res/resource_ids.h"
#include "app/res/shell_resources.h"
#include "app/shell/splash_window.h"
#include "app/shell/velmar_doc.h"
#include "app/shell/velmar_view.h"
#include "platform/appkit/application.h"
#include "platform/appkit/data_exchange.h"
#include "platform/appkit/dialog_template.h"
#include "platform/appkit/message_box.h"
#include "platform/appkit/profile.h"
#include "platform/appkit/resources.h"
#include "platform/base/cp1252.h"
#include "platform/base/path_resolver.h"

namespace velmar {

QWidget* g_objectBar = nullptr;

namespace {

using platform::appkit::CmdUI;
using platform::appkit::CommandEntry;

// The frame waits this long with the splash picture shown (part of its own 2750 ms).
constexpr int kSplashWaitMs = 2000;

// Each row gives a command id, the handler that toggles a bar and the handler that sets its check
// mark.
constexpr CommandEntry<CMainFrame> kMessageMap[] = {
    {res::ID_VIEW_TOOLBAR, &CMainFrame::OnViewToolbar, &CMainFrame::OnUpdateViewToolbar},
    {res::ID_VIEW_STATUS_BAR, &CMainFrame::OnViewStatusBar, &CMainFrame::OnUpdateViewStatusBar},
    {res::ID_ANSICHT_ERZEUGENLEISTE, &CMainFrame::OnAnsichtErzeugenleiste,
     &CMainFrame::OnUpdateAnsichtErzeugenleiste},
    {res::ID_ANSICHT_AENDERNLEISTE, &CMainFrame::OnAnsichtAendernleiste,
     &CMainFrame::OnUpdateAnsichtAendernleiste},
    {res::ID_ANSICHT_ZOOMLEISTE, &CMainFrame::OnAnsichtZoomleiste,
     &CMainFrame::OnUpdateAnsichtZoomleiste},
    {res::ID_ANSICHT_BEMASSUNGSLEISTE, &CMainFrame::OnAnsichtBemassungsleiste,
     &CMainFrame::OnUpdateAnsichtBemassungsleiste},
    {res::ID_ANSICHT_OBJEKTAUSWAHL, &CMainFrame::OnAnsichtObjektauswahl,
     &CMainFrame::OnUpdateAnsichtObjektauswahl},
};

struct HelpRow {
    int asked;
    int given;
};

// For example, cmd(32775) is 0x10000 + 32775 = 98311. The last three rows of the map are written
// as whole context numbers; 0x5E800 there is kHelpBar + 59392.
constexpr int cmd(int id) {
    return kHelpCommand + id;
}
constexpr int resource(int id) {
    return kHelpResource + id;
}

// Related commands share one help topic; the zoom commands share the zoom bar's.
constexpr HelpRow kHelpMap[] = {
    {cmd(32775), cmd(32774)},    {cmd(32776), cmd(32774)},    {cmd(32873), cmd(32774)},
    {cmd(32875), cmd(32774)},    {cmd(32811), cmd(59392)},    {cmd(32812), cmd(59392)},
    {cmd(32828), cmd(59392)},    {cmd(32926), cmd(59392)},    {cmd(32986), cmd(59392)},
    {cmd(32987), cmd(59392)},    {cmd(59393), cmd(59392)},    {cmd(32815), cmd(32814)},
    {cmd(32816), cmd(32814)},    {cmd(32818), resource(143)}, {cmd(32819), resource(143)},
    {cmd(32820), resource(143)}, {cmd(32821), resource(143)}, {cmd(32881), resource(143)},
    {cmd(32958), resource(143)}, {cmd(32883), cmd(32882)},    {resource(179), cmd(32882)},
    {cmd(32963), resource(201)}, {cmd(32967), resource(201)}, {resource(215), resource(201)},
    {resource(182), cmd(32905)}, {resource(184), cmd(32907)}, {resource(185), cmd(32906)},
    {resource(186), cmd(32909)}, {resource(188), cmd(32908)}, {0x3FFFE, 0x5E810},
    {0x4000F, 0x5E810},          {0x5E800, 0x5E810},
};

// BesideBar ends in the top area too, because the bars it refers to stand there; the order of
// adding then puts the bars side by side.
Qt::ToolBarArea area_of(res::Dock dock) {
    switch (dock) {
    case res::Dock::Left:
        return Qt::LeftToolBarArea;
    case res::Dock::Right:
        return Qt::RightToolBarArea;
    case res::Dock::Top:
    case res::Dock::BesideBar:
        break;
    }
    return Qt::TopToolBarArea;
}

} // namespace

// Two results must be kept apart: an empty path means that the profile names no folder, while
// nullopt means that it names one that cannot be used.
std::optional<std::filesystem::path> ResolveStartDirectory(const QString& profile_value,
                                                           const std::filesystem::path& current) {
    if (profile_value.isEmpty())
        return std::filesystem::path();
    // resolve_existing takes the name as code page 1252 bytes, while the profile value arrives as
    // Unicode.
    const std::string bytes = platform::utf8_to_cp1252(profile_value.toStdString());
    const std::optional<std::filesystem::path> found = platform::resolve_existing(bytes, current);
    // The error code overload reports a failure as false instead of throwing, so an unreadable
    // folder and a plain file both end as nullopt.
    std::error_code ec;
    if (!found || !std::filesystem::is_directory(*found, ec))
        return std::nullopt;
    std::filesystem::path folder = found->lexically_normal();
    // The prefix every program path is put after: the folder with its separator.
    std::string prefix = folder.string();
    // The root "/" already ends in a separator and stays as it is; "/home/plan" becomes
    // "/home/plan/".
    if (prefix.empty() || prefix.back() != '/')
        prefix.push_back('/');
    // The length is counted in code page 1252 bytes, separator included, so "ü" counts as one and
    // not as its two UTF-8 bytes. A folder of 148 characters plus "/" makes 149 and passes; one of
    // 149 makes 150 and is refused.
    if (platform::utf8_to_cp1252(prefix).size() > kStartDirectoryMax)
        return std::nullopt;
    return std::filesystem::path(prefix);
}

// The first matching row decides, and its result is not looked up again: cmd(32775) gives
// cmd(32774). One pass is enough because no given context is itself asked in another row; a new
// row has to keep that.
int CMainFrame::WinHelp(int context) {
    for (const HelpRow& row : kHelpMap)
        if (row.asked == context)
            return row.given;
    return context;
}

CMainFrame::CMainFrame() {
    setObjectName(QStringLiteral("CMainFrame"));
    // A new window takes most of the screen, as a desktop program's main window does.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->availableSize() * 4 / 5);
    const QString value =
        platform::appkit::GetProfileString(QStringLiteral("Global"), QStringLiteral("Directory"));
    // With the error code, a current directory that cannot be read gives an empty path instead of
    // an exception.
    std::error_code ec;
    const std::filesystem::path current = std::filesystem::current_path(ec);
    const std::optional<std::filesystem::path> start = ResolveStartDirectory(value, current);
    if (!start) {
        start_directory_failed_ = true;
        platform::appkit::message_box(res::IDS_START_DIRECTORY_FAILED);
    }
    // Both the empty result and the failed one lead to the current directory;
    // start_directory_failed_ alone tells them apart later.
    platform::appkit::set_start_directory(start && !start->empty() ? *start : current);
}

CMainFrame::~CMainFrame() {
    // The global is cleared just when it still points to this frame's bar, so a bar published by
    // another frame would stay.
    if (g_objectBar == object_bar_)
        g_objectBar = nullptr;
    // The view goes first, while the frame's bars and the object bar still exist: its
    // destructor stops the engine and writes the tables. Its pane owns it.
    if (view_ != nullptr) {
        // The title handler captures this frame. It is removed first so that no title change
        // during or after the view's destruction reaches a dying window. This also means that the
        // document has to outlive the frame.
        if (doc_ != nullptr)
            doc_->SetTitleHandler({});
        // Deleting the pane deletes the view with it, so view_ must not be deleted as well. Left
        // to Qt, the pane would go in the QWidget destructor, after router_ and actions_ are
        // already gone.
        delete view_->Pane();
        view_ = nullptr;
    }
}

// Call once, after the constructor. The frame keeps plain pointers to doc and passes app to the
// router, so it owns neither.
void CMainFrame::OnCreate(CVelmarDoc& doc, platform::appkit::CommandTarget* app) {
    doc_ = &doc;
    view_ = new CVelmarView(doc, this);
    setCentralWidget(view_->Pane());
    setAcceptDrops(true);
    const auto show_title = [this](const QString& title) {
        setWindowTitle(title + QStringLiteral(" - ") +
                       platform::appkit::load_string(res::IDR_MAINFRAME));
    };
    // The handler serves later title changes; the direct call after it shows the title the
    // document has now. A document titled "Plan" gives "Plan - Quendal-CAD".
    doc.SetTitleHandler(show_title);
    show_title(doc.GetTitle());
    router_.set_targets({view_, doc_, this, app});

    // The profile chooses the menu bar: "Menu" under "[Global]" (128, 129 or 149).
    actions_.build_menu_bar(
        menuBar(), res::main_menu_bar(platform::appkit::GetProfileInt(
                       QStringLiteral("Global"), QStringLiteral("Menu"), res::kMenuBar128)));
    for (QAction* a : menuBar()->actions())
        if (a->menu() != nullptr)
            HookPopups(a->menu());
    actions_.add_accelerators(this, res::main_accelerators());

    CreateBars();
    CreateStatusBar();
    CreateObjectBar();
    // Runs after all bars exist, so that their buttons start with the right enabled and checked
    // state.
    router_.update_all();

    // The picture stays a while before the first update; input waits meanwhile (a press then
    // still hides it and reaches its target).
    if (CSplashWindow::ShowSplash(this)) {
        // Whichever comes first ends the wait, the timer or the end of the splash window: a
        // picture closed after 500 ms does not hold the start up for the full 2000. Both
        // connections have the local loop as their receiver and vanish with it.
        QEventLoop wait;
        QTimer::singleShot(kSplashWaitMs, &wait, &QEventLoop::quit);
        connect(CSplashWindow::Instance(), &QObject::destroyed, &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

void CMainFrame::CreateBars() {
    const auto resources = res::tool_bars();
    // Bounded by both sizes, so an added resource row cannot write past bars_; it would get no bar
    // until the array grows.
    for (std::size_t i = 0; i < resources.size() && i < bars_.size(); ++i) {
        auto* bar = new QToolBar(this);
        res::build_tool_bar(actions_, bar, resources[i]);
        bar->setAllowedAreas(Qt::AllToolBarAreas);
        bar->setFloatable(true);
        bar->setMovable(true);
        // Bars docked beside another one follow it in its row.
        addToolBar(area_of(resources[i].dock), bar);
        bars_[i] = bar;
    }
    // The 3-D picture's bar: the view shows it while the picture is there.
    auto* view3d_bar = new QToolBar(this);
    res::build_tool_bar(actions_, view3d_bar, res::view3d_tool_bar());
    addToolBar(Qt::TopToolBarArea, view3d_bar);
    // Hidden from the start, since the drawing is what shows first. It is not stored in bars_, so
    // tool_bar() does not return it.
    view3d_bar->hide();
}

void CMainFrame::CreateStatusBar() {
    status_bar_ = new QStatusBar(this);
    status_bar_->setObjectName(QString::number(res::AFX_IDW_STATUS_BAR));
    // The lock indicators; the toolkit reports no lock key state, so they stay empty.
    constexpr int kIndicators[] = {res::ID_INDICATOR_CAPS, res::ID_INDICATOR_NUM,
                                   res::ID_INDICATOR_SCRL};
    for (std::size_t i = 0; i < std::size(kIndicators); ++i) {
        const int id = kIndicators[i];
        auto* pane = new QLabel(status_bar_);
        indicators_[i] = pane;
        pane->setObjectName(QString::number(id));
        // The panes hold no text, so without a minimum width they would shrink to almost nothing.
        // All three take the width of "CAPS" plus 8 pixels.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QStringLiteral("CAPS")) + 8);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        status_bar_->addPermanentWidget(pane);
    }
    setStatusBar(status_bar_);
}

void CMainFrame::CreateObjectBar() {
    object_dock_ = new QToolBar(QString::fromUtf8(res::kObjectBarTitle), this);
    object_dock_->setObjectName(QString::number(res::AFX_IDW_DIALOGBAR));
    object_dock_->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    object_bar_ = new QWidget(object_dock_);
    platform::appkit::build_dialog(object_bar_, res::object_bar_template());
    // A drop list's template height includes its dropped-down list; closed it is as high as the
    // box itself, else its text lies below the bar's edge.
    for (QComboBox* list : object_bar_->findChildren<QComboBox*>()) {
        QRect place = list->geometry();
        place.setHeight(list->sizeHint().height());
        list->setGeometry(place);
    }
    object_dock_->addWidget(object_bar_);
    addToolBar(Qt::BottomToolBarArea, object_dock_);
    // The layer button runs its command through the router as a menu item does, and is enabled
    // when its command is.
    if (auto* button = qobject_cast<QAbstractButton*>(
            platform::appkit::find_control(object_bar_, res::IDC_AKT_FOLIE))) {
        QAction* command = actions_.action(res::IDC_AKT_FOLIE);
        // The changed signal reports later changes only, so the present state has to be copied
        // once by hand.
        button->setEnabled(command->isEnabled());
        connect(button, &QAbstractButton::clicked, command, &QAction::trigger);
        connect(command, &QAction::changed, button,
                [button, command] { button->setEnabled(command->isEnabled()); });
    }
    // Published last, when the controls are built and wired, so users of the global find a
    // finished bar.
    g_objectBar = object_bar_;
}

// Numbers count from 1, so 1 is bars_[0] and 5 is bars_[4]; 0 and 6 give null. Before OnCreate the
// valid numbers give null too.
QToolBar* CMainFrame::tool_bar(int number) const {
    return number >= 1 && number <= static_cast<int>(bars_.size())
               ? bars_[static_cast<std::size_t>(number - 1)]
               : nullptr;
}

// The cast also turns a control of another kind into null, for example the layer button.
QComboBox* CMainFrame::object_list(int id) const {
    return object_bar_ != nullptr
               ? qobject_cast<QComboBox*>(platform::appkit::find_control(object_bar_, id))
               : nullptr;
}

// Meaningful after OnCreate has made the status bar and the object bar; before that the pointers
// are null. The SCRL pane is not passed on.
ViewFrameParts CMainFrame::FrameParts() const {
    ViewFrameParts parts;
    parts.status_bar = status_bar_;
    parts.panes = {indicators_[0], indicators_[1]};
    parts.object_bar = object_bar_;
    return parts;
}

// This function and the next let the RunCommand template in the header work with CVelmarView,
// which is just declared there and not defined.
bool ViewInEngineCall(const CVelmarView* view) {
    return view != nullptr && view->InEngineCall();
}

// Needs a view that is not null. RunCommand guarantees it by calling this after ViewInEngineCall
// has returned true.
void RunWhenViewIdle(CVelmarView* view, std::function<void()> work) {
    view->RunWhenIdle(std::move(work));
}

// A null ui asks to run the command, anything else asks for its state. Running may be put off
// behind an engine call and still returns true at once; a state query is answered immediately.
bool CMainFrame::OnCmdMsg(int id, CmdUI* ui) {
    if (ui == nullptr)
        return RunCommand<CMainFrame>(*this, kMessageMap, id, view_);
    return platform::appkit::dispatch_command<CMainFrame>(*this, kMessageMap, id, ui);
}

// Works with isHidden and not with isVisible, because a bar counts as not visible as long as its
// window is not shown, even if nobody hid it. CheckBar reads the same flag, so mark and toggle
// agree.
void CMainFrame::ToggleBar(QWidget* bar) {
    if (bar != nullptr)
        bar->setVisible(bar->isHidden());
}

void CMainFrame::CheckBar(const QWidget* bar, CmdUI& ui) {
    ui.SetCheck(bar != nullptr && !bar->isHidden() ? 1 : 0);
}

void CMainFrame::OnViewToolbar() {
    ToggleBar(bars_[0]);
}
void CMainFrame::OnViewStatusBar() {
    ToggleBar(status_bar_);
}
void CMainFrame::OnAnsichtErzeugenleiste() {
    ToggleBar(bars_[1]);
}
void CMainFrame::OnAnsichtAendernleiste() {
    ToggleBar(bars_[2]);
}
void CMainFrame::OnAnsichtZoomleiste() {
    ToggleBar(bars_[3]);
}
void CMainFrame::OnAnsichtBemassungsleiste() {
    ToggleBar(bars_[4]);
}
void CMainFrame::OnAnsichtObjektauswahl() {
    ToggleBar(object_dock_);
}
void CMainFrame::OnUpdateViewToolbar(CmdUI& ui) {
    CheckBar(bars_[0], ui);
}
void CMainFrame::OnUpdateViewStatusBar(CmdUI& ui) {
    CheckBar(status_bar_, ui);
}
void CMainFrame::OnUpdateAnsichtErzeugenleiste(CmdUI& ui) {
    CheckBar(bars_[1], ui);
}
void CMainFrame::OnUpdateAnsichtAendernleiste(CmdUI& ui) {
    CheckBar(bars_[2], ui);
}
void CMainFrame::OnUpdateAnsichtZoomleiste(CmdUI& ui) {
    CheckBar(bars_[3], ui);
}
void CMainFrame::OnUpdateAnsichtBemassungsleiste(CmdUI& ui) {
    CheckBar(bars_[4], ui);
}
void CMainFrame::OnUpdateAnsichtObjektauswahl(CmdUI& ui) {
    CheckBar(object_dock_, ui);
}

// Descends through the submenus that exist now. The shared tips submenu is made later and
// therefore gets its own connection in OnInitMenuPopup.
void CMainFrame::HookPopups(QMenu* menu) {
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { OnInitMenuPopup(menu); });
    for (QAction* a : menu->actions())
        if (a->menu() != nullptr)
            HookPopups(a->menu());
}

void CMainFrame::OnInitMenuPopup(QMenu* popup) {
    // The shared submenu must not be given itself as an entry.
    if (popup == nullptr || popup == tips_menu_)
        return;
    const QString tips_text = platform::appkit::load_string(res::IDS_TIPS_MENU);
    const QString item_text = platform::appkit::load_string(res::IDS_TIP_MENU_ITEM);
    QMenu* found = nullptr;
    for (QAction* a : popup->actions())
        if (a->menu() != nullptr && a->text() == tips_text)
            found = a->menu();
    QAction* tip_item = actions_.action(res::ID_TIP_DES_TAGES);
    if (found == nullptr) {
        // Made once and then added to each popup that has no such submenu. When that popup opens
        // again, the search above finds it, its first item already matches, and nothing is
        // inserted twice.
        if (tips_menu_ == nullptr) {
            tips_menu_ = new QMenu(tips_text, this);
            tip_item->setText(item_text);
            tips_menu_->addAction(tip_item);
            // This menu is not hooked by HookPopups, so the state of its item is refreshed here on
            // each opening.
            connect(tips_menu_, &QMenu::aboutToShow, this,
                    [this, tip_item] { router_.update_action(tip_item, res::ID_TIP_DES_TAGES); });
        }
        popup->addMenu(tips_menu_);
        return;
    }
    const QList<QAction*> items = found->actions();
    // Example: a submenu with A and B becomes tip, separator, A, B. The separator goes in before
    // A, then the tip before the separator; in an empty submenu the null position appends. The
    // text is set before inserting because the next opening recognises the item by it.
    if (items.isEmpty() || items.first()->text() != item_text) {
        QAction* first = items.isEmpty() ? nullptr : items.first();
        QAction* separator = found->insertSeparator(first);
        tip_item->setText(item_text);
        found->insertAction(separator, tip_item);
    }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Inside an engine call the close waits until the call has returned.
    if (view_ != nullptr && view_->InEngineCall()) {
        event->ignore();
        // close() starts a new close event once the call is over, so the document's question below
        // is asked then and not in the middle of the call.
        view_->RunWhenIdle([this] { close(); });
        return;
    }
    if (doc_ != nullptr && !doc_->CanCloseFrame(this)) {
        event->ignore();
        return;
    }
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    // Any URL is accepted while dragging; the choice of local files is made on the drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    // A drop of nothing but web addresses leaves the list empty and is not accepted. In a mixed
    // drop the local files are opened and the rest is ignored.
    if (paths.isEmpty() || view_ == nullptr)
        return;
    event->acceptProposedAction();
    view_->OnDropFiles(paths);
}

} // namespace velmar
