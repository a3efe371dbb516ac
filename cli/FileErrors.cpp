// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/FileErrors.h"

namespace cli {
namespace {

// Turns a failed file operation or capture load into a one-line message, with the known error
// codes put into words here and the rest shown as a number, for the caller to print.
QString Reason(const platform::IoError& error)
{
    // Tested before the switch, so a code flagged hostNumber that happens to equal one of the
    // named constants is not given that constant's text.
    if (error.hostNumber)
        return QStringLiteral("I/O error %1").arg(error.code);
    switch (error.code) {
    case platform::IoFileNotFound: return QStringLiteral("no such file");
    case platform::IoInvalidFileName: return QStringLiteral("invalid file name");
    case platform::IoTooManyOpenFiles: return QStringLiteral("too many open files");
    case platform::IoAccessDenied: return QStringLiteral("access denied");
    case platform::IoReadPastEnd: return QStringLiteral("file too short");
    case platform::IoDiskFull: return QStringLiteral("disk full");
    default: return QStringLiteral("I/O error %1").arg(error.code);
    }
}

} // namespace

QString FileErrorLine(const QString& verb, const QString& path, const platform::IoError& error)
{
    return QStringLiteral("cannot %1 '%2': %3").arg(verb, path, Reason(error));
}

std::optional<QString> LoadFailureLine(const QString& path, const interchange::CaptureLoad& load)
{
    // An I/O error takes precedence over a refusal; only when both are empty does the caller get
    // nothing and go on to use the capture.
    if (load.error)
        return FileErrorLine(QStringLiteral("read"), path, *load.error);
    if (load.refused)
        return QStringLiteral("cannot read '%1': %2").arg(path, interchange::LoadRefusalTextEnglish(*load.refused));
    return std::nullopt;
}

} // namespace cli
