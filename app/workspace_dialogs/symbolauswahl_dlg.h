// Dialog 194 "Symbolauswahl": the symbol library by category with an engine preview. In choose
// mode (0) the user picks a symbol file, or deletes one; in save mode (1) the user names a new
// symbol file, which the caller then writes.
#pragma once

#include "app/workspace_dialogs/canvas_preview.h"
#include "platform/appkit/dialog.h"

#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace velmar {

class CCanvasCtrl;
class CDrawingWorkspace;

class CSymbolauswahlDlg : public platform::appkit::CDialog {
public:
    enum Mode { kChoose = 0, kSave = 1 };

    CSymbolauswahlDlg(CDrawingWorkspace& workspace, int mode, QWidget* parent = nullptr);
    ~CSymbolauswahlDlg() override;

    // Opens the preview, runs the dialog and gives drawing 1 back; IDCANCEL without showing the
    // dialog when the engine would not take the preview.
    int DoModal();

    // Results after OK (CP1252). Choose mode: both the folder and the chosen entry. Save mode:
    // the symbol name (the entered name, with ".VLM" unless it holds it) and the folder with it.
    std::string m_symbolName;
    std::string m_symbolFileName;
    // Save mode: the file the preview shows, set by the caller before the run.
    std::string m_previewFile;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void FillSymbolList();
    void OnCategoryChanged(int index);
    void OnSymbolSelected();
    void OnDelete();
    void OnSaveOK();
    // Clears drawing 4 and shows the symbol file scaled into the preview's box.
    void ShowPreview(const std::string& file);
    // The selected entry (CP1252); empty when none is selected.
    std::string SelectedEntry() const;

    CDrawingWorkspace& workspace_;
    int mode_;
    QComboBox* categories_ = nullptr;
    QListWidget* symbols_ = nullptr;
    CCanvasCtrl* canvas_ = nullptr;
    QLabel* name_label_ = nullptr;
    QLineEdit* name_ = nullptr;
    QPushButton* delete_ = nullptr;
    CanvasPreview preview_;
};

} // namespace velmar
