// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/IoError.h"

#include <cerrno>

namespace platform {

QString IoErrorText(int code)
{
    switch (code) {
    case IoFileNotFound: return QStringLiteral("Datei nicht gefunden");
    case IoInvalidFileName: return QStringLiteral("Ungültiger Dateiname");
    case IoTooManyOpenFiles: return QStringLiteral("Zu viele Dateien geöffnet");
    case IoAccessDenied: return QStringLiteral("Dateizugriff verweigert");
    case IoReadPastEnd: return QStringLiteral("Lesen nach Dateiende (EOF)");
    case IoDiskFull: return QStringLiteral("Kapazität der Diskette/Festplatte erschöpft");
    case IoInvalidNumber: return QStringLiteral("Ungültige numerische Eingabe");
    // Unlisted codes keep their number: 7 gives "I/O-Fehler 7".
    default: return QStringLiteral("I/O-Fehler %1").arg(code);
    }
}

QString WithFullStop(const QString& text)
{
    // Letters and digits sort after '.', so "Datei nicht gefunden" gains a stop. The ')' of
    // "(EOF)" sorts before it and gets none, and a final '.' is not doubled.
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        return text + QLatin1Char('.');
    return text;
}

QString IoErrorMessage(const IoError& error)
{
    // A host number skips the table, where the same value could have an unrelated text.
    const QString text = error.hostNumber ? QStringLiteral("I/O-Fehler %1").arg(error.code) : IoErrorText(error.code);
    return WithFullStop(text);
}

IoError IoErrorFromErrno(int hostErrno)
{
    switch (hostErrno) {
    case ENOENT:
    case ENOTDIR: return {IoFileNotFound};
    case ENAMETOOLONG:
    case EINVAL:
    case EISDIR:
    case ELOOP:
    case EILSEQ: return {IoInvalidFileName};
    case EMFILE:
    case ENFILE: return {IoTooManyOpenFiles};
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return {IoAccessDenied};
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return {IoDiskFull};
    // EIO, 5 on Linux, stays {5, true} and is shown as "I/O-Fehler 5.". IoReadPastEnd and
    // IoInvalidNumber are not produced by this mapping.
    default: return {hostErrno, true};
    }
}

} // namespace platform
