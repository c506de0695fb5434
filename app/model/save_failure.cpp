/*
 * Turns the errno value of a failed save into a German sentence for the user. The value comes in
 * as an argument and errno itself is not read, so the caller must keep it before a later call
 * overwrites it.
 */
#include "app/model/save_failure.h"

#include <cerrno>

namespace velmar {

QString SaveFailureReason(int error) {
    switch (error) {
    case ENOSPC:
    // An exhausted quota is reported like a full disk.
    case EDQUOT:
        return QStringLiteral("Der Datenträger ist voll.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Keine Berechtigung zum Schreiben: die Datei oder der Ordner ist "
                              "schreibgeschützt.");
    case EROFS:
        return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("Der Ordner existiert nicht.");
    case EISDIR:
        return QStringLiteral("Unter diesem Namen steht ein Ordner.");
    case ENAMETOOLONG:
        return QStringLiteral("Der Dateiname ist zu lang.");
    case ELOOP:
        return QStringLiteral("Die Verknüpfung führt zu keiner Datei.");
    case EINVAL:
        return QStringLiteral("Unter diesem Namen steht keine gewöhnliche Datei.");
    case EIO:
        return QStringLiteral("Fehler beim Schreiben auf den Datenträger.");
    default:
        // The number keeps an unlisted error identifiable: 16 ends in "(Fehler 16)".
        return QStringLiteral("Die Datei konnte nicht geschrieben werden (Fehler %1).").arg(error);
    }
}

} // namespace velmar
