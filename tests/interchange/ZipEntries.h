// SPDX-License-Identifier: GPL-3.0-or-later
// The entries of a zip archive in memory, read with libzip.
#pragma once

#include <QByteArray>
#include <QList>

namespace testsupport {

struct ZipEntry {
    QByteArray name;
    QByteArray content; // "<unread>" when the entry does not decompress
};

// Every entry in its stored order; empty when the bytes are no consistent archive.
QList<ZipEntry> ZipEntries(const QByteArray& archiveBytes);

} // namespace testsupport
