// Property sheets: pages on tabs with OK and "Abbrechen".
//
// Leaving a page takes its values (a failed field keeps the page active), OK takes those of the
// active page and closes, Cancel closes taking nothing; pages left before keep what they took.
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
    // Becoming active: fills the controls (once, on the first activation).
    virtual bool OnSetActive();
    // Being left: takes the values; false keeps the page.
    virtual bool OnKillActive();
    // The sheet closed with OK or Cancel.
    virtual void OnOK() {}
    virtual void OnCancel() {}

private:
    QString title_;
    bool initialised_ = false;
};

class CPropertySheet : public QDialog {
public:
    explicit CPropertySheet(const QString& caption, QWidget* parent = nullptr);

    void AddPage(CPropertyPage* page);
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
