// The colour list of every dialog that lets the user pick a colour: one swatch per palette
// entry, optionally preceded by "Ohne".
//
// The palette is read from INIT\colors.txt under the start directory each time the list is
// filled. List position p is palette entry p without "Ohne" and entry p - 1 with it; callers
// read and set the choice with currentIndex() and setCurrentIndex() (-1: none chosen).
#pragma once

#include <QComboBox>
#include <QStyledItemDelegate>

namespace velmar {

class CFarbComboBox : public QComboBox {
public:
    // Item data of the role below: the colour 0x00BBGGRR of a swatch; -1 draws nothing.
    static constexpr int kColourRole = Qt::UserRole;

    explicit CFarbComboBox(QWidget* parent = nullptr);

    // Reads the palette into the program's colour table and fills the list anew: "Ohne" first
    // when asked, then one swatch per line read, at most 128; when the file gives none, the
    // first 16 entries of the table. No item is chosen afterwards.
    void FillColors(bool with_none);
    bool HasNone() const { return with_none_; }

protected:
    // The closed box shows its chosen item drawn as in the open list.
    void paintEvent(QPaintEvent* event) override;

private:
    bool with_none_ = false;
};

// Draws the items of a colour list: "Ohne" as text, a colour as a swatch in a black frame, and a
// blue frame around the selected item.
class CFarbItemDelegate : public QStyledItemDelegate {
public:
    explicit CFarbItemDelegate(const CFarbComboBox* list, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const CFarbComboBox* list_;
};

} // namespace velmar
