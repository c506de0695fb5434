/*
 * Builds a dialog of two list boxes and an OK button and fills the boxes from two name lists it is
 * handed by pointer. The constructor only creates and arranges the controls. The names arrive when
 * DoDataExchange runs in its loading direction, and nothing is ever written back to the lists.
 */
#include "app/formats/fehlende_objekte_dlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

#include "app/dialogs/dialog_controls.h"
#include "app/model/table_file.h"
#include "app/res/resource_ids.h"

namespace velmar {

namespace appkit = platform::appkit;
using namespace velmar::res;

namespace {

void Fill(QListWidget* list, CNameList* names) {
    // Emptying the box first keeps a repeated exchange from listing the names twice.
    list->clear();
    std::string name;
    // A zero from GetFirst or GetNext ends the walk before name is used, so an empty list adds no
    // entry.
    for (int more = names->GetFirst(name); more != 0; more = names->GetNext(name))
        list->addItem(from_cp1252(name));
}

} // namespace

CFehlendeObjekteDlg::CFehlendeObjekteDlg(CNameList* area_objects, CNameList* symbols,
                                         QWidget* parent)
    : CDialog(parent), area_objects_(area_objects), symbols_(symbols),
      area_list_(MakeControl<QListWidget>(IDC_MISSING_AREA_OBJECTS)),
      symbol_list_(MakeControl<QListWidget>(IDC_MISSING_SYMBOLS)) {
    setWindowTitle(QStringLiteral("Liste der fehlenden Flächenobjekte und Symbole"));
    setObjectName(QString::number(IDD_FEHLENDE_OBJEKTE));
    auto* ok = MakeControl<QPushButton>(1, QStringLiteral("OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);

    // Installing the layout on the dialog makes the dialog the Qt parent of the widgets added
    // below, which are then deleted with it.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Fehlende Symbole:")));
    layout->addWidget(symbol_list_);
    layout->addWidget(new QLabel(QStringLiteral("Fehlende Flächenobjekte:")));
    layout->addWidget(area_list_);
    layout->addWidget(buttons);
    resize(480, 320);
}

void CFehlendeObjekteDlg::DoDataExchange(appkit::DataExchange& dx) {
    if (dx.saving())
        return;
    Fill(area_list_, area_objects_);
    Fill(symbol_list_, symbols_);
}

} // namespace velmar
