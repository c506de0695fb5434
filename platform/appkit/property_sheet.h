// Property sheets: pages on tabs with OK and "Abbrechen".
//
// Leaving a page takes its values (a failed field keeps the page active), OK takes those of the
// active page and closes, Cancel closes taking nothing; pages left before keep what they took.
// A sheet may be shown again and again with the same pages: every showing fills each page's
// controls from its members when the page is first activated in that showing.
#pragma once

#include <QDialog>
#include <QWidget>

#include <vector>

#include "platform/appkit/data_exchange.h"

class QTabWidget;
class QDialogButtonBox;

namespace platform::appkit {

class CPropertyPage : public QWidget {
public:
    explicit CPropertyPage(const QString& title, QWidget* parent = nullptr);

    const QString& title() const { return title_; }
    bool UpdateData(bool save = true);
    virtual void DoDataExchange(DataExchange& dx);
    // Becoming active: fills the controls (on the first activation of each showing).
    virtual bool OnSetActive();
    // Being left: takes the values; false keeps the page.
    virtual bool OnKillActive();
    // The sheet closed with OK or Cancel.
    virtual void OnOK() {}
    virtual void OnCancel() {}

private:
    friend class CPropertySheet;

    // Whether the controls were filled in the sheet's current showing.
    bool filled_ = false;
    QString title_;
};

class CPropertySheet : public QDialog {
public:
    explicit CPropertySheet(const QString& caption, QWidget* parent = nullptr);

    void AddPage(CPropertyPage* page);
    // Takes the page off its tab; the page is never deleted (the caller owns it) and may be added
    // again.
    void RemovePage(CPropertyPage* page);
    void RemovePage(int index);
    int GetPageCount() const { return static_cast<int>(pages_.size()); }
    CPropertyPage* GetPage(int index) const;
    void SetTitle(const QString& caption);
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    // Activates a page as a click on its tab would; false when the active page kept it.
    bool SetActivePage(int index);
    // IDOK or IDCANCEL.
    int DoModal();

    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void tab_changed(int index);

    QTabWidget* tabs_;
    QDialogButtonBox* buttons_;
    std::vector<CPropertyPage*> pages_;
    int active_ = -1;
    bool reverting_ = false;
};

} // namespace platform::appkit
