// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/PortLinks.h"

#include "link/LiveProcess.h"
#include "link/PortText.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace devlink {

// Lists the usable port links of a folder and tells leftovers from live ones. Both conditions
// count: a regular file named COMn is no leftover even if a stale id file lies beside it.
bool IsLeftoverLink(const QString& linkPath)
{
    return QFileInfo(linkPath).isSymLink() && IdFileState(linkPath + QStringLiteral(".pid")) == IdFile::Left;
}

QList<PortLink> PortLinksIn(const QString& folder)
{
    QList<PortLink> links;
    const QDir dir(folder);
    // System adds dangling links and special files to the listing. "COM6.pid" drops out below
    // because it is not a COM name as a whole.
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const std::optional<int> number = ComPortNumber(name);
        const QString path = dir.filePath(name);
        // The program looks a link up by its upper-case name only.
        if (!number || name != QStringLiteral("COM%1").arg(*number) || IsLeftoverLink(path) || !QFileInfo::exists(path))
            continue;
        links.append({*number, QFileInfo(path).canonicalFilePath()});
    }
    std::sort(links.begin(), links.end(), [](const PortLink& a, const PortLink& b) { return a.Number < b.Number; });
    return links;
}

} // namespace devlink
