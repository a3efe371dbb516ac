// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PortFailure.h"

#include "cli/PortsCommand.h"
#include "link/PortAccess.h"
#include "link/PortDevice.h"
#include "link/PortText.h"
#include "link/SerialNode.h"

namespace cli {

// Finds the reason for a failed open by going from the text to the device: first the form of the
// name, then the device path, then the state of the device. Each later check runs only while the
// earlier ones found nothing, so the first fault is the one reported. If none is found, the link's
// own error text is used.
QString PortOpenFailure(const devlink::RS232& link, const QString& portText)
{
    // Only the part before the first colon is quoted, without the line settings.
    if (devlink::NameRunsOn(portText))
        return QStringLiteral("'%1' is not a port name: COM1..COM99 must be followed by ':' or the end")
            .arg(portText.section(u':', 0, 0));
    const QString name = devlink::SplitPortText(portText).PortName;
    const QString device = devlink::PortDevicePath(name);
    if (device.isEmpty())
        return QStringLiteral("'%1' is not a port name (COM1..COM99 or a device under /dev)")
            .arg(devlink::TypedPortName(name));
    // The reasons the link itself judges by, in the order it does.
    devlink::PortCheck check = devlink::CheckPort(device);
    if (check.Access == devlink::PortAccess::Free && !devlink::IsSerialNode(device))
        check = {devlink::PortAccess::NotSerial, {}};
    if (check.Access == devlink::PortAccess::Free)
        check = devlink::ExplainFailedOpen(device, false);
    // Still free here means that no check explains the failure; a lock path that is not a regular
    // file is looked for before falling back on the link.
    if (check.Access == devlink::PortAccess::Free) {
        if (const QString lock = devlink::LockInTheWay(device); !lock.isEmpty())
            return QStringLiteral("%1: lock file %2 is not a regular file").arg(link.PortAndDevice(), lock);
        return link.OpenFailure(); // the system's own reason, which Qt gives in English
    }
    const QString group = check.Group.isEmpty() ? QString() : QStringLiteral(", group %1").arg(check.Group);
    return QStringLiteral("%1: %2%3").arg(link.PortAndDevice(), PortStateName(check), group);
}

} // namespace cli
