/*
 * Builds a dialog of six check boxes over an OK/Abbrechen row and moves their states to and from
 * m_kinds. Two tables keep the screen apart from the values: kShownBoxes gives captions and screen
 * order, kValueBoxes gives the box of each position in m_kinds. They meet only in the control ids,
 * so a box has to be named in both, while its place on the screen can change without touching the
 * values.
 */
#include "app/dialogs/darzustellende_elemente_dlg.h"

#include "app/res/resource_ids.h"
#include "platform/appkit/data_exchange.h"
#include "platform/appkit/message_box.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace velmar {

namespace appkit = platform::appkit;
using namespace velmar::res;

namespace {

// The check box of each value, in the order of the values.
constexpr std::array<int, 6> kValueBoxes{IDC_KIND_CIRCLES, IDC_KIND_AREAS, IDC_KIND_IMAGES,
                                         IDC_KIND_LINES,   IDC_KIND_TEXTS, IDC_KIND_SYMBOLS};

// The boxes from top to bottom.
constexpr std::pair<int, const char*> kShownBoxes[] = {
    {IDC_KIND_LINES, "Strecken"},  {IDC_KIND_TEXTS, "Texte"},
    {IDC_KIND_AREAS, "Flächen"},   {IDC_KIND_IMAGES, "Pixelbilder"},
    {IDC_KIND_SYMBOLS, "Symbole"}, {IDC_KIND_CIRCLES, "Kreise u. Kreisbögen"},
};

// Room beside the caption for the title bar's buttons, so that the caption shows whole.
constexpr int kTitleBarRoom = 140;

// DoDataExchange() names the boxes by this id; it is what pairs a box with its value.
void name_control(QWidget* control, int id) {
    appkit::set_control_id(control, id);
    control->setObjectName(QString::number(id));
}

} // namespace

CDarzustellendeElementeDlg::CDarzustellendeElementeDlg(QWidget* parent) : CDialog(parent) {
    setWindowTitle(QStringLiteral("Darzustellende Elemente"));
    auto* group = new QGroupBox;
    auto* boxes = new QVBoxLayout(group);
    for (const auto& [id, text] : kShownBoxes) {
        auto* box = new QCheckBox(QString::fromUtf8(text));
        name_control(box, id);
        boxes->addWidget(box);
    }

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("A&bbrechen"), QDialogButtonBox::RejectRole);
    name_control(ok, appkit::IDOK);
    name_control(cancel, appkit::IDCANCEL);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    ok->setDefault(true);
    // Measured in the dialog's own font: a caption 180 pixels wide gives a minimum width of 320.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + kTitleBarRoom);

    connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
}

void CDarzustellendeElementeDlg::DoDataExchange(appkit::DataExchange& dx) {
    // Value i goes with kValueBoxes[i], not with row i on the screen: m_kinds[3] belongs to
    // "Strecken", the topmost box.
    for (std::size_t i = 0; i < kValueBoxes.size(); ++i)
        appkit::DDX_Check(dx, kValueBoxes[i], m_kinds[i]);
}

} // namespace velmar
