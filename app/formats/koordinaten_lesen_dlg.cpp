/*
 * Builds the dialog by hand and runs the whole import inside OnStart. The controls are copied into
 * the members, then a KorReader delivers the file line by line, and each valid record selects a
 * point definition and becomes a survey point in the workspace. The extents gathered on the way
 * feed both the progress labels and the optional sheet bounds. The workspace's selected definition
 * is shared state: OnStart moves it for each valid record and puts it back at the end.
 */
#include "app/formats/koordinaten_lesen_dlg.h"

#include "app/formats/kor_file.h"
#include "app/model/drawing_workspace.h"
#include "app/model/pictures_folder.h"
#include "app/model/survey_point.h"
#include "app/model/table_file.h"
#include "app/res/resource_ids.h"
#include "platform/appkit/data_exchange.h"
#include "platform/appkit/file_dialog.h"
#include "platform/appkit/message_box.h"
#include "platform/appkit/resources.h"
#include "platform/base/c_format.h"
#include "platform/base/clock.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

namespace velmar {

namespace appkit = platform::appkit;
using namespace velmar::res;

namespace {

// The statics follow the import at most this often, and after its last line.
constexpr std::int64_t kProgressIntervalMs = 10;

// Sets the numeric id under which the data exchange and GetDlgItem address a control. Returning
// the widget in its own type lets a control be created, numbered and added to a layout in one
// expression.
template <class W>
W* with_id(W* widget, int id) {
    appkit::set_control_id(widget, id);
    widget->setObjectName(QString::number(id));
    return widget;
}

// The codes of one run, each listed once in its list box.
void list_once(std::unordered_set<std::string>& seen, QListWidget* list, const std::string& code) {
    if (seen.insert(code).second)
        list->addItem(from_cp1252(code));
}

QString extent_text(double x, double y) {
    return QString::fromStdString(platform::format("X:%10.2f Y:%10.2f", x, y));
}

} // namespace

CKoordinatenLesenDlg::CKoordinatenLesenDlg(CDrawingWorkspace* workspace, QWidget* parent)
    : CDialog(parent), m_workspace(workspace) {
    setWindowTitle(QStringLiteral("Koordinaten lesen"));
    setObjectName(QString::number(IDD_KOORDINATEN_LESEN));

    auto* file_group = new QGroupBox(QStringLiteral("Koordinaten-Datei"));
    auto* file_row = new QHBoxLayout(file_group);
    file_row->addWidget(with_id(new QLineEdit, IDC_KOR_FILE), 1);
    auto* browse = with_id(new QPushButton(QStringLiteral("&Browse")), IDC_KOR_BROWSE);
    // QDialog treats a focused auto-default button as the default one. Switching that off here and
    // on the close button leaves the Enter key to Start.
    browse->setAutoDefault(false);
    file_row->addWidget(browse);

    auto* options = new QGridLayout;
    options->addWidget(new QLabel(QStringLiteral("Symbolnamekürzen nach")), 0, 0);
    options->addWidget(with_id(new QLineEdit, IDC_KOR_CODE_LENGTH), 0, 1);
    options->addWidget(
        with_id(new QCheckBox(QStringLiteral("Bildmaße anpassen")), IDC_KOR_ADAPT_SHEET), 1, 0, 1,
        2);
    options->addWidget(new QLabel(QStringLiteral("minmum:")), 2, 0);
    options->addWidget(with_id(new QLabel, IDC_KOR_MINIMUM), 2, 1);
    options->addWidget(new QLabel(QStringLiteral("maximum:")), 3, 0);
    options->addWidget(with_id(new QLabel, IDC_KOR_MAXIMUM), 3, 1);

    m_readObjects = with_id(new QListWidget, IDC_KOR_READ_LIST);
    m_missingObjects = with_id(new QListWidget, IDC_KOR_MISSING_LIST);
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Liste der gelesenden Objekte :")), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Liste der fehlenden Objekte :")), 0, 1);
    lists->addWidget(m_readObjects, 1, 0);
    lists->addWidget(m_missingObjects, 1, 1);

    auto* status_group = new QGroupBox(QStringLiteral("Status"));
    auto* status_row = new QHBoxLayout(status_group);
    status_ = with_id(new QLabel, IDC_KOR_STATUS);
    status_row->addWidget(status_);

    auto* start = with_id(new QPushButton(QStringLiteral("&Start")), IDC_KOR_START);
    auto* close = with_id(new QPushButton(QStringLiteral("Abbruch")), appkit::IDCANCEL);
    start->setDefault(true);
    close->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(start);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(file_group);
    layout->addLayout(options);
    layout->addLayout(lists, 1);
    layout->addWidget(status_group);
    layout->addLayout(buttons);

    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(start, &QPushButton::clicked, this, [this] { OnStart(); });
    connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
    resize(460, 420);
}

void CKoordinatenLesenDlg::DoDataExchange(appkit::DataExchange& dx) {
    appkit::DDX_Text(dx, IDC_KOR_FILE, m_fileName);
    appkit::DDX_Text(dx, IDC_KOR_MINIMUM, m_minimum);
    appkit::DDX_Text(dx, IDC_KOR_MAXIMUM, m_maximum);
    appkit::DDX_Check(dx, IDC_KOR_ADAPT_SHEET, m_adaptSheet);
    appkit::DDX_Text(dx, IDC_KOR_CODE_LENGTH, m_codeLength);
    // The check reads the member, so it has to follow the exchange that stores the entered number
    // there.
    appkit::DDV_MinMaxInt(dx, m_codeLength, 1, kKorCodeLengthMax);
}

void CKoordinatenLesenDlg::OnBrowse() {
    const std::optional<QString> chosen = appkit::file_dialog(appkit::make_file_request(
        true, QStringLiteral("KOR"), QString(), QStringLiteral("Koordinaten File (*.KOR)|*.KOR||"),
        PicturesFolder()));
    // A cancelled file dialog yields no value, and the name entered before stays.
    if (!chosen)
        return;
    m_fileName = *chosen;
    UpdateData(false);
}

void CKoordinatenLesenDlg::ShowProgress(double x_min, double y_min, double x_max, double y_max,
                                        int line) {
    // The texts go into the members as well as the labels, so a later UpdateData(false) shows the
    // same extents again.
    m_minimum = extent_text(x_min, y_min);
    m_maximum = extent_text(x_max, y_max);
    for (const auto& [id, text] :
         {std::pair{IDC_KOR_MINIMUM, &m_minimum}, std::pair{IDC_KOR_MAXIMUM, &m_maximum}})
        if (auto* label = qobject_cast<QLabel*>(GetDlgItem(id))) {
            label->setText(*text);
            // repaint draws at once. The reading loop in OnStart does not return to the event loop
            // between lines, so a merely scheduled update would wait until the import is over.
            label->repaint();
        }
    status_->setText(QStringLiteral("Aktuelle Zeile : %1").arg(line));
    status_->repaint();
}

void CKoordinatenLesenDlg::OnStart() {
    // Brings the entered file name, code length and sheet option into the members used below; a
    // failed exchange or check ends the start here.
    if (!UpdateData(true))
        return;
    if (m_fileName.isEmpty()) {
        appkit::message_box(QStringLiteral("Bitte Dateinamen angeben !"));
        return;
    }
    CDrawingWorkspace& ws = *m_workspace;
    CObjPntTable& definitions = ws.point_objects;
    // Remembered before the loop moves the selection: lines without a code need it, and it is
    // restored at the end. The early return below comes before any selection change.
    const int current = definitions.GetCurrentIndex();
    KorReader reader;
    if (!reader.Open(std::filesystem::path(m_fileName.toStdString()))) {
        ws.ShowMessageId(IDS_FILE_NOT_READ);
        return;
    }
    // A missing symbol or a refused point is told once for the whole file.
    const CDrawingWorkspace::MessagesOnce once(ws);
    std::unordered_set<std::string> found;
    std::unordered_set<std::string> missing;
    // The extremes start swapped so that the first point sets both: a first x of 100 makes x_min
    // and x_max 100. Whether there was a point at all is told by points, not by these values.
    double x_min = 999999999.99;
    double y_min = 999999999.99;
    double x_max = -999999999.99;
    double y_max = -999999999.99;
    int points = 0;
    std::int64_t shown_at = platform::monotonic_ms();
    KorRecord record;
    bool valid = false;
    // Next ends the loop only at the end of the file. A line that makes no record arrives with
    // valid false: it creates no point, but still counts for the line display.
    while (reader.Next(m_codeLength, record, valid)) {
        if (valid) {
            // The definition has to be selected before CreateSurveyPoint is called. A line without
            // a code selects the remembered one explicitly, because an earlier line may have moved
            // the selection.
            if (record.code.empty()) {
                definitions.SelectIndex(current);
            } else if (definitions.SelectByName(record.code) == 1) {
                list_once(found, m_readObjects, record.code);
            } else {
                list_once(missing, m_missingObjects, record.code);
                definitions.SelectIndex(0);
            }
            CSurveyPoint point;
            // The number is copied as bytes and terminated by hand. ParseKorLine cuts it to 119
            // bytes, so the terminator lands at index 119 at the latest.
            std::memcpy(point.number.data(), record.number.data(), record.number.size());
            point.number[record.number.size()] = '\0';
            point.x = record.x;
            point.y = record.y;
            point.height = record.height;
            ws.CreateSurveyPoint(point);
            x_min = std::min(x_min, record.x);
            y_min = std::min(y_min, record.y);
            x_max = std::max(x_max, record.x);
            y_max = std::max(y_max, record.y);
            ++points;
        }
        if (platform::monotonic_ms() - shown_at >= kProgressIntervalMs) {
            ShowProgress(x_min, y_min, x_max, y_max, reader.LineCount());
            // The clock is read again after drawing, so the time spent on the labels does not
            // count towards the next interval.
            shown_at = platform::monotonic_ms();
        }
    }
    // Lines read since the last timed update would otherwise be missing from the labels.
    ShowProgress(x_min, y_min, x_max, y_max, reader.LineCount());

    // Without a point the extremes still hold their start values, which must not become sheet
    // bounds.
    if (m_adaptSheet != 0 && points > 0) {
        double dx = x_max - x_min;
        double dy = y_max - y_min;
        // Points on one line still get a sheet of some height: the other side stands in.
        if (dx == 0.0)
            dx = dy;
        if (dy == 0.0)
            dy = dx;
        // The margins are 1.1 times the extent below and 1.2 times above. Points at (100, 200) and
        // (100, 260) give dy = 60 and a borrowed dx = 60, so the sheet runs from (34, 134) to
        // (172, 332).
        const double sheet[4] = {x_min - 1.1 * dx, y_min - 1.1 * dy, x_max + 1.2 * dx,
                                 y_max + 1.2 * dy};
        // dx is still zero here when both sides were, as with a single point at (100, 200); the
        // sheet then stays as it is. The finiteness test catches bounds that overflow although
        // each coordinate was finite.
        if (dx > 0.0 && std::all_of(std::begin(sheet), std::end(sheet),
                                    [](double v) { return std::isfinite(v); }))
            ws.SetDrawingBounds(sheet[0], sheet[1], sheet[2], sheet[3]);
    }
    // The sets of listed codes last for one call only, so a second run would add the same codes to
    // the list boxes again.
    if (QWidget* start = GetDlgItem(IDC_KOR_START))
        start->setEnabled(false);
    // Gives the user back the definition that was selected before the import.
    definitions.SelectIndex(current);
}

} // namespace velmar
