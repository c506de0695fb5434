// The application object: the command line, the profile, the order in which frame, view,
// document and engine come up and go down, the tip of the day and the about box.
//
// A plain object: a process (a test) may start and end it several times, one at a time, under
// one QApplication.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <memory>

#include "platform/appkit/commands.h"

namespace velmar {

class CMainFrame;
class CVelmarDoc;

// What the command line asks for.
struct CommandLineInfo {
    // Cleared by the switches "-Embedding", "/Embedding", "-Automation" and "/Automation" (any
    // letter case): no splash picture and no tip of the day.
    bool show_splash = true;
    // The first argument that is not such a switch, whole (blanks included), made absolute
    // against the folder the program started in; empty for none.
    QString file;
};

// The arguments after the program's name.
CommandLineInfo ParseCommandLine(const QStringList& args, const std::filesystem::path& started_in);

// The profile the program keeps its settings in: "VELMAR/VELMAR.ini" in $XDG_CONFIG_HOME, else
// in ~/.config.
std::filesystem::path ProfilePath();

class CVelmarApp : public QObject, public platform::appkit::CommandTarget {
public:
    CVelmarApp();
    ~CVelmarApp() override;
    CVelmarApp(const CVelmarApp&) = delete;
    CVelmarApp& operator=(const CVelmarApp&) = delete;

    // Brings the program up: command line, profile, the frame with its view and bars, the
    // document, the view's first update with the command line's file, the frame shown, the tip
    // of the day. False when the file named on the command line cannot be opened (61729 shown):
    // the program then ends with status 1 before its window shows.
    bool InitInstance(const QStringList& args);
    // The event loop until the frame has closed, then ExitInstance; the exit status.
    int Run();
    // Takes the program down: the frame, and with it the view (engine stopped, tables written),
    // then the document. Harmless when nothing is up.
    void ExitInstance();

    // The tip of the day at start-up: only when the command line allows the splash and the
    // profile's "StartUp" asks for it.
    void ShowTipAtStartup();

    void OnTipDesTages();
    void OnInfoUeberVelmar();
    void OnFilePrintSetup();
    // "&Beenden": closes the frame (through the save question).
    void OnAppExit();

    bool OnCmdMsg(int id, platform::appkit::CmdUI* ui) override;

    CMainFrame* frame() const { return frame_.get(); }
    CVelmarDoc* document() const { return doc_.get(); }
    const CommandLineInfo& command_line() const { return cmd_info_; }

protected:
    // Every event of the program passes here first: a key or mouse press hides the splash
    // picture and goes on to its target.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CommandLineInfo cmd_info_;
    std::unique_ptr<CVelmarDoc> doc_;
    std::unique_ptr<CMainFrame> frame_;
};

} // namespace velmar
