/*
 * Runs a tabbed dialog whose pages exchange data with their controls as the user moves between
 * them. A page fills its controls at its first activation in a showing and reads them back when it
 * is left, which it can refuse. active_ is the page the sheet has activated and can differ from
 * the tab widget's current tab; reverting_ mutes tab_changed while the sheet itself changes the
 * tabs.
 */
#include "platform/appkit/property_sheet.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QShowEvent>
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

// Coming back to a page keeps what its controls show, since filled_ stays set until the next
// showing or AddPage.
bool CPropertyPage::OnSetActive() {
    if (!filled_) {
        filled_ = true;
        UpdateData(false);
    }
    return true;
}

// A failed exchange answers false, which keeps the sheet on this page.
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
    page->filled_ = false;
    pages_.push_back(page);
    reverting_ = true; // the first tab becomes current without being activated
    tabs_->addTab(page, page->title());
    reverting_ = false;
    // A page added to a visible sheet with no active page is activated now; before the showing,
    // showEvent does it.
    if (active_ < 0 && isVisible())
        tab_changed(tabs_->currentIndex());
}

void CPropertySheet::RemovePage(CPropertyPage* page) {
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i] == page) {
            RemovePage(static_cast<int>(i));
            return;
        }
}

void CPropertySheet::RemovePage(int index) {
    if (index < 0 || index >= GetPageCount())
        return;
    CPropertyPage* page = pages_[static_cast<std::size_t>(index)];
    reverting_ = true; // the tab widget's own choice of the next tab is no activation
    tabs_->removeTab(index);
    reverting_ = false;
    pages_.erase(pages_.begin() + index);
    // Off the tab widget the page has no parent, so deleting the sheet never deletes it.
    page->hide();
    page->setParent(nullptr);
    // The index follows the shift: with page 2 active, removing page 0 makes it 1. Removing the
    // active page itself runs no OnKillActive, so its controls are not read back.
    if (index < active_) {
        --active_;
    } else if (index == active_) {
        active_ = -1;
        if (isVisible() && !pages_.empty())
            tab_changed(tabs_->currentIndex());
    }
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? pages_[static_cast<std::size_t>(index)] : nullptr;
}

void CPropertySheet::SetTitle(const QString& caption) {
    setWindowTitle(caption);
}

CPropertyPage* CPropertySheet::GetActivePage() const {
    return active_ >= 0 ? pages_[static_cast<std::size_t>(active_)] : nullptr;
}

int CPropertySheet::GetActiveIndex() const {
    return active_;
}

// The tab widget signals the change during the call, so active_ is already settled at the
// comparison. On a hidden sheet the tab is chosen but the answer is false, as activation waits for
// showEvent.
bool CPropertySheet::SetActivePage(int index) {
    tabs_->setCurrentIndex(index);
    return active_ == index;
}

void CPropertySheet::tab_changed(int index) {
    if (reverting_ || index < 0 || !isVisible())
        return;
    // The tab widget has already switched by now, so a refusal has to switch it back, muted so
    // that this is not taken for another change.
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
    // A new showing (not the window system's show after a restore): every page fills its controls
    // again at its first activation.
    if (!event->spontaneous()) {
        for (CPropertyPage* p : pages_)
            p->filled_ = false;
        // With no active page, the call below activates the current tab without first asking a
        // page of the last showing to close. Qt marks the sheet visible before this event, so
        // tab_changed lets it through.
        active_ = -1;
        if (!pages_.empty())
            tab_changed(tabs_->currentIndex());
    }
    QDialog::showEvent(event);
}

// Only the active page is checked, as the others were read back when they were left. OnOK runs for
// the pages only after that check passes.
void CPropertySheet::accept() {
    if (GetActivePage() != nullptr && !GetActivePage()->OnKillActive())
        return;
    for (CPropertyPage* p : pages_)
        p->OnOK();
    QDialog::accept();
}

// Cancelling skips OnKillActive, so invalid input can't keep the sheet open.
void CPropertySheet::reject() {
    for (CPropertyPage* p : pages_)
        p->OnCancel();
    QDialog::reject();
}

} // namespace platform::appkit
