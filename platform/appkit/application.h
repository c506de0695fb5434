// The program's application object: German Qt texts, the C number format and the start
// directory.
//
// The program never changes the process's current directory. Its files lie in one start
// directory, held here as an absolute folder; relative paths of tables, settings and drawings are
// resolved against it.
#pragma once

#include <QString>

#include <filesystem>
#include <string_view>

class QApplication;

namespace platform::appkit {

// Loads Qt's German texts ("qtbase_de") whatever the user's locale, sets LC_NUMERIC to "C" and
// keeps the application's display name as the title of message boxes. False when the German
// texts cannot be loaded (the program still runs, with Qt's English buttons).
bool init(QApplication& app);

// The title message boxes carry (the program's name until init or set_app_title).
QString app_title();
void set_app_title(const QString& title);

// The start directory: absolute, as set, or the current directory until it is set.
std::filesystem::path start_directory();
// Sets the start directory from a folder (made absolute against the current directory); an
// empty path returns to the current directory.
void set_start_directory(const std::filesystem::path& folder);

// A program path (CP1252, "\" or "/", any letter case) of an existing file or folder, resolved
// against the start directory; empty when it does not exist.
std::filesystem::path resolve_existing(std::string_view cp1252_path);
// Where to create a program path: existing folders and an existing case variant of the name are
// reused.
std::filesystem::path resolve_for_create(std::string_view cp1252_path);

} // namespace platform::appkit
