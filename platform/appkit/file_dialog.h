// The common file dialogs (Qt's own, not the desktop's).
//
// Filters come in the resource form "desc|pattern|desc|pattern||" and become Qt's "desc
// (patterns)". Patterns ignore letter case, "*.*" shows every file. An initial name "*.EXT"
// selects the filter with that pattern, or is the filter when there is none. The dialog opens in
// the caller's folder, else the folder last used, else the start directory; it never changes the
// current directory.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform::appkit {

struct FileDialogRequest {
    bool open; // open, else save (with the overwrite prompt)
    QString title;
    QStringList filters;     // Qt's form
    QString selected_filter; // one of filters, or empty
    QString default_suffix;  // without the dot
    QString initial_name;    // the file name field, empty for a pattern
    QString folder;
};

// "desc|pattern||" to Qt filters.
QStringList convert_filter(const QString& resource_filter);

// Builds the request of a call (the folder decided, the initial pattern taken apart).
FileDialogRequest make_file_request(bool open, const QString& default_ext, const QString& file_name,
                                    const QString& filter, const QString& folder = QString(),
                                    const QString& title = QString());

// The chosen file, or nullopt when the user cancelled. A hook answers in the dialog's place.
using FileDialogHook = std::function<std::optional<QString>(const FileDialogRequest&)>;
FileDialogHook set_file_dialog_hook(FileDialogHook hook);

std::optional<QString> file_dialog(const FileDialogRequest& request);

} // namespace platform::appkit
