/*
 * Edits the colour of each layer, one page of kRows rows at a time. m_colours is indexed by layer
 * number and holds list positions; m_first is the layer in the top row. ShowRows() copies a page
 * from m_colours into the lists and StoreRows() copies it back, so the page has to be stored
 * before m_first moves, before a file is written and on OK. The buttons for paging and files all
 * work through this pair.
 */
#include "app/dialogs/folien_farb_dlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "app/dialogs/dialog_controls.h"
#include "app/dialogs/farb_combo_box.h"
#include "app/res/resource_ids.h"
#include "platform/appkit/file_dialog.h"
#include "platform/appkit/message_box.h"

namespace velmar {

namespace appkit = platform::appkit;
using namespace velmar::res;

namespace {

constexpr int kFirstMax = 990;
constexpr int kFirstMaxByHundred = 900;

// The file dialog of both file buttons: "*.COL" files, the extension added when missing.
std::optional<std::filesystem::path> ask_file(bool open) {
    const std::optional<QString> chosen = appkit::file_dialog(
        appkit::make_file_request(open, QStringLiteral("COL"), QStringLiteral("*.COL"),
                                  QStringLiteral("Farbeinstellung Files (*.COL)|*.COL||")));
    if (!chosen)
        return std::nullopt;
    return std::filesystem::path(chosen->toStdString());
}

} // namespace

CFolienFarbDlg::CFolienFarbDlg(QWidget* parent) : CDialog(parent) {
    setWindowTitle(QStringLiteral("Folien-Farb-Einstellung"));
    auto* rows = new QGridLayout;
    rows->addWidget(new QLabel(QStringLiteral("Folie")), 0, 0);
    rows->addWidget(new QLabel(QStringLiteral("Farbe")), 0, 1);
    // A fixed-width font keeps the numbers, padded to three places, in line below each other.
    QFont fixed = font();
    fixed.setFamily(QStringLiteral("monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    for (int i = 0; i < kRows; ++i) {
        numbers_[i] = MakeControl<QLabel>(kLayerColourNumberIds[i]);
        numbers_[i]->setFont(fixed);
        // The list ids run on from IDC_LAYER_COLOUR_LIST without a gap, while the label ids come
        // from a table.
        lists_[i] = MakeControl<CFarbComboBox>(IDC_LAYER_COLOUR_LIST + i);
        lists_[i]->setMinimumWidth(120);
        rows->addWidget(numbers_[i], i + 1, 0);
        rows->addWidget(lists_[i], i + 1, 1);
    }

    auto* pages = new QHBoxLayout;
    const struct {
        int id;
        const char* text;
        int step;
    } page_buttons[] = {{IDC_LAYER_COLOUR_BACK, "<<", -100},
                        {IDC_LAYER_COLOUR_PREV, "<", -10},
                        {IDC_LAYER_COLOUR_NEXT, ">", 10},
                        {IDC_LAYER_COLOUR_AHEAD, ">>", 100}};
    for (const auto& b : page_buttons) {
        auto* button = MakeControl<QPushButton>(b.id, QString::fromLatin1(b.text));
        button->setAutoDefault(false);
        pages->addWidget(button);
        // The step is captured by value, because page_buttons is gone when the constructor
        // returns.
        connect(button, &QPushButton::clicked, this, [this, step = b.step] { Page(step); });
    }
    auto* files = new QHBoxLayout;
    auto* read =
        MakeControl<QPushButton>(IDC_LAYER_COLOUR_READ, QStringLiteral("&Zuordnung lesen"));
    auto* write =
        MakeControl<QPushButton>(IDC_LAYER_COLOUR_WRITE, QStringLiteral("Zuordnung &schreiben"));
    for (QPushButton* button : {read, write}) {
        button->setAutoDefault(false);
        files->addWidget(button);
    }
    connect(read, &QPushButton::clicked, this, [this] { OnRead(); });
    connect(write, &QPushButton::clicked, this, [this] { OnWrite(); });

    const auto [buttons, ok] = MakeOkCancelRow(this, QStringLiteral("&Abbrechen"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addLayout(pages);
    layout->addLayout(files);
    layout->addWidget(buttons);
    ok->setDefault(true);
}

bool CFolienFarbDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The lists are filled before ShowRows(): a position cannot be chosen in an empty list, and
    // FillColors() ends with none chosen.
    for (CFarbComboBox* list : lists_)
        list->FillColors(false);
    ShowRows();
    return true;
}

void CFolienFarbDlg::OnOK() {
    StoreRows();
    EndDialog(appkit::IDOK);
}

void CFolienFarbDlg::Page(int step) {
    // StoreRows() finds its layers through m_first, so it runs while m_first still names the page
    // on the screen.
    StoreRows();
    // Both ends are clamped: 981 with step 10 gives 990, 850 with step 100 gives 900, and 11 with
    // step -100 gives 1.
    const int limit = step == 100 ? kFirstMaxByHundred : kFirstMax;
    if (step < 0)
        m_first = std::max(m_first + step, 1);
    else
        m_first = std::min(m_first + step, limit);
    ShowRows();
}

void CFolienFarbDlg::OnRead() {
    const std::optional<std::filesystem::path> path = ask_file(true);
    if (!path)
        return;
    switch (ReadLayerColourFileAt(*path, m_colours)) {
    case LayerColourFileStatus::ok:
        // The choices on the page were not stored before reading; the lists now show what the file
        // gave.
        ShowRows();
        break;
    case LayerColourFileStatus::open_failed:
        appkit::message_box(QStringLiteral("open error !"));
        break;
    default:
        appkit::message_box(QStringLiteral("read error !"));
        break;
    }
}

void CFolienFarbDlg::OnWrite() {
    // Stored before the file is asked for, so m_colours holds the page's choices even when the
    // file dialog is cancelled.
    StoreRows();
    const std::optional<std::filesystem::path> path = ask_file(false);
    if (!path)
        return;
    switch (WriteLayerColourFileAt(*path, m_colours)) {
    case LayerColourFileStatus::ok:
        break;
    case LayerColourFileStatus::create_failed:
        appkit::message_box(QStringLiteral("write error !"));
        break;
    default:
        appkit::message_box(QStringLiteral("write error (2) !"));
        break;
    }
}

void CFolienFarbDlg::ShowRows() {
    for (int i = 0; i < kRows; ++i) {
        const int layer = m_first + i;
        numbers_[i]->setText(QString::asprintf("%3d", layer));
        // With m_first at 21, row 1 shows layer 22 and its colour. A position the list does not
        // have leaves the row without a choice.
        lists_[i]->setCurrentIndex(m_colours[static_cast<std::size_t>(layer)]);
    }
}

void CFolienFarbDlg::StoreRows() {
    for (int i = 0; i < kRows; ++i) {
        const int chosen = lists_[i]->currentIndex();
        // A row without a choice (-1) keeps the layer's stored value, so paging past it loses
        // nothing.
        if (chosen >= 0)
            m_colours[static_cast<std::size_t>(m_first + i)] = chosen;
    }
}

} // namespace velmar
