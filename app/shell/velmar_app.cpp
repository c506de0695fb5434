#include "app/shell/velmar_app.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QPointer>

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "app/dialogs/farbauswahl_dlg.h"
#include "app/dialogs/fill_pattern_slot.h"
#include "app/dialogs/folien_farb_dlg.h"
#include "app/dialogs/font_slot_names.h"
#include "app/dialogs/info_dlg.h"
#include "app/dialogs/text_eingabe_dlg.h"
#include "app/dialogs/textfont_dlg.h"
#include "app/dialogs/tip_des_tages_dlg.h"
#include "app/dialogs/wert_eingabe_dlg.h"
#include "app/model/layer_dialog_slot.h"
#include "app/model/text_prompt.h"
#include "app/model/value_prompt.h"
#include "app/res/resource_ids.h"
#include "app/shell/main_frame.h"
#include "app/shell/splash_window.h"
#include "app/shell/velmar_doc.h"
#include "app/shell/velmar_view.h"
#include "app/workspace_dialogs/darstellungsfolien_dlg.h"
#include "app/workspace_dialogs/fuellmuster_dlg.h"
#include "platform/appkit/application.h"
#include "platform/appkit/message_box.h"
#include "platform/appkit/print.h"
#include "platform/appkit/profile.h"
#include "platform/appkit/resources.h"

namespace velmar {

namespace {

using platform::appkit::CmdUI;
using platform::appkit::CommandEntry;

constexpr CommandEntry<CVelmarApp> kMessageMap[] = {
    {res::ID_TIP_DES_TAGES, &CVelmarApp::OnTipDesTages, nullptr},
    {res::ID_APP_ABOUT, &CVelmarApp::OnInfoUeberVelmar, nullptr},
    {res::ID_FILE_PRINT_SETUP, &CVelmarApp::OnFilePrintSetup, nullptr},
    {res::ID_APP_EXIT, &CVelmarApp::OnAppExit, nullptr},
};

// The switches that start the program for another program: no splash, no tip.
bool is_embedding_switch(const QString& arg) {
    if (arg.size() < 2 || (arg[0] != u'-' && arg[0] != u'/'))
        return false;
    const QString name = arg.mid(1);
    return name.compare(QStringLiteral("Embedding"), Qt::CaseInsensitive) == 0 ||
           name.compare(QStringLiteral("Automation"), Qt::CaseInsensitive) == 0;
}

// Runs a prompt dialog made on the heap: should its parent go while it runs, the dialog goes
// with it and the prompt answers as cancelled. take reads the dialog after OK.
template <class Dialog, class Take>
bool run_prompt(Dialog* dialog, Take take) {
    const QPointer<Dialog> alive(dialog);
    const bool ok = dialog->DoModal() == platform::appkit::IDOK;
    if (alive == nullptr)
        return false;
    if (ok)
        take(*dialog);
    delete dialog;
    return ok;
}

// The text and the value prompt of the program: its two prompt dialogs on the frame.
void install_prompts(const CVelmarApp& app) {
    SetTextPrompt([&app](const QString& prompt, std::string& text, int max_length) {
        auto* dialog = new CTextEingabeDlg(prompt, app.frame());
        dialog->m_preset = text;
        dialog->m_maxLength = max_length;
        return run_prompt(dialog, [&](const CTextEingabeDlg& d) { text = d.m_text; });
    });
    SetValuePrompt([&app](const QString& prompt, double& value) {
        auto* dialog = new CWertEingabeDlg(prompt, app.frame());
        dialog->m_value = value;
        return run_prompt(dialog, [&](const CWertEingabeDlg& d) { value = d.m_value; });
    });
    // The pattern buttons of the definition editors open the fill-pattern chooser on the view's
    // workspace.
    SetFillPatternChooser([&app](QWidget* parent, int pattern, int colour_position) {
        CVelmarView* view = app.frame()->view();
        if (view == nullptr)
            return pattern;
        auto* dialog = new CFuellmusterDlg(view->Workspace(), pattern, colour_position,
                                           parent != nullptr ? parent : app.frame());
        const QPointer<CFuellmusterDlg> alive(dialog);
        const int chosen = dialog->DoModal();
        if (alive == nullptr)
            return pattern;
        delete dialog;
        return chosen;
    });
    // The selection by layers ("&Folien" of the pick menu) ticks layers in the layer tree.
    SetLayerDialog([&app](CLayerTable& table, const QString& caption, QWidget* parent) {
        return run_prompt(
            new CDarstellungsfolienDlg(table, caption, parent != nullptr ? parent : app.frame()),
            [](const CDarstellungsfolienDlg&) {});
    });
}

// The colour choice of "&Antippen": the chosen position, -1 for none.
void install_colour_choice(CVelmarView& view) {
    view.choose_line_color = [&view](int& position) {
        return run_prompt(new CFarbauswahlDlg(view.window()),
                          [&](const CFarbauswahlDlg& d) { position = d.m_color; });
    };
}

// The view's choice of a colour for each layer: the layer colour dialog, without a parent.
bool choose_layer_colors(std::array<int, 1000>& colours) {
    CFolienFarbDlg dialog(nullptr);
    if (dialog.DoModal() != platform::appkit::IDOK)
        return false;
    colours = dialog.m_colours;
    return true;
}

} // namespace

CommandLineInfo ParseCommandLine(const QStringList& args, const std::filesystem::path& started_in) {
    CommandLineInfo info;
    for (const QString& arg : args) {
        if (is_embedding_switch(arg)) {
            info.show_splash = false;
        } else if (info.file.isEmpty() && !arg.isEmpty()) {
            const std::filesystem::path path(arg.toStdString());
            info.file = QString::fromStdString(
                (path.is_absolute() ? path : started_in / path).lexically_normal().string());
        }
    }
    return info;
}

std::filesystem::path ProfilePath() {
    std::filesystem::path config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/')
        config = xdg;
    else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        config = std::filesystem::path(home) / ".config";
    else
        config = QDir::homePath().toStdString() + "/.config";
    return config / "VELMAR" / "VELMAR.ini";
}

CVelmarApp::CVelmarApp() = default;

CVelmarApp::~CVelmarApp() {
    ExitInstance();
}

bool CVelmarApp::InitInstance(const QStringList& args) {
    std::error_code ec;
    const std::filesystem::path started_in = std::filesystem::current_path(ec);
    cmd_info_ = ParseCommandLine(args, started_in);
    // Message boxes and dialogs without a caption of their own carry the program's title, as the
    // frame does.
    platform::appkit::set_app_title(platform::appkit::load_string(res::IDR_MAINFRAME));
    CSplashWindow::EnableSplash(cmd_info_.show_splash);
    platform::appkit::set_profile_file(ProfilePath());

    // The file named on the command line must open before any window shows.
    if (!cmd_info_.file.isEmpty()) {
        std::ifstream probe(std::filesystem::path(cmd_info_.file.toStdString()), std::ios::binary);
        if (!probe || std::filesystem::is_directory(cmd_info_.file.toStdString(), ec)) {
            platform::appkit::message_box(
                platform::appkit::load_string(res::IDS_FILE_NOT_FOUND).arg(cmd_info_.file));
            return false;
        }
    }

    qApp->installEventFilter(this);
    doc_ = std::make_unique<CVelmarDoc>();
    frame_ = std::make_unique<CMainFrame>();
    frame_->OnCreate(*doc_, this);
    install_prompts(*this);
    // The font lists of the other dialogs name the slots as the font assignment reads them now.
    SetFontSlotNames([](int slot) {
        if (slot < 0 || slot >= kFontConfigSlots)
            return std::string();
        return CTextfontDlg::CurrentSlotFontNames()[static_cast<std::size_t>(slot)];
    });
    doc_->OnNewDocument();
    CVelmarView* view = frame_->view();
    install_colour_choice(*view);
    view->choose_layer_colors = choose_layer_colors;
    view->OnInitialUpdate(cmd_info_.file, frame_->FrameParts());
    frame_->show();
    frame_->router().update_all();

    ShowTipAtStartup();
    return true;
}

int CVelmarApp::Run() {
    if (frame_ == nullptr)
        return 1;
    // The loop ends when the frame, the program's one main window, has closed.
    QGuiApplication::setQuitOnLastWindowClosed(true);
    const int status = QApplication::exec();
    ExitInstance();
    return status;
}

void CVelmarApp::ExitInstance() {
    if (qApp != nullptr)
        qApp->removeEventFilter(this);
    if (CSplashWindow* splash = CSplashWindow::Instance())
        splash->HideSplash();
    if (frame_ != nullptr) {
        SetTextPrompt({});
        SetValuePrompt({});
        SetFillPatternChooser({});
        SetLayerDialog({});
        SetFontSlotNames({});
    }
    frame_.reset();
    if (doc_ != nullptr)
        doc_->OnCloseDocument();
    doc_.reset();
}

void CVelmarApp::ShowTipAtStartup() {
    if (!cmd_info_.show_splash)
        return;
    CTipDesTagesDlg dlg(nullptr);
    if (dlg.m_startup != 0)
        dlg.DoModal();
}

void CVelmarApp::OnTipDesTages() {
    CTipDesTagesDlg dlg(nullptr);
    dlg.DoModal();
}

void CVelmarApp::OnInfoUeberVelmar() {
    CInfoDlg dlg(frame_.get());
    dlg.DoModal();
}

void CVelmarApp::OnFilePrintSetup() {
    platform::appkit::page_setup_dialog();
}

void CVelmarApp::OnAppExit() {
    if (frame_ != nullptr)
        frame_->close();
}

bool CVelmarApp::OnCmdMsg(int id, CmdUI* ui) {
    // Dialogs and the close wait while the view is inside an engine call.
    if (ui == nullptr)
        return RunCommand<CVelmarApp>(*this, kMessageMap, id,
                                      frame_ != nullptr ? frame_->view() : nullptr);
    return platform::appkit::dispatch_command<CVelmarApp>(*this, kMessageMap, id, ui);
}

bool CVelmarApp::eventFilter(QObject* watched, QEvent* event) {
    CSplashWindow::CheckAppMessage(event);
    return QObject::eventFilter(watched, event);
}

} // namespace velmar
