// The SICAD import: one modal dialog names an SQD file and a layer colour file, chooses the
// element kinds and reads the file pass by pass into the drawing, showing what it reads and how
// many elements of each kind it made.
#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

#include "platform/appkit/dialog.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace velmar {

class CDrawingWorkspace;
class CSicadReader;

class CSicadImportDlg : public platform::appkit::CDialog {
public:
    explicit CSicadImportDlg(QWidget* parent = nullptr);

    // The workspace the import makes its elements in; not owned.
    void SetWorkspace(CDrawingWorkspace* workspace);
    void DoDataExchange(platform::appkit::DataExchange& dx) override;
    void OnBrowseFile();
    void OnStart();
    void OnBrowseColors();
    // 1 when the user clicked into the program, pressed "Abbruch" or closed the dialog while the
    // import runs, else 0.
    int PumpMessages();
    // "Abbruch" and a close request while the import runs stop it; else they close the dialog.
    void OnCancel() override;

    // The test for a waiting click (the view's); unset: only "Abbruch" and closing count.
    std::function<bool()> click_test;

    QString m_fileName;       // edit 1028
    int m_circles = 1;        // 1031: full circles and arcs
    int m_areas = 1;          // 1037
    int m_symbols = 1;        // 1033
    int m_annotations = 1;    // 1035
    int m_texts = 1;          // 1032
    int m_surveyPoints = 1;   // 1036
    QString m_colourFileName; // edit 1029

private:
    enum class Outcome { finished, aborted, structure };
    // The passes after the header; the outcome of the import.
    Outcome RunPasses(CSicadReader& reader);
    void SetStatus(const QString& text);
    void SetCount(int id, int count);
    // Shows the share of the pass's bytes read.
    void ShowProgress(std::int64_t offset, std::int64_t size);

    CDrawingWorkspace* workspace_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* start_ = nullptr;
    bool running_ = false;
    bool cancel_requested_ = false;
};

} // namespace velmar
