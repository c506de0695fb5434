/*
 * Prepares a file choice and then asks for it. make_file_request settles filters, suffix, name and
 * folder, and file_dialog hands that request to the installed hook or, without one, to a
 * QFileDialog. Either way the folder of the chosen file is remembered in a static for the next
 * request that names none; cancelling leaves it unchanged. With neither a hook nor a QApplication
 * the answer is nullopt.
 */
#include "platform/appkit/file_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "platform/appkit/application.h"
#include "platform/appkit/modal_loop.h"

namespace platform::appkit {

namespace {

FileDialogHook& hook_store() {
    static FileDialogHook hook;
    return hook;
}

QString& last_folder() {
    static QString folder;
    return folder;
}

bool is_pattern(const QString& name) {
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

} // namespace

// "Text|*.txt;*.log||" splits into four parts: the first pair becomes "Text (*.txt *.log)" and the
// empty description of the second ends the loop. A last part without a partner is ignored.
QStringList convert_filter(const QString& resource_filter) {
    const QStringList parts = resource_filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString desc = parts[i];
        if (desc.isEmpty())
            break;
        const QString patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(' ');
        // Qt reads the patterns from the last parentheses; a description that names them
        // already keeps its text.
        if (desc.endsWith(QLatin1Char(')')) && desc.contains(QLatin1Char('(')) &&
            desc.mid(desc.lastIndexOf('(') + 1).chopped(1).simplified() == patterns)
            filters.append(desc);
        else
            filters.append(desc + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return filters;
}

FileDialogRequest make_file_request(bool open, const QString& default_ext, const QString& file_name,
                                    const QString& filter, const QString& folder,
                                    const QString& title) {
    FileDialogRequest r;
    r.open = open;
    r.title = title;
    r.filters = convert_filter(filter);
    r.default_suffix = default_ext.startsWith(QLatin1Char('.')) ? default_ext.mid(1) : default_ext;
    if (is_pattern(file_name)) {
        // Compares whole patterns taken from between the last parentheses, so "*.txt" matches
        // "Text (*.txt *.log)". There is no break: when several filters have the pattern, the last
        // one is selected.
        for (const QString& f : r.filters)
            if (f.mid(f.lastIndexOf('(') + 1)
                    .chopped(1)
                    .split(' ')
                    .contains(file_name, Qt::CaseInsensitive))
                r.selected_filter = f;
        // A pattern no filter has, say "*.dat", goes in front as "*.dat (*.dat)" and is selected.
        if (r.selected_filter.isEmpty()) {
            r.filters.prepend(file_name + QStringLiteral(" (") + file_name + QLatin1Char(')'));
            r.selected_filter = r.filters.front();
        }
    } else {
        r.initial_name = file_name;
    }
    if (r.filters.isEmpty())
        r.filters.append(QStringLiteral("* (*)"));
    if (!folder.isEmpty())
        r.folder = folder;
    else if (!last_folder().isEmpty())
        r.folder = last_folder();
    else
        r.folder = QString::fromStdString(start_directory().string());
    return r;
}

// Hands back the previous hook so that the caller can restore it; an empty hook brings the real
// dialog back.
FileDialogHook set_file_dialog_hook(FileDialogHook hook) {
    FileDialogHook previous = std::move(hook_store());
    hook_store() = std::move(hook);
    return previous;
}

std::optional<QString> file_dialog(const FileDialogRequest& r) {
    // Lasts until the function returns, so it covers a hook's answer as well as the dialog.
    const ModalSuspend suspend;
    std::optional<QString> chosen;
    if (hook_store()) {
        chosen = hook_store()(r);
    } else if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        QFileDialog dialog(QApplication::activeWindow(), r.title, r.folder);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setOption(QFileDialog::ReadOnly, false);
        dialog.setAcceptMode(r.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        dialog.setFileMode(r.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        // The filters' patterns match any letter case.
        dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
        dialog.setNameFilters(r.filters);
        // Picks among the name filters, so they have to be set before this.
        if (!r.selected_filter.isEmpty())
            dialog.selectNameFilter(r.selected_filter);
        dialog.setDefaultSuffix(r.default_suffix);
        if (!r.initial_name.isEmpty())
            dialog.selectFile(r.initial_name);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().front();
    }
    if (chosen)
        last_folder() = QFileInfo(*chosen).absolutePath();
    return chosen;
}

} // namespace platform::appkit
