/*
 * Lets the user give the font slots of the engine configuration a font from one combined list. The
 * constructor builds that list, reads the slots as indices into it and makes the controls in code;
 * the exchange then moves the indices to and from the combo boxes. On OK they become slot values
 * again and are written under the start directory. The static query follows the same reading path
 * without a dialog.
 */
#include "app/dialogs/textfont_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>
#include <utility>

#include "app/res/resource_ids.h"
#include "platform/appkit/application.h"
#include "platform/appkit/data_exchange.h"
#include "platform/appkit/message_box.h"
#include "platform/base/cp1252.h"

namespace velmar {

namespace appkit = platform::appkit;

namespace {

constexpr std::size_t kFontListMax = 200;

QString from_cp1252(const std::string& bytes) {
    const std::u16string text = platform::cp1252_to_utf16(bytes);
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The dialog's list: the vector fonts, then the system's up to the list's limit.
std::vector<std::string> font_list(std::vector<std::string> system_fonts) {
    std::vector<std::string> names = VectorFontNames();
    // The vector fonts count toward the limit: with five of them, 195 system names are kept and
    // the rest are cut from the end.
    if (system_fonts.size() > kFontListMax - names.size())
        system_fonts.resize(kFontListMax - names.size());
    names.insert(names.end(), std::make_move_iterator(system_fonts.begin()),
                 std::make_move_iterator(system_fonts.end()));
    return names;
}

} // namespace

std::vector<std::string> CTextfontDlg::ScalableFontFamilies(std::size_t max_count) {
    std::vector<std::string> names;
    for (const QString& family : QFontDatabase::families()) {
        if (names.size() >= max_count)
            break;
        if (!QFontDatabase::isSmoothlyScalable(family))
            continue;
        // toUcs4 joins surrogate pairs, so a character outside the basic plane is tested as one; a
        // single character without a CP1252 byte rejects the family.
        bool fits = true;
        for (const char32_t ch : family.toUcs4())
            fits = fits && platform::cp1252_encode(ch) >= 0;
        if (fits)
            names.push_back(platform::utf16_to_cp1252(family.toStdU16String()));
    }
    return names;
}

CTextfontDlg::CTextfontDlg(QWidget* parent)
    : CTextfontDlg(ScalableFontFamilies(kFontListMax - kVectorFontCount), parent) {}

CTextfontDlg::CTextfontDlg(std::vector<std::string> system_fonts, QWidget* parent)
    : CDialog(parent), names_(font_list(std::move(system_fonts))) {
    // names_ is already filled here, since the slots are looked up in it. ReadFontSlots can append
    // names from the configuration, so the combo boxes are filled only later. Without a
    // configuration an empty text is parsed instead, and config_read_ keeps the difference for
    // OnInitDialog.
    const std::optional<std::string> config = ReadFontConfigIn(appkit::start_directory());
    config_read_ = config.has_value();
    m_slots = ReadFontSlots(config.value_or(std::string()), names_);

    setWindowTitle(QStringLiteral("Textfont-Einstellung"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Nr. ")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Textfont")), 0, 1);
    // Row 0 holds the headings: slot 0 goes to row 1 with the label 1 and the first control id,
    // slot 9 to row 10 with the label 10. DoDataExchange counts the ids the same way.
    for (int slot = 0; slot < kFontConfigSlots; ++slot) {
        auto* list = new QComboBox;
        const int id = res::IDC_TEXTFONT_SLOT_FIRST + slot;
        appkit::set_control_id(list, id);
        list->setObjectName(QString::number(id));
        list->setMinimumContentsLength(24);
        grid->addWidget(new QLabel(QString::number(slot + 1)), slot + 1, 0);
        grid->addWidget(list, slot + 1, 1);
        lists_.push_back(list);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText(QStringLiteral("OK"));
    appkit::set_control_id(ok, appkit::IDOK);
    ok->setObjectName(QStringLiteral("1"));
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    cancel->setText(QStringLiteral("Abbrechen"));
    appkit::set_control_id(cancel, appkit::IDCANCEL);
    cancel->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

bool CTextfontDlg::OnInitDialog() {
    QStringList items;
    for (const std::string& name : names_)
        items.push_back(from_cp1252(name));
    // The entries must be there before the base call shows the members, because an index can only
    // select an entry that exists. Clearing first keeps a second opening from doubling them.
    for (QComboBox* list : lists_) {
        list->clear();
        list->addItems(items);
    }
    CDialog::OnInitDialog();
    if (!config_read_)
        appkit::message_box(QStringLiteral("Konnte Konfigurationsfile nicht lesen !"));
    return true;
}

void CTextfontDlg::DoDataExchange(appkit::DataExchange& dx) {
    for (std::size_t slot = 0; slot < m_slots.size(); ++slot)
        appkit::DDX_CBIndex(dx, res::IDC_TEXTFONT_SLOT_FIRST + static_cast<int>(slot),
                            m_slots[slot]);
}

// The choices are in m_slots before the write, and the dialog closes whatever the write returns,
// so a failed write still leaves the new choices in this object.
void CTextfontDlg::OnOK() {
    if (!UpdateData(true))
        return;
    FontSlotValues values;
    for (std::size_t slot = 0; slot < values.size(); ++slot)
        values[slot] = FontSlotValue(names_, m_slots[slot]);
    switch (WriteFontSlotsIn(appkit::start_directory(), values)) {
    case FontConfigWrite::written:
        appkit::message_box(QStringLiteral("Textfont-Zuordnung wurde gespeichert.\nÄnderungen "
                                           "werden erst nach Neustart des Programmes wirksam !"));
        break;
    case FontConfigWrite::not_read:
        appkit::message_box(QStringLiteral("Konnte Konfigurationsfile nicht lesen !"));
        break;
    case FontConfigWrite::not_written:
        appkit::message_box(QStringLiteral("Konnte Konfigurationsfile nicht schreiben !"));
        break;
    }
    EndDialog(appkit::IDOK);
}

FontSlotValues CTextfontDlg::CurrentSlotFontNames() {
    // Not const, because ReadFontSlots can append to it; an index may then point past the fonts
    // listed here, so names are looked up only after that call.
    std::vector<std::string> names =
        font_list(ScalableFontFamilies(kFontListMax - kVectorFontCount));
    const std::optional<std::string> config = ReadFontConfigIn(appkit::start_directory());
    const FontSlotTable chosen = ReadFontSlots(config.value_or(std::string()), names);
    FontSlotValues values;
    for (std::size_t slot = 0; slot < values.size(); ++slot)
        values[slot] = names[static_cast<std::size_t>(chosen[slot])];
    return values;
}

std::string CTextfontDlg::GetSlotFontName(int slot) const {
    // Tested while slot is still signed; a negative number cast first would become a huge index.
    if (slot < 0 || slot >= kFontConfigSlots)
        return {};
    return names_[static_cast<std::size_t>(m_slots[static_cast<std::size_t>(slot)])];
}

} // namespace velmar
