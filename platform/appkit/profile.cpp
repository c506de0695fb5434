#include "platform/appkit/profile.h"

#include <QSettings>

#include "platform/appkit/application.h"
#include "platform/base/c_format.h"

namespace platform::appkit {

namespace {

std::filesystem::path& file_store() {
    static std::filesystem::path file;
    return file;
}

QString key_of(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}

const QString kRecentSection = QStringLiteral("Recent File List");

} // namespace

void set_profile_file(const std::filesystem::path& path) {
    file_store() = path;
}

std::filesystem::path profile_file() {
    return file_store().empty() ? start_directory() / "VELMAR.INI" : file_store();
}

QString GetProfileString(const QString& section, const QString& key, const QString& default_value) {
    QSettings s(QString::fromStdString(profile_file().string()), QSettings::IniFormat);
    const QVariant v = s.value(key_of(section, key));
    return v.isValid() ? v.toString() : default_value;
}

int GetProfileInt(const QString& section, const QString& key, int default_value) {
    const QString text = GetProfileString(section, key);
    int value = 0;
    std::size_t used = 0;
    const std::string bytes = text.trimmed().toStdString();
    if (bytes.empty() || platform::scan_n(bytes, &used, "%d", &value) != 1 || used != bytes.size())
        return default_value;
    return value;
}

bool WriteProfileString(const QString& section, const QString& key, const QString& value) {
    QSettings s(QString::fromStdString(profile_file().string()), QSettings::IniFormat);
    s.setValue(key_of(section, key), value);
    s.sync();
    return s.status() == QSettings::NoError;
}

bool WriteProfileInt(const QString& section, const QString& key, int value) {
    return WriteProfileString(section, key, QString::fromStdString(platform::format("%d", value)));
}

QStringList recent_files() {
    QStringList files;
    for (int i = 1; i <= kRecentFiles; ++i) {
        const QString f = GetProfileString(kRecentSection, QStringLiteral("File%1").arg(i));
        if (!f.isEmpty())
            files.append(f);
    }
    return files;
}

void add_recent_file(const QString& path) {
    QStringList files = recent_files();
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kRecentFiles)
        files.removeLast();
    for (int i = 0; i < kRecentFiles; ++i)
        WriteProfileString(kRecentSection, QStringLiteral("File%1").arg(i + 1),
                           i < files.size() ? files[i] : QString());
}

} // namespace platform::appkit
