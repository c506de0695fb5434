// The program's profile: sections and keys of an INI file, and the recent-file list.
//
// Numbers are written and read in the C form whatever the locale.
#pragma once

#include <QString>
#include <QStringList>

#include <filesystem>

namespace platform::appkit {

// The profile's INI file; until it is set, "VELMAR.INI" in the start directory.
void set_profile_file(const std::filesystem::path& path);
std::filesystem::path profile_file();

int GetProfileInt(const QString& section, const QString& key, int default_value);
QString GetProfileString(const QString& section, const QString& key,
                         const QString& default_value = QString());
bool WriteProfileInt(const QString& section, const QString& key, int value);
bool WriteProfileString(const QString& section, const QString& key, const QString& value);

// The four most recent files, newest first.
inline constexpr int kRecentFiles = 4;
QStringList recent_files();
// Moves path to the front of the list (kept to four) and stores the list.
void add_recent_file(const QString& path);

} // namespace platform::appkit
