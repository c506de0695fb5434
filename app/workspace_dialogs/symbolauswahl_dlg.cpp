/*
 * Runs the symbol chooser in two modes that share the category box, the file list and the engine
 * preview. DoModal opens the preview, fills the controls before the dialog shows, and closes the
 * preview after the run. A change of category refills the list; in choose mode a selected entry is
 * drawn in the preview, while in save mode it only supplies a name. OK leaves the result in the
 * public string members, which the caller reads after IDOK. File names are the workspace's symbol
 * directory and the entry joined without a separator.
 */
#include "app/workspace_dialogs/symbolauswahl_dlg.h"

#include "app/dialogs/canvas_ctrl.h"
#include "app/model/drawing_workspace.h"
#include "app/model/symbol_name.h"
#include "app/model/table_file.h"
#include "app/res/resource_ids.h"
#include "app/workspace_dialogs/symbol_list.h"
#include "platform/appkit/data_exchange.h"
#include "platform/appkit/message_box.h"
#include "platform/appkit/wait_cursor.h"
#include "platform/base/cp1252.h"
#include "platform/base/path_resolver.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

namespace velmar {

namespace appkit = platform::appkit;
using namespace velmar::res;

namespace {

// Position k is the workspace's symbol category k.
constexpr const char* kCategories[] = {
    "Allgemein", "Architektur 1",  "Architektur 2", "Architektur 3",  "Vermessung",
    "Tiefbau",   "Anlagenplanung", "Konstruktion",  "Elektrotechnik", "Haustechnik",
};

// The box in drawing 4 (bounds (0, 0) - (1000, 1000)) a previewed symbol is scaled into.
constexpr double kPreviewLow = 50.0;
// Leaves a margin of 50 units on each side of the 1000 unit drawing.
constexpr double kPreviewHigh = 950.0;
// The line edit also cuts longer texts set by the program. Choose mode is not affected, because
// its result comes from the list entry and not from this field.
constexpr int kMaxNameLength = 30;

// Makes a control, gives it its control id and its id as object name.
template <class W, class... A>
W* control(int id, A&&... args) {
    // Made without a parent: the dialog becomes the owner when the layouts holding the control are
    // installed on it.
    auto* w = new W(std::forward<A>(args)...);
    appkit::set_control_id(w, id);
    w->setObjectName(QString::number(id));
    return w;
}

// A folder or file nobody may write is kept, also from a user who could (root), as the
// program's file replacement keeps it.
bool may_write(const std::filesystem::path& path) {
    struct stat st {};
    // Both tests are needed. A file with mode 0444 fails the first even for root, whom access()
    // would let through; another user's file with mode 0644 passes the first and fails the second.
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) != 0 &&
           ::access(path.c_str(), W_OK) == 0;
}

// Whether the file can be made or replaced under that name in the folder, without making it.
bool can_create(const std::string& folder, const std::string& file) {
    const std::optional<std::filesystem::path> dir = platform::resolve_existing(folder);
    std::error_code ec;
    if (!dir || !std::filesystem::is_directory(*dir, ec) || !may_write(*dir))
        return false;
    // A name not yet taken needs only a writable folder. A taken one must be a regular file that
    // may itself be written, so a directory of that name is refused.
    const std::optional<std::filesystem::path> existing = platform::resolve_existing(file);
    return !existing || (std::filesystem::is_regular_file(*existing, ec) && may_write(*existing));
}

} // namespace

// The canvas must be made before the preview, which is bound to it. Members are initialised in the
// order of their declaration, so canvas_ has to stay declared before preview_.
CSymbolauswahlDlg::CSymbolauswahlDlg(CDrawingWorkspace& workspace, int mode, QWidget* parent)
    : CDialog(parent), workspace_(workspace), mode_(mode), canvas_(new CCanvasCtrl),
      preview_(workspace, *canvas_) {
    setWindowTitle(QStringLiteral("Symbolauswahl"));
    categories_ = control<QComboBox>(IDC_SYMBOL_CATEGORY);
    for (const char* category : kCategories)
        categories_->addItem(QString::fromUtf8(category));
    symbols_ = control<QListWidget>(IDC_SYMBOL_LIST);
    symbols_->setSelectionMode(QAbstractItemView::SingleSelection);
    appkit::set_control_id(canvas_, IDC_SYMBOL_CANVAS);
    canvas_->setObjectName(QString::number(IDC_SYMBOL_CANVAS));
    canvas_->setMinimumSize(240, 240);
    name_label_ = control<QLabel>(IDC_SYMBOL_NAME_LABEL, QStringLiteral("Symbol:"));
    name_ = control<QLineEdit>(IDC_SYMBOL_NAME);
    name_->setMaxLength(kMaxNameLength);
    name_->setEnabled(mode_ == kSave);
    auto* ok = control<QPushButton>(1, QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = control<QPushButton>(2, QStringLiteral("Abbrechen"));
    delete_ = control<QPushButton>(IDC_SYMBOL_DELETE, QStringLiteral("&Löschen"));

    auto* choice = new QVBoxLayout;
    choice->addWidget(categories_);
    choice->addWidget(symbols_, 1);
    choice->addWidget(name_label_);
    choice->addWidget(name_);
    auto* top = new QHBoxLayout;
    top->addLayout(choice);
    top->addWidget(canvas_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(delete_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(delete_, &QPushButton::clicked, this, [this] { OnDelete(); });
    // Connected only after the categories were added: the first added item changes the current
    // index from -1 to 0 and would otherwise run OnCategoryChanged during construction.
    connect(categories_, &QComboBox::currentIndexChanged, this,
            [this](int index) { OnCategoryChanged(index); });
    connect(symbols_, &QListWidget::itemSelectionChanged, this, [this] { OnSymbolSelected(); });
}

CSymbolauswahlDlg::~CSymbolauswahlDlg() = default;

// Hides the base class's DoModal, so it must be called on this type for the preview to be opened
// and the controls filled.
int CSymbolauswahlDlg::DoModal() {
    if (!preview_.Open())
        return appkit::IDCANCEL;
    {
        // This step covers only the preparation and ends before the modal run; the handlers make
        // their own steps while the dialog is up.
        const CanvasPreview::Step step(preview_);
        workspace_.SetDrawingBounds(0.0, 0.0, 1000.0, 1000.0);
        {
            // Without the blocker, a changed index would run OnCategoryChanged, which fills the
            // list too: an empty folder would then be reported twice.
            const QSignalBlocker quiet(categories_);
            categories_->setCurrentIndex(workspace_.GetSymbolCategory());
        }
        FillSymbolList();
        delete_->setText(QStringLiteral("&Löschen"));
        if (mode_ == kSave) {
            setWindowTitle(QStringLiteral("Symbol speichern"));
            name_label_->setText(QStringLiteral("Symbolname:"));
            name_->setEnabled(true);
            ShowPreview(m_previewFile);
        }
    }
    const int result = CDialog::DoModal();
    // Reached after OK and after cancel alike, so each successful Open is followed by its Close.
    preview_.Close();
    return result;
}

bool CSymbolauswahlDlg::OnInitDialog() {
    // The controls were filled before the dialog showed.
    return true;
}

// Reads the folder of the current category anew. The signals are blocked so that replacing the
// entries does not reach OnSymbolSelected. An empty folder is reported only in choose mode, since
// a first symbol can still be saved into it.
void CSymbolauswahlDlg::FillSymbolList() {
    const std::vector<std::string> names = ListSymbolFiles(workspace_.GetSymbolDirectory());
    {
        const QSignalBlocker quiet(symbols_);
        ShowSymbolList(*symbols_, names);
    }
    if (names.empty() && mode_ == kChoose)
        appkit::message_box(IDS_SYMBOL_NONE);
}

// In choose mode the shown symbol belongs to the category being left, so drawing and name are
// cleared. In save mode both belong to the symbol about to be saved and stay. The category changes
// even if the preview cannot be selected.
void CSymbolauswahlDlg::OnCategoryChanged(int index) {
    if (mode_ == kChoose && preview_.Select()) {
        const CanvasPreview::Step step(preview_);
        Kelvo_drawing_clear(&workspace_.last_status);
        name_->clear();
        preview_.Redraw();
    }
    // Set before the list is filled, because FillSymbolList asks the workspace for its symbol
    // directory.
    workspace_.SetSymbolCategory(index);
    FillSymbolList();
}

std::string CSymbolauswahlDlg::SelectedEntry() const {
    const QList<QListWidgetItem*> selected = symbols_->selectedItems();
    if (selected.isEmpty())
        return {};
    // The list holds texts made from CP1252 names, so the way back gives the bytes needed for the
    // file path.
    return platform::utf16_to_cp1252(selected.front()->text().toStdU16String());
}

void CSymbolauswahlDlg::ShowPreview(const std::string& file) {
    // When the preview cannot be selected nothing is cleared or inserted.
    if (!preview_.Select())
        return;
    const CanvasPreview::Step step(preview_);
    Kelvo_drawing_clear(&workspace_.last_status);
    workspace_.AdaptView();
    const appkit::WaitCursor wait;
    workspace_.InsertSymbolInBox(kPreviewLow, kPreviewLow, kPreviewHigh, kPreviewHigh, file, 1);
}

void CSymbolauswahlDlg::OnSymbolSelected() {
    const std::string entry = SelectedEntry();
    // The selection signal also comes when a selection is taken away; name and preview then stay
    // as they are.
    if (entry.empty())
        return;
    if (mode_ == kChoose) {
        ShowPreview(workspace_.GetSymbolDirectory() + entry);
        // A local status, so the result of this call does not replace the workspace's last_status.
        int32_t status = 0;
        Kelvo_pick_all(1, &status);
    }
    // In save mode this is all a selection does: an existing name becomes the start for the new
    // one, and the preview keeps showing the symbol to be saved.
    name_->setText(from_cp1252(entry));
}

void CSymbolauswahlDlg::OnDelete() {
    const std::string entry = SelectedEntry();
    if (entry.empty())
        return;
    const std::string file = workspace_.GetSymbolDirectory() + entry;
    const QString question = QStringLiteral("Symbol %1 löschen ?").arg(from_cp1252(file));
    if (appkit::message_box(question, appkit::MbButtons::yes_no) != appkit::IDYES)
        return;
    const std::optional<std::filesystem::path> path = platform::resolve_existing(file);
    std::error_code ec;
    // Removing a file is a change to its folder, so the folder's write permission is tested and
    // not the file's. A file that has vanished since the list was filled ends in the same message,
    // and its entry stays.
    if (!path || !may_write(path->parent_path()) || !std::filesystem::remove(*path, ec)) {
        appkit::message_box(IDS_SYMBOL_NOT_DELETED);
        return;
    }
    // Deleting the item can move the selection to a neighbour. The blocker keeps that from loading
    // the neighbour's preview, and clearSelection leaves nothing selected, so a second click on
    // the button deletes nothing.
    const QSignalBlocker quiet(symbols_);
    delete symbols_->selectedItems().front();
    symbols_->clearSelection();
}

void CSymbolauswahlDlg::OnOK() {
    if (mode_ == kSave) {
        OnSaveOK();
        return;
    }
    // With no entries there is nothing to choose, so OK ends like cancel. With entries but no
    // selection the dialog stays open after the message.
    if (symbols_->count() == 0) {
        EndDialog(appkit::IDCANCEL);
        return;
    }
    const std::string entry = SelectedEntry();
    if (entry.empty()) {
        appkit::message_box(IDS_SYMBOL_CHOOSE);
        return;
    }
    m_symbolName = workspace_.GetSymbolDirectory() + entry;
    m_symbolFileName = m_symbolName;
    EndDialog(appkit::IDOK);
}

void CSymbolauswahlDlg::OnSaveOK() {
    const QString entered = name_->text();
    if (entered.isEmpty()) {
        appkit::message_box(IDS_SYMBOL_NAME_MISSING);
        return;
    }
    const std::u16string text = entered.toStdU16String();
    // Converted to CP1252 and back below: only a text that survives unchanged counts as held.
    const std::string bytes = platform::utf16_to_cp1252(text);
    // A character the code page cannot hold would be saved under another name.
    const bool held = platform::cp1252_to_utf16(bytes) == text;
    const std::string name = SymbolFileNameFor(bytes);
    const std::string folder = workspace_.GetSymbolDirectory();
    const std::string file = folder + name;
    // The question comes only for a name that could be accepted; a bad name goes straight to the
    // refusal below. For example, "HAUS" becomes "HAUS.VLM", and if that file exists, any answer
    // but Yes returns to the open dialog. Yes does not settle it, as can_create must still find
    // the file writable.
    if (held && IsPlainSymbolName(name) && platform::resolve_existing(file) &&
        appkit::message_box(IDS_SYMBOL_NAME_TAKEN, appkit::MbButtons::yes_no) != appkit::IDYES)
        return;
    if (!held || !IsPlainSymbolName(name) || !can_create(folder, file)) {
        appkit::message_box(IDS_SYMBOL_NAME_REFUSED);
        return;
    }
    m_symbolName = name;
    m_symbolFileName = file;
    EndDialog(appkit::IDOK);
}

} // namespace velmar
