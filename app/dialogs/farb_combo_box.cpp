/*
 * Paints palette colours as swatches, in the closed box and in the open list through the same
 * paint_item(). FillColors() reads the palette and stores each colour as item data; both painters
 * turn that data back into a colour with item_colour(). Whether row 0 is "Ohne" is known only from
 * with_none_, which the delegate asks through HasNone().
 */
#include "app/dialogs/farb_combo_box.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

#include "app/dialogs/palette_file.h"
#include "platform/appkit/application.h"

namespace velmar {

namespace {

const QString kNone = QStringLiteral("Ohne");

// One item into rect: "Ohne" as text at the bottom, a colour as a swatch in a black frame,
// nothing for data -1; a blue frame around a selected item.
void paint_item(QPainter& painter, const QRect& rect, bool none, int colour, bool selected) {
    // "Ohne" is added without colour data and so arrives with -1 as well; its flag has to be
    // tested too.
    if (!none && colour < 0)
        return;
    painter.save();
    // drawRect() reaches one pixel past the given width and height; the smaller rectangle keeps
    // the frame inside the item.
    const QRect frame = rect.adjusted(0, 0, -1, -1);
    if (none) {
        painter.setPen(Qt::black);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignBottom, kNone);
    } else {
        // Red is the low byte: 0x00336699 gives red 0x99, green 0x66, blue 0x33.
        const QColor fill(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff);
        painter.fillRect(rect, fill);
        painter.setPen(Qt::black);
        painter.drawRect(frame);
    }
    if (selected) {
        painter.setPen(QColor(0, 0, 255));
        painter.drawRect(frame);
    }
    painter.restore();
}

int item_colour(const QVariant& data) {
    bool ok = false;
    const int colour = data.toInt(&ok);
    return ok ? colour : -1;
}

} // namespace

CFarbComboBox::CFarbComboBox(QWidget* parent) : QComboBox(parent) {
    // The box is both the delegate's parent and the list it points to, so the delegate is deleted
    // with it.
    setItemDelegate(new CFarbItemDelegate(this, this));
}

void CFarbComboBox::FillColors(bool with_none) {
    with_none_ = with_none;
    PaletteTable& table = ProgramPaletteTable();
    const int read = ReadPaletteFileIn(platform::appkit::start_directory(), table);
    const int count = read > 0 ? std::min(read, kPaletteListMax) : kPaletteBuiltinCount;
    // Clearing and refilling change the current index; blocked, listeners hear nothing of it.
    const QSignalBlocker blocker(this);
    clear();
    if (with_none)
        addItem(kNone);
    for (int i = 0; i < count; ++i)
        addItem(QString(), static_cast<int>(table[static_cast<std::size_t>(i)]));
    // Adding to an empty combo box chooses its first item, so that choice is taken back here.
    setCurrentIndex(-1);
}

void CFarbComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const int current = currentIndex();
    if (current < 0)
        return;
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // In the closed box keyboard focus stands in for the selected state and brings the blue frame.
    paint_item(painter, field, with_none_ && current == 0,
               item_colour(itemData(current, kColourRole)), hasFocus());
}

void CFarbItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const bool none = list_->HasNone() && index.row() == 0;
    paint_item(*painter, option.rect, none, item_colour(index.data(CFarbComboBox::kColourRole)),
               (option.state & QStyle::State_Selected) != 0);
}

QSize CFarbItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Swatches have no text to give them height; a font height of 16 gives a row of at least 20.
    size.setHeight(std::max(size.height(), option.fontMetrics.height() + 4));
    return size;
}

} // namespace velmar
