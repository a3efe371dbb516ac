// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/PortWatch.h"

#include "link/LiveProcess.h"
#include "link/PortAccess.h"
#include "link/PortDevice.h"
#include "link/PortSurvey.h"
#include "link/PortText.h"
#include "link/SerialNode.h"

#include <QDir>
#include <QFileInfo>

namespace devlink {
namespace {

const QString DeviceFolder = QStringLiteral("/dev");
// Where Qt's lock of a port held by another program goes away when it lets the port go.
const QString LockFolder = QStringLiteral("/run/lock");

void AddFolderOf(QStringList& folders, const QString& path)
{
    if (path.isEmpty())
        return;
    const QString folder = QFileInfo(path).path();
    if (!folders.contains(folder))
        folders.append(folder);
}

} // namespace

PortWatch::PortWatch(QObject* parent) : QObject(parent), folders_(this)
{
    connect(&folders_, &FolderWatch::Changed, this, &PortWatch::Look);
}

void PortWatch::Watch(const QString& portText)
{
    portText_ = portText;
    watching_ = true;
    folders_.Watch(FoldersOfPort(portText));
}

void PortWatch::Stop()
{
    watching_ = false;
    folders_.Stop();
}

void PortWatch::Look()
{
    if (!watching_)
        return;
    if (!PortLooksUsable(portText_)) {
        folders_.Watch(FoldersOfPort(portText_)); // a link may lead elsewhere now
        return;
    }
    Stop();
    emit PortUsable();
}

QStringList FoldersOfPort(const QString& portText)
{
    QStringList folders{PortLinkFolder(), DeviceFolder, LockFolder};
    const QString name = SplitPortText(portText).PortName;
    if (name.startsWith(QLatin1Char('/')))
        AddFolderOf(folders, name); // a by-id name comes a moment after its device
    // Where the links lead, their targets gone or not: a pseudo-terminal comes back in /dev/pts.
    const QDir links(PortLinkFolder());
    for (const QFileInfo& link : links.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (link.isSymLink())
            AddFolderOf(folders, link.symLinkTarget());
    AddFolderOf(folders, PortDevicePath(name));
    return folders;
}

QStringList FoldersOfPortList()
{
    return {PortLinkFolder(), DeviceFolder, ByIdFolder};
}

bool PortLooksUsable(const QString& portText)
{
    if (NameRunsOn(portText))
        return false;
    const QString name = SplitPortText(portText).PortName;
    const QString device = PortDevicePath(name);
    if (device.isEmpty() || CheckPort(device).Access != PortAccess::Free || !IsSerialNode(device) ||
        !LockInTheWay(device).isEmpty())
        return false;
    // A free pseudo-terminal number goes to the next terminal opened anywhere: one is trusted only
    // through a port link whose device runs and holds its id file.
    if (!IsPseudoTerminal(device))
        return true;
    const std::optional<int> number = ComPortNumber(TypedPortName(name));
    return number && IdFileState(PortLinkFolder() + QStringLiteral("/COM%1.pid").arg(*number)) == IdFile::Held;
}

} // namespace devlink
