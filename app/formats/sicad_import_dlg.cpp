/*
 * Lets the user choose a SICAD file, an optional colour file and the element kinds, then imports
 * the file into the workspace. The constructor builds the controls by id, DoDataExchange moves
 * their values to and from the members, and OnStart checks them, reads the header and has
 * RunPasses run the reader's passes in a fixed order. During a pass a callback moves the progress
 * bar and asks PumpMessages whether to stop; OnCancel answers it through the shared flag
 * cancel_requested_. SetWorkspace has to come before OnStart, which uses the workspace without
 * testing it.
 */
#include "app/formats/sicad_import_dlg.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>
#include <optional>
#include <string>

#include "app/dialogs/dialog_controls.h"
#include "app/dialogs/layer_colour_file.h"
#include "app/formats/fehlende_objekte_dlg.h"
#include "app/formats/sqd_workspace_reader.h"
#include "app/model/drawing_workspace.h"
#include "app/model/name_list.h"
#include "app/res/resource_ids.h"
#include "platform/appkit/application.h"
#include "platform/appkit/file_dialog.h"
#include "platform/appkit/message_box.h"
#include "platform/appkit/wait_cursor.h"
#include "platform/base/c_format.h"
#include "platform/base/text_file.h"

namespace velmar {

namespace appkit = platform::appkit;
using namespace velmar::res;

namespace {

// The file dialogs open in "Bilder" in the start directory.
std::optional<QString> AskFile(const QString& extension, const QString& filter) {
    std::filesystem::path folder = appkit::resolve_existing("Bilder");
    // An empty path means that no existing folder was found; the dialog then still gets a definite
    // path to begin with.
    if (folder.empty())
        folder = appkit::start_directory() / "Bilder";
    return appkit::file_dialog(appkit::make_file_request(true, extension, QString(), filter,
                                                         QString::fromStdString(folder.string())));
}

// The width of ten pads both numbers, so that the two corners line up below each other in the
// fixed-width labels: 1234.5 becomes "   1234.50".
QString Corner(double x, double y) {
    return QString::fromStdString(platform::format("X:%10.2lf Y:%10.2lf", x, y));
}

std::filesystem::path PathOf(const QString& name) {
    return std::filesystem::path(name.toStdString());
}

// The elements rows: label, count and, where the kind can be switched off, a check box.
struct KindRow {
    // UTF-8, as the umlauts need; the constructor decodes it with fromUtf8.
    const char* label;
    int count_id;
    int check_id; // 0: always read
};
// Each entry's index is its row in the grid. Points and lines have no check box because later
// passes depend on them: lines and arcs look up points by name, areas look up lines.
constexpr KindRow kKindRows[] = {
    {"Punkte :", IDC_SICAD_POINT_COUNT, 0},
    {"Linien:", IDC_SICAD_LINE_COUNT, 0},
    {"Kreise:", IDC_SICAD_CIRCLE_COUNT, IDC_SICAD_CIRCLES},
    {"Texte:", IDC_SICAD_TEXT_COUNT, IDC_SICAD_TEXTS},
    {"Symbole:", IDC_SICAD_SYMBOL_COUNT, IDC_SICAD_SYMBOLS},
    {"Textanschrieb:", IDC_SICAD_ANNOTATION_COUNT, IDC_SICAD_ANNOTATIONS},
    {"V2-Punkte:", IDC_SICAD_SURVEY_COUNT, IDC_SICAD_SURVEY_POINTS},
    {"Flächen:", IDC_SICAD_AREA_COUNT, IDC_SICAD_AREAS},
};

} // namespace

// The widgets start without a parent and get one when their layout is installed. Those needed
// later are kept as members or found again by the id given to MakeControl, so these ids must match
// the ones in DoDataExchange, SetCount and OnStart.
CSicadImportDlg::CSicadImportDlg(QWidget* parent) : CDialog(parent) {
    setWindowTitle(QStringLiteral("SICAD-Import"));
    setObjectName(QString::number(IDD_SICAD_IMPORT));

    // Gives back the box for the layout and the button for its connection; the edit is reached
    // later by its id alone.
    const auto file_row = [this](const QString& title, int edit_id, int button_id) {
        auto* box = new QGroupBox(title);
        auto* row = new QHBoxLayout(box);
        auto* edit = MakeControl<QLineEdit>(edit_id);
        edit->setMinimumWidth(260);
        row->addWidget(edit);
        auto* browse = MakeControl<QPushButton>(button_id, QStringLiteral("&Browse"));
        // An auto-default button would take the Enter key while it has the focus; without it Enter
        // stays with the start button.
        browse->setAutoDefault(false);
        row->addWidget(browse);
        return std::pair{box, browse};
    };
    const auto [file_box, browse_file] =
        file_row(QStringLiteral("SICAD-Datei"), IDC_SICAD_FILE, IDC_SICAD_BROWSE_FILE);
    const auto [colour_box, browse_colours] = file_row(
        QStringLiteral("Farbzuordnungstabelle"), IDC_SICAD_COLOUR_FILE, IDC_SICAD_BROWSE_COLOURS);
    connect(browse_file, &QPushButton::clicked, this, [this] { OnBrowseFile(); });
    connect(browse_colours, &QPushButton::clicked, this, [this] { OnBrowseColors(); });

    auto* extents = new QGroupBox(QStringLiteral("Bildmaße"));
    auto* extent_rows = new QGridLayout(extents);
    QFont fixed = font();
    fixed.setFamily(QStringLiteral("monospace"));
    // The hint lets Qt choose another typewriter font where no family of this name is installed.
    fixed.setStyleHint(QFont::TypeWriter);
    const struct {
        const char* label;
        int id;
    } corners[] = {{"links unten:", IDC_SICAD_LOWER_LEFT}, {"rechts oben:", IDC_SICAD_UPPER_RIGHT}};
    // The bound is the number of entries in corners and has to follow it.
    for (int i = 0; i < 2; ++i) {
        auto* value = MakeControl<QLabel>(corners[i].id);
        value->setFont(fixed);
        extent_rows->addWidget(new QLabel(QString::fromUtf8(corners[i].label)), i, 0);
        extent_rows->addWidget(value, i, 1);
    }

    auto* status_box = new QGroupBox(QStringLiteral("Status"));
    auto* status_rows = new QVBoxLayout(status_box);
    status_ = MakeControl<QLabel>(IDC_SICAD_STATUS);
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("progress"));
    // Thousandths, the unit ShowProgress computes.
    progress_->setRange(0, 1000);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    status_rows->addWidget(status_);
    status_rows->addWidget(progress_);

    auto* kinds = new QGroupBox(QStringLiteral("Elemente"));
    auto* kind_rows = new QGridLayout(kinds);
    for (int i = 0; i < static_cast<int>(std::size(kKindRows)); ++i) {
        const KindRow& row = kKindRows[i];
        kind_rows->addWidget(new QLabel(QString::fromUtf8(row.label)), i, 0);
        kind_rows->addWidget(MakeControl<QLabel>(row.count_id, QStringLiteral("0")), i, 1);
        if (row.check_id != 0)
            kind_rows->addWidget(MakeControl<QCheckBox>(row.check_id), i, 2);
    }
    kind_rows->setColumnStretch(1, 1);
    // The empty row below the last kind takes the spare height and keeps the rows together at the
    // top.
    kind_rows->setRowStretch(static_cast<int>(std::size(kKindRows)), 1);

    start_ = MakeControl<QPushButton>(IDC_SICAD_START, QStringLiteral("&Start"));
    auto* cancel = MakeControl<QPushButton>(2, QStringLiteral("Abbruch"));
    cancel->setAutoDefault(false);
    connect(start_, &QPushButton::clicked, this, [this] { OnStart(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(start_);
    buttons->addWidget(cancel);

    auto* left = new QVBoxLayout;
    left->addWidget(file_box);
    left->addWidget(colour_box);
    left->addWidget(extents);
    left->addWidget(status_box);
    left->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addWidget(kinds, 2);
    // Installing the outer layout on the dialog makes the dialog the parent, and so the owner, of
    // the widgets in it.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    // Comes last because the button belongs to the dialog only once the layout is installed, and
    // the default button is a property of the dialog.
    start_->setDefault(true);
}

// Call it before the user can press the start button; the workspace has to outlive the import.
void CSicadImportDlg::SetWorkspace(CDrawingWorkspace* workspace) {
    workspace_ = workspace;
}

// One list serves both directions: UpdateData(true) brings the controls into the members,
// UpdateData(false) writes the members back. A new option needs its line here, or its check box
// has no effect.
void CSicadImportDlg::DoDataExchange(appkit::DataExchange& dx) {
    appkit::DDX_Text(dx, IDC_SICAD_FILE, m_fileName);
    appkit::DDX_Check(dx, IDC_SICAD_CIRCLES, m_circles);
    appkit::DDX_Check(dx, IDC_SICAD_AREAS, m_areas);
    appkit::DDX_Check(dx, IDC_SICAD_SYMBOLS, m_symbols);
    appkit::DDX_Check(dx, IDC_SICAD_ANNOTATIONS, m_annotations);
    appkit::DDX_Check(dx, IDC_SICAD_TEXTS, m_texts);
    appkit::DDX_Check(dx, IDC_SICAD_SURVEY_POINTS, m_surveyPoints);
    appkit::DDX_Text(dx, IDC_SICAD_COLOUR_FILE, m_colourFileName);
}

void CSicadImportDlg::OnBrowseFile() {
    // Takes in what the user has typed or ticked so far; the UpdateData(false) below writes every
    // field and would otherwise put the old values back.
    UpdateData(true);
    const std::optional<QString> chosen = AskFile(
        QStringLiteral("SQD"), QStringLiteral("SICAD SQD (*.SQD)|*.SQD|SICAD (*.001)|*.001||"));
    // A cancelled file dialog leaves the name and the edit as they were.
    if (!chosen)
        return;
    m_fileName = *chosen;
    UpdateData(false);
}

// Follows the same steps as OnBrowseFile. The colour file may stay unnamed: OnStart then leaves
// the reader's colour table alone.
void CSicadImportDlg::OnBrowseColors() {
    UpdateData(true);
    const std::optional<QString> chosen =
        AskFile(QStringLiteral("COL"), QStringLiteral("Farbzuordnung COL (*.COL)|*.COL||"));
    if (!chosen)
        return;
    m_colourFileName = *chosen;
    UpdateData(false);
}

// A stop request stays set: once click_test has answered true or OnCancel has run during an
// import, each further call answers 1 until OnStart clears the flag for a new run.
int CSicadImportDlg::PumpMessages() {
    if (click_test && click_test())
        cancel_requested_ = true;
    return cancel_requested_ ? 1 : 0;
}

void CSicadImportDlg::OnCancel() {
    // OnStart is still on the stack here, with a reader whose callback uses this dialog's widgets,
    // so the dialog has to stay. The flag makes the next PumpMessages call end the pass.
    if (running_) {
        cancel_requested_ = true;
        return;
    }
    CDialog::OnCancel();
}

void CSicadImportDlg::SetStatus(const QString& text) {
    status_->setText(text);
    // Each pass reads the file from the beginning, so the bar starts again with every new status.
    progress_->setValue(0);
}

void CSicadImportDlg::SetCount(int id, int count) {
    // An id without a label behind it gives null and is passed over.
    if (auto* label = qobject_cast<QLabel*>(GetDlgItem(id)))
        label->setText(QString::number(count));
}

void CSicadImportDlg::ShowProgress(std::int64_t offset, std::int64_t size) {
    // The product is formed in 64 bits: at 3000000 of 4000000 bytes it is 3000000000, too much for
    // an int, and the share is 750. The offset is held to the size, so the share stays within
    // 1000. A size of 0, which the reader keeps when it could not learn the size, shows an empty
    // bar.
    const int share =
        size > 0 ? static_cast<int>(std::min<std::int64_t>(offset, size) * 1000 / size) : 0;
    // This runs for a great many record lines, while the bar can only take 1001 different values.
    if (share != progress_->value())
        progress_->setValue(share);
}

// The checks up to Open return with the start button still enabled, so that the user can correct a
// name and try again. Once the header has been tried the button is switched off, whatever the
// outcome.
void CSicadImportDlg::OnStart() {
    UpdateData(true);
    if (m_fileName.isEmpty()) {
        appkit::message_box(QStringLiteral("Bitte Dateinamen angeben !"));
        return;
    }
    // Opened only as a test, and closed again at once; the reader opens the file for itself below.
    if (platform::TextFile::open(PathOf(m_fileName), platform::TextMode::read) == nullptr) {
        appkit::message_box(
            QStringLiteral("Sicad-Datei :%1\nkann nicht gelesen werden !").arg(m_fileName));
        return;
    }
    const std::string file_name = m_fileName.toStdString();
    CWorkspaceSicadReader reader(workspace_, file_name);
    if (!m_colourFileName.isEmpty()) {
        LayerColourTable colours{};
        // Trouble with the colour file costs a message but not the import, which goes on with the
        // reader's own table.
        switch (ReadLayerColourFileAt(PathOf(m_colourFileName), colours)) {
        case LayerColourFileStatus::ok:
            // Copied on success alone, so whatever a failed read left in colours does not reach
            // the reader.
            std::copy(colours.begin(), colours.end(), reader.colour_table.begin());
            break;
        case LayerColourFileStatus::open_failed:
            appkit::message_box(QStringLiteral("Kann Farbzuordnungsfile nicht lesen !"));
            break;
        default:
            appkit::message_box(QStringLiteral("Fehler im Farbzuordnungsfile !"));
            break;
        }
    }
    // Survey points come out of the points pass and have no pass of their own, so their check box
    // goes to the reader as a switch.
    reader.survey_switch = m_surveyPoints;

    appkit::WaitCursor wait;
    SetStatus(QStringLiteral("Kopfdaten lesen ..."));
    if (reader.Open() != 0) {
        appkit::message_box(QStringLiteral("Fehler: Datei kann nicht geöffnet werden !"));
        return;
    }

    // This start value also serves a missing header: RunPasses is then skipped and the structure
    // message below follows.
    Outcome outcome = Outcome::structure;
    {
        // An import meets the same refusal for many elements: each message shows once.
        const CDrawingWorkspace::MessagesOnce once(*workspace_);
        running_ = true;
        // Clears a request left from before, which would end the first pass at once.
        cancel_requested_ = false;
        // Gets the position in the file and the file's size during a pass; answering true ends the
        // pass as cancelled.
        reader.Target().cancel_test = [this](std::int64_t offset, std::int64_t size) {
            ShowProgress(offset, size);
            return PumpMessages() != 0;
        };
        if (reader.ReadHeader() == 0) {
            appkit::message_box(QStringLiteral("Keine Header-Angaben vorhanden !"));
        } else {
            reader.ApplyWindow();
            // Setting the property by name works on the plain widget GetDlgItem gives, without a
            // cast to QLabel. The window holds the lower left x and y, then the upper right x and
            // y.
            GetDlgItem(IDC_SICAD_LOWER_LEFT)
                ->setProperty("text", Corner(reader.window[0], reader.window[1]));
            GetDlgItem(IDC_SICAD_UPPER_RIGHT)
                ->setProperty("text", Corner(reader.window[2], reader.window[3]));
            outcome = RunPasses(reader);
        }
        // The callback belongs to the running passes; it goes before the message boxes below
        // appear.
        reader.Target().cancel_test = nullptr;
        running_ = false;
    }
    workspace_->no_definition = 0;
    if (outcome == Outcome::structure) {
        appkit::message_box(
            QStringLiteral("Fehler in der Struktur !\nKonvertierung abgebrochen !"));
    } else if (outcome == Outcome::aborted) {
        appkit::message_box(QStringLiteral("Konvertierung abgebrochen !"));
    } else {
        SetStatus(QStringLiteral("Fertig !"));
        // A margin of a tenth on each side; a side without extent takes the other's margin.
        // Without a point, or with all points in one place, there is nothing to fit to.
        double dx = (reader.x_max - reader.x_min) * 0.1;
        // With x from 100 to 300 and every y at 50, dx is 20 and dy is 0, so dy becomes 20 and the
        // bounds run from 80 to 320 and from 30 to 70.
        double dy = (reader.y_max - reader.y_min) * 0.1;
        dx = dx == 0.0 ? dy : dx;
        dy = dy == 0.0 ? dx : dy;
        if (reader.points > 0 && dx > 0.0 && dy > 0.0) {
            // The question shows the bare extent of the points; the margin is added only when the
            // bounds are set.
            const QString question = QString::fromStdString(platform::format(
                "Ermittelte Blattkoordinaten:\nX-Min: %.2lf Y-Min: %.2lf\nX-Max: %.2lf Y-Max: "
                "%.2lf\n\nSollen die Blattmaße angepaßt werden ?",
                reader.x_min, reader.y_min, reader.x_max, reader.y_max));
            if (appkit::message_box(question, appkit::MbButtons::yes_no,
                                    appkit::MbIcon::question) == appkit::IDYES) {
                workspace_->SetDrawingBounds(reader.x_min - dx, reader.y_min - dy,
                                             reader.x_max + dx, reader.y_max + dy);
                workspace_->ZoomAll(1);
            }
        }
        // The reader gathered these names during the passes, each once. They are shown after a
        // finished import alone, since a stopped one knows just part of them.
        if (!reader.missing_area_objects.names().empty() ||
            !reader.missing_symbols.names().empty()) {
            CNameList areas;
            CNameList symbols;
            for (const std::string& name : reader.missing_area_objects.names())
                areas.Add(name);
            for (const std::string& name : reader.missing_symbols.names())
                symbols.Add(name);
            // The dialog works on pointers to the two local lists, which live until DoModal has
            // returned.
            CFehlendeObjekteDlg missing(&areas, &symbols, this);
            missing.DoModal();
        }
    }
    // One dialog imports one file.
    start_->setEnabled(false);
    reader.Close();
}

// The order of the steps is binding: points fill the table in which lines and arcs find their
// ends, and lines fill the one from which areas take their boundary. Elements made before a stop
// are not taken back here.
CSicadImportDlg::Outcome CSicadImportDlg::RunPasses(CSicadReader& reader) {
    struct Step {
        // 0 skips the step; the check box members are used directly.
        int runs;
        const char* status;
        int (CSicadReader::*pass)();
        // Whether a failed pass ends the import as a structure error. The symbols pass also fails
        // when the target declines to go on after a refused symbol, which says nothing about the
        // file, so the later passes still run.
        bool examined;
    };
    const Step steps[] = {
        {1, "Punkte lesen ...", &CSicadReader::ReadPoints, true},
        {1, "Linien lesen ...", &CSicadReader::ReadLines, true},
        {m_areas, "Flächen lesen ...", &CSicadReader::ReadAreas, true},
        {m_symbols, "Symbole lesen ...", &CSicadReader::ReadSymbols, false},
        {m_annotations, "Textanschrieb lesen ...", &CSicadReader::ReadTextAnnotations, true},
        {m_circles, "Vollkreise lesen ...", &CSicadReader::ReadCircles, true},
        {m_circles, "Kreisbögen lesen ...", &CSicadReader::ReadArcs, true},
        {m_texts, "Texte lesen ...", &CSicadReader::ReadTexts, true},
    };
    const auto show_counts = [&] {
        SetCount(IDC_SICAD_POINT_COUNT, reader.points);
        SetCount(IDC_SICAD_SURVEY_COUNT, reader.survey_points);
        SetCount(IDC_SICAD_LINE_COUNT, reader.lines);
        SetCount(IDC_SICAD_AREA_COUNT, reader.areas);
        SetCount(IDC_SICAD_SYMBOL_COUNT, reader.symbols);
        SetCount(IDC_SICAD_ANNOTATION_COUNT, reader.text_annotations);
        // Circles and arcs come from two passes but share one row and one check box.
        SetCount(IDC_SICAD_CIRCLE_COUNT, reader.circles + reader.arcs);
        SetCount(IDC_SICAD_TEXT_COUNT, reader.texts);
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        if (step.runs != 0) {
            SetStatus(QString::fromUtf8(step.status));
            const int answer = (reader.*step.pass)();
            // Comes before the answer is tested, so that the elements of a stopped pass are
            // counted on the screen too.
            show_counts();
            if (answer == CSicadReader::kPassCancelled)
                return Outcome::aborted;
            if (answer == CSicadReader::kPassFailed && step.examined)
                return Outcome::structure;
        }
        // Asks once more between steps, since a pass over a file without record lines never asks.
        // After the last step there is nothing left to stop, and a late click must not turn a
        // finished import into an aborted one.
        if (i + 1 < std::size(steps) && PumpMessages() != 0)
            return Outcome::aborted;
    }
    return Outcome::finished;
}

} // namespace velmar
