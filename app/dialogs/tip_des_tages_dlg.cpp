#include "app/dialogs/tip_des_tages_dlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

#include "app/res/resource_ids.h"
#include "platform/appkit/application.h"
#include "platform/appkit/bitmaps.h"
#include "platform/appkit/message_box.h"
#include "platform/appkit/profile.h"
#include "platform/appkit/resources.h"
#include "platform/base/cp1252.h"

namespace velmar {

namespace {

using namespace velmar::res;
namespace appkit = platform::appkit;

const QString kSection = QStringLiteral("Tip");
const QString kStartUp = QStringLiteral("StartUp");
const QString kFilePos = QStringLiteral("FilePos");
const QString kTimeStamp = QStringLiteral("TimeStamp");

constexpr int kMargin = 8;

// Frame 1000: white, the tip picture at its top-left corner and the heading to its right,
// centred on the picture's height. The tip text lies inside it, below the picture.
class TipFrame : public QWidget {
public:
    explicit TipFrame(QWidget* parent) : QWidget(parent), picture_(appkit::load_bitmap(IDB_TIP)) {
        appkit::set_control_id(this, IDC_TIP_FRAME);
        setMinimumSize(360, 150);
    }
    // The height of the band with picture and heading.
    int band_height() const { return std::max(picture_.height(), 2 * fontMetrics().height()); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // The picture at its own size, cut to the frame's width.
        p.setClipRect(rect());
        p.drawImage(QPoint(0, 0), picture_);
        p.setPen(Qt::black);
        const QRect heading(picture_.width() + kMargin, 0,
                            std::max(0, width() - picture_.width() - kMargin), band_height());
        p.drawText(heading, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   appkit::load_string(IDS_TIP_HEADING));
    }

private:
    QImage picture_;
};

QString from_cp1252(const std::string& bytes) {
    return QString::fromStdU16String(platform::cp1252_to_utf16(bytes));
}

} // namespace

CTipDesTagesDlg::CTipDesTagesDlg(QWidget* parent) : CDialog(parent) {
    setWindowTitle(QStringLiteral("Tip des Tages"));
    auto* frame = new TipFrame(this);
    auto* text = new QLabel(frame);
    appkit::set_control_id(text, IDC_TIP_TEXT);
    text->setTextFormat(Qt::PlainText); // a tip is shown as written, never as markup
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setAutoFillBackground(true);
    QPalette white = text->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    text->setPalette(white);
    auto* frame_layout = new QVBoxLayout(frame);
    frame_layout->setContentsMargins(kMargin, frame->band_height() + kMargin, kMargin, kMargin);
    frame_layout->addWidget(text, 1);

    auto* startup = new QCheckBox(QStringLiteral("&Tips beim Start zeigen"), this);
    appkit::set_control_id(startup, IDC_TIP_STARTUP);
    next_ = new QPushButton(QStringLiteral("&Nächster Tip"), this);
    appkit::set_control_id(next_, IDC_TIP_NEXT);
    next_->setAutoDefault(false);
    auto* close = new QPushButton(QStringLiteral("&Schließen"), this);
    appkit::set_control_id(close, appkit::IDOK);
    close->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(frame, 0, 0, 3, 1);
    layout->addWidget(close, 0, 1);
    layout->addWidget(next_, 1, 1);
    layout->setRowStretch(2, 1);
    layout->addWidget(startup, 3, 0);
    connect(close, &QPushButton::clicked, this, [this] { accept(); });
    connect(next_, &QPushButton::clicked, this, [this] { OnNextTip(); });

    m_startup = appkit::GetProfileInt(kSection, kStartUp, 0) == 0 ? 1 : 0;
    const int stored_position = appkit::GetProfileInt(kSection, kFilePos, 0);

    const std::filesystem::path path = appkit::resolve_existing("Velmar.TIP");
    std::optional<std::string> bytes;
    if (!path.empty())
        bytes = read_tip_bytes(path);
    if (!bytes) {
        m_tipText = appkit::load_string(IDS_TIP_NO_FILE);
        return;
    }
    file_.emplace(std::move(*bytes));

    const std::string stamp = status_change_stamp(path);
    const TipOpening opening =
        open_tips(*file_, stored_position,
                  appkit::GetProfileString(kSection, kTimeStamp).toStdString(), stamp);
    if (opening.new_stamp)
        appkit::WriteProfileString(kSection, kTimeStamp, QString::fromStdString(stamp));
    if (opening.seek_failed)
        appkit::message_box(IDS_TIP_READ_FAILED);
    else
        m_tipText = opening.tip ? from_cp1252(*opening.tip) : QString();
    next_->setEnabled(opening.seek_failed || opening.tip.has_value());
}

CTipDesTagesDlg::~CTipDesTagesDlg() {
    if (file_)
        appkit::WriteProfileInt(
            kSection, kFilePos,
            static_cast<int>(std::min<std::size_t>(file_->position(), INT_MAX)));
}

bool CTipDesTagesDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!file_)
        next_->setEnabled(false);
    return true;
}

void CTipDesTagesDlg::DoDataExchange(appkit::DataExchange& dx) {
    appkit::DDX_Check(dx, IDC_TIP_STARTUP, m_startup);
    appkit::DDX_Text(dx, IDC_TIP_TEXT, m_tipText);
}

void CTipDesTagesDlg::OnOK() {
    CDialog::OnOK();
    appkit::WriteProfileInt(kSection, kStartUp, m_startup == 0 ? 1 : 0);
}

void CTipDesTagesDlg::OnNextTip() {
    if (!GetNextTipString(m_tipText))
        next_->setEnabled(false);
    UpdateData(false);
}

bool CTipDesTagesDlg::GetNextTipString(QString& text) {
    text.clear();
    if (!file_)
        return false;
    const std::optional<std::string> tip = file_->next_tip();
    if (!tip)
        return false;
    text = from_cp1252(*tip);
    return true;
}

} // namespace velmar
