// The program's one top-level window: the start directory, the menu, the five tool bars, the
// status bar, the object bar, the splash picture and the "&Tips" submenu, around the view.
//
// Commands go through the frame's router to the view, the document, the frame and the
// application, in that order; an id that none of them handles shows disabled.
#pragma once

#include <QMainWindow>
#include <QString>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>

#include "platform/appkit/commands.h"
#include "platform/appkit/menus.h"

class QComboBox;
class QLabel;
class QMenu;
class QStatusBar;
class QToolBar;

namespace velmar {

class CVelmarDoc;
class CVelmarView;
struct ViewFrameParts;

// The object bar (dialog 162) while a frame exists: the six definition lists 1081 to 1086 and
// the button 1077; null otherwise.
extern QWidget* g_objectBar;

// The start directory a profile value "Global"/"Directory" names: empty for the current
// directory; else the folder (relative to the current directory, "\" or "/", any letter case)
// as an absolute path. Nullopt when the folder does not exist or its path with the separator
// is longer than 149 characters: the caller keeps the current directory and reports 59036.
inline constexpr std::size_t kStartDirectoryMax = 149;
std::optional<std::filesystem::path> ResolveStartDirectory(const QString& profile_value,
                                                           const std::filesystem::path& current);

// Help contexts are numbered as commands (0x10000 + id), resources (0x20000 + id) and bars
// (0x50000 + id).
inline constexpr int kHelpCommand = 0x10000;
inline constexpr int kHelpResource = 0x20000;
inline constexpr int kHelpBar = 0x50000;

// Runs the handler of a command map's row for id; while the view is inside an engine call, after
// that call has returned. False when the map has no handler for id.
template <class T>
bool RunCommand(T& self, std::span<const platform::appkit::CommandEntry<T>> map, int id,
                CVelmarView* view);
// Whether work has to wait for the view's engine call, and the waiting.
bool ViewInEngineCall(const CVelmarView* view);
void RunWhenViewIdle(CVelmarView* view, std::function<void()> work);

template <class T>
bool RunCommand(T& self, std::span<const platform::appkit::CommandEntry<T>> map, int id,
                CVelmarView* view) {
    for (const platform::appkit::CommandEntry<T>& e : map) {
        if (e.id != id || e.handler == nullptr)
            continue;
        if (ViewInEngineCall(view))
            RunWhenViewIdle(view, [&self, handler = e.handler] { (self.*handler)(); });
        else
            (self.*e.handler)();
        return true;
    }
    return false;
}

class CMainFrame : public QMainWindow, public platform::appkit::CommandTarget {
public:
    // Reads the start directory from the profile and sets it; an unusable one is reported (59036)
    // and the current directory stays the start directory.
    CMainFrame();
    ~CMainFrame() override;
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // Creates the view for the document, the menu and accelerators, the tool bars, the status
    // bar and the object bar, docks them and shows the splash picture (then waits 2000 ms with
    // it). The router's targets are the view, the document, the frame and app.
    void OnCreate(CVelmarDoc& doc, platform::appkit::CommandTarget* app);

    // Whether the start directory from the profile could not be used (59036 was shown).
    bool start_directory_failed() const { return start_directory_failed_; }

    CVelmarView* view() const { return view_; }
    CVelmarDoc* document() const { return doc_; }
    platform::appkit::CommandRouter& router() { return router_; }
    platform::appkit::CommandActions& actions() { return actions_; }
    QStatusBar* status_bar() const { return status_bar_; }
    // Tool bar 1 to 5 in the order of their resources.
    QToolBar* tool_bar(int number) const;
    QToolBar* object_bar_dock() const { return object_dock_; }
    QWidget* object_bar() const { return object_bar_; }
    // A definition list of the object bar (1081 to 1086), or null.
    QComboBox* object_list(int id) const;
    // What the view's first update takes over: the status bar, its panes 1 and 2 (the CAPS and
    // NUM indicators) and the object bar.
    ViewFrameParts FrameParts() const;
    // The shared "&Tips" submenu (made on the first popup that needs it), or null.
    QMenu* tips_menu() const { return tips_menu_; }

    bool OnCmdMsg(int id, platform::appkit::CmdUI* ui) override;

    // A popup is about to open: it gets the "&Tips" submenu at its end when it has none; an
    // own "&Tips" submenu gets "Ti&p des Tages..." and a separator at its top.
    void OnInitMenuPopup(QMenu* popup);

    // The help context the help system gets for an asked one: related commands share one topic
    // (unchanged when no row maps it). No viewer for the program's help file exists, so the
    // help commands stay disabled and nothing calls a help system.
    static int WinHelp(int context);

    // The bar toggles of menu "&Ansicht" and their check marks.
    void OnViewToolbar();
    void OnViewStatusBar();
    void OnAnsichtErzeugenleiste();
    void OnAnsichtAendernleiste();
    void OnAnsichtZoomleiste();
    void OnAnsichtBemassungsleiste();
    void OnAnsichtObjektauswahl();
    void OnUpdateViewToolbar(platform::appkit::CmdUI& ui);
    void OnUpdateViewStatusBar(platform::appkit::CmdUI& ui);
    void OnUpdateAnsichtErzeugenleiste(platform::appkit::CmdUI& ui);
    void OnUpdateAnsichtAendernleiste(platform::appkit::CmdUI& ui);
    void OnUpdateAnsichtZoomleiste(platform::appkit::CmdUI& ui);
    void OnUpdateAnsichtBemassungsleiste(platform::appkit::CmdUI& ui);
    void OnUpdateAnsichtObjektauswahl(platform::appkit::CmdUI& ui);

protected:
    // Asks the document whether the frame may close (the save question); a refused close keeps
    // the window.
    void closeEvent(QCloseEvent* event) override;
    // Files dropped on the frame open in the view.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateBars();
    void CreateStatusBar();
    void CreateObjectBar();
    void HookPopups(QMenu* menu);
    static void ToggleBar(QWidget* bar);
    static void CheckBar(const QWidget* bar, platform::appkit::CmdUI& ui);

    platform::appkit::CommandRouter router_;
    platform::appkit::CommandActions actions_{router_};
    CVelmarDoc* doc_ = nullptr;
    CVelmarView* view_ = nullptr;
    QStatusBar* status_bar_ = nullptr;
    std::array<QToolBar*, 5> bars_{};
    QToolBar* object_dock_ = nullptr;
    QWidget* object_bar_ = nullptr;
    std::array<QLabel*, 3> indicators_{}; // CAPS, NUM, SCRL
    QMenu* tips_menu_ = nullptr;
    bool start_directory_failed_ = false;
};

} // namespace velmar
