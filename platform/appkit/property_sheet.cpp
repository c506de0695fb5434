#include "platform/appkit/property_sheet.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/appkit/message_box.h"
#include "platform/appkit/modal_loop.h"

namespace platform::appkit {

CPropertyPage::CPropertyPage(const QString& title, QWidget* parent)
    : QWidget(parent), title_(title) {}

bool CPropertyPage::UpdateData(bool save) {
    DataExchange dx(this, save);
    DoDataExchange(dx);
    return !dx.failed();
}

void CPropertyPage::DoDataExchange(DataExchange&) {}

bool CPropertyPage::OnSetActive() {
    if (!initialised_) {
        initialised_ = true;
        UpdateData(false);
    }
    return true;
}

bool CPropertyPage::OnKillActive() {
    return UpdateData(true);
}

CPropertySheet::CPropertySheet(const QString& caption, QWidget* parent)
    : QDialog(parent), tabs_(new QTabWidget(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
    setWindowTitle(caption);
    buttons_->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons_->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons_);
    connect(buttons_, &QDialogButtonBox::accepted, this, &CPropertySheet::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &CPropertySheet::reject);
    connect(tabs_, &QTabWidget::currentChanged, this, &CPropertySheet::tab_changed);
}

void CPropertySheet::AddPage(CPropertyPage* page) {
    pages_.push_back(page);
    tabs_->addTab(page, page->title());
}

CPropertyPage* CPropertySheet::GetActivePage() const {
    return active_ >= 0 ? pages_[static_cast<std::size_t>(active_)] : nullptr;
}

int CPropertySheet::GetActiveIndex() const {
    return active_;
}

bool CPropertySheet::SetActivePage(int index) {
    tabs_->setCurrentIndex(index);
    return active_ == index;
}

void CPropertySheet::tab_changed(int index) {
    if (reverting_ || index < 0 || !isVisible())
        return;
    if (active_ >= 0 && active_ != index && !GetActivePage()->OnKillActive()) {
        reverting_ = true;
        tabs_->setCurrentIndex(active_);
        reverting_ = false;
        return;
    }
    active_ = index;
    GetActivePage()->OnSetActive();
}

int CPropertySheet::DoModal() {
    const ModalSuspend suspend;
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CPropertySheet::showEvent(QShowEvent* event) {
    if (active_ < 0 && !pages_.empty())
        tab_changed(tabs_->currentIndex());
    QDialog::showEvent(event);
}

void CPropertySheet::accept() {
    if (GetActivePage() != nullptr && !GetActivePage()->OnKillActive())
        return;
    for (CPropertyPage* p : pages_)
        p->OnOK();
    QDialog::accept();
}

void CPropertySheet::reject() {
    for (CPropertyPage* p : pages_)
        p->OnCancel();
    QDialog::reject();
}

} // namespace platform::appkit
