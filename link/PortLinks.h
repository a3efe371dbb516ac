// SPDX-License-Identifier: GPL-3.0-or-later
// The port links COMn in the link folder, each with a COMn.pid beside it when a simulated device
// published it; the device holds that file locked while it runs.
#pragma once

#include <QList>
#include <QString>

namespace devlink {

// A link with an id file that no running simulated device holds locked: what a killed one leaves
// behind. Its target may by now be someone else's terminal, whatever pid the file names. A link
// without an id file (or with something else than a regular file there) is the user's own and
// never a leftover.
bool IsLeftoverLink(const QString& linkPath);

struct PortLink {
    int Number = 0; // the n of COMn
    QString Target; // the device it leads to, links resolved
};

// The links in folder that lead to something, leftovers left out, by number.
QList<PortLink> PortLinksIn(const QString& folder);

} // namespace devlink
