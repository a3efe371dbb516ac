// SPDX-License-Identifier: GPL-3.0-or-later
// Whether this user can open a serial device, and in words why not.
#pragma once

#include <QString>
#include <QStringList>

namespace devlink {

enum class PortAccess { Free, Missing, NotSerial, NoPermission, InUse };

struct PortCheck {
    PortAccess Access = PortAccess::Free;
    QString Group; // with NoPermission: the group whose members may use the device, if any
};

// Where programs lock a serial device they hold open ("LCK..ttyUSB0", "LCK..pts_4"). Qt takes the
// first of these that it may write, so which one depends on the user.
inline const QStringList LockFolders = {
    QStringLiteral("/var/lock"),         QStringLiteral("/etc/locks"), QStringLiteral("/var/spool/locks"),
    QStringLiteral("/var/spool/uucp"),   QStringLiteral("/tmp"),       QStringLiteral("/var/tmp"),
    QStringLiteral("/var/lock/lockdev"), QStringLiteral("/run/lock")};

// Judged from the device node, the user's rights on it and its lock files, without opening it:
// opening a port can reset the board behind it.
PortCheck CheckPort(const QString& devicePath, const QStringList& lockFolders = LockFolders);

// The lock file Qt would take for devicePath when something else than a regular file (a FIFO,
// a folder) stands under its name in the first lock folder this user may write, else empty.
// Qt reads a lock it finds, and on a FIFO it would wait for good: such a port is not opened.
QString LockInTheWay(const QString& devicePath, const QStringList& lockFolders = LockFolders);

// Why an open of devicePath failed. Opens the device once itself to ask the system, so only for
// a port the user asked for. qtSawPermissionError: the open was refused as denied, which a lock
// held by another program also gives. Free when the system names no reason.
PortCheck ExplainFailedOpen(const QString& devicePath, bool qtSawPermissionError);

// "nicht vorhanden", "belegt", "kein Zugriff – Gruppe dialout?", "keine serielle Leitung"; empty
// for a free port.
QString PortCheckText(const PortCheck& check);

} // namespace devlink
