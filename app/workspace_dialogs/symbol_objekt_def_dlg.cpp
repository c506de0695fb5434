#include "app/workspace_dialogs/symbol_objekt_def_dlg.h"

#include "app/model/file_path.h"
#include "app/model/symbol_name.h"
#include "app/res/resource_ids.h"
#include "app/workspace_dialogs/symbolauswahl_dlg.h"
#include "platform/appkit/message_box.h"

#include <QPushButton>

#include <utility>

namespace velmar {

namespace appkit = platform::appkit;

CSymbolObjektDefDlg::CSymbolObjektDefDlg(CObjDefTable& table, const QString& caption,
                                         bool ask_delete, CDrawingWorkspace& workspace,
                                         SymbolAccess symbol, QWidget* parent)
    : CObjektDefDlg(table, caption, ask_delete, parent), workspace_(workspace),
      symbol_(std::move(symbol)) {}

QPushButton* CSymbolObjektDefDlg::SymbolButton(int id, const QString& text, int display_id) {
    display_id_ = display_id;
    auto* button = MakeControl<QPushButton>(id, text);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this] { OnChooseSymbol(); });
    return button;
}

void CSymbolObjektDefDlg::DoDataExchange(appkit::DataExchange& dx) {
    CObjektDefDlg::DoDataExchange(dx);
    if (!dx.saving() && !dx.failed())
        ShowSymbol();
}

void CSymbolObjektDefDlg::ShowSymbol() {
    appkit::DataExchange dx(this, false);
    std::string name = symbol_.get();
    appkit::DDX_Text(dx, display_id_, name);
}

void CSymbolObjektDefDlg::OnChooseSymbol() {
    CSymbolauswahlDlg chooser(workspace_, CSymbolauswahlDlg::kChoose, this);
    if (chooser.DoModal() != appkit::IDOK)
        return;
    // Stored relative to the start directory, where the dimension and the survey points look
    // for it: the definition file stays valid when the program moves, and a start directory
    // with a blank in its path does not refuse every symbol.
    const std::string file = RelativeToStartDirectory(chooser.m_symbolFileName);
    if (file.size() > kMaxSymbolNameLength || file.find(' ') != std::string::npos) {
        appkit::message_box(res::IDS_SYMBOL_NAME_REFUSED);
        return;
    }
    symbol_.set(file);
    ShowSymbol();
}

} // namespace velmar
