// What the benchmarks of the imports through the program's window share: the run's Qt
// application, a start directory (the shell tests' one with the converter's tables), dialogs
// answered in their place, and a started view of 1920 x 1080 above a status bar with the
// progress bar, offscreen or on the display QT_QPA_PLATFORM names. It times a DXF import as the
// user gives it against the converter and the load alone.
#pragma once

#include <QApplication>
#include <QEvent>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "app/formats/dxf_import.h"
#include "app/res/resource_ids.h"
#include "app/shell/velmar_doc.h"
#include "app/shell/velmar_view.h"
#include "bench_session.h"
#include "include/mtl10.h"
#include "platform/appkit/application.h"
#include "platform/appkit/file_dialog.h"
#include "platform/appkit/message_box.h"
#include "status_view.h"
#include "tests/support/event_counter.h"

namespace velmar_bench {

class ImportSession {
public:
    using Clock = std::chrono::steady_clock;

    // prefix names the temporary start directory.
    explicit ImportSession(const std::string& prefix) {
        namespace fs = std::filesystem;
        app_ = offscreen_app<QApplication>();
        velmar::res::install_resources();
        dir_ = make_temp_folder(prefix);
        fs::copy(fs::path(VELMAR_FIXTURES) / "app", dir_, fs::copy_options::recursive);
        for (const char* table : {"dxfcol.txt", "dxfline.txt", "dxffonts.txt", "dxfascii.txt"})
            fs::copy_file(fs::path(VELMAR_FIXTURES) / "converter" / table, dir_ / table);
        fs::create_directory(dir_ / "Bilder");
        platform::appkit::set_start_directory(dir_);
        platform::appkit::set_message_box_hook([this](const platform::appkit::MessageBoxRequest&) {
            boxed = Clock::now();
            ++boxes;
            return int(platform::appkit::IDNO);
        });
        platform::appkit::set_file_dialog_hook(
            [this](const platform::appkit::FileDialogRequest&) -> std::optional<QString> {
                answered = Clock::now();
                return answer;
            });
        const StatusView shown = make_status_view(doc_);
        window_ = shown.window;
        view_ = shown.view;
        view_->installEventFilter(&paints);
        // The text fonts the converter's font table names, as its font keys: read by every
        // conversion, after the engine has read its configuration (whose font keys name font
        // files). Without them every text of the drawing is a warning, and a plan of many texts
        // passes the 9999 warnings the import allows.
        std::ofstream config(dir_ / "init" / "config", std::ios::app);
        config << "KV_FNT_001 Standard\nKV_FNT_002 \"Times New Roman\"\nKV_FNT_003 Arial\n";
    }
    ~ImportSession() {
        view_->removeEventFilter(&paints);
        delete window_;
        platform::appkit::set_file_dialog_hook({});
        platform::appkit::set_message_box_hook({});
        platform::appkit::set_start_directory({});
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ImportSession(const ImportSession&) = delete;
    ImportSession& operator=(const ImportSession&) = delete;

    velmar::CVelmarView& view() { return *view_; }
    velmar::CDrawingWorkspace& ws() { return view_->Workspace(); }
    const std::filesystem::path& dir() const { return dir_; }
    velmar::DxfImportFolders folders() {
        return {dir_, ws().GetScratchFolder(), ws().GetSymbolDirectory()};
    }

    // The converter and the load alone, with the import's names; milliseconds.
    double direct_import(const std::filesystem::path& dxf) {
        const std::string s = dir_.string() + "/";
        const std::string scratch = folders().scratch.string() + "/";
        const auto start = Clock::now();
        mtlDxfInit();
        mtlDxfSetBlockConversion(3);
        mtlDxfSetMaxErrors(9999, 9999);
        mtlDxfSetConfigFileName((s + "INIT/CONFIG").c_str());
        mtlDxfSetColorFileName((s + "dxfcol.txt").c_str());
        mtlDxfSetLineFileName((s + "dxfline.txt").c_str());
        mtlDxfSetFontFileName((s + "dxffonts.txt").c_str());
        mtlDxfSetAsciiFileName((s + "dxfascii.txt").c_str());
        mtlDxfSetProtocolFileName((s + "dxfprot.txt").c_str());
        mtlDxfSetLayerFileName((s + "dxflayer.txt").c_str());
        mtlDxfSetScratchFileName((scratch + "dxfscr.dat").c_str());
        std::string name = dxf.string();
        name.push_back('\0');
        if (mtlDxfToKlv(name.data(), (scratch + "direct.vlm").c_str()) > MTL_DXF_ERRORS)
            std::abort();
        if (ws().LoadDrawing(scratch, "direct.vlm") != 1)
            std::abort();
        return ms_since(start);
    }

    // Datei > Import > "&DXF" with the file chosen in its dialog, from the dialog's answer to the
    // first complete picture shown (the view's paint after the import); milliseconds.
    double program_import(const std::filesystem::path& dxf) {
        answer = QString::fromStdString(dxf.string());
        const int before = paints.count;
        view_->OnDateiImportDxf();
        while (paints.count == before)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return ms_since(answered);
    }

    // Waits for the view's next paint after asking for one: the picture complete.
    void repaint() {
        const int before = paints.count;
        view_->update();
        while (paints.count == before)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    static double ms_since(Clock::time_point start) {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

    std::optional<QString> answer;
    Clock::time_point answered;
    Clock::time_point boxed;
    int boxes = 0;
    velmar_test::EventCounter paints{QEvent::Paint};

private:
    std::unique_ptr<QApplication> app_;
    std::filesystem::path dir_;
    velmar::CVelmarDoc doc_;
    QWidget* window_ = nullptr;
    velmar::CVelmarView* view_ = nullptr;
};

} // namespace velmar_bench
