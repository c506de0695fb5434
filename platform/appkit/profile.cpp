#include "platform/appkit/profile.h"

#include <QIODevice>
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

// The profile is a plain INI file: "[Section]" lines, each followed by its "Key=Value" lines,
// written as the names and values stand (QSettings' own INI format would percent-encode the
// blanks of "Recent File List"). Lines end in CR LF; LF alone is read as well. Blanks around
// names and values are not part of them; lines that are neither are skipped.
bool read_profile(QIODevice& device, QSettings::SettingsMap& map) {
    QString section;
    const QStringList lines = QString::fromUtf8(device.readAll()).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (section.isEmpty() || equals <= 0 || line.startsWith(QLatin1Char(';')))
            continue;
        map.insert(key_of(section, line.left(equals).trimmed()), line.mid(equals + 1).trimmed());
    }
    return true;
}

bool write_profile(QIODevice& device, const QSettings::SettingsMap& map) {
    QString text;
    QString section;
    // The map is ordered by its "section/key" names: each section's keys come together.
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const qsizetype slash = it.key().indexOf(QLatin1Char('/'));
        const QString name = it.key().left(slash);
        if (text.isEmpty() || name != section) {
            if (!text.isEmpty())
                text += QStringLiteral("\r\n");
            section = name;
            text += QLatin1Char('[') + section + QStringLiteral("]\r\n");
        }
        text += it.key().mid(slash + 1) + QLatin1Char('=') + it.value().toString() +
                QStringLiteral("\r\n");
    }
    return device.write(text.toUtf8()) >= 0;
}

QSettings::Format profile_format() {
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("ini"), &read_profile, &write_profile);
    return format;
}

QSettings open_profile() {
    return QSettings(QString::fromStdString(profile_file().string()), profile_format());
}

} // namespace

void set_profile_file(const std::filesystem::path& path) {
    file_store() = path;
}

std::filesystem::path profile_file() {
    return file_store().empty() ? start_directory() / "VELMAR.INI" : file_store();
}

QString GetProfileString(const QString& section, const QString& key, const QString& default_value) {
    QSettings s = open_profile();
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
    QSettings s = open_profile();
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
    // Only the entries there are: a shorter list leaves no empty keys behind.
    QSettings s = open_profile();
    s.remove(kRecentSection);
    for (qsizetype i = 0; i < files.size(); ++i)
        s.setValue(key_of(kRecentSection, QStringLiteral("File%1").arg(i + 1)), files[i]);
    s.sync();
}

} // namespace platform::appkit
