/*
 * Edits a palette copy one entry at a time. The shown colour lives in m_red, m_green and m_blue
 * and reaches m_palette only through StoreShown(), which runs before another entry is shown and
 * before the palette is written; ShowEntry() goes the other way. Sliders set the members directly,
 * while the edits pass through Exchange(), which checks the ranges and undoes a failed exchange.
 * ShowValues() then brings sliders, edits and swatch in line with the members. The exchanging_
 * flag keeps the edit handlers from entering each other.
 */
#include "app/dialogs/farbpalette_dlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "app/dialogs/dialog_controls.h"
#include "app/dialogs/tip_file.h"
#include "app/res/resource_ids.h"
#include "platform/appkit/application.h"
#include "platform/appkit/data_exchange.h"
#include "platform/appkit/file_dialog.h"
#include "platform/appkit/message_box.h"
#include "platform/base/c_format.h"

namespace velmar {

namespace appkit = platform::appkit;
using namespace velmar::res;

namespace {

constexpr int kLastEntry = 126;
const char* const kPaletteName = "INIT\\colors.txt";

// The colour of the shown values, painted into the widget less 6 pixels right and below.
class Swatch : public QWidget {
public:
    // The colour is asked for at each paint, so a change of the values needs no more than update()
    // on the widget.
    explicit Swatch(std::function<QColor()> colour) : colour_(std::move(colour)) {
        setMinimumSize(80, 60);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect().adjusted(0, 0, -6, -6), colour_());
    }

private:
    std::function<QColor()> colour_;
};

// Padded with blanks to three places: 7 becomes two blanks and "7".
QString three_digits(int value) {
    return QString::fromStdString(platform::format("%3d", value));
}

// The extension also makes the pattern: "COL" gives "*.COL". Without a chosen file the result is
// empty, and the callers return with nothing changed.
std::optional<QString> choose_file(bool open, const char* ext, const char* filter) {
    const QString suffix = QString::fromLatin1(ext);
    return appkit::file_dialog(appkit::make_file_request(
        open, suffix, QStringLiteral("*.") + suffix, QString::fromUtf8(filter)));
}

const char* const kColFilter = "Velmar Color Files (*.COL)|*.COL||";
const char* const kRgbFilter = "CADdy RGB Files (*.RGB)|*.RGB||";

void cannot_create() {
    appkit::message_box(QStringLiteral("File kann nicht angelegt werden !"));
}

} // namespace

CFarbpaletteDlg::CFarbpaletteDlg(QWidget* parent) : CDialog(parent) {
    setWindowTitle(QStringLiteral("Farbpalette Einstellung"));
    // Black first, so that entries the read does not set still have a defined colour.
    m_palette.fill(0);
    ReadPaletteFileIn(appkit::start_directory(), m_palette);

    auto* grid = new QGridLayout;
    const int slider_ids[3] = {IDC_PALETTE_RED_SLIDER, IDC_PALETTE_GREEN_SLIDER,
                               IDC_PALETTE_BLUE_SLIDER};
    const int edit_ids[3] = {IDC_PALETTE_RED, IDC_PALETTE_GREEN, IDC_PALETTE_BLUE};
    const char* const labels[3] = {"Rot :", "Grün :", "Blau :"};
    for (int i = 0; i < 3; ++i) {
        sliders_[i] = MakeControl<QSlider>(slider_ids[i], Qt::Horizontal);
        sliders_[i]->setRange(0, 255);
        auto* edit = MakeControl<QLineEdit>(edit_ids[i]);
        edit->setMaximumWidth(60);
        grid->addWidget(new QLabel(QString::fromUtf8(labels[i])), i, 0);
        grid->addWidget(sliders_[i], i, 1);
        grid->addWidget(edit, i, 2);
        connect(sliders_[i], &QSlider::valueChanged, this, [this] { OnSliderMoved(); });
        // editingFinished comes on Return as well as when the focus leaves the field.
        connect(edit, &QLineEdit::editingFinished, this, [this] { OnComponentLeft(); });
    }
    swatch_ = MakeControl<Swatch>(
        IDC_PALETTE_SWATCH, [this] { return QColor(m_red & 0xff, m_green & 0xff, m_blue & 0xff); });

    auto* entry = MakeControl<QLineEdit>(IDC_PALETTE_ENTRY);
    entry->setMaximumWidth(60);
    auto* entry_row = new QHBoxLayout;
    entry_row->addWidget(new QLabel(QStringLiteral("Farbnummer :")));
    entry_row->addWidget(entry);
    entry_row->addWidget(new QLabel(QStringLiteral("(0-126)")));
    entry_row->addStretch(1);
    // textEdited reports typing only, not setText(), so ShowValues() cannot start this handler.
    // Typing 12 shows entry 1, then entry 12. Text that is no number, or a number from 126 on,
    // waits for editingFinished below.
    connect(entry, &QLineEdit::textEdited, this, [this](const QString& text) {
        bool ok = false;
        const int number = text.trimmed().toInt(&ok);
        if (ok && number < kLastEntry)
            OnEntryChanged();
    });
    connect(entry, &QLineEdit::editingFinished, this, [this] { OnEntryChanged(); });

    auto* files = new QHBoxLayout;
    auto* load = MakeControl<QPushButton>(IDC_PALETTE_LOAD, QStringLiteral("&lesen"));
    auto* save = MakeControl<QPushButton>(IDC_PALETTE_SAVE, QStringLiteral(" &speichern"));
    auto* caddy = MakeControl<QPushButton>(IDC_PALETTE_CADDY, QStringLiteral("&CADdy-RGB lesen"));
    for (QPushButton* button : {load, save, caddy}) {
        // A button with autoDefault becomes the default button when it gets the focus; without it
        // Return stays with OK.
        button->setAutoDefault(false);
        files->addWidget(button);
    }
    connect(load, &QPushButton::clicked, this, [this] { OnLesen(); });
    connect(save, &QPushButton::clicked, this, [this] { OnSpeichern(); });
    connect(caddy, &QPushButton::clicked, this, [this] { OnCaddyLesen(); });

    const OkCancelRow buttons = MakeOkCancelRow(this);

    auto* top = new QHBoxLayout;
    top->addLayout(grid, 1);
    top->addWidget(swatch_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(entry_row);
    layout->addLayout(files);
    layout->addWidget(buttons.box);
    buttons.ok->setDefault(true);

    // Comes last, because it uses the sliders, the edits and the swatch made above.
    ShowEntry();
}

bool CFarbpaletteDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ShowValues();
    return true;
}

// When the fields are read, a value is in its member before its range is checked, so a failed
// check can leave a bad number there; Exchange() puts the old ones back.
void CFarbpaletteDlg::DoDataExchange(appkit::DataExchange& dx) {
    appkit::DDX_Text(dx, IDC_PALETTE_BLUE, m_blue);
    appkit::DDV_MinMaxInt(dx, m_blue, 0, 255);
    appkit::DDX_Text(dx, IDC_PALETTE_RED, m_red);
    appkit::DDV_MinMaxInt(dx, m_red, 0, 255);
    appkit::DDX_Text(dx, IDC_PALETTE_GREEN, m_green);
    appkit::DDV_MinMaxInt(dx, m_green, 0, 255);
    appkit::DDX_Text(dx, IDC_PALETTE_ENTRY, m_entry);
    appkit::DDV_MinMaxInt(dx, m_entry, 0, kLastEntry);
}

void CFarbpaletteDlg::StoreShown() {
    // Entries above kLastEntry are never overwritten from the shown values.
    if (m_entry >= 0 && m_entry <= kLastEntry)
        m_palette[static_cast<std::size_t>(m_entry)] = PaletteRgb(m_red, m_green, m_blue);
}

void CFarbpaletteDlg::ShowEntry() {
    // The clamp keeps the index inside the 256 entries. Red is the low byte: 0x000080FF shows red
    // 255, green 128, blue 0.
    const std::uint32_t colour = m_palette[static_cast<std::size_t>(std::clamp(m_entry, 0, 255))];
    m_red = static_cast<int>(colour & 0xff);
    m_green = static_cast<int>(colour >> 8 & 0xff);
    m_blue = static_cast<int>(colour >> 16 & 0xff);
    ShowValues();
}

void CFarbpaletteDlg::ShowValues() {
    const int values[3] = {m_red, m_green, m_blue};
    const int edit_ids[3] = {IDC_PALETTE_RED, IDC_PALETTE_GREEN, IDC_PALETTE_BLUE};
    for (int i = 0; i < 3; ++i) {
        // Unblocked, setValue() would call OnSliderMoved(), which would read sliders not yet set
        // back into the members.
        const QSignalBlocker block(sliders_[i]);
        sliders_[i]->setValue(values[i]);
        if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(edit_ids[i])))
            edit->setText(three_digits(values[i]));
    }
    // While the user types in the entry field its text is left alone; rewriting it would disturb
    // the typing.
    if (auto* entry = qobject_cast<QLineEdit*>(GetDlgItem(IDC_PALETTE_ENTRY));
        entry != nullptr && !entry->hasFocus())
        entry->setText(QString::number(m_entry));
    swatch_->update();
}

bool CFarbpaletteDlg::Exchange() {
    // With entry 5 shown and 300 typed, m_entry goes back to 5, so a later StoreShown() still
    // writes to entry 5.
    const int kept[4] = {m_red, m_green, m_blue, m_entry};
    if (UpdateData(true))
        return true;
    m_red = kept[0];
    m_green = kept[1];
    m_blue = kept[2];
    m_entry = kept[3];
    return false;
}

// Only the members change here; the palette gets the colour at the next StoreShown().
void CFarbpaletteDlg::OnSliderMoved() {
    m_red = sliders_[0]->value();
    m_green = sliders_[1]->value();
    m_blue = sliders_[2]->value();
    ShowValues();
}

void CFarbpaletteDlg::OnComponentLeft() {
    // A failed check shows a message box, which takes the focus from the field again.
    if (exchanging_)
        return;
    exchanging_ = true;
    // ShowValues() and not ShowEntry(): the typed colour is not in the palette yet, and
    // ShowEntry() would replace it with the stored one.
    if (Exchange())
        ShowValues();
    exchanging_ = false;
}

void CFarbpaletteDlg::OnEntryChanged() {
    if (exchanging_)
        return;
    exchanging_ = true;
    // Has to run before Exchange(), which replaces m_entry. Going from entry 3 to 7, the shown
    // colour is stored in 3, then m_entry becomes 7 and ShowEntry() loads its colour over the
    // component values just read.
    StoreShown();
    if (Exchange()) {
        m_entry = std::min(m_entry, kLastEntry);
        ShowEntry();
    }
    exchanging_ = false;
}

void CFarbpaletteDlg::OnLesen() {
    const std::optional<QString> chosen = choose_file(true, "COL", kColFilter);
    if (!chosen)
        return;
    const std::optional<std::string> bytes = read_tip_bytes(chosen->toStdString());
    // Reading goes into a second table, so a failed read leaves the edited palette as it was. It
    // starts as a copy, so entries the file does not set keep their colours.
    PaletteTable read = m_palette;
    if (!bytes || ReadPaletteFile(*bytes, read) == 0) {
        appkit::message_box(QStringLiteral("File kann nicht gelesen werden !"));
        return;
    }
    m_palette = read;
    // The shown colour was not stored before; the loaded colour of the current entry takes its
    // place.
    ShowEntry();
}

void CFarbpaletteDlg::OnSpeichern() {
    const std::optional<QString> chosen = choose_file(false, "COL", kColFilter);
    if (!chosen)
        return;
    // The shown colour may so far be only in the members; without this the file would get the
    // entry's former colour.
    StoreShown();
    if (!WritePaletteFile(chosen->toStdString(), m_palette))
        cannot_create();
}

void CFarbpaletteDlg::OnCaddyLesen() {
    const std::optional<QString> chosen = choose_file(true, "RGB", kRgbFilter);
    if (!chosen)
        return;
    const std::optional<std::string> bytes = read_tip_bytes(chosen->toStdString());
    if (!bytes) {
        appkit::message_box(QString::fromUtf8("RGB-Datei kann nicht geöffnet werden !"));
        return;
    }
    const int count = ReadCaddyRgbInto(*bytes, m_palette);
    // A negative count means failure. A count of 0 passes, but skips the question about the
    // background.
    if (count < 0) {
        appkit::message_box(QStringLiteral("RGB-File konnte nicht gelesen werden !"));
        return;
    }
    // File colour 0 is the background: black there draws on black.
    if (count > 0 && m_palette[0] == PaletteRgb(0, 0, 0) &&
        appkit::message_box(
            QString::fromUtf8("Achtung !\nDer Hintergrund (Farbe 0) wurde auf Schwarz gesetzt "
                              "!\nSoll er auf Weiss zurückgesetzt werden ?"),
            appkit::MbButtons::yes_no, appkit::MbIcon::question) == appkit::IDYES)
        m_palette[0] = PaletteRgb(255, 255, 255);
    ShowEntry();
}

void CFarbpaletteDlg::OnOK() {
    // Takes text still standing in the fields; when a check fails, the dialog stays open and
    // nothing is written.
    if (!Exchange())
        return;
    StoreShown();
    if (!WritePaletteFile(appkit::resolve_for_create(kPaletteName), m_palette)) {
        cannot_create();
        return;
    }
    appkit::message_box(QString::fromUtf8("Farben wurden gespeichert.\nÄnderungen werden erst nach "
                                          "Neustart des Programmes wirksam !"));
    EndDialog(appkit::IDOK);
}

} // namespace velmar
