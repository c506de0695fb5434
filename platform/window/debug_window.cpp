// The debug list window and the handles the engine keeps for it.
#include "platform/window/debug_window.h"

#include "platform/window/surface_widget.h"

#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace platform::wnd {

namespace {

// The QPointer turns null by itself when Qt destroys the window, so the handle can outlive it and
// debug_window_of() then answers null.
struct DebugHandle {
    QPointer<DebugListWindow> window;
};

// Handles stay for the program's life, so one kept by the engine never dangles.
std::vector<std::unique_ptr<DebugHandle>>& handles() {
    static auto* h = new std::vector<std::unique_ptr<DebugHandle>>;
    return *h;
}

} // namespace

DebugListWindow::DebugListWindow(QWidget* parent, const QString& title, int width, int text_lines)
    : QWidget(parent, Qt::Tool) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    list_ = new QListWidget(this);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Lines of one height keep adding a line cheap in a long list.
    list_->setUniformItemSizes(true);
    layout->addWidget(list_);
    const QFontMetrics fm(list_->font());
    // The height covers the rows plus the list's frame above and below: 10 lines of a 16 pixel
    // font with a 1 pixel frame give 162.
    resize(width, text_lines * fm.height() + 2 * list_->frameWidth());
    move(0, 0);
}

void DebugListWindow::append(const QString& line) {
    list_->addItem(line);
    // With 5000 lines present, the new one makes 5001 and one pass drops row 0. takeItem() hands
    // over ownership, hence the delete.
    while (list_->count() > max_lines)
        delete list_->takeItem(0);
    list_->clearSelection();
    // Making the last row current also selects it and scrolls it into view.
    list_->setCurrentRow(list_->count() - 1);
}

void* debug_window_open(void* parent, const std::string& title, int width, int text_lines) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return nullptr;
    QWidget* owner = nullptr;
    // parent must really be a Window, as the cast checks nothing. The owner is the top-level
    // window around the surface, and stays null for a record without a widget.
    if (SurfaceWidget* surface = SurfaceWidget::of(static_cast<const Window*>(parent)))
        owner = surface->window();
    auto* window = new DebugListWindow(owner, gdi::cp1252_to_qstring(title), width, text_lines);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    if (owner != nullptr) {
        owner->activateWindow();
        owner->setFocus();
    }
    // Each handle has its own heap block, so the address given out holds when the vector grows.
    handles().push_back(std::make_unique<DebugHandle>(DebugHandle{window}));
    return handles().back().get();
}

DebugListWindow* debug_window_of(void* handle) {
    return handle != nullptr ? static_cast<DebugHandle*>(handle)->window.data() : nullptr;
}

void debug_window_append(void* window, const std::string& line) {
    if (DebugListWindow* w = debug_window_of(window))
        w->append(gdi::cp1252_to_qstring(line));
}

} // namespace platform::wnd
