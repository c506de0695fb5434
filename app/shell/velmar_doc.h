// The program's document. The drawing lives in the engine (drawing slot 1), not here: the
// document keeps the title the frame shows and asks, when the frame is to close, whether the
// drawing is to be saved.
#pragma once

#include "platform/appkit/commands.h"

#include <QString>

#include <functional>

class QWidget;

namespace velmar {

class CVelmarView;

class CVelmarDoc : public platform::appkit::CommandTarget {
public:
    CVelmarDoc();
    ~CVelmarDoc() override;
    CVelmarDoc(const CVelmarDoc&) = delete;
    CVelmarDoc& operator=(const CVelmarDoc&) = delete;

    // A new document: the title "Ohne Namen". Always true.
    bool OnNewDocument();
    // The document closes: nothing of its own to release.
    void OnCloseDocument();

    // Asked by the frame before it closes. When the engine reports changes: "Vorhandene
    // Zeichnung speichern ?" with Ja and Nein; Ja saves through the view's OnFileSave. False when
    // that save was cancelled or failed: the frame stays open. Without changes nothing is asked.
    bool CanCloseFrame(QWidget* frame);

    // The document's name: "Ohne Namen" or the drawing's file name without its folder.
    const QString& GetTitle() const { return title_; }
    void SetTitle(const QString& title);
    // Called with the new title whenever SetTitle changes it (the frame shows
    // "<title> - Quendal-CAD").
    void SetTitleHandler(std::function<void(const QString&)> handler);

    // The view attaches itself when it is constructed and detaches when it is destroyed.
    void SetView(CVelmarView* view) { view_ = view; }
    CVelmarView* GetView() const { return view_; }

    // The document handles no command of its own; it stands in the routing order between the
    // view and the frame.
    bool OnCmdMsg(int id, platform::appkit::CmdUI* ui) override;

private:
    QString title_;
    std::function<void(const QString&)> title_handler_;
    CVelmarView* view_ = nullptr;
};

} // namespace velmar
