#include "app/workspace_dialogs/objekt_info_dlg.h"

#include "app/model/drawing_workspace.h"
#include "app/model/table_file.h"
#include "app/res/resource_ids.h"
#include "platform/appkit/data_exchange.h"
#include "platform/base/c_format.h"

#include <QBrush>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace velmar {

namespace appkit = platform::appkit;
using namespace velmar::res;

namespace {

constexpr int kNameWidth = 143;
constexpr int kCountWidth = 80;
constexpr int kTotalWidth = 100;

// Names compare byte by byte as unsigned character codes, so umlauts sort after ASCII.
bool name_before(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

// A strict order of two rows by the column: names ascending, counts and totals ascending. Rows
// equal in the column are not ordered, so a stable sort keeps them in definition order.
bool row_before(const ObjectTotal& a, const ObjectTotal& b, int column) {
    switch (column) {
    case 0:
        return name_before(a.name, b.name);
    case 1:
        return a.count < b.count;
    case 2:
        return a.total < b.total;
    default:
        return false;
    }
}

} // namespace

CObjektInfoDlg::CObjektInfoDlg(CDrawingWorkspace& workspace, int area, QWidget* parent)
    : CDialog(parent), workspace_(workspace), area_(area) {
    setWindowTitle(area_ != 0 ? QStringLiteral("Information Flächenobjekte")
                              : QStringLiteral("Information Streckenobjekte"));
    list_ = new QTreeWidget;
    appkit::set_control_id(list_, IDC_OBJEKT_INFO_LIST);
    list_->setObjectName(QString::number(IDC_OBJEKT_INFO_LIST));
    list_->setRootIsDecorated(false);
    list_->setItemsExpandable(false);
    list_->setUniformRowHeights(true);
    list_->setColumnCount(3);
    list_->setHeaderLabels(
        {QStringLiteral("Objektname"), QStringLiteral("Anzahl"),
         area_ != 0 ? QStringLiteral("Gesamtfläche") : QStringLiteral("Gesamtlänge")});
    // The rows sort by our own order on a header click, never by Qt's text comparison.
    list_->setSortingEnabled(false);
    QHeaderView* header = list_->header();
    header->setSectionsClickable(true);
    header->setStretchLastSection(false);
    list_->setColumnWidth(0, kNameWidth);
    list_->setColumnWidth(1, kCountWidth);
    list_->setColumnWidth(2, kTotalWidth);
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int column) { OnColumnClick(column); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText(QStringLiteral("OK"));
    appkit::set_control_id(ok, 1);
    ok->setObjectName(QStringLiteral("1"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);
    resize(kNameWidth + kCountWidth + kTotalWidth + 40, 260);
}

bool CObjektInfoDlg::OnInitDialog() {
    rows_ = ObjectTotals(workspace_, area_);
    order_.resize(rows_.size());
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    sorted_column_ = -1;
    FillList();
    return CDialog::OnInitDialog();
}

void CObjektInfoDlg::OnColumnClick(int column) {
    if (column == sorted_column_)
        return;
    sorted_column_ = column;
    // Each sort starts from definition order, so rows alike in the column keep that order.
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    std::stable_sort(order_.begin(), order_.end(), [this, column](std::size_t a, std::size_t b) {
        return row_before(rows_[a], rows_[b], column);
    });
    FillList();
}

void CObjektInfoDlg::FillList() {
    list_->clear();
    const QBrush red(QColor(255, 0, 0));
    QList<QTreeWidgetItem*> items;
    for (const std::size_t i : order_) {
        const ObjectTotal& row = rows_[i];
        auto* item = new QTreeWidgetItem(QStringList{
            from_cp1252(row.name + " "),
            QString::fromStdString(platform::format("%d", row.count)),
            QString::fromStdString(platform::format("%.3lf", row.total)),
        });
        for (int c = 0; c < 3; ++c)
            item->setForeground(c, red);
        // Each row knows its entry of the result table.
        item->setData(0, Qt::UserRole, static_cast<qulonglong>(i));
        items.append(item);
    }
    list_->addTopLevelItems(items);
}

} // namespace velmar
