/*
 * Shows a tip and steps to the next on request. The constructor does the reading: it loads the tip
 * file, compares its stamp with the stored one, takes the first tip and sets the button; later
 * tips come from the bytes held in memory. Three profile entries carry the state between runs,
 * written at different moments: the stamp at once when it changed, the start-up choice on OK and
 * the position in the destructor, so cancelling still moves on to the next tip.
 */
#include "app/dialogs/tip_des_tages_dlg.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <climits>

#include "app/res/resource_ids.h"
#include "app/res/shell_resources.h"
#include "platform/appkit/application.h"
#include "platform/appkit/bitmaps.h"
#include "platform/appkit/dialog_template.h"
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

// Paints frame 1000 of the template: white, the tip picture at its top-left corner and the
// heading to its right, centred on the picture's height. The tip text lies on the frame, below
// the picture.
class TipFramePainter : public QObject {
public:
    explicit TipFramePainter(QWidget* frame)
        : QObject(frame), picture_(appkit::load_bitmap(IDB_TIP)),
          heading_(appkit::load_string(IDS_TIP_HEADING)) {
        // The frame is watched, not subclassed. As the parent it also deletes this painter, so the
        // dialog keeps no pointer to it.
        frame->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Other events pass on; returning true after painting keeps the frame from drawing over
        // the result.
        if (event->type() != QEvent::Paint)
            return false;
        auto* frame = static_cast<QWidget*>(watched);
        QPainter p(frame);
        p.fillRect(frame->rect(), Qt::white);
        // The picture at its own size, cut to the frame's width.
        p.setClipRect(frame->rect());
        p.drawImage(QPoint(0, 0), picture_);
        p.setPen(Qt::black);
        // At least two text lines high: a picture of 20 pixels beside a font of 16 gives a band of
        // 32, and the heading is centred in that.
        const int band = std::max(picture_.height(), 2 * frame->fontMetrics().height());
        const QRect heading(picture_.width() + kMargin, 0,
                            std::max(0, frame->width() - picture_.width() - kMargin), band);
        p.drawText(heading, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, heading_);
        return true;
    }

private:
    QImage picture_;
    QString heading_;
};

QString from_cp1252(const std::string& bytes) {
    return QString::fromStdU16String(platform::cp1252_to_utf16(bytes));
}

} // namespace

CTipDesTagesDlg::CTipDesTagesDlg(QWidget* parent) : CDialog(parent) {
    appkit::build_dialog(this, tip_template());
    new TipFramePainter(GetDlgItem(IDC_TIP_FRAME));
    auto* text = static_cast<QLabel*>(GetDlgItem(IDC_TIP_TEXT));
    text->setTextFormat(Qt::PlainText); // a tip is shown as written, never as markup
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setAutoFillBackground(true);
    QPalette white = text->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    text->setPalette(white);
    next_ = static_cast<QPushButton*>(GetDlgItem(IDC_TIP_NEXT));
    connect(next_, &QPushButton::clicked, this, [this] { OnNextTip(); });

    // The entry is stored inverted, so a profile without it reads 0 and ticks the box.
    m_startup = appkit::GetProfileInt(kSection, kStartUp, 0) == 0 ? 1 : 0;
    const int stored_position = appkit::GetProfileInt(kSection, kFilePos, 0);

    const std::filesystem::path path = appkit::resolve_existing("Velmar.TIP");
    std::optional<std::string> bytes;
    if (!path.empty())
        bytes = read_tip_bytes(path);
    if (!bytes) {
        // file_ stays empty on this path, which later disables the button and keeps the destructor
        // from overwriting the stored position.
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
    // After a refused position the file stands at its start, so the button can still fetch the
    // first tip; otherwise a missing tip means the file has none.
    next_->setEnabled(opening.seek_failed || opening.tip.has_value());
}

CTipDesTagesDlg::~CTipDesTagesDlg() {
    // The profile entry is an int, so a larger offset is stored as INT_MAX; wrapped to a negative
    // number, it would be refused at the next opening.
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
    // The base call comes first, because it brings the check box into m_startup; the value is then
    // inverted, as the constructor expects.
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
