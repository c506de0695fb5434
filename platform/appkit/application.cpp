/*
 * Prepares Qt's texts and the number format at start-up and holds two process-wide values, the
 * message box title and the start directory. Both path resolvers read the start directory anew on
 * each call, so a later set_start_directory changes where relative names lead.
 */
#include "platform/appkit/application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <clocale>

#include "platform/base/path_resolver.h"

namespace platform::appkit {

namespace {

QString& title_store() {
    static QString title = QStringLiteral("VELMAR");
    return title;
}

std::filesystem::path& start_store() {
    static std::filesystem::path folder;
    return folder;
}

} // namespace

bool init(QApplication& app) {
    // The translator lives as long as the application it is installed in.
    auto* translator = new QTranslator(&app);
    const bool loaded =
        translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (loaded)
        QApplication::installTranslator(translator);
    // Qt's application constructor takes the locale from the environment on Unix, so this must
    // follow it; otherwise a German locale makes printf write 0,5 for 0.5.
    std::setlocale(LC_NUMERIC, "C");
    if (!QApplication::applicationDisplayName().isEmpty())
        set_app_title(QApplication::applicationDisplayName());
    return loaded;
}

QString app_title() {
    return title_store();
}

void set_app_title(const QString& title) {
    title_store() = title;
}

std::filesystem::path start_directory() {
    if (!start_store().empty())
        return start_store();
    std::error_code ec;
    return std::filesystem::current_path(ec);
}

void set_start_directory(const std::filesystem::path& folder) {
    std::error_code ec;
    // If absolute() fails it yields an empty path, which start_directory treats as not set.
    start_store() =
        folder.empty() ? std::filesystem::path() : std::filesystem::absolute(folder, ec);
}

std::filesystem::path resolve_existing(std::string_view cp1252_path) {
    // A name that is not found becomes an empty path, so callers test empty().
    return platform::resolve_existing(cp1252_path, start_directory())
        .value_or(std::filesystem::path());
}

std::filesystem::path resolve_for_create(std::string_view cp1252_path) {
    return platform::resolve_for_create(cp1252_path, start_directory());
}

} // namespace platform::appkit
