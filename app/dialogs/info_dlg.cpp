#include "app/dialogs/info_dlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "app/res/resource_ids.h"
#include "platform/appkit/bitmaps.h"
#include "platform/appkit/data_exchange.h"
#include "platform/appkit/message_box.h"

namespace velmar {

namespace appkit = platform::appkit;

CInfoDlg::CInfoDlg(QWidget* parent) : CDialog(parent) {
    setWindowTitle(QStringLiteral("Info über Quendal-CAD  Version 1.0"));
    auto* picture = new QLabel(this);
    picture->setPixmap(QPixmap::fromImage(appkit::load_bitmap(res::IDB_INFO)));
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* name = new QLabel(QStringLiteral("Quendal-CAD Version 1.0"), this);
    auto* about = new QLabel(QStringLiteral("Zeichnen und Konstruieren in der Ebene"), this);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    appkit::set_control_id(ok, appkit::IDOK);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });

    auto* layout = new QGridLayout(this);
    layout->addWidget(picture, 0, 0, 3, 1);
    layout->addWidget(name, 0, 1);
    layout->addWidget(about, 1, 1);
    layout->setRowStretch(2, 1);
    layout->addWidget(ok, 0, 2);
    layout->setColumnStretch(1, 1);
}

} // namespace velmar
